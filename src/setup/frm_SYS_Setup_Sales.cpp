// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_SYS_Setup_Sales.h"

#include "common/SettingsConfig.h"
#include "common/SetupControls.h"
#include "companydata/CompanySettings.h"
#include "lookups/frm_LookupBankAccount.h"
#include "platform/db/DbError.h"
#include "platform/ui/FormState.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/TabOrder.h"
#include "setup/AgingPeriods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using C = CompanySettings::Col;

// Each entry ties a box of salesConfig to its pick button: the box's index, the button's object
// name, and the code the button hands to accountButton_Click. The first entry puts btGLSalesAR
// beside box 1 and sends 26. The boxes without an entry (0, 9, 13 and 15 to 17) hold charges, a
// balance and periods, not accounts.
const SetupControls::AccountButton kSalesAccounts[] = {{1, "btGLSalesAR", 26},      {2, "btGLSalesCash", 27},
                                                       {3, "btGLSalesCogs", 28},    {4, "btGLSalesDisc", 29},
                                                       {5, "btGLSalesFreight", 30}, {6, "btGLSalesInv", 31},
                                                       {7, "btGLSalesMisc", 32},    {8, "btGLSalesSales", 33},
                                                       {10, "btGLSalesReturn", 35}, {11, "btGLSalesWriteOff", 37},
                                                       {12, "btGLSalesNumber", 40}, {100, "Command1", 100}};

// The first number of a box is its handle, not its position: txtFields, lblLabels, placeBeside and
// gridRowOf are called with it. The order of the list matters too. The constructor moves the rows
// from below box 17 down to box 11 as one block, so the accounts meant for the right side have to
// stay between those two.
RecordForm::Config salesConfig()
{
    RecordForm::Config c = SettingsConfig(QStringLiteral("frm_SYS_Setup_Sales"), QStringLiteral("Sales Setup"),
                                          QStringLiteral("select * from [SYS Company]"));
    c.boxes = {{12, C::SalesNumber, QStringLiteral("Sales Number")},
               {15, C::SalesPeriod1, QStringLiteral("Period 1")},
               {16, C::SalesPeriod2, QStringLiteral("Period 2")},
               {17, C::SalesPeriod3, QStringLiteral("Period 3")},
               {1, C::SalesARAcct, QStringLiteral("GL Sales AR Account")},
               {2, C::SalesCashAcct, QStringLiteral("GL Sales Cash Account")},
               {3, C::SalesCOGSAcct, QStringLiteral("GL Sales Cogs Account")},
               {4, C::SalesDiscountAcct, QStringLiteral("GL Sales Discount Account")},
               {5, C::SalesFreightAcct, QStringLiteral("Gl Sales Freight Account")},
               {6, C::SalesInventoryAcct, QStringLiteral("GL Sales Inventory Account")},
               {7, C::SalesMiscAcct, QStringLiteral("GL Sales Misc Account")},
               {8, C::SalesSalesAcct, QStringLiteral("GL Sales Sales Account")},
               {10, C::SalesReturnAcct, QStringLiteral("GL Sales Returns Account")},
               {11, C::SalesWriteOffAcct, QStringLiteral("GL Sales Write Off Account")},
               {0, C::MonthlyCharge, QStringLiteral("Monthly Charge")},
               {9, C::MinimumBalance, QStringLiteral("Min Balance")},
               {13, C::MinimumFinanceCharge, QStringLiteral("Min Charge")},
               {100, C::FinanceChargeAcct, QStringLiteral("Finance Charge Income")}};
    c.displayName = QStringLiteral("Sales");
    c.checklistColumn = QStringLiteral("Sales Preferences");
    return c;
}

} // namespace

frm_SYS_Setup_Sales::frm_SYS_Setup_Sales(QWidget* parent)
    : RecordForm(salesConfig(), parent),
      lists_({{1, 10, "Sales Payment Terms", "SELECT [LIST PAY Description] FROM [LIST Payment Terms]"},
              {2, 17, "Sales Shipping Method", "SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]"}},
             [this](const QString& text) { showError(text); })
{
    // The cast gives null when box 100 is not a line edit, and the watch is then left out.
    // accountButton_Click uses the same test before it checks the box.
    if (auto* finance = qobject_cast<QLineEdit*>(txtFields(100)))
        SetupControls::FinanceChargeBox::watch(finance);
    contentLayout()->insertWidget(0, SetupControls::label(this, QStringLiteral("Label1(0)"), QStringLiteral("Sales Particular")));
    // The sales number is an account's number, written in digits. The aging periods keep what was typed;
    // a text that is no number of days is refused when the box is left, naming it.
    KeyFilters::install(txtFields(12), KeyFilters::wholeNumber());
    for (int i : {15, 16, 17})
        binder().setLimits(txtFields(i), FieldBinder::nonNegative());

    // The fixed positions 0, 1 and 2 build the top of the window from above: heading, lists,
    // option frames. Each insert pushes the record's boxes further down, so these calls depend on
    // their order.
    contentLayout()->insertLayout(1, lists_.build(this, [this](int i) { btcbRefresh_Click(i); }));
    // 15 is the box of Period 1. periods_ is null until this line has run, which is why lblPeriod,
    // afterSave and eventFilter test it first.
    periods_ = std::make_unique<AgingPeriods>(this, 15, [this](int box, QWidget* w) { placeBeside(box, w); });

    auto* options = new QHBoxLayout;
    auto* ageFrame = new QGroupBox(QStringLiteral("Age Invoices By"), this);
    ageFrame->setObjectName(QStringLiteral("fraAgeInv"));
    auto* ageLayout = new QHBoxLayout(ageFrame);
    age_[0] = SetupControls::option(ageFrame, QStringLiteral("optAgeInv(0)"), QStringLiteral("Invoice Date"));
    age_[1] = SetupControls::option(ageFrame, QStringLiteral("optAgeInv(1)"), QStringLiteral("Due Date"));
    // Radio buttons exclude each other within one parent, so the two questions need a frame each.
    // In a shared frame, choosing "Item" would clear the choice of invoice or due date.
    auto* defFrame = new QGroupBox(QStringLiteral("Account Default"), this);
    defFrame->setObjectName(QStringLiteral("fraSalesAccDef"));
    auto* defLayout = new QHBoxLayout(defFrame);
    accDef_[0] = SetupControls::option(defFrame, QStringLiteral("optSalesAccDef(0)"), QStringLiteral("Customer"));
    accDef_[1] = SetupControls::option(defFrame, QStringLiteral("optSalesAccDef(1)"), QStringLiteral("Item"));
    for (int i = 0; i < 2; ++i) {
        ageLayout->addWidget(age_[i]);
        defLayout->addWidget(accDef_[i]);
        // clicked comes from the user's own click and not from setChecked, so afterBind can show
        // the stored choice without saving it again.
        connect(age_[i], &QRadioButton::clicked, this, [this, i] { optAgeInv_Click(i); });
        connect(accDef_[i], &QRadioButton::clicked, this, [this, i] { optSalesAccDef_Click(i); });
    }
    options->addWidget(ageFrame);
    options->addWidget(defFrame);
    contentLayout()->insertLayout(2, options);

    // The heading takes the row right below box 17, which is the first row moved to the right
    // further down. It has to be placed before that move to travel with its accounts.
    placeUnder(17, SetupControls::label(this, QStringLiteral("Label1(1)"), QStringLiteral("General Ledger Sales Account")));
    auto* finance = new QGroupBox(QStringLiteral("Finance Charges"), this);
    finance->setObjectName(QStringLiteral("fraFinanceCharges"));
    auto* financeLayout = new QVBoxLayout(finance);
    chks_[0] = SetupControls::check(finance, QStringLiteral("Chks(0)"), QStringLiteral("Use Finance Charges"));
    chks_[1] = SetupControls::check(finance, QStringLiteral("Chks(1)"), QStringLiteral("Charge Interest on Finance Charges"));
    financeLayout->addWidget(chks_[0]);
    financeLayout->addWidget(chks_[1]);
    // Placed below box 11, the last row of the block that moves right, so this frame is not part
    // of the move.
    placeUnder(11, finance);
    placeBeside(0, SetupControls::label(this, QStringLiteral("Label5"), QStringLiteral("%")));

    SetupControls::accountButtons(
        this, kSalesAccounts, [this](int box, QWidget* w) { placeBeside(box, w); }, [this](int code) { accountButton_Click(code); });
    // The ledger accounts, from their heading to the write-off account, stand on the right, so that the
    // window fits a small screen.
    moveRowsRight(gridRowOf(17) + 1, gridRowOf(11), 0);
    // Typing starts at the top, in the lists, not in whichever box was made first.
    TabOrder::focusFirstStop(this);
}

QComboBox* frm_SYS_Setup_Sales::cbfields(int index) const
{
    return lists_.combo(index);
}
QRadioButton* frm_SYS_Setup_Sales::optAgeInv(int index) const
{
    // The options count from 0 here, while the purchasing window counts its own from 1. Another
    // index gives null, so a caller has to test the result.
    return index >= 0 && index <= 1 ? age_[index] : nullptr;
}
QRadioButton* frm_SYS_Setup_Sales::optSalesAccDef(int index) const
{
    return index >= 0 && index <= 1 ? accDef_[index] : nullptr;
}
QLabel* frm_SYS_Setup_Sales::lblPeriod(int index) const
{
    return periods_ ? periods_->label(index) : nullptr;
}

// The check boxes and lists are bound to their columns, so a change to them waits in the row until
// Update. The option buttons are not bound: afterBind shows their stored codes and saveOption
// writes them.
void frm_SYS_Setup_Sales::beforeOpen()
{
    binder().bind(chks_[0], C::FinanceChargesYN);
    binder().bind(chks_[1], C::InterestYN);
    binder().bind(lists_.combo(1), C::SalesPaymentTerms);
    binder().bind(lists_.combo(2), C::SalesShippingMethod);
}

void frm_SYS_Setup_Sales::afterBind()
{
    // The stored codes pick the options (showing them writes nothing); then the lists are filled.
    Recordset* rs = adoPrimaryRS();
    // Without a current row there is no code to read, and the options stay as the constructor made
    // them.
    if (rs && rs->recordCount() > 0 && rs->hasCurrent()) {
        // Stored codes count from 1 and the buttons from 0, so "2" checks options[1]. An empty
        // text, a text that is no whole number, or a code such as 3 checks nothing.
        auto select = [](QRadioButton* const* options, const QVariant& v) {
            bool ok = false;
            const int code = v.toString().trimmed().toInt(&ok);
            if (ok && code >= 1 && code <= 2)
                options[code - 1]->setChecked(true);
        };
        select(accDef_, rs->value(C::SalesAcctDefault));
        select(age_, rs->value(C::SalesAgeInvoicesBy));
    }
    // 0 stands for all the lists; 1 or 2 would fill just the one with that number.
    LoadCombos(0);
}

void frm_SYS_Setup_Sales::afterSave()
{
    // The aged receivables refuse without the three periods: a period left empty is named at Update, as
    // the purchasing window names its own.
    const int empty = periods_ ? periods_->firstEmpty() : -1;
    // A negative index means no period is empty, or that periods_ is not there to ask. The row is
    // already stored by now, so the message only names the box and undoes nothing. While all forms
    // are being closed it is left out.
    if (empty >= 0 && !gClosingAllForms)
        AgingPeriods::nameEmptyAfterUpdate(this, lblLabels(empty)->text(), txtFields(empty));
}

void frm_SYS_Setup_Sales::LoadCombos(int index)
{
    lists_.load(index);
}

void frm_SYS_Setup_Sales::btcbRefresh_Click(int index)
{
    lists_.refresh(index);
}

// Writes one option's code straight into the current row and stores the row at once, without going
// through the form's Update button. With no open recordset or no current row the click stores
// nothing, and a database error is shown to the user.
void frm_SYS_Setup_Sales::saveOption(const QString& column, int code)
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || !rs->hasCurrent())
        return;
    try {
        rs->setValue(column, code);
        rs->update();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_SYS_Setup_Sales::optAgeInv_Click(int index)
{
    // The button index becomes the stored code by adding 1: "Invoice Date" (0) is stored as 1 and
    // "Due Date" (1) as 2. afterBind subtracts the 1 again, so the two have to change together.
    saveOption(C::SalesAgeInvoicesBy, index + 1);
}

void frm_SYS_Setup_Sales::optSalesAccDef_Click(int index)
{
    // Same shift as for the aging: "Customer" is stored as 1 and "Item" as 2.
    saveOption(C::SalesAcctDefault, index + 1);
}

void frm_SYS_Setup_Sales::accountButton_Click(int code)
{
    // The lookup is told by the code which account is wanted. Code 100 is the finance charge
    // account, whose box is also numbered 100; it is checked once the lookup has returned, in
    // addition to the watch set in the constructor.
    frm_LookupBankAccount::lookup(this, code);
    if (code == 100)
        if (auto* finance = qobject_cast<QLineEdit*>(txtFields(100)))
            SetupControls::FinanceChargeBox::check(finance);
}

bool frm_SYS_Setup_Sales::eventFilter(QObject* watched, QEvent* event)
{
    // Both helpers are told of each focus loss and get the object that lost it. The event is not
    // consumed here: the base class still sees it and decides the result.
    if (event->type() == QEvent::FocusOut) {
        lists_.focusLeft(watched);
        if (periods_)
            periods_->focusLeft(watched);
    }
    return RecordForm::eventFilter(watched, event);
}

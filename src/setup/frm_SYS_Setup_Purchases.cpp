// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_SYS_Setup_Purchases.h"

#include "common/Primary_SUB.h"
#include "common/SettingsConfig.h"
#include "common/SetupControls.h"
#include "companydata/CompanySettings.h"
#include "lookups/frm_LookupBankAccount.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/FormState.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TabOrder.h"
#include "setup/AgingPeriods.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using C = CompanySettings::Col;

const SetupControls::AccountButton kAccounts[] = {{0, "btPurchaseNum", 39},       {1, "btPurchaseAP", 17},
                                                  {2, "btGLPurchaseInv", 18},     {3, "btGLPurchaseCashAcc", 19},
                                                  {4, "btGLPurchasePrePaid", 20}, {5, "btGLPurchaseFreight", 21},
                                                  {6, "btGLPurchaseDisc", 22},    {7, "btGLPurchaseMisc", 23},
                                                  {8, "btPurchaseWriteOff", 24}};

// The boxes the closing test visits, top to bottom; the hidden age code is named by its frame.
const int kClosingOrder[] = {0, 12, 13, 14, 9, 1, 2, 3, 4, 5, 6, 7, 8};
const QString kAgeFrame = QStringLiteral("Age Invoices By");
const QString kPurchaseNumberTip = QStringLiteral(
    "A ledger account kept with the purchasing settings for your own use: no purchase posting reads it "
    "(they post to the accounts below). Any account of the chart will do; it is asked for only because "
    "this window closes with every box filled.");

RecordForm::Config purchasesConfig()
{
    RecordForm::Config c = SettingsConfig(QStringLiteral("frm_SYS_Setup_Purchases"), QStringLiteral("Setup Purchasing"),
                                          QStringLiteral("projSYSSetupPurchases"));
    c.boxes = {{0, C::PurchaseNumber, QStringLiteral("GL Purchase Number:")},
               {12, C::PurchasePeriod1, QStringLiteral("Period 1")},
               {13, C::PurchasePeriod2, QStringLiteral("Period 2")},
               {14, C::PurchasePeriod3, QStringLiteral("Period 3")},
               {9, C::PurchaseAgeInvoicesBy, QString()},
               {1, C::PurchaseAPAcct, QStringLiteral("GL Purchase AP Account:")},
               {2, C::PurchaseInventoryAcct, QStringLiteral("GL Purchase Inventory Account:")},
               {3, C::PurchaseCashAcct, QStringLiteral("GL Purchase Cash Account:")},
               {4, C::PurchasePrePaidAcct, QStringLiteral("GL Purchase Pre Paid Account:")},
               {5, C::PurchaseFreightAcct, QStringLiteral("GL Purchase Freight Account:")},
               {6, C::PurchaseDiscountAcct, QStringLiteral("GL Purchase Discount Account:")},
               {7, C::PurchaseMiscAcct, QStringLiteral("GL Purchase Misc Account:")},
               {8, C::PurchaseWriteOffAcct, QStringLiteral("GL Purchase Write Off Account:")}};
    c.displayName = QStringLiteral("Purchases");
    c.checklistColumn = QStringLiteral("Purchasing Preferences");
    return c;
}

} // namespace

frm_SYS_Setup_Purchases::frm_SYS_Setup_Purchases(QWidget* parent)
    : RecordForm(purchasesConfig(), parent),
      lists_({{1, 9, "Purchase Payment Terms:", "SELECT [LIST PAY Description] FROM [LIST Payment Terms]"},
              {2, 10, "Purchase Payment Method:", "SELECT [LIST PAY Method] FROM [LIST Payment Methods]"},
              {3, 15, "Purchase Shipping Method:", "SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]"}},
             [this](const QString& text) { showError(text); })
{
    contentLayout()->insertWidget(0, SetupControls::label(this, QStringLiteral("Label1(0)"), QStringLiteral("Purchase Particular")));
    txtFields(9)->setVisible(false);
    // The one box whose use the window does not show by itself.
    for (QWidget* w : {static_cast<QWidget*>(txtFields(0)), static_cast<QWidget*>(lblLabels(0))})
        w->setToolTip(kPurchaseNumberTip);
    lblLabels(9)->setVisible(false);

    // The three lists, under the purchase number.
    contentLayout()->insertLayout(1, lists_.build(this, [this](int i) { btcbRefresh_Click(i); }));

    // The aging periods with the first day of each, and the date invoices are aged by.
    periods_ = std::make_unique<AgingPeriods>(this, 12, [this](int box, QWidget* w) { placeBeside(box, w); });
    auto* ageFrame = new QGroupBox(kAgeFrame, this);
    ageFrame->setObjectName(QStringLiteral("fraAgeInvoice"));
    auto* ageLayout = new QHBoxLayout(ageFrame);
    age_[1] = SetupControls::option(ageFrame, QStringLiteral("optAgeInvoice(1)"), QStringLiteral("Invoice Date"));
    age_[2] = SetupControls::option(ageFrame, QStringLiteral("optAgeInvoice(2)"), QStringLiteral("Due Date"));
    for (int i : {1, 2}) {
        ageLayout->addWidget(age_[i]);
        connect(age_[i], &QRadioButton::clicked, this, [this, i] { optAgeInvoice_Click(i); });
    }
    placeUnder(14, ageFrame);

    placeUnder(9, SetupControls::label(this, QStringLiteral("Label1(1)"), QStringLiteral("General Ledger Purchace Account")));
    SetupControls::accountButtons(
        this, kAccounts, [this](int box, QWidget* w) { placeBeside(box, w); }, [this](int code) { accountButton_Click(code); });

    // Update names a box left empty, as closing does.
    disconnect(cmdUpdate, &QPushButton::clicked, this, nullptr);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { Update_Click(); });
    // Typing starts at the top, in the lists, not in whichever box was made first.
    TabOrder::focusFirstStop(this);
}

QComboBox* frm_SYS_Setup_Purchases::cbfields(int index) const
{
    return lists_.combo(index);
}

QRadioButton* frm_SYS_Setup_Purchases::optAgeInvoice(int index) const
{
    return index >= 1 && index <= 2 ? age_[index] : nullptr;
}

QLabel* frm_SYS_Setup_Purchases::lblPeriod(int index) const
{
    return periods_ ? periods_->label(index) : nullptr;
}

void frm_SYS_Setup_Purchases::beforeOpen()
{
    loading_ = true;
    binder().bind(lists_.combo(1), C::PurchasePaymentTerms);
    binder().bind(lists_.combo(2), C::PurchasePaymentMethods);
    binder().bind(lists_.combo(3), C::PurchaseShippingMethod);
}

void frm_SYS_Setup_Purchases::afterBind()
{
    // The lists are filled before the empty-table test, so that their messages come first.
    LoadCombos(0);
}

void frm_SYS_Setup_Purchases::afterLoad()
{
    // A row just begun takes each list's first value, as filling the lists gives a stored row.
    lists_.chooseFirstWhereNone();
    const QString code = boxText(9).trimmed();
    if (code == QLatin1String("1") || code == QLatin1String("2"))
        age_[code.toInt()]->setChecked(true);
    loading_ = false;
}

void frm_SYS_Setup_Purchases::LoadCombos(int index)
{
    lists_.load(index);
}

void frm_SYS_Setup_Purchases::btcbRefresh_Click(int index)
{
    lists_.refresh(index);
}

void frm_SYS_Setup_Purchases::optAgeInvoice_Click(int index)
{
    // The hidden box is bound: its code goes into the row as a pending change, saved by Update.
    setBoxText(9, QString::number(index));
}

void frm_SYS_Setup_Purchases::accountButton_Click(int code)
{
    frm_LookupBankAccount::lookup(this, code);
}

bool frm_SYS_Setup_Purchases::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        lists_.focusLeft(watched);
        if (periods_)
            periods_->focusLeft(watched);
    }
    return RecordForm::eventFilter(watched, event);
}

int frm_SYS_Setup_Purchases::firstEmptyIndex() const
{
    for (int i : kClosingOrder)
        if (boxText(i).trimmed().isEmpty())
            return i;
    return -1;
}

QString frm_SYS_Setup_Purchases::firstEmptyBox() const
{
    const int i = firstEmptyIndex();
    if (i < 0)
        return {};
    return i == 9 ? kAgeFrame : lblLabels(i)->text();
}

void frm_SYS_Setup_Purchases::Update_Click()
{
    cmdUpdate_Click();
    // Stored as far as it is filled in; a box still empty is named now rather than first at closing.
    Recordset* rs = adoPrimaryRS();
    const int empty = firstEmptyIndex();
    if (empty < 0 || !rs || !rs->isOpen() || rs->editMode() != Recordset::EditMode::None)
        return;
    AgingPeriods::nameEmptyAfterUpdate(this, firstEmptyBox(), empty == 9 ? static_cast<QWidget*>(age_[1]) : txtFields(empty));
}

bool frm_SYS_Setup_Purchases::mayClose()
{
    if (gClosingAllForms || !isLoaded())
        return true;
    const QString empty = firstEmptyBox();
    if (empty.isEmpty())
        return true;
    // Naming the box is enough to fill it in; a user who would rather not may still leave, without the
    // changes that were not saved.
    const bool leave = Messages::show(AgingPeriods::mustBeFilled(empty)
                                          + QStringLiteral("\n\nClose the window anyway? Changes not saved are discarded."),
                                      QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::YesNo, this)
                       == Messages::Answer::Yes;
    if (leave)
        discardPendingChanges();
    return leave;
}

// Whether the stored settings have every box the closing test asks for.
static bool storedComplete(Database& db)
{
    const CompanySettings stored = CompanySettings::readOrEmpty(db);
    const QList<RecordForm::Box> boxes = purchasesConfig().boxes;
    for (int i : kClosingOrder)
        for (const RecordForm::Box& b : boxes)
            if (b.index == i && stored.value(b.field).toString().trimmed().isEmpty())
                return false;
    return true;
}

void frm_SYS_Setup_Purchases::closeEvent(QCloseEvent* event)
{
    if (!closingChecked_ && !mayClose()) {
        event->ignore();
        return;
    }
    closingChecked_ = true;
    RecordForm::closeEvent(event);
    // Closing records the checklist item as done because the settings row exists; settings left
    // incomplete (what was typed discarded) are not done.
    if (event->isAccepted() && !gClosingAllForms) {
        try {
            if (!storedComplete(CompanyDb::db()))
                Primary_SUB::SetChecklistFlag(CompanyDb::db(), QStringLiteral("Purchasing Preferences"), false, 1);
        } catch (const DbError& e) {
            Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical);
        }
    }
    // Kept open ("Save changes?" answered Cancel, or a save that failed): the boxes may change before the
    // next close, which checks them again.
    if (!event->isAccepted())
        closingChecked_ = false;
}

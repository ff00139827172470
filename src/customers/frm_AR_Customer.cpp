// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/frm_AR_Customer.h"

#include "common/SetupControls.h"
#include "companydata/Primary_Function.h"
#include "customers/CustomerWindows.h"
#include "customers/engine/Customer_Module.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCustomer.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

namespace {

// Maintains customer records: boxes, choice lists and flags are bound to one row, and buttons open
// related windows for the customer shown. beforeOpen reads the chart of accounts and the lists,
// then afterBind ties the controls to the row. Update_Click wraps the base save in a transaction;
// the save calls back into afterSave, which writes the default ship-to address and reports through
// saved_ and shipToError_, and Update_Click then commits or rolls back. Those members hold the
// state of one Update and are reset at its start.
const QString kId = QStringLiteral("AR CUST Customer ID");

RecordForm::Config customerConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_AR_Customer");
    c.caption = QStringLiteral("Maintain Customer Data");
    c.variant = RecordForm::Variant::Full;
    c.source = QStringLiteral("projARCustomer");
    c.updateTable = QStringLiteral("AR Customer");
    c.keyFields = {kId};
    // The order matters as well as the numbers: arrangeInTwoColumns puts the first twelve entries
    // in the left column and the rest in the right. An entry added before the fax would push the
    // fax into the second column. Numbers 21 and 22 are missing because they belong to the check
    // boxes made in the constructor.
    c.boxes = {{0, kId, QStringLiteral("Customer ID")},
               {1, QStringLiteral("AR CUST Name"), QStringLiteral("Name")},
               {2, QStringLiteral("AR CUST Address 1"), QStringLiteral("Address 1")},
               {3, QStringLiteral("AR CUST Address 2"), QStringLiteral("Address 2")},
               {4, QStringLiteral("AR CUST City"), QStringLiteral("City")},
               {5, QStringLiteral("AR CUST State"), QStringLiteral("State")},
               {6, QStringLiteral("AR CUST Postal"), QStringLiteral("Zip Code")},
               {7, QStringLiteral("AR CUST Country"), QStringLiteral("Country")},
               {8, QStringLiteral("AR CUST Contact"), QStringLiteral("Contact")},
               {9, QStringLiteral("AR CUST Phone"), QStringLiteral("Phone")},
               {10, QStringLiteral("AR CUST Phone Ext"), QStringLiteral("Ext")},
               {11, QStringLiteral("AR CUST Fax"), QStringLiteral("Fax")},
               {12, QStringLiteral("AR CUST Tax ID No"), QStringLiteral("Tax ID Number")},
               {13, QStringLiteral("AR CUST Average Days To Pay"), QStringLiteral("Average Days To Pay")},
               {14, QStringLiteral("AR CUST Credit Limit"), QStringLiteral("Credit Limit"), DisplayFormat::currency()},
               {18, QStringLiteral("AR CUST Sales Account"), QStringLiteral("GL Sales Account:")},
               {20, QStringLiteral("AR CUST Discount %"), QStringLiteral("Discount %"), DisplayFormat::number(2)},
               {23, QStringLiteral("AR CUST Notes"), QStringLiteral("Notes"), {}, true}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Customer");
    c.checklistColumn = QStringLiteral("Customers");
    c.duplicateMessage = QStringLiteral("Customer with that ID already exists, enter different ID!");
    c.resizeOnLoad = false;
    return c;
}

// Each entry joins a query that supplies the choices with the customer column that stores the
// chosen one. The constructor gives each entry one grid row, in this order.
const PartyRecordForm::ChoiceList kLists[] = {
    {1, 31, "Payment Terms", "select [LIST PAY Description] from [LIST Payment Terms]", "Update the Payment terms",
     "AR CUST Payment Terms"},
    {2, 32, "Customer Type", "select [Customer Type] from [LIST Customer Types]", "Update the Customer Type", "AR CUST Type"},
    {3, 33, "Tax Group", "select [SYS TAXGRP Name] from [SYS Tax Group]", "Update the Tax group", "AR CUST Tax Group"},
    {4, 34, "Salesman", "select [EMP ID] from [EMP Employees]", "Update the Salesman", "AR CUST SalesPerson"},
};

} // namespace

// Gives the base the delete question and the functions that delete a customer and move to a key,
// then builds the controls the base does not have. Both picture buttons must exist before
// arrangeInTwoColumns runs, because it moves them along with their boxes.
frm_AR_Customer::frm_AR_Customer(QWidget* parent)
    : PartyRecordForm(customerConfig(),
                      {QStringLiteral("Are you sure that you want delete current Customer ?"), Customer_Module::DeleteCustomer,
                       HandBack::moveToKey},
                      parent)
{
    // Phone and fax numbers, the zip code and the tax ID are written with their dashes and brackets.
    for (int i : {6, 9, 10, 11, 12})
        KeyFilters::install(txtFields(i), KeyFilters::phone());
    // The filter works on the keys typed, while the limits below work on the resulting value, so
    // these boxes have both.
    for (int i : {13, 14, 20})
        KeyFilters::install(txtFields(i), KeyFilters::amount());
    for (int i : {13, 14})
        binder().setLimits(txtFields(i), FieldBinder::nonNegative());
    binder().setLimits(txtFields(20), FieldBinder::percentRate());

    btCustID = SetupControls::pictureButton(this, QStringLiteral("btCustID"));
    btCustID->setToolTip(QStringLiteral("Open customer lookup form"));
    placeBeside(0, btCustID);
    btCustSalesAcc = SetupControls::pictureButton(this, QStringLiteral("btCustSalesAcc"));
    btCustSalesAcc->setToolTip(QStringLiteral("Open account lookup form"));
    placeBeside(18, btCustSalesAcc);
    lblAccountName = SetupControls::label(this, QStringLiteral("lblLabels(27)"), QString());
    lblAccountName->setMinimumWidth(180);
    // Hidden box from which btCustID_Click reads the customer picked in the lookup.
    txtfieldsCustID = new QLineEdit(this);
    txtfieldsCustID->setObjectName(QStringLiteral("txtfieldsCustID"));
    txtfieldsCustID->hide();

    auto* lists = new QGridLayout;
    int row = 0;
    for (const ChoiceList& l : kLists) {
        addChoiceList(l);
        lists->addWidget(listLabel(l.index), row, 0);
        lists->addWidget(cbfields(l.index), row, 1);
        lists->addWidget(refreshButton(l.index), row, 2);
        addEditButton(refreshButton(l.index));
        ++row;
    }
    chkStatements = SetupControls::check(this, QStringLiteral("chkFields(21)"), QStringLiteral("Statements"));
    chkFinance = SetupControls::check(this, QStringLiteral("chkFields(22)"), QStringLiteral("Finance Charge"));
    // After the loop row is 4, one past the four lists, so the check boxes take rows 4 and 5 and
    // the account name row 6.
    lists->addWidget(chkStatements, row, 1);
    lists->addWidget(chkFinance, row + 1, 1);
    lists->addWidget(lblAccountName, row + 2, 1, 1, 2);

    ShipToBut = SetupControls::button(this, QStringLiteral("ShipToBut"), QStringLiteral("&Ship To"),
                                      QStringLiteral("Edit ship to information"));
    TranBut = SetupControls::button(this, QStringLiteral("TranBut"), QStringLiteral("&Transactions"));
    FinBut = SetupControls::button(this, QStringLiteral("FinBut"), QStringLiteral("&Financials"),
                                   QStringLiteral("View balances for this customer"));
    cmdBegInvoices = SetupControls::button(this, QStringLiteral("cmdBegInvoices"), QStringLiteral("Beg &Invoices"),
                                           QStringLiteral("Enter previous invoices"));
    cmdBegReceipts = SetupControls::button(this, QStringLiteral("cmdBegReceipts"), QStringLiteral("&Beg Receipts"),
                                           QStringLiteral("Enter previous receipts"));
    // The two opening-balance buttons are left out here; their click handlers test the Customer ID
    // box themselves.
    for (QPushButton* b : {ShipToBut, FinBut, TranBut, btCustID})
        addPartyButton(b);
    addEditButton(btCustSalesAcc);
    auto* extra = new QHBoxLayout;
    for (QPushButton* b : {ShipToBut, TranBut, FinBut, cmdBegInvoices, cmdBegReceipts})
        extra->addWidget(b);
    extra->addStretch();

    // The boxes in two columns, the lists beside them, the window's own buttons under them.
    arrangeInTwoColumns();
    // The right column holds six boxes in rows 0 to 5, and the notes in row 5 span three rows,
    // down to row 7. Starting at row 9 keeps the lists clear of them.
    boxGrid()->addLayout(lists, 9, 3, 9, 3, Qt::AlignTop);
    contentLayout()->addLayout(extra);

    connect(btCustID, &QPushButton::clicked, this, [this] { btCustID_Click(); });
    connect(btCustSalesAcc, &QPushButton::clicked, this, [this] { btCustSalesAcc_Click(); });
    connect(ShipToBut, &QPushButton::clicked, this, [this] { ShipToBut_Click(); });
    connect(TranBut, &QPushButton::clicked, this, [this] { TranBut_Click(); });
    connect(FinBut, &QPushButton::clicked, this, [this] { FinBut_Click(); });
    connect(cmdBegInvoices, &QPushButton::clicked, this, [this] { cmdBegInvoices_Click(); });
    connect(cmdBegReceipts, &QPushButton::clicked, this, [this] { cmdBegReceipts_Click(); });

    auto* days = qobject_cast<QLineEdit*>(txtFields(13));
    auto* discount = qobject_cast<QLineEdit*>(txtFields(20));
    // textEdited is sent for typing but not for setText, so moving to another record or rewriting
    // the box in code does not set these flags.
    connect(days, &QLineEdit::textEdited, this, [this] { daysTyped_ = true; });
    connect(discount, &QLineEdit::textEdited, this, [this] { discountTyped_ = true; });
    // textChanged also comes when code sets the text, so the account name follows a move to
    // another record as well as typing.
    if (auto* account = qobject_cast<QLineEdit*>(txtFields(18)))
        connect(account, &QLineEdit::textChanged, this, [this](const QString& t) { lblAccountName->setText(Get_NameGL(t)); });
    resize(1100, 640);
}

// Takes the boxes out of the grid and puts them back in two blocks of three columns: label, box
// and an optional picture button. The thirteenth entry, the tax ID, has row 12 and so lands at
// grid row 0, column 3.
void frm_AR_Customer::arrangeInTwoColumns()
{
    QGridLayout* g = boxGrid();
    int row = 0;
    for (const Box& b : config().boxes) {
        QWidget* label = lblLabels(b.index);
        QWidget* box = txtFields(b.index);
        // The second column starts after the fax.
        const int r = row < 12 ? row : row - 12;
        const int c = row < 12 ? 0 : 3;
        QWidget* beside = nullptr;
        if (b.index == 0)
            beside = btCustID;
        else if (b.index == 18)
            beside = btCustSalesAcc;
        // removeWidget takes a widget out of the layout without deleting it, so the same widget
        // can be added again at its new place.
        for (QWidget* w : {label, box, beside})
            if (w)
                g->removeWidget(w);
        g->addWidget(label, r, c, b.multiLine ? Qt::AlignTop : Qt::Alignment());
        g->addWidget(box, r, c + 1, b.multiLine ? 3 : 1, 1);
        if (beside)
            g->addWidget(beside, r, c + 2);
        ++row;
    }
}

QString frm_AR_Customer::customerId() const
{
    return boxText(0);
}

// Searches the copy of the chart for an exact match, case included. With no chart at all the name
// is empty; with a chart that lacks the account it is a single space.
QString frm_AR_Customer::Get_NameGL(const QString& account) const
{
    if (chartEmpty_)
        return {};
    for (const auto& a : chart_)
        if (a.first == account)
            return a.second;
    return QStringLiteral(" ");
}

// Runs before the row is bound because afterBind already needs account names. The chart is kept as
// a copy, so an account added later has no name here until this runs again.
void frm_AR_Customer::beforeOpen()
{
    chart_.clear();
    for (const QSqlRecord& r : connection().rows(QStringLiteral("select [GL COA Account No], [GL COA Account Name] "
                                                                "from [GL Chart Of Accounts]")))
        chart_ << qMakePair(r.value(0).toString(), r.value(1).toString());
    chartEmpty_ = chart_.isEmpty();
    noteAtOpening(fillChoiceListsNoting());
}

void frm_AR_Customer::afterBind()
{
    bindChoiceLists();
    binder().bind(chkStatements, QStringLiteral("AR CUST Statements YN"));
    binder().bind(chkFinance, QStringLiteral("AR CUST Finance Charge YN"));
    binder().setReadOnly(txtFields(0), true);
    // Set directly because textChanged is not sent when binding leaves the text as it was, as with
    // a first customer who has no sales account.
    lblAccountName->setText(Get_NameGL(boxText(18)));
    // After the binder's own rewrite of the boxes.
    auto* days = qobject_cast<QLineEdit*>(txtFields(13));
    auto* discount = qobject_cast<QLineEdit*>(txtFields(20));
    // Qt calls slots in the order they were connected, so connecting here puts these after the
    // binder's. The flag keeps a second afterBind from connecting them twice.
    if (!leaveHandlers_) {
        leaveHandlers_ = true;
        connect(days, &QLineEdit::editingFinished, this, [this] { leaveAverageDays(); });
        connect(discount, &QLineEdit::editingFinished, this, [this] { leaveDiscount(); });
    }
    setPartyButtons(adoPrimaryRS() && adoPrimaryRS()->recordCount() > 0);
}

void frm_AR_Customer::leaveAverageDays()
{
    // editingFinished also comes when the user just passes through the box. Without this test the
    // text would be rewritten although nobody had typed in it.
    if (!daysTyped_)
        return;
    daysTyped_ = false;
    // Text that is no number the box takes has been refused as typed; a number is written back as the
    // number stored ("012" as 12, nothing as 0).
    if (!binder().refusalOf(txtFields(13)).isEmpty())
        return;
    setBoxText(13, QString::number(storedNumber(QStringLiteral("AR CUST Average Days To Pay"))));
}

void frm_AR_Customer::leaveDiscount()
{
    if (!discountTyped_)
        return;
    discountTyped_ = false;
    if (!binder().refusalOf(txtFields(20)).isEmpty())
        return;
    // Pads to at least five characters with two decimals: 7.5 becomes "07.50", 12.5 stays at
    // "12.50" and 100 becomes "100.00".
    setBoxText(20, QStringLiteral("%1").arg(storedNumber(QStringLiteral("AR CUST Discount %")), 5, 'f', 2, QLatin1Char('0')));
}

// Reads the row and not the box, so the leave handlers show what was really stored. A null value,
// or no current row, gives 0.
double frm_AR_Customer::storedNumber(const QString& field) const
{
    const Recordset* rs = adoPrimaryRS();
    return rs && rs->hasCurrent() ? rs->value(field).toDouble() : 0.0;
}

// Runs during the save that Update_Click starts, with its transaction still open. An error is kept
// as text and not thrown on, so that Update_Click can roll back the customer row too.
void frm_AR_Customer::afterSave()
{
    saved_ = true;
    // For an existing customer the first call passes false, and only if that returns false does a
    // second pass true. For a new customer the first call already passes true, so there is no
    // second.
    try {
        // An existing customer whose default address went missing gets it again.
        if (!Customer_Module::WriteDefaultShipTo(connection(), pendingId_, savingNew_) && !savingNew_)
            Customer_Module::WriteDefaultShipTo(connection(), pendingId_, true);
    } catch (const DbError& e) {
        shipToError_ = e.text();
    }
}

// Checks come first, then the save in a transaction, then the follow-up work. Each early return
// before the transaction leaves the database as it was.
void frm_AR_Customer::Update_Click()
{
    const std::optional<QString> typed = updatableId();
    if (!typed)
        return;
    const QString& id = *typed;
    Recordset* rs = adoPrimaryRS();
    // Amount and day boxes hold numbers: an empty one is 0.
    for (int i : {13, 14, 20})
        if (boxText(i).trimmed().isEmpty())
            setBoxText(i, QStringLiteral("0"));
    // Cleared before the save because afterSave sets it; if it is still false afterwards, the row
    // was not stored.
    saved_ = false;
    // Noted before the save, while the form still knows it is adding. afterSave and the closing
    // afterUpdate both use this value.
    savingNew_ = isAdding();
    shipToError_.clear();
    pendingId_ = id;
    // A box holding what it cannot take is named before the transaction begins, so no answer waits in it.
    if (binder().refuseInvalid())
        return;
    try {
        // The customer row and its default ship-to address are stored together or not at all.
        Transaction t(connection());
        cmdUpdate_Click();
        // Leaves without a commit: no row was stored, so there is nothing to keep.
        if (!saved_)
            return;
        if (!shipToError_.isEmpty()) {
            // The rollback comes before the message, so the transaction does not stay open while
            // the user reads it. The requery then makes the recordset match the database, which no
            // longer has the row just saved.
            t.rollback();
            showError(shipToError_);
            rs->requery();
            return;
        }
        t.commit();
    } catch (const DbError& e) {
        // The transaction has ended: nothing waits on the answer.
        answerStoreRefusal(e);
        return;
    }
    // Reached only after the commit, so the follow-up work sees stored data.
    afterUpdate(savingNew_, id);
}

// With no customer left there is no row to update, delete or refresh, and no ID to open the other
// windows with.
void frm_AR_Customer::afterLastDeleted()
{
    for (QPushButton* b : {cmdUpdate, cmdDelete, cmdRefresh})
        b->setEnabled(false);
    setPartyButtons(false);
}

void frm_AR_Customer::btCustID_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0)
        return;
    frm_LookupCustomer::lookup(this);
    // The pick is read as soon as the lookup returns. An empty box leaves the current customer in
    // place.
    const QString picked = txtfieldsCustID->text();
    if (picked.isEmpty())
        return;
    try {
        HandBack::moveToKey(*rs, kId, picked);
    } catch (const DbError& e) {
        showError(e.text());
    }
}

// Nothing is read back here, unlike in btCustID_Click. If the text of box 18 changes, the
// textChanged handler updates the account name beside it.
void frm_AR_Customer::btCustSalesAcc_Click()
{
    frm_LookupBankAccount::lookup(this, 1);
    if (QWidget* w = txtFields(18))
        w->setFocus();
}

void frm_AR_Customer::btcbRefresh_Click(int index)
{
    fillChoiceList(index);
}

// An ID of blanks counts as no customer. The cast is needed because the message takes a parent
// that is not const, while this method is.
bool frm_AR_Customer::needsCustomer() const
{
    if (!boxText(0).trimmed().isEmpty())
        return true;
    Messages::show(QStringLiteral("No customer selected"), {}, Messages::Icon::Information, Messages::Buttons::Ok,
                   const_cast<frm_AR_Customer*>(this));
    return false;
}

void frm_AR_Customer::ShipToBut_Click()
{
    if (needsCustomer())
        CustomerWindows::openShipTo(this, customerId());
}

void frm_AR_Customer::TranBut_Click()
{
    if (needsCustomer())
        CustomerWindows::openDrill(this, customerId());
}

void frm_AR_Customer::FinBut_Click()
{
    if (needsCustomer())
        CustomerWindows::openFinancials(this, customerId());
}

// Does nothing when the ID is blank, without the message needsCustomer would show. The window gets
// the recordset itself and not the ID text, so it works from the form's own rows.
void frm_AR_Customer::cmdBegInvoices_Click()
{
    if (!boxText(0).trimmed().isEmpty())
        CustomerWindows::openBeginningInvoices(this, adoPrimaryRS());
}

void frm_AR_Customer::cmdBegReceipts_Click()
{
    if (!boxText(0).trimmed().isEmpty())
        CustomerWindows::openBeginningReceipts(this, adoPrimaryRS());
}

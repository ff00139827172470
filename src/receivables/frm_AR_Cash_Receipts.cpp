// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/frm_AR_Cash_Receipts.h"

#include "common/NoticeBox.h"
#include "common/Primary_FunctionForms.h"
#include "lookups/BankAccountCodes.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCustomer.h"
#include "lookups/frm_Lookup_Check.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "posting/LedgerMessages.h"
#include "posting/PaymentPosting.h"
#include "receivables/ReceiptGridModel.h"
#include "receivables/engine/Receipt_Module.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Takes a customer and a check number, opens the receipt they name or starts a new one, and
// carries it through saving, posting and NSF. receipt_ holds the receipt shown and is empty when
// there is none; showReceipt copies it to the boxes and readBoxes copies them back. The applied
// amounts are in the grid and the work table, so keepShownList runs before that table is checked
// or saved. After a posting or an NSF the receipt is read again by its id, and RebuildTable then
// sets the labels and buttons from it and refills the list.
const QString kCaption = QStringLiteral("Cash Receipts");
const QString kError = QStringLiteral("Error");
const QString kZero = QStringLiteral("$0.00");
// Said after a posting refused because a listed document was paid or changed at another workstation.
const QString kKeptAfterChange = QStringLiteral(
    "\n\nThe receipt stays saved and unposted. Its customer's documents are listed again as they are stored now, "
    "with nothing applied: apply the check to them again (Apply, then Save) and post it.");

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// True when no payment record carries the check number; otherwise says so, as every box of a number
// that must be unused does.
bool checkNoUnused(Database& db, const QString& checkNo)
{
    bool inUse = false;
    {
        // The inner scope gives the normal pointer back before the message box below can open.
        BusyCursor busy;
        inUse = CashReceipts::CheckNoInUse(db, checkNo);
    }
    if (inUse)
        Messages::show(QStringLiteral("The value is already in used!"), kError, Messages::Icon::Critical);
    return !inUse;
}

// The code given to OpenFind is also the one under which BankAccountCodes applies the row to the
// opener, so the two uses must stay the same. Without a chosen row the opener is left as it was.
void pickReceiptAccount(QWidget* opener)
{
    constexpr int code = 47;
    // Held by QPointer because the dialog may be destroyed while choose() waits for the user; the
    // pointer is then null and the close below is skipped. The row is a copy of its own and can be
    // applied after the dialog has closed.
    QPointer<frm_LookupBankAccount> dialog = Forms::get<frm_LookupBankAccount>();
    dialog->OpenFind(QStringLiteral("Account Description"), code, QStringLiteral("GL COA Account No"),
                     QStringLiteral("GL COA Account Name"), QStringLiteral("GL Chart of Accounts"), PaymentPosting::ReceiptAccountsQuery());
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    if (row)
        BankAccountCodes::table().apply(code, *row, opener);
}

} // namespace

frm_AR_Cash_Receipts::frm_AR_Cash_Receipts(QWidget* parent) : PaymentWindow(CashReceipts::WorkTable(), parent)
{
    setObjectName(QStringLiteral("frm_AR_Cash_Receipts"));
    setWindowTitle(kCaption);
    Layout layout;
    layout.partyCaption = QStringLiteral("Customer ID:");
    layout.partyReadOnly = true;
    layout.partyTip = QStringLiteral("Open customer lookup form");
    layout.bankTip = QStringLiteral("Open bank account lookup form");
    // The undo button of the base window serves as the NSF button here: cmdUndo_ in this class is
    // that button, connected below to cmdNSF_Click.
    layout.undoName = QStringLiteral("cmdNSF");
    layout.undoCaption = QStringLiteral("&NSF");
    layout.headerTable = QStringLiteral("AR Payment Header");
    layout.boxColumns = {{QStringLiteral("ar pay check no"), CheckNo}, {QStringLiteral("ar pay notes"), Notes}};
    layout.noPartyTitle = kError;
    layout.applyOrder = PaymentWork::Order::ByDocumentNo;
    layout.pickCheckNo = [](QWidget* w) { return frm_Lookup_Check::lookup(w); };
    layout.pickBankAccount = pickReceiptAccount;
    auto* grid = new ReceiptGridModel;
    grid->setBeforeEdit([this] { keepShownList(); });
    // Comes before the connections below, which need the model and the buttons of the window to
    // exist.
    buildWindow(layout, grid);

    // While a receipt is entered, its UnApplied Amount follows the list: what a save would store.
    connect(model_, &PaymentGridModel::amountsChanged, this, [this] {
        // A posted receipt keeps the unapplied amount it was read with, which showReceipt has put
        // in the box.
        if (receipt_ && !receipt_->posted)
            showUnappliedOfList();
    });

    onClicked(cmdCashCustomer_, [this] { cmdCashCustomer_Click(); });
    onClicked(cmdApply_, [this] { cmdApply_Click(); });
    onClicked(cmdPost_, [this] { cmdPost_Click(); });
    onClicked(cmdUndo_, [this] { cmdNSF_Click(); });
    resize(980, 620);
}

frm_AR_Cash_Receipts::~frm_AR_Cash_Receipts() = default;

// rightRow is the caller's own counter. Two rows are taken, so a call with 5 puts the check boxes
// in row 5 and the labels in row 6, and the caller goes on at 7.
void frm_AR_Cash_Receipts::addFlags(QGridLayout* right, int& rightRow)
{
    auto* checks = new QHBoxLayout;
    // The order here is the order on screen. The numbers are the keys of chkFields_ and part of
    // the object names, and showReceipt sets the boxes by the same numbers, so a change must be
    // made in both places.
    const std::pair<int, const char*> flags[] = {{8, "Deposited "}, {7, "Cleared "}, {9, "Posted "}, {10, "Reconciled "}, {13, "NSF"}};
    for (const auto& [index, caption] : flags) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QStringLiteral("chkFields(%1)").arg(index));
        c->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
        // Without focus the space bar cannot toggle the box either, and it is not greyed as a
        // disabled one would be.
        c->setFocusPolicy(Qt::NoFocus);
        chkFields_[index] = c;
        checks->addWidget(c);
    }
    checks->addStretch();
    right->addLayout(checks, rightRow++, 0, 1, 2);

    auto* stateLabels = new QHBoxLayout;
    lblPosted_ = new QLabel(QStringLiteral("Posted"), this);
    lblPosted_->setObjectName(QStringLiteral("lblPosted"));
    lblNSF_ = new QLabel(QStringLiteral("NSF"), this);
    lblNSF_->setObjectName(QStringLiteral("lblNSF"));
    for (QLabel* l : {lblPosted_, lblNSF_}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.6);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: #b00000;"));
        // Hidden until RebuildTable finds a posted or returned receipt to show them for.
        l->setVisible(false);
        stateLabels->addWidget(l);
    }
    stateLabels->addStretch();
    right->addLayout(stateLabels, rightRow++, 0, 1, 2);
}

// Turns a DbError that a handler lets out into one message. Exceptions of other types pass through
// to the caller.
void frm_AR_Cash_Receipts::runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

// The two switches are separate because a receipt passes through three states: new (amount and
// grid open), saved but not posted (grid alone open), and posted or absent (both closed).
void frm_AR_Cash_Receipts::setEditing(bool amountBox, bool grid)
{
    box(Amount)->setEnabled(amountBox);
    model_->setEditable(grid);
}

void frm_AR_Cash_Receipts::showReceipt()
{
    if (!receipt_)
        return;
    const Receipt& r = *receipt_;
    box(Party)->setText(r.customerId);
    box(CheckNo)->setText(r.checkNo);
    box(BankAccount)->setText(r.bankAccount);
    // An id of 0 means the receipt has not been stored yet, and its box stays empty rather than
    // showing 0.
    box(PaymentId)->setText(r.id ? QString::number(r.id) : QString());
    box(TransactionDate)->setText(dateText(r.date));
    box(Amount)->setText(r.amount.toCurrencyString());
    box(PaymentType)->setText(r.type);
    box(Status)->setText(r.status);
    box(Unapplied)->setText(r.unapplied.toCurrencyString());
    box(Notes)->setText(r.notes);
    check(7)->setChecked(r.cleared);
    check(8)->setChecked(r.deposited);
    check(9)->setChecked(r.posted);
    check(10)->setChecked(r.reconciled);
    check(13)->setChecked(r.nsf);
    // Comes last, once the boxes hold the receipt's own values, so that filling them does not
    // count as typing by the user.
    forgetTyping();
}

// An amount of 500.00 with 320.00 applied over the rows shows 180.00. Applying more than the
// amount gives a negative figure here; the refusal is left to CheckRows, when the receipt is
// posted or stored.
void frm_AR_Cash_Receipts::showUnappliedOfList()
{
    box(Unapplied)->setText((boxAmount() - CashReceipts::TotalsOf(model_->rows()).applied).toCurrencyString());
}

// The customer and the check number are not read back: they identify the receipt and were fixed
// when it was opened or started.
void frm_AR_Cash_Receipts::readBoxes()
{
    if (!receipt_)
        return;
    receipt_->bankAccount = box(BankAccount)->text().trimmed();
    receipt_->date = DisplayText::parseDate(box(TransactionDate)->text().trimmed());
    // Once the receipt has an id, its amount stays as it was saved, whatever the box holds.
    if (!receipt_->posted && receipt_->id == 0)
        receipt_->amount = boxAmount();
    receipt_->notes = box(Notes)->text();
}

// The id is taken by value because callers pass receipt_->id and receipt_ itself is replaced here.
// If the read gives no receipt, receipt_ becomes empty and showReceipt leaves the boxes as they
// are.
void frm_AR_Cash_Receipts::reopen(int paymentId)
{
    receipt_ = CashReceipts::Read(CompanyDb::db(), paymentId);
    showReceipt();
}

void frm_AR_Cash_Receipts::listAsStored()
{
    // A receipt with id 0 has no stored form to go back to, so what is on screen stays.
    if (!receipt_ || receipt_->id == 0)
        return;
    try {
        // The read comes first, since the editing state, the buttons and the list below are all
        // set from the receipt it brings. It may bring none, which is why receipt_ is tested again
        // two lines down.
        reopen(receipt_->id);
        resetApply();
        setEditing(false, receipt_ && !receipt_->posted);
        RebuildTable();
        ShowGridTotals();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_AR_Cash_Receipts::cmdCashCustomer_Click()
{
    // Taken before the lookup changes the box. When the lookup leaves the text as it was,
    // CustomerChosen sees no difference and returns at once.
    const QString previous = box(Party)->text();
    frm_LookupCustomer::lookup(this);
    CustomerChosen(previous);
}

void frm_AR_Cash_Receipts::CustomerChosen(const QString& previous)
{
    const QString now = box(Party)->text();
    if (now.trimmed().isEmpty() || now == previous)
        return;
    BusyCursor busy;
    // The customer is taken only with its list: when the list cannot be made, the window stays with the
    // previous customer and receipt, and choosing the customer again tries again.
    const std::optional<Receipt> shown = receipt_;
    const QString checkNo = box(CheckNo)->text();
    // What belonged to the last customer goes with it; a number typed since (not the receipt shown) is the
    // new customer's and stays.
    const bool typedSince = !checkNo.trimmed().isEmpty() && !(shown && shown->checkNo.compare(checkNo.trimmed(), Qt::CaseInsensitive) == 0);
    // receipt_ must be empty before RebuildTable runs, because fillList passes it on: the new
    // customer's documents would otherwise be listed together with the previous customer's
    // receipt.
    receipt_.reset();
    box(CheckNo)->clear();
    lblPosted_->setVisible(false);
    lblNSF_->setVisible(false);
    try {
        RebuildTable();
    } catch (...) {
        // Catches exceptions of all types, puts back the receipt, both boxes and the two labels,
        // and sends the exception on. The buttons need no restoring here, as RebuildTable sets
        // none of them itself while receipt_ is empty.
        receipt_ = shown;
        box(CheckNo)->setText(checkNo);
        box(Party)->setText(previous);
        lblPosted_->setVisible(shown && shown->posted);
        lblNSF_->setVisible(shown && shown->nsf);
        throw;
    }
    forgetHandledCheckNo();
    // The new customer has no receipt on screen until a check number is entered, so there is
    // nothing to save, post or mark.
    cmdApply_->setEnabled(false);
    cmdPost_->setEnabled(false);
    cmdUndo_->setEnabled(false);
    setEditing(false, false);
    clearBoxes(true);
    // Put back after clearBoxes so that the clearing cannot take it. With receipt 1001 shown, a
    // box still at 1001 ends up empty, while 1002 typed over it returns here for the new customer.
    if (typedSince)
        box(CheckNo)->setText(checkNo);
    ShowGridTotals();
}

// Both parts must match, without regard to case: ab12 and AB12 are the same check. With no receipt
// on screen the answer is false.
bool frm_AR_Cash_Receipts::shows(const QString& checkNo, const QString& customer) const
{
    return receipt_ && receipt_->checkNo.compare(checkNo, Qt::CaseInsensitive) == 0
           && receipt_->customerId.compare(customer, Qt::CaseInsensitive) == 0;
}

// A failure goes to the handler that left the box (runGuarded): said once, and the receipt it opened is dropped with its list.
void frm_AR_Cash_Receipts::openOrStart(const QString& checkNo, const QString& customer)
{
    Database& db = CompanyDb::db();
    // Find looks for the pair of customer and number, while checkNoUnused below looks at the
    // number alone. A number already used for another customer therefore opens nothing and is
    // refused instead of starting a second receipt.
    receipt_ = CashReceipts::Find(db, customer, checkNo);
    if (receipt_) {
        showReceipt();
        cmdbankAccount_->setEnabled(true);
        setEditing(false, !receipt_->posted);
    } else if (checkNoUnused(db, checkNo)) {
        const QString question = QStringLiteral("Attempting to create a new Cash Receipt called ") + checkNo
                                 + QStringLiteral("\rWould you like to create a new Cash Receipt?");
        // The user is typing a new receipt: Enter goes on with it.
        if (Messages::show(question, QStringLiteral("Create Receipt"), Messages::Icon::Question, Messages::Buttons::YesNo,
                           Messages::Answer::Yes)
            == Messages::Answer::Yes) {
            // The new receipt keeps id 0 and exists just in this window until it is saved. After a
            // No receipt_ stays empty, as Find left it.
            Receipt r;
            r.customerId = customer;
            r.checkNo = checkNo;
            r.date = Clock::today();
            receipt_ = r;
            showReceipt();
            TotalApplied_->setText(kZero);
            cmdbankAccount_->setEnabled(true);
            setEditing(true, true);
            cmdApply_->setEnabled(true);
            // Posting by this button waits for a save: cmdApply_Click enables it once the receipt
            // is stored.
            cmdPost_->setEnabled(false);
            cmdUndo_->setEnabled(false);
        }
    }
}

// DbError on failure, for the caller's handler to say once.
void frm_AR_Cash_Receipts::RebuildTable()
{
    lblPosted_->setVisible(false);
    lblNSF_->setVisible(false);
    // A new receipt with id 0, or none at all, matches neither branch and keeps the buttons its
    // caller set. Post is switched off in both branches, so a saved receipt opened again has to go
    // through cmdApply_Click before this class enables Post.
    if (receipt_ && receipt_->id != 0 && !receipt_->posted) {
        cmdApply_->setEnabled(true);
        cmdUndo_->setEnabled(false);
        cmdPost_->setEnabled(false);
    } else if (receipt_ && receipt_->posted) {
        lblPosted_->setVisible(true);
        cmdApply_->setEnabled(false);
        cmdUndo_->setEnabled(nsfOffered());
        lblNSF_->setVisible(receipt_->nsf);
        cmdPost_->setEnabled(false);
    }
    refillList();
}

int frm_AR_Cash_Receipts::fillList(Database& db, const QString& customer, const QDate& paymentDate)
{
    // receipt_ goes along as it stands and may be empty, as it is when CustomerChosen lists a new
    // customer's documents.
    return CashReceipts::RebuildTable(db, customer, receipt_, paymentDate);
}

// The Posted and NSF labels are not touched here; RebuildTable hides them the next time it runs.
void frm_AR_Cash_Receipts::forgetPayment()
{
    receipt_.reset();
    clearBoxes(true);
    cmdApply_->setEnabled(false);
    cmdPost_->setEnabled(false);
    cmdUndo_->setEnabled(false);
    setEditing(false, false);
}

bool frm_AR_Cash_Receipts::DataValidate()
{
    // The amount is one the number rule takes, or the refusal has named its box.
    if (!Primary_Function::FormatCurrencyBox(box(Amount)))
        return false;
    // EntryRefusal answers with the reason, or with an empty text when the entry can be taken. A
    // database failure counts as a refusal too, so callers stop without saving what could not be
    // checked.
    QString why;
    try {
        why = CashReceipts::EntryRefusal(CompanyDb::db(), box(BankAccount)->text().trimmed(), box(CheckNo)->text().trimmed(), boxAmount());
    } catch (const DbError& e) {
        Messages::show(e.text());
        return false;
    }
    if (why.isEmpty())
        return true;
    Messages::show(why, kError);
    return false;
}

void frm_AR_Cash_Receipts::cmdApply_Click()
{
    if (!receipt_)
        return;
    try {
        keepShownList();
        // When autoApplyTurn answers true, this click is used up and nothing is saved; the storing
        // below is left to a later click.
        if (autoApplyTurn())
            return;
        BusyCursor busy;
        Database& db = CompanyDb::db();
        readBoxes();
        CashReceipts::SaveApplied(db, *receipt_);
        // Shown from receipt_ after the save, because a new receipt has id 0 until it is stored.
        box(PaymentId)->setText(QString::number(receipt_->id));
        box(Unapplied)->setText(receipt_->unapplied.toCurrencyString());
        forgetTyping();
        resetApply();
        // The stored receipt can now be posted, and the save button goes off as there is nothing
        // newer to save.
        cmdPost_->setEnabled(true);
        cmdUndo_->setEnabled(nsfOffered());
        cmdApply_->setEnabled(false);
        ShowGridTotals();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_AR_Cash_Receipts::cmdPost_Click()
{
    if (!receipt_)
        return;
    const QString notPosted = LedgerMessages::kNotPosted;
    // The receipt is saved and checked first: the posting takes what is stored and listed.
    readBoxes();
    // A receipt already posted skips the checks and the save, so its stored rows are not written
    // again from the screen; PostReceipt below decides what to answer.
    if (!receipt_->posted) {
        if (!DataValidate())
            return;
        try {
            Database& db = CompanyDb::db();
            // CheckRows is given the rows of the work table, so the shown list has to be put there
            // first. A refusal leaves before SaveApplied, and nothing is stored.
            keepShownList();
            if (const QString why = CashReceipts::CheckRows(CashReceipts::Rows(db), receipt_->amount); !why.isEmpty()) {
                Messages::show(why, kError, Messages::Icon::Warning);
                Messages::show(notPosted, {}, Messages::Icon::Warning);
                return;
            }
            // PostReceipt is called with the id alone, which a new receipt gets by this save.
            CashReceipts::SaveApplied(db, *receipt_);
            box(PaymentId)->setText(QString::number(receipt_->id));
        } catch (const DbError& e) {
            Messages::show(e.text());
            Messages::show(notPosted, {}, Messages::Icon::Warning);
            return;
        }
    }
    Receipt_Module::Outcome out;
    {
        BusyCursor busy;
        out = Receipt_Module::PostReceipt(CompanyDb::db(), receipt_->id);
    }
    // Shown whether the posting succeeded or not, and after the busy pointer has gone with the
    // scope above.
    NoticeBox::show(out.notices);
    if (!out) {
        // In these two cases the screen no longer agrees with the database, so the receipt and
        // list are read again after the messages. With other refusals both stay on screen as they
        // are, ready to be corrected.
        if (out.documentsChanged || out.postedMeanwhile) {
            if (out.documentsChanged)
                Messages::show(out.message + kKeptAfterChange, out.title, Messages::Icon::Warning);
            else
                Messages::show(out.message, out.title, Messages::Icon::Information);
            Messages::show(notPosted, {}, Messages::Icon::Warning);
            listAsStored();
            return;
        }
        if (!out.message.isEmpty())
            Messages::show(out.message, out.title, Messages::Icon::Warning);
        Messages::show(notPosted, {}, Messages::Icon::Warning);
        return;
    }
    Messages::show(LedgerMessages::kPosted, {}, Messages::Icon::Information);
    // The posting is complete by now: a failure below concerns the display alone and is reported
    // without the not posted message. The receipt is read first because RebuildTable chooses the
    // labels and buttons by its posted and nsf flags.
    try {
        reopen(receipt_->id);
        setEditing(false, false);
        RebuildTable();
        ShowGridTotals();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

// The receipt stored as Save stores it, checked first as Post checks it: the list as applied, within
// its amount.
bool frm_AR_Cash_Receipts::storeTyped()
{
    // True is returned at the end alone, once the receipt is stored. A caller that gets false has
    // nothing saved to go on with.
    if (!receipt_ || !DataValidate())
        return false;
    try {
        Database& db = CompanyDb::db();
        readBoxes();
        keepShownList();
        // Rows that apply 520.00 against a receipt of 500.00 are refused here, before anything is
        // written.
        if (const QString why = CashReceipts::CheckRows(CashReceipts::Rows(db), receipt_->amount); !why.isEmpty()) {
            Messages::show(why, kError, Messages::Icon::Warning);
            return false;
        }
        CashReceipts::SaveApplied(db, *receipt_);
    } catch (const DbError& e) {
        Messages::show(e.text());
        return false;
    }
    // Unlike cmdApply_Click, this leaves the buttons as they are.
    box(PaymentId)->setText(QString::number(receipt_->id));
    forgetTyping();
    return true;
}

// The Outcome of NSFRefusal converts to true when nothing stands against the marking, in spite of
// the name. cmdNSF_Click makes the same test, so the button and the click follow one rule.
bool frm_AR_Cash_Receipts::nsfOffered() const
{
    // Only where it can be done: a posted customer check not returned yet.
    return receipt_ && bool(Receipt_Module::NSFRefusal(*receipt_));
}

void frm_AR_Cash_Receipts::cmdNSF_Click()
{
    if (!receipt_)
        return;
    // Tested ahead of NSFRefusal so that a credit memo gets this message of its own.
    if (receipt_->type == QLatin1String("Credit Memo")) {
        Messages::show(QStringLiteral("Can't mark a credit memo NSF!"), kError, Messages::Icon::Warning);
        return;
    }
    // What cannot be marked is said once, before anything is asked.
    if (const Receipt_Module::Outcome why = Receipt_Module::NSFRefusal(*receipt_); !why) {
        Messages::show(why.message, why.title, Messages::Icon::Information);
        return;
    }
    Receipt_Module::NSFDating dating;
    {
        BusyCursor busy;
        // The date is settled before the question because the question may have to name it, and
        // the same date goes to PostNSF: the reversal carries the date the user agreed to. A
        // receipt of 01/15 in a closed period, marked on 03/04, is asked about with both dates.
        dating = Receipt_Module::NSFDate(CompanyDb::db(), *receipt_);
    }
    QString question = QStringLiteral("Mark this payment NSF?");
    if (dating.movedToToday)
        question += QStringLiteral("\n\nThe period of the receipt's date, %1, is closed, so the reversal will be dated today, %2.")
                        .arg(dateText(receipt_->date), dateText(dating.date));
    if (Messages::show(question, QStringLiteral("NSF"), Messages::Icon::Question, Messages::Buttons::YesNo) != Messages::Answer::Yes)
        return;
    Receipt_Module::Outcome out;
    {
        BusyCursor busy;
        out = Receipt_Module::PostNSF(CompanyDb::db(), receipt_->id, dating.date);
    }
    NoticeBox::show(out.notices);
    if (!out) {
        if (!out.message.isEmpty())
            Messages::show(out.message, out.title, Messages::Icon::Information);
        Messages::show(QStringLiteral("Transaction NOT marked NSF."), {}, Messages::Icon::Information);
        return;
    }
    Messages::show(QStringLiteral("Transaction marked NSF."), {}, Messages::Icon::Information);
    try {
        // The fresh read brings the nsf flag, from which RebuildTable shows the NSF label and
        // switches the button off again.
        reopen(receipt_->id);
        RebuildTable();
        ShowGridTotals();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

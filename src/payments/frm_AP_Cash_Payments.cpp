// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/frm_AP_Cash_Payments.h"

#include "common/NoticeBox.h"
#include "common/PaymentGridModel.h"
#include "common/Primary_FunctionForms.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupVendorID.h"
#include "lookups/frm_Lookup_Check.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowPlacement.h"
#include "posting/CheckNumbers.h"
#include "reports/RunReport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the window for one vendor check at a time: a vendor and check number open a stored payment
// or start a new one, which is then applied to documents, posted or voided through CashPayments.
// payment_ is the state the handlers share. showPayment() writes it to the boxes and readBoxes()
// takes the typed values back, so a handler reads the boxes before it hands the payment on. After
// a post or void the payment is read again with reopen(), followed by setButtons(), RebuildTable()
// and ShowGridTotals(). setButtons() turns Post off, so code that turns it on must come later.
const QString kCaption = QStringLiteral("Cash Payments");
const QString kError = QStringLiteral("Error");
const QString kZero = QStringLiteral("$0.00");

// The static sits inside the function, so it is built on first use and one runner serves every
// window. It is returned by reference because setReportRunner() assigns through it.
std::function<void(const QString&)>& reportRunner()
{
    static std::function<void(const QString&)> runner;
    return runner;
}

// Any answer other than Yes counts as a refusal.
bool yes(const QString& text, const QString& title)
{
    return Messages::show(text, title, Messages::Icon::Question, Messages::Buttons::YesNo) == Messages::Answer::Yes;
}

} // namespace

// Takes effect at once, for windows already open too, since the runner is looked up when a check
// is shown. An empty function brings back Reports::RunReport.
void frm_AP_Cash_Payments::setReportRunner(std::function<void(const QString&)> runner)
{
    reportRunner() = std::move(runner);
}

// buildWindow() has to come before the connections and the disabling below: the buttons and the
// check boxes they use must exist by then. The window starts with no payment, so the bank button,
// the Computer Check box and the editing are all off until setButtons() finds one open.
frm_AP_Cash_Payments::frm_AP_Cash_Payments(QWidget* parent) : PaymentWindow(CashPayments::WorkTable(), parent)
{
    setObjectName(QStringLiteral("frm_AP_Cash_Payments"));
    setWindowTitle(kCaption);
    Layout layout;
    layout.partyCaption = QStringLiteral("Vendor ID:");
    layout.partyTip = QStringLiteral("Open vendor lookup form");
    layout.bankTip = QStringLiteral("Open account lookup form");
    layout.undoName = QStringLiteral("cmdVoid");
    layout.undoCaption = QStringLiteral("&Void");
    layout.headerTable = QStringLiteral("AP Payment Header");
    layout.boxColumns = {{QStringLiteral("ap pay check no"), CheckNo},
                         {QStringLiteral("ap pay vendor no"), Party},
                         {QStringLiteral("ap pay notes"), Notes}};
    layout.noPartyIcon = Messages::Icon::Information;
    layout.quietWithoutParty = true;
    layout.applyOrder = PaymentWork::Order::ByDate;
    layout.pickCheckNo = [](QWidget* w) { return frm_Lookup_Check::lookup(w); };
    layout.pickBankAccount = [](QWidget* w) { frm_LookupBankAccount::lookup(w, 45); };
    buildWindow(layout, new PaymentGridModel(PaymentGridModel::Config{CashPayments::WorkTable(),
                                                                      {QStringLiteral("Reference"), QStringLiteral("Date"),
                                                                       QStringLiteral("Amount"), QStringLiteral("Amount Paid"),
                                                                       QStringLiteral("Discount"), QStringLiteral("Write Off"),
                                                                       QStringLiteral("Applied Amount"), QStringLiteral("Balance")},
                                                                      {PaymentWork::Column::Discount, PaymentWork::Column::Applied}}));

    // The handlers below let their exceptions out, so each click goes through runGuarded(). The
    // inner lambdas copy the member pointer, because the parameters of `on` are gone by the time a
    // click comes.
    auto on = [this](QPushButton* b, void (frm_AP_Cash_Payments::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    };
    on(cmdCashCustomer_, &frm_AP_Cash_Payments::cmdCashCustomer_Click);
    on(cmdApply_, &frm_AP_Cash_Payments::cmdApply_Click);
    on(cmdPost_, &frm_AP_Cash_Payments::cmdPost_Click);
    on(cmdUndo_, &frm_AP_Cash_Payments::cmdVoid_Click);
    // toggled also fires when code changes the tick, so showPayment() and the clearing of the
    // boxes can reach setComputerCheck() as well as the user.
    connect(check(1), &QCheckBox::toggled, this, [this](bool ticked) { setComputerCheck(ticked); });

    cmdbankAccount_->setEnabled(false);
    check(1)->setEnabled(false);
    setEditing(false, false);
    resize(1000, 640);
}

frm_AP_Cash_Payments::~frm_AP_Cash_Payments() = default;

void frm_AP_Cash_Payments::addUnderParty(QGridLayout* left, int& row)
{
    lblcashReceiptsTrue_ = new QLabel(this);
    lblcashReceiptsTrue_->setObjectName(QStringLiteral("lblcashReceiptsTrue"));
    left->addWidget(lblcashReceiptsTrue_, row++, 1, 1, 2);
}

void frm_AP_Cash_Payments::addFlags(QGridLayout* right, int& rightRow)
{
    // The class of the payment, "1" for a check the program prints; the Computer Check box shows it.
    auto* payClass = new QLineEdit(this);
    payClass->setObjectName(QStringLiteral("txtFields(7)"));
    payClass->setVisible(false);
    txtFields_[PayClass] = payClass;

    auto* computer = new QCheckBox(QStringLiteral("Computer Check"), this);
    computer->setObjectName(QStringLiteral("chkFields(1)"));
    chkFields_[1] = computer;
    right->addWidget(computer, rightRow++, 1);
    auto* checks = new QGridLayout;
    // The number is the key in chkFields_ and in check(), not a position. The boxes are laid three
    // to a row in the order given: Cleared is the fourth, n = 3, so it lands in row 1, column 0.
    const std::pair<int, const char*> flags[] = {{0, "Void YN:"},    {13, "Credit YN:"},     {8, " Recurring YN:"},
                                                 {7, "Cleared YN:"}, {10, "Reconciled YN:"}, {9, "Posted YN:  "}};
    int n = 0;
    for (const auto& [index, caption] : flags) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QStringLiteral("chkFields(%1)").arg(index));
        // Recurring is the one of these six that readBoxes() takes back into the payment, so it
        // stays usable. The others ignore mouse and keyboard without being disabled, which would
        // grey them.
        if (index != 8) {
            c->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
            c->setFocusPolicy(Qt::NoFocus);
        }
        chkFields_[index] = c;
        checks->addWidget(c, n / 3, n % 3);
        ++n;
    }
    right->addLayout(checks, rightRow++, 0, 1, 2);
}

void frm_AP_Cash_Payments::runGuarded(const std::function<void()>& handler)
{
    RunGuarded(handler);
}

// The notes are open when either part is. A new payment has amount, notes and grid open; a stored
// one not yet posted has notes and grid; a posted or void one, or no payment, has none of them.
void frm_AP_Cash_Payments::setEditing(bool amountBox, bool grid)
{
    box(Amount)->setEnabled(amountBox);
    box(Notes)->setEnabled(amountBox || grid);
    model_->setEditable(grid);
}

// Keeps the hidden class box, the caption and the payment in step with the tick. The box can
// change while no payment is open, hence the test; a posted payment keeps the class it was posted
// with.
void frm_AP_Cash_Payments::setComputerCheck(bool on)
{
    box(PayClass)->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    check(1)->setText(on ? QStringLiteral("Computer Check") : QStringLiteral("Manual Check"));
    if (payment_ && !payment_->posted)
        payment_->payClass = on ? 1 : 0;
}

void frm_AP_Cash_Payments::showPayment()
{
    if (!payment_)
        return;
    // A reference, not a copy: ticking the boxes below can run setComputerCheck(), which writes to
    // this same payment.
    const CashPayments::VendorPayment& p = *payment_;
    box(Party)->setText(p.vendorId);
    box(CheckNo)->setText(p.checkNo);
    box(BankAccount)->setText(p.bankAccount);
    // An id of 0 means the payment is not stored yet, so the box stays blank.
    box(PaymentId)->setText(p.id ? QString::number(p.id) : QString());
    box(TransactionDate)->setText(p.date.isValid() ? p.date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    box(Amount)->setText(p.amount.toCurrencyString());
    box(PaymentType)->setText(p.type);
    box(Status)->setText(p.status);
    box(Unapplied)->setText(p.unapplied.toCurrencyString());
    box(Notes)->setText(p.notes);
    check(0)->setChecked(p.isVoid);
    check(13)->setChecked(p.credit);
    check(8)->setChecked(p.recurring);
    check(7)->setChecked(p.cleared);
    check(10)->setChecked(p.reconciled);
    check(9)->setChecked(p.posted);
    check(1)->setChecked(p.payClass == 1);
    // Called outright because toggled is silent when the tick does not change: a manual check
    // shown while the box is already unticked would otherwise leave the class box and caption as
    // they were. On an unposted payment, a class other than 1 becomes 0 here.
    setComputerCheck(p.payClass == 1);
    // Must follow setComputerCheck(), which would overwrite this caption with the plain one.
    if (p.posted)
        check(1)->setText(p.payClass == 1 ? QStringLiteral("Computer Printed Check") : QStringLiteral("Manual Check"));
    forgetTyping();
}

// The vendor and check number are not read back: the payment keeps those it was opened or started
// with, whatever their boxes say now. Without a payment nothing happens.
void frm_AP_Cash_Payments::readBoxes()
{
    if (!payment_)
        return;
    payment_->bankAccount = box(BankAccount)->text().trimmed();
    payment_->date = DisplayText::parseDate(box(TransactionDate)->text().trimmed());
    // A posted amount stays as stored, even if its box has other text.
    if (!payment_->posted)
        payment_->amount = boxAmount();
    payment_->notes = box(Notes)->text();
    payment_->recurring = check(8)->isChecked();
    payment_->payClass = check(1)->isChecked() ? 1 : 0;
}

// The id comes by value, so a caller may pass payment_->id although payment_ is replaced here.
// When nothing is found, payment_ ends up empty and showPayment() leaves the boxes untouched.
// Buttons and list are the caller's to renew.
void frm_AP_Cash_Payments::reopen(int paymentId)
{
    payment_ = CashPayments::ReadPayment(CompanyDb::db(), paymentId);
    setHandled(payment_ ? payment_->vendorId : QString(), payment_ ? payment_->checkNo : QString());
    showPayment();
}

// Apply while the payment is open, Void once it is posted and not void; Post after Save.
void frm_AP_Cash_Payments::setButtons()
{
    // A void payment is neither open nor posted, so it leaves Apply, Post and Void all off. Both
    // flags are false without a payment, which keeps the later uses of payment_ behind && from
    // touching an empty one.
    const bool open = payment_ && !payment_->posted && !payment_->isVoid;
    const bool posted = payment_ && payment_->posted && !payment_->isVoid;
    resetApply();
    cmdApply_->setEnabled(open);
    cmdPost_->setEnabled(false);
    // A stored check that never posted (a re-issue whose documents were paid meanwhile) may be voided too,
    // so that it is not left open in the check register.
    cmdUndo_->setEnabled((posted || (open && payment_->id != 0)) && payment_->type != QLatin1String("Credit Memo"));
    cmdbankAccount_->setEnabled(open);
    check(1)->setEnabled(open);
    // The amount can be typed only until the payment is first stored; after that its id is no
    // longer 0 and only the notes and the grid stay open.
    setEditing(open && payment_->id == 0, open);
}

// The text is taken before the lookup, which leaves its choice in the vendor box; VendorChosen()
// compares the two.
void frm_AP_Cash_Payments::cmdCashCustomer_Click()
{
    const QString previous = box(Party)->text();
    frm_LookupVendorID::lookup(this, nullptr);
    VendorChosen(previous);
}

void frm_AP_Cash_Payments::VendorChosen(const QString& previous)
{
    const QString now = box(Party)->text();
    // A lookup that was cancelled or chose the same vendor again keeps the open payment and what
    // was typed.
    if (now.trimmed().isEmpty() || now == previous)
        return;
    BusyCursor busy;
    // Dropped before the boxes are cleared and the list is built: fillList() passes payment_
    // along, and the former vendor's payment must not go into the new vendor's list.
    payment_.reset();
    box(CheckNo)->clear();
    forgetHandledCheckNo();
    clearBoxes(true);
    setButtons();
    RebuildTable();
    ShowGridTotals();
}

// Both must match, since a check number alone does not tell which vendor's payment is meant. Case
// is ignored, and without a payment the answer is false.
bool frm_AP_Cash_Payments::shows(const QString& checkNo, const QString& vendor) const
{
    return payment_ && payment_->checkNo.compare(checkNo, Qt::CaseInsensitive) == 0
           && payment_->vendorId.compare(vendor, Qt::CaseInsensitive) == 0;
}

// Ends in one of three ways: a stored payment of this vendor and number is shown, a new one is
// started after a Yes, or the check number box goes back to the open payment's number. If no
// payment is open, the typed number stays in the box.
void frm_AP_Cash_Payments::openOrStart(const QString& checkNo, const QString& vendor)
{
    Database& db = CompanyDb::db();
    const QList<CashPayments::VendorPayment> found = CashPayments::PaymentsOf(db, vendor, checkNo);
    if (!found.isEmpty()) {
        payment_ = found.first();
        showPayment();
        setButtons();
        // A saved check whose documents another desk paid meanwhile cannot post as it stands: say what to do.
        if (!payment_->posted && !payment_->isVoid && payment_->id != 0)
            if (const QStringList paid = CashPayments::PaidMeanwhile(db, CashPayments::ApplicationsOf(db, payment_->id)); !paid.isEmpty())
                Messages::show(CashPayments::PaidMeanwhileText(payment_->checkNo, paid), QStringLiteral("Warning"),
                               Messages::Icon::Warning);
    } else if (Primary_Function::CheckValueUnused([&] { return CheckNumbers::IsSpentOnAnyBank(db, checkNo); })) {
        const QString question = QStringLiteral("Attempting to create a new Cash Payment called ") + checkNo
                                 + QStringLiteral("\rWould you like to create a new Cash Payment?");
        // The user is typing a new payment: Enter goes on with it.
        if (Messages::show(question, QStringLiteral("Create Payment"), Messages::Icon::Question, Messages::Buttons::YesNo,
                           Messages::Answer::Yes)
            == Messages::Answer::Yes) {
            CashPayments::VendorPayment p;
            p.vendorId = vendor;
            p.checkNo = checkNo;
            p.date = Clock::today();
            p.payClass = 1;
            // Set before showPayment() and setButtons(), which both work from payment_. Nothing is
            // stored yet; that waits for Apply, Save or Post.
            payment_ = p;
            showPayment();
            TotalApplied_->setText(kZero);
            setButtons();
        } else if (payment_) {
            box(CheckNo)->setText(payment_->checkNo);
        }
    } else if (payment_) {
        box(CheckNo)->setText(payment_->checkNo);
    }
}

void frm_AP_Cash_Payments::RebuildTable()
{
    refillList();
}

int frm_AP_Cash_Payments::fillList(Database& db, const QString& vendor, const QDate& paymentDate)
{
    // payment_ is passed as it stands, empty or not, so it has to be set or reset before the list
    // is refilled.
    return CashPayments::RebuildTable(db, vendor, payment_, paymentDate);
}

void frm_AP_Cash_Payments::forgetPayment()
{
    lblcashReceiptsTrue_->clear();
    // Reset before the boxes are cleared, so that a tick changing on the way cannot write a class
    // into the payment being left.
    payment_.reset();
    clearBoxes(true);
    setButtons();
}

bool frm_AP_Cash_Payments::DataValidate()
{
    // The amount is one the number rule takes, or the refusal has named its box.
    if (!Primary_Function::FormatCurrencyBox(box(Amount)))
        return false;
    if (!payment_)
        return false;
    // The payment takes the typed values before they are judged and keeps them when they are
    // refused. The amount box was checked first because its text is read here.
    readBoxes();
    const QString why = CashPayments::HeaderRefusal(CompanyDb::db(), *payment_);
    if (why.isEmpty())
        return true;
    Messages::show(why, kError, Messages::Icon::Information);
    // The focus goes to the box the refusal names (the bank account's, filled by its pick button beside it).
    QWidget* named = box(Party);
    // The first match wins: with both the bank account and the check number blank, the focus goes
    // to the bank account. The vendor box is left for a refusal that fits none of these tests.
    if (payment_->bankAccount.trimmed().isEmpty() || why.contains(QLatin1String("Bank Account"))
        || why.contains(QLatin1String("Cash Account")))
        named = box(BankAccount)->focusPolicy() != Qt::NoFocus ? static_cast<QWidget*>(box(BankAccount)) : cmdbankAccount_;
    else if (payment_->checkNo.trimmed().isEmpty())
        named = box(CheckNo);
    else if (payment_->amount <= Money())
        named = box(Amount);
    // Given back as the message's own return of the focus is: it wins over the button that asked.
    WindowPlacement::FocusReturn::giveBack(named);
    return false;
}

void frm_AP_Cash_Payments::cmdApply_Click()
{
    if (!payment_)
        return;
    // When autoApplyTurn() has taken the click, nothing is read from the boxes or stored by it.
    if (autoApplyTurn())
        return;
    readBoxes();
    // An empty text means the payment was applied. On a refusal the buttons stay as they are, so
    // the user can correct the entry and press Apply again.
    if (const QString why = CashPayments::Apply(CompanyDb::db(), *payment_); !why.isEmpty()) {
        Messages::show(why, kError, Messages::Icon::Warning);
        return;
    }
    box(PaymentId)->setText(QString::number(payment_->id));
    box(Unapplied)->setText(payment_->unapplied.toCurrencyString());
    forgetTyping();
    resetApply();
    // Apply and Post change places: the payment is now stored with its applications, and posting
    // is the next step.
    cmdApply_->setEnabled(false);
    cmdPost_->setEnabled(true);
    ShowGridTotals();
}

// The payment stored as Save stores it, with the list as applied.
bool frm_AP_Cash_Payments::storeTyped()
{
    // No message is needed here for a refused entry, as DataValidate() has shown its own.
    if (!payment_ || !DataValidate())
        return false;
    QString why;
    // A database error becomes a message and a false answer, so the caller learns that nothing can
    // go on. In cmdApply_Click() the same error leaves the handler.
    try {
        readBoxes();
        why = CashPayments::Apply(CompanyDb::db(), *payment_);
    } catch (const DbError& e) {
        why = e.text();
    }
    if (!why.isEmpty()) {
        Messages::show(why, kError, Messages::Icon::Warning);
        return false;
    }
    box(PaymentId)->setText(QString::number(payment_->id));
    forgetTyping();
    return true;
}

void frm_AP_Cash_Payments::cmdPost_Click()
{
    if (!payment_ || payment_->posted)
        return;
    if (!DataValidate())
        return;
    Database& db = CompanyDb::db();
    // Stored with the values just validated before Post() gets it. If this throws, the handler
    // ends here and nothing is posted.
    CashPayments::SavePayment(db, *payment_);
    box(PaymentId)->setText(QString::number(payment_->id));

    // Post() puts its questions and shows the check through these callbacks, in the middle of its
    // own work. They are used only during that call.
    CashPayments::Hooks hooks;
    hooks.printCheck = [] {
        return yes(QStringLiteral("Are you sure you want computer to print a check?"), QStringLiteral("Confirmation"));
    };
    hooks.showCheck = [] {
        if (reportRunner())
            reportRunner()(CashPayments::kReport);
        else
            Reports::RunReport(CashPayments::kReport, false);
    };
    // Asked beside the check's viewer, which can print or save the check before the answer.
    hooks.printedCorrectly = [this] {
        return Messages::askModeless(QStringLiteral("Did the check print correctly?"), QStringLiteral("Confirmation"),
                                     Messages::Icon::Question, Messages::Buttons::YesNo, this)
               == Messages::Answer::Yes;
    };
    // Declared outside the block so that it outlives the busy cursor, which ends with the block,
    // before the notices are shown.
    CashPayments::Outcome out;
    {
        BusyCursor busy;
        out = CashPayments::Post(db, *payment_, hooks);
    }
    NoticeBox::show(out.notices);
    // A misprint is void now: the window goes on with its re-issue, the check that is ready to post.
    const bool reissued = out.result == CashPayments::Result::Misprinted && out.reissuedId != 0;
    // If payment 120 misprints and is issued again as 121, the window moves on to 121. With a
    // reissuedId of 0, or any other result, 120 is read again and shown as it now stands.
    reopen(reissued ? out.reissuedId : payment_->id);
    setButtons();
    RebuildTable();
    ShowGridTotals();
    // The re-issue is stored with the misprint's applications, as after Apply and Save: Post takes it as it is.
    if (reissued && payment_ && !payment_->posted && !payment_->isVoid) {
        // Has to come after setButtons(), which turns Apply on and Post off for an unposted
        // payment.
        cmdApply_->setEnabled(false);
        cmdPost_->setEnabled(true);
    }
}

void frm_AP_Cash_Payments::cmdVoid_Click()
{
    if (!payment_)
        return;
    readBoxes();
    // Tested here too, although setButtons() already turns the button off for a credit memo.
    if (payment_->type == QLatin1String("Credit Memo")) {
        Messages::show(QStringLiteral("Can't void a credit memo!"), kError);
        return;
    }
    if (Messages::show(QStringLiteral("Are you sure you want to void this payment?"), QStringLiteral("Confirmation"), Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    // An unposted check is voided by its id alone. A posted one goes through PostVoid(), which is
    // given the vendor, check number and bank account instead.
    if (!payment_->posted) {
        CashPayments::Found voided;
        {
            BusyCursor busy;
            voided = CashPayments::VoidUnpostedPayment(CompanyDb::db(), payment_->id);
        }
        if (!voided)
            Messages::show(voided.refusal, kError, Messages::Icon::Warning);
        else
            Messages::show(QStringLiteral("This Check has been voided."), QString(), Messages::Icon::Information);
        // Done after a refusal as well as a success, so the window shows what the database holds
        // now.
        reopen(payment_->id);
        setButtons();
        RebuildTable();
        ShowGridTotals();
        return;
    }
    CashPayments::PaymentOutcome out;
    {
        BusyCursor busy;
        out = CashPayments::PostVoid(CompanyDb::db(), payment_->vendorId, payment_->checkNo, payment_->bankAccount);
    }
    NoticeBox::show(out.notices);
    // A refused void of a posted payment leaves the window as it was, without reading the payment
    // again.
    if (!out) {
        Messages::show(QStringLiteral("Transaction NOT Posted. Unable to void a ") + payment_->type, QStringLiteral("I'm Sorry"),
                       Messages::Icon::Information);
        return;
    }
    Messages::show(QStringLiteral("Transaction Posted. The ") + payment_->type + QStringLiteral(" is voided"),
                   QStringLiteral("Congratulation"), Messages::Icon::Information);
    reopen(payment_->id);
    setButtons();
    RebuildTable();
    ShowGridTotals();
}

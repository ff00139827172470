#include "payments/frm_AP_Cash_Payments.h"

#include "common/PaymentGridModel.h"
#include "common/PaymentWindowKit.h"
#include "common/Primary_Function.h"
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
#include "posting/VendorCheck.h"
#include "reports/RunReport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cash Payments");
const QString kApply = QStringLiteral("&Apply");
const QString kSave = QStringLiteral("&Save");
const QString kError = QStringLiteral("Error");
const QString kZero = QStringLiteral("$0.00");
const QString kNotPosted = QStringLiteral("Transaction NOT Posted.");

std::function<void(const QString&)>& reportRunner()
{
    static std::function<void(const QString&)> runner;
    return runner;
}

bool yes(const QString& text, const QString& title)
{
    return Messages::show(text, title, Messages::Icon::Question, Messages::Buttons::YesNo) == Messages::Answer::Yes;
}

} // namespace

void frm_AP_Cash_Payments::setReportRunner(std::function<void(const QString&)> runner)
{
    reportRunner() = std::move(runner);
}

frm_AP_Cash_Payments::frm_AP_Cash_Payments(QWidget* parent) : PaymentWindow(CashPayments::WorkTable(), parent)
{
    setObjectName(QStringLiteral("frm_AP_Cash_Payments"));
    setWindowTitle(kCaption);
    build();
    resize(1000, 640);
}

frm_AP_Cash_Payments::~frm_AP_Cash_Payments() = default;

void frm_AP_Cash_Payments::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    int leftRow = 0, rightRow = 0;

    auto addBox = [&](QGridLayout* grid, int& row, int index, const QString& caption, bool readOnly, QPushButton* button = nullptr) {
        return PaymentWindowKit::addBox(this, grid, row, txtFields_, index, caption, readOnly, button);
    };

    cmdCashCustomer_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdCashCustomer"), QStringLiteral("Open vendor lookup form"));
    cmdCheckNo_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdCheckNo"), QStringLiteral("Open check lookup form"));
    cmdbankAccount_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdbankAccount"), QStringLiteral("Open account lookup form"));
    addBox(left, leftRow, 0, QStringLiteral("Vendor ID:"), false, cmdCashCustomer_);
    lblcashReceiptsTrue_ = new QLabel(this);
    lblcashReceiptsTrue_->setObjectName(QStringLiteral("lblcashReceiptsTrue"));
    left->addWidget(lblcashReceiptsTrue_, leftRow++, 1, 1, 2);
    addBox(left, leftRow, 5, QStringLiteral("Check No:"), false, cmdCheckNo_);
    addBox(left, leftRow, 1, QStringLiteral("Bank Account:"), true, cmdbankAccount_);
    addBox(left, leftRow, 2, QStringLiteral("Payment ID:"), true);
    addBox(left, leftRow, 3, QStringLiteral("Transaction Date:"), false);
    addBox(left, leftRow, 4, QStringLiteral("Amount:"), false);
    addBox(right, rightRow, 6, QStringLiteral("Payment Type:"), true);
    addBox(right, rightRow, 11, QStringLiteral("Status:"), true);
    addBox(right, rightRow, 12, QStringLiteral("UnApplied Amount:"), true);
    addBox(right, rightRow, 14, QStringLiteral("Notes:"), false);
    // The class of the payment, "1" for a check the program prints; the Computer Check box shows it.
    auto* payClass = new QLineEdit(this);
    payClass->setObjectName(QStringLiteral("txtFields(7)"));
    payClass->setVisible(false);
    txtFields_[7] = payClass;

    auto* computer = new QCheckBox(QStringLiteral("Computer Check"), this);
    computer->setObjectName(QStringLiteral("chkFields(1)"));
    chkFields_[1] = computer;
    right->addWidget(computer, rightRow++, 1);
    auto* checks = new QGridLayout;
    const std::pair<int, const char*> flags[] = {{0, "Void YN:"},      {13, "Credit YN:"},    {8, " Recurring YN:"},
                                                 {7, "Cleared YN:"},   {10, "Reconciled YN:"}, {9, "Posted YN:  "}};
    int n = 0;
    for (const auto& [index, caption] : flags) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QStringLiteral("chkFields(%1)").arg(index));
        if (index != 8) {
            c->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
            c->setFocusPolicy(Qt::NoFocus);
        }
        chkFields_[index] = c;
        checks->addWidget(c, n / 3, n % 3);
        ++n;
    }
    right->addLayout(checks, rightRow++, 0, 1, 2);
    right->setRowStretch(rightRow, 1);
    left->setRowStretch(leftRow, 1);
    left->setColumnStretch(1, 1);
    right->setColumnStretch(1, 1);
    top->addLayout(left, 1);
    top->addSpacing(24);
    top->addLayout(right, 1);
    outer->addLayout(top);

    model_ = new PaymentGridModel(PaymentGridModel::Config{CashPayments::WorkTable(),
                                                           {QStringLiteral("Reference"), QStringLiteral("Date"), QStringLiteral("Amount"),
                                                            QStringLiteral("Amount Paid"), QStringLiteral("Discount"), QStringLiteral("Write Off"),
                                                            QStringLiteral("Applied Amount"), QStringLiteral("Balance")},
                                                           {PaymentWork::Column::Discount, PaymentWork::Column::Applied}},
                                  this);
    model_->setPaymentAmount([this] { return boxAmount(); });
    grdDataGrid_ = PaymentWindowKit::documentsGrid(this, model_);
    outer->addWidget(grdDataGrid_, 1);
    connect(model_, &PaymentGridModel::amountsChanged, this, [this] { ShowGridTotals(); });

    const PaymentWindowKit::BottomRow bottom = PaymentWindowKit::bottomRow(this);
    TotalDue_ = bottom.totalDue;
    TotalApplied_ = bottom.totalApplied;
    auto button = [&](const QString& name, const QString& caption) { return bottom.button(name, caption); };
    cmdApply_ = button(QStringLiteral("cmdApply"), kApply);
    cmdPost_ = button(QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    cmdVoid_ = button(QStringLiteral("cmdVoid"), QStringLiteral("&Void"));
    cmdClose_ = button(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    outer->addLayout(bottom.layout);

    auto on = [this](QPushButton* b, void (frm_AP_Cash_Payments::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(cmdCashCustomer_, &frm_AP_Cash_Payments::cmdCashCustomer_Click);
    on(cmdCheckNo_, &frm_AP_Cash_Payments::cmdCheckNo_Click);
    on(cmdbankAccount_, &frm_AP_Cash_Payments::cmdbankAccount_Click);
    on(cmdApply_, &frm_AP_Cash_Payments::cmdApply_Click);
    on(cmdPost_, &frm_AP_Cash_Payments::cmdPost_Click);
    on(cmdVoid_, &frm_AP_Cash_Payments::cmdVoid_Click);
    on(cmdClose_, &frm_AP_Cash_Payments::cmdClose_Click);
    connect(computer, &QCheckBox::toggled, this, [this](bool ticked) { setComputerCheck(ticked); });
    watchBoxes();
    connect(box(5), &QLineEdit::textEdited, this, [this] { handledCheckNo_.clear(); });

    guarded([this] {
        Database& db = CompanyDb::db();
        model_->setDatabase(&db);
        for (const ColumnInfo& c : db.columns(QStringLiteral("AP Payment Header"))) {
            const QString name = c.name.toLower();
            if (c.definedSize <= 0)
                continue;
            if (name == QLatin1String("ap pay check no"))
                box(5)->setMaxLength(c.definedSize);
            else if (name == QLatin1String("ap pay vendor no"))
                box(0)->setMaxLength(c.definedSize);
            else if (name == QLatin1String("ap pay notes"))
                box(14)->setMaxLength(c.definedSize);
        }
        CashPayments::ClearTable(db);
    });

    cmdApply_->setEnabled(false);
    cmdPost_->setEnabled(false);
    cmdVoid_->setEnabled(false);
    cmdCheckNo_->setEnabled(false);
    cmdbankAccount_->setEnabled(false);
    computer->setEnabled(false);
    setEditing(false, false);
}

void frm_AP_Cash_Payments::guarded(const std::function<void()>& handler)
{
    RunGuarded(handler);
}

void frm_AP_Cash_Payments::cmdClose_Click()
{
    close();
}

void frm_AP_Cash_Payments::setEditing(bool amountBox, bool grid)
{
    box(4)->setEnabled(amountBox);
    box(14)->setEnabled(amountBox || grid);
    model_->setEditable(grid);
}

void frm_AP_Cash_Payments::setComputerCheck(bool on)
{
    box(7)->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    check(1)->setText(on ? QStringLiteral("Computer Check") : QStringLiteral("Manual Check"));
    if (payment_ && !payment_->posted)
        payment_->payClass = on ? 1 : 0;
}

void frm_AP_Cash_Payments::showPayment()
{
    if (!payment_)
        return;
    const CashPayments::VendorPayment& p = *payment_;
    box(0)->setText(p.vendorId);
    box(5)->setText(p.checkNo);
    box(1)->setText(p.bankAccount);
    box(2)->setText(p.id ? QString::number(p.id) : QString());
    box(3)->setText(p.date.isValid() ? p.date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    box(4)->setText(p.amount.toCurrencyString());
    box(6)->setText(p.type);
    box(11)->setText(p.status);
    box(12)->setText(p.unapplied.toCurrencyString());
    box(14)->setText(p.notes);
    check(0)->setChecked(p.isVoid);
    check(13)->setChecked(p.credit);
    check(8)->setChecked(p.recurring);
    check(7)->setChecked(p.cleared);
    check(10)->setChecked(p.reconciled);
    check(9)->setChecked(p.posted);
    check(1)->setChecked(p.payClass == 1);
    setComputerCheck(p.payClass == 1);
    if (p.posted)
        check(1)->setText(p.payClass == 1 ? QStringLiteral("Computer Printed Check") : QStringLiteral("Manual Check"));
}

void frm_AP_Cash_Payments::readBoxes()
{
    if (!payment_)
        return;
    payment_->bankAccount = box(1)->text().trimmed();
    payment_->date = DisplayText::parseDate(box(3)->text().trimmed());
    if (!payment_->posted)
        payment_->amount = boxAmount();
    payment_->notes = box(14)->text();
    payment_->recurring = check(8)->isChecked();
    payment_->payClass = check(1)->isChecked() ? 1 : 0;
}

void frm_AP_Cash_Payments::reopen(int paymentId)
{
    payment_ = Purchasing_Module::ReadPayment(CompanyDb::db(), paymentId);
    handledVendor_ = payment_ ? payment_->vendorId : QString();
    handledCheckNo_ = payment_ ? payment_->checkNo : QString();
    showPayment();
}

// Apply while the payment is open, Void once it is posted and not void; Post after Save.
void frm_AP_Cash_Payments::setButtons()
{
    const bool open = payment_ && !payment_->posted && !payment_->isVoid;
    const bool posted = payment_ && payment_->posted && !payment_->isVoid;
    cmdApply_->setText(kApply);
    cmdApply_->setEnabled(open);
    cmdPost_->setEnabled(false);
    cmdVoid_->setEnabled(posted && payment_->type != QLatin1String("Credit Memo"));
    cmdbankAccount_->setEnabled(open);
    check(1)->setEnabled(open);
    setEditing(open && payment_->id == 0, open);
}

void frm_AP_Cash_Payments::cmdCashCustomer_Click()
{
    const QString previous = box(0)->text();
    frm_LookupVendorID::lookup(this, nullptr);
    VendorChosen(previous);
}

void frm_AP_Cash_Payments::VendorChosen(const QString& previous)
{
    const QString now = box(0)->text();
    if (now.trimmed().isEmpty() || now == previous)
        return;
    BusyCursor busy;
    payment_.reset();
    box(5)->clear();
    handledCheckNo_.clear();
    clearBoxes(true);
    setButtons();
    RebuildTable();
    ShowGridTotals();
}

void frm_AP_Cash_Payments::CheckNoLeft()
{
    guarded([this] { findOrStart(); });
}

void frm_AP_Cash_Payments::findOrStart()
{
    if (handlingCheck_)
        return;
    const QString checkNo = box(5)->text().trimmed();
    const QString vendor = box(0)->text().trimmed();
    if (checkNo.isEmpty() || box(0)->text().isEmpty())
        return;
    // Leaving the box of the payment already on screen changes nothing; nor does leaving it again with
    // the number just answered or refused.
    if (payment_ && payment_->checkNo.compare(checkNo, Qt::CaseInsensitive) == 0 && payment_->vendorId.compare(vendor, Qt::CaseInsensitive) == 0)
        return;
    if (!vendor.isEmpty() && handledCheckNo_.compare(checkNo, Qt::CaseInsensitive) == 0 && handledVendor_.compare(vendor, Qt::CaseInsensitive) == 0)
        return;
    handlingCheck_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{handlingCheck_};

    if (vendor.isEmpty()) {
        Messages::show(QStringLiteral("Enter a customer first!"), QString(), Messages::Icon::Information);
        return;
    }
    handledVendor_ = vendor;
    handledCheckNo_ = checkNo;
    Database& db = CompanyDb::db();
    const QList<CashPayments::VendorPayment> found = Purchasing_Module::PaymentsOf(db, vendor, checkNo);
    if (!found.isEmpty()) {
        payment_ = found.first();
        showPayment();
        setButtons();
    } else if (Primary_Function::CheckValueUnused(QStringLiteral("SELECT [AP PAY Check No] FROM [AP Payment Header] WHERE LOWER([AP PAY Check No]) = LOWER(?)"),
                                                  {checkNo})) {
        const QString question = QStringLiteral("Attempting to create a new Cash Payment called ") + checkNo
                                 + QStringLiteral("\rWould you like to create a new Cash Payment?");
        if (yes(question, QStringLiteral("Create Payment"))) {
            CashPayments::VendorPayment p;
            p.vendorId = vendor;
            p.checkNo = checkNo;
            p.date = Clock::today();
            p.payClass = 1;
            payment_ = p;
            showPayment();
            TotalApplied_->setText(kZero);
            setButtons();
        } else if (payment_) {
            box(5)->setText(payment_->checkNo);
        }
    } else if (payment_) {
        box(5)->setText(payment_->checkNo);
    }
    RebuildTable();
    ShowGridTotals();
}

void frm_AP_Cash_Payments::RebuildTable()
{
    BusyCursor busy;
    Database& db = CompanyDb::db();
    const QString vendor = box(0)->text().trimmed();
    const QDate paymentDate = DisplayText::parseDate(box(3)->text().trimmed());
    const bool posted = payment_ && payment_->posted;
    const int count = vendor.isEmpty() ? 0 : CashPayments::RebuildTable(db, vendor, payment_, paymentDate);
    if (vendor.isEmpty())
        CashPayments::ClearTable(db);
    if (count == 0 && !posted) {
        busy.restore();
        Messages::show(QStringLiteral("No Transaction on this company."), QStringLiteral("Information"), Messages::Icon::Information);
        TotalDue_->clear();
        TotalApplied_->clear();
        lblcashReceiptsTrue_->clear();
        cmdCheckNo_->setEnabled(false);
        payment_.reset();
        clearBoxes(false);
        setButtons();
        model_->reload();
        return;
    }
    cmdCheckNo_->setEnabled(true);
}

void frm_AP_Cash_Payments::ShowGridTotals()
{
    PaymentWindowKit::showTotals(model_, TotalDue_, TotalApplied_);
}

bool frm_AP_Cash_Payments::DataValidate()
{
    if (!payment_)
        return false;
    readBoxes();
    const QString why = CashPayments::HeaderRefusal(CompanyDb::db(), *payment_);
    if (!why.isEmpty())
        Messages::show(why, kError, Messages::Icon::Information);
    return why.isEmpty();
}

void frm_AP_Cash_Payments::cmdCheckNo_Click()
{
    if (frm_Lookup_Check::lookup(this)) {
        handledCheckNo_.clear(); // a number picked from the list is handled afresh
        CheckNoLeft();
    }
}

void frm_AP_Cash_Payments::cmdbankAccount_Click()
{
    frm_LookupBankAccount::lookup(this, 45);
}

void frm_AP_Cash_Payments::cmdApply_Click()
{
    if (!payment_)
        return;
    Database& db = CompanyDb::db();
    if (cmdApply_->text() == kApply) {
        Primary_Function::FormatCurrencyBox(box(4));
        if (!DataValidate())
            return;
        if (Messages::show(QStringLiteral("This will automatically distribute the check amount starting with the oldest listed invoice."),
                           QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel)
            != Messages::Answer::Ok)
            return;
        {
            BusyCursor busy;
            CashPayments::AutoApply(db, boxAmount());
        }
        ShowGridTotals();
        box(12)->setText(kZero);
        cmdApply_->setText(kSave);
        box(4)->setEnabled(false);
        return;
    }
    readBoxes();
    const QList<PaymentWorkRow> rows = CashPayments::Rows(db);
    if (const QString why = PaymentWork::CheckRows(CashPayments::WorkTable(), rows, payment_->amount); !why.isEmpty()) {
        Messages::show(why, kError, Messages::Icon::Warning);
        return;
    }
    payment_->unapplied = payment_->amount - PaymentWork::TotalsOf(rows).applied;
    Purchasing_Module::SavePayment(db, *payment_);
    box(2)->setText(QString::number(payment_->id));
    box(12)->setText(payment_->unapplied.toCurrencyString());
    cmdApply_->setText(kApply);
    cmdApply_->setEnabled(false);
    cmdPost_->setEnabled(true);
    ShowGridTotals();
}

void frm_AP_Cash_Payments::cmdPost_Click()
{
    if (!payment_ || payment_->posted)
        return;
    if (!DataValidate())
        return;
    Database& db = CompanyDb::db();
    Purchasing_Module::SavePayment(db, *payment_);
    box(2)->setText(QString::number(payment_->id));

    CashPayments::Hooks hooks;
    hooks.printCheck = [] { return yes(QStringLiteral("Are you sure you want computer to print a check?"), QStringLiteral("Confirmation")); };
    hooks.showCheck = [] {
        if (reportRunner())
            reportRunner()(VendorCheck::kReport);
        else
            Reports::RunReport(VendorCheck::kReport, false);
    };
    hooks.printedCorrectly = [] { return yes(QStringLiteral("Did the check print correctly?"), QStringLiteral("Confirmation")); };
    CashPayments::Outcome out;
    {
        BusyCursor busy;
        out = CashPayments::Post(db, *payment_, hooks);
    }
    out.notices.show();
    reopen(payment_->id);
    setButtons();
    RebuildTable();
    ShowGridTotals();
}

void frm_AP_Cash_Payments::cmdVoid_Click()
{
    if (!payment_)
        return;
    readBoxes();
    if (payment_->type == QLatin1String("Credit Memo")) {
        Messages::show(QStringLiteral("Can't void a credit memo!"), kError);
        return;
    }
    if (Messages::show(QStringLiteral("Are you sure you want to void this payment?"), QStringLiteral("Confirmation"), Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    Purchasing_Module::PaymentOutcome out;
    {
        BusyCursor busy;
        out = Purchasing_Module::PostVoid(CompanyDb::db(), payment_->vendorId, payment_->checkNo, payment_->bankAccount);
    }
    out.notices.show();
    if (!out) {
        Messages::show(QStringLiteral("Transaction NOT Posted. Unable to void a ") + payment_->type, QStringLiteral("I'm Sorry"),
                       Messages::Icon::Information);
        return;
    }
    Messages::show(QStringLiteral("Transaction Posted. The ") + payment_->type + QStringLiteral(" is voided"), QStringLiteral("Congratulation"),
                   Messages::Icon::Information);
    reopen(payment_->id);
    setButtons();
    RebuildTable();
    ShowGridTotals();
}

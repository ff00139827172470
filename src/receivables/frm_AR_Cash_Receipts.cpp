#include "receivables/frm_AR_Cash_Receipts.h"

#include "common/PaymentWindowKit.h"
#include "common/Primary_Function.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCustomer.h"
#include "lookups/frm_Lookup_Check.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Messages.h"
#include "receivables/ReceiptGridModel.h"
#include "receivables/Receipt_Module.h"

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

const QString kCaption = QStringLiteral("Cash Receipts");
const QString kApply = QStringLiteral("&Apply");
const QString kSave = QStringLiteral("&Save");
const QString kError = QStringLiteral("Error");
const QString kZero = QStringLiteral("$0.00");

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

} // namespace

frm_AR_Cash_Receipts::frm_AR_Cash_Receipts(QWidget* parent) : PaymentWindow(CashReceipts::WorkTable(), parent)
{
    setObjectName(QStringLiteral("frm_AR_Cash_Receipts"));
    setWindowTitle(kCaption);
    build();
    resize(980, 620);
}

frm_AR_Cash_Receipts::~frm_AR_Cash_Receipts() = default;

void frm_AR_Cash_Receipts::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    int leftRow = 0, rightRow = 0;

    auto addBox = [&](QGridLayout* grid, int& row, int index, const QString& caption, bool readOnly, QPushButton* button = nullptr) {
        return PaymentWindowKit::addBox(this, grid, row, txtFields_, index, caption, readOnly, button);
    };

    cmdCashCustomer_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdCashCustomer"), QStringLiteral("Open customer lookup form"));
    cmdCheckNo_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdCheckNo"), QStringLiteral("Open check lookup form"));
    cmdbankAccount_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdbankAccount"), QStringLiteral("Open bank account lookup form"));
    addBox(left, leftRow, 0, QStringLiteral("Customer ID:"), true, cmdCashCustomer_);
    addBox(left, leftRow, 5, QStringLiteral("Check No:"), false, cmdCheckNo_);
    addBox(left, leftRow, 1, QStringLiteral("Bank Account:"), true, cmdbankAccount_);
    addBox(left, leftRow, 2, QStringLiteral("Payment ID:"), true);
    addBox(left, leftRow, 3, QStringLiteral("Transaction Date:"), false);
    addBox(left, leftRow, 4, QStringLiteral("Amount:"), false);
    addBox(right, rightRow, 6, QStringLiteral("Payment Type:"), true);
    addBox(right, rightRow, 11, QStringLiteral("Status:"), true);
    addBox(right, rightRow, 12, QStringLiteral("UnApplied Amount:"), true);
    addBox(right, rightRow, 14, QStringLiteral("Notes:"), false);

    auto* checks = new QHBoxLayout;
    const std::pair<int, const char*> flags[] = {{8, "Deposited "}, {7, "Cleared "}, {9, "Posted "}, {10, "Reconciled "}, {13, "NSF"}};
    for (const auto& [index, caption] : flags) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), this);
        c->setObjectName(QStringLiteral("chkFields(%1)").arg(index));
        c->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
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
        l->setVisible(false);
        stateLabels->addWidget(l);
    }
    stateLabels->addStretch();
    right->addLayout(stateLabels, rightRow++, 0, 1, 2);
    right->setRowStretch(rightRow, 1);
    left->setRowStretch(leftRow, 1);
    left->setColumnStretch(1, 1);
    right->setColumnStretch(1, 1);
    top->addLayout(left, 1);
    top->addSpacing(24);
    top->addLayout(right, 1);
    outer->addLayout(top);

    model_ = new ReceiptGridModel(this);
    model_->setReceiptAmount([this] { return boxAmount(); });
    grdDataGrid_ = PaymentWindowKit::documentsGrid(this, model_);
    outer->addWidget(grdDataGrid_, 1);
    connect(model_, &ReceiptGridModel::amountsChanged, this, [this] { ShowGridTotals(); });

    const PaymentWindowKit::BottomRow bottom = PaymentWindowKit::bottomRow(this);
    TotalDue_ = bottom.totalDue;
    TotalApplied_ = bottom.totalApplied;
    auto button = [&](const QString& name, const QString& caption) { return bottom.button(name, caption); };
    cmdApply_ = button(QStringLiteral("cmdApply"), kApply);
    cmdPost_ = button(QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    cmdNSF_ = button(QStringLiteral("cmdNSF"), QStringLiteral("&NSF"));
    cmdClose_ = button(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    outer->addLayout(bottom.layout);

    connect(cmdCashCustomer_, &QPushButton::clicked, this, &frm_AR_Cash_Receipts::cmdCashCustomer_Click);
    connect(cmdCheckNo_, &QPushButton::clicked, this, &frm_AR_Cash_Receipts::cmdCheckNo_Click);
    connect(cmdbankAccount_, &QPushButton::clicked, this, &frm_AR_Cash_Receipts::cmdbankAccount_Click);
    connect(cmdApply_, &QPushButton::clicked, this, &frm_AR_Cash_Receipts::cmdApply_Click);
    connect(cmdPost_, &QPushButton::clicked, this, &frm_AR_Cash_Receipts::cmdPost_Click);
    connect(cmdNSF_, &QPushButton::clicked, this, &frm_AR_Cash_Receipts::cmdNSF_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &frm_AR_Cash_Receipts::cmdClose_Click);
    watchBoxes();
    connect(box(5), &QLineEdit::textEdited, this, [this] { handledCheckNo_.clear(); });

    try {
        Database& db = CompanyDb::db();
        model_->setDatabase(&db);
        for (const ColumnInfo& c : db.columns(QStringLiteral("AR Payment Header"))) {
            const QString n = c.name.toLower();
            if (c.definedSize <= 0)
                continue;
            if (n == QLatin1String("ar pay check no"))
                box(5)->setMaxLength(c.definedSize);
            else if (n == QLatin1String("ar pay notes"))
                box(14)->setMaxLength(c.definedSize);
        }
        CashReceipts::ClearTable(db);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }

    cmdApply_->setEnabled(false);
    cmdPost_->setEnabled(false);
    cmdNSF_->setEnabled(false);
    cmdCheckNo_->setEnabled(false);
    box(4)->setEnabled(false);
    model_->setEditable(false);
}

void frm_AR_Cash_Receipts::cmdClose_Click()
{
    close();
}

void frm_AR_Cash_Receipts::setEditing(bool amountBox, bool grid)
{
    box(4)->setEnabled(amountBox);
    model_->setEditable(grid);
}

void frm_AR_Cash_Receipts::showReceipt()
{
    if (!receipt_)
        return;
    const Receipt& r = *receipt_;
    box(0)->setText(r.customerId);
    box(5)->setText(r.checkNo);
    box(1)->setText(r.bankAccount);
    box(2)->setText(r.id ? QString::number(r.id) : QString());
    box(3)->setText(dateText(r.date));
    box(4)->setText(r.amount.toCurrencyString());
    box(6)->setText(r.type);
    box(11)->setText(r.status);
    box(12)->setText(r.unapplied.toCurrencyString());
    box(14)->setText(r.notes);
    check(7)->setChecked(r.cleared);
    check(8)->setChecked(r.deposited);
    check(9)->setChecked(r.posted);
    check(10)->setChecked(r.reconciled);
    check(13)->setChecked(r.nsf);
}

void frm_AR_Cash_Receipts::readBoxes()
{
    if (!receipt_)
        return;
    receipt_->bankAccount = box(1)->text().trimmed();
    receipt_->date = DisplayText::parseDate(box(3)->text().trimmed());
    if (!receipt_->posted && receipt_->id == 0)
        receipt_->amount = boxAmount();
    receipt_->notes = box(14)->text();
}

void frm_AR_Cash_Receipts::reopen(int paymentId)
{
    receipt_ = CashReceipts::Read(CompanyDb::db(), paymentId);
    showReceipt();
}

void frm_AR_Cash_Receipts::cmdCashCustomer_Click()
{
    const QString previous = box(0)->text();
    frm_LookupCustomer::lookup(this);
    CustomerChosen(previous);
}

void frm_AR_Cash_Receipts::CustomerChosen(const QString& previous)
{
    const QString now = box(0)->text();
    if (now.trimmed().isEmpty() || now == previous)
        return;
    BusyCursor busy;
    receipt_.reset();
    box(5)->clear();
    handledCheckNo_.clear();
    RebuildTable();
    cmdApply_->setEnabled(false);
    cmdPost_->setEnabled(false);
    cmdNSF_->setEnabled(false);
    setEditing(false, false);
    clearBoxes(true);
    ShowGridTotals();
}

void frm_AR_Cash_Receipts::CheckNoLeft()
{
    if (handlingCheck_)
        return;
    const QString checkNo = box(5)->text().trimmed();
    const QString customer = box(0)->text().trimmed();
    if (checkNo.isEmpty())
        return;
    // Leaving the box of the receipt already on screen changes nothing; nor does leaving it again with
    // the number just answered or refused.
    if (receipt_ && receipt_->checkNo.compare(checkNo, Qt::CaseInsensitive) == 0 &&
        receipt_->customerId.compare(customer, Qt::CaseInsensitive) == 0)
        return;
    if (!customer.isEmpty() && handledCheckNo_.compare(checkNo, Qt::CaseInsensitive) == 0 &&
        handledCustomer_.compare(customer, Qt::CaseInsensitive) == 0)
        return;
    handlingCheck_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{handlingCheck_};

    if (customer.isEmpty()) {
        Messages::show(QStringLiteral("Enter a customer first!"), kError);
        return;
    }
    handledCustomer_ = customer;
    handledCheckNo_ = checkNo;
    try {
        Database& db = CompanyDb::db();
        receipt_ = CashReceipts::Find(db, customer, checkNo);
        if (receipt_) {
            showReceipt();
            cmdbankAccount_->setEnabled(true);
            setEditing(false, !receipt_->posted);
        } else if (Primary_Function::CheckValueUnused(
                       QStringLiteral("SELECT [AR PAY Check No] FROM [AR Payment Header] WHERE LOWER([AR PAY Check No]) = LOWER(?)"),
                       {checkNo})) {
            const QString question = QStringLiteral("Attempting to create a new Cash Receipt called ") + checkNo +
                                     QStringLiteral("\rWould you like to create a new Cash Receipt?");
            if (Messages::show(question, QStringLiteral("Create Receipt"), Messages::Icon::Question, Messages::Buttons::YesNo) ==
                Messages::Answer::Yes) {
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
                cmdPost_->setEnabled(false);
                cmdNSF_->setEnabled(false);
            }
        }
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    RebuildTable();
    ShowGridTotals();
}

void frm_AR_Cash_Receipts::RebuildTable()
{
    BusyCursor busy;
    lblPosted_->setVisible(false);
    lblNSF_->setVisible(false);
    const QString customer = box(0)->text().trimmed();
    try {
        Database& db = CompanyDb::db();
        const bool posted = receipt_ && receipt_->posted;
        if (receipt_ && receipt_->id != 0 && !posted) {
            cmdApply_->setEnabled(true);
            cmdNSF_->setEnabled(false);
            cmdPost_->setEnabled(false);
        } else if (posted) {
            lblPosted_->setVisible(true);
            cmdApply_->setEnabled(false);
            cmdNSF_->setEnabled(!receipt_->nsf);
            lblNSF_->setVisible(receipt_->nsf);
            cmdPost_->setEnabled(false);
        }
        const QDate paymentDate = DisplayText::parseDate(box(3)->text().trimmed());
        const int count = customer.isEmpty() ? 0 : CashReceipts::RebuildTable(db, customer, receipt_, paymentDate);
        if (customer.isEmpty())
            CashReceipts::ClearTable(db);
        if (count == 0 && !posted) {
            busy.restore();
            Messages::show(QStringLiteral("No Transaction on this company."), QStringLiteral("Information"),
                           Messages::Icon::Information);
            TotalDue_->clear();
            TotalApplied_->clear();
            cmdCheckNo_->setEnabled(false);
            receipt_.reset();
            clearBoxes(false);
            cmdApply_->setEnabled(false);
            cmdPost_->setEnabled(false);
            cmdNSF_->setEnabled(false);
            setEditing(false, false);
            model_->reload();
            return;
        }
        cmdCheckNo_->setEnabled(true);
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
    }
}

void frm_AR_Cash_Receipts::ShowGridTotals()
{
    PaymentWindowKit::showTotals(model_, TotalDue_, TotalApplied_);
}

bool frm_AR_Cash_Receipts::DataValidate()
{
    const QString bank = box(1)->text().trimmed();
    if (bank.isEmpty() || bank == QLatin1String("None")) {
        Messages::show(QStringLiteral("Not a valid Bank Account!"), kError);
        return false;
    }
    if (box(5)->text().trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Please enter chech number!"), kError);
        return false;
    }
    try {
        if (!CompanyDb::db()
                 .scalar(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"), {bank})
                 .isValid()) {
            Messages::show(QStringLiteral("Not a valid Bank Account!"), kError);
            return false;
        }
    } catch (const DbError& e) {
        Messages::show(e.text());
        return false;
    }
    if (boxAmount() <= Money()) {
        Messages::show(QStringLiteral("Nothing to pay!"), kError);
        return false;
    }
    return true;
}

void frm_AR_Cash_Receipts::cmdCheckNo_Click()
{
    if (frm_Lookup_Check::lookup(this)) {
        handledCheckNo_.clear(); // a number picked from the list is handled afresh
        CheckNoLeft();
    }
}

void frm_AR_Cash_Receipts::cmdbankAccount_Click()
{
    frm_LookupBankAccount::lookup(this, 47);
}

void frm_AR_Cash_Receipts::cmdApply_Click()
{
    if (!receipt_)
        return;
    BusyCursor busy;
    try {
        Database& db = CompanyDb::db();
        if (cmdApply_->text() == kApply) {
            Primary_Function::FormatCurrencyBox(box(4));
            busy.restore();
            if (!DataValidate())
                return;
            if (Messages::show(QStringLiteral("This will automatically distribute the check amount starting with the oldest listed invoice."),
                               QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel) !=
                Messages::Answer::Ok)
                return;
            CashReceipts::AutoApply(db, boxAmount());
            ShowGridTotals();
            box(12)->setText(kZero);
            cmdApply_->setText(kSave);
            box(4)->setEnabled(false);
            return;
        }
        readBoxes();
        const Money applied = CashReceipts::TotalsOf(CashReceipts::Rows(db)).applied;
        receipt_->unapplied = receipt_->amount - applied;
        CashReceipts::Save(db, *receipt_);
        box(2)->setText(QString::number(receipt_->id));
        box(12)->setText(kZero);
        cmdApply_->setText(kApply);
        cmdPost_->setEnabled(true);
        cmdNSF_->setEnabled(true);
        cmdApply_->setEnabled(false);
        ShowGridTotals();
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
    }
}

void frm_AR_Cash_Receipts::cmdPost_Click()
{
    if (!receipt_)
        return;
    const QString notPosted = QStringLiteral("Transaction NOT Posted.");
    // The receipt is saved and checked first: the posting takes what is stored and listed.
    readBoxes();
    if (!receipt_->posted) {
        if (!DataValidate())
            return;
        try {
            Database& db = CompanyDb::db();
            const QList<ReceiptWorkRow> rows = CashReceipts::Rows(db);
            if (const QString why = CashReceipts::CheckRows(rows, receipt_->amount); !why.isEmpty()) {
                Messages::show(why, kError, Messages::Icon::Warning);
                Messages::show(notPosted, {}, Messages::Icon::Warning);
                return;
            }
            receipt_->unapplied = receipt_->amount - CashReceipts::TotalsOf(rows).applied;
            CashReceipts::Save(db, *receipt_);
            box(2)->setText(QString::number(receipt_->id));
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
    if (!out) {
        if (!out.message.isEmpty())
            Messages::show(out.message, out.title, Messages::Icon::Warning);
        Messages::show(notPosted, {}, Messages::Icon::Warning);
        return;
    }
    Messages::show(QStringLiteral("Transaction Posted."), {}, Messages::Icon::Information);
    try {
        reopen(receipt_->id);
        setEditing(false, false);
        RebuildTable();
        ShowGridTotals();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

void frm_AR_Cash_Receipts::cmdNSF_Click()
{
    if (!receipt_)
        return;
    if (receipt_->type == QLatin1String("Credit Memo")) {
        Messages::show(QStringLiteral("Can't mark a credit memo NSF!"), kError, Messages::Icon::Warning);
        return;
    }
    if (Messages::show(QStringLiteral("Mark this payment NSF?"), QStringLiteral("NSF"), Messages::Icon::Question,
                       Messages::Buttons::YesNo) != Messages::Answer::Yes)
        return;
    Receipt_Module::Outcome out;
    {
        BusyCursor busy;
        out = Receipt_Module::PostNSF(CompanyDb::db(), receipt_->id);
    }
    if (!out) {
        if (!out.message.isEmpty())
            Messages::show(out.message, out.title, Messages::Icon::Information);
        Messages::show(QStringLiteral("Transaction NOT marked NSF."), {}, Messages::Icon::Information);
        return;
    }
    Messages::show(QStringLiteral("Transaction marked NSF."), {}, Messages::Icon::Information);
    try {
        reopen(receipt_->id);
        RebuildTable();
        ShowGridTotals();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

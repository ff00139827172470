// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PaymentWindow.h"

#include "platform/ui/EscapeCloses.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/TabOrder.h"

#include "common/PaymentGridModel.h"
#include "common/PaymentWindowKit.h"
#include "common/Primary_FunctionForms.h"
#include "companydata/PaymentWorkTable.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kApplyCaption = QStringLiteral("&Apply");
const QString kSaveCaption = QStringLiteral("&Save");

// The same rows with the same amounts.
bool sameWorkRows(const QList<PaymentWorkRow>& a, const QList<PaymentWorkRow>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PaymentWorkRow& x, const PaymentWorkRow& y) {
        return x.rowId == y.rowId && x.documentNo == y.documentNo && x.balanceDue == y.balanceDue && x.discount == y.discount
               && x.writeOff == y.writeOff && x.applied == y.applied && x.balance == y.balance;
    });
}

} // namespace

PaymentWindow::PaymentWindow(PaymentWork::Table workTable, QWidget* parent) : QWidget(parent), workTable_(std::move(workTable))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    EscapeCloses::install(this);
}

void PaymentWindow::buildWindow(const Layout& layout, PaymentGridModel* model)
{
    layout_ = layout;
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    int leftRow = 0, rightRow = 0;

    auto addBox = [&](QGridLayout* grid, int& row, Box index, const QString& caption, bool readOnly, QPushButton* button = nullptr) {
        return PaymentWindowKit::addBox(this, grid, row, txtFields_, index, caption, readOnly, button);
    };

    cmdCashCustomer_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdCashCustomer"), layout.partyTip);
    cmdCheckNo_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdCheckNo"), QStringLiteral("Open check lookup form"));
    cmdbankAccount_ = PaymentWindowKit::pictureButton(this, QStringLiteral("cmdbankAccount"), layout.bankTip);
    addBox(left, leftRow, Party, layout.partyCaption, layout.partyReadOnly, cmdCashCustomer_);
    addUnderParty(left, leftRow);
    addBox(left, leftRow, CheckNo, QStringLiteral("Check No:"), false, cmdCheckNo_);
    addBox(left, leftRow, BankAccount, QStringLiteral("Bank Account:"), true, cmdbankAccount_);
    addBox(left, leftRow, PaymentId, QStringLiteral("Payment ID:"), true);
    addBox(left, leftRow, TransactionDate, QStringLiteral("Transaction Date:"), false);
    addBox(left, leftRow, Amount, QStringLiteral("Amount:"), false);
    addBox(right, rightRow, PaymentType, QStringLiteral("Payment Type:"), true);
    addBox(right, rightRow, Status, QStringLiteral("Status:"), true);
    addBox(right, rightRow, Unapplied, QStringLiteral("UnApplied Amount:"), true);
    addBox(right, rightRow, Notes, QStringLiteral("Notes:"), false);
    addFlags(right, rightRow);
    right->setRowStretch(rightRow, 1);
    left->setRowStretch(leftRow, 1);
    left->setColumnStretch(1, 1);
    right->setColumnStretch(1, 1);
    top->addLayout(left, 1);
    top->addSpacing(24);
    top->addLayout(right, 1);
    outer->addLayout(top);

    model_ = model;
    model_->setParent(this);
    model_->setPaymentAmount([this] { return boxAmount(); });
    grdDataGrid_ = PaymentWindowKit::documentsGrid(this, model_);
    outer->addWidget(grdDataGrid_, 1);
    connect(model_, &PaymentGridModel::amountsChanged, this, [this] { ShowGridTotals(); });
    // What the user types (not what the window shows) is work the closing question asks about.
    for (auto& [index, e] : txtFields_)
        connect(e, &QLineEdit::textEdited, this, [this] { typedUnsaved_ = true; });
    connect(model_, &PaymentGridModel::amountsChanged, this, [this] { typedUnsaved_ = true; });

    const PaymentWindowKit::BottomRow bottom = PaymentWindowKit::bottomRow(this);
    TotalDue_ = bottom.totalDue;
    TotalApplied_ = bottom.totalApplied;
    cmdApply_ = bottom.button(QStringLiteral("cmdApply"), kApplyCaption);
    cmdPost_ = bottom.button(QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    cmdUndo_ = bottom.button(layout.undoName, layout.undoCaption);
    cmdClose_ = bottom.button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    outer->addLayout(bottom.layout);

    onClicked(cmdCheckNo_, [this] { cmdCheckNo_Click(); });
    onClicked(cmdbankAccount_, [this] { cmdbankAccount_Click(); });
    onClicked(cmdClose_, [this] { cmdClose_Click(); });
    box(CheckNo)->installEventFilter(this);
    box(Amount)->installEventFilter(this);
    connect(box(CheckNo), &QLineEdit::returnPressed, this, [this] { CheckNoLeft(); });
    connect(box(CheckNo), &QLineEdit::textEdited, this, [this] { handledCheckNo_.clear(); });

    runGuarded([this] {
        Database& db = CompanyDb::db();
        model_->setDatabase(&db);
        for (const ColumnInfo& c : db.columns(layout_.headerTable)) {
            if (c.definedSize <= 0)
                continue;
            const QString name = c.name.toLower();
            for (const auto& [column, index] : layout_.boxColumns)
                if (name == column)
                    box(index)->setMaxLength(c.definedSize);
        }
        PaymentWork::Clear(db, workTable_);
    });

    for (QPushButton* b : {cmdApply_, cmdPost_, cmdUndo_, cmdCheckNo_})
        b->setEnabled(false);
    box(Amount)->setEnabled(false);
    model_->setEditable(false);
}

void PaymentWindow::onClicked(QPushButton* button, std::function<void()> handler)
{
    connect(button, &QPushButton::clicked, this, [this, handler = std::move(handler)] { runGuarded(handler); });
}

bool PaymentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The focus leaving as the window closes is no user's leaving: nothing is judged nor begun then.
    if (event->type() == QEvent::FocusOut && !closing_) {
        if (watched == box(Amount))
            Primary_Function::FormatCurrencyBox(box(Amount));
        else if (watched == box(CheckNo))
            CheckNoLeft();
    }
    return QWidget::eventFilter(watched, event);
}

void PaymentWindow::closeEvent(QCloseEvent* event)
{
    // However the window is closed, what was typed and not saved is asked about first; a posted payment
    // keeps nothing typed.
    if (!SaveOnClose::mayClose(this, {[this] { return typedUnsaved_; }, [this] { return paymentPosted(); }, [this] { return saveTyped(); },
                                      [this] { forgetTyping(); }})) {
        event->ignore();
        return;
    }
    closing_ = true;
    try {
        if (CompanyDb::isOpen())
            PaymentWork::Clear(CompanyDb::db(), workTable_);
    } catch (const std::exception&) {
        // The company may be closing; the work table goes with its connection anyway.
    }
    event->accept();
}

bool PaymentWindow::saveTyped()
{
    if (holdsPayment())
        return storeTyped();
    // Nothing is stored before the payment is begun by its check number: Yes begins it, asking as
    // leaving the box does, even about a number answered before.
    if (box(CheckNo)->text().trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Please enter chech number!"), QStringLiteral("Error"));
        box(CheckNo)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    handledCheckNo_.clear();
    CheckNoLeft();
    return false;
}

void PaymentWindow::cmdClose_Click()
{
    close();
}

void PaymentWindow::cmdCheckNo_Click()
{
    if (layout_.pickCheckNo(this)) {
        handledCheckNo_.clear(); // a number picked from the list is handled afresh
        CheckNoLeft();
    }
}

void PaymentWindow::cmdbankAccount_Click()
{
    layout_.pickBankAccount(this);
}

void PaymentWindow::setHandled(const QString& party, const QString& checkNo)
{
    handledParty_ = party;
    handledCheckNo_ = checkNo;
}

void PaymentWindow::CheckNoLeft()
{
    runGuarded([this] { handleCheckNo(); });
}

void PaymentWindow::handleCheckNo()
{
    if (handlingCheck_)
        return;
    const QString checkNo = box(CheckNo)->text().trimmed();
    const QString party = box(Party)->text().trimmed();
    if (checkNo.isEmpty() || (layout_.quietWithoutParty && box(Party)->text().isEmpty()))
        return;
    // Leaving the box of the payment already on screen changes nothing; nor does leaving it again with
    // the number just answered or refused.
    if (shows(checkNo, party))
        return;
    if (!party.isEmpty() && handledCheckNo_.compare(checkNo, Qt::CaseInsensitive) == 0
        && handledParty_.compare(party, Qt::CaseInsensitive) == 0)
        return;
    handlingCheck_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{handlingCheck_};

    if (party.isEmpty()) {
        Messages::show(QStringLiteral("Enter a customer first!"), layout_.noPartyTitle, layout_.noPartyIcon);
        return;
    }
    setHandled(party, checkNo);
    try {
        openOrStart(checkNo, party);
        RebuildTable();
        ShowGridTotals();
    } catch (...) {
        // The payment opened but its list did not: the list left from before would be applied to it.
        // Drop both, keep what was typed, and leaving the box again tries the number again.
        forgetPayment();
        box(Party)->setText(party);
        box(CheckNo)->setText(checkNo);
        model_->clear();
        ShowGridTotals();
        handledCheckNo_.clear();
        throw;
    }
}

void PaymentWindow::refillList()
{
    BusyCursor busy;
    Database& db = CompanyDb::db();
    const QString party = box(Party)->text().trimmed();
    const QDate paymentDate = DisplayText::parseDate(box(TransactionDate)->text().trimmed());
    const bool posted = showsPosted();
    const int count = party.isEmpty() ? 0 : fillList(db, party, paymentDate);
    if (party.isEmpty())
        PaymentWork::Clear(db, workTable_);
    if (count == 0 && !posted) {
        busy.restore();
        Messages::show(QStringLiteral("No Transaction on this company."), QStringLiteral("Information"), Messages::Icon::Information);
        TotalDue_->clear();
        TotalApplied_->clear();
        forgetPayment();
        model_->reload();
    }
    // A party that owes nothing keeps its box and its check lookup: its payments, posted ones included,
    // are still opened by their number (to record a returned or voided check).
    cmdCheckNo_->setEnabled(!party.isEmpty());
}

void PaymentWindow::ShowGridTotals()
{
    PaymentWindowKit::showTotals(model_, TotalDue_, TotalApplied_);
}

bool PaymentWindow::autoApplyTurn()
{
    if (cmdApply_->text() != kApplyCaption)
        return false;
    if (!Primary_Function::FormatCurrencyBox(box(Amount)) || !DataValidate())
        return true;
    if (Messages::show(QStringLiteral("This will automatically distribute the check amount starting with the oldest listed invoice."),
                       QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel)
        != Messages::Answer::Ok)
        return true;
    {
        BusyCursor busy;
        PaymentWork::AutoApply(CompanyDb::db(), workTable_, boxAmount(), layout_.applyOrder);
    }
    ShowGridTotals();
    // What the distribution could not place stays unapplied, and Save stores it so.
    box(Unapplied)->setText((boxAmount() - PaymentWork::TotalsOf(model_->rows()).applied).toCurrencyString());
    cmdApply_->setText(kSaveCaption);
    box(Amount)->setEnabled(false);
    return true;
}

void PaymentWindow::keepShownList()
{
    const QList<PaymentWorkRow>& shown = model_->rows();
    if (shown.isEmpty())
        return;
    Database& db = CompanyDb::db();
    if (!sameWorkRows(PaymentWork::Rows(db, workTable_), shown))
        PaymentWork::Restore(db, workTable_, shown);
}

void PaymentWindow::resetApply()
{
    cmdApply_->setText(kApplyCaption);
}

Money PaymentWindow::boxAmount() const
{
    return Money::parse(box(Amount)->text()).value_or(Money());
}

void PaymentWindow::clearBoxes(bool keepParty)
{
    forgetTyping();
    for (auto& [index, e] : txtFields_)
        if (!(keepParty && index == 0))
            e->clear();
    for (auto& [index, c] : chkFields_)
        c->setChecked(false);
}

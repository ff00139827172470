// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/frm_SYS_Setup_Banks.h"

#include "banking/BankWidgets.h"
#include "banking/engine/BankAccounts.h"
#include "banking/engine/DepositSlipReceipts.h"
#include "common/Primary_FunctionForms.h"
#include "common/SettingsConfig.h"
#include "common/SetupControls.h"
#include "companydata/CompanySettings.h"
#include "lookups/AllLookup.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SaveOnClose.h"
#include "posting/AccountBalances.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using C = CompanySettings::Col;

// Each entry is a box index, the button's object name and the code the button sends. The code is
// the box index plus 10, and accountButton_Click subtracts it again: code 12 puts the focus in
// txtFields(2). A new entry has to keep that distance.
const SetupControls::AccountButton kAccounts[] = {{0, "btGLInterestEarned", 10}, {1, "btGLMiscDeposit", 11},
                                                  {2, "btGLMiscWithdrawal", 12}, {3, "btGLOtherChanges", 13},
                                                  {4, "btGLServiceCharges", 14}, {5, "btGLFinanceCharge", 15}};

// Only names are selected, so the bank list holds account names, and a bank card is matched to its
// list entry by name, not by number.
const QString kCashAccounts = QStringLiteral("SELECT [GL COA Account Name] FROM [GL Chart Of Accounts] WHERE %1")
                                  .arg(AccountBalances::kCashAccount);

// The leading number of each box is the index the constructor uses to place check boxes and
// buttons and to set limits: 0 to 5 are accounts with a lookup button, 6 to 9 are amounts.
// Renumbering a box here means changing those places and kAccounts too.
RecordForm::Config banksConfig()
{
    RecordForm::Config c = SettingsConfig(QStringLiteral("frm_SYS_Setup_Banks"), QStringLiteral("Bank Setup"),
                                          QStringLiteral("projSYSCompany"));
    c.boxes = {{0, C::BankInterestEarnedAcct, QStringLiteral("GL Bank Interest Earned Account")},
               {1, C::BankMiscDepositAcct, QStringLiteral("GL Bank Misc Deposit Account")},
               {2, C::BankMiscWithdrawlAcct, QStringLiteral("GL Bank Misc Withdrawal Account")},
               {3, C::BankOtherChargesAcct, QStringLiteral("GL Bank Other Charges Acct:")},
               {4, C::BankServiceChargesAcct, QStringLiteral("GL Bank Service Charges Acct:")},
               {5, C::FinanceChargeAcct, QStringLiteral("GL Bank Finance Charge Acct:")},
               {6, C::AnnualCharge, QStringLiteral("Bank Annual Charge"), DisplayFormat::number(2)},
               {7, C::MinimumBalance, QStringLiteral("Bank Minimum Balance:"), DisplayFormat::currency()},
               {8, C::MinimumFinanceCharge, QStringLiteral("Bank Minimum Finance Charge:"), DisplayFormat::number(2)},
               {9, C::MonthlyCharge, QStringLiteral("Bank Monthly Charge:"), DisplayFormat::number(2)}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Banks");
    return c;
}

// One box of the bank card. The index forms the object names of box and label, is the key in
// txtBank_ and decides the place in the grid; the field is the column of BANK Accounts it is bound
// to.
struct BankBox {
    int index;
    const char* field;
    const char* caption;
};

// Several indexes are also written out in the code below: 0 takes the focus on a new card, 1 has a
// key filter, 2 is matched with the bank list, and 12, 13, 15 and 16 get number limits. Moving an
// entry to another index needs those places changed as well.
const BankBox kBankBoxes[] = {{0, "BANK ACCT ID", "COA Number:"},
                              {1, "BANK ACCT Number", "Account Number:"},
                              {2, "BANK ACCT Name", "Bank Name:"},
                              {3, "BANK ACCT Address 1", "Address 1:"},
                              {4, "BANK ACCT Address 2", "Address 2:"},
                              {5, "BANK ACCT City", "City:"},
                              {6, "BANK ACCT State", "State:"},
                              {7, "BANK ACCT Postal", "Postal:"},
                              {8, "BANK ACCT Country", "Country:"},
                              {9, "BANK ACCT Phone", "Phone Number:"},
                              {10, "BANK ACCT Fax", "Fax Number:"},
                              {11, "BANK ACCT Officer", "Officer Name:"},
                              {12, "BANK ACCT Next Check No", "Next Check No:"},
                              {13, "BANK ACCT Next Deposit No", "Next Deposit No:"},
                              {14, "BANK ACCT Notes", "Notes"},
                              {15, "BANK ACCT Balance", "Bank Balance:"},
                              {16, "BANK ACCT Unposted Deposits", "Unposted Deposits:"}};

} // namespace

// Only widgets are made here. The bank card has no recordset until afterLoad, so its methods must
// cope with a null bankRs_ until then.
frm_SYS_Setup_Banks::frm_SYS_Setup_Banks(QWidget* parent) : RecordForm(banksConfig(), parent)
{
    // The object names of the two check boxes matter: beforeOpen finds them by these names to bind
    // them to their columns.
    auto* finance = SetupControls::check(this, QStringLiteral("chkFields(10)"), QStringLiteral("Finance Charge "));
    auto* interest = SetupControls::check(this, QStringLiteral("chkFields(11)"), QStringLiteral("Interest"));
    placeUnder(9, finance);
    placeUnder(9, interest);
    // The charges and the balance keep what was typed; a text that is no amount is refused when the box
    // is left, naming it.
    for (int i : {6, 7, 8, 9})
        binder().setLimits(txtFields(i), FieldBinder::nonNegative());
    SetupControls::accountButtons(
        this, kAccounts, [this](int box, QWidget* w) { placeBeside(box, w); }, [this](int code) { accountButton_Click(code); });
    // Only box 5 is watched, and it is checked once more in accountButton_Click after its lookup
    // button was used.
    if (auto* finance = qobject_cast<QLineEdit*>(txtFields(5)))
        SetupControls::FinanceChargeBox::watch(finance);
    buildBankSide();
}

// Builds the bank card without reading any data. It also rearranges the layout RecordForm made, so
// it relies on the settings grid being there already.
void frm_SYS_Setup_Banks::buildBankSide()
{
    auto* frame = new QGroupBox(QStringLiteral("Bank"), this);
    frame->setObjectName(QStringLiteral("fraBank"));
    auto* layout = new QVBoxLayout(frame);

    auto* top = new QHBoxLayout;
    auto* bankLabel = new QLabel(QStringLiteral("Bank"), frame);
    bankLabel->setObjectName(QStringLiteral("lblBank(1)"));
    cbBank_ = SetupControls::choiceList(frame, QStringLiteral("cbBank"));
    cbBank_->setMinimumWidth(260);
    QPushButton* cmdBank = SetupControls::pictureButton(frame, QStringLiteral("cmdBank"));
    top->addWidget(bankLabel);
    top->addWidget(cbBank_, 1);
    top->addWidget(cmdBank);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    for (const BankBox& b : kBankBoxes) {
        auto* label = new QLabel(QString::fromLatin1(b.caption), frame);
        label->setObjectName(QStringLiteral("lblBank(%1)").arg(b.index));
        // Kept because LoadCashAccounts hands this label to the routine that fills the bank list.
        if (b.index == 0)
            lblBank0_ = label;
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtBank(%1)").arg(b.index));
        txtBank_[b.index] = box;
        label->setBuddy(box); // a refusal names the box by its label
        // Two columns of nine: the bank and its address, then its contacts, numbers and amounts.
        const int row = b.index % 9;
        // Label and box take two grid columns, hence the doubling. Index 13 lands in row 4 with
        // its label in column 2 and its box in column 3; index 8 is the last one of the left half,
        // in row 8.
        const int col = (b.index / 9) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(box, row, col + 1);
    }
    grid->setColumnMinimumWidth(1, 200);
    grid->setColumnMinimumWidth(3, 160);
    layout->addLayout(grid);
    KeyFilters::install(txtBank_[1], QStringLiteral("0123456789-"));
    // The next numbers and the amounts keep what was typed and are judged when left; a balance may be
    // overdrawn.
    for (int i : {12, 13, 16})
        bankBinder_.setLimits(txtBank_[i], FieldBinder::nonNegative());
    bankBinder_.setLimits(txtBank_[15], {});

    auto* buttons = new QHBoxLayout;
    QPushButton* add = BankWidgets::button(frame, QStringLiteral("cmdAdd_BP"), QStringLiteral("&Add"));
    QPushButton* update = BankWidgets::button(frame, QStringLiteral("Update_BP"), QStringLiteral("U&pdate"));
    QPushButton* del = BankWidgets::button(frame, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    QPushButton* refresh = BankWidgets::button(frame, QStringLiteral("Refresh_BP"), QStringLiteral("R&efresh"));
    for (QPushButton* b : {add, update, del, refresh})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    const BankWidgets::StatusBox stat = BankWidgets::statusBox(frame, QStringLiteral("picBankStatus"));
    const NavigationKeys::Bar& nav = stat.nav;
    lblBankStatus_ = nav.status;
    layout->addWidget(stat.frame);
    lblDepositSlips_ = new QLabel(frame);
    lblDepositSlips_->setObjectName(QStringLiteral("lblDepositSlips"));
    lblDepositSlips_->setWordWrap(true);
    // Its text comes with the chart, after the window took its size: room for it from the start.
    lblDepositSlips_->setMinimumHeight(lblDepositSlips_->fontMetrics().lineSpacing() * 4);
    layout->addWidget(lblDepositSlips_);
    // These eight need an open recordset, so they stay disabled until OpenBankAccounts has one.
    // cmdBank is left out on purpose of use: when the chart had no cash account at opening, it is
    // the button that reads the chart again.
    bankButtons_ = {add, update, del, refresh, nav.first, nav.previous, nav.next, nav.last};
    for (QPushButton* b : bankButtons_)
        b->setEnabled(false);

    // The bank stands beside the settings, not under them: the whole window fits a laptop's screen.
    QGridLayout* settings = boxGrid();
    // Removing the item does not delete the grid, and its parent must be cleared as well: Qt
    // refuses to add a layout that still has a parent, and the settings would then be missing from
    // the new left column.
    contentLayout()->removeItem(settings);
    settings->setParent(nullptr);
    auto* left = new QVBoxLayout;
    left->addLayout(settings);
    left->addStretch();
    auto* sides = new QHBoxLayout;
    sides->addLayout(left);
    sides->addWidget(frame, 1);
    contentLayout()->insertLayout(0, sides);

    // The activated signal comes only from a choice by the user. The code's own setCurrentIndex
    // calls, as in ShowBankInCombo, therefore do not start another search through cbBank_Click.
    connect(cbBank_, qOverload<int>(&QComboBox::activated), this, [this] { cbBank_Click(); });
    connect(cmdBank, &QPushButton::clicked, this, [this] { cmdBank_Click(); });
    connect(add, &QPushButton::clicked, this, [this] { cmdAdd_BP_Click(); });
    connect(update, &QPushButton::clicked, this, [this] { Update_BP_Click(); });
    connect(del, &QPushButton::clicked, this, [this] { cmdDelete_BP_Click(); });
    connect(refresh, &QPushButton::clicked, this, [this] { Refresh_BP_Click(); });
    // The four steps are given in the order first, previous, next, last.
    nav.connect(this, {[this] { bankFirst(); }, [this] { bankPrevious(); }, [this] { bankNext(); }, [this] { bankLast(); }});
}

// Null for an index that has no box. Looking it up with find also keeps an unknown index from
// adding an empty entry to the map.
QLineEdit* frm_SYS_Setup_Banks::txtBank(int index) const
{
    const auto it = txtBank_.find(index);
    return it == txtBank_.end() ? nullptr : it->second;
}

// Runs a step and shows a database error as a message. The rest of the step is skipped, but the
// caller goes on after the call, so statements that depend on success belong inside the step.
// Exceptions of other types pass through.
template <class F> void frm_SYS_Setup_Banks::trapped(F&& step)
{
    try {
        step();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

// The text boxes get their columns from banksConfig; the check boxes are not listed there and are
// bound here.
void frm_SYS_Setup_Banks::beforeOpen()
{
    binder().bind(findChild<QCheckBox*>(QStringLiteral("chkFields(10)")), C::FinanceChargesYN);
    binder().bind(findChild<QCheckBox*>(QStringLiteral("chkFields(11)")), C::InterestYN);
}

// The order counts: OpenBankAccounts does nothing while the bank list is empty, so the list is
// filled first. If filling it fails, the bank accounts are not opened either.
void frm_SYS_Setup_Banks::afterLoad()
{
    trapped([this] {
        LoadCashAccounts();
        OpenBankAccounts();
    });
}

void frm_SYS_Setup_Banks::LoadCashAccounts()
{
    Primary_Function::FillComboFromSql(cbBank_, lblBank0_, kCashAccounts);
    lblDepositSlips_->setText(DepositSlipReceipts::setupNote(connection()));
}

// Replaces the bank recordset with a newly opened one, dropping unsaved edits of the old one. With
// no cash account in the list it returns before touching anything, so a recordset opened earlier
// stays in use.
void frm_SYS_Setup_Banks::OpenBankAccounts()
{
    if (cbBank_->count() == 0)
        return;
    cbBank_->setCurrentIndex(0);
    closeBankAccounts();
    bankRs_ = new Recordset(connection(), this);
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM [BANK Accounts]");
    o.updateTable = QStringLiteral("BANK Accounts");
    bankRs_->open(o);
    // Only these two columns are shown as currency; the other boxes keep the default format, the
    // next check and deposit numbers among them.
    const QStringList money{QStringLiteral("BANK ACCT Balance"), QStringLiteral("BANK ACCT Unposted Deposits")};
    for (const BankBox& b : kBankBoxes) {
        const QString field = QString::fromLatin1(b.field);
        bankBinder_.bind(txtBank_[b.index], field, money.contains(field) ? DisplayFormat::currency() : DisplayFormat{});
    }
    bankBinder_.setRecordset(bankRs_);
    // The connection ends with the recordset, which closeBankAccounts deletes. Opening again
    // therefore does not lead to several calls of bankMoved for one move.
    connect(bankRs_, &Recordset::moveComplete, this, [this] { bankMoved(); });
    for (QPushButton* b : bankButtons_)
        b->setEnabled(true);
    // Opening took place before the signal was connected, so the first position is shown by a
    // direct call.
    bankMoved();
}

// Lets go of the bank recordset and whatever it holds unsaved. Without one it returns at once, so
// closeEvent and unloading can both call it.
void frm_SYS_Setup_Banks::closeBankAccounts()
{
    if (!bankRs_)
        return;
    // The boxes are detached first, so that they do not follow the cancelling below or keep
    // pointing to a deleted recordset.
    bankBinder_.setRecordset(nullptr);
    if (bankRs_->isOpen()) {
        // An edit of the current row is ended before the batch of changed rows is cancelled and
        // the recordset closed.
        if (bankRs_->editMode() != Recordset::EditMode::None)
            bankRs_->cancelUpdate();
        bankRs_->cancelBatch();
        bankRs_->close();
    }
    // The deletion also turns the guarded pointer null, which is what the tests of bankRs_ at the
    // start of the other methods rely on.
    delete bankRs_.data();
}

// Writes the position line, such as "Record: 2 of 5", and clears it when there are no rows.
// Besides answering moves, it is called directly where a requery left nothing to move to.
void frm_SYS_Setup_Banks::bankMoved()
{
    if (!bankRs_)
        return;
    const bool empty = bankRs_->recordCount() == 0;
    lblBankStatus_->setText(empty ? QString()
                                  : QStringLiteral("Record: %1 of %2").arg(bankRs_->absolutePosition()).arg(bankRs_->recordCount()));
}

// Makes the list follow the shown card, by the bank name in box 2. A name that is not among the
// cash accounts leaves the list's choice as it was.
void frm_SYS_Setup_Banks::ShowBankInCombo()
{
    const int i = cbBank_->findText(txtBank_[2]->text(), Qt::MatchExactly);
    if (i >= 0)
        cbBank_->setCurrentIndex(i);
}

// The opposite direction to ShowBankInCombo: the name chosen in the list moves the recordset. If
// two cards carry the same name, the first one is shown.
void frm_SYS_Setup_Banks::cbBank_Click()
{
    if (!bankRs_ || bankRs_->recordCount() == 0)
        return;
    trapped([this] {
        const QString name = cbBank_->currentText();
        const int field = bankRs_->fieldIndex(QStringLiteral("BANK ACCT Name"));
        // The search runs forward, so it starts from the first row; otherwise a bank standing
        // before the current one would be missed.
        bankRs_->moveFirst();
        bankRs_->find([&](Recordset& r, int row) { return r.valueAt(row, field).toString() == name; }, true);
        if (bankRs_->eof())
            bankRs_->moveLast(); // a cash account without a bank row: the last row stays shown
    });
}

// Reads the cash accounts again before reopening the cards, so an account added to the chart since
// opening appears in the list. Refresh_BP_Click reopens the cards only.
void frm_SYS_Setup_Banks::cmdBank_Click()
{
    trapped([this] {
        LoadCashAccounts();
        if (cbBank_->count() > 0)
            OpenBankAccounts();
    });
}

void frm_SYS_Setup_Banks::cmdAdd_BP_Click()
{
    if (!bankRs_)
        return;
    trapped([this] {
        bankRs_->addNew();
        // A new card belongs to no entry of the list yet, so no bank is left selected.
        cbBank_->setCurrentIndex(-1);
        lblBankStatus_->setText(QStringLiteral("Add record"));
        txtBank_[0]->setFocus();
    });
}

// Saves the bank card. Nothing is returned: closeEvent asks bankPending afterwards whether the
// save went through. When the database refuses, the error is shown and the reading back is
// skipped.
void frm_SYS_Setup_Banks::Update_BP_Click()
{
    if (!bankRs_)
        return;
    // A box holding text that is no value of its field is refused before anything is sent.
    if (bankBinder_.refuseInvalid())
        return;
    trapped([this] {
        bankRs_->update();
        // What was stored is shown, as another workstation may have written the card too.
        if (bankRs_->hasCurrent())
            bankRs_->resync();
        // Puts the position back in place of the "Add record" text set by cmdAdd_BP_Click.
        bankMoved();
    });
}

void frm_SYS_Setup_Banks::cmdDelete_BP_Click()
{
    if (!bankRs_ || bankRs_->recordCount() == 0)
        return;
    // An edit or a new card must be finished first, since the deletion works on the stored row and
    // the requery after it reads the rows anew.
    if (bankRs_->editMode() != Recordset::EditMode::None) {
        Messages::show(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."),
                       Messages::Icon::Critical);
        return;
    }
    if (!Messages::confirm(QStringLiteral("Are you sure that you want to delete current record?"), QStringLiteral("Confirm Delete")))
        return;
    trapped([this] {
        // The account number and the position are taken before the deletion, as the row is gone
        // from the recordset after the requery.
        const QString bank = bankRs_->text(QStringLiteral("BANK ACCT ID"));
        const int position = bankRs_->absolutePosition();
        // The stored rows decide: a transaction naming the bank may have been saved at another workstation.
        if (const std::optional<QString> why = BankAccounts::DeleteBankAccount(connection(), bank)) {
            // A returned text is the reason the bank was not deleted; the recordset is then left
            // as it is, with the same card shown.
            Messages::show(*why, QStringLiteral("Delete Error."), Messages::Icon::Critical);
            return;
        }
        bankRs_->requery();
        if (bankRs_->recordCount() == 0) {
            bankMoved();
            return;
        }
        // The same position now shows the card that followed the deleted one. After the last of 5
        // was deleted, 4 are left and min(5, 4) gives the new last one; after the second was
        // deleted, position 2 holds the former third.
        bankRs_->setAbsolutePosition(std::min(position, bankRs_->recordCount()));
        ShowBankInCombo();
    });
}

// Reads the cards again and returns to the given bank by its account number, so a bank renamed at
// another workstation is still found. If it has been deleted there, the first card is shown.
// Database errors are left to the caller, which must trap them.
void frm_SYS_Setup_Banks::reopenAt(const QString& bank)
{
    bankRs_->requery();
    const int field = bankRs_->fieldIndex(QStringLiteral("BANK ACCT ID"));
    if (bankRs_->recordCount() == 0) {
        bankMoved();
        return;
    }
    bankRs_->moveFirst();
    bankRs_->find([&](Recordset& r, int row) { return r.valueAt(row, field).toString() == bank; }, true);
    if (bankRs_->eof())
        bankRs_->moveFirst();
    ShowBankInCombo();
}

// The note on deposit slips is renewed in any case, while the cards are read again only when
// nothing is being edited: a requery would lose what was typed.
void frm_SYS_Setup_Banks::showStored()
{
    RecordForm::showStored();
    // The chart may have got its Undeposited Funds account meanwhile.
    trapped([this] { lblDepositSlips_->setText(DepositSlipReceipts::setupNote(connection())); });
    if (!bankRs_ || !bankRs_->isOpen() || bankRs_->editMode() != Recordset::EditMode::None || bankRs_->hasPendingChanges())
        return;
    // The account number is read before reopenAt does its requery; without a current row the
    // search finds no bank to return to.
    trapped([this] { reopenAt(bankRs_->hasCurrent() ? bankRs_->text(QStringLiteral("BANK ACCT ID")) : QString()); });
}

// Unsaved typing on the card is dropped, because OpenBankAccounts closes the old recordset first.
// This is the "refresh" that the message in cmdDelete_BP_Click offers as the way out of an edit.
void frm_SYS_Setup_Banks::Refresh_BP_Click()
{
    trapped([this] { OpenBankAccounts(); });
}

void frm_SYS_Setup_Banks::bankFirst()
{
    if (bankRs_ && bankRs_->recordCount() > 0)
        trapped([this] {
            bankRs_->moveFirst();
            ShowBankInCombo();
        });
}

void frm_SYS_Setup_Banks::bankLast()
{
    if (bankRs_ && bankRs_->recordCount() > 0)
        trapped([this] {
            bankRs_->moveLast();
            ShowBankInCombo();
        });
}

void frm_SYS_Setup_Banks::bankNext()
{
    if (!bankRs_ || bankRs_->recordCount() == 0)
        return;
    trapped([this] {
        bankRs_->moveNext();
        // A step past the last card leaves no current row, so it is taken back: on 7 of 7 the next
        // card is again 7 of 7.
        if (bankRs_->eof())
            bankRs_->moveLast();
        ShowBankInCombo();
    });
}

void frm_SYS_Setup_Banks::bankPrevious()
{
    if (!bankRs_ || bankRs_->recordCount() == 0)
        return;
    trapped([this] {
        bankRs_->movePrevious();
        // The same at the other end: a step before the first card returns to the first.
        if (bankRs_->bof())
            bankRs_->moveFirst();
        ShowBankInCombo();
    });
}

// Opens the chart of accounts for one of the six account boxes. The focus goes to that box only
// when the lookup reports a choice.
void frm_SYS_Setup_Banks::accountButton_Click(int code)
{
    if (AllLookup::lookup(this, code, QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [GL Chart Of Accounts]"), {},
                          QStringLiteral("Account Description"), QStringLiteral("Account No//Description")))
        txtFields(code - 10)->setFocus();
    // Code 15 is the finance charge account of box 5. The check stands outside the test of the
    // lookup, so it also runs when nothing was chosen.
    if (code == 15)
        if (auto* finance = qobject_cast<QLineEdit*>(txtFields(5)))
            SetupControls::FinanceChargeBox::check(finance);
}

void frm_SYS_Setup_Banks::unloading()
{
    closeBankAccounts();
}

// Tells whether closing would lose something on the bank card. Unreadable text is tested before
// the edit mode, since it has not reached the recordset and the mode alone could miss it.
bool frm_SYS_Setup_Banks::bankPending() const
{
    if (!bankRs_ || !bankRs_->isOpen())
        return false;
    // Text that is no value of its box (a next number holding letters) was typed too, though not written.
    if (!bankBinder_.invalidBoxes().isEmpty())
        return true;
    switch (bankRs_->editMode()) {
    case Recordset::EditMode::InProgress: return true;
    case Recordset::EditMode::Add:
        // A new card nobody typed into is nothing to save.
        return std::any_of(txtBank_.begin(), txtBank_.end(), [](const auto& box) { return !box.second->text().trimmed().isEmpty(); });
    case Recordset::EditMode::None: break;
    }
    return false;
}

bool frm_SYS_Setup_Banks::settingsPending() const
{
    // Text that is no value of its box (a charge holding letters) was typed too, though not written.
    return hasPendingChanges() || !binder().invalidBoxes().isEmpty();
}

// One question covers the settings and the bank card. Yes saves the settings first and then the
// card; if either still has something pending, the window stays open. No saves nothing, and the
// cancelling further down drops both sides.
void frm_SYS_Setup_Banks::closeEvent(QCloseEvent* event)
{
    // Unsaved edits on either side are saved only through that side's Update, after one question.
    const bool mayClose = SaveOnClose::mayClose(this, {[this] { return settingsPending() || bankPending(); },
                                                       {},
                                                       [this] {
                                                           // A successful answer from saveAsUpdate is not
                                                           // enough: the settings are tested again, and the
                                                           // bank card is not saved while they still hold
                                                           // something.
                                                           if (settingsPending() && (!saveAsUpdate() || settingsPending()))
                                                               return false;
                                                           if (bankPending())
                                                               Update_BP_Click();
                                                           return !bankPending();
                                                       },
                                                       [] { /* dropped below */ }});
    if (!mayClose) {
        // Ignoring the event is what keeps the window open in Qt.
        event->ignore();
        return;
    }
    BusyCursor busy;
    // After Yes there is nothing left to drop here; after No this discards the edits of the bank
    // card.
    closeBankAccounts();
    if (Recordset* rs = adoPrimaryRS(); rs && rs->isOpen()) {
        // A database error while cancelling is ignored, as the edits are being given up and the
        // window should still close.
        try {
            if (rs->editMode() != Recordset::EditMode::None)
                rs->cancelUpdate();
            rs->cancelBatch();
        } catch (const DbError&) {
        }
    }
    // The base class gets the event last, once the edits on both sides have been dealt with.
    RecordForm::closeEvent(event);
}

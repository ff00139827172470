// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/frm_Bank_Transaction.h"

#include "platform/ui/TabOrder.h"

#include "banking/BankPostingShown.h"
#include "banking/BankWidgets.h"
#include "banking/engine/BankAccounts.h"
#include "common/FormUnload.h"
#include "common/NoticeBox.h"
#include "common/PostingShown.h"
#include "common/Primary_FunctionForms.h"
#include "companydata/SessionValues.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupGL.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/FormState.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/SaveOnClose.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Enters, edits, deletes and posts bank transactions one record at a time; withdrawals, deposits,
// transfers and deposit slips share the same boxes. load opens a recordset over the table and
// binds the boxes to it, and a completed move runs afterMove, which lays the window out for the
// row's type and locks a posted row. While adding_ is set the window belongs to an unfinished
// entry, and afterMove leaves it alone. Edits of saved rows pass through the willChangeRecord
// handler, which stores them, reads them back and leaves a failure in refusal_ or conflictMet_ for
// showError or storeAsShown to tell. Posting stores what is pending first, then hands the row's ID
// and version to the posting routines.
const QString kTable = QStringLiteral("BANK Transaction");
const QString kCaption = QStringLiteral("Bank Transaction");
const QString kAdd = QStringLiteral("&Add");
const QString kSave = QStringLiteral("&Save");
const QString kEmptyTitle = QStringLiteral("Empty Data");
const QString kLogLabel = QStringLiteral("Bank Transactions");

namespace F {
// These are the column names as the table spells them, used for binding, reading and comparing
// values. The SELECT texts in load, stillAsRead and showChangedAsStored write their columns out
// themselves, so a renamed column has to be changed there as well.
const QString ID = QStringLiteral("BANK TRANS ID");
const QString ExtNo = QStringLiteral("BANK TRANS Ext Document No");
const QString Type = QStringLiteral("BANK TRANS Type");
const QString Date = QStringLiteral("BANK TRANS Date");
const QString Reference = QStringLiteral("BANK TRANS Reference");
const QString Amount = QStringLiteral("BANK TRANS Amount");
const QString Bank1 = QStringLiteral("BANK TRANS Bank Acct 1");
const QString Bank2 = QStringLiteral("BANK TRANS Bank Acct 2");
const QString BegBalance = QStringLiteral("BANK TRANS Beg Balance");
const QString Posted = QStringLiteral("BANK TRANS Posted YN");
const QString Notes = QStringLiteral("BANK TRANS Notes");
const QString Version = QStringLiteral("BANK TRANS Version");
} // namespace F

const QString kPostedLocked = QStringLiteral("This bank transaction has been posted: it stays as posted with its ledger entry.");

QLabel* label(QWidget* parent, int index, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QStringLiteral("lblLabels(%1)").arg(index));
    return l;
}

} // namespace

frm_Bank_Transaction::frm_Bank_Transaction(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Bank_Transaction"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The boxes must exist before load binds them to the recordset. On an empty table load may go
    // straight on to cmdAdd_Click, so the buttons have to be there by then too.
    build();
    load();
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    // Esc, Ctrl+F4 and Ctrl+W close it from any box, as its Close does, also while a transaction is
    // entered: closing asks about what was typed.
    EscapeCloses::install(this, [this] { cmdClose_Click(); });
}

frm_Bank_Transaction::~frm_Bank_Transaction() = default;

void frm_Bank_Transaction::build()
{
    auto* outer = new QVBoxLayout(this);

    auto* kinds = new QHBoxLayout;
    // The captions have to stay in the order of the Kind values, which start at 1 for the first
    // button: optSelect_Click turns button i into Kind(i + 1) and applyKind checks button
    // int(kind) - 1. Button 1, Deposit, is therefore Kind(2).
    const char* kindCaptions[] = {"Withdrawal", "Deposit", "Transfer", "Deposit Slip"};
    for (int i = 0; i < 4; ++i) {
        optSelect_[i] = new QRadioButton(QString::fromLatin1(kindCaptions[i]), this);
        optSelect_[i]->setObjectName(QStringLiteral("optSelect(%1)").arg(i));
        kinds->addWidget(optSelect_[i]);
        // The clicked signal comes from the user's click and not from setChecked, so applyKind can
        // check a button while a record is being shown without storeKind writing a type into that
        // row.
        connect(optSelect_[i], &QRadioButton::clicked, this, [this, i] { optSelect_Click(i); });
    }
    kinds->addStretch();
    auto* lastLabel = new QLabel(QStringLiteral("Last Doc#::"), this);
    lastLabel->setObjectName(QStringLiteral("lblLastNumber(6)"));
    txtLastNumber_ = new QLineEdit(this);
    txtLastNumber_->setObjectName(QStringLiteral("txtLastNumber"));
    txtLastNumber_->setReadOnly(true);
    txtLastNumber_->setMaximumWidth(140);
    lastLabel->setBuddy(txtLastNumber_);
    kinds->addWidget(lastLabel);
    kinds->addWidget(txtLastNumber_);
    cmdLookupBT_ = BankWidgets::button(this, QStringLiteral("cmdLookupBT"), QStringLiteral("..."),
                                       QStringLiteral("Open bank transaction lookup form"));
    kinds->addWidget(cmdLookupBT_);
    outer->addLayout(kinds);

    auto* grid = new QGridLayout;
    // Puts the caption at the given column and the box one column to its right. A null caption
    // makes a box without a label, as the two account names need, and the box is returned so that
    // the caller can go on to hide it.
    auto addBox = [&](Box index, const QString& caption, int row, int col, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
        e->setReadOnly(readOnly);
        txtFields_[index] = e;
        if (!caption.isNull()) {
            lblLabels_[index] = label(this, index, caption);
            // The box is known by its caption (which the kind of transaction may change).
            lblLabels_[index]->setBuddy(e);
            grid->addWidget(lblLabels_[index], row, col);
        }
        grid->addWidget(e, row, col + 1);
        return e;
    };
    addBox(TransactionId, QStringLiteral("Transaction ID:"), 0, 0)->setVisible(false);
    lblLabels_[TransactionId]->setVisible(false);
    addBox(DocumentNumber, QStringLiteral("Document #:"), 1, 0);
    addBox(Date, QStringLiteral("Transaction Date:"), 2, 0);
    cmdDate_ = BankWidgets::button(this, QStringLiteral("cmdDate(0)"), QStringLiteral("..."));
    grid->addWidget(cmdDate_, 2, 2);
    addBox(Reference, QStringLiteral("Reference:"), 3, 0);
    addBox(Amount, QStringLiteral("Amount:"), 4, 0);
    addBox(BankAccount, QStringLiteral("Deposit To:"), 5, 0);
    cmdLookupDepo_ = BankWidgets::button(this, QStringLiteral("cmdLookupDepo"), QStringLiteral("..."),
                                         QStringLiteral("Open account lookup form"));
    grid->addWidget(cmdLookupDepo_, 5, 2);
    addBox(BankAccountName, QString(), 5, 2, true);
    grid->removeWidget(txtFields_[BankAccountName]);
    grid->addWidget(txtFields_[BankAccountName], 5, 3);
    addBox(GLAccount, QStringLiteral("Receipt Account:"), 6, 0);
    cmdlookupReceipt_ = BankWidgets::button(this, QStringLiteral("cmdlookupReceipt"), QStringLiteral("..."),
                                            QStringLiteral("Open account lookup form"));
    grid->addWidget(cmdlookupReceipt_, 6, 2);
    addBox(GLAccountName, QString(), 6, 2, true);
    grid->removeWidget(txtFields_[GLAccountName]);
    grid->addWidget(txtFields_[GLAccountName], 6, 3);
    for (Box i : {GLAccountName, BankAccountName}) {
        // The names are filled from the account numbers beside them, so Tab passes over them to
        // the next box that can be typed in.
        txtFields_[i]->setFocusPolicy(Qt::NoFocus);
        txtFields_[i]->setMinimumWidth(260);
    }

    chkBegBalance_ = new QCheckBox(QStringLiteral("This is a beginning balance:"), this);
    chkBegBalance_->setObjectName(QStringLiteral("chkFields(0)"));
    grid->addWidget(chkBegBalance_, 7, 1);
    chkPosted_ = new QCheckBox(QStringLiteral("Posted :"), this);
    chkPosted_->setObjectName(QStringLiteral("chkFields(9)"));
    chkPosted_->setEnabled(false);
    grid->addWidget(chkPosted_, 7, 3);

    lblLabels_[NotesBox] = label(this, NotesBox, QStringLiteral("Notes:"));
    grid->addWidget(lblLabels_[NotesBox], 8, 0, Qt::AlignTop);
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("txtFields(14)"));
    lblLabels_[NotesBox]->setBuddy(notes_);
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes_->setFixedHeight(70);
    // Tab goes on to the next box; Ctrl+Tab types a tab (KeyboardAccess).
    notes_->setTabChangesFocus(true);
    // The filter lets eventFilter see the notes lose the focus, which is when keepNotesMarker puts
    // a removed marker back.
    notes_->installEventFilter(this);
    grid->addWidget(notes_, 8, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(1, 200);
    outer->addLayout(grid);

    // This list stays hidden. It is bound to the type column, so a row's type arrives here as the
    // current text, and that change sets the layout through SetTypeLayout.
    cbfields_ = new QComboBox(this);
    cbfields_->setObjectName(QStringLiteral("cbfields"));
    cbfields_->addItems(BankTypes::all());
    cbfields_->setVisible(false);

    grdDataGrid_ = new QTableView(this);
    grdDataGrid_->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid_->setVisible(false);
    slipModel_ = new QStandardItemModel(0, 7, this);
    slipModel_->setHorizontalHeaderLabels({QStringLiteral("Post"), QStringLiteral("Type"), QStringLiteral("Customer No"),
                                           QStringLiteral("Check No"), QStringLiteral("Trans. Date"), QStringLiteral("Amount"),
                                           QStringLiteral("NSF")});
    grdDataGrid_->setModel(slipModel_);
    grdDataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid_->horizontalHeader()->setStretchLastSection(true);
    grdDataGrid_->setMinimumHeight(160);
    grdDataGrid_->setToolTip(QStringLiteral("Click a Post cell to put the receipt on the slip or take it off"));
    // The clicked row number is used as an index into slip_.receipts(), which holds because
    // showReceipts fills the grid in the order of that list. Sorting the grid on its own would
    // tick the wrong receipt.
    connect(grdDataGrid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == 0)
            grdDataGrid_ButtonClick(i.row());
    });
    outer->addWidget(grdDataGrid_, 1);

    auto* buttons = new QHBoxLayout;
    cmdPost_ = BankWidgets::button(this, QStringLiteral("cmdPost"), QStringLiteral("&Post"));
    cmdAdd_ = BankWidgets::button(this, QStringLiteral("cmdAdd"), kAdd);
    cmdUpdate_ = BankWidgets::button(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdCancel_ = BankWidgets::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Ca&ncel"));
    cmdDelete_ = BankWidgets::button(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdRefresh_ = BankWidgets::button(this, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdClose_ = BankWidgets::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdCancel_->setVisible(false);
    for (QPushButton* b : {cmdPost_, cmdAdd_, cmdUpdate_, cmdCancel_, cmdDelete_, cmdRefresh_, cmdClose_})
        buttons->addWidget(b);
    buttons->addStretch();
    outer->addLayout(buttons);

    const BankWidgets::StatusBox statBox = BankWidgets::statusBox(this, QStringLiteral("picStatBox"));
    const NavigationKeys::Bar& nav = statBox.nav;
    cmdFirst_ = nav.first;
    cmdPrevious_ = nav.previous;
    lblStatus_ = nav.status;
    cmdNext_ = nav.next;
    cmdLast_ = nav.last;
    outer->addWidget(statBox.frame);
    outer->addStretch(); // the space the hidden receipt grid leaves

    connect(cmdPost_, &QPushButton::clicked, this, [this] { cmdPost_Click(); });
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate_, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    nav.connect(this,
                {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    connect(cmdLookupBT_, &QPushButton::clicked, this, [this] { cmdLookupBT_Click(); });
    connect(cmdLookupDepo_, &QPushButton::clicked, this, [this] { cmdLookupDepo_Click(); });
    connect(cmdlookupReceipt_, &QPushButton::clicked, this, [this] { cmdlookupReceipt_Click(); });
    connect(cmdDate_, &QPushButton::clicked, this, [this] { cmdDate_Click(); });
    // textChanged also fires when a box is filled by code, so the name follows a record being
    // shown or a lookup's pick as well as typing. A number that is not in the chart shows one
    // blank.
    connect(txtFields_[BankAccount], &QLineEdit::textChanged, this,
            [this](const QString& t) { txtFields_[BankAccountName]->setText(Get_NameGL(t)); });
    connect(txtFields_[GLAccount], &QLineEdit::textChanged, this,
            [this](const QString& t) { txtFields_[GLAccountName]->setText(Get_NameGL(t)); });
    connect(cbfields_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // While a transaction is being entered, the radio buttons have already laid the window out
        // through applyKind, and the type that storeKind writes must not start that again from
        // here.
        if (!adding_)
            SetTypeLayout(t);
    });
    resize(sizeHint());
}

QSize frm_Bank_Transaction::sizeHint() const
{
    // Room for every box, the notes and a page of a deposit slip's receipts below them, whichever kind is
    // shown: the receipt grid appears without the window growing.
    return QWidget::sizeHint().expandedTo(QSize(780, 660));
}

QLineEdit* frm_Bank_Transaction::box(Box which) const
{
    // NotesBox has a caption in lblLabels_ but no entry here, as the notes are a QPlainTextEdit
    // kept in notes_, so box(NotesBox) gives null. Callers use the result without a test: a new
    // Box value needs its addBox call in build first.
    auto it = txtFields_.find(which);
    return it == txtFields_.end() ? nullptr : it->second;
}

// Tells a failed step once, in the most exact words at hand: a conflict with another workstation
// first, then the refusal kept by the store methods, and the given text last. Both flags are
// cleared as they are read, so an old reason cannot be shown for a later error.
void frm_Bank_Transaction::showError(const QString& text)
{
    // A write that met another workstation's change is told in its own words once the step has ended.
    if (std::exchange(conflictMet_, false)) {
        // The call is queued because showChangedAsStored cancels the edit and reads the row again,
        // which has to wait until the recordset call that failed has returned. Qt drops the queued
        // call if the window is destroyed before it runs.
        QMetaObject::invokeMethod(
            this, [this] { showChangedAsStored(DocumentForm::Pressed::Save); }, Qt::QueuedConnection);
        return;
    }
    // The recordset's "canceled" of a refused number says no more than the refusal.
    if (const std::optional<Messages::Message> refusal = std::exchange(refusal_, std::nullopt)) {
        Messages::show(refusal->text, refusal->title, refusal->icon);
        return;
    }
    Messages::show(text, QString(), Messages::Icon::Critical);
}

// Reads the chart, connects the write handler, opens the recordset and binds the boxes before the
// first move, so that the first row already passes through afterMove. If opening fails, rs_ exists
// but may not be open, which is why later methods test isOpen as well as the pointer.
void frm_Bank_Transaction::load()
{
    try {
        Database& db = CompanyDb::db();
        // The chart is read once into memory, so Get_NameGL can answer at each keystroke without a
        // query. An account added while the window is open has no name here until the window is
        // opened again.
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [GL Chart Of Accounts]")))
            chart_.insert(r.value(0).toString(), r.value(1).toString());

        rs_ = new Recordset(db, this);
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [BANK Transaction] ORDER BY [BANK TRANS ID]");
        o.updateTable = kTable;
        // A transaction posted at another workstation since it was read is not edited from here.
        // Nor is one another workstation wrote since (its version moves with every write).
        o.guardFields = {F::Posted, F::Version};
        // However the edit is written (Update, a move, Refresh, Post, closing), a changed number is tested
        // and written under its hold, and any edit is read back in the transaction that wrote it: the
        // version held is the one this write gave the row, and a row another workstation wrote meanwhile
        // is refused (conflictMet_).
        connect(rs_, &Recordset::willChangeRecord, this, [this](Recordset::Change change, bool* cancel) {
            // The handler steps in for an edit of a saved row alone: new rows pass, as storeNew
            // finds their number. holdingNumber_ is set while the two store methods call update
            // themselves; without that test the nested signal would enter the handler again and
            // again.
            if (change != Recordset::Change::Update || holdingNumber_ || rs_->editMode() != Recordset::EditMode::InProgress)
                return;
            *cancel = numberChanged() ? !storeUnderHeldNumber() : !storeReadingBack();
        });
        rs_->open(o);

        binder_.bind(box(TransactionId), F::ID);
        binder_.bind(box(DocumentNumber), F::ExtNo);
        binder_.bind(box(Amount), F::Amount, DisplayFormat::currency());
        binder_.bind(box(Date), F::Date, DisplayFormat::shortDate());
        binder_.bind(box(BankAccount), F::Bank1);
        binder_.bind(box(Reference), F::Reference);
        binder_.bind(box(GLAccount), F::Bank2);
        binder_.bind(notes_, F::Notes);
        binder_.bind(chkBegBalance_, F::BegBalance);
        binder_.bind(chkPosted_, F::Posted);
        binder_.bind(cbfields_, F::Type);
        binder_.setRecordset(rs_);
        connect(rs_, &Recordset::moveComplete, this, [this] { afterMove(); });

        if (Primary_Function::CheckEmptyRecordset(*rs_, this, kCaption)) {
            cmdAdd_Click();
        } else {
            // The rows are ordered by ID, so the last one is the newest: its document number goes
            // into the Last Doc# box before the window returns to the first row.
            rs_->moveLast();
            txtLastNumber_->setText(rs_->text(F::ExtNo));
            rs_->moveFirst();
        }
    } catch (const DbError& e) {
        showError(e.text());
    }
}

QString frm_Bank_Transaction::Get_NameGL(const QString& accountNo) const
{
    const auto it = chart_.constFind(accountNo);
    return it == chart_.cend() ? QStringLiteral(" ") : *it;
}

bool frm_Bank_Transaction::currentPosted() const
{
    // This is the window's copy of the row. A posting at another workstation shows here after the
    // row is read again, so actions that depend on the stored state also ask stillAsRead or leave
    // the decision to the stored row.
    return rs_ && rs_->hasCurrent() && rs_->flag(F::Posted);
}

// Puts back the captions shared by the kinds before applyKind sets those of a slip. ValidateHeader
// quotes the account captions in its messages, so an empty bank box is told as "Deposit To" on a
// slip and as "Bank Account" otherwise.
void frm_Bank_Transaction::resetCaptions()
{
    captionsReset_ = true;
    lblLabels_[Reference]->setText(QStringLiteral("Reference"));
    lblLabels_[BankAccount]->setText(QStringLiteral("Bank Account"));
    lblLabels_[Amount]->setText(QStringLiteral("Amount"));
    lblLabels_[GLAccount]->setText(QStringLiteral("GL Account"));
}

// Lays the window out for a kind without writing to the row; storeKind does the writing. For a
// slip it also fills the receipt grid, and for the other kinds it empties both receipt lists, so
// that ticks made on a slip do not stay behind when the user switches to a deposit.
void frm_Bank_Transaction::applyKind(BankTypes::Kind kind)
{
    using K = BankTypes::Kind;
    resetCaptions();
    if (kind == K::None)
        return;
    kind_ = kind;
    optSelect_[int(kind) - 1]->setChecked(true);
    const bool slip = kind == K::DepositSlip;
    chkBegBalance_->setVisible(kind == K::Deposit || slip);
    grdDataGrid_->setVisible(slip);
    cmdPost_->setText(slip ? kSave : QStringLiteral("&Post"));
    switch (kind) {
    case K::Withdrawal: cmdPost_->setToolTip(QStringLiteral("Post Bank Withdrawal")); break;
    case K::Deposit: cmdPost_->setToolTip(QStringLiteral("Post Bank Deposit")); break;
    case K::Transfer: cmdPost_->setToolTip(QStringLiteral("Post Bank Transfer")); break;
    case K::DepositSlip: cmdPost_->setToolTip(QStringLiteral("Save Deposit Slip")); break;
    case K::None: break;
    }
    if (slip) {
        lblLabels_[BankAccount]->setText(QStringLiteral("Deposit To"));
        lblLabels_[GLAccount]->setText(QStringLiteral("Receipt Acct"));
        // A saved slip shows the receipts it took; only an open slip offers receipts to tick.
        if (currentPosted()) {
            LoadSlipReceipts();
        } else if (!box(GLAccount)->text().isEmpty()) {
            LoadReceipts(box(GLAccount)->text());
        }
    } else {
        slip_.clear();
        savedSlip_.clear();
        showReceipts();
    }
}

// Reads the open receipts of an account into slip_ and the grid. Reload keeps the ticks and load
// starts afresh, so the choice depends on the row and account remembered from the last successful
// read. On a database error the list is emptied and the grid with it, so no receipt stays on show
// that could not be read.
void frm_Bank_Transaction::LoadReceipts(const QString& receiptAccount)
{
    try {
        const QVariant row = rs_ && rs_->hasCurrent() ? rs_->value(F::ID) : QVariant();
        // The same slip's list read again keeps its ticks, and the count of those another workstation
        // took, however often it is read; the amount follows when a tick was lost. The new slip just
        // stored takes the ticks made while it was entered.
        bool lost = false;
        // Storing a new slip gives its row an ID that differs from the one its list was read
        // under, so the row comparison alone would start afresh and lose the ticks. cmdAdd_Click
        // sets keepSlipTicks_ across that one change. Another account always starts afresh, even
        // then.
        if ((row == slipRow_ || keepSlipTicks_) && receiptAccount == slipAccount_)
            lost = slip_.reload(CompanyDb::db(), receiptAccount);
        else
            slip_.load(CompanyDb::db(), receiptAccount);
        slipRow_ = row;
        slipAccount_ = receiptAccount;
        showReceipts();
        // The amount is summed again just when a tick was lost. Doing so at each read would write
        // into the bound Amount box and replace an amount the user had typed.
        if (lost)
            SumSlipAmount();
        return;
    } catch (const DbError& e) {
        slip_.clear();
        showError(e.text());
    }
    showReceipts();
}

void frm_Bank_Transaction::LoadSlipReceipts()
{
    // The receipts still open are dropped, since a posted slip shows what it took and has nothing
    // left to tick.
    slip_.clear();
    try {
        savedSlip_.loadSlip(CompanyDb::db(), int(rs_->integer(F::ID)));
    } catch (const DbError& e) {
        savedSlip_.clear();
        showError(e.text());
    }
    showReceipts();
}

// Rebuilds the grid from savedSlip_ for a posted row and from slip_ otherwise, one grid row for
// each receipt in list order. An unposted row has no saved receipts, so an older slip's list is
// cleared here. The grid is disabled for a posted row, which stops clicks on the Post column.
void frm_Bank_Transaction::showReceipts()
{
    slipModel_->removeRows(0, slipModel_->rowCount());
    const auto yesNo = [](bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); };
    const bool posted = currentPosted();
    if (!posted)
        savedSlip_.clear();
    for (const DepositSlipReceipts::Receipt& r : (posted ? savedSlip_ : slip_).receipts()) {
        QList<QStandardItem*> row;
        for (const QString& text : {yesNo(r.ticked), r.type, r.customerNo, r.checkNo, r.date.toString(QStringLiteral("M/d/yyyy")),
                                    r.amount.toCurrencyString(), yesNo(r.nsf)})
            row << new QStandardItem(text);
        row[5]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        slipModel_->appendRow(row);
    }
    grdDataGrid_->setEnabled(!posted);
    grdDataGrid_->resizeColumnsToContents();
}

void frm_Bank_Transaction::grdDataGrid_ButtonClick(int row)
{
    if (row < 0 || row >= slip_.receipts().size() || currentPosted())
        return;
    slip_.toggle(row);
    // total gives no value when the sum cannot be held. The tick is tried first and then toggled
    // back, which leaves the list, the cell and the Amount box as they were before the click.
    if (!slip_.total()) {
        slip_.toggle(row);
        Messages::show(QStringLiteral("The receipts ticked on this slip would add up to an amount too large for the books to "
                                      "hold. The receipt was not ticked."),
                       QStringLiteral("Error"), Messages::Icon::Warning);
        return;
    }
    slipModel_->item(row, 0)->setText(slip_.receipts()[row].ticked ? QStringLiteral("Yes") : QStringLiteral("No"));
    SumSlipAmount();
}

void frm_Bank_Transaction::SumSlipAmount()
{
    // Replaces whatever the Amount box holds with the sum of the ticked receipts: ticks of $100.00
    // and $25.50 make it $125.50. Without a valid total the box keeps its text.
    if (const std::optional<Money> total = slip_.total())
        box(Amount)->setText(total->toCurrencyString());
}

void frm_Bank_Transaction::SetTypeLayout(const QString& type)
{
    applyKind(BankTypes::kindOf(type));
}

// Writes the chosen kind into the row's type column. A posted row, a missing row or no kind chosen
// leaves everything as it is, and a type that already matches is not written again.
void frm_Bank_Transaction::storeKind()
{
    if (!rs_ || !rs_->hasCurrent() || currentPosted() || kind_ == BankTypes::Kind::None)
        return;
    const QString type = BankTypes::typeOf(kind_);
    // A counter-record stays what it is; any other row takes the kind chosen.
    if (rs_->text(F::Type) != type && rs_->text(F::Type) != BankTypes::TransferTo)
        rs_->setValue(F::Type, type);
}

void frm_Bank_Transaction::optSelect_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    // applyKind has to come first, because storeKind takes the type from the kind_ that it sets.
    applyKind(BankTypes::Kind(index + 1));
    storeKind();
}

// Brings the window in line with the current row. moveComplete calls it, and so do the methods
// that resync a row in place. It does nothing during an entry, where SetButtons decides what is
// enabled; running it then would show the record count over "Add record". Add stays enabled on a
// posted row, so a new transaction can be started from there.
void frm_Bank_Transaction::afterMove()
{
    if (!rs_ || rs_->bof() || rs_->eof() || adding_)
        return;
    SetTypeLayout(rs_->text(F::Type));
    const bool posted = currentPosted();
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdLookupDepo_, cmdlookupReceipt_, cmdPost_, cmdDelete_, cmdUpdate_, cmdRefresh_, cmdDate_})
        w->setEnabled(!posted);
    for (QRadioButton* o : optSelect_)
        o->setEnabled(!posted);
    // A posted transaction is read-only: its ledger entry stands as posted.
    binder_.setAllReadOnly(posted);
    // The Posted box is bound like the others, so it is disabled again after the binder has set
    // them all. Posting sets this mark, not the user.
    chkPosted_->setEnabled(false);
    lblStatus_->setText(QStringLiteral("Record: %1 of %2").arg(rs_->absolutePosition()).arg(rs_->recordCount()));
}

// Switches between browsing (true) and entering (false). adding_ has to be set or cleared before
// the call, as it decides whether Save and Cancel appear, whether Post is hidden and whether the
// boxes are unlocked. Entering also disables the four move buttons, so the unfinished row cannot
// be left that way.
void frm_Bank_Transaction::SetButtons(bool visible)
{
    if (adding_) {
        cmdAdd_->setText(kSave);
        cmdAdd_->setVisible(true);
        cmdCancel_->setVisible(true);
        for (QWidget* w : std::initializer_list<QWidget*>{cmdLookupDepo_, cmdlookupReceipt_, cmdDate_})
            w->setEnabled(true);
        for (QRadioButton* o : optSelect_)
            o->setEnabled(true);
        binder_.setAllReadOnly(false);
        chkPosted_->setEnabled(false);
    } else {
        cmdAdd_->setVisible(visible);
        cmdCancel_->setVisible(false);
    }
    // A new transaction is stored by the Add button's Save before it can be posted or saved as a slip.
    cmdPost_->setVisible(!adding_);
    for (QPushButton* b : {cmdUpdate_, cmdDelete_, cmdClose_, cmdRefresh_})
        b->setVisible(visible);
    for (QPushButton* b : {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_})
        b->setEnabled(visible);
}

// Checks the boxes in order and tells the first one that fails, so the user meets one message at a
// time. It is more than a check: on success it also writes the kind into the row through
// storeKind, and has to run before the row is stored.
bool frm_Bank_Transaction::ValidateHeader()
{
    const auto empty = [this](const QString& what) {
        Messages::show(QStringLiteral("There is an empty data in ") + what, kEmptyTitle, Messages::Icon::Information);
        return false;
    };
    if (box(DocumentNumber)->text().isEmpty())
        return empty(QStringLiteral("Document #"));
    if (box(Reference)->text().isEmpty())
        return empty(QStringLiteral("Reference"));
    if (box(Date)->text().isEmpty())
        return empty(lblLabels_[Date]->text());
    if (box(BankAccount)->text().isEmpty())
        return empty(lblLabels_[BankAccount]->text());
    if (box(GLAccount)->text().isEmpty())
        return empty(lblLabels_[GLAccount]->text());
    // This check is for slips alone: the bank account and the receipt account are tested as a
    // pair, and the reason given back is shown as it is.
    if (kind_ == BankTypes::Kind::DepositSlip) {
        if (const std::optional<QString> why = DepositSlipReceipts::refusedAccounts(box(BankAccount)->text(), box(GLAccount)->text())) {
            Messages::show(*why, QStringLiteral("Error"), Messages::Icon::Warning);
            return false;
        }
    }
    // The kind is the stored type, which picks the posting: none chosen, nothing to store.
    if (kind_ == BankTypes::Kind::None)
        return empty(QStringLiteral("Type (choose Withdrawal, Deposit, Transfer or Deposit Slip)"));
    storeKind();
    return true;
}

void frm_Bank_Transaction::cmdAdd_Click()
{
    if (!rs_ || !rs_->isOpen())
        return;
    BusyCursor busy;
    try {
        // The caption decides what the button does: with "Add" it starts an entry, with any other
        // text it saves the one in hand. A change to the caption anywhere else therefore changes
        // what the next click does.
        if (cmdAdd_->text() == kAdd) {
            if (!storeChangedNumber())
                return;
            // The number is a proposal and is not held while the user types. Should another
            // workstation store it first, storeNew saves this transaction under another one.
            const QString number = BankAccounts::NextNumber(CompanyDb::db());
            // The row being left is remembered so that Cancel can return to it. With no rows there
            // is nothing to remember.
            if (rs_->recordCount() > 0 && rs_->hasCurrent())
                saved_ = rs_->bookmark();
            // Set before addNew, so that a move or type change caused by the new row is passed
            // over by afterMove and by the type list's handler.
            adding_ = true;
            rs_->addNew();
            lblStatus_->setText(QStringLiteral("Add record"));
            cmdPost_->setEnabled(false);
            const QDate today = Clock::today();
            box(DocumentNumber)->setText(number);
            notes_->setPlainText(createdByMark());
            box(Amount)->setText(QStringLiteral("$0.00"));
            rs_->setValue(F::Posted, 0);
            rs_->setValue(F::BegBalance, 0);
            box(Date)->setText(today.toString(QStringLiteral("MM/dd/yyyy")));
            // The kind last chosen carries over to the new transaction. If none was chosen yet the
            // type stays unwritten, and ValidateHeader asks for it at Save.
            storeKind();
            SetButtons(false);
            cmdAdd_->setText(kSave);
            return;
        }
        if (!ValidateHeader())
            return;
        // A new slip saved with receipts ticked is the slip saved: its receipts go with it, so that the
        // ticks shown are the ticks stored.
        const bool slipTicked = kind_ == BankTypes::Kind::DepositSlip && !slip_.tickedIds().isEmpty();
        // After a refused Update the row in hand is a saved one: it keeps its own number or is refused.
        if (rs_->editMode() == Recordset::EditMode::Add)
            storeNew();
        else
            rs_->updateBatch();
        rs_->requery();
        cmdAdd_->setText(kAdd);
        // Cleared before moveLast, since afterMove returns at once while it is set, and
        // cmdPost_Click below would do the same.
        adding_ = false;
        editing_ = false;
        SetButtons(true);
        cmdPost_->setEnabled(true);
        // The flag has to cover both moveLast and afterMove, as either can reach LoadReceipts. It
        // is dropped before the slip is posted, and on an error too, so that a later slip cannot
        // take over these ticks.
        keepSlipTicks_ = slipTicked;
        rs_->moveLast();
        if (slipTicked)
            afterMove();
        keepSlipTicks_ = false;
        if (slipTicked)
            cmdPost_Click();
    } catch (const DbError& e) {
        keepSlipTicks_ = false;
        showError(e.text());
    }
}

// Gives up the entry and goes back to the row shown before it, or to the first row when that
// bookmark cannot be used. With no rows left there is nothing to show, so the window closes; the
// flags and edits are already cleared, so closing has nothing to ask about.
void frm_Bank_Transaction::cmdCancel_Click()
{
    BusyCursor busy;
    adding_ = false;
    editing_ = false;
    SetButtons(true);
    cmdAdd_->setText(kAdd);
    cmdCancel_->setVisible(false);
    cmdPost_->setEnabled(true);
    cancelEdits();
    if (rs_->recordCount() > 0) {
        try {
            rs_->moveLast();
            rs_->resync();
            if (!(saved_.isValid() && rs_->moveToBookmark(saved_)))
                rs_->moveFirst();
        } catch (const DbError& e) {
            showError(e.text());
        }
        return;
    }
    Messages::show(QStringLiteral("No data to publish. Exiting ") + kCaption);
    close();
}

void frm_Bank_Transaction::cmdUpdate_Click()
{
    if (!rs_ || rs_->recordCount() == 0)
        return;
    using Pressed = DocumentForm::Pressed;
    // Worked out before storeKind, which may itself change the row. stillAsRead uses it to choose
    // between showing another workstation's change quietly and telling the user that typed work is
    // lost.
    const bool nothingTyped = !adding_ && !editing_ && rs_->editMode() == Recordset::EditMode::None && !rs_->hasPendingChanges();
    if (!(adding_ && rs_->editMode() == Recordset::EditMode::Add) && !stillAsRead(Pressed::Save, nothingTyped))
        return;
    try {
        if (!adding_)
            storeKind();
        // A new row needs a free number from storeNew. A saved one goes through storeAsShown,
        // which has already told a conflict and shown the stored row when it gives false.
        if (adding_ && rs_->editMode() == Recordset::EditMode::Add)
            storeNew();
        else if (!storeAsShown(Pressed::Save))
            return;
        adding_ = false;
        editing_ = false;
        SetButtons(true);
        // What was stored is shown, as another workstation may have written the row too.
        if (rs_->hasCurrent())
            rs_->resync();
        afterMove();
    } catch (const DbError& e) {
        showError(e.text());
        // After a refusal the window goes into the entering state even for a saved row: Update
        // gives way to Save and Cancel, the typed text stays, and cmdAdd_Click then stores the row
        // by its edit mode instead of adding another.
        adding_ = true;
        editing_ = true;
        SetButtons(false);
    }
}

void frm_Bank_Transaction::cmdDelete_Click()
{
    if (!rs_ || rs_->recordCount() == 0 || !rs_->hasCurrent())
        return;
    if (!Messages::confirm(QStringLiteral("Are you sure that you want to delete current record?"), QStringLiteral("Confirm Delete")))
        return;
    // An edited row has to be settled first, as the delete works on the stored row and knows
    // nothing of what was typed.
    if (rs_->editMode() != Recordset::EditMode::None || rs_->hasPendingChanges()) {
        Messages::show(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."),
                       Messages::Icon::Critical);
        return;
    }
    if (currentPosted())
        return; // a posted transaction stays with its ledger entry
    try {
        // The stored row decides, not the window's copy: another workstation may have posted it meanwhile.
        if (const std::optional<QString> why = Bank_Module::DeleteTransaction(CompanyDb::db(), int(rs_->integer(F::ID)))) {
            Messages::show(*why, QStringLiteral("Delete Error."), Messages::Icon::Critical);
            rs_->resync();
            afterMove();
            return;
        }
        // The position is kept so that the row after the deleted one is shown. Deleting record 2
        // of 5 stays at 2, which was the third; deleting record 5 of 5 gives min(5, 4), the new
        // last row.
        const int position = rs_->absolutePosition();
        rs_->requery();
        if (rs_->recordCount() == 0) {
            cmdUpdate_->setEnabled(false);
            cmdDelete_->setEnabled(false);
            cmdRefresh_->setEnabled(false);
            lblStatus_->setText(QStringLiteral("Record: 0 of 0"));
            return;
        }
        rs_->setAbsolutePosition(std::min(position, rs_->recordCount()));
        // The bookmark is renewed so that a later Cancel returns to this row and not to one that
        // is gone.
        saved_ = rs_->bookmark();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_Bank_Transaction::cmdRefresh_Click()
{
    if (!rs_)
        return;
    try {
        const Recordset::Bookmark here = rs_->hasCurrent() ? rs_->bookmark() : Recordset::Bookmark();
        // Edits are written before the rows are read again. If the write is refused the exception
        // skips requery, so what was typed is still in the boxes.
        if (rs_->hasPendingChanges() || rs_->editMode() != Recordset::EditMode::None)
            rs_->updateBatch();
        rs_->requery();
        if (!(here.isValid() && rs_->moveToBookmark(here)) && rs_->recordCount() > 0)
            rs_->moveFirst();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_Bank_Transaction::cmdClose_Click()
{
    close();
}

bool frm_Bank_Transaction::typedNew() const
{
    if (!adding_ || !rs_ || rs_->editMode() != Recordset::EditMode::Add)
        return false;
    for (Box b : {Reference, BankAccount, GLAccount})
        if (!box(b)->text().trimmed().isEmpty())
            return true;
    const std::optional<Money> amount = Money::parse(box(Amount)->text());
    return amount && !amount->isZero();
}

void frm_Bank_Transaction::cancelEdits()
{
    try {
        // The edit of the current row is ended first, then the changes waiting in the batch.
        // adding_ and editing_ are left for the caller to clear.
        if (rs_->editMode() != Recordset::EditMode::None)
            rs_->cancelUpdate();
        rs_->cancelBatch();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_Bank_Transaction::dropNew()
{
    cancelEdits();
    adding_ = false;
    editing_ = false;
}

// Decides whether closing has to ask. An untouched new row does not count, but a saved row whose
// Update was refused does: there adding_ is set while the edit mode is not Add, so the last line
// applies.
bool frm_Bank_Transaction::hasPendingWork() const
{
    if (!rs_ || !rs_->isOpen())
        return false;
    if (adding_ && rs_->editMode() == Recordset::EditMode::Add)
        return typedNew();
    return adding_ || editing_ || rs_->editMode() != Recordset::EditMode::None || rs_->hasPendingChanges();
}

bool frm_Bank_Transaction::saveBeforeClosing()
{
    // As the button the user would press: Save (with its header check) for a new transaction, Update
    // for a saved one.
    if (adding_)
        cmdAdd_Click();
    else
        cmdUpdate_Click();
    // The two handlers return nothing and show their own messages, so success is read from the
    // state they leave. A refused save leaves a flag or an edit behind, which gives false and
    // keeps the window open.
    return !adding_ && !editing_ && rs_ && rs_->editMode() == Recordset::EditMode::None && !rs_->hasPendingChanges();
}

void frm_Bank_Transaction::dropPending()
{
    if (adding_) {
        dropNew();
        return;
    }
    cancelEdits();
    editing_ = false;
}

void frm_Bank_Transaction::closeEvent(QCloseEvent* event)
{
    // Without an open recordset there is nothing to save, so the window closes at once. Otherwise
    // an ignored event keeps it open, and an accepted one deletes it through WA_DeleteOnClose,
    // which is why the recordset is discarded just before.
    if (rs_ && rs_->isOpen()) {
        // However the window is left, a transaction is stored only through its own Save or Update, after
        // the question; one nobody typed into leaves nothing behind.
        if (adding_ && rs_->editMode() == Recordset::EditMode::Add && !typedNew())
            dropNew();
        if (!SaveOnClose::mayClose(
                this, {[this] { return hasPendingWork(); }, {}, [this] { return saveBeforeClosing(); }, [this] { dropPending(); }})) {
            event->ignore();
            return;
        }
        FormUnload::discard(rs_);
    }
    event->accept();
}

void frm_Bank_Transaction::navigate(NavigationKeys::Move m)
{
    if (!rs_)
        return;
    try {
        // Leaving an edited row writes it, so a refusal by the willChangeRecord handler comes back
        // here as a DbError, and showError turns it into the kept reason.
        NavigationKeys::move(*rs_, m);
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_Bank_Transaction::cmdFirst_Click()
{
    navigate(NavigationKeys::Move::First);
}
void frm_Bank_Transaction::cmdPrevious_Click()
{
    navigate(NavigationKeys::Move::Previous);
}
void frm_Bank_Transaction::cmdNext_Click()
{
    navigate(NavigationKeys::Move::Next);
}
void frm_Bank_Transaction::cmdLast_Click()
{
    navigate(NavigationKeys::Move::Last);
}

void frm_Bank_Transaction::keyPressEvent(QKeyEvent* event)
{
    // During an entry the keys keep their ordinary meaning, so a navigation key cannot move off
    // the unfinished row.
    if (adding_ || editing_) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!NavigationKeys::windowKey(event->key(), event->modifiers(), focusWidget(), [this] { close(); },
                                   {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); },
                                    [this] { cmdLast_Click(); }}))
        QWidget::keyPressEvent(event);
}

bool frm_Bank_Transaction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == notes_ && event->type() == QEvent::FocusOut)
        keepNotesMarker();
    return QWidget::eventFilter(watched, event);
}

// Keeps the created-by marker in the notes. It is added at the end when it is missing, so emptied
// notes come back holding the marker alone; the test, which ignores case, stops it from being
// added again each time the box is left. Read-only notes, as on a posted row, are not touched.
void frm_Bank_Transaction::keepNotesMarker()
{
    if (notes_->isReadOnly())
        return;
    const QString marker = createdByMark();
    if (!notes_->toPlainText().contains(marker, Qt::CaseInsensitive))
        notes_->setPlainText(notes_->toPlainText() + marker);
}

void frm_Bank_Transaction::cmdLookupBT_Click()
{
    // The lookup works on this window's recordset, so it is not offered during an entry, and a
    // changed number is stored first. A refused number keeps the user on the row to correct it.
    if (adding_ || !rs_ || !storeChangedNumber())
        return;
    frm_LookupGL::lookup(this, rs_);
}

void frm_Bank_Transaction::cmdLookupDepo_Click()
{
    frm_LookupCOA::lookup(this, 17);
    box(BankAccount)->setFocus();
}

void frm_Bank_Transaction::cmdlookupReceipt_Click()
{
    frm_LookupCOA::lookup(this, 19);
    box(GLAccount)->setFocus();
    if (kind_ == BankTypes::Kind::DepositSlip)
        applyKind(kind_); // a slip lists the receipts of the account just chosen
}

void frm_Bank_Transaction::cmdDate_Click()
{
    Menu_Calendar::PickFor(1651);
    box(Date)->setFocus();
}

// Stores a new row under a number that is still free. The callback receives the number to use: if
// 105 was proposed but taken, it may be called with 106, which is put into the row before the
// write. The user is told when the stored number differs. Errors pass to the caller, which shows
// them.
void frm_Bank_Transaction::storeNew()
{
    const QString given = rs_->text(F::ExtNo);
    const QString stored = BankAccounts::StoreUnderFreeNumber(CompanyDb::db(), rs_->text(F::Type), given, [&](const QString& number) {
        if (number != given)
            rs_->setValue(F::ExtNo, number);
        rs_->updateBatch();
    });
    if (stored != given)
        Messages::show(QStringLiteral("The number %1 was taken by another bank transaction meanwhile. This transaction is saved as %2.")
                           .arg(given, stored),
                       QStringLiteral("Information"), Messages::Icon::Information);
}

// Compares the edited row with its values as last read. A changed type counts like a changed
// number, since StoreRenumbered is given both. New rows give false, as their edit mode is Add and
// storeNew settles their number.
bool frm_Bank_Transaction::numberChanged() const
{
    return rs_ && rs_->hasCurrent() && rs_->editMode() == Recordset::EditMode::InProgress
           && (rs_->text(F::ExtNo) != rs_->originalValue(F::ExtNo).toString()
               || rs_->text(F::Type) != rs_->originalValue(F::Type).toString());
}

// Writes a renumbered row inside StoreRenumbered's callback. It runs within the recordset's
// signal, so a failure is kept in refusal_ and false cancels the write; showError tells the reason
// later. A number that is turned down becomes a warning, a database error a critical message.
bool frm_Bank_Transaction::storeUnderHeldNumber()
{
    refusal_.reset();
    try {
        if (const std::optional<QString> why = BankAccounts::StoreRenumbered(CompanyDb::db(), rs_->integer(F::ID), rs_->text(F::Type),
                                                                             rs_->text(F::ExtNo), [this] {
                                                                                 // Lets the nested update pass the willChangeRecord
                                                                                 // handler, and restores the flag even when update or
                                                                                 // resync throws.
                                                                                 const QScopedValueRollback<bool> held(holdingNumber_,
                                                                                                                       true);
                                                                                 rs_->update();
                                                                                 rs_->resync();
                                                                             })) {
            refusal_ = Messages::Message{*why, QStringLiteral("Error"), Messages::Icon::Warning};
            return false;
        }
        return true;
    } catch (const DbError& e) {
        refusal_ = Messages::Message{e.text(), QString(), Messages::Icon::Critical};
        return false;
    }
}

// Stores the row now if its number or type was changed, and gives true when there is nothing to
// do. Edits of other boxes alone stay pending. The update raises willChangeRecord, so the write
// itself happens in storeUnderHeldNumber.
bool frm_Bank_Transaction::storeChangedNumber()
{
    if (!numberChanged())
        return true;
    try {
        rs_->update();
        return true;
    } catch (const DbError& e) {
        showError(e.text());
        return false;
    }
}

// Reads the rows again without disturbing work in hand. An entry is left alone, an unedited row is
// read again and found by its bookmark, and on an edited open slip just the receipt list is
// renewed, with its ticks kept by LoadReceipts.
void frm_Bank_Transaction::showStored()
{
    if (!rs_ || !rs_->isOpen() || adding_ || editing_)
        return;
    try {
        if (!rs_->hasPendingChanges() && rs_->editMode() == Recordset::EditMode::None) {
            const Recordset::Bookmark here = rs_->hasCurrent() ? rs_->bookmark() : Recordset::Bookmark();
            rs_->requery();
            if (!(here.isValid() && rs_->moveToBookmark(here)) && rs_->recordCount() > 0)
                rs_->moveFirst();
        } else if (kind_ == BankTypes::Kind::DepositSlip && !currentPosted() && !box(GLAccount)->text().isEmpty()) {
            LoadReceipts(box(GLAccount)->text());
        }
    } catch (const DbError& e) {
        showError(e.text());
    }
}

// Saves the slip with its ticked receipts and gives one of three answers: no value when the row
// was changed elsewhere, which the caller tells; false when the save was refused, which is already
// told here; true when it was stored.
std::optional<bool> frm_Bank_Transaction::postDepositSlip(int id)
{
    const DepositSlipReceipts::Saved saved = DepositSlipReceipts::save(CompanyDb::db(), id, rs_->text(F::Bank2), slip_.tickedIds(),
                                                                       rs_->flag(F::BegBalance), slip_.takenElsewhere(),
                                                                       rs_->value(F::Version).toLongLong());
    if (saved.changedElsewhere)
        return std::nullopt;
    if (!saved) {
        // The slip as stored now, with the receipts it can still take, is what the message speaks of;
        // the ticks lost meanwhile are told once, by the message that speaks of them: ticks lost while
        // another refusal is said are told at the next save.
        try {
            rs_->resync();
        } catch (const DbError& e) {
            // A failed reread is logged and goes no further, so that the reason for the refusal is
            // still shown below.
            Utility_Module::LogError(kLogLabel, QStringLiteral("postDepositSlip"), e, true);
        }
        afterMove();
        if (saved.toldTaken)
            slip_.told();
        Messages::show(saved.refusal, QStringLiteral("Error"), Messages::Icon::Warning);
        return false;
    }
    // The ticks now belong to the stored slip. The caller's afterMove shows the row's receipts
    // from savedSlip_ once it reads as posted.
    slip_.clear();
    return true;
}

// Checks that the row is still as read, checks the boxes, stores the edits and then posts by ID.
// That order matters: the posting routine is given the ID, so figures still pending in the window
// have to reach the table first. After the result is told the row is read again, so that a posted
// one is locked at once.
void frm_Bank_Transaction::cmdPost_Click()
{
    using K = BankTypes::Kind;
    if (!rs_ || !rs_->hasCurrent() || adding_ || currentPosted())
        return;
    // A slip is saved, a transaction posted: a change elsewhere is told in the words of the button.
    const DocumentForm::Pressed pressed = kind_ == K::DepositSlip ? DocumentForm::Pressed::Save : DocumentForm::Pressed::Post;
    if (!stillAsRead(pressed))
        return;
    if (!ValidateHeader() || !storeChangedNumber())
        return;
    bool ok = false;
    try {
        if (!storeAsShown(pressed))
            return;
        const int id = int(rs_->integer(F::ID));
        // The stored type picks the posting; every routine writes all or nothing.
        switch (const K kind = BankTypes::kindOf(rs_->text(F::Type))) {
        case K::Withdrawal:
        case K::Deposit:
        case K::Transfer:
            // A transfer is posted from its TransferFrom side. On the other side nothing is
            // called, ok stays false and the user is told that it was not posted.
            if (kind != K::Transfer || rs_->text(F::Type) == BankTypes::TransferFrom) {
                // The figures and the version on screen go along, so that Post can tell when the
                // stored row is no longer the one the user saw. They are taken after storeAsShown,
                // whose reread supplies the version of the latest write.
                const Bank_Module::Seen seen{Money::fromVariant(rs_->value(F::Amount)), rs_->text(F::Bank1), rs_->text(F::Bank2),
                                             rs_->value(F::Version).toLongLong()};
                const Bank_Module::Outcome out = Bank_Module::Post(CompanyDb::db(), kind, id, seen);
                if (out.changedElsewhere) {
                    showChangedAsStored(pressed);
                    return;
                }
                NoticeBox::show(out.notices);
                ok = out.ok;
            }
            break;
        case K::DepositSlip:
            if (const std::optional<bool> saved = postDepositSlip(id)) {
                ok = *saved;
            } else {
                showChangedAsStored(pressed);
                return;
            }
            break;
        case K::None: ok = false; break;
        }
    } catch (const DbError& e) {
        // A failure of the surroundings (a lost server, a full disk) is told as it is: nothing was posted,
        // and what was typed stays for the next try. Other failures are only logged.
        Utility_Module::LogPostingError(kLogLabel, QStringLiteral("cmdPost_Click"), e);
        ok = false;
    }
    Messages::show(ok ? LedgerMessages::kPosted : LedgerMessages::kNotPosted);
    try {
        rs_->resync();
    } catch (const DbError& e) {
        Utility_Module::LogError(kLogLabel, QStringLiteral("cmdPost_Click"), e, true);
    }
    // The buttons follow the row's real state, posted or not.
    afterMove();
}

// Compares the stored version and posted mark with those the window read, and gives true when the
// action may go on. If version 4 was read and 5 is stored, an untouched row is just read again and
// shown, and false stops the action so that the user sees the new figures first. With typed work,
// a changed posted mark or a missing row, showChangedAsStored tells it.
bool frm_Bank_Transaction::stillAsRead(DocumentForm::Pressed pressed, bool nothingTyped)
{
    if (!rs_ || !rs_->hasCurrent() || rs_->editMode() == Recordset::EditMode::Add)
        return true;
    QSqlRecord stored;
    try {
        stored = CompanyDb::db().recordOf(QStringLiteral("SELECT COALESCE([BANK TRANS Version], 0), COALESCE([BANK TRANS Posted YN], 0) "
                                                         "FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
                                          {rs_->originalValue(F::ID)});
    } catch (const DbError&) {
        return true; // what was pressed meets the database again in its own transaction, and says what it says
    }
    const bool postedAsRead = !stored.isEmpty() && DbValue::toFlag(stored.value(1)) == DbValue::toFlag(rs_->originalValue(F::Posted));
    if (postedAsRead && stored.value(0).toLongLong() == rs_->originalValue(F::Version).toLongLong())
        return true;
    // Nothing typed can be lost here, so the new values appear without a message.
    if (postedAsRead && nothingTyped) {
        try {
            rs_->resync();
        } catch (const DbError& e) {
            showError(e.text());
        }
        afterMove();
        return false;
    }
    showChangedAsStored(pressed);
    return false;
}

void frm_Bank_Transaction::showChangedAsStored(DocumentForm::Pressed pressed)
{
    QSqlRecord stored;
    try {
        stored = CompanyDb::db().recordOf(
            QStringLiteral("SELECT COALESCE([BANK TRANS Posted YN], 0) FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
            {rs_->originalValue(F::ID)});
    } catch (const DbError&) {
        // Told as a change: the transactions are read again either way.
    }
    const bool gone = stored.isEmpty();
    // A posting is named when the row was still open as this window read it; a row already read as
    // posted gets the general words for a change.
    const QString text = gone ? DocumentForm::deletedElsewhere(pressed)
                         : DbValue::toFlag(stored.value(0)) && !DbValue::toFlag(rs_->originalValue(F::Posted))
                             ? DocumentForm::postedElsewhere(kPostedLocked)
                             : DocumentForm::changedElsewhere(pressed);
    Messages::show(text, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
    // What was typed would meet the other workstation's change again at every save: it is dropped.
    adding_ = false;
    editing_ = false;
    cmdAdd_->setText(kAdd);
    SetButtons(true);
    cancelEdits();
    try {
        if (gone) {
            const int position = rs_->absolutePosition();
            rs_->requery();
            if (rs_->recordCount() > 0)
                rs_->setAbsolutePosition(std::clamp(position, 1, rs_->recordCount()));
        } else {
            rs_->resync();
        }
    } catch (const DbError& e) {
        showError(e.text());
    }
    afterMove();
}

bool frm_Bank_Transaction::storeReadingBack()
{
    refusal_.reset();
    try {
        Database& db = CompanyDb::db();
        // The update and the reread share one transaction, so another workstation's write cannot
        // come between them and give this window a version that was not its own.
        Transaction tx(db, Transaction::Mode::Immediate);
        {
            const QScopedValueRollback<bool> held(holdingNumber_, true);
            rs_->update();
            rs_->resync();
        }
        tx.commit();
        return true;
    } catch (const DbError& e) {
        // A conflict is marked apart from other errors because it needs the row read again and the
        // typed text dropped, while any other refusal leaves the text in place for another try.
        if (e.kind() == DbError::Kind::Conflict)
            conflictMet_ = true;
        else
            refusal_ = Messages::Message{e.text(), QString(), Messages::Icon::Critical};
        return false;
    }
}

// Writes the pending edits and gives true once the window holds the row as stored, or when nothing
// was pending. A conflict is told here and gives false; other errors are thrown on to the caller.
bool frm_Bank_Transaction::storeAsShown(DocumentForm::Pressed pressed)
{
    if (!rs_->hasPendingChanges() && rs_->editMode() == Recordset::EditMode::None)
        return true;
    try {
        Database& db = CompanyDb::db();
        Transaction tx(db, Transaction::Mode::Immediate);
        rs_->updateBatch();
        rs_->resync();
        tx.commit();
        return true;
    } catch (const DbError& e) {
        // A conflict can arrive in two ways: as the error itself, or as the recordset's error for
        // a write the handler canceled, with conflictMet_ set. Both have to be tested, or the
        // second would be told as an ordinary failure.
        if (e.kind() != DbError::Kind::Conflict && !conflictMet_)
            throw;
    }
    // Cleared so that showError does not tell the same conflict again. The transaction has gone
    // out of scope by now, so it is not held open while the message waits for the user.
    conflictMet_ = false;
    showChangedAsStored(pressed);
    return false;
}

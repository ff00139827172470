// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/frm_AP_Pay_Many_Vendors.h"

#include "platform/ui/EscapeCloses.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowPlacement.h"

#include "common/NoticeBox.h"
#include "companydata/DocumentLeases.h"
#include "lookups/frm_LookupBankAccount.h"
#include "payments/PayManyGrids.h"
#include "payments/engine/PayManySelection.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ProgressRun.h"
#include "posting/AccountBalances.h"
#include "posting/CheckNumbers.h"
#include "reports/RunReport.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The form in which dates are written into the two date boxes, so 5 March 2026 shows as
// 03/05/2026. Reading a typed date is left to DisplayText::parseDate.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
const QString kNothingToPay = QStringLiteral("There is no payment to be made");

// The function that shows the checks' report in place of the viewer, empty until setReportRunner
// fills it. It is a local static handed out by reference: it comes into being at its first use,
// and one setting serves every window of this class.
std::function<void(const QString&)>& payManyReportRunner()
{
    static std::function<void(const QString&)> runner;
    return runner;
}

std::function<std::optional<QString>(const QString&)>& payManyNumberAsker()
{
    static std::function<std::optional<QString>(const QString&)> asker;
    return asker;
}

// The run's figures show plain numbers: no currency sign, no grouping.
QString plainAmount(Money m)
{
    return m.toPlainString(2);
}

// The bank's balances, before and after the run, read as every other balance is shown: "$1,234.56".
QString balanceText(Money m)
{
    return m.toCurrencyString();
}

// Reads an amount back from a box's text. Text that cannot be read as an amount, such as that of
// an empty box, counts as zero, so CalcManyTotals can always subtract.
Money boxAmount(const QLineEdit* box)
{
    return DisplayText::parseAmount(box->text(), 2).value_or(Money());
}

// Makes one of the window's two grids, where a whole row is selected and only one at a time. The
// view belongs to the owner widget; the model is only shown by it and has its own parent.
QTableView* grid(QWidget* owner, const QString& name, QAbstractItemModel* model)
{
    auto* view = new QTableView(owner);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The vertical header is hidden on the next line but still sets the height of the rows, here
    // the font's height and 8 pixels of room.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

// Applies to all windows of this class, open ones too, as the function is looked up only when a
// run shows its checks. An empty function brings back the report viewer.
void frm_AP_Pay_Many_Vendors::setReportRunner(std::function<void(const QString&)> runner)
{
    payManyReportRunner() = std::move(runner);
}

// An empty function brings back the input box. The function is given the used number and returns
// the one to try instead, or nothing to cancel.
void frm_AP_Pay_Many_Vendors::setNumberAsker(std::function<std::optional<QString>(const QString&)> asker)
{
    payManyNumberAsker() = std::move(asker);
}

// The order matters here. The timer must exist before Form_Load, because settling a cut-off run
// there can call keepRunHeld, which starts it. The widgets and models must be built before
// Form_Load fills them, and the tab order can follow the layout only once it stands. A DbError
// while loading is shown and leaves the window open with whatever was filled by then.
frm_AP_Pay_Many_Vendors::frm_AP_Pay_Many_Vendors(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_AP_Pay_Many_Vendors"));
    setWindowTitle(QStringLiteral("Pay Many Vendors"));
    runHoldRenewal_ = new QTimer(this);
    // The lease constant is in seconds, the timer counts milliseconds.
    runHoldRenewal_->setInterval(DocumentLeases::kRenewSeconds * 1000);
    connect(runHoldRenewal_, &QTimer::timeout, this, [this] {
        // Nobody asked for the renewal: a wait of it puts up no notice.
        const StatementWatch::Unshown background;
        if (renewRunHold_ && DocumentLeases::mayRenewNow(CompanyDb::db()))
            renewRunHold_();
    });
    build();
    try {
        Form_Load();
    } catch (const DbError& e) {
        // Opening lists what there is to pay and saves nothing: a company out of reach is said once, in
        // those words.
        Messages::show(e.isEnvironmental() ? QStringLiteral("The vendors to pay cannot be listed. ") + e.causeText() : e.text(),
                       QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok, this);
    }
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    // Esc, Ctrl+F4 and Ctrl+W close it as its Close does.
    EscapeCloses::install(this, [this] { cmdClose1_Click(); });
}

frm_AP_Pay_Many_Vendors::~frm_AP_Pay_Many_Vendors() = default;

// Given a function, keeps calling it at the timer's interval, so that the run stays held while a
// question waits for its answer; given an empty one, stops. The renewal comes from a timer event,
// so it happens only while an event loop runs, as it does under an open message box.
void frm_AP_Pay_Many_Vendors::keepRunHeld(std::function<void()> renew)
{
    renewRunHold_ = std::move(renew);
    if (renewRunHold_)
        runHoldRenewal_->start();
    else
        runHoldRenewal_->stop();
}

QSize frm_AP_Pay_Many_Vendors::sizeHint() const
{
    // Room for both grids' columns beside the figures, and a page of vendors.
    return QSize(1120, 660);
}

// The common way in for the handlers of buttons, boxes and grids: RunGuarded runs the handler with
// this window as its parent.
void frm_AP_Pay_Many_Vendors::guarded(const std::function<void()>& handler)
{
    RunGuarded(handler, this);
}

// Builds the widgets and connects them, without touching the database: the models are given theirs
// in Form_Load. The connections come last, when the grids, their models and their selection model
// all exist.
void frm_AP_Pay_Many_Vendors::build()
{
    auto* outer = new QVBoxLayout(this);

    // Puts a caption with its box below it, so each call takes two grid rows and the callers step
    // by 2. The Box index names both widgets and is the box's place in txtFields_, through which
    // the rest of the window finds it.
    auto labelled = [this](QGridLayout* layout, int row, int column, Box index, const QString& caption) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("lblLabels(%1)").arg(index));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
        label->setBuddy(edit);
        layout->addWidget(label, row, column);
        layout->addWidget(edit, row + 1, column);
        txtFields_[index] = edit;
        return edit;
    };
    auto picture = [this](const QString& name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        // A lookup button is only as wide as four dots and 16 pixels; the buttons with words keep
        // their natural width.
        if (caption == QLatin1String("..."))
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        return b;
    };

    // The dates, the printing order and the commands.
    auto* top = new QHBoxLayout;
    auto* dates = new QGridLayout;
    labelled(dates, 0, 0, CheckDate, QStringLiteral("Check Date:"));
    cmdDate_[1] = picture(QStringLiteral("cmdDate(1)"), QStringLiteral("..."), QStringLiteral("Pick the check date"));
    dates->addWidget(cmdDate_[1], 1, 1);
    dates->setColumnMinimumWidth(2, 16);
    labelled(dates, 0, 3, DueBy, QStringLiteral("Due Date:"));
    cmdDate_[2] = picture(QStringLiteral("cmdDate(2)"), QStringLiteral("..."), QStringLiteral("List the documents due by a date"));
    dates->addWidget(cmdDate_[2], 1, 4);
    cmdDate_[0] = picture(QStringLiteral("cmdDate(0)"), QStringLiteral("&All"), QStringLiteral("List every open document"));
    dates->addWidget(cmdDate_[0], 1, 5);
    box(CheckDate)->setMaximumWidth(120);
    box(DueBy)->setMaximumWidth(120);
    box(DueBy)->setPlaceholderText(QStringLiteral("all"));
    top->addLayout(dates);
    top->addSpacing(16);

    auto* frSort = new QGroupBox(QStringLiteral("Order Payment By"), this);
    frSort->setObjectName(QStringLiteral("frSort"));
    auto* sortLayout = new QHBoxLayout(frSort);
    optSortOrder_ = new QRadioButton(QStringLiteral("Vendor Name"), frSort);
    optSortOrder_->setObjectName(QStringLiteral("optSortOrder"));
    optZip_ = new QRadioButton(QStringLiteral("Zip Code"), frSort);
    optZip_->setObjectName(QStringLiteral("optZip"));
    sortLayout->addWidget(optSortOrder_);
    sortLayout->addWidget(optZip_);
    top->addWidget(frSort);
    top->addStretch(1);
    cmdPost_ = picture(QStringLiteral("cmdPost"), QStringLiteral("&Post"),
                       QStringLiteral("Print and post a check to every vendor marked Pay"));
    cmdClose1_ = picture(QStringLiteral("cmdClose1"), QStringLiteral("&Close"), {});
    cmdPost_->setMinimumHeight(48);
    cmdPost_->setMinimumWidth(96);
    cmdClose1_->setMinimumWidth(96);
    top->addWidget(cmdPost_);
    top->addWidget(cmdClose1_, 0, Qt::AlignBottom);
    outer->addLayout(top);

    // The bank and the run's figures beside the two grids.
    auto* body = new QHBoxLayout;
    auto* figures = new QGridLayout;
    int row = 0;
    labelled(figures, row, 0, BankAccount, QStringLiteral("Bank Account"));
    cmdbankAccount_ = picture(QStringLiteral("cmdbankAccount"), QStringLiteral("..."), QStringLiteral("Open account lookup form"));
    figures->addWidget(cmdbankAccount_, row + 1, 1);
    row += 2;
    const std::pair<Box, const char*> boxes[] = {{BegBalance, "Beg Balance:"}, {CheckTotal, "Check Total:"},
                                                 {EndBalance, "End Balance:"}, {FirstCheckNo, "Computer Check #:"},
                                                 {Applied, "Applied Amount"},  {Unapplied, "Unapplied Amount"}};
    // Made before the loop because the loop places it, and hidden until CalcManyTotals finds a run
    // that overdraws the bank.
    lblOverdrawn_ = new QLabel(this);
    lblOverdrawn_->setObjectName(QStringLiteral("lblOverdrawn"));
    lblOverdrawn_->setWordWrap(true);
    lblOverdrawn_->setStyleSheet(QStringLiteral("color: #b00020;"));
    lblOverdrawn_->hide();
    // Stacks the boxes in the order of the table above. With the bank account in rows 0 and 1, the
    // balance and total boxes take rows 2 to 7, the overdraft warning row 8, the check number rows
    // 9 and 10, the gap row 11, and the current vendor's two figures rows 12 to 15. Row 16 takes
    // the spare height.
    for (const auto& [index, caption] : boxes) {
        QLineEdit* e = labelled(figures, row, 0, index, QString::fromLatin1(caption));
        e->setReadOnly(index != FirstCheckNo);
        // The computed figures are passed over by Tab but can still be clicked, to select and copy
        // them.
        if (index != FirstCheckNo)
            e->setFocusPolicy(Qt::ClickFocus);
        e->setAlignment(Qt::AlignRight);
        row += 2;
        // Under End Balance, the figure it is about.
        if (index == EndBalance)
            figures->addWidget(lblOverdrawn_, row++, 0, 1, 2);
        if (index == FirstCheckNo)
            figures->setRowMinimumHeight(row++, 16); // the current vendor's figures stand apart
    }
    figures->setRowStretch(row, 1);
    auto* figureBox = new QWidget(this);
    figureBox->setLayout(figures);
    figureBox->setMaximumWidth(220);
    body->addWidget(figureBox);

    auto* paymentFrame = new QGroupBox(this);
    paymentFrame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(paymentFrame);
    vendors_ = new PayManyVendorModel(this);
    documents_ = new PayManyDocumentModel(this);
    grdDataGrid_ = grid(paymentFrame, QStringLiteral("grdDataGrid"), vendors_);
    DataGridDetaila_ = grid(paymentFrame, QStringLiteral("DataGridDetaila"), documents_);
    // Typing on a cell starts its edit at once. Space on the Pay column is the exception, taken by
    // eventFilter before the grid sees it.
    grdDataGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    DataGridDetaila_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lblDocuments_ = new QLabel(QStringLiteral("Click a vendor to see its documents."), paymentFrame);
    lblDocuments_->setObjectName(QStringLiteral("lblDocuments"));
    frameLayout->addWidget(grdDataGrid_, 3);
    frameLayout->addWidget(lblDocuments_);
    frameLayout->addWidget(DataGridDetaila_, 2);
    body->addWidget(paymentFrame, 1);
    outer->addLayout(body, 1);

    // Every column fits without scrolling; the vendor's name takes what is left.
    const int widths[] = {44, 100, 200, 100, 100, 110};
    // The widths above must have an entry for every column of the vendor model; a column added
    // there needs one here.
    for (int c = 0; c < PayManyVendorModel::ColumnCount; ++c)
        grdDataGrid_->setColumnWidth(c, widths[c]);
    // grid() made the last column stretch. That is turned off so that the vendor's name alone
    // takes the spare width.
    grdDataGrid_->horizontalHeader()->setStretchLastSection(false);
    grdDataGrid_->horizontalHeader()->setSectionResizeMode(PayManyVendorModel::VendorName, QHeaderView::Stretch);
    // One width for each of the seven columns the loop below sets; the list and the loop's bound
    // must change together.
    const int docWidths[] = {130, 100, 90, 100, 90, 100, 100};
    for (int c = 0; c < 7; ++c)
        DataGridDetaila_->setColumnWidth(c, docWidths[c]);
    DataGridDetaila_->horizontalHeader()->setStretchLastSection(false);
    DataGridDetaila_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    // The button's index is passed on to cmdDate_Click: 0 lists all, 1 is the check date, 2 the
    // due date.
    for (int i = 0; i < 3; ++i)
        connect(cmdDate_[i], &QPushButton::clicked, this, [this, i] { guarded([this, i] { cmdDate_Click(i); }); });
    connect(cmdbankAccount_, &QPushButton::clicked, this, [this] { guarded([this] { cmdbankAccount_Click(); }); });
    connect(box(BankAccount), &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and again when the box loses the focus, typed in or not.
        // The modified flag is set by typing and cleared by setText, so only a typed account is
        // checked. It is cleared before the check, because a message box there takes the focus and
        // could otherwise bring the same check in a second time.
        if (box(BankAccount)->isModified()) {
            box(BankAccount)->setModified(false);
            guarded([this] { ValidateCashAccount(); });
        }
    });
    // The date boxes need no modified flag: their handlers compare the date with the one last
    // listed and do nothing when it is the same.
    connect(box(CheckDate), &QLineEdit::editingFinished, this, [this] { guarded([this] { checkDateLeft(); }); });
    connect(box(DueBy), &QLineEdit::editingFinished, this, [this] { guarded([this] { dueDateLeft(); }); });
    connect(cmdPost_, &QPushButton::clicked, this, [this] { guarded([this] { cmdPost_Click(); }); });
    connect(cmdClose1_, &QPushButton::clicked, this, [this] { cmdClose1_Click(); });
    // A click turns the payment on or off only in the Pay column; elsewhere it just makes the row
    // current, which shows its documents through the connection below.
    connect(grdDataGrid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == PayManyVendorModel::Pay)
            guarded([this, index] { vendors_->togglePay(index.row()); });
    });
    connect(grdDataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // While the list is rebuilt or a run is under way the current row can change by itself;
        // reading documents then would work on tables that are being changed.
        if (!busy_)
            guarded([this, current] { showVendor(current.row()); });
    });
    // Runs after a change to a vendor's payment. The documents are read again only if that
    // vendor's are the ones on screen, while the run's total and end balance are worked out for
    // any vendor.
    connect(vendors_, &PayManyVendorModel::amountsChanged, this, [this](const QString& vendorId) {
        guarded([this, vendorId] {
            if (vendorId == documents_->vendorId())
                documents_->showVendor(vendorId);
            CalcVendorTotals();
            CalcManyTotals();
        });
    });
    // The model says why it will not take a change, and the window only shows its words.
    connect(vendors_, &PayManyVendorModel::refused, this, [this](const QString& why) {
        Messages::show(why, QStringLiteral("Payment"), Messages::Icon::Information, Messages::Buttons::Ok, this);
    });
    grdDataGrid_->installEventFilter(this);
}

bool frm_AP_Pay_Many_Vendors::eventFilter(QObject* watched, QEvent* event)
{
    // Space on the Pay cell turns it over, as a click does.
    if (watched == grdDataGrid_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QModelIndex current = grdDataGrid_->currentIndex();
        if (current.isValid() && current.column() == PayManyVendorModel::Pay) {
            guarded([this, current] { vendors_->togglePay(current.row()); });
            // The key ends here, so the grid does not also take the space as typing that opens an
            // editor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Fills the window in an order the steps depend on: the models get their database before any
// reload, the date boxes are set before BuildPayManyTables reads them, and the bank's balance is
// in its box before CalcManyTotals subtracts from it. Whether there were cut-off runs is noted
// before they are settled, since afterwards they may no longer be found.
void frm_AP_Pay_Many_Vendors::Form_Load()
{
    Database& db = CompanyDb::db();
    vendors_->setDatabase(&db);
    documents_->setDatabase(&db);
    box(CheckDate)->setText(Clock::today().toString(kDateFormat));
    // An empty due date lists every open document, and says so.
    box(DueBy)->clear();
    optSortOrder_->setChecked(true);
    // A run cut off at its question or in its posting is settled before its documents could be paid again.
    const bool cutOff = !PayManyRun::CutOffRuns(db).isEmpty();
    try {
        resumeCutOffRuns();
    } catch (const DbError& e) {
        // The company out of reach stops the listing too, which says so once.
        if (e.isEnvironmental())
            throw;
        Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok, this);
    }
    {
        // Keeps the grid's row changes from showing a vendor while the lists are being filled. The
        // block ends before the messages below, so neither the flag nor the busy cursor lasts into
        // them.
        const QScopedValueRollback<bool> busy(busy_, true);
        BusyCursor wait;
        LoadFirstCashAcct();
        BuildPayManyTables();
    }
    const QList<PayManyRun::WaitingRun> elsewhere = PayManyRun::RunsWaitingElsewhere(db);
    for (const PayManyRun::WaitingRun& run : elsewhere)
        Messages::show(PayManyRun::WaitingElsewhereText(run), QStringLiteral("Information"), Messages::Icon::Information,
                       Messages::Buttons::Ok, this);
    CalcManyTotals();
    // Opening on nothing to pay is said once; a run settled or named as the window opened has said its
    // own, and the window's list says the rest.
    if (vendors_->rowCount() == 0 && !cutOff && elsewhere.isEmpty())
        Messages::show(kNothingToPay, QStringLiteral("Payment"), Messages::Icon::Information, Messages::Buttons::Ok, this);
}

// Takes each cut-off run in turn and asks whether to post it, void it or leave it. Returns true if
// at least one run wrote something, which means the list on screen is out of date. leftForLater
// may be null, as when the window opens; otherwise it tells whether any question was cancelled. A
// cancelled question does not end the loop: the next run is still asked about.
bool frm_AP_Pay_Many_Vendors::resumeCutOffRuns(bool* leftForLater)
{
    Database& db = CompanyDb::db();
    bool settled = false;
    if (leftForLater)
        *leftForLater = false;
    for (const PayManyRun::WaitingRun& run : PayManyRun::CutOffRuns(db)) {
        PayManyRun::Hooks hooks;
        // Lets the run hand over its renewal function, which the window's timer then calls while
        // the question is open.
        hooks.keepHeld = [this](std::function<void()> renew) { keepRunHeld(std::move(renew)); };
        hooks.askAgain = [this, leftForLater](const PayManyRun::WaitingRun& asked) {
            switch (Messages::show(PayManyRun::CutOffQuestion(asked), QStringLiteral("Confirmation"), Messages::Icon::Question,
                                   Messages::Buttons::YesNoCancel, this)) {
            case Messages::Answer::Yes: return PayManyRun::Answer::Post;
            case Messages::Answer::No: return PayManyRun::Answer::Void;
            default:
                if (leftForLater)
                    *leftForLater = true;
                // Reached by Cancel and by any answer other than Yes or No, so a run is posted or
                // voided only on a plain answer.
                return PayManyRun::Answer::Later;
            }
        };
        PayManyRun::Outcome out;
        {
            // Covers the run and its questions but not the notices after it; with the flag set,
            // cmdPost_Click returns at once.
            const QScopedValueRollback<bool> busy(busy_, true);
            out = PayManyRun::Resume(db, run.runId, hooks);
        }
        NoticeBox::show(out.notices);
        settled = settled || out.written;
    }
    return settled;
}

// Proposes the cash account with the lowest number, with its balance. With no cash account it says
// so and leaves the boxes as they are. The next check number is filled in only if CheckNumbers
// finds a bank for the account.
void frm_AP_Pay_Many_Vendors::LoadFirstCashAcct()
{
    Database& db = CompanyDb::db();
    const QSqlRecord cash = db.recordOf(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Balance] FROM [projGLCOACash] "
                                                       "ORDER BY [GL COA Account No]"));
    if (cash.isEmpty()) {
        Messages::show(QStringLiteral("There is no default cash account to post to."), QStringLiteral("Error"), Messages::Icon::Information,
                       Messages::Buttons::Ok, this);
        return;
    }
    const QString account = cash.value(0).toString();
    box(BankAccount)->setText(account);
    box(BegBalance)->setText(balanceText(Money::fromStored(cash.value(1))));
    if (CheckNumbers::BankOf(db, account))
        box(FirstCheckNo)->setText(CheckNumbers::Next(db, account));
}

// Refreshes only the balance, leaving the bank and the check number as chosen. If no balance is
// found for the account, the figure on screen stays.
void frm_AP_Pay_Many_Vendors::showBankBalance(const QString& account)
{
    if (const std::optional<Money> balance = AccountBalances::balanceOf(CompanyDb::db(), account))
        box(BegBalance)->setText(balanceText(*balance));
}

void frm_AP_Pay_Many_Vendors::cmdbankAccount_Click()
{
    frm_LookupBankAccount::lookup(this, 46);
    // Called directly because the box's own check runs only for typed text.
    ValidateCashAccount();
}

// Checks the account in the box and, if it can be paid from, brings in its balance, the run's
// figures and its next check number. An empty box is passed over without a word. A refused account
// stays in the box with the earlier balance and number beside it, and the run applies the same
// rule again.
void frm_AP_Pay_Many_Vendors::ValidateCashAccount()
{
    const QString account = box(BankAccount)->text().trimmed();
    if (account.isEmpty())
        return;
    Database& db = CompanyDb::db();
    // The rule the run itself is refused by: a bank card whose ledger account is a cash account.
    const PayManyRun::PayFromAccount from = PayManyRun::PayFromAccountOf(db, account);
    if (!from.refusal.isEmpty()) {
        Messages::show(from.refusal, QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok, this);
        return;
    }
    box(BegBalance)->setText(balanceText(from.balance));
    // Must follow the new beginning balance, which it reads from the box.
    CalcManyTotals();
    box(FirstCheckNo)->setText(CheckNumbers::Next(db, account));
}

// Rebuilds the tables of what can be paid from the two date boxes and shows them with no vendor
// chosen. The dates used are kept in listedDueBy_ and listedCheckDate_, against which dateLeft and
// its callers later judge whether a box has really changed. An empty due date gives an invalid
// QDate, which stands for no limit.
void frm_AP_Pay_Many_Vendors::BuildPayManyTables()
{
    Database& db = CompanyDb::db();
    listedDueBy_ = DisplayText::parseDate(box(DueBy)->text().trimmed());
    listedCheckDate_ = DisplayText::parseDate(box(CheckDate)->text().trimmed());
    PayMany::BuildPayManyTables(db, listedDueBy_, listedCheckDate_);
    vendors_->reload();
    showVendor(-1);
}

// Lists everything afresh, without carrying over the choices made in the old list;
// rebuildKeepingChoices does that. The totals come after the block, once the tables and the bank
// balance are both new.
void frm_AP_Pay_Many_Vendors::rebuild()
{
    {
        const QScopedValueRollback<bool> busy(busy_, true);
        BusyCursor wait;
        const QString bank = box(BankAccount)->text().trimmed();
        // A bank chosen for this run stays chosen; its balance is read afresh.
        if (bank.isEmpty())
            LoadFirstCashAcct();
        else
            showBankBalance(bank);
        BuildPayManyTables();
    }
    CalcManyTotals();
}

void frm_AP_Pay_Many_Vendors::rebuildKeepingChoices()
{
    // A copy taken before the rebuild, as the reload replaces the model's rows.
    const QList<PayMany::VendorRow> before = vendors_->vendors();
    // Also read beforehand: the rebuild ends by showing no vendor, which clears it.
    const QString current = currentVendor();
    rebuild();
    PayMany::KeepChoices(CompanyDb::db(), before);
    // The second reload brings the choices just put back into the tables onto the screen; the
    // first, inside rebuild, showed the list without them.
    vendors_->reload();
    if (vendors_->rowCount() == 0)
        return;
    CalcManyTotals();
    // The vendor may have dropped out of the new list, and then none is made current. Otherwise,
    // as busy_ is no longer set by the rebuild, the change of row shows the vendor's documents and
    // totals.
    if (const int row = vendors_->rowOf(current); row >= 0)
        grdDataGrid_->setCurrentIndex(vendors_->index(row, PayManyVendorModel::Payment));
}

// Index 0 removes the due date and lists everything at once. The other two open the calendar for
// their box and then go the same way as a typed date.
void frm_AP_Pay_Many_Vendors::cmdDate_Click(int index)
{
    if (index == 0) {
        box(DueBy)->clear();
        rebuild();
        return;
    }
    const QString before = box(index == 1 ? CheckDate : DueBy)->text();
    Menu_Calendar::PickFor(index == 1 ? 1619 : 1620);
    // An unchanged text means the calendar was left without a new date, so nothing is listed
    // again.
    if (box(index == 1 ? CheckDate : DueBy)->text() == before)
        return;
    if (index == 1)
        checkDateLeft();
    else
        dueDateLeft();
}

// Checks a date box that was just left and rewrites it in the window's format. Returns nothing for
// a date it refused, after putting back the one last listed. An empty box that is allowed to be
// empty returns an invalid QDate instead, meaning no limit. The callers need that difference:
// clearing a due date of 03/31/2026 must list again, while a mistyped one must not.
std::optional<QDate> frm_AP_Pay_Many_Vendors::dateLeft(QLineEdit* box, const QDate& listed, bool emptyMeansNone)
{
    const QString typed = box->text().trimmed();
    const QDate date = DisplayText::parseDate(typed);
    if (!date.isValid() && !(emptyMeansNone && typed.isEmpty())) {
        Messages::show(QStringLiteral("The date [%1] is not a valid date.").arg(typed), QStringLiteral("Error"), Messages::Icon::Critical,
                       Messages::Buttons::Ok, this);
        box->setText(listed.isValid() ? listed.toString(kDateFormat) : QString());
        return std::nullopt;
    }
    box->setText(date.isValid() ? date.toString(kDateFormat) : QString());
    return date;
}

void frm_AP_Pay_Many_Vendors::checkDateLeft()
{
    // The discounts earned depend on the day the checks are dated.
    if (const std::optional<QDate> date = dateLeft(box(CheckDate), listedCheckDate_, false); date && *date != listedCheckDate_)
        rebuildKeepingChoices();
}

void frm_AP_Pay_Many_Vendors::dueDateLeft()
{
    // Unlike a new check date, a new due date changes which documents are listed, so the choices
    // are not carried over. An empty box that was already empty compares equal and lists nothing
    // again.
    if (const std::optional<QDate> date = dateLeft(box(DueBy), listedDueBy_, true); date && *date != listedDueBy_)
        rebuild();
}

// The vendor whose documents are on screen, which the document model holds; empty when none is
// shown. The grid's current row is not asked, as it can move during a rebuild.
QString frm_AP_Pay_Many_Vendors::currentVendor() const
{
    return documents_->vendorId();
}

// Shows the documents and figures of the vendor in that row. A row outside the list, such as the
// -1 given after a rebuild or for an invalid index, clears them instead.
void frm_AP_Pay_Many_Vendors::showVendor(int row)
{
    const QList<PayMany::VendorRow>& list = vendors_->vendors();
    if (row < 0 || row >= list.size()) {
        documents_->showVendor(QString());
        lblDocuments_->setText(QStringLiteral("Click a vendor to see its documents."));
        box(Applied)->clear();
        box(Unapplied)->clear();
        return;
    }
    documents_->showVendor(list[row].vendorId);
    // A vendor without a name is shown by its ID.
    lblDocuments_->setText(QStringLiteral("Documents of %1:").arg(list[row].name.isEmpty() ? list[row].vendorId : list[row].name));
    CalcVendorTotals();
}

// Reads the shown vendor's applied and unapplied amounts from the tables, so it must come after a
// change has been stored there. With no vendor shown it leaves the boxes alone.
void frm_AP_Pay_Many_Vendors::CalcVendorTotals()
{
    const QString vendor = currentVendor();
    if (vendor.isEmpty())
        return;
    const PayMany::VendorTotals t = PayMany::CalcVendorTotals(CompanyDb::db(), vendor);
    box(Applied)->setText(plainAmount(t.applied));
    box(Unapplied)->setText(plainAmount(t.unapplied));
}

void frm_AP_Pay_Many_Vendors::CalcManyTotals()
{
    // With nobody left to pay (after a run, say) the run's total is nothing, not the last run's.
    const Money total = vendors_->rowCount() == 0 ? Money() : PayMany::CheckTotal(CompanyDb::db());
    // Read as the balances beside it are: "$1,099,940.00", not "1099940.00".
    box(CheckTotal)->setText(balanceText(total));
    // The beginning balance is taken from its box, so whoever changes the bank must fill the box
    // first. For example, $1,000.00 less checks of $1,250.00 leaves -250.00, and the warning
    // appears; with checks of exactly $1,000.00 the balance is zero and it does not.
    const Money after = boxAmount(box(BegBalance)) - total;
    box(EndBalance)->setText(balanceText(after));
    // A run that would overdraw its bank says so beside its figures before Post is pressed; with no checks
    // (an empty list after the run) nothing overdraws, whatever the bank's balance.
    const bool overdraws = total > Money() && after < Money();
    lblOverdrawn_->setVisible(overdraws);
    if (overdraws)
        lblOverdrawn_->setText(QStringLiteral("These checks overdraw the bank: its balance after them is %1.").arg(balanceText(after)));
    // An empty list says so in the window: after a run the run's own words are the last message.
    if (vendors_->rowCount() == 0)
        lblDocuments_->setText(kNothingToPay);
}

// Gathers what the run needs from the boxes as they stand when it starts. A check date that cannot
// be read goes along as an invalid QDate.
PayManyRun::Inputs frm_AP_Pay_Many_Vendors::inputs() const
{
    PayManyRun::Inputs in;
    in.bankAccount = box(BankAccount)->text().trimmed();
    in.checkDate = DisplayText::parseDate(box(CheckDate)->text().trimmed());
    in.firstCheckNo = box(FirstCheckNo)->text();
    in.order = optZip_->isChecked() ? PayManyRun::Order::ZipCode : PayManyRun::Order::VendorName;
    return in;
}

// Finishes an open edit, settles runs cut off earlier, then hands PayManyRun::Run a set of hooks
// through which it asks its questions and shows its progress, and last brings the window in line
// with the outcome. The run itself knows nothing of the widgets. The hooks hold references to
// local variables here, so they must not be kept after Run returns.
void frm_AP_Pay_Many_Vendors::cmdPost_Click()
{
    if (busy_)
        return;
    // A typed payment still in its cell counts.
    if (QWidget* editor = grdDataGrid_->indexWidget(grdDataGrid_->currentIndex())) {
        // These are protected slots of the view, so they are called by name. The commit comes
        // first, since closing the editor alone would lose what was typed; the stored amount then
        // reaches the totals through amountsChanged.
        QMetaObject::invokeMethod(grdDataGrid_, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grdDataGrid_, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    // A run cut off since the list was made is settled first; what it settled changes the list. Cancel
    // on its question cancels the Post.
    bool leftForLater = false;
    if (resumeCutOffRuns(&leftForLater)) {
        // The Post ends here even if the settling went well: the list it was pressed for no longer
        // holds, so the new one is shown and Post has to be pressed again.
        rebuildAfterRun({});
        return;
    }
    if (leftForLater)
        return;
    // Set until the handler returns, so a second Post during the run's questions does nothing. A
    // rebuild inside it restores the flag to true, not to false.
    const QScopedValueRollback<bool> busy(busy_, true);

    PayManyRun::Hooks hooks;
    hooks.keepHeld = [this](std::function<void()> renew) { keepRunHeld(std::move(renew)); };
    // The input box opens with the used number in it, ready to be changed. Cancel gives no value,
    // which differs from an empty answer.
    hooks.askNumber = [this](const QString& used) -> std::optional<QString> {
        if (payManyNumberAsker())
            return payManyNumberAsker()(used);
        bool ok = false;
        const QString answer = QInputDialog::getText(this, QStringLiteral("Check"),
                                                     QStringLiteral("A check %1 has already been used\rEnter New check number.").arg(used),
                                                     QLineEdit::Normal, used, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    };
    hooks.printerReady = [this] {
        return Messages::show(QStringLiteral("Make sure checks are in the printer and press OK."), QStringLiteral("Information"),
                              Messages::Icon::Information, Messages::Buttons::OkCancel, this)
               == Messages::Answer::Ok;
    };
    // Each phase of the run shows its progress from its first step, in a window of its own: the payments
    // written (which may be stopped, keeping nothing), the checks made ready to print, and their posting
    // once the answer is given (all of them, as they are printed).
    std::optional<ProgressRun> shown;
    QString shownLabel;
    QString on;
    // Makes the progress function for one phase. The phases share one window variable: steps with
    // the same label move the same window, and the first step with a new label closes it and opens
    // the next. The value of step goes back to the run, which is how a stop pressed in a window
    // that allows it is heard.
    const auto phase = [this, &shown, &shownLabel, &on](const QString& label, ProgressRun::Stopping stopping) -> ProgressFn {
        return [this, &shown, &shownLabel, &on, label, stopping](int done, int total) {
            if (!shown || shownLabel != label) {
                shown.reset();
                shown.emplace(this, label, stopping);
                shownLabel = label;
            }
            shown->setDetail(on);
            return shown->step(done, total);
        };
    };
    hooks.writing = phase(QStringLiteral("Writing the checks..."), ProgressRun::Stopping::Cancellable);
    hooks.making = phase(QStringLiteral("Making the checks ready to print..."), ProgressRun::Stopping::NotCancellable);
    hooks.posting = phase(QStringLiteral("Posting the checks..."), ProgressRun::Stopping::NotCancellable);
    // Only remembers what is being worked on; the text appears with the next step of the progress
    // window.
    hooks.on = [&on](const QString& what) { on = what; };
    hooks.showChecks = [&shown] {
        // The checks' viewer and the question beside it take input: no progress window stands over them.
        shown.reset();
        if (payManyReportRunner())
            payManyReportRunner()(PayManyRun::kReport);
        else
            Reports::RunReport(PayManyRun::kReport, false);
    };
    // Asked beside the checks' viewer, which can print or save them before the answer.
    hooks.printedCorrectly = [this] {
        // Only Yes counts as printed correctly; any other way of ending the question counts as No.
        return Messages::askModeless(QStringLiteral("Did the checks print correctly?"), {}, Messages::Icon::Question,
                                     Messages::Buttons::YesNo, this)
               == Messages::Answer::Yes;
    };

    PayManyRun::Outcome out;
    {
        BusyCursor wait;
        out = PayManyRun::Run(CompanyDb::db(), inputs(), hooks);
        // Closes the last progress window before the notices are shown.
        shown.reset();
    }
    NoticeBox::show(out.notices);
    // Three ways to bring the window up to date. A voided run whose list still holds only needs
    // the rows read again, so the list is not built anew. If something was written or the list is
    // stale, everything is rebuilt. Otherwise at most the check number changes. An empty next
    // number leaves the box as it is in the first and last case.
    if (out.result == PayManyRun::Result::Voided && !out.listStale) {
        if (!out.nextCheckNo.isEmpty())
            box(FirstCheckNo)->setText(out.nextCheckNo);
        vendors_->reload();
    } else if (out.written || out.listStale) {
        // The list and the number show what is stored now: what posted is paid, what waits is left out.
        rebuildAfterRun(out.nextCheckNo);
    } else if (!out.nextCheckNo.isEmpty()) {
        box(FirstCheckNo)->setText(out.nextCheckNo);
    }
}

// Lists again after a run, with the next check number in its box. Given an empty number, as after
// settling a cut-off run, it asks CheckNumbers for the next one of the bank in the box; with no
// bank either, the box keeps its number.
void frm_AP_Pay_Many_Vendors::rebuildAfterRun(const QString& nextCheckNo)
{
    QString next = nextCheckNo;
    const QString bank = box(BankAccount)->text().trimmed();
    if (next.isEmpty() && !bank.isEmpty())
        next = CheckNumbers::Next(CompanyDb::db(), bank);
    if (!next.isEmpty())
        box(FirstCheckNo)->setText(next);
    rebuild();
    // The checks' viewer and the run's questions have come and gone: the keys are the window's again,
    // in its first box, whichever window the answers left active.
    if (vendors_->rowCount() == 0)
        WindowPlacement::FocusReturn::giveBackWithin(this);
}

// The button and the closing keys all come here, and close() leads to closeEvent, so the work done
// on closing stands in that one place.
void frm_AP_Pay_Many_Vendors::cmdClose1_Click()
{
    close();
}

void frm_AP_Pay_Many_Vendors::closeEvent(QCloseEvent* event)
{
    // The register of used check numbers follows the checks this window wrote.
    guarded([] { CheckNumbers::BuildRegister(CompanyDb::db()); });
    event->accept();
    QWidget::closeEvent(event);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/frm_Bank_Reconciliation.h"

#include "banking/BankRecGrid.h"
#include "banking/BankRecShown.h"
#include "banking/BankWidgets.h"
#include "common/NoticeBox.h"
#include "common/PostingShown.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/NumberInput.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/TallContents.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"
#include "reports/RunReport.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Drives a bank reconciliation window: the user enters a statement's figures, marks ledger items
// cleared, prints the result and then posts it. Typed text reaches the worksheet ws_ through
// readHeader, CalcRecTotals reckons from it, and showHeader, showTotals and showList carry ws_
// back to the screen, so handlers read the boxes before they calculate or redraw. Printing copies
// ws_ into printed_ and enables Post; posting goes ahead when ws_ still matches that copy, and
// then moves on to the bank's next statement. Closing asks first when boxes differ from shownWork_
// or items are marked cleared.
const QString kRecCaption = QStringLiteral("Bank Reconciliation");
const QString kReport = QStringLiteral("Bank_Reconciliation.htm");
const QString kPrintAgain = QStringLiteral("The reconciliation has changed since it was printed. Nothing was posted: print it "
                                           "again, then post what is printed.");

// The runner is a function-local static, made at the first call and shared by every window of this
// class. It stays empty until setReportRunner fills it, and cmdPrint_Click then falls back to
// Reports::RunReport.
frm_Bank_Reconciliation::ReportRunner& reportRunner()
{
    static frm_Bank_Reconciliation::ReportRunner runner;
    return runner;
}

QString money(const Money& m)
{
    return m.toCurrencyString();
}
// A missing amount becomes an empty string, so a statement balance not typed yet shows as a blank
// box and not as zero.
QString money(const std::optional<Money>& m)
{
    return m ? m->toCurrencyString() : QString();
}

} // namespace

const QString frm_Bank_Reconciliation::kCloseQuestion = QStringLiteral(
    "The reconciliation is not posted: the statement's figures typed and the items marked cleared are not kept when the window "
    "closes.\n\nClose the window anyway?");

// The order matters: build() makes the boxes and connects their names, the chart is read next, and
// LoadWorksheet comes last because filling the account boxes looks their names up in chart_. A
// failed chart read is reported and the window still opens, without those names.
frm_Bank_Reconciliation::frm_Bank_Reconciliation(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Bank_Reconciliation"));
    setWindowTitle(kRecCaption);
    EscapeCloses::install(this);
    // Closing destroys the window and its worksheet with it, which is why closeEvent asks before
    // it lets work go.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    try {
        for (const QSqlRecord& r :
             CompanyDb::db().rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name] FROM [GL Chart Of Accounts]")))
            chart_.insert(r.value(0).toString(), r.value(1).toString());
    } catch (const DbError& e) {
        Messages::show(e.text(), QString(), Messages::Icon::Critical);
    }
    LoadWorksheet();
}

frm_Bank_Reconciliation::~frm_Bank_Reconciliation() = default;

// Applies to all windows of this class, present and future. Passing an empty runner puts Print
// back on Reports::RunReport.
void frm_Bank_Reconciliation::setReportRunner(ReportRunner runner)
{
    reportRunner() = std::move(runner);
}

// Makes the widgets first and connects them at the end. The field, label and figure helpers file
// each widget under its enum index, and the rest of the class finds it by that index, so a box has
// to be made with field() before box() is asked for it.
void frm_Bank_Reconciliation::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    // A label and its box share an index, as with Bank or StartDate; the buddy loop near the end
    // of build() relies on that pairing. Indexes such as BankName have a label and no box: they
    // show the name of an account.
    const auto label = [this](int index, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("lblLabels(%1)").arg(index));
        lblLabels_[index] = l;
        return l;
    };
    const auto field = [this](int index) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
        txtFields_[index] = e;
        return e;
    };

    auto* head = new QGridLayout;
    head->addWidget(label(Bank, QStringLiteral("Bank Account:")), 0, 0);
    head->addWidget(field(Bank), 0, 1);
    auto* cmdBankAcct = BankWidgets::button(this, QStringLiteral("cmdBankAcct"), QStringLiteral("..."),
                                            QStringLiteral("Open account lookup form"));
    head->addWidget(cmdBankAcct, 0, 2);
    head->addWidget(label(BankName, QString()), 0, 3);
    head->addWidget(label(StatementBalance, QStringLiteral("Statement Balance:")), 1, 0);
    head->addWidget(field(StatementBalance), 1, 1);
    head->addWidget(label(StartDate, QStringLiteral("Stmt Start Date:")), 2, 0);
    head->addWidget(field(StartDate), 2, 1);
    auto* cmdDate0 = BankWidgets::button(this, QStringLiteral("cmdDate(0)"), QStringLiteral("..."));
    head->addWidget(cmdDate0, 2, 2);
    head->addWidget(label(EndDate, QStringLiteral("Stmt End Date:")), 3, 0);
    head->addWidget(field(EndDate), 3, 1);
    auto* cmdDate1 = BankWidgets::button(this, QStringLiteral("cmdDate(1)"), QStringLiteral("..."));
    head->addWidget(cmdDate1, 3, 2);
    head->setColumnStretch(3, 1);
    left->addLayout(head);

    // The statement's interest and charges: account, its name, pick button, amount.
    const auto statementLine = [&](const QString& caption, const QString& frameName, Box acctBox, AccountName nameLabel,
                                   const QString& buttonName, Box amountBox) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(frameName);
        auto* row = new QGridLayout(g);
        auto* accountLabel = new QLabel(QStringLiteral("Account:"), g);
        // field() creates and registers the box here, so the box() call that places it in the row
        // must come after this line. The amount box below follows the same order.
        accountLabel->setBuddy(field(acctBox));
        row->addWidget(accountLabel, 0, 0);
        row->addWidget(box(acctBox), 0, 1);
        auto* b = BankWidgets::button(this, buttonName, QStringLiteral("..."), QStringLiteral("Open account lookup form"));
        row->addWidget(b, 0, 2);
        row->addWidget(label(nameLabel, QString()), 0, 3);
        auto* amountLabel = new QLabel(QStringLiteral("Amount:"), g);
        amountLabel->setBuddy(field(amountBox));
        row->addWidget(amountLabel, 0, 4);
        row->addWidget(box(amountBox), 0, 5);
        row->setColumnStretch(3, 1);
        left->addWidget(g);
        return b;
    };
    auto* cmdEarned = statementLine(QStringLiteral("+ Interest Earned"), QStringLiteral("fraInterest"), InterestAccount,
                                    InterestAccountName, QStringLiteral("cmdbankAcctEarned"), Interest);
    auto* cmdCharges = statementLine(QStringLiteral("Bank Charges"), QStringLiteral("fraCharges"), ChargesAccount, ChargesAccountName,
                                     QStringLiteral("cmdBankAcctCharges"), ServiceCharge);

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* opts = new QHBoxLayout(frame1);
    const char* sides[] = {"Credit", "Debit"};
    // The index carries meaning: 0 is Credit and 1 is Debit, and optType_Click turns it into
    // debitShown_. The clicked signal comes from the user and not from setChecked, so
    // optType_Click can check the button itself without being called again.
    for (int i = 0; i < 2; ++i) {
        optType_[i] = new QRadioButton(QString::fromLatin1(sides[i]), frame1);
        optType_[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        opts->addWidget(optType_[i]);
        connect(optType_[i], &QRadioButton::clicked, this, [this, i] { optType_Click(i); });
    }
    opts->addStretch();
    left->addWidget(frame1);

    grdDataGrid_ = new QTableView(this);
    grdDataGrid_->setObjectName(QStringLiteral("grdDataGrid"));
    model_ = new BankRecGrid(this);
    grdDataGrid_->setModel(model_);
    // The cells are not edited in place. A mark changes through a click on the Cleared column or
    // the Space key, and both go through grdDataGrid_ButtonClick so that ws_ and the totals
    // follow.
    grdDataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 3 takes the spare width, so showList leaves it out of the columns it fits to their
    // contents.
    grdDataGrid_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    grdDataGrid_->setToolTip(QStringLiteral("Click a Cleared cell to mark the item cleared or open"));
    grdDataGrid_->setMinimumHeight(260);
    // Column 1 is the Cleared column. A click elsewhere just selects the row, so browsing the list
    // changes no mark.
    connect(grdDataGrid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == 1)
            grdDataGrid_ButtonClick(i.row());
    });
    // The table has the focus when a key is pressed in it, so the window sees the key first
    // through eventFilter.
    grdDataGrid_->installEventFilter(this);
    left->addWidget(grdDataGrid_, 1);
    columns->addLayout(left, 1);

    // The computed boxes, in the order the eye follows them.
    auto* figures = new QGroupBox(this);
    figures->setObjectName(QStringLiteral("fraTotals"));
    auto* fig = new QGridLayout(figures);
    // Both helpers below capture this counter by reference: a heading or a figure takes the
    // current row and moves on by one, so the order of the calls is the order on screen.
    int row = 0;
    const auto heading = [&](const QString& text) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(text), figures);
        fig->addWidget(l, row++, 0, 1, 2);
    };
    const auto figure = [&](int index, const QString& caption) {
        auto* l = new QLabel(caption, figures);
        l->setObjectName(QStringLiteral("lblTotals(%1)").arg(index));
        auto* e = new QLineEdit(figures);
        e->setObjectName(QStringLiteral("txtLabels(%1)").arg(index));
        e->setReadOnly(true);
        // The figures are computed, so they are kept out of the Tab order as well as read-only;
        // the focus moves among the boxes that can be typed in.
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(130);
        txtLabels_[index] = e;
        l->setBuddy(e);
        fig->addWidget(l, row, 0);
        fig->addWidget(e, row++, 1);
    };
    heading(QStringLiteral("Starting Balance"));
    figure(BookStart, QStringLiteral("Book:"));
    figure(BankStart, QStringLiteral("Bank:"));
    figure(TotalCredit, QStringLiteral("+ Total Credit:"));
    figure(TotalDebit, QStringLiteral("-  Total Debit:"));
    figure(PeriodBalance, QStringLiteral("Period Balance:"));
    figure(AdjustedBook, QStringLiteral("Adj. Book Balance"));
    figure(EndBook, QStringLiteral("End Book Balance"));
    figure(DebitOS, QStringLiteral("+ Debit O/S"));
    figure(CreditOS, QStringLiteral("-  Credit O/S"));
    figure(BankBalance, QStringLiteral("Bank Balance"));
    figure(StatementFigure, QStringLiteral("Stmt Balance"));
    figure(Unreconciled, QStringLiteral("Unreconciled"));
    figure(CreditsCleared, QStringLiteral("Credits Cleared"));
    figure(DebitsCleared, QStringLiteral("Debits Cleared"));
    // By now row is one past the last figure. Giving that empty row the stretch keeps the figures
    // together at the top when the window grows.
    fig->setRowStretch(row, 1);
    columns->addWidget(figures);
    outer->addLayout(columns, 1);
    // The statement, its items and the figures scroll on a screen too low for them; the buttons stay.
    TallContents::scrollWhenTall(this, outer, columns);

    auto* buttons = new QHBoxLayout;
    cmdPrint_ = BankWidgets::button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"), QStringLiteral("Print this form"));
    auto* cmdRecalc = BankWidgets::button(this, QStringLiteral("cmdRecalc"), QStringLiteral("R&ecalc"),
                                          QStringLiteral("Recalculate this form"));
    cmdPost_ = BankWidgets::button(this, QStringLiteral("cmdPost"), QStringLiteral("&Post"), QStringLiteral("Post this transaction"));
    // Post waits for the printed reconciliation: the window says so while it waits.
    lblPostHint_ = new QLabel(QStringLiteral("Print the reconciliation to enable Post."), this);
    lblPostHint_->setObjectName(QStringLiteral("lblPostHint"));
    // Comes after both cmdPost_ and lblPostHint_ are made, since setPostEnabled uses the two of
    // them.
    setPostEnabled(false);
    auto* cmdExit = BankWidgets::button(this, QStringLiteral("cmdExit"), QStringLiteral("Cl&ose")); // the record bar's Close has C
    for (QPushButton* b : {cmdPrint_, cmdRecalc, cmdPost_, cmdExit})
        buttons->addWidget(b);
    buttons->addWidget(lblPostHint_);
    buttons->addStretch();
    auto* picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* bar = new QHBoxLayout(picButtons);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* cmdAdd = BankWidgets::button(picButtons, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    auto* cmdUpdate = BankWidgets::button(picButtons, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    auto* cmdDelete = BankWidgets::button(picButtons, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    auto* cmdRefresh = BankWidgets::button(picButtons, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    auto* cmdClose = BankWidgets::button(picButtons, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdRefresh, cmdClose})
        bar->addWidget(b);
    buttons->addWidget(picButtons);
    outer->addLayout(buttons);

    const BankWidgets::StatusBox statBox = BankWidgets::statusBox(this, QStringLiteral("picStatBox"));
    lblStatus_ = statBox.nav.status;
    lblStatus_->setText(QStringLiteral("Record: 1 of 1"));
    outer->addWidget(statBox.frame);

    connect(cmdBankAcct, &QPushButton::clicked, this, [this] { cmdBankAcct_Click(); });
    connect(cmdEarned, &QPushButton::clicked, this, [this] { cmdbankAcctEarned_Click(); });
    connect(cmdCharges, &QPushButton::clicked, this, [this] { cmdBankAcctCharges_Click(); });
    connect(cmdDate0, &QPushButton::clicked, this, [this] { cmdDate_Click(0); });
    connect(cmdDate1, &QPushButton::clicked, this, [this] { cmdDate_Click(1); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdRecalc, &QPushButton::clicked, this, [this] { cmdRecalc_Click(); });
    connect(cmdPost_, &QPushButton::clicked, this, [this] { cmdPost_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // One header row: the navigation has nowhere to go.
    for (QPushButton* b : statBox.nav.buttons())
        connect(b, &QPushButton::clicked, this, [this] { lblStatus_->setText(QStringLiteral("Record: 1 of 1")); });

    // The names under the account boxes follow what is typed; the lists are not rebuilt for it.
    for (const auto& [boxNo, labelNo] :
         {std::pair{Bank, BankName}, std::pair{InterestAccount, InterestAccountName}, std::pair{ChargesAccount, ChargesAccountName}})
        connect(box(boxNo), &QLineEdit::textChanged, this,
                [this, l = labelNo](const QString& t) { lblLabels_[l]->setText(Get_NameGL(t)); });
    // What is typed is what is reconciled, or refused naming the box. An overdrawn account's statement ends
    // below zero; interest and charges are never negative.
    // Each box is named by its caption, to a screen reader and in what is said of it.
    for (Box i : {Bank, StatementBalance, StartDate, EndDate})
        lblLabels_[i]->setBuddy(box(i));
    NumberInput::watch(box(StatementBalance));
    NumberInput::watch(box(Interest), NumberInput::nonNegative(), QStringLiteral("Interest Earned"));
    NumberInput::watch(box(ServiceCharge), NumberInput::nonNegative(), QStringLiteral("Bank Charges"));
    // editingFinished also comes from Enter in a box nobody changed. amountLeft can bear that, as
    // it merely reformats and recalculates; dateLeft and bankLeft test isModified() first because
    // they load again.
    for (Box i : {StatementBalance, Interest, ServiceCharge})
        connect(box(i), &QLineEdit::editingFinished, this, [this, i] { amountLeft(i); });
    for (Box i : {EndDate, StartDate})
        connect(box(i), &QLineEdit::editingFinished, this, [this, i] { dateLeft(i); });
    connect(box(Bank), &QLineEdit::editingFinished, this, [this] { bankLeft(); });
    resize(1100, 700);
}

// Looks for an exact match in chart_, which the constructor filled, so typing does not query the
// database. An unknown, partial or empty number gives a single space, which blanks the label.
QString frm_Bank_Reconciliation::Get_NameGL(const QString& accountNo) const
{
    const auto it = chart_.constFind(accountNo);
    return it == chart_.cend() ? QStringLiteral(" ") : *it;
}

// Copies the boxes into the header of ws_ without recalculating. What cannot be read is handled by
// kind: an invalid date leaves the header's earlier date in place, an unreadable interest or
// charge leaves the earlier amount, and an empty statement balance becomes no value at all.
void frm_Bank_Reconciliation::readHeader()
{
    BankRecWorksheet::Header& h = ws_.header();
    h.bank = box(Bank)->text();
    h.interestAcct = box(InterestAccount)->text();
    h.serviceAcct = box(ChargesAccount)->text();
    if (const QDate d = DisplayText::parseDate(box(StartDate)->text()); d.isValid())
        h.startDate = d;
    if (const QDate d = DisplayText::parseDate(box(EndDate)->text()); d.isValid())
        h.cutoffDate = d;
    // Emptiness is tested before the text is parsed, so that a balance not typed yet stays
    // distinct from one of 0.00.
    h.statementBalance = box(StatementBalance)->text().trimmed().isEmpty() ? std::nullopt : NumberInput::amountOf(box(StatementBalance));
    h.interest = NumberInput::amountOf(box(Interest)).value_or(h.interest);
    h.serviceCharge = NumberInput::amountOf(box(ServiceCharge)).value_or(h.serviceCharge);
}

// While showing_ is set, amountLeft, dateLeft and bankLeft return at once, so filling the boxes
// cannot start another load. setText also clears a box's modified flag, so what is shown here does
// not later pass for something the user typed.
void frm_Bank_Reconciliation::showHeader()
{
    showing_ = true;
    const BankRecWorksheet::Header& h = ws_.header();
    box(Bank)->setText(h.bank);
    box(InterestAccount)->setText(h.interestAcct);
    box(ChargesAccount)->setText(h.serviceAcct);
    box(StartDate)->setText(h.startDate.toString(QStringLiteral("M/d/yyyy")));
    box(EndDate)->setText(h.cutoffDate.toString(QStringLiteral("M/d/yyyy")));
    box(StatementBalance)->setText(money(h.statementBalance));
    box(Interest)->setText(money(h.interest));
    box(ServiceCharge)->setText(money(h.serviceCharge));
    showing_ = false;
}

// Copies the totals held by ws_ and calculates nothing. The figures are found by their enum, so
// the order of this table is free and need not follow the screen.
void frm_Bank_Reconciliation::showTotals()
{
    const BankRecWorksheet::Totals& t = ws_.totals();
    const std::pair<Figure, QString> shown[] = {{BookStart, money(t.book)},
                                                {BankStart, money(t.bankStart)},
                                                {TotalCredit, money(t.totalCredit)},
                                                {TotalDebit, money(t.totalDebit)},
                                                {AdjustedBook, money(t.adjustedBook)},
                                                {DebitOS, money(t.debitOS)},
                                                {CreditOS, money(t.creditOS)},
                                                {BankBalance, money(t.bankBalance)},
                                                {StatementFigure, money(t.statement)},
                                                {Unreconciled, money(t.difference)},
                                                {EndBook, money(t.endBook)},
                                                {PeriodBalance, money(t.period)},
                                                {CreditsCleared, money(t.creditsCleared)},
                                                {DebitsCleared, money(t.debitsCleared)}};
    for (const auto& [i, text] : shown)
        txtLabels_[i]->setText(text);
}

// Fills the grid from the side debitShown_ names. Rows keep the order of the list in ws_, which
// grdDataGrid_ButtonClick depends on when it uses a grid row as an index into that list.
void frm_Bank_Reconciliation::showList()
{
    model_->show(debitShown_ ? ws_.debits() : ws_.credits());
    ColumnWidths::fit(grdDataGrid_, {0, 1, 2, 4, 5});
}

// Gathers the open items into ws_. With keepMarks the worksheet is read again with its ticks kept,
// otherwise it is loaded afresh; quiet holds back the notices about the bank and empty lists, but
// a database error is still logged. The callers go on to CalcRecTotals, and to showList where the
// grid must follow.
void frm_Bank_Reconciliation::LoadDetail(bool keepMarks, bool quiet)
{
    try {
        const BankRecWorksheet::Notices n = keepMarks ? ws_.Reload(CompanyDb::db()) : ws_.LoadDetail(CompanyDb::db());
        if (n.bankNotValid && !quiet)
            Messages::show(QStringLiteral("Bank account not valid!"), QStringLiteral("Error"));
        if (n.noCredits && !quiet)
            Messages::show(QStringLiteral("No open credit transactions for this bank!"));
        if (n.noDebits && !quiet)
            Messages::show(QStringLiteral("No open debit transactions for this bank!"));
    } catch (const DbError& e) {
        Utility_Module::LogError(kRecCaption, QStringLiteral("LoadDetail"), e, true);
    }
    // Shows the ledger balance for the moment; the CalcRecTotals that callers run next puts the
    // adjusted book balance in the same box.
    txtLabels_[AdjustedBook]->setText(money(ws_.totals().ledgerBalance));
}

// Works from the header in ws_, not from the boxes. Anything typed counts only after readHeader
// has run.
void frm_Bank_Reconciliation::CalcRecTotals()
{
    ws_.CalcRecTotals();
    showTotals();
}

// Starts over for the bank in the Bank box: new header, new lists, typed figures replaced. To keep
// the typed header use RefreshWorksheet, and to keep the ticks use cmdRecalc_Click.
void frm_Bank_Reconciliation::LoadWorksheet()
{
    BusyCursor busy;
    try {
        ws_.Start(CompanyDb::db(), box(Bank)->text(), Clock::today());
    } catch (const DbError& e) {
        Utility_Module::LogError(kRecCaption, QStringLiteral("Form_Open"), e, true);
    }
    showHeader();
    // Taken right after showHeader, before the user can type, as the baseline hasWork() compares
    // with. Taken any later, it could swallow typed figures and the window would close without
    // asking.
    shownWork_ = typedWork();
    LoadDetail();
    CalcRecTotals();
    // The side shown changes at every load; the first load shows the debits.
    optType_Click(optType_[1]->isChecked() ? 0 : 1);
}

// Loads the items again for the dates and bank in the boxes. Unlike LoadWorksheet it keeps the
// typed header and the side shown, and it leaves shownWork_ alone, so figures typed earlier still
// count as work at closing.
void frm_Bank_Reconciliation::RefreshWorksheet()
{
    // Must come before showHeader, which would otherwise write the old header over what was just
    // typed.
    readHeader();
    try {
        ws_.InitAccounts(CompanyDb::db());
    } catch (const DbError& e) {
        Utility_Module::LogError(kRecCaption, QStringLiteral("InitForm"), e, true);
    }
    showHeader();
    LoadDetail();
    CalcRecTotals();
    showList();
}

void frm_Bank_Reconciliation::optType_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    optType_[index]->setChecked(true);
    debitShown_ = index == 1;
    showList();
}

void frm_Bank_Reconciliation::grdDataGrid_ButtonClick(int row)
{
    // When the worksheet declines the toggle, the grid and totals are left as they are.
    if (!ws_.ToggleCleared(debitShown_, row))
        return;
    const auto& rows = debitShown_ ? ws_.debits() : ws_.credits();
    // Updates the one row instead of calling showList. The totals shown next are those
    // ToggleCleared left in ws_; CalcRecTotals is not run here.
    model_->setCleared(row, rows[row].cleared);
    showTotals();
}

// Rewrites a readable amount in currency form and recalculates. Unreadable text stays as typed so
// that it can be corrected, and an empty statement balance stays empty instead of turning into an
// amount.
void frm_Bank_Reconciliation::amountLeft(Box index)
{
    if (showing_)
        return;
    readHeader();
    const std::optional<Money> typed = NumberInput::amountOf(box(index));
    if (typed && !(index == StatementBalance && box(StatementBalance)->text().trimmed().isEmpty()))
        box(index)->setText(money(*typed));
    CalcRecTotals();
}

// Acts just when the user edited the date, since a refresh loads the lists again. For text that is
// no date, say "abc" over 1/1/2026, readHeader keeps 1/1/2026 and showHeader puts it back in the
// box.
void frm_Bank_Reconciliation::dateLeft(Box index)
{
    if (showing_ || !box(index)->isModified())
        return;
    // Cleared before the refresh: a notice shown during the load may take the focus and fire
    // editingFinished again, which would then start a second refresh.
    box(index)->setModified(false);
    RefreshWorksheet();
}

void frm_Bank_Reconciliation::bankLeft()
{
    if (showing_ || !box(Bank)->isModified())
        return;
    box(Bank)->setModified(false);
    // Retyping the same bank, or adding blanks around it, is no change. Without this test
    // LoadWorksheet would throw away the typed figures and ticks.
    if (box(Bank)->text().trimmed() == ws_.header().bank.trimmed())
        return;
    LoadWorksheet();
    // What was printed was of the other bank.
    setPostEnabled(false);
}

// Gives the boxes' contents in a fixed order and a uniform form, so two calls can be compared
// entry by entry. 1/5/2026 and 01/05/2026 both become 2026-01-05 and do not count as a change.
// Text that cannot be read is kept as it stands, so it does count.
QStringList frm_Bank_Reconciliation::typedWork() const
{
    QStringList out;
    for (Box i : {Bank, InterestAccount, ChargesAccount})
        out << box(i)->text().trimmed();
    for (Box i : {StartDate, EndDate}) {
        const QString text = box(i)->text().trimmed();
        const QDate d = DisplayText::parseDate(text);
        out << (d.isValid() ? d.toString(Qt::ISODate) : text);
    }
    // An empty statement balance is none typed yet, not a balance of zero.
    for (Box i : {StatementBalance, Interest, ServiceCharge}) {
        const QString text = box(i)->text().trimmed();
        const std::optional<Money> amount = text.isEmpty() ? std::nullopt : NumberInput::amountOf(box(i));
        out << (amount ? money(*amount) : text);
    }
    return out;
}

// Ticks are asked of ws_ separately because typedWork() covers just the boxes: a user who typed
// nothing but cleared one item still has work to lose.
bool frm_Bank_Reconciliation::hasWork() const
{
    return typedWork() != shownWork_ || !ws_.ClearedItems().isEmpty();
}

void frm_Bank_Reconciliation::closeEvent(QCloseEvent* event)
{
    // However it is closed (its Close buttons, Esc, Ctrl+F4, the title bar, the menu), once.
    if (!SaveOnClose::mayDrop(this, hasWork(), kCloseQuestion, kRecCaption)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Empties the boxes before the lookup opens, then starts the worksheet over for whatever the Bank
// box holds afterwards. Post is disabled as well, since the last print belongs to the earlier
// worksheet.
void frm_Bank_Reconciliation::cmdBankAcct_Click()
{
    for (const auto& [i, b] : txtFields_)
        b->clear();
    frm_LookupBankAccount::lookup(this, 41);
    box(Bank)->setFocus();
    LoadWorksheet();
    setPostEnabled(false);
}

// The account picked goes into the header through readHeader. The lists are not loaded again, so
// the ticks stay; the charges lookup below works the same way.
void frm_Bank_Reconciliation::cmdbankAcctEarned_Click()
{
    frm_LookupCOA::lookup(this, 16);
    box(InterestAccount)->setFocus();
    readHeader();
}

void frm_Bank_Reconciliation::cmdBankAcctCharges_Click()
{
    frm_LookupCOA::lookup(this, 17);
    box(ChargesAccount)->setFocus();
    readHeader();
}

void frm_Bank_Reconciliation::cmdDate_Click(int index)
{
    if (index == 0) {
        // The end date follows the start date shown before the pick, a month on.
        if (const QDate start = DisplayText::parseDate(box(StartDate)->text()); start.isValid())
            box(EndDate)->setText(start.addMonths(1).toString(QStringLiteral("MM/dd/yyyy")));
        Menu_Calendar::PickFor(1422);
    } else {
        Menu_Calendar::PickFor(1432);
    }
    box(EndDate)->setFocus();
    // Called outright because dateLeft ignores a box that is not marked modified, and setText
    // leaves the end date unmarked.
    RefreshWorksheet();
}

void frm_Bank_Reconciliation::cmdRecalc_Click()
{
    // Stops before readHeader, which would keep the earlier interest or charge for unreadable text
    // and so reckon with an amount other than the one on screen. Print and Post begin with the
    // same test.
    if (NumberInput::refuseFirst({box(StatementBalance), box(Interest), box(ServiceCharge)}))
        return;
    BusyCursor busy;
    readHeader();
    // The figures are gathered afresh; the items ticked off so far stay ticked.
    LoadDetail(true);
    CalcRecTotals();
    showList();
}

// Brings the window up to date with the database while keeping typed figures and ticks, without
// notices. printed_ is left alone on purpose of comparison: if an item has gone since the print,
// cmdPost_Click finds the difference.
void frm_Bank_Reconciliation::showStored()
{
    // Before a worksheet has been loaded there is nothing to read again.
    if (!ws_.loaded())
        return;
    readHeader();
    LoadDetail(true, true);
    CalcRecTotals();
    showList();
}

// The summary is written to the database before the report is run. If that write fails, the method
// returns before printed_ and Post change.
void frm_Bank_Reconciliation::cmdPrint_Click()
{
    if (NumberInput::refuseFirst({box(StatementBalance), box(Interest), box(ServiceCharge)}))
        return;
    readHeader();
    CalcRecTotals();
    try {
        BankRec_Module::WriteSummary(CompanyDb::db(), ws_);
    } catch (const DbError& e) {
        Messages::show(e.text(), QString(), Messages::Icon::Critical);
        return;
    }
    if (reportRunner())
        reportRunner()(kReport);
    else
        Reports::RunReport(kReport, false);
    // Copies the whole worksheet, so later ticks and figures change ws_ and not this record of
    // what was printed. cmdPost_Click compares the two.
    printed_ = ws_;
    setPostEnabled(true);
}

// Disabling also discards the printed copy, so the way back to Post is another Print. Enabling
// does not set printed_; the caller must have done so already.
void frm_Bank_Reconciliation::setPostEnabled(bool enabled)
{
    if (!enabled)
        printed_ = BankRecWorksheet();
    cmdPost_->setEnabled(enabled);
    lblPostHint_->setVisible(!enabled);
}

// Passes a series of gates in order: readable amounts, no refusal from BankRec_Module, and a
// worksheet equal to the printed one. Posting is tried only after all three, and a failure at the
// first two leaves Post enabled.
void frm_Bank_Reconciliation::cmdPost_Click()
{
    if (NumberInput::refuseFirst({box(StatementBalance), box(Interest), box(ServiceCharge)}))
        return;
    readHeader();
    CalcRecTotals();
    if (std::optional<Notice> why = BankRec_Module::Refusal(ws_)) {
        // A list read again since it was printed (the window came back to the front) may have lost an
        // item another workstation voided: the refusal says so.
        if (const QStringList changed = printed_.loaded() ? ws_.ChangesSince(printed_) : QStringList(); !changed.isEmpty())
            why->text += QStringLiteral("\r\r") + BankRec_Module::ItemsChangedText(changed);
        NoticeBox::show(*why);
        return;
    }
    // What is posted is what was printed: figures gathered again or typed since (a Recalc after a refusal,
    // a statement figure changed) are printed before they are posted.
    if (!ws_.SameAs(printed_)) {
        setPostEnabled(false);
        Messages::show(kPrintAgain, QStringLiteral("Error"), Messages::Icon::Warning);
        return;
    }
    BankRec_Module::Outcome out;
    {
        // The inner block ends the busy cursor before any notice is shown, so the user does not
        // answer a message under a wait cursor.
        BusyCursor busy;
        out = BankRec_Module::Post(CompanyDb::db(), ws_);
    }
    NoticeBox::show(out.notices);
    // The notices above have given the reasons by now. ws_ and printed_ are kept, so Post stays
    // enabled and can be tried again.
    if (!out) {
        Messages::show(LedgerMessages::kNotPosted);
        return;
    }
    Messages::show(LedgerMessages::kPosted);
    // The posted statement is done with: its cleared items would now count as cleared before, so its
    // figures no longer add up. The worksheet moves on to the bank's next statement, whose starting
    // balance is where the posted one ended; it cannot be posted until it is printed.
    StartNextStatement();
    setPostEnabled(false);
}

void frm_Bank_Reconciliation::StartNextStatement()
{
    // Read before ws_.Start, which makes a fresh header and would lose the posted cutoff date.
    const QDate start = ws_.header().cutoffDate.addDays(1);
    BusyCursor busy;
    try {
        ws_.Start(CompanyDb::db(), ws_.header().bank, Clock::today());
    } catch (const DbError& e) {
        Utility_Module::LogError(kRecCaption, QStringLiteral("Form_Open"), e, true);
    }
    ws_.header().startDate = start;
    // One month on and one day back closes the period. A cutoff of 1/31/2026 gives a start of
    // 2/1/2026 and an end of 2/28/2026; a cutoff of 1/15/2026 gives 1/16/2026 to 2/15/2026.
    ws_.header().cutoffDate = start.addMonths(1).addDays(-1);
    showHeader();
    // Taken after the new dates are shown, so dates the window filled in itself are not mistaken
    // for the user's work.
    shownWork_ = typedWork();
    LoadDetail();
    CalcRecTotals();
    // Draws the list directly, so the side the user was working on stays shown; LoadWorksheet
    // would switch it.
    showList();
}

void frm_Bank_Reconciliation::cmdAdd_Click()
{
    // A fresh header for the same bank: the typed figures and marks start over.
    LoadWorksheet();
    lblStatus_->setText(QStringLiteral("Record: 1 of 1"));
}

// Takes the typed figures into ws_ and reckons the totals. It stores nothing in the database and
// leaves the lists as they are.
void frm_Bank_Reconciliation::cmdUpdate_Click()
{
    readHeader();
    CalcRecTotals();
}

// Refuses in every case: the worksheet is a single header row, and nothing is removed.
void frm_Bank_Reconciliation::cmdDelete_Click()
{
    Messages::show(QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled"), QStringLiteral("Information"),
                   Messages::Icon::Information);
}

// Redraws the grid from ws_ without reading the database; Recalc is the button that gathers the
// items again.
void frm_Bank_Reconciliation::cmdRefresh_Click()
{
    showList();
}

// Space toggles the current row from whichever column is current, while a mouse click has to be on
// the Cleared column. Returning true keeps the table from acting on the key as well; other keys go
// on to it.
bool frm_Bank_Reconciliation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdDataGrid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = grdDataGrid_->currentIndex();
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid()) {
            grdDataGrid_ButtonClick(current.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm_Bank_Reconciliation::keyPressEvent(QKeyEvent* event)
{
    // The worksheet is one header row: the navigation keys, like the navigation buttons, show where it stands.
    if (NavigationKeys::moveFor(event->key(), event->modifiers())) {
        lblStatus_->setText(QStringLiteral("Record: 1 of 1"));
        return;
    }
    QWidget::keyPressEvent(event);
}

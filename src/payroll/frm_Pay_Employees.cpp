// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Pay_Employees.h"
#include "payroll/engine/PayCalculation.h"

#include "platform/ui/EscapeCloses.h"
#include "platform/ui/NumberInput.h"
#include "platform/ui/TabOrder.h"

#include "common/CompanyCreator.h"
#include "common/FormUnload.h"
#include "common/Primary_SUB.h"
#include "common/SetupControls.h"
#include "lookups/frm_LookupBankAccount.h"
#include "payroll/AccountNames.h"
#include "payroll/GridRecordset.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/engine/PaySelection.h"
#include "payroll/engine/PayrollCashAccount.h"
#include "payroll/engine/PayrollRegister.h"
#include "payroll/frm_PayrollItems.h"
#include "payroll/frm_Payroll_Preview.h"
#include "payroll/frm_Pyrl_Check_Detail.h"
#include "payroll/frm_Sales_Commission.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BoxRefusal.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FormState.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ProgressRun.h"
#include "posting/AccountBalances.h"
#include "posting/LedgerMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Runs the pay window: it lists employees, marks who is paid, calculates their checks and posts
// the payroll. The two combos decide which rows FillEmployeeGrid reads into rs_, and the grid
// model, the marks and the confirmations all work from that one recordset and its current row.
// Marking an employee or changing the hours of a marked one writes to the database, recalculates
// and reads the grid again. Create Payroll checks the dates, takes a snapshot of the rows shown,
// asks its questions, recalculates and only then posts. Most user actions run inside guarded(),
// which shows a database error and reads the stored state back.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// Turns a filter off. FillEmployeeGrid compares the combo text with it, so both lists must offer
// exactly this text.
const QString kAll = QStringLiteral("All");

// An empty or half typed box such as "03/0" gives an invalid QDate and no message; the caller has
// to deal with it.
QDate dateOf(const QLineEdit* box)
{
    return QDate::fromString(box->text().trimmed(), kDateFormat);
}

// The hook starts empty, and an empty hook means that checks cannot be printed from this window.
frm_Pay_Employees::PrintRun& printRunHook()
{
    static frm_Pay_Employees::PrintRun run;
    return run;
}

} // namespace

// Has to be set before a window is built: the constructor reads the hook once to enable Print
// Checks.
void frm_Pay_Employees::setPrintRun(PrintRun run)
{
    printRunHook() = std::move(run);
}

const frm_Pay_Employees::PrintRun& frm_Pay_Employees::printRun()
{
    return printRunHook();
}

// Builds the widgets, connects them, then loads. The load relies on the connections already being
// there, because setting the check date and the bank account fires the textChanged handlers that
// fill the notes and the bank labels.
frm_Pay_Employees::frm_Pay_Employees(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Pay_Employees"));
    setWindowTitle(QStringLiteral("Pay Employees"));

    auto* top = new QGridLayout;
    const char* dateCaptions[] = {"Check Date:", "Pay Period Starts:", "Pay Period Ends:"};
    QPushButton* cmdDate[3] = {};
    for (int i = 0; i < 3; ++i) {
        txtFieldsDate[i] = SetupControls::labelledBox(this, top, i, 0, QString::fromLatin1(dateCaptions[i]),
                                                      QStringLiteral("txtFieldsDate(%1)").arg(i));
        txtFieldsDate[i]->setMaximumWidth(120);
        BoxRefusal::watchDateBox(txtFieldsDate[i]);
        cmdDate[i] = SetupControls::pictureButton(this, QStringLiteral("cmdDate(%1)").arg(i));
        top->addWidget(cmdDate[i], i, 2);
        // The calendar writes the picked day into the box of its caller code.
        connect(cmdDate[i], &QPushButton::clicked, this, [this, i] {
            // A text set by code does not emit textEdited, so a picked date is noticed by
            // comparing the box before and after. Picking the same day, or none, does not count as
            // typing, and an earlier true is kept.
            const QString before = txtFieldsDate[i]->text();
            // The codes run with the box index: 1612 for the check date, 1613 for the period
            // start, 1614 for the period end.
            Menu_Calendar::PickFor(1612 + i);
            datesTyped_ = datesTyped_ || txtFieldsDate[i]->text() != before;
            // Box 0 is the check date, which has no part in the order of the period.
            if (i > 0)
                checkPeriodOrder();
        });
    }
    top->setColumnMinimumWidth(3, 24);
    txtFields = SetupControls::labelledBox(this, top, 0, 4, QStringLiteral("Bank Account:"), QStringLiteral("txtFields"));
    txtFields->setMaximumWidth(180);
    auto* cmdLookup = SetupControls::pictureButton(this, QStringLiteral("cmdLookup"));
    top->addWidget(cmdLookup, 0, 6);
    connect(cmdLookup, &QPushButton::clicked, this, [this] { cmdLookup_Click(); });
    lblNameBank = SetupControls::label(this, QStringLiteral("lblNameBank"), {});
    top->addWidget(lblNameBank, 1, 5, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Account Balance:"), this), 2, 4, Qt::AlignRight);
    lblAcctBal = SetupControls::label(this, QStringLiteral("lblAcctBal"), {});
    top->addWidget(lblAcctBal, 2, 5, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Checks to Print:"), this), 3, 4, Qt::AlignRight);
    lblCheckPrints = SetupControls::label(this, QStringLiteral("lblCheckPrints"), {});
    top->addWidget(lblCheckPrints, 3, 5, 1, 2);
    optCheck[0] = SetupControls::option(this, QStringLiteral("optCheck(0)"), QStringLiteral("Computer Checks"));
    optCheck[1] = SetupControls::option(this, QStringLiteral("optCheck(1)"), QStringLiteral("Manual Checks"));
    optCheck[1]->setChecked(true);
    top->addWidget(optCheck[0], 0, 7);
    top->addWidget(optCheck[1], 1, 7);
    top->setColumnStretch(7, 1);

    Combo1 = SetupControls::choiceList(this, QStringLiteral("Combo1"),
                                       {QStringLiteral("Weekly"), QStringLiteral("Biweekly"), QStringLiteral("SemiMonthly"),
                                        QStringLiteral("Monthly"), kAll});
    Combo2 = SetupControls::choiceList(this, QStringLiteral("Combo2"),
                                       {QStringLiteral("Salary"), QStringLiteral("Hourly"), QStringLiteral("Salary + Commission"),
                                        QStringLiteral("Commission"), QStringLiteral("PieceRate"), kAll});
    // Both filters start open. The combos are connected to activated, which only a user's choice
    // emits, so setting them here reads nothing.
    Combo1->setCurrentText(kAll);
    Combo2->setCurrentText(kAll);
    auto* select = SetupControls::button(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    auto* clear = SetupControls::button(this, QStringLiteral("CmdClear"), QStringLiteral("C&lear"));
    auto* paySelect = new QGroupBox(QStringLiteral("Pay Select"), this);
    auto* ps = new QHBoxLayout(paySelect);
    ps->addWidget(select);
    ps->addWidget(clear);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Pay Period:"), this));
    filters->addWidget(Combo1);
    filters->addWidget(new QLabel(QStringLiteral("Type:"), this));
    filters->addWidget(Combo2);
    filters->addWidget(paySelect);
    filters->addStretch();
    lblID = SetupControls::label(this, QStringLiteral("lblID"), {});
    lblName = SetupControls::label(this, QStringLiteral("lblName"), {});
    filters->addWidget(new QLabel(QStringLiteral("Emp ID:"), this));
    filters->addWidget(lblID);
    filters->addWidget(new QLabel(QStringLiteral("Name:"), this));
    filters->addWidget(lblName);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    model_ = new RecordsetModel(this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Column positions are used as plain numbers elsewhere: 2 is Hours in the cellUpdated handler,
    // 3 is Check Amount in the shown text and in readStandIns. Moving a column means changing
    // those too. PAYSHOWN is not a stored field; the select in FillEmployeeGrid makes it.
    model_->setColumns({
        GridColumn{QStringLiteral("PAY"), QStringLiteral("PAYSHOWN"), {}, true, true},
        GridColumn{QStringLiteral("Emp ID"), QStringLiteral("EMP ID"), {}, true},
        GridColumn{QStringLiteral("Hours"), QStringLiteral("LASTHOURS"), DisplayFormat::number(2), false, false, right,
                   NumberInput::nonNegative()},
        GridColumn{QStringLiteral("Check Amount"), QStringLiteral("NETCHECK"), DisplayFormat::currency(), true, false, right},
        GridColumn{QStringLiteral(" Pay Period"), QStringLiteral("PAYFREQUENCY"), {}, true},
        GridColumn{QStringLiteral("Type"), QStringLiteral("PAYTYPE"), {}, true},
        GridColumn{QStringLiteral("Paid Thru"), QStringLiteral("LASTDATE"), DisplayFormat::shortDate(), true, true},
    });
    model_->attach(grdDataGrid);
    grdDataGrid->setItemDelegate(new GridButtonDelegate(grdDataGrid, model_));
    grdDataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The clicked row and column are dropped: the handler works on the recordset's current row.
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int) { guarded([this] { grdDataGrid_ButtonClick(); }); });
    // Not wrapped in guarded() because hoursChanged catches its own database errors. Edits outside
    // the Hours column start no calculation.
    connect(model_, &RecordsetModel::cellUpdated, this, [this](int, int column) {
        if (column == 2)
            hoursChanged();
    });
    connect(model_, &RecordsetModel::currentCellChanged, this, [this] { guarded([this] { showCurrentEmployee(); }); });
    // Replaces the text of Check Amount alone, and only while there is something to warn about; in
    // the other cases an empty result hands the cell back to the model.
    model_->setShownText([this](int row, int column) -> std::optional<QString> {
        if (column != 3 || standIns_.isEmpty())
            return std::nullopt;
        const QString shown = checkAmountShown(row);
        return shown.isEmpty() ? std::nullopt : std::optional<QString>(shown);
    });
    lblStandIns = SetupControls::label(this, QStringLiteral("lblStandIns"), {});
    lblStandIns->setWordWrap(true);
    lblStandIns->hide();

    auto* create = SetupControls::button(this, QStringLiteral("cmdCreatePayroll"), QStringLiteral("Create &Payroll"));
    cmdPrintChecks = SetupControls::button(this, QStringLiteral("cmdPrintChecks"), QStringLiteral("Print C&hecks"));
    // Decided once, here; a hook set later does not enable the button of a window already open.
    cmdPrintChecks->setEnabled(bool(printRun()));
    auto* manual = SetupControls::button(this, QStringLiteral("cmdManualChecks"), QStringLiteral("&Manual Check"));
    auto* items = SetupControls::button(this, QStringLiteral("cmdPyrlItems"), QStringLiteral("Payroll &Items"));
    cmdCommissions = SetupControls::button(this, QStringLiteral("cmdCommissions"), QStringLiteral("C&ommissions"));
    auto* preview = SetupControls::button(this, QStringLiteral("cmdPreview"), QStringLiteral("Pre&view"));
    auto* closeButton = SetupControls::button(this, QStringLiteral("Close"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {create, cmdPrintChecks, manual, items, cmdCommissions, preview, closeButton})
        buttons->addWidget(b);
    connect(cmdPrintChecks, &QPushButton::clicked, this, [this] { cmdPrintChecks_Click(); });
    connect(manual, &QPushButton::clicked, this, [this] { cmdManualChecks_Click(); });
    connect(items, &QPushButton::clicked, this, [] { Forms::show<frm_PayrollItems>(); });
    connect(cmdCommissions, &QPushButton::clicked, this, [] { Forms::show<frm_Sales_Commission>(); });
    connect(preview, &QPushButton::clicked, this, [] { Forms::show<frm_Payroll_Preview>(); });

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(filters);
    v->addWidget(grdDataGrid, 1);
    v->addWidget(lblStandIns);
    v->addLayout(buttons);
    resize(sizeHint());

    connect(select, &QPushButton::clicked, this, [this] { guarded([this] { cmdSelect_Click(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { guarded([this] { CmdClear_Click(); }); });
    connect(create, &QPushButton::clicked, this, [this] { cmdCreatePayroll_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    connect(Combo1, &QComboBox::activated, this, [this] { guarded([this] { FillEmployeeGrid(); }); });
    connect(Combo2, &QComboBox::activated, this, [this] { guarded([this] { FillEmployeeGrid(); }); });
    // The period is checked once the user has left its two boxes: a date half typed is no date yet.
    for (int i : {1, 2}) {
        // Only typing sets the flag, so tabbing through untouched period boxes checks nothing.
        connect(txtFieldsDate[i], &QLineEdit::textEdited, this, [this] { periodEdited_ = true; });
        txtFieldsDate[i]->installEventFilter(this);
    }
    // Follows textChanged rather than textEdited, so an account set by the lookup or by the load
    // refreshes the name and balance as a typed one does.
    connect(txtFields, &QLineEdit::textChanged, this, [this] { guarded([this] { showBank(); }); });
    // Another check year: the marks of the amounts are that year's.
    connect(txtFieldsDate[0], &QLineEdit::textChanged, this, [this] { guarded([this] { readStandIns(); }); });

    // Every step of the load runs even when an earlier one fails.
    txtFieldsDate[0]->setText(Clock::today().toString(kDateFormat));
    try {
        FillEmployeeGrid();
    } catch (const DbError&) {
    }
    try {
        showChecksToPrint();
    } catch (const DbError&) {
    }
    try {
        // Setting the text fires showBank through the connection above. If no account is stored
        // the text does not change, no signal comes, and the bank labels stay blank.
        txtFields->setText(PayrollCashAccount::Read(CompanyDb::db()));
    } catch (const DbError&) {
    }
    // The dates are the window's own work: typed, they are asked about when it closes.
    for (QLineEdit* date : txtFieldsDate)
        connect(date, &QLineEdit::textEdited, this, [this] { datesTyped_ = true; });
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    EscapeCloses::install(this);
}

// Only detaches the model, so that it does not refer to the recordset while the window's children
// go.
frm_Pay_Employees::~frm_Pay_Employees()
{
    model_->setRecordset(nullptr);
}

// An empty result means the user has already been told why, so callers just return. A blank box
// gets a plain message, while text that is no date is refused at the box itself.
std::optional<int> frm_Pay_Employees::checkYear() const
{
    // The year picks the withholding table: a check date that is none refuses the calculation rather
    // than taking the clock's year in its place.
    const QDate d = checkDate();
    if (d.isValid())
        return d.year();
    QLineEdit* box = txtFieldsDate[0];
    if (box->text().trimmed().isEmpty())
        Messages::show(NoCheckDateText(), {}, Messages::Icon::Information);
    else
        BoxRefusal::refuse(box, BoxRefusal::notADate(box->text(), BoxRefusal::captionOf(box)));
    return std::nullopt;
}

QString frm_Pay_Employees::NoCheckDateText()
{
    return QStringLiteral("Enter a check date.");
}

// An empty string stands for no current row; callers test for that instead of checking rs_ again.
QString frm_Pay_Employees::currentEmployee() const
{
    return rs_ && rs_->hasCurrent() ? rs_->text(QStringLiteral("EMP ID")) : QString();
}

// Builds the select from the two combos, reopens rs_ on it and goes back to the employee who was
// current. Database errors go to the caller.
void frm_Pay_Employees::FillEmployeeGrid()
{
    // A mark that is neither 1 nor 0, a null included, shows as N/A. The button and hours handlers
    // compare this text, so Yes and No must keep their spelling here and there.
    QString sql = QStringLiteral("SELECT CASE WHEN [PAY] = 1 THEN 'Yes' WHEN [PAY] = 0 THEN 'No' ELSE 'N/A' END AS [PAYSHOWN], * "
                                 "FROM [Pyrl - Employee Data]");
    QStringList where;
    QVariantList params;
    // Conditions and parameters are added in step, since the placeholders are bound by position.
    // Weekly with Hourly gives "[PAYFREQUENCY] = ? AND [PAYTYPE] = ?" and the values Weekly,
    // Hourly.
    if (Combo1->currentText() != kAll) {
        where << QStringLiteral("[PAYFREQUENCY] = ?");
        params << Combo1->currentText();
    }
    if (Combo2->currentText() != kAll) {
        where << QStringLiteral("[PAYTYPE] = ?");
        params << Combo2->currentText();
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY [EMP ID]");
    // Read before the reopen, which replaces the rows and with them the current position.
    const QString keep = currentEmployee();
    Recordset::Options o;
    o.source = sql;
    o.params = params;
    o.updateTable = QStringLiteral("Pyrl - Employee Data");
    GridRecordset::reopen(rs_, model_, CompanyDb::db(), this, o);
    // Needs the new rows, as it looks for a marked check amount among them. It reads by row index
    // and does not move the position.
    readStandIns();
    // Walks the one-based positions to the employee kept. If that is row 3 of 5, the loop stops on
    // 3; if the employee has been filtered out, row 5 fails to match and the position returns to
    // the first row. With nothing to keep, the loop does not run.
    for (int r = 1; !keep.isEmpty() && r <= rs_->recordCount(); ++r) {
        rs_->setAbsolutePosition(r);
        if (rs_->text(QStringLiteral("EMP ID")) == keep)
            break;
        if (r == rs_->recordCount())
            rs_->moveFirst();
    }
    applyCommissionSetting();
    showCurrentEmployee();
}

// Called on every refill, so a commission setting changed elsewhere reaches the button the next
// time the grid is read.
void frm_Pay_Employees::applyCommissionSetting()
{
    Database& db = CompanyDb::db();
    const PayrollRegister::CommissionChoice choice = PayrollRegister::CommissionsChosen(db);
    // Without a settings record the button keeps its state and no commissions are selected.
    if (choice == PayrollRegister::CommissionChoice::NoSettings)
        return;
    cmdCommissions->setEnabled(choice == PayrollRegister::CommissionChoice::ByHand);
    PayrollRegister::SelectCommissionsIfAllArePaid(db);
}

QString frm_Pay_Employees::periodStartText() const
{
    return txtFieldsDate[1]->text();
}

QString frm_Pay_Employees::periodEndText() const
{
    return txtFieldsDate[2]->text();
}

// For refreshes that no other message precedes: a failure is shown to the user.
void frm_Pay_Employees::showStored()
{
    try {
        readStored();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

// For use after an error has been shown: a second failure, often from the same cause, adds no
// second message.
void frm_Pay_Employees::showStoredQuietly()
{
    try {
        readStored();
    } catch (const DbError&) {
    }
}

// Refreshes the check total, the bank and the grid as independent steps. If the grid read fails as
// well, its own error leaves in place of the one held back.
void frm_Pay_Employees::readStored()
{
    // The grid is read again even when the checks to print cannot be; the failure is the caller's to say.
    std::exception_ptr failed;
    try {
        showChecksToPrint();
        // The checks posted from the bank: its balance as it is now.
        showBank();
    } catch (const DbError&) {
        // Holding the exception itself lets the later rethrow keep its type, which the callers'
        // DbError handlers need.
        failed = std::current_exception();
    }
    // A refill reopens the recordset and would throw away the value being typed, so the grid waits
    // for a later refresh.
    if (!typing())
        FillEmployeeGrid();
    if (failed)
        std::rethrow_exception(failed);
}

bool frm_Pay_Employees::typing() const
{
    // A cell editor has the focus inside the grid while a value is typed.
    const QWidget* focus = QApplication::focusWidget();
    // Focus on the grid itself is not typing. The second half catches an edit that has left its
    // editor but is not yet written to the row.
    return (focus && focus != grdDataGrid && grdDataGrid->isAncestorOf(focus)) || (rs_ && rs_->editMode() != Recordset::EditMode::None);
}

// Reads the grid again without asking typing(), unlike readStored, because a calculation or
// posting has just changed the stored rows. Errors go to the caller.
void frm_Pay_Employees::showSaved()
{
    FillEmployeeGrid();
    showChecksToPrint();
}

// Takes down each listed employee with mark and hours as the user sees them. Create Payroll hands
// this list to the posting, so it has to be taken before the questions are asked.
QList<PayrollRegister::Shown> frm_Pay_Employees::shownMarks() const
{
    QList<PayrollRegister::Shown> shown;
    if (!rs_ || rs_->recordCount() <= 0)
        return shown;
    // The walk below moves the current row, which the grid and currentEmployee share, so the
    // position is put back afterwards.
    const int at = rs_->absolutePosition();
    for (int r = 1; r <= rs_->recordCount(); ++r) {
        rs_->setAbsolutePosition(r);
        // A null mark converts to 0 and counts as not paid, just like No.
        shown << PayrollRegister::Shown{rs_->text(QStringLiteral("EMP ID")), rs_->value(QStringLiteral("PAY")).toInt() == 1,
                                        rs_->value(QStringLiteral("LASTHOURS")).toDouble()};
    }
    if (at > 0)
        rs_->setAbsolutePosition(at);
    return shown;
}

// Renews the check total and the bank balance but leaves the grid alone, so an edit under way is
// not disturbed.
void frm_Pay_Employees::RefreshChecksToPrint()
{
    try {
        showChecksToPrint();
        // The checks posted from the bank: its balance as it is now.
        showBank();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

bool frm_Pay_Employees::computerChecks() const
{
    return optCheck[0]->isChecked();
}

QString frm_Pay_Employees::bankAccountText() const
{
    return txtFields->text();
}

QDate frm_Pay_Employees::checkDate() const
{
    // Read as the box reads it.
    return DisplayText::parseDate(txtFieldsDate[0]->text());
}

QString frm_Pay_Employees::checkDateText() const
{
    return txtFieldsDate[0]->text();
}

void frm_Pay_Employees::cmdPrintChecks_Click()
{
    // Calling an empty std::function would throw, so the hook is tested here as well as when the
    // button was enabled.
    if (printRun())
        printRun()(*this);
}

void frm_Pay_Employees::cmdManualChecks_Click()
{
    // The period returned is not kept; it only decides whether the check window opens.
    if (!PayrollWidgets::payPeriod(txtFieldsDate[1]->text(), txtFieldsDate[2]->text(), Messages::Icon::None))
        return;
    Forms::show<frm_Pyrl_Check_Detail>();
}

void frm_Pay_Employees::cmdLookup_Click()
{
    // The lookup writes its choice into the bank box, which is why the box is read only after it
    // returns. A lookup without a choice, or a blank box, keeps nothing.
    if (!frm_LookupBankAccount::lookup(this, 42) || txtFields->text().trimmed().isEmpty())
        return;
    try {
        // The chosen account becomes the payroll's cash account; a typed number does not.
        PayrollCashAccount::Keep(CompanyDb::db(), txtFields->text());
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

// Fills the labels beside the filters. The name comes from a different table than the grid rows,
// so it takes a query of its own each time the row changes.
void frm_Pay_Employees::showCurrentEmployee()
{
    const QString id = currentEmployee();
    if (id.isEmpty())
        return;
    lblID->setText(id);
    const QVariant name = CompanyDb::db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = ?"), {id});
    // A missing or null name shows as a single space.
    lblName->setText(name.isValid() && !name.isNull() ? name.toString() : QStringLiteral(" "));
}

// Adds up the unprinted checks and keeps the same list in checksShown_, so the total on screen and
// the list kept belong together.
void frm_Pay_Employees::showChecksToPrint()
{
    // The sum and the checks the print run is given come from one read.
    const QList<PayrollCheckRun::ShownCheck> checks = PayrollCheckRun::ChecksToPrint(CompanyDb::db());
    // The sum turns empty once an addition goes out of range, and the loop then adds nothing more.
    // Checks of 500.00 and 250.25 give 750.25.
    std::optional<Money> sum = Money();
    for (const PayrollCheckRun::ShownCheck& c : checks)
        if (sum)
            sum = sum->plus(c.netPay);
    // Thrown before checksShown_ and the label are touched, so the previous list and its total
    // remain a matching pair.
    if (!sum)
        throw DbError(DbError::Kind::Other, LedgerMessages::kAmountOutOfRange);
    checksShown_ = checks;
    if (!checks.isEmpty())
        lblCheckPrints->setText(sum->toCurrencyString());
    else if (!lblCheckPrints->text().trimmed().isEmpty())
        lblCheckPrints->setText(Money().toCurrencyString()); // every check printed: the old sum must not stay
}

// Reads the chart and the balance afresh on each call, so it serves a changed account as well as
// new postings. With an empty chart the name is blank, and an account without a balance shows a
// space.
void frm_Pay_Employees::showBank()
{
    AccountNames chart;
    chart.load(CompanyDb::db());
    lblNameBank->setText(chart.isEmpty() ? QString() : chart.name(txtFields->text()));
    const std::optional<Money> balance = AccountBalances::balanceOf(CompanyDb::db(), txtFields->text());
    lblAcctBal->setText(balance ? balance->toNumberString() : QStringLiteral(" "));
}

// Watches the two period boxes to find out when the user has left them both. It only observes:
// every event is passed on to the base class.
bool frm_Pay_Employees::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == txtFieldsDate[1] || watched == txtFieldsDate[2])) {
        // The cast holds because the event type has just been tested as FocusOut.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another program or opening a menu does not leave the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                // Asked one turn of the event loop later, when the new focus is settled. Tabbing
                // from start to end finds the end box focused and checks nothing; periodEdited_
                // stays set, so leaving the end box then runs the check.
                const QWidget* now = QApplication::focusWidget();
                // A window closing meanwhile keeps its dates for the next showing, unchecked.
                if (periodEdited_ && isVisible() && now != txtFieldsDate[1] && now != txtFieldsDate[2])
                    checkPeriodOrder();
            });
    }
    return QWidget::eventFilter(watched, event);
}

QString frm_Pay_Employees::PrintingText()
{
    return QStringLiteral("The checks just printed are waiting for the answer whether they printed correctly. Answer it "
                          "before closing Pay Employees or the company.");
}

QString frm_Pay_Employees::ClosingQuestion()
{
    return QStringLiteral("The dates typed have not been used by Create Payroll: they are lost when the window closes.\n\n"
                          "Close Pay Employees anyway?");
}

// Refuses outright while a print run waits, then asks about unused dates, and last makes the
// closing writes. A refusal at either of the first two leaves the window and its data as they
// were.
void frm_Pay_Employees::closeEvent(QCloseEvent* event)
{
    if (printing_) {
        Messages::show(PrintingText(), {}, Messages::Icon::Information);
        event->ignore();
        return;
    }
    // However it is closed (Close, Esc, the menu, Close All, the company or the program going), dates
    // typed and not yet used are asked about, once; No keeps the window as it is.
    if (datesTyped_ && !gClosingAllForms
        && Messages::show(ClosingQuestion(), QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo,
                          Messages::Answer::No, this)
               != Messages::Answer::Yes) {
        event->ignore();
        return;
    }
    // The checklist flag needs both the open recordset and the company database; if the company
    // has already been closed, the window goes without writing.
    if (rs_ && rs_->isOpen() && CompanyDb::isOpen())
        FormUnload::lastWrites(this, &CompanyDb::db(),
                               [this](Database& db) { Primary_SUB::SetChecklistFlag(db, *rs_, QStringLiteral("Payroll"), 0); });
    QWidget::closeEvent(event);
}

void frm_Pay_Employees::checkPeriodOrder()
{
    // Cleared before the check, so that moving the focus here does not start a second check for
    // the same edit. Only new typing asks for another.
    periodEdited_ = false;
    // The dates stay as typed: the user mends the one that is wrong, and the pay run refuses them meanwhile.
    if (!PayrollWidgets::periodInOrder(dateOf(txtFieldsDate[1]), dateOf(txtFieldsDate[2])))
        txtFieldsDate[2]->setFocus(Qt::OtherFocusReason);
}

// Common wrapper for slots: a database error must not escape into the Qt event loop. Other
// exceptions are not caught here.
void frm_Pay_Employees::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        // The action may have stopped half way, so the window is read back from what is stored.
        showStoredQuietly();
    }
}

// Calculates either all employees or the current one, reports the messages and refreshes the
// window. False means that no check date could be read, the run itself was not ok, or the database
// failed; the user has then been told of the date or the database error.
bool frm_Pay_Employees::calcPayroll(bool allEmployees, ProgressRun* progress)
{
    const std::optional<int> year = checkYear();
    if (!year)
        return false;
    try {
        // No employee means no restriction, so a full run is not limited to the rows the combos
        // list.
        const std::optional<QString> only = allEmployees ? std::nullopt : std::optional<QString>(currentEmployee());
        const PayrollRegister::RunResult r = PayrollRegister::CalcPayroll(CompanyDb::db(), only, *year,
                                                                          progress ? progress->callback() : ProgressFn());
        // Ends the progress display before the messages are shown.
        if (progress)
            progress->finish();
        PayrollWidgets::tell(r.messages);
        // A single employee who could not be calculated is handed on for unmarking. This comes
        // before showSaved, so the refilled grid already shows the resulting mark.
        if (!allEmployees)
            PayrollRegister::UnmarkWhenNotCalculated(CompanyDb::db(), currentEmployee(), r);
        showSaved();
        return r.ok;
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        return false;
    }
}

// Marks every listed employee and calculates at once, so the amounts in the grid follow the marks.
void frm_Pay_Employees::cmdSelect_Click()
{
    if (!rs_ || !rs_->hasCurrent())
        return;
    // Tested before any mark is written: a click refused for a running calculation or an
    // unreadable check date changes nothing.
    if (ProgressRun::underWay() || !checkYear())
        return;
    BusyCursor busy;
    PaySelection::mark(CompanyDb::db(), listedEmployees(), true);
    // Collecting the employees left the recordset on its last row.
    rs_->moveFirst();
    // The calculation is one transaction: stopped, it writes nothing.
    ProgressRun progress(this, QStringLiteral("Calculating the payroll..."), ProgressRun::Stopping::Cancellable);
    calcPayroll(true, &progress);
}

// Unmarks the listed employees only; those hidden by the filters keep their marks. Nothing needs
// calculating, so a refill is enough.
void frm_Pay_Employees::CmdClear_Click()
{
    if (!rs_ || !rs_->hasCurrent())
        return;
    PaySelection::mark(CompanyDb::db(), listedEmployees(), false);
    // Makes the first employee the one that the refill looks up again, not the last row reached
    // while collecting.
    rs_->moveFirst();
    FillEmployeeGrid();
    rs_->moveFirst();
}

// Callers must have checked rs_, and must set the position again: the walk ends on the last row.
// The filters are already part of the recordset, so these are just the rows shown.
QStringList frm_Pay_Employees::listedEmployees()
{
    QStringList ids;
    for (int r = 1; r <= rs_->recordCount(); ++r) {
        rs_->setAbsolutePosition(r);
        ids << rs_->text(QStringLiteral("EMP ID"));
    }
    return ids;
}

// Toggles the pay mark of the current employee and lets the grid be read again by whichever branch
// runs.
void frm_Pay_Employees::grdDataGrid_ButtonClick()
{
    const QString id = currentEmployee();
    if (id.isEmpty())
        return;
    // Only No turns into a mark. Both Yes and N/A are written as not paid.
    const bool pay = rs_->text(QStringLiteral("PAYSHOWN")) == QLatin1String("No");
    // A mark is calculated at once: not before the check date can be read.
    if (pay && !checkYear())
        return;
    PaySelection::mark(CompanyDb::db(), {id}, pay);
    // Marking refreshes the grid through calcPayroll; unmarking calculates nothing and so refills
    // the grid itself.
    if (pay)
        calcPayroll(false);
    else
        FillEmployeeGrid();
}

void frm_Pay_Employees::hoursChanged()
{
    try {
        // The hours must be stored before anything is calculated, since the calculation is given
        // only the database and the employee. If the row cannot be saved, nothing further runs.
        model_->updateCurrentRow();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        return;
    }
    // The check amount of a marked employee would no longer fit the new hours, so it is worked out
    // at once. For others a refresh is enough.
    if (rs_ && rs_->hasCurrent() && rs_->text(QStringLiteral("PAYSHOWN")) == QLatin1String("Yes")) {
        calcPayroll(false);
        return;
    }
    // Saved: what other workstations changed shows too, once the grid has finished taking the edit.
    QTimer::singleShot(0, this, [this] { showStored(); });
}

// Goes from the cheap checks to the lasting step: dates, snapshot, questions, recalculation,
// posting. Any refusal before the recalculation leaves the stored data as it was.
void frm_Pay_Employees::cmdCreatePayroll_Click()
{
    const auto period = PayrollWidgets::payPeriod(txtFieldsDate[1]->text(), txtFieldsDate[2]->text(), Messages::Icon::Information);
    if (!period)
        return;
    const auto [start, end] = *period;
    const std::optional<int> year = checkYear();
    if (!year)
        return;
    // What the user pays is what the grid shows: a change made elsewhere meanwhile refuses the run.
    const QList<PayrollRegister::Shown> shown = shownMarks();
    // Asked in this order and stopped at the first No, so a declined question is not followed by
    // the next one.
    if (!hoursConfirmed() || !tableYearConfirmed(*year) || !ratesConfirmed(*year))
        return;
    if (!Messages::confirm(QStringLiteral("Are You Sure?"), {}))
        return;
    // Tested after the questions, because another run may have started while they were open.
    if (ProgressRun::underWay())
        return;
    BusyCursor busy;
    // Recalculates only the current employee; a result that is not ok stops here, before anything
    // is posted.
    if (!calcPayroll(false))
        return;
    try {
        // The run is one transaction: stopped, it writes nothing.
        ProgressRun progress(this, QStringLiteral("Creating the payroll..."), ProgressRun::Stopping::Cancellable);
        // Posts with the dates, year and rows taken before the questions, not with whatever the
        // window holds by now.
        const PayrollRegister::RunResult r = PayrollRegister::PostToRegister(CompanyDb::db(), start, end, *year, shown,
                                                                             progress.callback());
        // Closed before the messages appear. If the posting throws, the progress object is
        // destroyed on leaving the try block, so the error is not shown behind it.
        progress.finish();
        // The checks hold the dates now.
        if (r.ok)
            datesTyped_ = false;
        PayrollWidgets::tell(r.messages);
        showSaved();
    } catch (const DbError& e) {
        // The run is one transaction: nothing of it was written.
        PayrollWidgets::showError(e);
    }
}

bool frm_Pay_Employees::hoursConfirmed()
{
    // With no rows there is nothing to question, so the run may go on.
    if (!rs_ || rs_->recordCount() <= 0)
        return true;
    // More hours than the pay period holds can only be a slip (1,000 hours in a week): asked of each such
    // check before anything is made.
    QStringList over;
    // Kept because the walk moves the shared current row, and the recalculation that follows works
    // on that row.
    const int at = rs_->absolutePosition();
    for (int r = 1; r <= rs_->recordCount(); ++r) {
        rs_->setAbsolutePosition(r);
        if (rs_->value(QStringLiteral("PAY")).toInt() != 1)
            continue;
        const QString frequency = rs_->text(QStringLiteral("PAYFREQUENCY"));
        const double hours = rs_->value(QStringLiteral("LASTHOURS")).toDouble();
        // A frequency without a known limit is not questioned, and hours equal to the limit pass.
        // If a period held 40, 40.00 would go through and 40.01 would be listed.
        if (const std::optional<double> most = PayCalculation::HoursInPeriod(frequency); most && hours > *most)
            over << QStringLiteral("%1: %2 hours, where a %3 pay period holds %4")
                        .arg(rs_->text(QStringLiteral("EMP ID")), QLocale(QLocale::English).toString(hours, 'f', 2), frequency,
                             QString::number(*most));
    }
    if (at > 0)
        rs_->setAbsolutePosition(at);
    if (over.isEmpty())
        return true;
    // One question covers the whole list, so a single Yes accepts every check in it.
    return Messages::confirm(QStringLiteral("These checks pay more hours than their pay period holds:\r\r")
                                 + over.join(QStringLiteral("\r")) + QStringLiteral("\r\rCreate the payroll with these hours?"),
                             QStringLiteral("Hours"), Messages::Icon::Warning);
}

bool frm_Pay_Employees::ratesConfirmed(int year)
{
    // A new company's figures, or last year's, work out to checks that look right: asked before anything
    // is made, on a plain read, so that nothing waits open on the answer.
    QStringList left;
    try {
        left = CompanyCreator::payrollRatesUnconfirmed(CompanyDb::db(), year);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        // A failed read counts as a No: the payroll is not created on rates that could not be
        // checked.
        return false;
    }
    if (left.isEmpty())
        return true;
    // Payroll Setup's Update confirms the figures for the year it is pressed in: only then is it the way.
    const QString confirming = year == Clock::today().year()
                                   ? QStringLiteral("Press Update in Payroll Setup once they are right for %1. ").arg(year)
                                   : QStringLiteral("Payroll Setup's Update confirms them for %1 only. ").arg(Clock::today().year());
    // The hint depends on the clock, not only on the check. For a January check created in
    // December, pressing Update would confirm the old year, so the text says which year it covers.
    return Messages::confirm(QStringLiteral("The payroll rates and wage bases in Payroll Setup have not been confirmed for %1: ").arg(year)
                                 + left.join(QStringLiteral(", ")) + QStringLiteral(".\r\r") + confirming
                                 + QStringLiteral("Create the checks with them?"),
                             QStringLiteral("Payroll Rates"), Messages::Icon::Warning);
}

// Asks only when the tax table belongs to another year than the check. As with the rates, a table
// that cannot be read stops the run.
bool frm_Pay_Employees::tableYearConfirmed(int year)
{
    std::optional<QString> other;
    try {
        other = PayrollRegister::OtherYearsTable(CompanyDb::db(), year);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        return false;
    }
    if (!other)
        return true;
    // The text returned by the lookup is itself the opening of the question.
    return Messages::confirm(*other + QStringLiteral("\r\rCreate the checks with them?"), QStringLiteral("Tax Table"),
                             Messages::Icon::Warning);
}

// Works out why the amounts shown may not be final for the check year, then updates the note below
// the grid and the marks in it. Runs on each refill and on each change of the check date.
void frm_Pay_Employees::readStandIns()
{
    // Emptied first, so an unreadable check date leaves no reasons and therefore no marks.
    standIns_.clear();
    const QDate date = checkDate();
    if (date.isValid()) {
        Database& db = CompanyDb::db();
        if (!CompanyCreator::payrollRatesUnconfirmed(db, date.year()).isEmpty())
            standIns_ << QStringLiteral("payroll rates and wage bases not confirmed for %1 in Payroll Setup").arg(date.year());
        if (PayrollRegister::OtherYearsTable(db, date.year()))
            standIns_ << QStringLiteral("a tax table of another year than %1").arg(date.year());
    }
    bool marked = false;
    // The note explains the asterisks, so it appears only if at least one row carries one; the
    // search stops at the first.
    for (int r = 0; rs_ && !standIns_.isEmpty() && r < rs_->recordCount() && !marked; ++r)
        marked = !checkAmountShown(r).isEmpty();
    // Two reasons are joined into one sentence: "* Check amounts figured on payroll rates ... and
    // a tax table of another year than 2026."
    lblStandIns->setText(marked ? QStringLiteral("* Check amounts figured on ") + standIns_.join(QStringLiteral(" and ")) + QLatin1Char('.')
                                : QString());
    lblStandIns->setVisible(marked);
    // The marks are made when a cell is drawn and are not stored in the model, so the view has to
    // be told to draw column 3 again. Without rows there is no valid index to give.
    if (model_->rowCount() > 0)
        emit model_->dataChanged(model_->index(0, 3), model_->index(model_->rowCount() - 1, 3));
}

// Gives the marked text for one row, or an empty string where no mark belongs. The row counts from
// zero, unlike the recordset's positions, and valueAt leaves the current row alone, which matters
// because this runs while the grid is drawing.
QString frm_Pay_Employees::checkAmountShown(int row) const
{
    // The amounts a Create Payroll would pay: those of the employees marked to pay.
    if (!rs_ || row < 0 || row >= rs_->recordCount())
        return {};
    const QVariant pay = rs_->valueAt(row, rs_->fieldIndex(QStringLiteral("PAY")));
    const QVariant net = rs_->valueAt(row, rs_->fieldIndex(QStringLiteral("NETCHECK")));
    // An employee not marked to pay, or one without a calculated amount, keeps the model's plain
    // text.
    if (pay.toInt() != 1 || net.isNull() || !net.isValid())
        return {};
    return Money::fromStored(net).toCurrencyString() + QStringLiteral(" *");
}

QSize frm_Pay_Employees::sizeHint() const
{
    // Room for the employee shown beside the filters, and a page of employees.
    return QSize(1000, 620);
}

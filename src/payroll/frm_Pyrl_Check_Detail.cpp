// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Pyrl_Check_Detail.h"

#include "companydata/CompanySettings.h"

#include "common/SetupControls.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupGL.h"
#include "payroll/EmployeeItemGrid.h"
#include "payroll/EmployeeItemList.h"
#include "payroll/GridRecordset.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/engine/PayRunInputs.h"
#include "payroll/frm_Pay_Employees.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberInput.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The boxes typed for the check, by index, with their captions.
constexpr int kHours = 0, kHourlyRate = 1, kOtRate = 2, kAmount = 3, kFica = 12, kFit = 13;
// The order here is used twice: it is the row order of the This Check box and the order in which
// typed() looks for refused text. A box is open for typing only if its index stands in this list.
constexpr int kInputs[] = {kHours, kHourlyRate, kOtRate, kAmount, kFica, kFit};

// Ties one element of txtFields to its caption and, for pay data, to the column it is read from.
// The index picks the box, while the entry's place in its table picks the row on the window, so
// entries can be reordered without renumbering boxes.
struct Shown {
    int index;
    const char* caption;
    const char* field; // of the employee's pay data; none for a figure of the calculation
};
// Together with kInputs, the three tables below cover indexes 0 to 24 exactly once. buildWindow
// creates all 25 boxes but lays out only those listed, so an index dropped from every table would
// leave a box floating in the window's corner, and one listed twice would be moved out of its
// first place.
const Shown kEmployeeData[] = {{4, "Soc Sec#", "SS#"},          {5, "Filing Status", "FEDFILINGSTATUS"},
                               {6, "Department", "DEPARTMENT"}, {7, "Location", "LOCATION"},
                               {8, "Pay Type", "PAYTYPE"},      {24, "FedAllow", "FEDALLOW"}};
const Shown kYearToDate[] = {{19, "YTD Gross", "YTDGROSS"},
                             {20, "YTD FICA", "YTDFICA"},
                             {21, "YTD FIT", "YTDFIT"},
                             {22, "YTD State", "YTDSTATETAX"},
                             {23, "YTD Local", "YTDLOCAL"}};
// No field names, because these boxes are filled by showFigures, which has its own list of the
// same eight indexes; a figure added here needs a line there too. FICA and FIT are absent since
// their boxes belong to the typed ones.
const Shown kFigures[] = {{9, "Gross", nullptr},      {10, "Pretax Ded", nullptr}, {11, "Taxable AGI", nullptr}, {14, "State Tax", nullptr},
                          {15, "Local Tax", nullptr}, {16, "Additions", nullptr},  {17, "Deductions", nullptr},  {18, "Net", nullptr}};

QString currency(Money m)
{
    return m.toCurrencyString();
}

// Gives the label text of a typed box, and an empty string for any other index. The blank in front
// of FIT is for the label only; buildWindow trims it before the caption is used to name the box in
// a refusal.
QString captionOf(int index)
{
    switch (index) {
    case kHours: return QStringLiteral("Hours");
    case kHourlyRate: return QStringLiteral("Hourly Rate");
    case kOtRate: return QStringLiteral("OT Rate");
    case kAmount: return QStringLiteral("Amount");
    case kFica: return QStringLiteral("FICA");
    case kFit: return QStringLiteral(" FIT");
    }
    return {};
}

} // namespace

// The widgets are built before the item list is opened, so a database failure still leaves a
// complete window. The inputs start disabled because there is no employee to calculate for until
// btItemID_Click has found one.
frm_Pyrl_Check_Detail::frm_Pyrl_Check_Detail(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Pyrl_Check_Detail"));
    setWindowTitle(QStringLiteral("Check Detail"));
    buildWindow();
    try {
        // If this throws, items_ stays null. The window lives on without an item grid:
        // ResetPyrlItems and showItems return early, and the calculation and the posting are given
        // an empty table name.
        items_ = std::make_unique<EmployeeItemList>(CompanyDb::db(), EmployeeItemList::Owner::ManualCheck);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    setInputsEnabled(false);
}

// The grid model is a child of this window and outlives the destructor's body, so it is taken off
// its recordset here, before the members and the child objects go. This also covers a window
// destroyed without a close event.
frm_Pyrl_Check_Detail::~frm_Pyrl_Check_Detail()
{
    grid_->setRecordset(nullptr);
}

// Creates the boxes first, as children of the window, and then hands them to the group boxes'
// layouts, which reparent them. The signal connections come last, when every widget they use
// exists.
void frm_Pyrl_Check_Detail::buildWindow()
{
    // Every box starts read-only and the next loop opens the six typed ones, so a box is for
    // display unless kInputs says otherwise.
    for (int i = 0; i < 25; ++i) {
        txtFields[i] = SetupControls::box(this, QStringLiteral("txtFields(%1)").arg(i));
        txtFields[i]->setReadOnly(true);
    }
    for (int i : kInputs) {
        txtFields[i]->setReadOnly(false);
        txtFields[i]->setAlignment(Qt::AlignRight);
        // The rule of every number box: rates and amounts in whole cents, hours as typed; text it refuses
        // is said naming the box.
        NumberInput::setRule(txtFields[i], {}, captionOf(i).trimmed(), i == kHours ? DisplayFormat::plain() : DisplayFormat::currency(),
                             i == kHours ? ColumnInfo::Kind::Real : ColumnInfo::Kind::Money);
    }
    for (const Shown& s : kFigures)
        txtFields[s.index]->setAlignment(Qt::AlignRight);
    for (const Shown& s : kYearToDate)
        txtFields[s.index]->setAlignment(Qt::AlignRight);

    // The check face.
    auto* face = new QFrame(this);
    face->setObjectName(QStringLiteral("CheckFace"));
    face->setFrameShape(QFrame::Box);
    auto* fg = new QGridLayout(face);
    // The check is the company's own: its name heads the face (the stand-in caption until one is entered).
    QString companyName;
    // A failed read is not reported: the name only decorates the check face. Without a settings
    // row, with a blank name or after an error, companyName is empty and the fixed caption is
    // used.
    try {
        if (const std::optional<CompanySettings> settings = CompanySettings::read(CompanyDb::db()))
            companyName = settings->companyName().trimmed();
    } catch (const DbError&) {
    }
    auto* company = SetupControls::label(face, QStringLiteral("Label1"),
                                         companyName.isEmpty() ? QStringLiteral("A          N E W          C O M P A N Y  ") : companyName);
    QFont big = company->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    company->setFont(big);
    fg->addWidget(company, 0, 0, 1, 4, Qt::AlignHCenter);
    fg->addWidget(new QLabel(QStringLiteral("Employee:"), face), 1, 0, Qt::AlignRight);
    auto* idRow = new QHBoxLayout;
    Text1 = SetupControls::box(face, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setMaximumWidth(160);
    auto* lookup = SetupControls::pictureButton(face, QStringLiteral("btItemID"));
    lookup->setToolTip(QStringLiteral("Open employee lookup form"));
    idRow->addWidget(Text1);
    idRow->addWidget(lookup);
    idRow->addStretch();
    fg->addLayout(idRow, 1, 1, 1, 3);
    fg->addWidget(new QLabel(QStringLiteral("Pay to:"), face), 2, 0, Qt::AlignRight);
    Label_EMP_Name = SetupControls::label(face, QStringLiteral("Label_EMP_Name"), {});
    Label_EMP_Name->setFrameShape(QFrame::Panel);
    Label_EMP_Name->setFrameShadow(QFrame::Sunken);
    fg->addWidget(Label_EMP_Name, 2, 1);
    Label_doll = SetupControls::label(face, QStringLiteral("Label_doll"), {});
    Label_doll->setFrameShape(QFrame::Panel);
    Label_doll->setFrameShadow(QFrame::Sunken);
    Label_doll->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_doll->setMinimumWidth(120);
    fg->addWidget(Label_doll, 2, 2);
    fg->addWidget(new QLabel(QStringLiteral("Dollars"), face), 2, 3);
    // The order must match the address columns of the query in SelectCheckEmployee, which fills
    // box i from column 2 + i. The first three get a grid row each, and the last two share the
    // City row, to its right.
    const char* addressCaptions[] = {"Address 1:", "Address 2:", "          City:", "State:", "Postal:"};
    for (int i = 0; i < 5; ++i) {
        txtFieldsEmp[i] = SetupControls::box(face, QStringLiteral("txtFieldsEmp(%1)").arg(i));
        txtFieldsEmp[i]->setReadOnly(true);
    }
    for (int i = 0; i < 3; ++i) {
        fg->addWidget(new QLabel(QString::fromLatin1(addressCaptions[i]), face), 3 + i, 0, Qt::AlignRight);
        fg->addWidget(txtFieldsEmp[i], 3 + i, 1);
    }
    auto* statePostal = new QHBoxLayout;
    for (int i = 3; i < 5; ++i) {
        statePostal->addWidget(new QLabel(QString::fromLatin1(addressCaptions[i]), face));
        statePostal->addWidget(txtFieldsEmp[i]);
    }
    fg->addLayout(statePostal, 5, 2, 1, 2);
    fg->setColumnStretch(1, 2);
    fg->setColumnStretch(2, 1);

    // What is typed for the check.
    auto* typedBox = new QGroupBox(QStringLiteral("This Check"), this);
    auto* tg = new QGridLayout(typedBox);
    int row = 0;
    for (int i : kInputs) {
        tg->addWidget(new QLabel(captionOf(i), typedBox), row, 0, Qt::AlignRight);
        tg->addWidget(txtFields[i], row++, 1);
    }

    auto* dataBox = new QGroupBox(QStringLiteral("Employee"), this);
    auto* dg = new QGridLayout(dataBox);
    row = 0;
    for (const Shown& s : kEmployeeData) {
        dg->addWidget(new QLabel(QString::fromLatin1(s.caption), dataBox), row, 0, Qt::AlignRight);
        dg->addWidget(txtFields[s.index], row++, 1);
    }

    auto* figuresBox = new QGroupBox(QStringLiteral("Calculation"), this);
    auto* cg = new QGridLayout(figuresBox);
    row = 0;
    for (const Shown& s : kFigures) {
        // Lays the eight figures out in two blocks of four, each block taking a caption column and
        // a box column. Additions, at position 5, goes to row 5 % 4 = 1 and columns 2 and 3,
        // because (5 / 4) * 2 = 2.
        cg->addWidget(new QLabel(QString::fromLatin1(s.caption), figuresBox), row % 4, (row / 4) * 2, Qt::AlignRight);
        cg->addWidget(txtFields[s.index], row % 4, (row / 4) * 2 + 1);
        ++row;
    }

    auto* ytdBox = new QGroupBox(QStringLiteral("Year to Date"), this);
    auto* yg = new QGridLayout(ytdBox);
    row = 0;
    for (const Shown& s : kYearToDate) {
        yg->addWidget(new QLabel(QString::fromLatin1(s.caption), ytdBox), row, 0, Qt::AlignRight);
        yg->addWidget(txtFields[s.index], row++, 1);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(face);
    left->addWidget(figuresBox);
    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 3);
    upper->addWidget(typedBox, 1, Qt::AlignTop);
    upper->addWidget(dataBox, 1, Qt::AlignTop);
    upper->addWidget(ytdBox, 1, Qt::AlignTop);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grid_ = new EmployeeItemGrid(this);
    grid_->setEmptyApplyText(QStringLiteral("Y/N"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Column positions matter: grdDataGrid_ButtonClick recognises Apply as column 0 and Account as
    // column 8. Inserting or moving a column means changing those numbers as well.
    grid_->setColumns({
        GridColumn{QStringLiteral("Apply"), QStringLiteral("ApplyItem"), {}, true, true},
        GridColumn{QStringLiteral("Description"), QStringLiteral("Description"), {}, true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("ItemAmount"), DisplayFormat::currency(), false, false, right},
        GridColumn{QStringLiteral("%"), QStringLiteral("ItemPercent"), {}, false, false, right},
        GridColumn{QStringLiteral("Basis"), QStringLiteral("Basis"), {}, true},
        GridColumn{QStringLiteral("WageLow"), QStringLiteral("WageLow"), DisplayFormat::currency(), false, false, right},
        GridColumn{QStringLiteral("WageHigh"), QStringLiteral("WageHigh"), DisplayFormat::currency(), false, false, right},
        GridColumn{QStringLiteral("YTDMax"), QStringLiteral("YTDMax"), DisplayFormat::currency(), false, false, right},
        GridColumn{QStringLiteral("Account"), QStringLiteral("Account"), {}, true, true},
    });
    grid_->attach(grdDataGrid);
    grdDataGrid->setItemDelegate(new GridButtonDelegate(grdDataGrid, grid_));
    grdDataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdDataGrid->setMinimumHeight(160);
    // An edited cell is written to the item table straight away rather than when the row is left,
    // so the table is current when a calculation reads it.
    connect(grid_, &RecordsetModel::cellUpdated, this, [this](int, int) { saveGridRow(); });
    // The clicked row is not passed on; the handler works on the recordset's current record.
    connect(grid_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });

    cmdCalc = SetupControls::button(this, QStringLiteral("cmdCalc"), QStringLiteral("Calcula&tion"));
    cmdCalc->setToolTip(QStringLiteral("Calculation Payroll"));
    cmdCreatePayroll = SetupControls::button(this, QStringLiteral("cmdCreatePayroll"), QStringLiteral("&Create Payroll"));
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdCalc, cmdCreatePayroll, closeButton})
        buttons->addWidget(b);

    auto* v = new QVBoxLayout(this);
    v->addLayout(upper);
    v->addWidget(grdDataGrid, 1);
    v->addLayout(buttons);
    resize(1100, 680);

    connect(lookup, &QPushButton::clicked, this, [this] { btItemID_Click(); });
    connect(cmdCalc, &QPushButton::clicked, this, [this] { cmdCalc_Click(); });
    connect(cmdCreatePayroll, &QPushButton::clicked, this, [this] { cmdCreatePayroll_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
}

// Switches the two action buttons and the typed boxes together. Close, the employee lookup and the
// item grid are not affected.
void frm_Pyrl_Check_Detail::setInputsEnabled(bool enabled)
{
    cmdCalc->setEnabled(enabled);
    cmdCreatePayroll->setEnabled(enabled);
    for (int i : kInputs)
        txtFields[i]->setEnabled(enabled);
}

// Whatever Text1 holds once the lookup call returns is loaded. If it still holds the id of the
// employee already shown, that employee is loaded afresh and the typed boxes go back to zero.
void frm_Pyrl_Check_Detail::btItemID_Click()
{
    frm_LookupGL::lookup(this);
    if (Text1->text().trimmed().isEmpty())
        return;
    setInputsEnabled(true);
    SelectCheckEmployee();
}

// Starts a new check for the id in Text1. It runs after a lookup and again after a successful
// posting, where it clears the typed values and rereads the year-to-date figures.
void frm_Pyrl_Check_Detail::SelectCheckEmployee()
{
    const QString id = Text1->text().trimmed();
    try {
        BusyCursor busy;
        Database& db = CompanyDb::db();
        // The columns are read by position below: 0 is the id, 1 the name, 2 to 6 the address.
        // With i = 3, column 5, the state, goes into the box captioned State.
        const QSqlRecord name = db.recordOf(QStringLiteral(
                                                "SELECT [EMP ID], [EMP Name], [EMP Address 1], [EMP Address 2], [EMP City], "
                                                "[EMP State], [EMP Postal] FROM [EMP Employees] WHERE LOWER([EMP ID]) = LOWER(?)"),
                                            {id});
        if (name.isEmpty())
            return;
        // The id is matched without regard to case, so the spelling stored in the table is kept
        // for the later calls, not the one in Text1.
        employee_ = name.value(0).toString();
        Label_EMP_Name->setText(name.value(1).toString());
        for (int i = 0; i < 5; ++i)
            txtFieldsEmp[i]->setText(name.value(2 + i).toString());

        // A fresh check: nothing typed, nothing calculated, the items as the catalogue holds them.
        txtFields[kHours]->setText(QStringLiteral("0"));
        // Hours are set apart from these as plain text, because their box follows a plain number
        // rule while these five follow the currency rule.
        for (int i : {kHourlyRate, kOtRate, kAmount, kFica, kFit})
            txtFields[i]->setText(currency(Money()));
        showFigures(PayCalculation::Figures());
        ResetPyrlItems();

        // Read after the reset, so an employee without pay data still gets zeroed inputs and a
        // fresh item list. The employee and year-to-date boxes are then cleared, as they would
        // otherwise keep the previous employee's values.
        const QSqlRecord pay = PayRunInputs::EmployeeRow(db, employee_);
        if (pay.isEmpty()) {
            // The normal cursor is brought back before the message opens, since busy would
            // otherwise hold the wait cursor until the block ends.
            busy.restore();
            for (const Shown& s : kEmployeeData)
                txtFields[s.index]->clear();
            for (const Shown& s : kYearToDate)
                txtFields[s.index]->clear();
            Messages::show(PayrollRegister::NoEmployeesText(), {}, Messages::Icon::Information);
            return;
        }
        for (const Shown& s : kEmployeeData)
            txtFields[s.index]->setText(pay.value(QString::fromLatin1(s.field)).toString());
        for (const Shown& s : kYearToDate)
            txtFields[s.index]->setText(currency(PayRunInputs::MoneyOf(pay, QString::fromLatin1(s.field))));
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

// The catalogue is loaded into the list's table first and the grid's recordset reopened after it,
// so that the grid shows the new rows and not those it was opened on.
void frm_Pyrl_Check_Detail::ResetPyrlItems()
{
    if (!items_)
        return;
    items_->loadCatalogue();
    showItems();
}

// Opens the list's table afresh for the grid. The sort gives the rows the same order at each
// reopening, which lets CalcPayroll return to a row by its number.
void frm_Pyrl_Check_Detail::showItems()
{
    if (!items_)
        return;
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM %1 ORDER BY [Type], [PyrlItemID]")
                   .arg(CompanyDb::db().dialect().quoteIdentifier(items_->table()));
    // The query is a sorted select, so the table that grid edits are written to is named
    // separately. It is given unquoted here, while the name placed in the SQL text has to be
    // quoted.
    o.updateTable = items_->table();
    GridRecordset::reopen(itemsRs_, grid_, CompanyDb::db(), this, o);
}

// Fills the Calculation boxes and repeats the net pay as the dollar amount on the check face. FIT
// and FICA are left to the callers, because their boxes are also inputs.
void frm_Pyrl_Check_Detail::showFigures(const PayCalculation::Figures& f)
{
    const std::pair<int, Money> shown[] = {{9, f.gross},     {10, f.preTaxDeductions}, {11, f.agi},        {14, f.stateTax},
                                           {15, f.localTax}, {16, f.additions},        {17, f.deductions}, {18, f.netPay}};
    for (const auto& [index, value] : shown)
        txtFields[index]->setText(currency(value));
    Label_doll->setText(currency(f.netPay));
}

// Reads the six typed boxes, all or nothing. The first refused box, in kInputs order, is named in
// a message and given the focus, and the empty result makes the caller stop. An emptied box leaves
// its member of t as it was initialised.
std::optional<ManualCheck::Typed> frm_Pyrl_Check_Detail::typed()
{
    ManualCheck::Typed t;
    for (int i : kInputs) {
        // The refusal test has to come before the reading: below it a missing value counts as 0,
        // and text that was refused must not be taken for an empty box.
        if (const QString why = NumberInput::refusalOf(txtFields[i]); !why.isEmpty()) {
            Messages::show(why + QStringLiteral(" Nothing was calculated."), {}, Messages::Icon::Warning);
            txtFields[i]->setFocus();
            return std::nullopt;
        }
        const NumberInput::Reading r = NumberInput::readBox(txtFields[i]);
        if (!r.value || r.value->isNull())
            continue; // an emptied box counts as 0
        // Exactly one of the two optionals is filled: number for hours, amount for the five money
        // boxes. The switch relies on this when it dereferences them without a test, so a new
        // input needs the matching kind here and its own case below.
        const std::optional<Money> amount = i == kHours ? std::nullopt : std::optional<Money>(Money::fromVariant(*r.value));
        const std::optional<double> number = i == kHours ? std::optional<double>(r.value->toDouble()) : std::nullopt;
        switch (i) {
        case kHours: t.hours = *number; break;
        case kHourlyRate: t.hourlyRate = *amount; break;
        case kOtRate: t.otRate = *amount; break;
        case kAmount: t.amount = *amount; break;
        case kFica: t.fica = *amount; break;
        case kFit: t.fit = *amount; break;
        }
    }
    return t;
}

// Writes a pending grid edit to the item table. With no open recordset or no edit under way there
// is nothing to write, which counts as success. The calculation and the posting are given the
// table's name, not the grid, so both stop when this returns false rather than work without the
// edit.
bool frm_Pyrl_Check_Detail::saveGridRow()
{
    if (!itemsRs_ || !itemsRs_->isOpen() || itemsRs_->editMode() == Recordset::EditMode::None)
        return true;
    return grid_->updateCurrentRow();
}

// Gives the start and end of the pay period as entered in the Pay Employees window, so that window
// must be open even for a single manual check. An empty result makes both CalcPayroll and
// cmdCreatePayroll_Click stop before anything is calculated or written.
std::optional<std::pair<QDate, QDate>> frm_Pyrl_Check_Detail::checkPeriod() const
{
    auto* payRun = Forms::find<frm_Pay_Employees>();
    if (!payRun) {
        Messages::show(QStringLiteral("The check takes its pay period from the Pay Employees window, which is closed. "
                                      "Open Pay Employees and give the pay period first."),
                       {}, Messages::Icon::Information);
        return std::nullopt;
    }
    return PayrollWidgets::payPeriod(payRun->periodStartText(), payRun->periodEndText(), Messages::Icon::Information);
}

// Checks the period, saves the grid row, reads the typed boxes and only then calculates. A failure
// at any of these steps, or a result that is not ok, returns false with the figures on the window
// unchanged.
bool frm_Pyrl_Check_Detail::CalcPayroll()
{
    // Figured as Create Payroll writes it: on the date the check will carry, its period's end.
    const auto period = checkPeriod();
    if (!period)
        return false;
    if (!saveGridRow())
        return false;
    const std::optional<ManualCheck::Typed> t = typed();
    if (!t)
        return false;
    try {
        BusyCursor busy;
        const ManualCheck::Result r = ManualCheck::Calculate(CompanyDb::db(), employee_, *t, items_ ? items_->table() : QString(),
                                                             period->second);
        // Messages are told whether or not the calculation succeeded, so a good result can carry
        // remarks too. The cursor is restored first because the user may have to answer them.
        busy.restore();
        PayrollWidgets::tell(r.messages);
        if (!r.ok)
            return false;
        const PayCalculation::Figures& f = r.outcome.figures;
        showFigures(f);
        // The taxes as the check withholds them, to the cent (none when there is nothing to tax).
        txtFields[kFit]->setText(currency(f.fit));
        // Both tax boxes are inputs as well, so the amounts put here are what typed() reads at the
        // next calculation or posting, unless the user changes them.
        txtFields[kFica]->setText(currency(f.fica));
        // Taken before showItems, which replaces the recordset. Positions count from 1, and -1
        // stands for no recordset. With row 3 current and five rows after reopening, row 3 is
        // selected again; with only two rows, the position is left as the reopening set it.
        const int current = itemsRs_ ? itemsRs_->absolutePosition() : -1;
        showItems();
        if (current > 0 && current <= itemsRs_->recordCount())
            itemsRs_->setAbsolutePosition(current);
        return true;
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
        return false;
    }
}

void frm_Pyrl_Check_Detail::cmdCalc_Click()
{
    CalcPayroll();
}

// Handles the two button columns by their place in the list given to setColumns, and does nothing
// without a current record.
void frm_Pyrl_Check_Detail::grdDataGrid_ButtonClick(int column)
{
    if (!itemsRs_ || !itemsRs_->hasCurrent())
        return;
    if (column == 0) {
        const QVariant v = itemsRs_->value(QStringLiteral("ApplyItem"));
        // Must be read before toggleApply changes the value. Only a stored 0 counts as No: going
        // from 0 to ticked starts a calculation, while a null or any nonzero value does not, even
        // though the toggle itself still happens.
        const bool wasNo = v.isValid() && !v.isNull() && v.toInt() == 0;
        if (!grid_->toggleApply())
            return;
        // Ticking an item shows its effect at once; unticking waits for the next calculation.
        if (wasNo)
            CalcPayroll();
    } else if (column == 8) {
        frm_LookupCOA::lookup(this, 15);
        // Writes the row if the lookup left it in edit; otherwise saveGridRow returns without
        // doing anything.
        saveGridRow();
    }
}

// Everything that can stop the check beforehand, the period, the grid row and the typed boxes, is
// tested before the question, so the user is not asked to confirm a check that cannot be sent. No
// earlier calculation is required: the posting gets the typed values and the item table, not the
// figures on display.
void frm_Pyrl_Check_Detail::cmdCreatePayroll_Click()
{
    const auto period = checkPeriod();
    if (!period)
        return;
    const auto [start, end] = *period;
    if (!saveGridRow())
        return;
    const std::optional<ManualCheck::Typed> t = typed();
    if (!t)
        return;
    if (!Messages::confirm(QStringLiteral("Are You Sure?"), QStringLiteral("Question")))
        return;
    try {
        BusyCursor busy;
        const ManualCheck::Result r = ManualCheck::PostToRegister(CompanyDb::db(), employee_, *t, items_ ? items_->table() : QString(),
                                                                  start, end);
        busy.restore();
        PayrollWidgets::tell(r.messages);
        // Searched for again rather than kept from checkPeriod, which hands back only the dates.
        // The list is refreshed even when the check was refused.
        if (auto* payRun = Forms::find<frm_Pay_Employees>())
            payRun->RefreshChecksToPrint();
        // A written check makes room for the next one; a refused check keeps what was typed.
        if (r.ok)
            SelectCheckEmployee();
    } catch (const DbError& e) {
        // The check is one transaction: nothing of it was written.
        PayrollWidgets::showError(e);
    }
}

// Takes things down in the order of their dependence: the grid lets go of the recordset, the
// recordset on the item table is closed and deleted, and only then is the item list released.
// Releasing the list first would leave a recordset open on its table.
void frm_Pyrl_Check_Detail::closeEvent(QCloseEvent* event)
{
    grid_->setRecordset(nullptr);
    if (itemsRs_) {
        itemsRs_->close();
        delete itemsRs_;
    }
    try {
        items_.reset();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    QWidget::closeEvent(event);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Sales_Commission.h"

#include "common/SetupControls.h"
#include "lookups/frm_LookupGL.h"
#include "payroll/GridRecordset.h"
#include "payroll/ParenthesesGrid.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/engine/SalesCommissions.h"
#include "payroll/frm_Pay_Employees.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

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
// Used only to write today's date into an empty CutOff box, so 5 March 2026 appears there as
// 03/05/2026.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
}

// Builds the controls, then the grid model, then the signal connections, and fills the list last,
// because BuildCommissionQuery needs the model and enables or disables four of the buttons made
// here. Controls and model are children of this widget or of its frame, so Qt deletes them with
// the window.
frm_Sales_Commission::frm_Sales_Commission(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Sales_Commission"));
    setWindowTitle(QStringLiteral("Sales Commission"));

    auto* frame = new QGroupBox(QStringLiteral("Commission"), this);
    auto* fg = new QGridLayout(frame);
    // The index only goes into the label's object name, while the row places it in column 0:
    // caption(1, ..., 1) makes lblCommission(1) beside the cut-off box.
    auto caption = [&](int index, const char* text, int row) {
        fg->addWidget(SetupControls::label(frame, QStringLiteral("lblCommission(%1)").arg(index), QString::fromLatin1(text)), row, 0,
                      Qt::AlignRight);
    };
    caption(0, "Employee ID:", 0);
    txtfields0 = SetupControls::box(frame, QStringLiteral("txtfields(0)"));
    fg->addWidget(txtfields0, 0, 1);
    cmdEmpLookup = SetupControls::pictureButton(frame, QStringLiteral("cmdEmpLookup"));
    fg->addWidget(cmdEmpLookup, 0, 2);
    caption(1, " CutOff Date:", 1);
    txtCommission[1] = SetupControls::box(frame, QStringLiteral("txtCommission(1)"));
    fg->addWidget(txtCommission[1], 1, 1);
    cmdDateComm = SetupControls::pictureButton(frame, QStringLiteral("cmdDateComm"));
    fg->addWidget(cmdDateComm, 1, 2);
    caption(2, "Pay Period Ends:", 2);
    txtCommission[2] = SetupControls::box(frame, QStringLiteral("txtCommission(2)"));
    fg->addWidget(txtCommission[2], 2, 1);
    for (QLineEdit* b : {txtfields0, txtCommission[1], txtCommission[2]})
        b->setMaximumWidth(160);
    cmdSSelectAll = SetupControls::button(frame, QStringLiteral("cmdSSelectAll"), QStringLiteral("Select All"));
    CmdClearComm = SetupControls::button(frame, QStringLiteral("CmdClearComm"), QStringLiteral("Clear All"));
    auto* closeButton = SetupControls::button(frame, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    fg->addWidget(cmdSSelectAll, 0, 4);
    fg->addWidget(CmdClearComm, 1, 4);
    fg->addWidget(closeButton, 2, 4);
    // The empty column 3 takes the spare width, which keeps the three buttons at the right edge.
    fg->setColumnStretch(3, 1);

    auto* heading = SetupControls::label(frame, QStringLiteral("Label7"), QStringLiteral("Select Commisssions to Pay by Invoice"));
    fg->addWidget(heading, 3, 0, 1, 5);
    dtgrdDataGrid = new QTableView(frame);
    dtgrdDataGrid->setObjectName(QStringLiteral("dtgrdDataGrid"));
    fg->addWidget(dtgrdDataGrid, 4, 0, 1, 5);
    fg->setRowStretch(4, 1);

    auto* model = new ParenthesesGrid(this);
    // Zero-based positions in the column list set below: Commission, Price, Cost and Profit.
    // Inserting or moving a column there means changing these numbers too.
    model->setParenthesesColumns({7, 9, 10, 11});
    model_ = model;
    // Nothing is typed into the grid. A line changes only through the Pay button or the two
    // buttons for all lines, which go through SalesCommissions.
    model_->setAllowUpdate(false);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const DisplayFormat money = DisplayFormat::currency();
    model_->setColumns({
        GridColumn{QStringLiteral("Pay"), QStringLiteral("PAYSHOWN"), {}, true, true},
        GridColumn{QStringLiteral("Employee Name"), QStringLiteral("EMP Name"), {}, true},
        GridColumn{QStringLiteral("Document #"), QStringLiteral("AR SALE Ext Document #"), {}, true},
        GridColumn{QStringLiteral("Type"), QStringLiteral("AR SALE Document Type"), {}, true},
        GridColumn{QStringLiteral("Inv Date"), QStringLiteral("AR SALE Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("%"), QStringLiteral("COMMPERCENT"), {}, true, false, right},
        GridColumn{QStringLiteral("Basis"), QStringLiteral("Method"), {}, true},
        GridColumn{QStringLiteral("Commission"), QStringLiteral("Commission"), money, true, false, right},
        GridColumn{QStringLiteral("Customer ID"), QStringLiteral("AR SALE Customer ID"), {}, true},
        GridColumn{QStringLiteral("Price"), QStringLiteral("Price"), money, true, false, right},
        GridColumn{QStringLiteral("Cost"), QStringLiteral("Cost"), money, true, false, right},
        GridColumn{QStringLiteral("Profit"), QStringLiteral("Profit"), money, true, false, right},
    });
    // The columns are set and the view attached before the header is adjusted, because a resize
    // mode for a single section needs that section to exist.
    model_->attach(dtgrdDataGrid);
    dtgrdDataGrid->setItemDelegate(new GridButtonDelegate(dtgrdDataGrid, model_));
    dtgrdDataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Must follow the call for the whole header, which would otherwise set the name column back to
    // Stretch.
    dtgrdDataGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The row number is ignored because the handler works on the recordset's current row. Column 0
    // is Pay.
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int column) {
        if (column == 0)
            dtgrdDataGrid_ButtonClick();
    });
    connect(model_, &RecordsetModel::currentCellChanged, this, [this] { showCurrentEmployee(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    resize(1100, 560);

    connect(cmdEmpLookup, &QPushButton::clicked, this, [this] { cmdEmpLookup_Click(); });
    connect(cmdDateComm, &QPushButton::clicked, this, [this] { cmdDateComm_Click(); });
    connect(cmdSSelectAll, &QPushButton::clicked, this, [this] { cmdSSelectAll_Click(); });
    connect(CmdClearComm, &QPushButton::clicked, this, [this] { CmdClearComm_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });

    BusyCursor busy;
    // The period end is copied once, when the window opens. With no pay run window open the box
    // stays empty, and cmdDateComm_Click then skips its comparison.
    if (auto* payRun = Forms::find<frm_Pay_Employees>())
        txtCommission[2]->setText(payRun->periodEndText());
    BuildCommissionQuery();
}

frm_Sales_Commission::~frm_Sales_Commission()
{
    // The model is a child object, deleted only in the QWidget base destructor, after this class's
    // own members are gone. Detaching it here keeps it from holding on to the recordset during
    // that time.
    model_->setRecordset(nullptr);
}

// Runs at opening and after each change to the selection. It refills the commission lines, reopens
// the list over them and returns to the first row, so the row the user was on is not kept.
void frm_Sales_Commission::BuildCommissionQuery()
{
    try {
        Database& db = CompanyDb::db();
        // Fill comes before the list is opened, so the list reads the refreshed lines. Its count
        // decides below whether there is anything to act on.
        const int lines = SalesCommissions::Fill(db);
        Recordset::Options o;
        o.source = SalesCommissions::ListSql(db);
        GridRecordset::reopen(rs_, model_, db, this, o);
        const bool any = lines > 0;
        // With no lines, the Pay button and the four buttons below are switched off; a later
        // rebuild that finds lines switches them on again.
        model_->setColumnButton(0, any);
        for (QPushButton* b : {cmdSSelectAll, CmdClearComm, cmdEmpLookup, cmdDateComm})
            b->setEnabled(any);
        if (any) {
            rs_->moveFirst();
            showCurrentEmployee();
        }
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

// Keeps the id box in step with the grid's current row. Without a current row the box keeps its
// text.
void frm_Sales_Commission::showCurrentEmployee()
{
    if (rs_ && rs_->hasCurrent())
        txtfields0->setText(rs_->text(QStringLiteral("EMP ID")));
}

// Gives the date for the selecting actions, or nothing after telling the user why. Callers must
// stop on an empty result, before any document is touched.
std::optional<QDate> frm_Sales_Commission::cutOff()
{
    // An empty box means today, and the date is written into the box so the user sees which one
    // was used.
    if (txtCommission[1]->text().trimmed().isEmpty())
        txtCommission[1]->setText(Clock::today().toString(kDateFormat));
    const QDate d = DisplayText::parseDate(txtCommission[1]->text().trimmed());
    if (!d.isValid()) {
        Messages::show(QStringLiteral("The CutOff Date must be a date (MM/dd/yyyy). No document was changed."), {},
                       Messages::Icon::Warning);
        return std::nullopt;
    }
    return d;
}

void frm_Sales_Commission::cmdDateComm_Click()
{
    Menu_Calendar::PickFor(1615);
    // Without a period end there is nothing to compare with, so the picked date stands.
    if (txtCommission[2]->text().trimmed().isEmpty())
        return;
    const QDate picked = DisplayText::parseDate(txtCommission[1]->text().trimmed());
    const QDate periodEnd = DisplayText::parseDate(txtCommission[2]->text().trimmed());
    // Equal dates pass. With a period end of 03/15/2026, a pick of 03/20/2026 is reported and
    // replaced by 03/15/2026.
    if (picked.isValid() && periodEnd.isValid() && picked > periodEnd) {
        Messages::show(QStringLiteral("CutOff Date cannot be later than Pay Period Ending Date"), {}, Messages::Icon::Warning);
        txtCommission[1]->setText(txtCommission[2]->text());
    }
}

void frm_Sales_Commission::cmdEmpLookup_Click()
{
    frm_LookupGL::lookup(this);
    // The id is copied before the search because moving through the rows can rewrite the box
    // through showCurrentEmployee.
    const QString id = txtfields0->text().trimmed();
    if (id.isEmpty() || !rs_)
        return;
    // The lookup moves the grid to the employee's first line; it does not filter it.
    for (int r = 1; r <= rs_->recordCount(); ++r) {
        // Positions count from 1, and the search stops on the first match, ignoring case, leaving
        // that row current.
        rs_->setAbsolutePosition(r);
        if (rs_->text(QStringLiteral("EMP ID")).compare(id, Qt::CaseInsensitive) == 0)
            return;
    }
    // No line for this employee: step past the last row so that another employee's line is not
    // left current. A Pay click without a current row does nothing.
    if (rs_->recordCount() > 0) {
        rs_->moveLast();
        rs_->moveNext();
    }
    // Puts the looked-up id back, since the row moves may have replaced it.
    txtfields0->setText(id);
}

// Switches one document for one employee between selected and not selected. The cut-off date is
// checked first in both directions, so an unreadable date also stops a clearing.
void frm_Sales_Commission::dtgrdDataGrid_ButtonClick()
{
    if (!rs_ || !rs_->hasCurrent())
        return;
    const std::optional<QDate> d = cutOff();
    if (!d)
        return;
    try {
        Database& db = CompanyDb::db();
        const QString doc = rs_->text(QStringLiteral("AR SALE Ext Document #"));
        const QString employee = rs_->text(QStringLiteral("EMP ID"));
        // The shown text decides the direction: "No" selects the document with the cut-off date,
        // and any other text clears it, which needs no date.
        if (rs_->text(QStringLiteral("PAYSHOWN")) == QLatin1String("No"))
            SalesCommissions::SelectDocument(db, doc, employee, *d);
        else
            SalesCommissions::ClearDocument(db, doc, employee);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    // Also reached after a database error, so the grid shows what is stored rather than what was
    // attempted.
    BuildCommissionQuery();
}

void frm_Sales_Commission::cmdSSelectAll_Click()
{
    const std::optional<QDate> d = cutOff();
    if (!d)
        return;
    try {
        SalesCommissions::SelectAll(CompanyDb::db(), *d);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    BuildCommissionQuery();
}

// Clears the selection for the whole list, without using the cut-off date. Any answer but Yes
// leaves everything as it was, with no rebuild.
void frm_Sales_Commission::CmdClearComm_Click()
{
    if (Messages::show(QStringLiteral("Are you sure you want to clear selected documents?"), {}, Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    try {
        SalesCommissions::ClearAll(CompanyDb::db());
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    BuildCommissionQuery();
}

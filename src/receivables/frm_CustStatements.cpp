// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/frm_CustStatements.h"

#include "common/PostingShown.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/RecordsetModel.h"
#include "posting/Utility_Module.h"
#include "receivables/engine/CustomerStatements.h"
#include "reports/RunReport.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Lets the user choose customers and prints their statements, with the table [Print Statement Work
// 2] carrying the choice. load has the table built and opens an updatable recordset on it, which
// the grid shows; a click on a Print cell turns the row's Selected value over. cmdPrint_Click
// first writes the current row, then starts the statement batches and runs the report, which draws
// further batches while it reads. A failed load leaves the grid empty without a message, while
// failures in printing are logged.
const QString kLabel = QStringLiteral("Statement Selection");
const QString kSelected = QStringLiteral("Selected");

} // namespace

frm_CustStatements::frm_CustStatements(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_CustStatements"));
    setWindowTitle(QStringLiteral("Print Customer Statements"));
    setAttribute(Qt::WA_DeleteOnClose);

    cmdPrint_ = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint_->setToolTip(QStringLiteral("Print this form"));
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

    DataGrid1_ = new QTableView(this);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1_->verticalHeader()->hide();
    DataGrid1_->horizontalHeader()->setMinimumSectionSize(80); // "Yes" beside the cell button
    model_ = new RecordsetModel(this);
    model_->setColumns({
        GridColumn{QStringLiteral("Print"), kSelected, DisplayFormat::yesNo(), true, true, Qt::AlignCenter},
        GridColumn{QStringLiteral("Customer ID"), QStringLiteral("Customer ID"), {}, true},
        GridColumn{QStringLiteral("Customer Name"), QStringLiteral("Customer Name"), {}, true},
    });
    model_->attach(DataGrid1_);
    DataGrid1_->setItemDelegate(new GridButtonDelegate(DataGrid1_, model_));
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int row, int column) {
        // The clicked row is made current first, because DataGrid1_ButtonClick is given the column
        // alone and changes the recordset's current row.
        DataGrid1_->setCurrentIndex(model_->index(row, column));
        DataGrid1_ButtonClick(column);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint_);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(buttons);
    v->addWidget(DataGrid1_, 1);
    resize(sizeHint());

    load();
}

frm_CustStatements::~frm_CustStatements()
{
    // The recordset is a child of this window and is deleted with it. Detaching it first keeps the
    // model from holding a recordset that is being destroyed.
    model_->setRecordset(nullptr);
}

void frm_CustStatements::load()
{
    // Each step runs even when an earlier one failed: an unreachable company leaves an empty grid.
    if (!CompanyDb::isOpen())
        return;
    Database& db = CompanyDb::db();
    try {
        CustomerStatements::BuildSelection(db);
    } catch (const DbError&) {
    }
    try {
        rs_ = new Recordset(db, this);
        Recordset::Options o;
        o.source = QStringLiteral(
            "SELECT [Row ID], [Selected], [Customer ID], [Customer Name] FROM [Print Statement Work 2] ORDER BY [Row ID]");
        o.updateTable = QStringLiteral("Print Statement Work 2");
        // Row ID is selected although no grid column shows it: it is the key by which a changed
        // row is found in the table.
        o.keyFields = {QStringLiteral("Row ID")};
        rs_->open(o);
        model_->setRecordset(rs_);
    } catch (const DbError&) {
    }
    GridColumns::fitToContents(DataGrid1_);
}

void frm_CustStatements::DataGrid1_ButtonClick(int column)
{
    if (column != 0 || !rs_ || !rs_->hasCurrent())
        return;
    // The present state is read from the text the grid shows, so this depends on the yesNo format
    // of the first column: Yes writes 0, and other text writes 1.
    const bool yes = model_->data(model_->currentIndexOf(0)).toString() == QLatin1String("Yes");
    rs_->setValue(kSelected, yes ? 0 : 1);
    model_->updateCurrentRow();
}

void frm_CustStatements::BuildStatement(const QString& customerId)
{
    // Nothing is caught here; a failure goes to the caller.
    CustomerStatements::BuildStatement(CompanyDb::db(), customerId, CustomerStatements::today());
}

void frm_CustStatements::cmdPrint_Click()
{
    const QString proc = QStringLiteral("PrintStatements");
    // The statements are written a batch of customers at a time as the report reads them.
    CustomerStatements::Batches batches(CompanyDb::db(), CustomerStatements::today());
    // Stays false when the start fails, and the report is then run without a batch reader. batches
    // is declared outside both blocks because the report still reads through it in the second.
    bool started = false;
    try {
        // A choice still pending in the current row is written before the batches start, so that
        // they take it into account.
        if (rs_)
            model_->updateCurrentRow();
        BusyCursor busy;
        // When start gives no value, gReportDocNumber keeps the one it had.
        if (const std::optional<QString> last = batches.start())
            gReportDocNumber = *last;
        started = true;
    } catch (const DbError& e) {
        // The statements cannot be built where the company cannot be reached: said once, and the report
        // is not run on what is not there.
        if (e.isEnvironmental()) {
            Utility_Module::LogReportError(kLabel, proc, e);
            return;
        }
        Utility_Module::LogError(kLabel, proc, e, true);
    } catch (const std::exception& e) {
        Utility_Module::LogError(kLabel, proc, e, true);
    }
    try {
        // RunReport gets the address of this local, which stays valid because the call returns
        // after the viewer has closed. The busy pointer ended with the block above, so the viewer
        // opens under the normal one.
        const WorkTableBatches reading = batches.reading();
        Reports::RunReport(QStringLiteral("customer_statements.htm"), true, started ? &reading : nullptr);
    } catch (const std::exception& e) {
        Utility_Module::LogError(kLabel, proc, e, true);
    }
}

QSize frm_CustStatements::sizeHint() const
{
    // Room for the customers' columns, names whole, and a page of customers.
    return QSize(640, 480);
}

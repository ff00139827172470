// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Pyrl_Withholding.h"

#include "common/PostingShown.h"
#include "common/SetupControls.h"
#include "payroll/GridRecordset.h"
#include "payroll/PayrollSetupDefaults.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/PayrollWordList.h"
#include "payroll/engine/WithholdingRules.h"
#include "payroll/frm_Allowances.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Messages.h"
#include "posting/Utility_Module.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Edits federal withholding brackets in a grid whose rows two filter combos select. A filter
// change first settles the row being typed, then a fresh query goes to openQuery, which puts the
// recordset under the model and hooks the row check to its updates. The cell buttons write a word
// into the current row and then save it; bNewRow decides whether that save also reads the rows
// again and looks for a row to stand on. The word lists behind those buttons are shared by all
// windows of this class and can be replaced.
std::optional<QString> pickPeriod()
{
    frm_Payroll_Period list;
    list.OpenPeriod(QStringLiteral("Pyrl_Withholding"));
    return list.choose();
}

std::optional<QString> pickStatus()
{
    frm_Filing_Status list;
    return list.choose();
}

// Returned by reference so that setPeriodPicker can assign through it. The static is built on the
// first call, with the real list as its starting value.
frm_Pyrl_Withholding::Picker& periodPicker()
{
    static frm_Pyrl_Withholding::Picker p = pickPeriod;
    return p;
}

frm_Pyrl_Withholding::Picker& statusPicker()
{
    static frm_Pyrl_Withholding::Picker p = pickStatus;
    return p;
}

const QString kLabel = QStringLiteral("Tax Table Maintenance");

} // namespace

void frm_Pyrl_Withholding::setPeriodPicker(Picker picker)
{
    // An empty picker brings the real list back, so the stored function can always be called
    // without a check.
    periodPicker() = picker ? std::move(picker) : Picker(pickPeriod);
}

void frm_Pyrl_Withholding::setStatusPicker(Picker picker)
{
    statusPicker() = picker ? std::move(picker) : Picker(pickStatus);
}

frm_Pyrl_Withholding::frm_Pyrl_Withholding(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Pyrl_Withholding"));
    setWindowTitle(QStringLiteral("Federal Income Tax Table"));
    auto* heading = new QLabel(QStringLiteral("Table for Percentage Method of Federal Withholding"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);

    auto makeCombo = [this](const QString& name, const QStringList& entries) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        c->addItems(entries);
        c->setCurrentIndex(0);
        // activated fires only for a choice made by the user, so setting a combo's text from code,
        // as cbCombo_Click does to undo a choice, does not run the handler again.
        connect(c, &QComboBox::activated, this, [this] { cbCombo_Click(); });
        return c;
    };
    cbPeriod = makeCombo(QStringLiteral("cbCombo(0)"),
                         {QStringLiteral("All"), QStringLiteral("Weekly"), QStringLiteral("Biweekly"), QStringLiteral("SemiMonthly"),
                          QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Semiannually"),
                          QStringLiteral("Annually"), QStringLiteral("Daily")});
    cbStatus = makeCombo(QStringLiteral("cbCombo(1)"), {QStringLiteral("All"), QStringLiteral("Married"), QStringLiteral("Single")});
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Payroll Period: "), this));
    filters->addWidget(cbPeriod);
    filters->addSpacing(20);
    filters->addWidget(new QLabel(QStringLiteral("Filing Status: "), this));
    filters->addWidget(cbStatus);
    filters->addStretch();

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    model_ = new RecordsetModel(this);
    const auto money = Qt::AlignRight | Qt::AlignVCenter;
    // The order of the columns is part of the code: grdDataGrid_ButtonClick takes 0 as Period and
    // 5 as Status, and reads Over as 1. Moving a column means changing those numbers too.
    model_->setColumns({
        GridColumn{QStringLiteral("Period"), QStringLiteral("Period"), {}, false, true},
        GridColumn{QStringLiteral("Over"), QStringLiteral("Over"), DisplayFormat::currency(), false, false, money},
        GridColumn{QStringLiteral("Not Over"), QStringLiteral("NotOver"), DisplayFormat::currency(), false, false, money},
        GridColumn{QStringLiteral("Cumulative"), QStringLiteral("Cumulative"), DisplayFormat::currency(), false, false, money},
        GridColumn{QStringLiteral("Bracket"), QStringLiteral("Bracket"), {}, false, false, money},
        GridColumn{QStringLiteral("Status"), QStringLiteral("Status"), {}, false, true},
        GridColumn{QStringLiteral("Year"), QStringLiteral("Year"), {}},
    });
    model_->setAllowAddNew(true);
    // Delete takes the current row out, once the user has said yes.
    model_->setAllowDelete(true);
    // The callback returns true to stop the delete, hence the negation: answering no gives true
    // and the row stays. The question is built from the recordset's current row, not from the row
    // number passed in.
    model_->setBeforeDelete([this](int) { return !Messages::confirm(WithholdingRules::DeleteQuestion(currentRow())); });
    model_->attach(grdDataGrid);
    grdDataGrid->setItemDelegate(new GridButtonDelegate(grdDataGrid, model_));
    grdDataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(model_, &RecordsetModel::addNewStarted, this, [this](int) { grdDataGrid_OnAddNew(); });
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });

    auto* allowances = SetupControls::button(this, QStringLiteral("cmdAllowances"), QStringLiteral("&Allowances"));
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    connect(allowances, &QPushButton::clicked, this, [this] { cmdAllowances_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(allowances);
    buttons->addWidget(closeButton);

    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(filters);
    v->addWidget(grdDataGrid);
    v->addLayout(buttons);
    // Esc, Ctrl+F4 and Ctrl+W close it from its grid as from its lists.
    EscapeCloses::install(this);

    try {
        Database& db = CompanyDb::db();
        // Runs before the query so that a row it adds is among those the grid shows first.
        Payroll_Module::EnsureBracketRow(db, Clock::today().year());
        QVariantList params;
        // The two words match entry 0 of both combos, which openQuery records as the choice shown.
        // openQuery takes params by reference, so it sees the values BracketRowsSql has put there
        // whichever argument is evaluated first.
        openQuery(Payroll_Module::BracketRowsSql(QStringLiteral("All"), QStringLiteral("All"), params), params);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

frm_Pyrl_Withholding::~frm_Pyrl_Withholding()
{
    // The model is a child widget's object and still alive here, since QWidget deletes its
    // children only after this body. It lets go of the recordset first, so the order in which the
    // two are deleted does not matter.
    model_->setRecordset(nullptr);
}

void frm_Pyrl_Withholding::openQuery(const QString& sql, const QVariantList& params)
{
    Recordset::Options o;
    o.source = sql;
    o.params = params;
    o.updateTable = QStringLiteral("Pyrl - Withholding");
    GridRecordset::reopen(rs_, model_, CompanyDb::db(), this, o);
    // Connected after reopen, so that the check sits on the recordset now in rs_. Only updates are
    // checked; other changes pass, and a delete has its own question.
    connect(rs_, &Recordset::willChangeRecord, this, [this](Recordset::Change change, bool* cancel) {
        if (change != Recordset::Change::Update)
            return;
        if (const std::optional<QString> why = rowRefusal()) {
            rs_->refuseChange(*why);
            *cancel = true;
        }
    });
    // Recorded only once the query has opened. If reopen throws, the earlier choice stays recorded
    // as the one to go back to.
    shownPeriod_ = cbPeriod->currentText();
    shownStatus_ = cbStatus->currentText();
}

WithholdingRules::Row frm_Pyrl_Withholding::currentRow() const
{
    WithholdingRules::Row row;
    // With no current row the result is a default Row, so callers need not test for one first.
    if (!rs_ || !rs_->hasCurrent())
        return row;
    row.id = rs_->value(QStringLiteral("Withholding ID"));
    row.period = rs_->text(QStringLiteral("Period"));
    row.status = rs_->text(QStringLiteral("Status"));
    row.year = rs_->text(QStringLiteral("Year"));
    row.over = rs_->value(QStringLiteral("Over"));
    row.notOver = rs_->value(QStringLiteral("NotOver"));
    row.bracket = rs_->value(QStringLiteral("Bracket"));
    return row;
}

std::optional<QString> frm_Pyrl_Withholding::rowRefusal() const
{
    return WithholdingRules::BracketRowRefusal(CompanyDb::db(), currentRow());
}

bool frm_Pyrl_Withholding::settlePendingRow()
{
    // Nothing is being typed, so there is nothing to lose and the caller may go on.
    if (!rs_ || !rs_->isOpen() || rs_->editMode() == Recordset::EditMode::None)
        return true;
    std::optional<QString> why;
    try {
        // Checked here ahead of the update, so that a bad row leads to the question below instead
        // of a plain refusal. A database error during the check counts as a reason too, which
        // still lets the user drop the row.
        why = rowRefusal();
    } catch (const DbError& e) {
        why = e.text();
    }
    // A row that passes the check can still fail to save; the false then keeps it in the grid and
    // stops the filter change.
    if (!why)
        return model_->updateCurrentRow();
    if (!Messages::confirm(*why + QStringLiteral("\n\nShow the rows of the new choice and drop the row being typed?")))
        return false;
    rs_->cancelUpdate();
    bNewRow = false;
    return true;
}

void frm_Pyrl_Withholding::cbCombo_Click()
{
    // The row being typed is saved before the grid shows other rows, or dropped only when the user says so.
    if (!settlePendingRow()) {
        // The combos already show the new choice, so they go back to the one the grid's rows
        // belong to. Otherwise the next new row would take words from a filter that is not in
        // force.
        cbPeriod->setCurrentText(shownPeriod_);
        cbStatus->setCurrentText(shownStatus_);
        return;
    }
    try {
        QVariantList params;
        const QString sql = Payroll_Module::BracketRowsSql(cbPeriod->currentText(), cbStatus->currentText(), params);
        openQuery(sql, params);
    } catch (const DbError& e) {
        Utility_Module::LogError(kLabel, QStringLiteral("cbCombo_Click"), e, true);
    }
}

void frm_Pyrl_Withholding::grdDataGrid_OnAddNew()
{
    // A filter other than All is copied into the new row so that it belongs to the rows shown.
    // With Weekly and All, the row starts with Period set to Weekly and its Status left to the
    // user.
    if (cbPeriod->currentText() != QLatin1String("All"))
        rs_->setValue(QStringLiteral("Period"), cbPeriod->currentText());
    if (cbStatus->currentText() != QLatin1String("All"))
        rs_->setValue(QStringLiteral("Status"), cbStatus->currentText());
    bNewRow = true;
}

void frm_Pyrl_Withholding::writeCell(int column, const QString& text)
{
    // Writes through the model, as typing in the cell would. Without a valid cell in the current
    // row nothing is written.
    const QModelIndex cell = model_->currentIndexOf(column);
    if (cell.isValid())
        model_->setData(cell, text);
}

void frm_Pyrl_Withholding::grdDataGrid_ButtonClick(int column)
{
    if (!rs_ || !rs_->hasCurrent())
        return;
    if (column == 0) {
        if (cbPeriod->currentText() != QLatin1String("All")) {
            writeCell(0, cbPeriod->currentText());
        } else {
            sPayrollPeriod.clear();
            // The first call fetches the stored picker and the second runs it. A cancelled list
            // and an empty word both end as an empty string, and the click then neither writes nor
            // saves.
            sPayrollPeriod = periodPicker()().value_or(QString());
            if (sPayrollPeriod.isEmpty())
                return;
            writeCell(0, sPayrollPeriod);
        }
    } else if (column == 5) {
        if (cbStatus->currentText() != QLatin1String("All")) {
            writeCell(5, cbStatus->currentText());
        } else {
            if (const std::optional<QString> status = statusPicker()())
                writeCell(5, *status);
            // While Over shows no text the row is not saved yet; a status just picked stays in it
            // as typed.
            if (model_->currentIndexOf(1).data().toString().isEmpty())
                return;
        }
    }
    try {
        if (bNewRow)
            SaveNewRow();
        else
            model_->updateCurrentRow();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

void frm_Pyrl_Withholding::SaveNewRow()
{
    // A refused row returns before the requery, which would read the rows afresh, and bNewRow
    // stays set so that the next button click tries again.
    if (!model_->updateCurrentRow())
        return;
    rs_->requery();
    const QString wanted = sPayrollPeriod.trimmed();
    bool found = false;
    // Positions count from 1 and the search runs from the end, so the last match becomes current.
    // With matches at 3 and 7 of 9 rows it tries 9, 8 and 7, then stops there.
    for (int r = rs_->recordCount(); r >= 1 && !found; --r) {
        rs_->setAbsolutePosition(r);
        found = rs_->text(QStringLiteral("Period")).trimmed() == wanted;
    }
    // Without a match the first row becomes current; the count keeps moveFirst off an empty
    // result.
    if (!found && rs_->recordCount() > 0)
        rs_->moveFirst();
    bNewRow = false;
}

void frm_Pyrl_Withholding::cmdAllowances_Click()
{
    frm_Allowances allowances(this);
    allowances.exec();
}

QSize frm_Pyrl_Withholding::sizeHint() const
{
    // Room for every column of the table under its whole caption, and a page of brackets.
    return QSize(820, 520);
}

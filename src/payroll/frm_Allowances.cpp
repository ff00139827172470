// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Allowances.h"

#include "common/SetupControls.h"
#include "payroll/PayrollSetupDefaults.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/PayrollWordList.h"
#include "payroll/engine/WithholdingRules.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Edits the withholding allowance rows in a grid bound to one open recordset. The constructor
// builds the window, makes sure the rows for the current year exist, opens them and hands them to
// the grid model. A finished cell or a picked period goes through the model's row update, and the
// recordset's willChangeRecord signal can still refuse the row for its year. Closing goes through
// done(), which repeats that year check on a pending edit, writes it, and detaches the model
// before closing the recordset. The period picker is one shared function that can be swapped for
// the whole process.
std::optional<QString> pickAllowancePeriod()
{
    frm_Payroll_Period list;
    list.OpenPeriod(QStringLiteral("Allowances"));
    return list.choose();
}

frm_Allowances::Picker& allowancePeriodPicker()
{
    // Built on the first call and shared by every dialog, so a picker set once stays in force
    // until it is set again.
    static frm_Allowances::Picker p = pickAllowancePeriod;
    return p;
}

} // namespace

void frm_Allowances::setPeriodPicker(Picker picker)
{
    // An empty picker puts the pay period list back; stored as it is, the next button click would
    // call an empty std::function.
    allowancePeriodPicker() = picker ? std::move(picker) : Picker(pickAllowancePeriod);
}

frm_Allowances::frm_Allowances(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Allowances"));
    setWindowTitle(QStringLiteral("Allowance"));
    auto* heading = new QLabel(QStringLiteral("Federal Withholding Allowances"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    model_ = new RecordsetModel(this);
    model_->setColumns({
        GridColumn{QStringLiteral("Period"), QStringLiteral("Period"), {}, false, true},
        GridColumn{QStringLiteral("Allowance"), QStringLiteral("OneAllowance"), DisplayFormat::currency(), false, false,
                   Qt::AlignRight | Qt::AlignVCenter},
        // The year the allowance is for: the pay run takes the allowances of the check's year.
        GridColumn{QStringLiteral("Year"), QStringLiteral("Year"), {}},
    });
    model_->attach(grdDataGrid);
    grdDataGrid->setItemDelegate(new GridButtonDelegate(grdDataGrid, model_));
    grdDataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(model_, &RecordsetModel::cellUpdated, this, [this](int, int) { saveCurrentRow(); });
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    connect(closeButton, &QPushButton::clicked, this, [this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addWidget(grdDataGrid);
    v->addLayout(buttons);
    resize(420, 420);

    // A database failure here is shown and the constructor still completes, so the other methods
    // test rs_ before using it.
    try {
        Database& db = CompanyDb::db();
        // Runs before the select below, so that rows it adds are already in the first read.
        Payroll_Module::EnsureAllowances(db, Clock::today().year());
        rs_ = new Recordset(db, this);
        Recordset::Options o;
        o.source = Payroll_Module::AllowanceRowsSql();
        o.updateTable = QStringLiteral("Pyrl - Withholding");
        rs_->open(o);
        connect(rs_, &Recordset::willChangeRecord, this, [this](Recordset::Change change, bool* cancel) {
            // Only updates are checked for a year; other kinds of change pass through untouched.
            if (change != Recordset::Change::Update)
                return;
            if (const std::optional<QString> why = WithholdingRules::YearRefusal(rs_->text(QStringLiteral("Year")))) {
                rs_->refuseChange(*why);
                *cancel = true;
            }
        });
        model_->setRecordset(rs_);
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
}

frm_Allowances::~frm_Allowances()
{
    // Detached first, so the model no longer refers to the recordset while the dialog's children
    // are destroyed.
    model_->setRecordset(nullptr);
}

void frm_Allowances::saveCurrentRow()
{
    model_->updateCurrentRow();
}

void frm_Allowances::grdDataGrid_ButtonClick(int column)
{
    // Column 0 is Period, the one column with a button.
    if (column != 0 || !rs_ || !rs_->hasCurrent())
        return;
    if (const std::optional<QString> period = allowancePeriodPicker()()) {
        const QModelIndex cell = model_->currentIndexOf(0);
        model_->setData(cell, *period);
    }
    // Runs even when the picker returned nothing, so an edit already pending in the row is written
    // as well.
    saveCurrentRow();
}

void frm_Allowances::done(int result)
{
    if (!unloaded_ && rs_ && rs_->isOpen()) {
        // A row whose year is none stays on the screen with the reason, not dropped by closing.
        if (rs_->editMode() != Recordset::EditMode::None)
            if (const std::optional<QString> why = WithholdingRules::YearRefusal(rs_->text(QStringLiteral("Year")))) {
                Messages::show(*why);
                // Returning without QDialog::done keeps the dialog open with the edit still
                // pending.
                return;
            }
        // Set before the write, so a later call skips straight to QDialog::done. A failed write is
        // shown, but the dialog still closes.
        unloaded_ = true;
        try {
            rs_->update();
        } catch (const DbError& e) {
            PayrollWidgets::showError(e);
        }
        model_->setRecordset(nullptr);
        rs_->close();
    }
    QDialog::done(result);
}

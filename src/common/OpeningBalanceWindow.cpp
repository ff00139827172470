// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OpeningBalanceWindow.h"

#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FormState.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// rows_ is built from config_.rows because the parameter has already been moved from; config_ must
// therefore be declared ahead of rows_ in the class.
OpeningBalanceWindow::OpeningBalanceWindow(OpeningBalanceConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), rows_(CompanyDb::db(), config_.rows)
{
    setObjectName(config_.objectName);
    setWindowTitle(config_.caption);

    lblfields = new QLabel(this);
    lblfields->setObjectName(QStringLiteral("lblfields"));
    QFont f = lblfields->font();
    f.setBold(true);
    lblfields->setFont(f);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    model_ = new RecordsetModel(this);
    model_->setColumns(config_.columns);
    model_->setAllowAddNew(true);
    model_->attach(grdDataGrid);
    for (int c : std::as_const(config_.hiddenColumns))
        grdDataGrid->setColumnHidden(c, true);
    GridColumns::fitToContents(grdDataGrid);
    connect(model_, &RecordsetModel::addNewStarted, this, [this](int) { rows_.fillNewRow(); });
    // The rows hear of the edited field before the row is stored, and of the write after it.
    // grdDataGrid_ButtonClick() keeps the same order.
    connect(model_, &RecordsetModel::cellUpdated, this, [this](int, int column) {
        edited(column);
        saveCurrentRow();
        wrote();
    });
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int, int column) { grdDataGrid_ButtonClick(column); });

    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblfields);
    v->addWidget(grdDataGrid, 1);
    v->addLayout(buttons);
    resize(620, 400);
}

OpeningBalanceWindow::~OpeningBalanceWindow()
{
    // rows_ is a member and is destroyed before the QWidget base deletes the child model, so the
    // model lets go of the list first.
    model_->setRecordset(nullptr);
}

void OpeningBalanceWindow::OpenForm(Recordset* rsParty)
{
    // The values are copied: the caller's recordset may move on while this window is open.
    QVariantMap party;
    if (rsParty && rsParty->hasCurrent())
        for (const QString& field : std::as_const(config_.rows.partyFields))
            party.insert(field, rsParty->value(field));
    // The party must be set before the window is first shown, as that is when the rows are loaded;
    // a later call changes the party and the heading but loads nothing. The heading is the second
    // of partyFields, so their order matters.
    rows_.setParty(party);
    lblfields->setText(rsParty && rsParty->hasCurrent() && config_.rows.partyFields.size() > 1
                           ? rsParty->text(config_.rows.partyFields.at(1))
                           : QString());
}

void OpeningBalanceWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        // A show event comes each time the window is shown, but the list is loaded at the first
        // only. The flag is set before load(), so a show event that arrives while its message box
        // is up cannot start a second load.
        loaded_ = true;
        load();
    }
}

void OpeningBalanceWindow::load()
{
    BusyCursor busy;
    // The model lets go of the old list before the rows are opened, and takes up whatever list
    // there is afterwards.
    model_->setRecordset(nullptr);
    try {
        rows_.open(this);
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
    }
    // A list opened before a failure (its totals' update, say) is still shown.
    model_->setRecordset(rows_.list());
}

void OpeningBalanceWindow::saveCurrentRow()
{
    Recordset* rs = rows_.list();
    if (rs && rs->editMode() != Recordset::EditMode::None)
        model_->updateCurrentRow();
}

void OpeningBalanceWindow::edited(int column)
{
    if (column >= 0 && column < config_.columns.size())
        rows_.edited(config_.columns.at(column).field);
}

void OpeningBalanceWindow::wrote()
{
    try {
        rows_.wrote();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
}

// Moves both the grid and the recordset to the row, since the button steps work on the recordset's
// current row. Grid rows count from 0 and recordset positions from 1, so row 0 is position 1. The
// list must be open.
void OpeningBalanceWindow::makeCurrent(int row)
{
    const QModelIndex cell = model_->index(row, config_.dateColumn >= 0 ? config_.dateColumn : 0);
    grdDataGrid->setCurrentIndex(cell);
    Recordset* rs = rows_.list();
    if (rs->currentRow() != row)
        rs->setAbsolutePosition(row + 1);
}

int OpeningBalanceWindow::buttonColumnOf(const QString& field) const
{
    for (int c = 0; c < config_.columns.size(); ++c)
        if (config_.columns.at(c).field == field && config_.columns.at(c).hasButton)
            return c;
    return -1;
}

void OpeningBalanceWindow::grdDataGrid_ButtonClick(int column)
{
    Recordset* rs = rows_.list();
    if (!rs || !rs->hasCurrent())
        return;
    // Only the date branch calls edited() here; both branches end in the save and wrote() below,
    // even when nothing was picked.
    if (column == config_.dateColumn) {
        // The calendar writes the pick into the grid's current row; the edit handler saves it.
        Menu_Calendar::PickFor(config_.calendarCode);
        edited(column);
    } else if (config_.pick) {
        config_.pick(this, column);
    }
    saveCurrentRow();
    wrote();
}

bool OpeningBalanceWindow::checkRows()
{
    // The row still being typed is stored first, so that it is checked with the others.
    saveCurrentRow();
    const std::optional<OpeningRows::Missing> missing = rows_.firstIncomplete();
    if (!missing)
        return true;
    makeCurrent(missing->row);
    Messages::show(missing->required.message, {}, Messages::Icon::Warning);
    // The value asked for is picked at once where its cell has a button.
    const int column = buttonColumnOf(missing->required.field);
    // The button acts on the current row, which makeCurrent() has set above. The answer stays
    // false even if the pick fills the value, so the user has to close again. With rows 2 and 5
    // each lacking one value, the first Close stops at 2 and, once that is filled, the next stops
    // at 5.
    if (column >= 0)
        grdDataGrid_ButtonClick(column);
    return false;
}

bool OpeningBalanceWindow::readyToClose()
{
    try {
        // With no list, as when it could not be opened, there is nothing to check and the window
        // may close. A database error during the check keeps it open.
        return !rows_.list() || checkRows();
    } catch (const DbError& e) {
        Messages::show(e.text());
        return false;
    }
}

void OpeningBalanceWindow::cmdClose_Click()
{
    // The check is left to closeEvent(), which close() brings about, so it is not run twice.
    close();
}

void OpeningBalanceWindow::closeEvent(QCloseEvent* event)
{
    // The close box checks as Close does: an incomplete row with an amount is completed, never dropped.
    // When the program closes every window nothing is asked and every row with an amount is kept.
    if (!gClosingAllForms && !readyToClose()) {
        event->ignore();
        return;
    }
    try {
        // This save matters most when all windows are closing, as checkRows() has then not stored
        // the row being typed. It comes before the removal, so that row is judged by its stored
        // values. An error in either is shown, and the window still closes.
        saveCurrentRow();
        rows_.removeEmptyRows();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    model_->setRecordset(nullptr);
    event->accept();
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/PopupListForm.h"

#include "platform/db/DbError.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds the base configuration from the list passed in, because the base is constructed before
// list_ is.
RecordForm::Config configOf(const PopupListForm::List& list)
{
    RecordForm::Config c;
    c.formName = list.formName;
    c.caption = list.caption;
    c.variant = RecordForm::Variant::Browse;
    c.source = list.select;
    c.updateTable = list.table;
    // Nothing in these lists is ever written.
    c.lock = Recordset::Lock::ReadOnly;
    return c;
}

} // namespace

PopupListForm::PopupListForm(const List& list, QWidget* parent) : RecordForm(configOf(list), parent), list_(list)
{
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->setMinimumSize(560, 240);
    grdDataGrid->horizontalHeader()->setSectionsClickable(true);
    contentLayout()->addWidget(grdDataGrid);
    model_.setColumns(list_.columns);
    model_.setAllowUpdate(false);
    model_.attach(grdDataGrid);
    // Sections are numbered from 0 like list_.columns, so the clicked number serves directly as an
    // index there.
    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int i) { grdDataGrid_HeadClick(i); });
}

void PopupListForm::afterBind()
{
    // Gives the grid its rows once the form has its recordset.
    model_.setRecordset(adoPrimaryRS());
}

void PopupListForm::grdDataGrid_HeadClick(int column)
{
    if (!adoPrimaryRS() || column < 0 || column >= list_.columns.size())
        return;
    // The name comes only from the grid's own columns.
    QString field = list_.columns[column].field;
    // With the notes in column 3, a click there orders by column 2. In column 0 there is nothing
    // to the left, so the notes field itself stays.
    if (field == list_.notesField && column > 0)
        field = list_.columns[column - 1].field;
    Recordset::Options o;
    // orderedSelect ends with an open bracket, so a field Name completes it as "Order by [Name]".
    o.source = list_.orderedSelect + field + QLatin1Char(']');
    o.updateTable = list_.table;
    o.lock = Recordset::Lock::ReadOnly;
    try {
        // The model lets go of the old recordset before openRecordset replaces it, so the grid
        // never reads one that is being exchanged.
        model_.setRecordset(nullptr);
        openRecordset(o);
    } catch (const DbError& e) {
        showError(e.text());
    }
    // Stands after the try block so that it also runs when reading failed; otherwise the grid
    // would stay detached from the form's recordset.
    model_.setRecordset(adoPrimaryRS());
}

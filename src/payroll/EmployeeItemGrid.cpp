// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/EmployeeItemGrid.h"

#include "platform/db/Recordset.h"

namespace {
// Lays out an employee's payroll items as grid columns and turns the stored Apply flag into words.
// The same nine columns serve both kinds of list; just the account caption depends on the kind.
// The display code finds Apply by its position, column 0, so it has to stay first here.
QList<GridColumn> columnsFor(bool additions)
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        GridColumn{QStringLiteral("Apply"), QStringLiteral("ApplyItem"), {}, true, true},
        GridColumn{QStringLiteral("Description"), QStringLiteral("Description"), {}, true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("ItemAmount"), DisplayFormat::currency(), false, false, right},
        GridColumn{QStringLiteral("%"), QStringLiteral("ItemPercent"), {}, false, false, right},
        GridColumn{QStringLiteral("Basis"), QStringLiteral("Basis"), {}, true},
        GridColumn{QStringLiteral("Wage Low"), QStringLiteral("WageLow"), DisplayFormat::currency(), false, false, right},
        GridColumn{QStringLiteral("Wage High"), QStringLiteral("WageHigh"), DisplayFormat::currency(), false, false, right},
        GridColumn{QStringLiteral("YTD Max"), QStringLiteral("YTDMax"), DisplayFormat::currency(), false, false, right},
        GridColumn{additions ? QStringLiteral("Debit Account") : QStringLiteral("Credit Account"), QStringLiteral("Account"), {}},
    };
}
} // namespace

EmployeeItemGrid::EmployeeItemGrid(QObject* parent) : RecordsetModel(parent)
{
    setColumns(columnsFor(true));
}

void EmployeeItemGrid::showAdditions(bool additions)
{
    setColumns(columnsFor(additions));
}

QVariant EmployeeItemGrid::data(const QModelIndex& index, int role) const
{
    // Display text alone is replaced; other roles, other columns and the new row, which has no
    // stored flag to read, go to the base model.
    if (index.column() == 0 && role == Qt::DisplayRole && recordset() && !isNewRow(index.row())) {
        Recordset* rs = recordset();
        const QVariant v = rs->valueAt(index.row(), rs->fieldIndex(QStringLiteral("ApplyItem")));
        if (!v.isValid() || v.isNull())
            return emptyApply_;
        return v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    return RecordsetModel::data(index, role);
}

bool EmployeeItemGrid::toggleApply()
{
    Recordset* rs = recordset();
    if (!rs || !rs->hasCurrent())
        return false;
    const QVariant v = rs->value(QStringLiteral("ApplyItem"));
    // True for a stored 0 and nothing else, so this is also the new value: 0 becomes Yes, while 1
    // and an empty flag both become No. An empty flag therefore takes two presses to reach Yes.
    const bool wasNo = v.isValid() && !v.isNull() && v.toInt() == 0;
    rs->setValue(QStringLiteral("ApplyItem"), wasNo);
    return updateCurrentRow();
}

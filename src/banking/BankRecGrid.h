// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "banking/engine/BankRecWorksheet.h"

#include <QAbstractTableModel>

// The reconciliation's grid: one side of the worksheet's open items as last shown, read cell by cell
// as the view paints them, so that a list of tens of thousands of items is shown at once.
class BankRecGrid : public QAbstractTableModel {
public:
    explicit BankRecGrid(QObject* parent = nullptr);

    // Shows these rows in place of those shown before.
    void show(const QList<BankRecWorksheet::Row>& rows);
    // A row's cleared mark as the worksheet now has it.
    void setCleared(int row, bool cleared);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<BankRecWorksheet::Row> rows_;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/RecordsetModel.h"

// The employee's item grid: the Apply column reads "Yes", "No", or "N/A" while empty, and changes only
// through its cell button.
class EmployeeItemGrid : public RecordsetModel {
    Q_OBJECT
public:
    explicit EmployeeItemGrid(QObject* parent = nullptr);
    // Column 8's caption: "Debit Account" for the additions, "Credit Account" for the others.
    void showAdditions(bool additions);
    // What the Apply column reads while empty ("N/A" unless told).
    void setEmptyApplyText(const QString& text) { emptyApply_ = text; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The Apply button: "No" becomes "Yes", anything else "No". False when there is no current row.
    bool toggleApply();

private:
    QString emptyApply_ = QStringLiteral("N/A");
};

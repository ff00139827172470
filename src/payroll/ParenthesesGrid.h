// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/RecordsetModel.h"

#include <QSet>

// A grid whose chosen money columns show a negative amount in parentheses, ($12.50), as the payroll's
// lists of checks and commissions print them.
class ParenthesesGrid : public RecordsetModel {
public:
    using RecordsetModel::RecordsetModel;
    void setParenthesesColumns(const QSet<int>& columns) { columns_ = columns; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        QVariant v = RecordsetModel::data(index, role);
        if (role != Qt::DisplayRole || !columns_.contains(index.column()))
            return v;
        const QString text = v.toString();
        return text.startsWith(QLatin1Char('-')) ? QVariant(QLatin1Char('(') + text.mid(1) + QLatin1Char(')')) : v;
    }

private:
    QSet<int> columns_;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// The periods of a party's running statistics, as of a day: this calendar year from January 1 with no
// upper bound (later dates count too), the whole year before, or the lifetime (no bounds).
struct StatisticsPeriod {
    std::optional<QDate> from;
    std::optional<QDate> to;

    static StatisticsPeriod yearToDate(const QDate& today) { return {QDate(today.year(), 1, 1), std::nullopt}; }
    static StatisticsPeriod lastYear(const QDate& today) { return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)}; }

    // " AND column >= ? AND column <= ?" for the bounds it has, their values appended to params. The
    // column is the caller's constant.
    QString condition(const QString& column, QVariantList& params) const
    {
        QString sql;
        if (from) {
            sql += QStringLiteral(" AND %1 >= ?").arg(column);
            params << *from;
        }
        if (to) {
            sql += QStringLiteral(" AND %1 <= ?").arg(column);
            params << *to;
        }
        return sql;
    }
};

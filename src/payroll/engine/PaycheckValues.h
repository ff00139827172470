// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QVariant>

// Reading and binding the values of the check run's rows.
namespace PaycheckValues {

inline Money money(const QSqlRecord& r, const QString& column)
{
    return Money::fromStored(r.value(column));
}
inline double real(const QSqlRecord& r, const QString& column)
{
    return r.value(column).isNull() ? 0.0 : r.value(column).toDouble();
}
inline QString text(const QSqlRecord& r, const QString& column)
{
    return r.value(column).isNull() ? QString() : r.value(column).toString();
}
inline QVariant bind(Money m)
{
    return QVariant::fromValue(m);
}
// A check date as the boxes show it: "MM/dd/yyyy", or "MM/dd/yy" as the check lookup writes it.
inline QDate dateFromBox(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    if (d.isValid())
        return d;
    d = QDate::fromString(t, QStringLiteral("MM/dd/yy"));
    if (d.isValid() && d.year() < 1950)
        d = d.addYears(100);
    return d;
}

} // namespace PaycheckValues

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/Utility_Module.h"

#include <QSqlRecord>

#include "companydata/ErrorLog.h"
#include "companydata/Primary_Function.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"

namespace Utility_Module {

// Gives postings and windows their common helpers: passing errors to the error log, rounding and
// formatting money, and finding how many base units a unit of an item holds. The loggers put what
// ErrorLog::record returns into the caller's notices, so showing it is left to the caller.
// GetBreakQty looks up one pair and GetBreakQtys a whole list; both answer 1 instead of 0, so a
// caller can divide by the result.
void LogError(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText,
              bool silent, Notices& notices)
{
    notices.add(ErrorLog::record(moduleLabel, procName, when, errNumber, errText, silent));
}

void LogError(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent, Notices& notices)
{
    notices.add(ErrorLog::record(moduleLabel, procName, error, silent));
}

Money Round(Money amount)
{
    return amount.roundedHalfUpward();
}

double Round(double amount)
{
    return Primary_Function::RoundCents(amount);
}

double GetBreakQty(const QVariant& item, const QVariant& unit)
{
    return GetBreakQty(CompanyDb::db(), item, unit);
}

double GetBreakQty(Database& db, const QVariant& item, const QVariant& unit)
{
    if (item.isNull() || !item.isValid() || unit.isNull() || !unit.isValid())
        return 1;
    const QString itemId = item.toString();
    const QString unitName = unit.toString();
    // Trimming only tests for blank text; the query gets both values as they came, surrounding
    // spaces included.
    if (itemId.trimmed().isEmpty() || unitName.trimmed().isEmpty())
        return 1;
    // The row of the line's own unit: an item with several break rows has one per unit. Item IDs and
    // units compare without letter case, as the item window keeps them.
    const QVariant qty = db.scalar(QStringLiteral("SELECT [INV Break Qty] FROM [INV Items Break] WHERE LOWER([INV BREAK ID]) = LOWER(?) "
                                                  "AND LOWER([INV BREAK Unit]) = LOWER(?)"),
                                   {itemId, unitName});
    if (!qty.isValid() || qty.isNull())
        return 1;
    const double q = qty.toDouble();
    return q == 0 ? 1 : q;
}

QList<double> GetBreakQtys(Database& db, const QList<std::pair<QString, QString>>& itemUnits)
{
    // Starting with 1 for every pair keeps the result as long as the input and in its order, even
    // for pairs skipped below.
    QList<double> out(itemUnits.size(), 1.0);
    QStringList rows;
    QVariantList params;
    for (qsizetype i = 0; i < itemUnits.size(); ++i) {
        const auto& [item, unit] = itemUnits[i];
        if (item.trimmed().isEmpty() || unit.trimmed().isEmpty())
            continue;
        // Placeholders in a VALUES list have no column to take a type from, hence the casts. The
        // index goes along because rows may come back in any order.
        rows << QStringLiteral("(CAST(? AS INTEGER), CAST(? AS VARCHAR), CAST(? AS VARCHAR))");
        params << int(i) << item << unit;
    }
    // An empty VALUES list would not be valid SQL.
    if (rows.isEmpty())
        return out;
    // The inner select gives null where no break row matches, so each pair still returns one row.
    // LIMIT 1 keeps it to a single value when several rows match.
    const QList<QSqlRecord> found = db.rows(
        QStringLiteral("SELECT v.column1, (SELECT [INV Break Qty] FROM [INV Items Break] WHERE LOWER([INV BREAK ID]) = LOWER(v.column2) "
                       "AND LOWER([INV BREAK Unit]) = LOWER(v.column3) LIMIT 1) FROM (VALUES %1) AS v")
            .arg(rows.join(QStringLiteral(", "))),
        params);
    for (const QSqlRecord& r : found) {
        const double q = r.isNull(1) ? 0.0 : r.value(1).toDouble();
        // For a box of 12, a blank item and an unknown unit, only indexes 0 and 2 are queried;
        // they give 12 and null, and the result is 12, 1, 1.
        out[r.value(0).toInt()] = q == 0 ? 1 : q;
    }
    return out;
}

QString DocumentMoney(Money amount)
{
    return amount.roundedHalfUp(2).toCurrencyString();
}

} // namespace Utility_Module

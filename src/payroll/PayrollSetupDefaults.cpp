// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/PayrollSetupDefaults.h"

#include "common/CompanyCreator.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"

namespace Payroll_Module {

namespace {
// An invalid value is read as "no row". The queries passed in select the constant 1 and not a
// column, so a row holding NULL cannot be mistaken for a missing one.
bool isEmpty(Database& db, const QString& sql)
{
    return !db.scalar(sql).isValid();
}
} // namespace

bool EnsureSetupRow(Database& db)
{
    // The test and the insert share one transaction. The early return leaves without a commit,
    // having written nothing; the other Ensure functions follow the same pattern.
    Transaction t(db);
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Setup] LIMIT 1")))
        return false;
    CompanyCreator::seedPayrollSetup(db);
    t.commit();
    return true;
}

bool EnsureCatalogue(Database& db)
{
    Transaction t(db);
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Payroll Items] LIMIT 1")))
        return false;
    CompanyCreator::seedPayrollItems(db, 8);
    t.commit();
    return true;
}

// The words are added to params in the order of their question marks, after anything the caller
// had in it is cleared. "Weekly" with "All" gives one extra condition and the single parameter
// "Weekly". An empty word is no "All": it looks for rows with empty text.
QString BracketRowsSql(const QString& period, const QString& status, QVariantList& params)
{
    // The parentheses are needed because AND binds tighter than OR: without them the period and
    // status would narrow only the rows with 0, and every row with NULL would come through.
    QString sql = QStringLiteral("SELECT * FROM [Pyrl - Withholding] WHERE ([OneAllowance] IS NULL OR [OneAllowance] = 0)");
    params.clear();
    if (period != QLatin1String("All")) {
        sql += QStringLiteral(" AND [Period] = ?");
        params << period;
    }
    if (status != QLatin1String("All")) {
        sql += QStringLiteral(" AND [Status] = ?");
        params << status;
    }
    return sql + QStringLiteral(" ORDER BY [Year], [Period], [Status], [Withholding ID]");
}

QString AllowanceRowsSql()
{
    return QStringLiteral("SELECT * FROM [Pyrl - Withholding] WHERE [OneAllowance] > 0 ORDER BY [Year], [Period], [Status], "
                          "[Withholding ID]");
}

bool EnsureBracketRow(Database& db, int year)
{
    Transaction t(db);
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Withholding] WHERE [OneAllowance] IS NULL OR [OneAllowance] = 0 LIMIT 1")))
        return false;
    db.exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Over], [NotOver], [Bracket], [Cumulative], [Year]) "
                           "VALUES (0, 0, 0, 0, ?)"),
            {QString::number(year)});
    t.commit();
    return true;
}

bool EnsureAllowances(Database& db, int year)
{
    Transaction t(db);
    // One allowance row of whatever year is enough to stop the defaults; the year given only marks
    // the rows that are added.
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Withholding] WHERE [OneAllowance] > 0 LIMIT 1")))
        return false;
    // The amounts are 2700.00 a year split by period and rounded to cents: 2700 / 52 = 51.92 for
    // Weekly, 2700 / 260 = 10.38 for Daily. They are kept as text for Money::parse, whose result
    // is used untested, so each must be an amount it can read.
    static const std::pair<const char*, const char*> allowances[] = {
        {"Weekly", "51.92"},     {"Biweekly", "103.85"},      {"Semimonthly", "112.50"}, {"Monthly", "225.00"},
        {"Quarterly", "675.00"}, {"Semiannually", "1350.00"}, {"Annually", "2700.00"},   {"Daily", "10.38"},
    };
    for (const auto& [period, amount] : allowances)
        db.exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Over], [NotOver], [Bracket], [Cumulative], "
                               "[Status], [OneAllowance], [Year]) VALUES (?, 0, 0, 0, 0, '', ?, ?)"),
                {QString::fromLatin1(period), QVariant::fromValue(*Money::parse(QString::fromLatin1(amount))), QString::number(year)});
    // One commit for all eight: a part of the set left in the table would make the next call find
    // a row and never add the rest.
    t.commit();
    return true;
}

} // namespace Payroll_Module

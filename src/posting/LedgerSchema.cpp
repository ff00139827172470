// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/LedgerSchema.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/SchemaUpgrade.h"
#include "posting/FiscalPeriods.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>

namespace LedgerSchema {

namespace {

using Key = std::pair<QString, int>;
struct Sides {
    Money debit, credit;
};

// A sum the totals' columns cannot hold stops the upgrade (and so the opening) naming the account: a
// clamped figure would leave a trial balance that looks right and is not.
Money sum(Money a, std::optional<Money> b, const QString& account)
{
    const std::optional<Money> total = b ? a.plus(*b) : std::nullopt;
    if (!total)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The ledger's totals of account %1 are larger than the books can hold.").arg(account));
    return *total;
}

// Fills the totals from the posted lines, each placed by the company's periods, then evens every
// account's periods out against its amount columns, so that debits less credits are the period amount.
void fillFromLines(Database& db)
{
    const auto periods = FiscalPeriods::load(db);
    QMap<Key, Sides> totals;
    QSqlQuery lines = db.query(
        QStringLiteral("SELECT d.[GL TRANSD Account], t.[GL TRANS Date], SUM(COALESCE(d.[GL TRANSD Debit Amount], 0)), "
                       "SUM(COALESCE(d.[GL TRANSD Credit Amount], 0)) FROM [GL Transaction Detail] d JOIN [GL Transaction] t "
                       "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE COALESCE(t.[GL TRANS Posted YN], 0) <> 0 "
                       "GROUP BY d.[GL TRANSD Account], t.[GL TRANS Date]"));
    while (lines.next()) {
        const QDate date = DbValue::toDate(lines.value(1));
        const int period = periods && date.isValid() ? periods->place(date).period : 1;
        const QString account = lines.value(0).toString();
        Sides& s = totals[{account, period}];
        s.debit = sum(s.debit, Money::fromStored(lines.value(2)), account);
        s.credit = sum(s.credit, Money::fromStored(lines.value(3)), account);
    }

    QStringList cols;
    for (int p = 0; p <= 13; ++p)
        cols << QStringLiteral("[%1]").arg(FiscalPeriods::amountColumn(p));
    QSqlQuery chart = db.query(
        QStringLiteral("SELECT [GL COA Account No], %1 FROM [GL Chart Of Accounts]").arg(cols.join(QStringLiteral(", "))));
    while (chart.next()) {
        const QString account = chart.value(0).toString();
        for (int p = 0; p <= 13; ++p) {
            Sides& s = totals[{account, p}];
            const Money posted = sum(s.debit, (-s.credit), account);
            const Money gap = sum(Money::fromStored(chart.value(p + 1)), -posted, account);
            if (gap > Money())
                s.debit = sum(s.debit, gap, account);
            else
                s.credit = sum(s.credit, -gap, account);
        }
    }

    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        if (it->debit.isZero() && it->credit.isZero())
            continue;
        db.exec(QStringLiteral("INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], "
                               "[GL ACT Credit Amount]) VALUES (?, ?, ?, ?)"),
                {it.key().first, it.key().second, QVariant::fromValue(it->debit), QVariant::fromValue(it->credit)});
    }
}

} // namespace

void fillTotals(Database& db)
{
    // Two workstations opening the company at once wait for each other on the schema's version; the
    // lock also waits for postings in progress, so their lines are counted.
    if (db.backend() == Backend::PostgreSQL)
        db.exec(QStringLiteral("LOCK TABLE [GL Chart Of Accounts] IN SHARE ROW EXCLUSIVE MODE"));
    fillFromLines(db);
}

} // namespace LedgerSchema

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/BankReports.h"

#include "banking/engine/BankItems.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"

#include <QSqlRecord>
#include <map>

namespace BankReports {

namespace {

QString placeholders(const QStringList& values, QVariantList& params)
{
    QStringList marks;
    for (const QString& v : values) {
        marks << QStringLiteral("?");
        params << v;
    }
    return marks.join(QStringLiteral(", "));
}

} // namespace

void BuildBankRegister(Database& db)
{
    Transaction tx(db);
    db.createTempTable(kRegisterTable,
                       QStringLiteral("[Row] INTEGER PRIMARY KEY, [Bank] TEXT, [Bank Name] TEXT, [Date] DATE, [Doc #] TEXT, "
                                      "[Description] TEXT, [Type] TEXT, [Deposit] BIGINT, [Payment] BIGINT, [Cleared] TEXT"));
    // Written by the database in one statement: read into the program, sorted and written back, the big
    // book's register took seconds before its first page. Each bank's items by date and document number,
    // ties in the order the items were gathered; the texts compared by their characters' codes, as the
    // program compares them, whatever the server's collation. A date is read as the program reads it:
    // on SQLite its first ten characters, when they are a date.
    const bool server = db.backend() == Backend::PostgreSQL;
    const QString bytes = server ? QStringLiteral(" COLLATE ucs_basic") : QString();
    const QString date = server ? QStringLiteral("i.[d]")
                                : QStringLiteral(
                                    "CASE WHEN date(substr(i.[d], 1, 10), '+0 days') = substr(i.[d], 1, 10) THEN substr(i.[d], 1, 10) END");
    QVariantList params;
    const QString credits = placeholders(BankItems::CreditTypes(), params);
    const QString items = BankItems::Statement(QString(), std::nullopt, params);
    const QString listed = placeholders(BankItems::CreditTypes() + BankItems::DebitTypes(), params);
    const QString order = QStringLiteral("COALESCE(u.[bank], '')%1, u.[day] NULLS FIRST, COALESCE(u.[doc], '')%1, u.[src], u.[k]")
                              .arg(bytes);
    // On SQLite each row takes the next [Row] (its rowid) as it is written, in the statement's order; a
    // numbering of its own would have it sort the rows twice. On the server the rows are sorted in
    // memory rather than in files (its default is 4 MB an operation), until the transaction ends.
    if (server)
        db.exec(QStringLiteral("SET LOCAL work_mem = '64MB'"));
    const QString rowColumn = server ? QStringLiteral("[Row], ") : QString();
    const QString rowValue = server ? QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1), ").arg(order) : QString();
    db.exec(QStringLiteral(
                "INSERT INTO [Bank Register] (%1[Bank], [Bank Name], [Date], [Doc #], [Description], [Type], [Deposit], "
                "[Payment], [Cleared]) "
                "SELECT %2u.[bank], n.[name], u.[day], u.[doc], u.[descr], u.[typ], "
                "CASE WHEN u.[in] = 1 THEN COALESCE(u.[amt], 0) ELSE 0 END, "
                "CASE WHEN u.[in] = 1 THEN 0 ELSE COALESCE(u.[amt], 0) END, "
                "CASE WHEN COALESCE(u.[clr], 0) <> 0 THEN 'Yes' ELSE 'No' END "
                "FROM (SELECT i.*, %3 AS [day], CASE WHEN i.[typ] IN (%4) THEN 1 ELSE 0 END AS [in] FROM (%5) i "
                "WHERE i.[typ] IN (%6)) u "
                "LEFT JOIN (SELECT [GL COA Account No] AS [no], MAX([GL COA Account Name]) AS [name] FROM [GL Chart Of Accounts] "
                "GROUP BY [GL COA Account No]) n ON n.[no] = u.[bank] "
                "ORDER BY %7")
                .arg(rowColumn, rowValue, date, credits, items, listed, order),
            params);
    tx.commit();
}

QDate bucketStart(Bucket bucket, const QDate& date)
{
    switch (bucket) {
    case Bucket::Day: return date;
    case Bucket::Week: return date.addDays(1 - date.dayOfWeek());
    case Bucket::Month: return QDate(date.year(), date.month(), 1);
    case Bucket::Year: return QDate(date.year(), 1, 1);
    }
    return date;
}

namespace {

QString bucketLabel(Bucket bucket, const QDate& start)
{
    switch (bucket) {
    case Bucket::Day: return start.toString(QStringLiteral("MM/dd/yyyy"));
    case Bucket::Week: return QStringLiteral("Week of ") + start.toString(QStringLiteral("MM/dd/yyyy"));
    case Bucket::Month: return start.toString(QStringLiteral("MMMM yyyy"));
    case Bucket::Year: return QString::number(start.year());
    }
    return {};
}

struct Flow {
    Money in, out;
};

// A total of the forecast, refused rather than wrapped round when past the books' range.
Money checked(const std::optional<Money>& m)
{
    if (!m)
        throw DbError(DbError::Kind::Other, QStringLiteral("A total of the cash forecast is too large for the books to hold."));
    return *m;
}

void addDue(Database& db, const QString& sql, Bucket bucket, const QDate& today, std::map<QDate, Flow>& flows, bool in)
{
    const QDate first = bucketStart(bucket, today);
    for (const QSqlRecord& r : db.rows(sql)) {
        const QDate due = DbValue::toDate(r.value(0));
        const QDate start = due.isValid() && due > today ? bucketStart(bucket, due) : first;
        Flow& f = flows[start];
        Money& into = in ? f.in : f.out;
        into = checked(into.plus(Money::fromStored(r.value(1))));
    }
}

} // namespace

void BuildCashForecast(Database& db, Bucket bucket, const QDate& today)
{
    Transaction tx(db);
    db.createTempTable(kForecastTable, QStringLiteral("[Row] INTEGER, [Period Start] DATE, [Period] TEXT, [Receipts Due] BIGINT, "
                                                      "[Payments Due] BIGINT, [Net] BIGINT, [Projected Cash] BIGINT"));
    Money cash;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE %1").arg(AccountBalances::kCashAccount)))
        cash = checked(cash.plus(Money::fromStored(r.value(0))));
    std::map<QDate, Flow> flows;
    addDue(db,
           QStringLiteral("SELECT [AR SALE Due Date], [AR SALE Balance Due] FROM [AR Sales] WHERE [AR SALE Posted YN] = 1 "
                          "AND [AR SALE Document Type] IN ('Invoice', 'Service Invoice') AND [AR SALE Balance Due] > 0"),
           bucket, today, flows, true);
    addDue(db,
           QStringLiteral("SELECT [AP PO Due Date], [AP PO Balance Due] FROM [AP Purchase] WHERE [AP PO Posted YN] = 1 "
                          "AND [AP PO Document Type] IN ('Receiving', 'Voucher', 'Beginning Balance') AND [AP PO Balance Due] > 0"),
           bucket, today, flows, false);
    const QString insert = QStringLiteral("INSERT INTO [Cash Forecast] ([Row], [Period Start], [Period], [Receipts Due], [Payments Due], "
                                          "[Net], [Projected Cash]) VALUES (?, ?, ?, ?, ?, ?, ?)");
    int row = 0;
    db.exec(insert, {row++, today, QStringLiteral("Cash on hand"), QVariant::fromValue(Money()), QVariant::fromValue(Money()),
                     QVariant::fromValue(Money()), QVariant::fromValue(cash)});
    for (const auto& [start, f] : flows) {
        const Money net = checked(f.in.minus(f.out));
        cash = checked(cash.plus(net));
        db.exec(insert, {row++, start, bucketLabel(bucket, start), QVariant::fromValue(f.in), QVariant::fromValue(f.out),
                         QVariant::fromValue(net), QVariant::fromValue(cash)});
    }
    tx.commit();
}

} // namespace BankReports

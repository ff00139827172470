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
#include <optional>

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

namespace {

void createRegister(Database& db)
{
    db.createTempTable(kRegisterTable,
                       QStringLiteral("[Row] INTEGER PRIMARY KEY, [Bank] TEXT, [Bank Name] TEXT, [Date] DATE, [Doc #] TEXT, "
                                      "[Description] TEXT, [Type] TEXT, [Deposit] BIGINT, [Payment] BIGINT, [Cleared] TEXT"));
}

// The register's order, and its parts the batches are bounded by: each bank's items by date and document
// number, ties in the order the items were gathered; the texts compared by their characters' codes, as
// the program compares them, whatever the server's collation. A date is read as the program reads it:
// on SQLite its first ten characters, when they are a date.
struct Order {
    QString bank; // the bank, as the order compares it
    QString day;  // the date as read
    QString all;
};

Order orderOf(Database& db)
{
    const bool server = db.backend() == Backend::PostgreSQL;
    const QString bytes = server ? QStringLiteral(" COLLATE ucs_basic") : QString();
    Order o;
    o.bank = QStringLiteral("COALESCE(u.[bank], '')%1").arg(bytes);
    o.day = QStringLiteral("u.[day]");
    o.all = QStringLiteral("%1, u.[day] NULLS FIRST, COALESCE(u.[doc], '')%2, u.[src], u.[k]").arg(o.bank, bytes);
    return o;
}

// Writes, after the rows `offset` numbers, the items of `bank` (every bank when null; with `before`,
// as BankItems::Statement bounds them) that `where` keeps, in the register's order, in one statement:
// read into the program, sorted and written back, the big book's register took seconds before its first
// page. Answers the rows written.
qint64 writeItems(Database& db, const QString& bank, const std::optional<QDate>& before, const QString& where,
                  const QVariantList& whereParams, qint64 offset)
{
    const bool server = db.backend() == Backend::PostgreSQL;
    const QString date = server ? QStringLiteral("i.[d]")
                                : QStringLiteral(
                                    "CASE WHEN date(substr(i.[d], 1, 10), '+0 days') = substr(i.[d], 1, 10) THEN substr(i.[d], 1, 10) END");
    QVariantList params;
    // On the server the rows are numbered after those before; on SQLite each row takes the next [Row]
    // (its rowid) as it is written, in the statement's order: a numbering of its own would have it sort
    // the rows twice.
    const QString order = orderOf(db).all;
    const QString rowColumn = server ? QStringLiteral("[Row], ") : QString();
    const QString rowValue = server ? QStringLiteral("? + ROW_NUMBER() OVER (ORDER BY %1), ").arg(order) : QString();
    if (server)
        params << offset;
    const QString credits = placeholders(BankItems::CreditTypes(), params);
    const QString items = BankItems::Statement(bank, std::nullopt, params, before);
    const QString listed = placeholders(BankItems::CreditTypes() + BankItems::DebitTypes(), params);
    params << whereParams;
    // On SQLite every bank's items are read as a query of their own (LIMIT -1 keeps it apart from the
    // insert's): each date is worked out once as the item is read, not again by each test of `where`. A
    // bank's few are read with `where` taken into each source's statement.
    const QString apart = server || !bank.isNull() ? QString() : QStringLiteral(" LIMIT -1");
    return db.exec(QStringLiteral(
                       "INSERT INTO [Bank Register] (%1[Bank], [Bank Name], [Date], [Doc #], [Description], [Type], [Deposit], "
                       "[Payment], [Cleared]) "
                       "SELECT %2u.[bank], n.[name], u.[day], u.[doc], u.[descr], u.[typ], "
                       "CASE WHEN u.[in] = 1 THEN COALESCE(u.[amt], 0) ELSE 0 END, "
                       "CASE WHEN u.[in] = 1 THEN 0 ELSE COALESCE(u.[amt], 0) END, "
                       "CASE WHEN COALESCE(u.[clr], 0) <> 0 THEN 'Yes' ELSE 'No' END "
                       "FROM (SELECT i.*, %3 AS [day], CASE WHEN i.[typ] IN (%4) THEN 1 ELSE 0 END AS [in] FROM (%5) i "
                       "WHERE i.[typ] IN (%6)%9) u "
                       "LEFT JOIN (SELECT [GL COA Account No] AS [no], MAX([GL COA Account Name]) AS [name] FROM [GL Chart Of Accounts] "
                       "GROUP BY [GL COA Account No]) n ON n.[no] = u.[bank] WHERE %7 "
                       "ORDER BY %8")
                       .arg(rowColumn, rowValue, date, credits, items, listed, where, order, apart),
                   params);
}

// On the server the rows are sorted in memory rather than in files (its default is 4 MB an
// operation), until the transaction ends.
void sortInMemory(Database& db)
{
    if (db.backend() == Backend::PostgreSQL)
        db.exec(QStringLiteral("SET LOCAL work_mem = '64MB'"));
}

} // namespace

void BuildBankRegister(Database& db)
{
    Transaction tx(db);
    createRegister(db);
    sortInMemory(db);
    writeItems(db, QString(), std::nullopt, QStringLiteral("1 = 1"), {}, 0);
    tx.commit();
}

void RegisterBatches::start()
{
    Transaction tx(db_);
    createRegister(db_);
    written_.reset();
    rows_ = 0;
    // The first bank the register lists: the least of the banks the items' tables name, read through
    // their indexes (a bank none of whose rows is an item lists nothing, and is no bank after it).
    const bool server = db_.backend() == Backend::PostgreSQL;
    const QString bytes = server ? QStringLiteral(" COLLATE ucs_basic") : QString();
    const QVariant first = db_.scalar(
        QStringLiteral(
            "SELECT MIN(COALESCE(b.[bank], '')%1) FROM (SELECT DISTINCT [BANK TRANS Bank Acct 1] AS [bank] FROM [BANK Transaction] "
            "UNION SELECT DISTINCT [AR PAY Bank Account] FROM [AR Payment Header] "
            "UNION SELECT DISTINCT [AP PAY Bank Account] FROM [AP Payment Header]) b")
            .arg(bytes));
    const QString bank = first.toString();
    const Order order = orderOf(db_);
    // A bank of no name (the items without one among it) is not bounded: the register is written whole.
    if (bank.isEmpty()) {
        rows_ = writeItems(db_, QString(), std::nullopt, QStringLiteral("1 = 1"), {}, 0);
        tx.commit();
        return;
    }
    QVariantList nthParams;
    const QVariant nth = db_.scalar(BankItems::NthDateStatement(bank, WorkTableBatches::kFirstRows, nthParams), nthParams);
    const QDate day = DbValue::toDate(nth);
    // The bank's items without a date (or with one that is none) come first; then those up to the
    // day of its n-th, or the bank whole when it has fewer.
    const QString same = QStringLiteral("%1 = ?").arg(order.bank);
    rows_ = writeItems(db_, bank, std::nullopt, same + QStringLiteral(" AND u.[day] IS NULL"), {bank}, 0);
    if (day.isValid())
        rows_ += writeItems(db_, bank, day.addDays(1), same + QStringLiteral(" AND u.[day] <= ?"), {bank, day}, rows_);
    else
        rows_ += writeItems(db_, bank, std::nullopt, same + QStringLiteral(" AND u.[day] IS NOT NULL"), {bank}, rows_);
    written_ = Bound{bank, day};
    tx.commit();
}

bool RegisterBatches::next()
{
    if (!written_)
        return false;
    const Order order = orderOf(db_);
    QString after = QStringLiteral("%1 > ?").arg(order.bank);
    QVariantList params{written_->bank};
    if (written_->day.isValid()) {
        after = QStringLiteral("(%1 OR (%2 = ? AND u.[day] > ?))").arg(after, order.bank);
        params << written_->bank << written_->day;
    }
    Transaction tx(db_);
    sortInMemory(db_);
    // On SQLite the rest takes the rowids after the first batch's before that batch goes.
    const bool server = db_.backend() == Backend::PostgreSQL;
    if (server)
        db_.emptyWorkTable(kRegisterTable);
    writeItems(db_, QString(), std::nullopt, after, params, rows_);
    if (!server)
        db_.exec(QStringLiteral("DELETE FROM [Bank Register] WHERE [Row] <= ?"), {rows_});
    tx.commit();
    written_.reset();
    return true;
}

void RegisterBatches::whole()
{
    Transaction tx(db_);
    db_.emptyWorkTable(kRegisterTable);
    sortInMemory(db_);
    writeItems(db_, QString(), std::nullopt, QStringLiteral("1 = 1"), {}, 0);
    tx.commit();
    written_.reset();
}

WorkTableBatches RegisterBatches::reading()
{
    return {kRegisterTable, {QStringLiteral("Row")}, [this] { return next(); }, [this] { whole(); }};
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

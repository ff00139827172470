// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/engine/CustomerStatements.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "posting/AgedBalances.h"

#include <QSqlRecord>

namespace CustomerStatements {

namespace {

const QString kSelection = QStringLiteral("Print Statement Work 2");
const QString kSelectionColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Selected] SMALLINT DEFAULT 0, [Customer ID] VARCHAR(20), "
    "[Customer Name] VARCHAR(50)");

const QString kLines = QStringLiteral("Print Statement Work");
const QString kLineColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Customer ID] VARCHAR(20), [Order] INTEGER, [Transaction Date] DATE, "
    "[Transaction Type] VARCHAR(50), [Transaction ID] VARCHAR(50), [Transaction Description] VARCHAR(255), "
    "[Amount] BIGINT DEFAULT 0, [Balance] BIGINT DEFAULT 0, [Current] BIGINT DEFAULT 0, [1-30 Days] BIGINT DEFAULT 0, "
    "[31-60 Days] BIGINT DEFAULT 0, [61-90 Days] BIGINT DEFAULT 0, [Over 90 Days] BIGINT DEFAULT 0, [Total] BIGINT DEFAULT 0");

using DbValue::text;

// The smallest amount that gives an applied, discount or write-off line.
const Money kOneCent = Money::fromCents(1);

// The customers of a run, as a derived table w(k, c): k keeps a customer's lines together, c is its
// Customer ID. Documents and receipts match it without letter case, through the folded-ID indexes.
struct CustomerScope {
    QString customers;
    QVariantList params;
};

const CustomerScope kSelectedCustomers{QStringLiteral(
                                           "SELECT [Row ID] AS k, [Customer ID] AS c FROM [Print Statement Work 2] WHERE [Selected] <> 0"),
                                       {}};

CustomerScope oneCustomer(const QString& customerId)
{
    return {QStringLiteral("SELECT 0 AS k, CAST(? AS TEXT) AS c"), {customerId}};
}

// Writes the statement lines of every customer in the scope in one statement, customer after customer
// in the order of k: its open posted documents by date, each followed by the receipts, discounts and
// write-offs applied to it (in that order, one cent or more), then its unapplied receipts by date, with
// the running balance; and on every line the customer's aging on `today` by due date and its total. A
// document without a due date is in no column; unapplied receipts lower what is current. A customer
// without open documents gets no lines. The work stays on the server: nothing travels but the count.
// Answers the lines written.
//
// The lines are sorted once, by their own keys (undated first, then date and document or receipt number),
// for the one window that numbers them and runs the balance; the aging is one row a customer, summed
// from the documents, what was applied to them and the unapplied receipts, and joined to each line.
// Numbering the documents and receipts beforehand and summing the aging in windows of their own over
// every line cost a sort of each and a second sort of every line, most of the time the statement took.
int writeLines(Database& db, const CustomerScope& scope, const QDate& today)
{
    // Aged by days past due: Current (due today or later), 1-30, 31-60, 61-90, Over 90 (columns 1 to 5).
    const AgedBalances::AgingColumn column = AgedBalances::agingColumnOf(QStringLiteral("due"), today, {0, 30, 60, 90});
    const QVariant cent = QVariant::fromValue(kOneCent);
    QString sql =
        QStringLiteral(
            "WITH w AS (%1), "
            "docs AS ("
            " SELECT w.k, w.c, s.[AR SALE Document #] AS doc, CASE WHEN s.[AR SALE Date] IS NULL THEN 0 ELSE 1 END AS dated, "
            " s.[AR SALE Date] AS dt, s.[AR SALE Due Date] AS due, s.[AR SALE Document Type] AS kind, s.[AR SALE Ext Document #] AS ref, "
            " s.[AR SALE Description] AS note, COALESCE(s.[AR SALE Total], 0) AS amount "
            " FROM [AR Sales] s JOIN w ON LOWER(s.[AR SALE Customer ID]) = LOWER(w.c) "
            // Written without COALESCE on the flag, so that the planner can estimate how many rows match.
            " WHERE (s.[AR SALE Cleared] IS NULL OR s.[AR SALE Cleared] = 0) AND s.[AR SALE Posted YN] = 1 "
            " AND s.[AR SALE Document Type] IN ('Invoice', 'Beginning Balance', 'Sales Memo', 'Finance Charge')), "
            "taken AS ("
            " SELECT d.k, d.c, d.dated, d.dt AS ddt, d.doc, x.[AR CROSS ID] AS xid, p.[AR PAY Transaction Date] AS dt, "
            " p.[AR PAY Type] AS kind, p.[AR PAY Check No] AS chk, 'Applied to ' || COALESCE(d.ref, '') AS note, d.due, "
            " COALESCE(x.[AR CROSS Applied Amount], 0) AS applied, COALESCE(x.[AR CROSS Discount Taken], 0) AS discount, "
            " COALESCE(x.[AR CROSS Write Off Amount], 0) AS written_off "
            " FROM docs d JOIN [AR Payment Invoice Cross Reference] x ON x.[AR CROSS Payed ID] = d.doc "
            " JOIN [AR Payment Header] p ON p.[AR PAY ID] = x.[AR CROSS Payment ID] "
            " WHERE p.[AR PAY Posted YN] = 1 AND (p.[AR PAY NSF] IS NULL OR p.[AR PAY NSF] = 0)), "
            "unapplied AS ("
            " SELECT w.k, w.c, CASE WHEN p.[AR PAY Transaction Date] IS NULL THEN 0 ELSE 1 END AS dated, "
            " p.[AR PAY Transaction Date] AS dt, p.[AR PAY ID] AS pid, p.[AR PAY Type] AS kind, p.[AR PAY Check No] AS chk, "
            " p.[AR PAY UnApplied Amount] AS amount "
            " FROM [AR Payment Header] p JOIN w ON LOWER(p.[AR PAY Customer No]) = LOWER(w.c) "
            " WHERE p.[AR PAY Posted YN] = 1 AND (p.[AR PAY NSF] IS NULL OR p.[AR PAY NSF] = 0) AND p.[AR PAY UnApplied Amount] > 0 "
            " AND w.k IN (SELECT k FROM docs)), "
            // part 0: documents (step 0) and what was applied to them (steps 1-3), part 1: unapplied receipts.
            "lines AS ("
            " SELECT k, c, 0 AS part, dated, dt AS sdt, doc AS skey, 0 AS xid, 0 AS step, dt, kind, ref AS id, note, amount FROM docs "
            " UNION ALL SELECT k, c, 0, dated, ddt, doc, xid, 1, dt, kind, chk, note, -applied FROM taken WHERE applied >= ? "
            " UNION ALL SELECT k, c, 0, dated, ddt, doc, xid, 2, dt, 'Discount', chk, note, -discount FROM taken WHERE discount >= ? "
            " UNION ALL SELECT k, c, 0, dated, ddt, doc, xid, 3, dt, 'Write Off', chk, note, -written_off FROM taken "
            " WHERE written_off >= ? "
            " UNION ALL SELECT k, c, 1, dated, dt, pid, 0, 0, dt, kind, chk, 'Unapplied', -amount FROM unapplied), "
            // What each line adds to the aging, by the due date of its document (none for unapplied receipts).
            "owed AS ("
            " SELECT k, 0 AS part, due, amount FROM docs "
            " UNION ALL SELECT k, 0, due, -(CASE WHEN applied >= ? THEN applied ELSE 0 END "
            " + CASE WHEN discount >= ? THEN discount ELSE 0 END + CASE WHEN written_off >= ? THEN written_off ELSE 0 END) FROM taken "
            " UNION ALL SELECT k, 1, NULL, -amount FROM unapplied), "
            // Unapplied receipts are current.
            "aged AS (SELECT k, amount, CASE WHEN part = 1 THEN 1 ELSE %COLUMN END AS col FROM owed), "
            "aging AS ("
            " SELECT k, SUM(CASE WHEN col = 1 THEN amount ELSE 0 END) AS a0, SUM(CASE WHEN col = 2 THEN amount ELSE 0 END) AS a30, "
            " SUM(CASE WHEN col = 3 THEN amount ELSE 0 END) AS a60, SUM(CASE WHEN col = 4 THEN amount ELSE 0 END) AS a90, "
            " SUM(CASE WHEN col = 5 THEN amount ELSE 0 END) AS over90, SUM(amount) AS total FROM aged GROUP BY k) "
            "INSERT INTO [Print Statement Work] ([Customer ID], [Order], [Transaction Date], [Transaction Type], [Transaction ID], "
            "[Transaction Description], [Amount], [Balance], [Current], [1-30 Days], [31-60 Days], [61-90 Days], [Over 90 Days], [Total]) "
            "SELECT l.c, ROW_NUMBER() OVER (PARTITION BY l.k ORDER BY l.part, l.dated, l.sdt, l.skey, l.xid, l.step) - 1, l.dt, l.kind, "
            "l.id, l.note, l.amount, "
            "SUM(l.amount) OVER (PARTITION BY l.k ORDER BY l.part, l.dated, l.sdt, l.skey, l.xid, l.step ROWS UNBOUNDED PRECEDING), "
            "a.a0, a.a30, a.a60, a.a90, a.over90, a.total "
            // A left join keeps the lines the outer loop on SQLite: the aging is looked up, the lines are not stored first.
            "FROM lines l LEFT JOIN aging a ON a.k = l.k "
            "ORDER BY l.k, l.part, l.dated, l.sdt, l.skey, l.xid, l.step")
            .arg(scope.customers);
    sql.replace(QLatin1String("%COLUMN"), column.sql);
    QVariantList params = scope.params;
    params << cent << cent << cent << cent << cent << cent << column.params;
    return db.exec(sql, params);
}

} // namespace

QDate today()
{
    return Clock::today();
}

void EnsureTables(Database& db)
{
    if (!db.relationExists(kSelection))
        db.createTempTable(kSelection, kSelectionColumns);
    if (!db.relationExists(kLines)) {
        db.createTempTable(kLines, kLineColumns);
        // One customer's statement is read by its customer: through an index, not a scan of all of them.
        db.exec(QStringLiteral("CREATE INDEX [Print Statement Work Customer] ON [Print Statement Work] ([Customer ID])"));
    }
}

int BuildSelection(Database& db)
{
    Transaction tx(db);
    EnsureTables(db);
    db.exec(QStringLiteral("DELETE FROM [Print Statement Work 2]"));
    const int n = db.exec(
        QStringLiteral("INSERT INTO [Print Statement Work 2] ([Selected], [Customer ID], [Customer Name]) SELECT 1, [AR CUST Customer ID], "
                       "[AR CUST Name] FROM [AR Customer] WHERE [AR CUST Statements YN] = 1 ORDER BY [AR CUST Customer ID]"));
    tx.commit();
    return n;
}

void ClearStatements(Database& db)
{
    EnsureTables(db);
    // After a print run every later statement of one customer would otherwise be emptied and written
    // through the pages of the run's lines.
    db.emptyWorkTable(kLines);
}

int BuildStatement(Database& db, const QString& customerId, const QDate& today)
{
    Transaction tx(db);
    EnsureTables(db);
    const int n = writeLines(db, oneCustomer(customerId), today);
    tx.commit();
    return n;
}

namespace {

// The selected customers whose selection row is after `after` and at most `upTo`.
CustomerScope selectedBetween(qint64 after, qint64 upTo)
{
    return {kSelectedCustomers.customers + QStringLiteral(" AND [Row ID] > ? AND [Row ID] <= ?"), {after, upTo}};
}

// Writes the lines of the customers of the scope in place of the lines there were; in the caller's
// transaction.
void replaceLines(Database& db, const CustomerScope& scope, const QDate& today)
{
    ClearStatements(db);
    // The lines are sorted and the documents hashed in memory rather than in files on the server (its
    // default is 4 MB an operation). Until the transaction ends.
    if (db.backend() == Backend::PostgreSQL)
        db.exec(QStringLiteral("SET LOCAL work_mem = '64MB'"));
    writeLines(db, scope, today);
    // The server plans the template's read by the table's statistics: with them it reads the lines by the
    // customers' index, without them it sorts every line before the first page. A small sample gives the
    // row count as well as the default one of 30,000 rows; until the transaction ends.
    if (db.backend() == Backend::PostgreSQL) {
        db.exec(QStringLiteral("SET LOCAL default_statistics_target = 10"));
        db.exec(QStringLiteral("ANALYZE [%1]").arg(kLines));
    }
}

std::optional<QString> lastOfSelection(Database& db)
{
    const QVariant last = db.scalar(QStringLiteral("SELECT [Customer ID] FROM [Print Statement Work 2] ORDER BY [Row ID] DESC LIMIT 1"));
    if (!last.isValid())
        return std::nullopt;
    return text(last);
}

} // namespace

std::optional<QString> BuildSelected(Database& db, const QDate& today)
{
    Transaction tx(db);
    EnsureTables(db);
    std::optional<QString> last = lastOfSelection(db);
    replaceLines(db, kSelectedCustomers, today);
    tx.commit();
    return last;
}

Batches::Batches(Database& db, const QDate& today) : db_(db), today_(today) {}

std::optional<QString> Batches::start()
{
    Transaction tx(db_);
    EnsureTables(db_);
    std::optional<QString> last = lastOfSelection(db_);
    after_ = 0;
    size_ = WorkTableBatches::kFirstBatch;
    write();
    tx.commit();
    return last;
}

bool Batches::write()
{
    // The batch ends at the selection row of its last selected customer; none after the last batch.
    const QVariant upTo = db_.scalar(QStringLiteral("SELECT MAX(k) FROM (SELECT [Row ID] AS k FROM [Print Statement Work 2] "
                                                    "WHERE [Selected] <> 0 AND [Row ID] > ? ORDER BY [Row ID] LIMIT ?) [b]"),
                                     {after_, size_});
    if (upTo.isNull()) {
        // The first batch of none empties the lines; after the last the table keeps its lines.
        if (after_ == 0)
            ClearStatements(db_);
        return false;
    }
    replaceLines(db_, selectedBetween(after_, upTo.toLongLong()), today_);
    after_ = upTo.toLongLong();
    size_ = WorkTableBatches::grown(size_);
    return true;
}

bool Batches::next()
{
    Transaction tx(db_);
    const bool more = write();
    tx.commit();
    return more;
}

void Batches::whole()
{
    Transaction tx(db_);
    replaceLines(db_, kSelectedCustomers, today_);
    tx.commit();
}

WorkTableBatches Batches::reading()
{
    // A customer's lines are numbered within it: only the customer keeps the batches' order.
    return {kLines, {QStringLiteral("Customer ID")}, [this] { return next(); }, [this] { whole(); }};
}

QList<Line> Lines(Database& db, const QString& customerId)
{
    EnsureTables(db);
    QList<Line> out;
    const QString where = customerId.isEmpty() ? QStringLiteral("") : QStringLiteral("WHERE [Customer ID] = ? ");
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [Customer ID], [Order], [Transaction Date], [Transaction Type], [Transaction ID], "
                                "[Transaction Description], [Amount], [Balance], [Current], [1-30 Days], [31-60 Days], "
                                "[61-90 Days], [Over 90 Days], [Total] FROM [Print Statement Work] %1ORDER BY [Customer ID], [Order]")
                     .arg(where),
                 customerId.isEmpty() ? QVariantList() : QVariantList{customerId})) {
        Line l;
        l.customerId = text(r.value(0));
        l.order = r.value(1).toInt();
        l.date = DbValue::toDate(r.value(2));
        l.type = text(r.value(3));
        l.id = text(r.value(4));
        l.description = text(r.value(5));
        l.amount = Money::fromStored(r.value(6));
        l.balance = Money::fromStored(r.value(7));
        l.current = Money::fromStored(r.value(8));
        l.days1to30 = Money::fromStored(r.value(9));
        l.days31to60 = Money::fromStored(r.value(10));
        l.days61to90 = Money::fromStored(r.value(11));
        l.over90 = Money::fromStored(r.value(12));
        l.total = Money::fromStored(r.value(13));
        out << l;
    }
    return out;
}

} // namespace CustomerStatements

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/AgedBalances.h"

#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/Utility_Module.h"

#include <QSqlRecord>

namespace AgedBalances {

namespace {

// A failure the user must hear about: the build stops and writes nothing.
struct Refused {
    QString message;
};

bool isEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A setting read as a 16-bit whole number; none when it is not one.
std::optional<qint64> shortOf(const QVariant& v)
{
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < -32768 || n > 32767)
        return std::nullopt;
    return n;
}

struct Settings {
    qint64 limits[3] = {};
    bool byDueDate = false;
};

Settings readSettings(Database& db, const Side& side)
{
    const std::optional<CompanySettings> company = CompanySettings::read(db);
    const QString notSet = QStringLiteral("The aging periods are not set. Please enter Period 1, Period 2 and Period 3 "
                                          "(in days) in %1.")
                               .arg(side.setupWindow);
    if (!company)
        throw Refused{notSet};
    Settings s;
    for (int i = 0; i < 3; ++i) {
        const QVariant v = company->value(side.periodColumns[i]);
        const std::optional<qint64> n = isEmpty(v) ? std::nullopt : shortOf(v);
        if (!n)
            throw Refused{notSet};
        s.limits[i] = *n;
    }
    const QVariant basis = company->value(side.basisColumn);
    if (!isEmpty(basis)) {
        const std::optional<qint64> code = shortOf(basis);
        if (!code)
            throw Refused{QStringLiteral("The aging basis in %1 is not valid: choose Invoice Date or Due Date.").arg(side.setupWindow)};
        s.byDueDate = *code != 1;
    }
    return s;
}

QList<qint64> limitsOf(const Settings& s)
{
    return {s.limits[0], s.limits[1], s.limits[2]};
}

// A stored date as the date it is, NULL when it is none. SQLite keeps dates as text: the first ten
// characters count, and only when they are a real ISO date: its day number turns back into the same text
// (2024-02-30 turns into 2024-03-01).
QString validDate(const Dialect& dialect, const QString& column)
{
    if (dialect.backend() == Backend::SQLite)
        return QStringLiteral("CASE WHEN date(julianday(substr(%1, 1, 10))) = substr(%1, 1, 10) THEN substr(%1, 1, 10) END").arg(column);
    return column;
}

// The parties of a batch: those after `after` up to `upTo` in party order; every party when neither is
// given. Bounds by the parties themselves, so that a party added or removed at another workstation
// while a report is written in batches moves no other party from its batch.
struct PartyRange {
    std::optional<QString> after, upTo;
};

// [name]: the parties of the range with their folded key and their number in party order ([pn], from 1),
// and the range's bound values. The bounds stand on the parties' own column, where a server's planner
// knows how many they take.
struct PartyNumbers {
    QString sql;
    QVariantList params;
};
PartyNumbers partyNumbers(const Side& side, const QString& name, const PartyRange& range)
{
    QStringList bounds;
    QVariantList params;
    if (range.after) {
        bounds << QStringLiteral("[party] > ?");
        params << *range.after;
    }
    if (range.upTo) {
        bounds << QStringLiteral("[party] <= ?");
        params << *range.upTo;
    }
    const QString parties = bounds.isEmpty()
                                ? side.parties
                                : QStringLiteral("SELECT * FROM (%1) [pr] WHERE %2").arg(side.parties, bounds.join(QLatin1String(" AND ")));
    return {QStringLiteral("[%1] AS (SELECT [party], %2([party]) AS [pkey], ROW_NUMBER() OVER (ORDER BY [party]) AS [pn] FROM (%3) [pp])")
                .arg(name, QLatin1String(Dialect::kFoldFunction), parties),
            params};
}

// A document without a total or an unapplied payment without a date stops the build; the first in the
// table's order is named. Only they would leave holes in the table: every other row has a date and a
// balance. Read from the sources, so that nothing is written before the whole book is known to age.
void refuseHoles(Database& db, const Side& side)
{
    const QString fold = QLatin1String(Dialect::kFoldFunction);
    const QSqlRecord bad = db.recordOf(
        QStringLiteral(
            "WITH %1, [bad] AS ("
            "SELECT [p].[pn], 0 AS [sec], CASE WHEN [s].[docDate] IS NULL THEN 0 ELSE 1 END AS [dated], [s].[docDate] AS [sDate], "
            "[s].[docKey] AS [sKey], [p].[party], [s].[docExt] AS [id], 1 AS [noTotal] FROM (%2) [s] "
            "JOIN [pa] [p] ON %3([s].[party]) = [p].[pkey] WHERE [s].[docTotal] IS NULL "
            "UNION ALL "
            "SELECT [p].[pn], 1, CASE WHEN [x].[payDate] IS NULL THEN 0 ELSE 1 END, [x].[payDate], [x].[payKey], [p].[party], "
            "[x].[checkNo], 0 FROM (%4) [x] JOIN [pa] [p] ON %3([x].[party]) = [p].[pkey] WHERE %5 IS NULL) "
            "SELECT [party], [id], [noTotal] FROM [bad] ORDER BY [pn], [sec], [dated], [sDate], [sKey] LIMIT 1")
            .arg(partyNumbers(side, QStringLiteral("pa"), {}).sql, side.documents, fold, side.unapplied,
                 validDate(db.dialect(), QStringLiteral("[x].[payDate]"))));
    if (bad.isEmpty())
        return;
    const QString party = DbValue::text(bad.value(0)), id = DbValue::text(bad.value(1));
    if (bad.value(2).toInt() == 1)
        throw Refused{QStringLiteral("Document %1 of %2 %3 has no total.").arg(id, side.partyWord, party)};
    throw Refused{QStringLiteral("Payment %1 of %2 %3 has no date.").arg(id, side.partyWord, party)};
}

// The whole table in one INSERT ... SELECT, so that the rows never leave the database (one statement
// instead of a read of every document and a write of every row; on a server each is a round trip).
// Sort keys of a row: party, then its documents (undated first, then by date and key; each followed by
// its applications, each giving up to three rows: applied, discount, write-off), then its unapplied
// payments (in the same way). The keys are sorted once, for the whole table.
QString buildSql(const Dialect& dialect, const Side& side, const QString& parties, bool byDueDate, const QString& documentColumn,
                 const QString& unappliedColumn)
{
    const QString fold = QLatin1String(Dialect::kFoldFunction);
    // A document without the date it ages by ages from this day.
    const QString noDate = dialect.backend() == Backend::SQLite ? QStringLiteral("'1990-01-01'") : QStringLiteral("DATE '1990-01-01'");
    return QStringLiteral(
               "WITH %PARTYNUMBERS, "
               "[d] AS (SELECT [p].[party], [p].[pn], [s].[docKey], [s].[docType], [s].[docExt], [s].[docDescription], [s].[docTotal], "
               "[s].[docDate], CASE WHEN [s].[docDate] IS NULL THEN 0 ELSE 1 END AS [dated], "
               "COALESCE(%AGED, %NODATE) AS [aged] FROM (%DOCUMENTS) [s] JOIN [p] ON %F([s].[party]) = [p].[pkey]), "
               "[db] AS (SELECT [d].*, %BUCKET_D AS [bucket] FROM [d]), "
               "[u] AS (SELECT [p].[party], [p].[pn], [x].[payKey], [x].[payDate], [x].[payType], [x].[checkNo], [x].[amount], "
               "%PAID_U AS [paid] FROM (%UNAPPLIED) [x] JOIN [p] ON %F([x].[party]) = [p].[pkey]), "
               "[k] AS (SELECT 1 AS [k] UNION ALL SELECT 2 UNION ALL SELECT 3), "
               "[r] AS ("
               "SELECT [party], [pn], 0 AS [sec], [dated], [docDate] AS [sDate], [docKey] AS [sKey], 0 AS [sub], 0 AS [an], 0 AS [kn], "
               "[docType] AS [tType], [docExt] AS [tId], [docDescription] AS [tDescription], NULL AS [appliedTo], [aged] AS [tDate], "
               "[bucket], [docTotal] AS [balance] FROM [db] "
               "UNION ALL "
               "SELECT [db].[party], [db].[pn], 0, [db].[dated], [db].[docDate], [db].[docKey], 1, [a].[crossKey], [k].[k], "
               "CASE [k].[k] WHEN 1 THEN [a].[payType] WHEN 2 THEN 'Discount' ELSE 'Write Off' END, [a].[checkNo], "
               "'Applied to ' || COALESCE([db].[docExt], ''), [db].[docExt], %PAID_A, [db].[bucket], "
               "-(CASE [k].[k] WHEN 1 THEN [a].[applied] WHEN 2 THEN [a].[discount] ELSE [a].[writeOff] END) "
               "FROM [db] JOIN (%APPLICATIONS) [a] ON [a].[paidKey] = [db].[docKey] CROSS JOIN [k] "
               // A row for each amount of a cent (100 ten-thousandths) or more.
               "WHERE COALESCE(CASE [k].[k] WHEN 1 THEN [a].[applied] WHEN 2 THEN [a].[discount] ELSE [a].[writeOff] END, 0) >= 100 "
               "UNION ALL "
               "SELECT [party], [pn], 1, CASE WHEN [payDate] IS NULL THEN 0 ELSE 1 END, [payDate], [payKey], 0, 0, 0, [payType], "
               "[checkNo], 'Unapplied', NULL, [paid], %BUCKET_U, -[amount] FROM [u]) "
               "INSERT INTO [%WORK] ([%PARTY], [Order], [Transaction Type], [Transaction ID], [Transaction Description], "
               "[Applied To], [Transaction Date], [Period 1], [Period 2], [Period 3], [Period 4], [Balance]) "
               "SELECT [party], ROW_NUMBER() OVER (ORDER BY [pn], [sec], [dated], [sDate], [sKey], [sub], [an], [kn]) - 1 + ?, [tType], "
               "[tId], "
               "[tDescription], [appliedTo], [tDate], CASE WHEN [bucket] = 1 THEN [balance] END, "
               "CASE WHEN [bucket] = 2 THEN [balance] END, CASE WHEN [bucket] = 3 THEN [balance] END, "
               "CASE WHEN [bucket] = 4 THEN [balance] END, [balance] FROM [r]")
        .replace(QLatin1String("%PARTYNUMBERS"), parties)
        .replace(QLatin1String("%BUCKET_D"), documentColumn)
        .replace(QLatin1String("%BUCKET_U"), unappliedColumn)
        .replace(QLatin1String("%AGED"), validDate(dialect, byDueDate ? QStringLiteral("[s].[docDue]") : QStringLiteral("[s].[docDate]")))
        .replace(QLatin1String("%PAID_U"), validDate(dialect, QStringLiteral("[x].[payDate]")))
        .replace(QLatin1String("%PAID_A"), validDate(dialect, QStringLiteral("[a].[payDate]")))
        .replace(QLatin1String("%NODATE"), noDate)
        .replace(QLatin1String("%PARTIES"), side.parties)
        .replace(QLatin1String("%DOCUMENTS"), side.documents)
        .replace(QLatin1String("%APPLICATIONS"), side.applications)
        .replace(QLatin1String("%UNAPPLIED"), side.unapplied)
        .replace(QLatin1String("%WORK"), side.workTable)
        .replace(QLatin1String("%PARTY"), side.partyColumn)
        .replace(QLatin1String("%F"), fold);
}

void createTable(Database& db, const Side& side)
{
    // The rows are kept by their order (SQLite: the row's own key), so the templates' read in that order
    // gives its first row at once instead of sorting the whole table first.
    db.createTempTable(side.workTable,
                       QStringLiteral("[%1] TEXT, [Order] INTEGER PRIMARY KEY, [Transaction Type] TEXT, [Transaction ID] TEXT, "
                                      "[Transaction Description] TEXT, [Applied To] TEXT, [Transaction Date] DATE, [Period 1] BIGINT, "
                                      "[Period 2] BIGINT, [Period 3] BIGINT, [Period 4] BIGINT, [Balance] BIGINT")
                           .arg(side.partyColumn));
}

// Writes the rows of the range's parties, their [Order] starting at `order`; in the caller's transaction.
// Answers the rows written.
int writeParties(Database& db, const Side& side, const QList<qint64>& limits, bool byDueDate, const QDate& today, const PartyRange& range,
                 qint64 order)
{
    // The rows are sorted, and the documents hashed for the join, in memory rather than in files on the
    // server (its default is 4 MB an operation); and the statement is not compiled, which costs a batch
    // more than it saves. Until the transaction ends.
    if (db.backend() == Backend::PostgreSQL) {
        db.exec(QStringLiteral("SET LOCAL work_mem = '64MB'"));
        db.exec(QStringLiteral("SET LOCAL jit = off"));
    }
    // A document ages by its date or due date, an unapplied payment by its own date.
    const AgingColumn document = agingColumnOf(QStringLiteral("[aged]"), today, limits);
    const AgingColumn unapplied = agingColumnOf(QStringLiteral("[paid]"), today, limits);
    const PartyNumbers parties = partyNumbers(side, QStringLiteral("p"), range);
    const QString sql = buildSql(db.dialect(), side, parties.sql, byDueDate, document.sql, unapplied.sql);
    return db.exec(sql, parties.params + document.params + unapplied.params + QVariantList{order});
}

// The server plans the templates' read by the table's statistics: with them it reads the rows by their
// order's index (and each party's name through its own), without them it sorts the whole table first.
// The plan needs the row count and the order's correlation, which a small sample gives as well as the
// default one of 30,000 rows, in a tenth of the time; until the transaction ends.
void analyse(Database& db, const Side& side)
{
    if (db.backend() != Backend::PostgreSQL)
        return;
    db.exec(QStringLiteral("SET LOCAL default_statistics_target = 10"));
    db.exec(QStringLiteral("ANALYZE [%1]").arg(side.workTable));
}

void build(Database& db, const Side& side, const QDate& today, Outcome& out)
{
    const Settings settings = readSettings(db, side);
    Transaction tx(db);
    createTable(db, side);
    refuseHoles(db, side);
    const int rows = writeParties(db, side, limitsOf(settings), settings.byDueDate, today, {}, 0);
    analyse(db, side);
    tx.commit();
    out.rows = rows;
    out.ok = true;
}

// Outcome of a refusal or a failure, as the window shows it.
template <typename Fn> Outcome outcomeOf(const Side& side, Fn&& fn)
{
    Outcome out;
    try {
        fn(out);
    } catch (const Refused& r) {
        out.notices.add(r.message, QStringLiteral("Error"), Notice::Severity::Critical);
    } catch (const std::exception& e) {
        Utility_Module::LogError(QStringLiteral("Reporting Module"), side.procName, e, false, out.notices);
    }
    return out;
}

} // namespace

AgingColumn agingColumnOf(const QString& date, const QDate& today, const QList<qint64>& limits)
{
    AgingColumn out;
    QString sql = QStringLiteral("CASE ");
    for (qsizetype i = 0; i < limits.size(); ++i) {
        // A date still to come is in the first column, whatever its limit.
        if (i == 0) {
            sql += QStringLiteral("WHEN %1 > ? OR %1 >= ? THEN 1 ").arg(date);
            out.params << today;
        } else {
            sql += QStringLiteral("WHEN %1 >= ? THEN %2 ").arg(date, QString::number(i + 1));
        }
        out.params << today.addDays(-limits[i]);
    }
    out.sql = sql + QStringLiteral("WHEN %1 IS NOT NULL THEN %2 END").arg(date, QString::number(limits.size() + 1));
    return out;
}

Outcome Build(Database& db, const Side& side, const QDate& today)
{
    return outcomeOf(side, [&](Outcome& out) { build(db, side, today, out); });
}

Batches::Batches(Database& db, const Side& side, const QDate& today) : db_(db), side_(side), today_(today) {}

Outcome Batches::start()
{
    return outcomeOf(side_, [&](Outcome& out) {
        const Settings settings = readSettings(db_, side_);
        limits_ = limitsOf(settings);
        byDueDate_ = settings.byDueDate;
        after_.reset();
        rows_ = 0;
        size_ = WorkTableBatches::kFirstBatch;
        Transaction tx(db_);
        createTable(db_, side_);
        refuseHoles(db_, side_);
        const std::optional<QString> upTo = nextBound();
        done_ = !upTo;
        if (upTo)
            out.rows = write(*upTo);
        tx.commit();
        out.ok = true;
    });
}

std::optional<QString> Batches::nextBound()
{
    const QString after = after_ ? QStringLiteral("WHERE [party] > ? ") : QString();
    const QVariant upTo = db_.scalar(
        QStringLiteral("SELECT MAX([party]) FROM (SELECT [party] FROM (%1) [pp] %2ORDER BY [party] LIMIT ?) [b]").arg(side_.parties, after),
        after_ ? QVariantList{*after_, size_} : QVariantList{size_});
    if (upTo.isNull())
        return std::nullopt;
    return DbValue::text(upTo);
}

int Batches::write(const QString& upTo)
{
    const int rows = writeParties(db_, side_, limits_, byDueDate_, today_, {after_, upTo}, rows_);
    after_ = upTo;
    rows_ += rows;
    size_ = WorkTableBatches::grown(size_);
    return rows;
}

bool Batches::next()
{
    const std::optional<QString> upTo = done_ ? std::nullopt : nextBound();
    if (!upTo) {
        done_ = true;
        return false;
    }
    Transaction tx(db_);
    db_.emptyWorkTable(side_.workTable);
    write(*upTo);
    tx.commit();
    return true;
}

void Batches::whole()
{
    Transaction tx(db_);
    db_.emptyWorkTable(side_.workTable);
    writeParties(db_, side_, limits_, byDueDate_, today_, {}, 0);
    analyse(db_, side_);
    tx.commit();
    done_ = true;
}

WorkTableBatches Batches::reading()
{
    return {side_.workTable, {QStringLiteral("Order"), side_.partyColumn}, [this] { return next(); }, [this] { whole(); }};
}

} // namespace AgedBalances

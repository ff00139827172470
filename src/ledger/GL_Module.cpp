/*
 * Works out account balances from the chart's period columns, prepares the temporary tables of the
 * trial balance detail, and makes reversing ledger entries. Balances come from adding up the
 * beginning amount and the period amounts, either in C++ or as an SQL expression for use inside a
 * larger query. The trial balance step copies posted lines with their headers into one table and
 * creates a second, empty one. A reversal copies an entry and its lines inside one transaction,
 * with debit and credit exchanged. Overloads without a Database argument work on the current
 * company's database.
 */
#include "ledger/GL_Module.h"

#include "posting/FiscalPeriods.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "posting/Utility_Module.h"
#include "platform/ui/Messages.h"
#include "common/PostingShown.h"

#include <QSqlRecord>
#include <QStringList>

namespace GL_Module {

namespace {

// Columns of [111]: the line's, then its header's, with the kinds of the ledger tables.
const char* const kLineColumns[][2] = {
    {"GL TRANSD Number", "INTEGER"},          {"GL TRANSD Account", "VARCHAR(255)"},
    {"GL TRANSD Department", "VARCHAR(255)"}, {"GL TRANSD Debit Amount", "BIGINT"},
    {"GL TRANSD Credit Amount", "BIGINT"},    {"GL TRANSD Project", "VARCHAR(255)"},
    {"GL TRANS Date", "DATE"},                {"GL TRANS Posted YN", "SMALLINT"},
    {"GL TRANS Number", "INTEGER"},           {"GL TRANS Document #", "VARCHAR(255)"},
    {"GL TRANS Type", "VARCHAR(255)"},        {"GL TRANS Description", "VARCHAR(255)"},
    {"GL TRANS Reference", "VARCHAR(255)"},   {"GL TRANS Amount", "BIGINT"},
    {"GL TRANS Undistributed", "SMALLINT"},   {"GL TRANS Balance", "SMALLINT"},
    {"GL TRANS Source", "VARCHAR(255)"},      {"GL TRANS System Generated", "SMALLINT"},
    {"GL TRANS Unposted", "SMALLINT"},        {"GL TRANS Recurring YN", "SMALLINT"},
};

// Debit and credit default to null but the two balances to 0, so a row inserted without amounts
// still has balances that can be added up.
const QString kDetailColumns = QStringLiteral(
    "[GL COA Account No] VARCHAR(255), [GL COA Balance Type] VARCHAR(255), [GL COA Account Name] VARCHAR(255), "
    "[Start Period] INTEGER, [End Period] INTEGER, [GL TRANS Number] INTEGER, [GL TRANS Document #] VARCHAR(255), "
    "[GL TRANS Type] VARCHAR(255), [GL TRANS Description] VARCHAR(255), [GL TRANS Reference] VARCHAR(255), "
    "[GL TRANS Amount] BIGINT, [GL TRANS Undistributed] SMALLINT, [GL TRANS Balance] SMALLINT, "
    "[GL TRANS Posted YN] SMALLINT, [GL TRANS Source] VARCHAR(255), [GL TRANS System Generated] SMALLINT, "
    "[GL TRANS Unposted] SMALLINT, [GL TRANS Recurring YN] SMALLINT, [GL TRANSD Number] INTEGER, "
    "[GL TRANSD Account] VARCHAR(255), [GL TRANSD Department] VARCHAR(255), [GL TRANSD Debit Amount] BIGINT DEFAULT NULL, "
    "[GL TRANSD Credit Amount] BIGINT DEFAULT NULL, [GL TRANSD Project] VARCHAR(255), [Set1] TIMESTAMP, "
    "[Beg Balance] BIGINT DEFAULT 0, [End Balance] BIGINT DEFAULT 0");

// Money columns of the account row, beginning amount first: index n is period n.
const QString& periodAmountsSql()
{
    static const QString sql = [] {
        QStringList cols;
        for (int p = 0; p <= 13; ++p)
            cols << QStringLiteral("[%1]").arg(FiscalPeriods::amountColumn(p));
        return QStringLiteral("SELECT %1 FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?").arg(cols.join(QStringLiteral(", ")));
    }();
    return sql;
}

// Sum of the beginning amount and the period amounts up to `lastPeriod`.
Money sumThrough(Database& db, const QString& accountNo, int lastPeriod)
{
    const QSqlRecord r = db.recordOf(periodAmountsSql(), {accountNo});
    Money total;
    // An unknown account gives zero, which callers cannot tell from an account whose amounts add
    // up to zero.
    if (r.isEmpty())
        return total;
    // Index 0 is the beginning amount, so a lastPeriod of 3 adds four columns: the beginning
    // amount and periods 1 to 3. Values above 13 stop at the last column.
    for (int p = 0; p <= lastPeriod && p <= 13; ++p)
        total += Money::fromVariant(r.value(p));
    return total;
}

} // namespace

Money GetAccountBalance(Database& db, const QString& accountNo)
{
    // Adds the beginning amount and all thirteen periods; the stored account balance column is not
    // read.
    return sumThrough(db, accountNo, 13);
}

// Gives the same total as GetAccountBalance, as an SQL expression. The enclosing query must bring
// in the chart of accounts under the given alias, because the inner selects refer to its current
// row.
QString AccountBalanceSql(const QString& alias)
{
    // Summed by SUM, not by "+": a total beyond the money range is refused (SQLite's "+" would turn it
    // into an inexact real number).
    QStringList amounts;
    for (int p = 0; p <= 13; ++p)
        amounts << QStringLiteral("SELECT COALESCE(%1.[%2], 0) AS amt").arg(alias, FiscalPeriods::amountColumn(p));
    // UNION ALL is essential: a plain UNION would merge equal amounts, so two periods of 50 would
    // add up to 50 and not to 100.
    return QStringLiteral("(SELECT SUM(a.amt) FROM (%1) a)").arg(amounts.join(QStringLiteral(" UNION ALL ")));
}

Money GetAccountBalance(const QString& accountNo)
{
    return GetAccountBalance(CompanyDb::db(), accountNo);
}

Money GetBeginningBalance(Database& db, const QString& accountNo, int startPeriod)
{
    // The balance before startPeriod opens: 4 adds indexes 0 to 3, while 1 or less gives the
    // beginning amount alone.
    return sumThrough(db, accountNo, startPeriod <= 1 ? 0 : startPeriod - 1);
}

// Loads the posted lines dated from one day to the other, both days included. An invalid date
// leaves its end of the range open.
void PrepareTrialBalanceDetail(Database& db, const QDate& from, const QDate& to)
{
    QStringList defs, names, sources;
    for (const auto& c : kLineColumns) {
        const QString name = QString::fromLatin1(c[0]);
        defs << QStringLiteral("[%1] %2").arg(name, QString::fromLatin1(c[1]));
        names << QStringLiteral("[%1]").arg(name);
        // Names with the GL TRANSD prefix come from the detail table d, the others from the header
        // t. Definitions, target names and sources grow in the same pass, which keeps the three
        // lists in step for the INSERT.
        sources << (name.startsWith(QLatin1String("GL TRANSD")) ? QStringLiteral("d.[%1]") : QStringLiteral("t.[%1]")).arg(name);
    }
    QString sql = QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [GL Transaction] t INNER JOIN [GL Transaction Detail] d "
                                 "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Posted YN] <> 0")
                      .arg(kTrialBalanceLines, names.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")));
    QVariantList params;
    // Each condition is added together with its value, so the parameters stay in the order of the
    // question marks whether one, both or neither date is given.
    if (from.isValid()) {
        sql += QStringLiteral(" AND t.[GL TRANS Date] >= ?");
        params << from;
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND t.[GL TRANS Date] <= ?");
        params << to;
    }

    // Both tables and the copied lines belong to one transaction, so they take effect together at
    // the commit.
    Transaction tx(db);
    // Filled from the ledger's own columns, none longer than its: no length checks.
    db.createTempTable(kTrialBalanceLines, defs.join(QStringLiteral(", ")), {.checkLengths = false});
    db.exec(sql, params);
    // Only creates the detail table; no rows are put into it here.
    CreateTrialBalanceDetailTable(db);
    tx.commit();
}

void CreateTrialBalanceDetailTable(Database& db)
{
    // Filled from the chart's and the ledger's columns, none longer than its own: no length checks.
    db.createTempTable(kTrialBalanceDetail, kDetailColumns, {.checkLengths = false});
}

void PrepareTrialBalanceDetail(Database& db)
{
    // Two null dates are invalid dates, so posted lines of every date are taken.
    PrepareTrialBalanceDetail(db, QDate(), QDate());
}

void PrepareTrialBalanceDetail()
{
    PrepareTrialBalanceDetail(CompanyDb::db());
}

namespace {

// A recordset of one table's rows chosen by one column, writable back to that table.
void openRows(Recordset& rs, const QString& table, const QString& keyColumn, const QVariant& key, const QString& orderBy = {})
{
    const Dialect& d = rs.database().dialect();
    Recordset::Options o;
    // Table and column names are quoted because they contain blanks; the key is bound as a
    // parameter.
    o.source = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.quoteIdentifier(table), d.quoteIdentifier(keyColumn));
    if (!orderBy.isEmpty())
        o.source += QStringLiteral(" ORDER BY ") + d.quoteIdentifier(orderBy);
    o.params = {key};
    o.updateTable = table;
    o.lock = Recordset::Lock::Optimistic;
    rs.open(o);
}

// Appends to target a copy of source's current row without its identity and its null values; `value`
// may replace a field's value (an invalid QVariant: copied as it is).
void appendCopy(Recordset& target, const Recordset& source, const QString& identity,
                const std::function<QVariant(const QString& field, const QVariant& value)>& value)
{
    // The new row is still pending on return. The caller may overwrite fields and must call
    // update() to write it.
    target.addNew();
    for (int f = 0; f < source.fieldCount(); ++f) {
        const QString name = source.field(f).name;
        // The identity is left out so that the database assigns a new one to the copy.
        if (name.compare(identity, Qt::CaseInsensitive) == 0)
            continue;
        QVariant v = value(name, source.value(f));
        // Tested after the callback, so a null replacement is skipped too: a line with a null
        // credit leaves the debit of its reversal unset.
        if (v.isValid() && !v.isNull())
            target.setValue(name, v);
    }
}

bool isField(const QString& name, const char* field)
{
    return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

} // namespace

// The inner overload catches its own database errors, so this handler serves a failure to get the
// company database, and one error is not reported twice.
ReverseOutcome ReverseGLEntry(int GLTransNo, bool AskNumber)
{
    try {
        return ReverseGLEntry(CompanyDb::db(), GLTransNo, AskNumber);
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("GL Module"), QStringLiteral("ReverseGLEntry"), e, true);
        return ReverseOutcome::Failed;
    }
}

// Writes the reversal as a new entry that is not posted, so no account balance changes here. The
// original entry is only read.
ReverseOutcome ReverseGLEntry(Database& db, int GLTransNo, bool AskNumber)
{
    QString announce;
    try {
        // Immediate mode takes the write lock at the start, so no other connection can use the
        // chosen document number between the search and the insert.
        Transaction tx(db, Transaction::Mode::Immediate);
        Recordset old(db);
        openRows(old, QStringLiteral("GL Transaction"), QStringLiteral("GL TRANS Number"), GLTransNo);
        if (old.recordCount() == 0)
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Ledger entry %1 does not exist.").arg(GLTransNo));
        old.moveFirst();

        if (AskNumber) {
            // The first "-n" after the old number that no committed entry has.
            const QString base = old.value(QStringLiteral("GL TRANS Document #")).toString();
            // For a document "JE10" with "JE10-1" already present, the search settles on "JE10-2".
            // Reversing "JE10-1" itself starts at "JE10-1-1".
            for (int n = 1;; ++n) {
                const QString candidate = base + QLatin1Char('-') + QString::number(n);
                if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"), {candidate})
                        .toLongLong() == 0) {
                    gNewDocNumber = candidate;
                    break;
                }
            }
            announce = gNewDocNumber;
        }
        // A number found above is never empty, so this concerns calls without AskNumber: they use
        // what gNewDocNumber holds on entry, and an empty one cancels before anything is written.
        if (gNewDocNumber.isEmpty())
            return ReverseOutcome::Cancelled;

        Recordset header(db);
        // Opened to append through, not to read: key 0 serves to select no existing entry, and
        // appendCopy adds the new row.
        openRows(header, QStringLiteral("GL Transaction"), QStringLiteral("GL TRANS Number"), QVariant(qlonglong(0)));
        appendCopy(header, old, QStringLiteral("GL TRANS Number"), [](const QString&, const QVariant& v) { return v; });
        // These follow the copy because they replace values taken over from the original. A copied
        // posted flag would mark the reversal as posted without any posting.
        header.setValue(QStringLiteral("GL TRANS Document #"), gNewDocNumber);
        header.setValue(QStringLiteral("GL TRANS Recurring YN"), false);
        header.setValue(QStringLiteral("GL TRANS Posted YN"), false);
        header.update();
        // Read only after update(), since the database assigns the number then. The copied lines
        // need it to belong to the new header.
        const QVariant newNo = header.value(QStringLiteral("GL TRANS Number"));
        if (newNo.isNull())
            throw DbError(DbError::Kind::Other, QStringLiteral("The reversal's entry number was not returned."));

        Recordset lines(db);
        // Sorted by line ID, so the copies are written in the order of the original lines.
        openRows(lines, QStringLiteral("GL Transaction Detail"), QStringLiteral("GL TRANSD Number"), GLTransNo,
                 QStringLiteral("GL TRANSD ID"));
        if (lines.recordCount() > 0) {
            Recordset copies(db);
            openRows(copies, QStringLiteral("GL Transaction Detail"), QStringLiteral("GL TRANSD Number"), QVariant(qlonglong(0)));
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                // Both amounts are read first and then handed out crosswise: a line with debit 100
                // and credit 0 becomes one with debit 0 and credit 100. The line number is
                // replaced by the new entry's; other fields stay as they are.
                const QVariant debit = lines.value(QStringLiteral("GL TRANSD Debit Amount"));
                const QVariant credit = lines.value(QStringLiteral("GL TRANSD Credit Amount"));
                appendCopy(copies, lines, QStringLiteral("GL TRANSD ID"), [&](const QString& name, const QVariant& v) {
                    if (isField(name, "GL TRANSD Debit Amount"))
                        return credit;
                    if (isField(name, "GL TRANSD Credit Amount"))
                        return debit;
                    if (isField(name, "GL TRANSD Number"))
                        return newNo;
                    return v;
                });
                // Writes this line before the next turn of the loop adds another row.
                copies.update();
            }
        }
        tx.commit();
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("GL Module"), QStringLiteral("ReverseGLEntry"), e, true);
        return ReverseOutcome::Failed;
    }
    // Announced once the entry is saved, so that no write lock is held while the message waits.
    if (!announce.isEmpty())
        Messages::show(QStringLiteral("Your reverse transaction number is ") + announce, QStringLiteral("Information"),
                       Messages::Icon::Information, Messages::Buttons::Ok);
    return ReverseOutcome::Reversed;
}

} // namespace GL_Module

#include "posting/LedgerSchema.h"

#include "posting/AccountBalances.h"
#include "posting/FiscalPeriods.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/SchemaUpgrade.h"
#include "platform/db/Transaction.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>

namespace LedgerSchema {

namespace {

const QString kDeleteRefused = QStringLiteral("The account has ledger entries or a balance and can not be deleted.");
const QString kRenumberRefused = QStringLiteral("The account has ledger entries or a balance and its number can not be changed.");

// The guard, per backend: triggers are the one piece of the schema the two write differently.
const QString kSQLiteGuardNames[] = {QStringLiteral("GL Account Guard Delete"), QStringLiteral("GL Account Guard Renumber")};

QStringList sqliteGuard()
{
    const QString inUse = QStringLiteral(
        "(EXISTS (SELECT 1 FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = OLD.[GL COA Account No]) "
        "OR COALESCE(OLD.[GL COA Account Balance], 0) <> 0)");
    return {QStringLiteral("CREATE TRIGGER [%1] BEFORE DELETE ON [GL Chart Of Accounts] WHEN %2 "
                           "BEGIN SELECT RAISE(ABORT, '%3'); END")
                .arg(kSQLiteGuardNames[0], inUse, kDeleteRefused),
            QStringLiteral("CREATE TRIGGER [%1] BEFORE UPDATE OF [GL COA Account No] ON [GL Chart Of Accounts] "
                           "WHEN NEW.[GL COA Account No] IS NOT OLD.[GL COA Account No] AND %2 "
                           "BEGIN SELECT RAISE(ABORT, '%3'); END")
                .arg(kSQLiteGuardNames[1], inUse, kRenumberRefused)};
}

const QString kPgGuardName = QStringLiteral("gl_account_guard");

// In a trigger function every query takes a fresh snapshot, and a row trigger fires once the row is
// locked: lines committed by a posting that held the row are seen.
QStringList postgresGuard()
{
    return {QStringLiteral(
                "CREATE OR REPLACE FUNCTION gl_account_guard() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF TG_OP = 'UPDATE' AND NEW.\"gl coa account no\" IS NOT DISTINCT FROM OLD.\"gl coa account no\" THEN RETURN NEW; END IF; "
                "IF EXISTS (SELECT 1 FROM \"gl transaction detail\" WHERE \"gl transd account\" = OLD.\"gl coa account no\") "
                "OR COALESCE(OLD.\"gl coa account balance\", 0) <> 0 THEN "
                "RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = CASE WHEN TG_OP = 'DELETE' THEN '%1' ELSE '%2' END; END IF; "
                "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                .arg(kDeleteRefused, kRenumberRefused),
            QStringLiteral("CREATE TRIGGER gl_account_guard BEFORE DELETE OR UPDATE OF \"gl coa account no\" "
                           "ON \"gl chart of accounts\" FOR EACH ROW EXECUTE FUNCTION gl_account_guard()")};
}

bool guardInPlace(Database& db)
{
    if (db.backend() == Backend::SQLite)
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (?, ?)"),
                         {kSQLiteGuardNames[0], kSQLiteGuardNames[1]})
                   .toInt() == 2;
    return db.scalar(QStringLiteral("SELECT 1 FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                    "WHERE t.tgname = ? AND c.relname = 'gl chart of accounts' AND pg_table_is_visible(c.oid)"),
                     {kPgGuardName})
        .isValid();
}

void makeGuard(Database& db)
{
    for (const QString& sql : db.backend() == Backend::SQLite ? sqliteGuard() : postgresGuard())
        db.exec(sql);
}

using Key = std::pair<QString, int>;
struct Sides {
    Money debit, credit;
};

// Fills the totals from the posted lines, each placed by the company's periods, then evens every
// account's periods out against its amount columns, so that debits less credits are the period amount.
void fillTotals(Database& db)
{
    const auto periods = FiscalPeriods::load(db);
    QMap<Key, Sides> totals;
    QSqlQuery lines = db.query(QStringLiteral(
        "SELECT d.[GL TRANSD Account], t.[GL TRANS Date], SUM(COALESCE(d.[GL TRANSD Debit Amount], 0)), "
        "SUM(COALESCE(d.[GL TRANSD Credit Amount], 0)) FROM [GL Transaction Detail] d JOIN [GL Transaction] t "
        "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE COALESCE(t.[GL TRANS Posted YN], 0) <> 0 "
        "GROUP BY d.[GL TRANSD Account], t.[GL TRANS Date]"));
    while (lines.next()) {
        const QDate date = DbValue::toDate(lines.value(1));
        const int period = periods && date.isValid() ? periods->place(date).period : 1;
        Sides& s = totals[{lines.value(0).toString(), period}];
        s.debit = s.debit.plus(Money::fromStored(lines.value(2))).value_or(Money::max());
        s.credit = s.credit.plus(Money::fromStored(lines.value(3))).value_or(Money::max());
    }

    QStringList cols;
    for (int p = 0; p <= 13; ++p)
        cols << QStringLiteral("[%1]").arg(FiscalPeriods::amountColumn(p));
    QSqlQuery chart = db.query(QStringLiteral("SELECT [GL COA Account No], %1 FROM [GL Chart Of Accounts]").arg(cols.join(QStringLiteral(", "))));
    while (chart.next()) {
        const QString account = chart.value(0).toString();
        for (int p = 0; p <= 13; ++p) {
            Sides& s = totals[{account, p}];
            const Money posted = s.debit.minus(s.credit).value_or(Money());
            const Money gap = Money::fromStored(chart.value(p + 1)).minus(posted).value_or(Money());
            if (gap > Money())
                s.debit = s.debit.plus(gap).value_or(Money::max());
            else
                s.credit = s.credit.minus(gap).value_or(Money::max());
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

// Connections that have seen everything in place (names are never reused within a run).
QMutex seenLock;
QSet<QString> seen;

} // namespace

void ensure(Database& db)
{
    const QString connection = db.handle().connectionName();
    {
        QMutexLocker lock(&seenLock);
        if (seen.contains(connection))
            return;
    }
    if (!db.relationExists(kAccountTotals) || !guardInPlace(db)) {
        Transaction tx(db, Transaction::Mode::Immediate);
        // Two workstations upgrading at once: the second waits here, then finds everything made. The
        // lock also waits for postings in progress, so their lines are counted.
        if (db.backend() == Backend::PostgreSQL)
            db.exec(QStringLiteral("LOCK TABLE [GL Chart Of Accounts] IN SHARE ROW EXCLUSIVE MODE"));
        if (!db.relationExists(kAccountTotals)) {
            SchemaUpgrade::createFromSchema(db, {kAccountTotals});
            fillTotals(db);
        }
        if (!guardInPlace(db))
            makeGuard(db);
        tx.commit();
        // Not remembered yet: when a caller's transaction rolls this back, the next call makes it again.
        return;
    }
    QMutexLocker lock(&seenLock);
    seen.insert(connection);
}

} // namespace LedgerSchema

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SchemaUpgrade.h"

#include "platform/db/AccountGuard.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/DocumentVersions.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/SqlScript.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

namespace SchemaUpgrade {

namespace {

// A column the table may have already (a table made from today's schema has it).
void addIntegerColumn(Database& db, const QString& table, const QString& column)
{
    for (const ColumnInfo& c : db.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return;
    db.execDdl(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] INTEGER").arg(table, column));
}

// Stored unposted purchase documents that share their kind's number with an earlier one (two windows
// that added at once) get the number followed by "-" and their own key, cut to what a posting carries; posted
// ones keep theirs, as their ledger entries and payments carry it. Once no two share a number, the
// unique index holds it; a company whose posted documents share one keeps them without it.
void numberPurchaseDocumentsOnce(Database& db)
{
    const QString numbered = QStringLiteral("[AP PO Document Type] <> 'Beginning Balance'");
    const QString shared =
        QStringLiteral("SELECT p.[AP PO Document No], p.[AP PO Ext Document No] FROM [AP Purchase] p WHERE p.%1 AND COALESCE(p.[AP PO "
                       "Posted YN], 0) = 0 "
                       "AND EXISTS (SELECT 1 FROM [AP Purchase] e WHERE e.[AP PO Document Type] = p.[AP PO Document Type] "
                       "AND e.[AP PO Ext Document No] = p.[AP PO Ext Document No] AND (e.[AP PO Document No] < p.[AP PO Document No] "
                       "OR COALESCE(e.[AP PO Posted YN], 0) <> 0)) ORDER BY p.[AP PO Document No]")
            .arg(numbered);
    // Short enough for every kind's posting to carry (a credit memo's ledger number adds five characters).
    constexpr int kWidth = 45;
    for (const QSqlRecord& r : db.rows(shared)) {
        const QString suffix = QLatin1Char('-') + r.value(0).toString();
        db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Ext Document No] = ? WHERE [AP PO Document No] = ?"),
                {r.value(1).toString().left(kWidth - suffix.size()) + suffix, r.value(0)});
    }
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [AP Purchase] WHERE %1 GROUP BY [AP PO Document Type], [AP PO Ext Document No] "
                                  "HAVING COUNT(*) > 1")
                       .arg(numbered))
             .isValid())
        createIndexesFromSchema(db, {QStringLiteral("AP Purchase Kind Number")});
}

// Unposted journal entries that share their number with an earlier one (two desks that added at once) get
// the number followed by "-" and their own key; posted ones keep theirs, as their source carries it. Once no
// two share a number, the unique index holds it; a company whose posted entries share one keeps them without it.
void numberJournalEntriesOnce(Database& db)
{
    const QString journal = QStringLiteral("substr([GL TRANS Document #], 1, 3) = 'GL '");
    const QString shared = QStringLiteral(
        "SELECT t.[GL TRANS Number], t.[GL TRANS Document #] FROM [GL Transaction] t WHERE substr(t.[GL TRANS Document #], "
        "1, 3) = 'GL ' AND COALESCE(t.[GL TRANS Posted YN], 0) = 0 "
        "AND EXISTS (SELECT 1 FROM [GL Transaction] e WHERE e.[GL TRANS Document #] = t.[GL TRANS Document #] "
        "AND (e.[GL TRANS Number] < t.[GL TRANS Number] OR COALESCE(e.[GL TRANS Posted YN], 0) <> 0)) "
        "ORDER BY t.[GL TRANS Number]");
    // The width of the column.
    constexpr int kWidth = 50;
    for (const QSqlRecord& r : db.rows(shared)) {
        const QString suffix = QLatin1Char('-') + r.value(0).toString();
        db.exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Document #] = ? WHERE [GL TRANS Number] = ?"),
                {r.value(1).toString().left(kWidth - suffix.size()) + suffix, r.value(0)});
    }
    if (!db.scalar(
               QStringLiteral("SELECT 1 FROM [GL Transaction] WHERE %1 GROUP BY [GL TRANS Document #] HAVING COUNT(*) > 1").arg(journal))
             .isValid())
        createIndexesFromSchema(db, {QStringLiteral("GL Transaction Journal Number")});
}

// Given by the program's start, before any company opens.
void (*totalsFill)(Database&) = nullptr;

// A company made before the ledger kept its totals gets them, filled from its ledger; and every company
// made before the guard was part of the schema gets the guard.
void ledgerTotalsAndGuard(Database& db)
{
    const QString totals = QStringLiteral("GL Account Totals");
    if (!db.relationExists(totals)) {
        if (!totalsFill)
            throw DbError(DbError::Kind::Other, QStringLiteral("This program cannot fill the ledger's totals."));
        createFromSchema(db, {totals});
        totalsFill(db);
    }
    if (!AccountGuard::inPlace(db))
        AccountGuard::make(db);
}

// The changes made to the schema, oldest first: one entry each, appended at the end (a step of plain DDL
// is `[](Database& db) { db.execDdl(QStringLiteral("CREATE TABLE ...")); }`). The first two also meet
// companies that already have their change, made before versions were kept, and leave those as they are.
const std::vector<Step> kSteps = {
    {"a sales document's amount paid is never empty",
     [](Database& db) {
         redefineColumn(db, QStringLiteral("AR Sales"), QStringLiteral("[AR SALE Amount Paid] BIGINT NOT NULL DEFAULT 0"));
     }},
    {"commission lines keep document numbers of 50 characters",
     [](Database& db) {
         redefineColumn(db, QStringLiteral("Pyrl - Register Detail Commissions"), QStringLiteral("[ExtDocNo] VARCHAR(50)"));
     }},
    {"a deposit slip keeps the receipts it took",
     [](Database& db) {
         if (db.relationExists(QStringLiteral("BANK Deposit Slip Receipts")))
             return;
         db.execDdl(
             QStringLiteral("CREATE TABLE [BANK Deposit Slip Receipts] ("
                            "[BANK DSR ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "[BANK DSR Slip ID] INTEGER NOT NULL REFERENCES [BANK Transaction] ([BANK TRANS ID]) ON DELETE CASCADE, "
                            "[BANK DSR Receipt ID] INTEGER NOT NULL REFERENCES [AR Payment Header] ([AR PAY ID]) ON DELETE CASCADE)"));
         db.execDdl(QStringLiteral(
             "CREATE UNIQUE INDEX [BANK Deposit Slip Receipts Receipt] ON [BANK Deposit Slip Receipts] ([BANK DSR Receipt ID])"));
         db.execDdl(QStringLiteral("CREATE INDEX [BANK Deposit Slip Receipts Slip] ON [BANK Deposit Slip Receipts] ([BANK DSR Slip ID])"));
     }},
    {"the vendor table",
     [](Database& db) {
         createFromSchema(db, {QStringLiteral("AP Vendor"), QStringLiteral("projAPVendor")});
     }},
    {"purchase document lines and payment applications",
     [](Database& db) {
         createFromSchema(db, {QStringLiteral("AP Purchase Detail"), QStringLiteral("AP Payment Invoice Cross Reference"),
                               QStringLiteral("projARSales6")});
     }},
    {"the employees of the purchase windows and the vendor check stubs",
     [](Database& db) {
         createFromSchema(db, {QStringLiteral("projARSales4"), QStringLiteral("Print Check Work")});
     }},
    {"customers' and vendors' documents and payments found by the folded ID through an index",
     [](Database& db) {
         createIndexesFromSchema(db, {QStringLiteral("AR Sales Customer Folded"), QStringLiteral("AR Payment Header Customer Folded"),
                                      QStringLiteral("AP Purchase Vendor Folded"), QStringLiteral("AP Payment Header Vendor Folded")});
     }},
    {"the register of used check numbers and one check number per bank",
     [](Database& db) {
         createFromSchema(db, {QStringLiteral("Payment Numbers"), QStringLiteral("Receipt Numbers")});
         // A company whose payment rows already share a number on a bank keeps them; the payment
         // routines still refuse a used number.
         const QString payments = QStringLiteral(
             "[AP PAY Type] IN ('Payment', 'Charge') AND [AP PAY Bank Account] <> 'None' AND [AP PAY Check No] <> ''");
         if (!db.scalar(QStringLiteral("SELECT 1 FROM [AP Payment Header] WHERE %1 GROUP BY [AP PAY Bank Account], [AP PAY Check No] "
                                       "HAVING COUNT(*) > 1")
                            .arg(payments))
                  .isValid())
             db.execDdl(
                 QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [AP Payment Bank Check] ON [AP Payment Header] ([AP PAY Bank Account], "
                                "[AP PAY Check No]) WHERE %1")
                     .arg(payments));
     }},
    {"the vendor payments the aged payables read",
     [](Database& db) {
         createFromSchema(db, {QStringLiteral("qryVendorPayments"), QStringLiteral("qryVendorPayments2")});
     }},
    {"the rows every posting updates keep room for their new versions and are vacuumed often",
     [](Database& db) {
         applyStorageFromSchema(db,
                                {QStringLiteral("GL Chart Of Accounts"), QStringLiteral("GL Account Totals"), QStringLiteral("AR Customer"),
                                 QStringLiteral("INV Items"), QStringLiteral("AP Vendor"), QStringLiteral("BANK Accounts")});
     }},
    {"a purchase document's number is its kind's alone", [](Database& db) { numberPurchaseDocumentsOnce(db); }},
    {"the documents open for editing at each workstation",
     [](Database& db) { createFromSchema(db, {QStringLiteral("SYS Document Lease")}); }},
    {"documents and payments a month close cleared before they were posted are open again",
     [](Database& db) {
         db.exec(QStringLiteral(
             "UPDATE [AR Sales] SET [AR SALE Cleared] = 0 WHERE [AR SALE Cleared] = 1 AND COALESCE([AR SALE Posted YN], 0) = 0"));
         db.exec(QStringLiteral(
             "UPDATE [AR Payment Header] SET [AR PAY Cleared] = 0 WHERE [AR PAY Cleared] = 1 AND COALESCE([AR PAY Posted YN], 0) = 0"));
         db.exec(QStringLiteral(
             "UPDATE [AP Purchase] SET [AP PO Cleared YN] = 0 WHERE [AP PO Cleared YN] = 1 AND COALESCE([AP PO Posted YN], 0) = 0"));
         db.exec(QStringLiteral(
             "UPDATE [AP Payment Header] SET [AP PAY Cleared] = 0 WHERE [AP PAY Cleared] = 1 AND COALESCE([AP PAY Posted YN], 0) = 0"));
     }},
    {"the checks of a check run until its answer is carried out",
     [](Database& db) { createFromSchema(db, {QStringLiteral("AP Check Run")}); }},
    {"a document's hold names the server session that holds it",
     // A company that got the table by the step above has the column already.
     [](Database& db) { addIntegerColumn(db, QStringLiteral("SYS Document Lease"), QStringLiteral("SYS DL Backend")); }},
    {"the year the payroll rates were confirmed for",
     [](Database& db) { addIntegerColumn(db, QStringLiteral("Pyrl - Setup"), QStringLiteral("RATES SET YEAR")); }},
    {"the unposted sales and purchase documents and a bank's check numbers found through an index",
     [](Database& db) {
         createIndexesFromSchema(db, {QStringLiteral("AR Sales Unposted"), QStringLiteral("AP Purchase Unposted"),
                                      QStringLiteral("AP Payment Bank Digits")});
     }},
    {"the sales documents of a kind found in their order through an index",
     [](Database& db) {
         // The index of the kinds alone is the new one's first column.
         db.execDdl(QStringLiteral("DROP INDEX IF EXISTS [AR Sales Type]"));
         createIndexesFromSchema(db, {QStringLiteral("AR Sales Type Number")});
     }},
    {"a posted invoice owes its total less what was paid on it",
     [](Database& db) {
         // Invoices made from an order were posted owing nothing, and a month close then cleared them:
         // they owe again, and are open again when they owe a cent or more (100 ten-thousandths).
         const QString owed = QStringLiteral("(COALESCE([AR SALE Total], 0) - COALESCE([AR SALE Amount Paid], 0))");
         db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Balance Due] = %1, "
                                "[AR SALE Cleared] = CASE WHEN %1 >= 100 THEN 0 ELSE [AR SALE Cleared] END "
                                "WHERE [AR SALE Posted YN] = 1 AND [AR SALE Document Type] IN ('Invoice', 'Service Invoice') "
                                "AND COALESCE([AR SALE Balance Due], 0) <> %1")
                     .arg(owed));
     }},
    {"the ledger's totals of posted debits and credits, and accounts in use kept from deletion and renumbering",
     [](Database& db) { ledgerTotalsAndGuard(db); }},
    {"a journal entry's number is its own", [](Database& db) { numberJournalEntriesOnce(db); }},
    {"every document's version, moved by each write of it or of its lines",
     [](Database& db) {
         for (const DocumentVersions::Document& d : DocumentVersions::documents())
             addIntegerColumn(db, d.header, d.version);
         DocumentVersions::make(db);
     }},
    {"a bank's receipts and payments of a time, and those not yet reconciled, found through an index",
     [](Database& db) {
         createIndexesFromSchema(db, {QStringLiteral("AR Payment Header Bank Date"), QStringLiteral("AR Payment Header Bank Open"),
                                      QStringLiteral("AP Payment Header Bank Date"), QStringLiteral("AP Payment Header Bank Open")});
     }},
    {"a bank transaction's version, moved by each write of it or of a deposit slip's receipts",
     [](Database& db) {
         addIntegerColumn(db, QStringLiteral("BANK Transaction"), QStringLiteral("BANK TRANS Version"));
         DocumentVersions::make(db);
     }},
    {"the sales documents whose commission is to be selected found through an index",
     [](Database& db) { createIndexesFromSchema(db, {QStringLiteral("AR Sales Commission Unselected")}); }},
    // Empty in a company of before: its totals take every check until the next year end gives them a year.
    {"the year an employee's stored year-to-date totals belong to",
     [](Database& db) { addIntegerColumn(db, QStringLiteral("Pyrl - Employee Data"), QStringLiteral("YTD YEAR")); }},
    {"the ledger's entries found in their order by date and reference through an index",
     [](Database& db) {
         // The index of the dates alone is the new one's first column.
         db.execDdl(QStringLiteral("DROP INDEX IF EXISTS [GL Transaction Date]"));
         createIndexesFromSchema(db, {QStringLiteral("GL Transaction Date Reference")});
     }},
};

const QString kVersionTable = QStringLiteral("SYS Schema Version");

DbError newerCompany(int version, int known)
{
    return DbError(DbError::Kind::Other,
                   QStringLiteral("This company was made by a newer version of the program (its schema is version %1; "
                                  "this program knows versions up to %2). Open it with the newer program.")
                       .arg(version)
                       .arg(known));
}

// SQLite checks no foreign keys while a table is rebuilt (dropping the old table would otherwise empty its
// child tables); the switch works only outside a transaction, so it brackets the whole upgrade.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(Database& db) : db_(db), on_(db.backend() == Backend::SQLite)
    {
        if (on_)
            db_.execRaw(QStringLiteral("PRAGMA foreign_keys=OFF"));
    }
    ~ForeignKeysOff()
    {
        if (!on_)
            return;
        try {
            db_.execRaw(QStringLiteral("PRAGMA foreign_keys=ON"));
        } catch (const DbError&) {
        }
    }
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    Database& db_;
    bool on_;
};

struct ColumnDefinition {
    QString name;
    QString type;
    QString defaultValue; // empty: none
    bool notNull = false;
};

QString unquoted(const QString& identifier)
{
    if (identifier.size() >= 2
        && ((identifier.front() == QLatin1Char('[') && identifier.back() == QLatin1Char(']'))
            || (identifier.front() == QLatin1Char('"') && identifier.back() == QLatin1Char('"'))))
        return identifier.mid(1, identifier.size() - 2);
    return identifier;
}

// Where the definition in a table item of a CREATE TABLE starts, after blanks and comment lines.
qsizetype definitionStart(const QString& item)
{
    static const QRegularExpression lead(QStringLiteral("^(?:\\s|--[^\\n]*\\n)*"));
    return lead.match(item).capturedLength();
}

// The column a table item defines; empty for a table constraint.
QString columnOfItem(const QString& item)
{
    static const QRegularExpression name(QStringLiteral("^(\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)"));
    const auto m = name.match(QStringView(item).mid(definitionStart(item)));
    return m.hasMatch() ? unquoted(m.captured(1)) : QString();
}

ColumnDefinition parseDefinition(const QString& definition)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\[[^\\]]+\\]|\"[^\"]+\"|\\w+)\\s+(.+?)\\s*$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression notNull(QStringLiteral("\\s+NOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression defaultClause(QStringLiteral("\\s+DEFAULT\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression otherClause(QStringLiteral("\\b(PRIMARY|REFERENCES|CHECK|UNIQUE|COLLATE|GENERATED)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(definition);
    if (!m.hasMatch() || otherClause.match(definition).hasMatch())
        throw DbError(DbError::Kind::Syntax,
                      QStringLiteral("A column can be given a type, NOT NULL and DEFAULT only: \"%1\".").arg(definition));
    ColumnDefinition d;
    d.name = unquoted(m.captured(1));
    QString rest = QLatin1Char(' ') + m.captured(2);
    if (rest.contains(notNull)) {
        d.notNull = true;
        rest.remove(notNull);
    }
    const auto dm = defaultClause.match(rest);
    if (dm.hasMatch()) {
        d.defaultValue = rest.mid(dm.capturedEnd()).trimmed();
        rest.truncate(dm.capturedStart());
    }
    d.type = rest.trimmed();
    if (d.type.isEmpty())
        throw DbError(DbError::Kind::Syntax, QStringLiteral("Column definition \"%1\" names no type.").arg(definition));
    return d;
}

// The same type as PostgreSQL's format_type() writes it.
QString postgresTypeName(const QString& type)
{
    QString t = type.simplified().toLower();
    t.replace(QRegularExpression(QStringLiteral("^varchar\\s*\\(")), QStringLiteral("character varying("));
    t.replace(QRegularExpression(QStringLiteral("\\(\\s*(\\d+)\\s*\\)")), QStringLiteral("(\\1)"));
    if (t == QLatin1String("int"))
        t = QStringLiteral("integer");
    else if (t == QLatin1String("timestamp"))
        t = QStringLiteral("timestamp without time zone");
    return t;
}

void redefineOnPostgres(Database& db, const QString& table, const ColumnDefinition& d)
{
    const QString alter = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 ")
                              .arg(db.dialect().quoteIdentifier(table), db.dialect().quoteIdentifier(d.name));
    const QVariant current = db.scalar(
        QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relname = lower(?) "
                       "AND a.attname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped"),
        {table, d.name});
    if (!current.isValid())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Column \"%1\" of \"%2\" does not exist.").arg(d.name, table));
    // A column that views read cannot change its type, even to the same one: alter only what differs.
    if (current.toString() != postgresTypeName(d.type))
        db.execRaw(alter + QStringLiteral("TYPE ") + d.type);
    db.execRaw(alter + (d.defaultValue.isEmpty() ? QStringLiteral("DROP DEFAULT") : QStringLiteral("SET DEFAULT ") + d.defaultValue));
    db.execRaw(alter + (d.notNull ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL")));
}

// The rebuild SQLite prescribes for a change ALTER TABLE cannot make: a new table of the new definition,
// the rows copied, the old table dropped and the new one renamed, its indexes and triggers made again.
// Foreign keys are off (ForeignKeysOff); views and the child tables' references name the table and
// find the new one.
void rebuildOnSqlite(Database& db, const QString& table, const ColumnDefinition& d, const QString& definition)
{
    const auto found = db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                               {table});
    if (found.isEmpty())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Table \"%1\" does not exist.").arg(table));
    const QString name = found.front().value(0).toString();
    const QString createSql = found.front().value(1).toString();
    const QString quotedName = db.dialect().quoteIdentifier(name);

    qsizetype open = 0, close = 0;
    QStringList items;
    if (!Dialect::tableItems(createSql, open, close, items))
        throw DbError(DbError::Kind::Syntax, QStringLiteral("Cannot read the definition of table \"%1\".").arg(name));
    // The new column as the schema script makes it (with the CHECK that enforces a text length).
    qsizetype o = 0, c = 0;
    QStringList adapted;
    Dialect::tableItems(db.dialect().adaptDdl(QStringLiteral("CREATE TABLE t (%1)").arg(definition)), o, c, adapted);
    bool replaced = false;
    for (QString& item : items) {
        if (columnOfItem(item).compare(d.name, Qt::CaseInsensitive) != 0)
            continue;
        item = item.left(definitionStart(item)) + adapted.value(0).trimmed();
        replaced = true;
    }
    if (!replaced)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Column \"%1\" of \"%2\" does not exist.").arg(d.name, table));

    QStringList columns;
    for (const QSqlRecord& r : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName)))
        columns << db.dialect().quoteIdentifier(r.value(1).toString());
    const QString columnList = columns.join(QStringLiteral(", "));
    const auto dependents = db.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                                   "AND lower(tbl_name) = lower(?) AND sql IS NOT NULL ORDER BY rowid"),
                                    {name});
    // Ids are never reused: the numbering goes on from where the old table left it.
    const QVariant lastId = db.relationExists(QStringLiteral("sqlite_sequence"))
                                ? db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {name})
                                : QVariant();

    const QString work = QStringLiteral("\"torvik rebuild\"");
    db.execRaw(QStringLiteral("CREATE TABLE %1 (%2%3").arg(work, items.join(QLatin1Char(',')), createSql.mid(close)));
    db.execRaw(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(work, columnList, quotedName));
    db.execRaw(QStringLiteral("DROP TABLE %1").arg(quotedName));
    // Renamed as of old, leaving the views and triggers that name the table as they are.
    db.execRaw(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    try {
        db.execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(work, quotedName));
    } catch (...) {
        db.execRaw(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
        throw;
    }
    db.execRaw(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
    for (const QSqlRecord& r : dependents)
        db.execRaw(r.value(0).toString());
    if (lastId.isValid() && !lastId.isNull()
        && db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {lastId.toLongLong(), name}) == 0)
        db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {name, lastId.toLongLong()});
}

} // namespace

const std::vector<Step>& steps()
{
    return kSteps;
}

int currentVersion()
{
    return 1 + int(kSteps.size());
}

int version(Database& db)
{
    if (db.relationExists(kVersionTable)) {
        const QVariant v = db.scalar(QStringLiteral("SELECT MAX([SYS SCH Version]) FROM [SYS Schema Version]"));
        return v.isNull() ? 1 : v.toInt();
    }
    return db.relationExists(QStringLiteral("SYS Company")) ? 1 : 0;
}

namespace {
void createVersionTable(Database& db, int version)
{
    db.execDdl(QStringLiteral("CREATE TABLE [SYS Schema Version] ([SYS SCH Version] INTEGER NOT NULL)"));
    db.exec(QStringLiteral("INSERT INTO [SYS Schema Version] ([SYS SCH Version]) VALUES (?)"), {version});
}
} // namespace

void stamp(Database& db)
{
    createVersionTable(db, currentVersion());
    AccountGuard::make(db);
    DocumentVersions::make(db);
}

void provideTotalsFill(void (*fill)(Database& db))
{
    totalsFill = fill;
}

void upgrade(Database& db)
{
    upgrade(db, kSteps);
}

void upgrade(Database& db, const std::vector<Step>& steps)
{
    const int target = 1 + int(steps.size());
    const int seen = version(db);
    if (seen == 0 || seen == target)
        return;
    if (seen > target)
        throw newerCompany(seen, target);

    const char* at = nullptr; // the step under way
    try {
        ForeignKeysOff foreignKeysOff(db);
        Transaction t(db, Transaction::Mode::Immediate);
        if (!db.relationExists(kVersionTable))
            createVersionTable(db, 1);
        // Holds the version against another workstation opening the company at the same moment: that one
        // waits, then finds the company up to date.
        db.exec(QStringLiteral("UPDATE [SYS Schema Version] SET [SYS SCH Version] = [SYS SCH Version]"));
        const int from = version(db);
        if (from > target)
            throw newerCompany(from, target);
        for (int n = from - 1; n < int(steps.size()); ++n) {
            at = steps[size_t(n)].what;
            steps[size_t(n)].apply(db);
        }
        at = nullptr;
        if (db.backend() == Backend::SQLite && !db.rows(QStringLiteral("PRAGMA foreign_key_check")).isEmpty())
            throw DbError(DbError::Kind::ForeignKey,
                          QStringLiteral("The company cannot be brought up to date: some rows refer to rows that do not exist."));
        db.exec(QStringLiteral("UPDATE [SYS Schema Version] SET [SYS SCH Version] = ?"), {target});
        t.commit();
    } catch (const DbError& e) {
        if (!at && !e.isEnvironmental())
            throw;
        // Said as the company opens, with nothing typed: a failure of the surroundings is told by its
        // cause alone, not as a save that kept what was typed.
        const QString step = at ? QStringLiteral(" (%1)").arg(QString::fromUtf8(at)) : QString();
        throw DbError(e.kind(), QStringLiteral("The company cannot be brought up to date%1: %2").arg(step, e.causeText()));
    }
    db.forgetCatalog();
}

void redefineColumn(Database& db, const QString& table, const QString& definition)
{
    const ColumnDefinition d = parseDefinition(definition);
    if (d.notNull && !d.defaultValue.isEmpty())
        db.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                    .arg(db.dialect().quoteIdentifier(table), db.dialect().quoteIdentifier(d.name), d.defaultValue));
    if (db.backend() == Backend::PostgreSQL)
        redefineOnPostgres(db, table, d);
    else
        rebuildOnSqlite(db, table, d, definition);
    db.forgetCatalog();
}

namespace {

QStringList shippedBatches()
{
    return SqlScript::splitBatches(SqlScript::readFile(ResourceFiles::path(QStringLiteral("new.sql"))));
}

} // namespace

void createIndexesFromSchema(Database& db, const QStringList& indexes)
{
    // A batch may open with comment lines.
    static const QRegularExpression named(QStringLiteral(R"(^(?:\s*--[^\n]*\n)*\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+\[([^\]]+)\])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList batches = shippedBatches();
    for (const QString& index : indexes) {
        const auto batch = std::find_if(batches.begin(), batches.end(), [&](const QString& b) {
            const QRegularExpressionMatch m = named.match(b);
            return m.hasMatch() && m.captured(1).compare(index, Qt::CaseInsensitive) == 0;
        });
        if (batch == batches.end())
            throw DbError(DbError::Kind::Other, QStringLiteral("The program's schema has no index named [%1].").arg(index));
        // A company that has the index already keeps it.
        QString ddl = *batch;
        ddl.replace(QRegularExpression(QStringLiteral(R"(\bINDEX\s+\[)"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("INDEX IF NOT EXISTS ["));
        db.execDdl(ddl);
    }
}

namespace {

// The relation a batch belongs to: the one it creates ("CREATE TABLE [x]", "CREATE VIEW [x]") or is made
// on ("CREATE INDEX ... ON [x]", "CREATE TRIGGER ... ON [x]"); empty for another batch. A batch may open
// with comment lines. `creates` tells whether the batch creates the relation.
QString ownerOf(const QString& batch, bool* creates = nullptr)
{
    static const QRegularExpression owner(QStringLiteral(
                                              R"(^(?:\s*--[^\n]*\n)*\s*CREATE\s+(?:(?:TABLE|VIEW)\s+\[([^\]]+)\]|.*?\bON\s+\[([^\]]+)\]))"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = owner.match(batch);
    if (creates)
        *creates = m.hasMatch() && !m.captured(1).isEmpty();
    if (!m.hasMatch())
        return {};
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

} // namespace

void applyStorageFromSchema(Database& db, const QStringList& tables)
{
    if (db.backend() != Backend::PostgreSQL)
        return;
    static const QRegularExpression settings(QStringLiteral(R"(^\)\s*WITH\s*\(([^)]*)\))"), QRegularExpression::CaseInsensitiveOption);
    const QStringList batches = shippedBatches();
    for (const QString& table : tables) {
        const auto batch = std::find_if(batches.begin(), batches.end(), [&](const QString& b) {
            bool creates = false;
            return ownerOf(b, &creates).compare(table, Qt::CaseInsensitive) == 0 && creates;
        });
        qsizetype open = 0, close = 0;
        QStringList items;
        if (batch == batches.end() || !Dialect::tableItems(*batch, open, close, items))
            throw DbError(DbError::Kind::Other, QStringLiteral("The program's schema has no table named [%1].").arg(table));
        const QRegularExpressionMatch m = settings.match(QStringView(*batch).mid(close));
        // A table the company has not yet gets the settings when it is made from the schema.
        if (!m.hasMatch() || !db.relationExists(table))
            continue;
        db.execRaw(QStringLiteral("ALTER TABLE %1 SET (%2)").arg(db.dialect().quoteIdentifier(table), m.captured(1)));
    }
}

void createFromSchema(Database& db, const QStringList& relations)
{
    const QStringList batches = shippedBatches();
    for (const QString& relation : relations) {
        if (db.relationExists(relation))
            continue;
        bool made = false;
        for (const QString& batch : batches) {
            if (ownerOf(batch).compare(relation, Qt::CaseInsensitive) != 0)
                continue;
            db.execDdl(batch);
            made = true;
        }
        if (!made)
            throw DbError(DbError::Kind::Other, QStringLiteral("The program's schema has no table or view named [%1].").arg(relation));
    }
}

} // namespace SchemaUpgrade

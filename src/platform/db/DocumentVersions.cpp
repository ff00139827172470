// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DocumentVersions.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"

#include <QStringList>

namespace DocumentVersions {

namespace {

// Writes and installs the triggers that raise a document's version when its header or one of its
// lines changes. One table of header, key, line and version names drives it all: make() turns each
// entry into statements for the connected backend and runs them, and inPlace() counts the header
// triggers found in the catalogue. A line trigger raises the version by updating the header row,
// which fires the header trigger in turn; that one stands back when the version has already moved,
// so a change counts once.
QString bracket(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// "NEW.a IS NOT OLD.a OR ...": whether an update changed anything but the version (a row touched to
// hold it changes nothing).
QString sqliteChanged(Database& db, const QString& table, const QString& except)
{
    // IS NOT treats nulls as values, so a change from null to a value counts and null to null does
    // not. The column list is fixed when the trigger is made: a column added later is not watched
    // until make() runs again.
    QStringList changed;
    for (const ColumnInfo& c : db.columns(table))
        if (c.name.compare(except, Qt::CaseInsensitive) != 0)
            changed << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(bracket(c.name));
    return changed.join(QStringLiteral(" OR "));
}

QString sqliteName(const Document& d, const QString& what)
{
    return bracket(d.header + QStringLiteral(" Version ") + what);
}

QStringList sqliteTriggers(Database& db, const Document& d)
{
    // Ends in an open comparison; each trigger appends NEW or OLD with the column that holds the
    // document's key. COALESCE lets a null version start at 1.
    const QString bump = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 WHERE %3 = ")
                             .arg(bracket(d.header), bracket(d.version), bracket(d.key));
    const QString parent = bracket(d.lineParent);
    QStringList out;
    for (const QString& what :
         {QStringLiteral("Header"), QStringLiteral("Line Insert"), QStringLiteral("Line Update"), QStringLiteral("Line Delete")})
        out << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(sqliteName(d, what));
    // A write of the header moves its version unless it set the version itself.
    out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 WHEN NEW.%3 IS OLD.%3 AND (%4) BEGIN %5NEW.%6; END")
               .arg(sqliteName(d, QStringLiteral("Header")), bracket(d.header), bracket(d.version), sqliteChanged(db, d.header, d.version),
                    bump, bracket(d.key));
    out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3NEW.%4; END")
               .arg(sqliteName(d, QStringLiteral("Line Insert")), bracket(d.lines), bump, parent);
    // The old parent always moves. The second update matches a row only when the line went to
    // another document: from 7 to 9 both move, while a line staying in 7 moves it once.
    out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 WHEN %3 BEGIN %4OLD.%5; %4NEW.%5 AND NEW.%5 IS NOT OLD.%5; END")
               .arg(sqliteName(d, QStringLiteral("Line Update")), bracket(d.lines), sqliteChanged(db, d.lines, QString()), bump, parent);
    out << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3OLD.%4; END")
               .arg(sqliteName(d, QStringLiteral("Line Delete")), bracket(d.lines), bump, parent);
    return out;
}

QString postgresName(const Document& d, const QString& what)
{
    // Lower case as the server's names are, and inPlace() searches for this ending with a LIKE
    // that minds letter case.
    return (d.header + QStringLiteral(" version ") + what).toLower();
}

QStringList postgresTriggers(Database& db, const Document& d)
{
    const Dialect& q = db.dialect();
    const QString header = q.quoteIdentifier(d.header);
    const QString version = q.quoteIdentifier(d.version);
    const QString bump = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 WHERE %3 = ")
                             .arg(header, version, q.quoteIdentifier(d.key));
    const QString parent = q.quoteIdentifier(d.lineParent);
    const QString headerFunction = q.quoteIdentifier(postgresName(d, QStringLiteral("header")));
    const QString linesFunction = q.quoteIdentifier(postgresName(d, QStringLiteral("lines")));
    // The header function runs before the write and sets the version in the row itself, so it
    // needs no second update: 4 becomes 5 on a changed row, but a write that sets 5 itself keeps
    // 5. The line function runs after the write, where its return value is ignored, and updates
    // the parent header. Each function is made before the trigger that calls it.
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF NEW.%2 IS NOT DISTINCT FROM OLD.%2 AND NEW IS DISTINCT FROM OLD THEN NEW.%2 := COALESCE(OLD.%2, 0) + 1; END IF; "
                       "RETURN NEW; END $$")
            .arg(headerFunction, version),
        QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(headerFunction, header),
        QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(headerFunction, header),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF TG_OP = 'UPDATE' AND NEW IS NOT DISTINCT FROM OLD THEN RETURN NULL; END IF; "
                       "IF TG_OP <> 'INSERT' THEN %2OLD.%3; END IF; "
                       "IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.%3 IS DISTINCT FROM OLD.%3) THEN %2NEW.%3; END IF; "
                       "RETURN NULL; END $$")
            .arg(linesFunction, bump, parent),
        QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(linesFunction, q.quoteIdentifier(d.lines)),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
            .arg(linesFunction, q.quoteIdentifier(d.lines)),
    };
}

} // namespace

const QList<Document>& documents()
{
    // Each entry is filled in the order of the fields: header, key, lines, line parent, version.
    // All are strings, so the compiler would not notice two swapped. The list is built once and
    // the returned reference stays valid.
    static const QList<Document> all = {
        {QStringLiteral("AR Sales"), QStringLiteral("AR SALE Document #"), QStringLiteral("AR Sales Detail"),
         QStringLiteral("AR SALED Document #"), QStringLiteral("AR SALE Version")},
        {QStringLiteral("AR Order"), QStringLiteral("AR ORDER Document #"), QStringLiteral("AR Order Detail"),
         QStringLiteral("AR ORDERD Document #"), QStringLiteral("AR ORDER Version")},
        {QStringLiteral("AP Purchase"), QStringLiteral("AP PO Document No"), QStringLiteral("AP Purchase Detail"),
         QStringLiteral("AP POD Document No"), QStringLiteral("AP PO Version")},
        {QStringLiteral("GL Transaction"), QStringLiteral("GL TRANS Number"), QStringLiteral("GL Transaction Detail"),
         QStringLiteral("GL TRANSD Number"), QStringLiteral("GL TRANS Version")},
        {QStringLiteral("INV Adjustment"), QStringLiteral("INV ADJ Document No"), QStringLiteral("INV Adjustment Detail"),
         QStringLiteral("INV ADJD Document No"), QStringLiteral("INV ADJ Version")},
        {QStringLiteral("INV Production"), QStringLiteral("INV PRO Document No"), QStringLiteral("INV Production Detail"),
         QStringLiteral("INV PROD Document No"), QStringLiteral("INV PRO Version")},
        // A bank transaction; a deposit slip's lines are the receipts it took.
        {QStringLiteral("BANK Transaction"), QStringLiteral("BANK TRANS ID"), QStringLiteral("BANK Deposit Slip Receipts"),
         QStringLiteral("BANK DSR Slip ID"), QStringLiteral("BANK TRANS Version")},
    };
    return all;
}

QString versionOf(const QString& header)
{
    for (const Document& d : documents())
        if (d.header.compare(header, Qt::CaseInsensitive) == 0)
            return d.version;
    return {};
}

bool inPlace(Database& db)
{
    // One header trigger is expected per entry, seven with this list. Adding a document kind
    // therefore makes this false until make() has run. The names are matched by their ending, so a
    // change to the naming functions must be repeated in these patterns.
    const int wanted = int(documents().size());
    if (db.backend() == Backend::SQLite)
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE '% Version Header'"))
                   .toInt()
               == wanted;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                    "WHERE t.tgname LIKE '% version header' AND pg_table_is_visible(c.oid)"))
               .toInt()
           == wanted;
}

void make(Database& db)
{
    // The order within each list matters: a trigger is dropped before one of the same name is
    // created. No transaction is opened here, so when a statement throws, undoing the earlier ones
    // is up to the caller.
    for (const Document& d : documents())
        for (const QString& sql : db.backend() == Backend::SQLite ? sqliteTriggers(db, d) : postgresTriggers(db, d))
            db.execRaw(sql);
}

} // namespace DocumentVersions

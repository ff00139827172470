// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/EmployeeItemList.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace {

// Keeps one window's editable payroll items in a temporary table that lives as long as the object.
// Loading fills it from the catalogue or from an employee's stored items topped up from the
// catalogue, the window edits the rows in place, and saving replaces the employee's stored items
// with the applied rows. The employee id held beside the table ties these steps together: clearing
// empties it, loading an employee sets it, and saving does nothing without it.
const QString kCatalogue = QStringLiteral("Pyrl - Payroll Items");
const QString kStored = QStringLiteral("Pyrl - Empl Payroll Items");

// Maps a catalogue column to the type of its twin in the work table. A text column of defined size
// 20 becomes VARCHAR(20); one without a positive size becomes TEXT, as does a kind not listed.
QString sqlType(const ColumnInfo& c)
{
    switch (c.kind) {
    case ColumnInfo::Kind::Text: return c.definedSize > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.definedSize) : QStringLiteral("TEXT");
    case ColumnInfo::Kind::Integer: return QStringLiteral("INTEGER");
    case ColumnInfo::Kind::Money: return QStringLiteral("BIGINT");
    case ColumnInfo::Kind::Real: return QStringLiteral("DOUBLE PRECISION");
    case ColumnInfo::Kind::Date: return QStringLiteral("DATE");
    case ColumnInfo::Kind::DateTime: return QStringLiteral("TIMESTAMP");
    case ColumnInfo::Kind::Flag: return QStringLiteral("SMALLINT");
    default: return QStringLiteral("TEXT");
    }
}

} // namespace

EmployeeItemList::EmployeeItemList(Database& db, Owner owner) : db_(db)
{
    table_ = owner == Owner::EmployeeSetup ? QStringLiteral("Pyrl - Items Work Employee Setup")
                                           : QStringLiteral("Pyrl - Items Work Manual Check");
    createTable();
}

EmployeeItemList::~EmployeeItemList()
{
    // An exception leaving a destructor would end the program, so a failed drop is swallowed here.
    try {
        db_.dropTempTable(table_);
    } catch (const DbError&) {
        // the connection is gone, and its temporary tables with it
    }
}

void EmployeeItemList::createTable()
{
    // The catalogue's own columns, in its order, so that whole rows copy between the three tables.
    QStringList columns;
    // The copies use SELECT * without column names, so values are matched by position; another
    // order here would put them into the wrong columns.
    for (const ColumnInfo& c : db_.columns(kCatalogue)) {
        QString def = db_.dialect().quoteIdentifier(c.name) + QLatin1Char(' ') + sqlType(c);
        if (c.name.compare(QLatin1String("PyrlItemID"), Qt::CaseInsensitive) == 0)
            def += QStringLiteral(" NOT NULL PRIMARY KEY");
        columns << def;
    }
    db_.createTempTable(table_, columns.join(QStringLiteral(", ")));
    db_.forgetCatalog();
}

QString EmployeeItemList::listSql(bool additions) const
{
    const QString t = db_.dialect().quoteIdentifier(table_);
    if (additions)
        return QStringLiteral("SELECT * FROM %1 WHERE [Type] = 'Addition' ORDER BY [PyrlItemID]").arg(t);
    // An item of a type named in neither query appears on neither tab, yet it stays in the table
    // and is saved when applied.
    return QStringLiteral("SELECT * FROM %1 WHERE [Type] IN ('State Tax', 'Local Tax', 'Deduction') ORDER BY [PyrlItemID]").arg(t);
}

void EmployeeItemList::clear()
{
    db_.exec(QStringLiteral("DELETE FROM %1").arg(db_.dialect().quoteIdentifier(table_)));
    employee_.clear();
}

void EmployeeItemList::loadCatalogue()
{
    Transaction t(db_);
    // This also forgets the employee, so a plain catalogue copy cannot be saved until setEmployee
    // names one.
    clear();
    db_.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM [Pyrl - Payroll Items]").arg(db_.dialect().quoteIdentifier(table_)));
    t.commit();
}

void EmployeeItemList::loadEmployee(const QString& employeeId)
{
    const QString t = db_.dialect().quoteIdentifier(table_);
    Transaction tr(db_);
    clear();
    db_.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM [Pyrl - Empl Payroll Items] WHERE [EMP ID] = ?").arg(t), {employeeId});
    // Set after clear, which empties it, and before the merge, which writes it into the rows it
    // adds.
    employee_ = employeeId;
    // A valid result means at least one stored item was copied. Otherwise the catalogue rows are
    // taken whole, their own Apply values included, and then given the employee's id.
    if (db_.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t)).isValid()) {
        mergeCatalogue();
    } else {
        db_.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM [Pyrl - Payroll Items]").arg(t));
        db_.exec(QStringLiteral("UPDATE %1 SET [EMP ID] = ?").arg(t), {employeeId});
    }
    tr.commit();
}

void EmployeeItemList::mergeCatalogue()
{
    const QString t = db_.dialect().quoteIdentifier(table_);
    Transaction tr(db_);
    // The EXISTS condition spares items that are no longer in the catalogue; without it the
    // subqueries would find nothing and blank their description, basis and type.
    db_.exec(
        QStringLiteral("UPDATE %1 SET "
                       "[Description] = (SELECT c.[Description] FROM [Pyrl - Payroll Items] c WHERE c.[PyrlItemID] = %1.[PyrlItemID]), "
                       "[Basis] = (SELECT c.[Basis] FROM [Pyrl - Payroll Items] c WHERE c.[PyrlItemID] = %1.[PyrlItemID]), "
                       "[Type] = (SELECT c.[Type] FROM [Pyrl - Payroll Items] c WHERE c.[PyrlItemID] = %1.[PyrlItemID]) "
                       "WHERE EXISTS (SELECT 1 FROM [Pyrl - Payroll Items] c WHERE c.[PyrlItemID] = %1.[PyrlItemID])")
            .arg(t));
    addMissingCatalogueItems();
    tr.commit();
}

void EmployeeItemList::addMissingCatalogueItems()
{
    const QString t = db_.dialect().quoteIdentifier(table_);
    // ApplyItem is left out of the column list, so added rows have it null, which the grid shows
    // as its empty text. Ids are compared without regard to case: an item listed as 'abc' keeps
    // the catalogue's 'ABC' from being added beside it. The cast gives the bare parameter in the
    // select list a definite type.
    db_.exec(QStringLiteral(
                 "INSERT INTO %1 ([PyrlItemID], [EMP ID], [Description], [Basis], [Type], [ItemPercent], "
                 "[ItemAmount], [Minimum], [YTDMax], [WageHigh], [WageLow], [Account]) "
                 "SELECT c.[PyrlItemID], CAST(? AS VARCHAR(20)), c.[Description], c.[Basis], c.[Type], c.[ItemPercent], c.[ItemAmount], "
                 "c.[Minimum], c.[YTDMax], c.[WageHigh], c.[WageLow], c.[Account] FROM [Pyrl - Payroll Items] c "
                 "WHERE NOT EXISTS (SELECT 1 FROM %1 w WHERE LOWER(w.[PyrlItemID]) = LOWER(c.[PyrlItemID])) "
                 "ORDER BY c.[PyrlItemID]")
                 .arg(t),
             {employee_});
}

void EmployeeItemList::save()
{
    if (employee_.isEmpty())
        return;
    const QString t = db_.dialect().quoteIdentifier(table_);
    Transaction tr(db_);
    // Old rows go first, so an item switched to No disappears from the store: with three stored
    // and one switched off, two remain. The transaction keeps the old rows if a later step fails.
    db_.exec(QStringLiteral("DELETE FROM [Pyrl - Empl Payroll Items] WHERE [EMP ID] = ?"), {employee_});
    // The insert copies whole rows, so the employee's id must be in them beforehand. A null Apply
    // fails the test and is marked 'Erase' just like a No.
    db_.exec(QStringLiteral("UPDATE %1 SET [EMP ID] = CASE WHEN [ApplyItem] = 1 THEN CAST(? AS VARCHAR(20)) ELSE 'Erase' END").arg(t),
             {employee_});
    db_.exec(QStringLiteral("INSERT INTO [Pyrl - Empl Payroll Items] SELECT * FROM %1 WHERE [ApplyItem] = 1").arg(t));
    tr.commit();
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <vector>

class Database;
class Recordset;

// The SQL of a pick list. Table, column and filter texts come only from the program's own fixed lists;
// what the user types reaches the database only as a bound parameter.
namespace PickListQuery {

// "[name]", refusing a name that could close the bracket.
QString bracketed(const QString& name);
// Every row of a table (and the list's fixed filter), ordered by one column.
QString allRowsOrderedBy(const QString& table, const QString& filter, const QString& column);
// Appends an ordering by one column to a list statement that has none.
QString orderedBy(const QString& statement, const QString& column);

// The finds: the rows of the list whose search column begins with the typed text. The database decides
// which values match (LIKE, case-insensitive, the text's own % and _ taken literally); the list's rows
// holding those values are then picked out in the list's own order, so the list and the matches never
// have to come back from the database in the same order.
struct Found {
    int matchCount = 0;    // rows the database found in the table
    std::vector<int> rows; // list rows holding a found value, in list order
};
Found find(Database& db, Recordset& list, const QString& table, const QString& filter, const QString& column, const QString& text);

} // namespace PickListQuery

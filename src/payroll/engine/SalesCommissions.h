// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>

class Database;

// The commission window's list and its choices: every unpaid commission line of posted, commissionable
// invoices and returns, one row per line, and the select-to-pay flag of their documents, which decides
// what the next pay run pays.
namespace SalesCommissions {

// The work table the list is read from, a table of the connection.
QString WorkTable();
// Fills the work table with the unpaid lines and their price, cost, profit and commission (exact money).
// Returns how many lines there are.
int Fill(Database& db);
// The statement the window's grid shows the work table with; PAYSHOWN reads "Yes", "No" or "N/A".
QString ListSql(Database& db);

// The document of a salesperson becomes due when it is dated on or before the cut-off, or no longer due.
int SelectDocument(Database& db, const QString& extDocNo, const QString& employeeId, const QDate& cutOff);
int ClearDocument(Database& db, const QString& extDocNo, const QString& employeeId);
// Every unpaid document dated on or before the cut-off becomes due; or none is due any more.
int SelectAll(Database& db, const QDate& cutOff);
int ClearAll(Database& db);

} // namespace SalesCommissions

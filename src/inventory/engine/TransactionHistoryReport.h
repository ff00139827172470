// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Database;

// Reports > INV Reports > Transaction History: every posted movement of every item gathered into the
// work table qryInventoryTransactions, private to this connection, for the template to read; the table is
// gone again once the report has been expanded (TransactionHistoryRun.h runs it from the menu).
namespace TransactionHistoryReport {

inline const QString kTable = QStringLiteral("qryInventoryTransactions");
inline const QString kTemplate = QStringLiteral("Transaction_History.htm");

// (Re)creates and fills the work table: [Date], [Type], [Qty], [Cost], [Doc #], [Memo], [ID], [Source].
void Build(Database& db);
void Drop(Database& db);

} // namespace TransactionHistoryReport

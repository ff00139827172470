#pragma once
#include <QString>
#include <functional>

class Database;

// Reports > INV Reports > Transaction History: every posted movement of every item gathered into the
// work table qryInventoryTransactions, private to this connection, for the template to read; the table is
// gone again once the report has been expanded.
namespace TransactionHistoryReport {

inline const QString kTable = QStringLiteral("qryInventoryTransactions");
inline const QString kTemplate = QStringLiteral("Transaction_History.htm");

// (Re)creates and fills the work table: [Date], [Type], [Qty], [Cost], [Doc #], [Memo], [ID], [Source].
void Build(Database& db);
void Drop(Database& db);

using ReportRunner = std::function<void(const QString& templateFile)>;
// Builds, runs the template and drops the table; false (after the error message) when the build failed.
bool Run(Database& db, const ReportRunner& runReport);

} // namespace TransactionHistoryReport

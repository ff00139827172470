#pragma once
#include "ledger/ReportBuildRun.h"

#include <QString>
#include <functional>

class Database;

// The trial balances of the Reports menu. Both work tables are work tables of the connection (TEMP).
// Heading rows ("Report Title") are left out; every other account is listed, also one without a type.
namespace TrialBalanceReports {

inline const QString kSummary = QStringLiteral("rptTrialBalanceSummary");

using ReportRunner = ReportBuildRun::ReportRunner;

// Fills rptTrialBalanceDetail (made empty by GL_Module::PrepareTrialBalanceDetail) from the chart and
// the posted lines of [111]: one row per account and line, or one row with empty ledger columns for an
// account without lines. [Beg Balance] is the account's beginning amount; [End Balance] the line's net
// amount in the direction of the account's balance type ("Debit": debit less credit; otherwise credit
// less debit). Throws DbError.
void FillTrialBalanceDetail(Database& db);

// Builds rptTrialBalanceSummary from the period balances, one row per account: [Beg Balance] the
// beginning amount, the debit or credit column the net of its period amounts (a net debit in the debit
// column, a net credit in the credit column), [End Balance] that net in the direction of the balance
// type. Reads no ledger line, so it answers at once however long the ledger is. Throws DbError.
void BuildTrialBalanceSummary(Database& db);

// The menu handlers: build, then run the template; a failure is shown (and logged) and runs no report.
bool RunTrialBalanceDetail(Database& db, const ReportRunner& runReport);
bool RunTrialBalanceSummary(Database& db, const ReportRunner& runReport);

} // namespace TrialBalanceReports

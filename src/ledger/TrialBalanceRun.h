// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/ReportBuildRun.h"

class Database;

// The trial balances' menu handlers over the engine's builders (ledger/engine/TrialBalanceReports).
namespace TrialBalanceReports {

using ReportRunner = ReportBuildRun::ReportRunner;

// Build, then run the template; a failure is shown (and logged) and runs no report.
bool RunTrialBalanceDetail(Database& db, const ReportRunner& runReport);
bool RunTrialBalanceSummary(Database& db, const ReportRunner& runReport);

} // namespace TrialBalanceReports

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/ReportBuildRun.h"

class Database;
struct WorkTableBatches;

// The trial balances' menu handlers over the engine's builders (ledger/engine/TrialBalanceReports).
namespace TrialBalanceReports {

using ReportRunner = ReportBuildRun::ReportRunner;
// Runs a template over its work table written batch by batch as the template reads it.
using BatchedRunner = std::function<void(const QString& templateFile, const WorkTableBatches& batches)>;

// Build, then run the template; a failure is shown (and logged) and runs no report. The detail's first
// batch is built before its template runs, the rest as the template reads it.
bool RunTrialBalanceDetail(Database& db, const BatchedRunner& runReport);
bool RunTrialBalanceSummary(Database& db, const ReportRunner& runReport);

} // namespace TrialBalanceReports

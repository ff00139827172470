// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/ReportBuildRun.h"
#include "ledger/engine/StatementLines.h"

class Database;

// The financial statements' menu handlers over the engine's builders (ledger/engine/FinancialStatements):
// build, then run the template. A failure while building shows the error (and logs it) instead of a
// partial statement, and runs no report.
namespace FinancialStatements {

using ReportRunner = ReportBuildRun::ReportRunner;

// False (after the error message) when the build failed.
bool RunBalanceSheet(Database& db, StatementVariant variant, const ReportRunner& runReport);
bool RunIncomeStatement(Database& db, StatementVariant variant, const ReportRunner& runReport);

} // namespace FinancialStatements

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/TrialBalanceRun.h"

#include "ledger/engine/TrialBalanceReports.h"

namespace TrialBalanceReports {

bool RunTrialBalanceDetail(Database& db, const BatchedRunner& runReport)
{
    // Declared here because both lambdas hold it by reference and run calls them before it
    // returns. The order matters: start() goes first, and reading() is reached only when start()
    // did not throw.
    DetailBatches batches(db);
    return ReportBuildRun::run(
        "mnuTrialBalanceDetail", [&] { batches.start(); }, QStringLiteral("Trial_Balance_Detail.htm"),
        [&](const QString& templateFile) { runReport(templateFile, batches.reading()); });
}

bool RunTrialBalanceSummary(Database& db, const ReportRunner& runReport)
{
    return ReportBuildRun::run(
        "mnuTrialBalanceSummary", [&] { BuildTrialBalanceSummary(db); }, QStringLiteral("Trial_Balance_Summary.htm"), runReport);
}

} // namespace TrialBalanceReports

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/TrialBalanceRun.h"

#include "ledger/engine/TrialBalanceReports.h"

namespace TrialBalanceReports {

bool RunTrialBalanceDetail(Database& db, const ReportRunner& runReport)
{
    return ReportBuildRun::run(
        "mnuTrialBalanceDetail", [&] { BuildTrialBalanceDetail(db); }, QStringLiteral("Trial_Balance_Detail.htm"), runReport);
}

bool RunTrialBalanceSummary(Database& db, const ReportRunner& runReport)
{
    return ReportBuildRun::run(
        "mnuTrialBalanceSummary", [&] { BuildTrialBalanceSummary(db); }, QStringLiteral("Trial_Balance_Summary.htm"), runReport);
}

} // namespace TrialBalanceReports

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/TransactionHistoryRun.h"

#include "common/PostingShown.h"
#include "inventory/engine/TransactionHistoryReport.h"

namespace TransactionHistoryReport {

bool Run(Database& db, const ReportRunner& runReport)
{
    bool ran = false;
    try {
        Build(db);
        ran = true;
    } catch (const std::exception& e) {
        Utility_Module::LogError(QStringLiteral("Reporting Module"), QStringLiteral("mnuTransactionHistory"), e, false);
    }
    if (ran)
        runReport(kTemplate);
    // The template has been expanded by now; nothing stays behind, even after a failed build.
    try {
        Drop(db);
    } catch (...) {
    }
    return ran;
}

} // namespace TransactionHistoryReport

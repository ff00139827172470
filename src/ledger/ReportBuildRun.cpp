// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/ReportBuildRun.h"

#include "common/PostingShown.h"
#include "posting/Utility_Module.h"

#include <exception>

namespace ReportBuildRun {

// Catches only what build throws as a std::exception; anything else passes through to the caller.
bool run(const char* procName, const std::function<void()>& build, const QString& templateFile, const ReportRunner& runReport)
{
    try {
        build();
    } catch (const std::exception& e) {
        Utility_Module::LogReportError(QStringLiteral("Reporting Module"), QString::fromLatin1(procName), e);
        return false;
    }
    // Stands outside the try, so an exception from the runner reaches the caller instead of being
    // logged as a failed build.
    runReport(templateFile);
    return true;
}

} // namespace ReportBuildRun

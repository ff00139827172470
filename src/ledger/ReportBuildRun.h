// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>

// The ledger's report menu handlers: build the work tables, then run the template. A failed build is
// logged and shown (as the reporting module's error) and runs no report.
namespace ReportBuildRun {

// Runs a template by its file name (the report launcher in the program, a recorder in tests).
using ReportRunner = std::function<void(const QString& templateFile)>;

// False (after the error message) when build threw; procName names the step in the log.
bool run(const char* procName, const std::function<void()>& build, const QString& templateFile, const ReportRunner& runReport);

} // namespace ReportBuildRun

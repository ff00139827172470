// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/RunReport.h"

// The start routine, and the report launcher under the name the shell gives it.
namespace Main_Access {

// Checks that new.sql is there (else says so and ends at once, before any window exists), loads the main
// window, shows the splash, shows the main window and runs the event loop. Returns the exit code.
int Main();

// The message when new.sql is missing.
extern const char* const kMissingBasicFile;

// Runs a report template: Reports::RunReport, which the areas call.
inline void RunReport(const QString& templateFile, bool waitUntilClosed)
{
    Reports::RunReport(templateFile, waitUntilClosed);
}

} // namespace Main_Access

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

// A check of a program as installed, without a user: `torvik --smoke-test FOLDER` makes a company in
// FOLDER/companies (its settings and report pages in FOLDER too), loads a template chart of accounts,
// opens the chart of accounts report from the menu and saves its viewer's page as FOLDER/report.pdf. It prints where its resources were
// found and answers 0 when everything worked; a message shown on the way fails it and is printed.
namespace SmokeTest {

// The folder named after "--smoke-test" in the arguments, when it is there.
std::optional<const char*> folderAsked(int argc, char* argv[]);
// Runs the check in an application already made; answers the exit code.
int run(const char* folder);

} // namespace SmokeTest

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>

class Database;

// The menu's Transaction History: the engine's work table (inventory/engine/TransactionHistoryReport)
// built, the template run on it, the table dropped.
namespace TransactionHistoryReport {

using ReportRunner = std::function<void(const QString& templateFile)>;
// Builds, runs the template and drops the table; false (after the error message) when the build failed.
bool Run(Database& db, const ReportRunner& runReport);

} // namespace TransactionHistoryReport

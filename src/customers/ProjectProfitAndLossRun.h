// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/Messages.h"

#include <QList>
#include <QString>
#include <functional>

class Database;

// The menu's Profit and Loss Comparison: the engine's work tables (customers/engine/ProjectProfitAndLoss)
// built, the template run on them, the tables dropped.
namespace ProjectProfitAndLoss {

using ReportRunner = std::function<void(const QString& templateFile)>;
// Builds, runs the template and drops the tables. A failed build is logged and runs no report; what the
// user must be told comes back (empty when it ran).
QList<Messages::Message> Run(Database& db, const ReportRunner& runReport);

} // namespace ProjectProfitAndLoss

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <array>

class Database;

namespace Year_End_Module {

// The year's earnings through a period, in the sign of a credit-normal equity line (a profit is
// positive): minus the debit-positive balances of the accounts that close into earnings (projYearEnd).
// `kind` is "CY", "PY" or "Budget" (any other gives 0). A missing amount counts as 0; no such accounts
// give 0. Throws std::invalid_argument for a period above 13, DbError when the database fails.
Money GetCurrentEarnings(Database& db, const QString& kind, int throughPeriod);
// The same for "CY", "PY" and "Budget" at once, from one reading of the accounts.
std::array<Money, 3> GetCurrentEarningsAll(Database& db, int throughPeriod);

} // namespace Year_End_Module

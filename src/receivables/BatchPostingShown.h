// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "receivables/engine/BatchPosting.h"

// The batch posting as the window runs it (receivables/engine/BatchPosting.h): its question asked and
// its notices shown at once. For a window, never for a routine inside a transaction.
namespace BatchPosting {

// The credit-limit question as the window asks it: once for the batch, the customers named.
bool AskCreditLimit(const CreditQuestion& question);
// The run with the credit-limit question asked through Messages and the notices shown once it has ended.
RunResult Run(Database& db);

} // namespace BatchPosting

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "banking/engine/BankRec_Module.h"

// The reconciliation as its window posts and prints it.
namespace BankRec_Module {

// Post() (banking/engine/BankRec_Module.h) that shows the outcome's messages. true: posted. false:
// nothing was written.
bool PostReconciliation(Database& db, const BankRecWorksheet& worksheet, const QDate& today = Clock::today());

// The one row the reconciliation report prints, in the connection's work table
// [Bank Reconciliation Summary] (made afresh each time).
void WriteSummary(Database& db, const BankRecWorksheet& worksheet);

} // namespace BankRec_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "banking/engine/Bank_Module.h"

// The bank postings as a window calls them: each posts the saved row (banking/engine/Bank_Module.h),
// shows the outcome's messages at once and answers true when posted. For a window, never for a routine
// inside a transaction.
namespace Bank_Module {

bool PostDeposit(int transactionId);
bool PostDeposit(Database& db, int transactionId);
bool PostWithdrawal(int transactionId);
bool PostWithdrawal(Database& db, int transactionId);
bool PostTransfer(int transactionId);
bool PostTransfer(Database& db, int transactionId);

} // namespace Bank_Module

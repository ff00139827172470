// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/engine/EntryReversal.h"

class Database;

namespace GL_Module {

// The counter-entry of a ledger entry (EntryReversal::Reverse), with the free number it found announced
// ("Your reverse transaction number is ...") once the entry is saved, and a failure of the log shown.
using ReverseOutcome = EntryReversal::Outcome;
ReverseOutcome ReverseGLEntry(int GLTransNo, bool AskNumber);
ReverseOutcome ReverseGLEntry(Database& db, int GLTransNo, bool AskNumber);

} // namespace GL_Module

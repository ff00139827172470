// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"

#include <QString>

class Database;

// The counter-entry of a ledger entry: a new unposted, not recurring header copied from the old one under
// the old document number followed by "-" and the first free sequence number, with a copy of each line,
// debit and credit exchanged. No balance changes until the new entry is posted. All or nothing.
namespace EntryReversal {

enum class Outcome : short { Reversed = -1, Failed = 0, Cancelled = 1 };

struct Result {
    Outcome outcome = Outcome::Failed;
    // The free number found (askNumber), to be announced once the reversal is saved; empty otherwise.
    QString announced;
    // What the log had to tell of a failure.
    Notices notices;
};

// With askNumber the free number is found and left in gNewDocNumber; otherwise gNewDocNumber is taken as
// the number (empty: Cancelled). Failures are logged silently and answer Failed.
Result Reverse(Database& db, int entryNo, bool askNumber);

} // namespace EntryReversal

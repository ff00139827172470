// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

// Begins one level on the database and ends it once, by commit, rollback or destruction; active_
// tells whether it is still to be ended.
Transaction::Transaction(Database& db, Mode mode) : db_(db)
{
    db_.beginLevel(mode == Mode::Immediate);
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_)
        db_.rollbackLevel();
}

void Transaction::commit()
{
    if (!active_)
        return;
    // Cleared first, so that after a failed commit the rollback below is not repeated by the
    // destructor.
    active_ = false;
    try {
        db_.commitLevel();
    } catch (...) {
        db_.rollbackLevel();
        throw;
    }
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    db_.rollbackLevel();
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Database;

// A guard on [GL Chart Of Accounts]: an account that has ledger lines or a running balance can be
// neither deleted nor renumbered, whoever writes. The guard's check runs once the row is locked, so a
// posting still open on another workstation either commits first (and the change is refused) or waits.
// Triggers are the one piece of the schema the two backends write differently, so the schema files
// cannot carry it: a new company gets it as it is stamped, an existing one by an upgrade step.
namespace AccountGuard {

bool inPlace(Database& db);
// Makes the guard; the company must not have it yet. Throws DbError.
void make(Database& db);

} // namespace AccountGuard

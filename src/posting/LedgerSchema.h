// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Database;

// [GL Account Totals]: the posted debits and credits of every account per period (0 to 13, as the
// period amount columns), kept by the postings beside the period amounts, so that a trial balance shows
// debits and credits without reading the ledger. The schema makes the table; a company made before it
// gets it by an upgrade step as the company opens, filled by fillTotals. (The guard on accounts in use
// is platform/db/AccountGuard.)
namespace LedgerSchema {

inline const QString kAccountTotals = QStringLiteral("GL Account Totals");

// Fills the new, empty totals from the posted lines, each placed by the company's periods, evened out
// against the period amounts (an amount posted without lines counts on its side). Run by the upgrade
// step, inside its transaction. Throws DbError.
void fillTotals(Database& db);

} // namespace LedgerSchema

#pragma once
#include <QString>

class Database;

// What the ledger keeps in a company database beyond its tables: made on first use by every routine
// that writes balances or renames and deletes accounts, so that a company made by an earlier version
// gets it too.
//
// - [GL Account Totals]: the posted debits and credits of every account per period (0 to 13, as the
//   period amount columns), kept by the postings beside the period amounts, so that a trial balance
//   shows debits and credits without reading the ledger. A company without it gets it filled from its
//   posted lines, evened out against the period amounts (an amount posted without lines counts on its side).
// - A guard on [GL Chart Of Accounts]: an account that has ledger lines or a running balance can be
//   neither deleted nor renumbered, whoever writes. The guard's check runs once the row is locked, so a
//   posting still open on another workstation either commits first (and the change is refused) or waits.
namespace LedgerSchema {

inline const QString kAccountTotals = QStringLiteral("GL Account Totals");

// Makes what is missing; cheap once a connection has seen everything in place. Throws DbError.
void ensure(Database& db);

} // namespace LedgerSchema

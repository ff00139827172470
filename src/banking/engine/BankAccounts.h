// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

class Database;

// The bank account cards ([BANK Accounts]) as the bank postings and the bank setup meet them, and the
// numbers of bank transactions.
namespace BankAccounts {

// Holds the card of `bank` for the rest of the caller's transaction and answers why it may not be posted
// to (its card is gone: deleted at another workstation, say), or nothing. A delete of the card that
// comes later waits and then finds the posting's transaction.
std::optional<QString> holdForPosting(Database& db, const QString& bank);

// Why the card may not be deleted (a bank transaction, deposit slip, receipt, payment, check or
// reconciliation still names it), or nothing.
std::optional<QString> DeleteRefusal(Database& db, const QString& bank);
// Deletes the card unless something names it: the test and the delete are one transaction holding the
// card's row. Answers the refusal.
std::optional<QString> DeleteBankAccount(Database& db, const QString& bank);

// The number a new bank transaction of `type` is stored under: `number` when no transaction of that type
// carries it (without letter case), otherwise the next one the window would give ("<highest id + 1>" and
// today's "MMddyy", counting on while taken). The number is held until the caller's transaction ends, so
// two workstations saving at once never both get it; call it in the transaction that stores the row.
QString FreeNumber(Database& db, const QString& type, const QString& number);

// Why the saved transaction `id` may not be stored as `number` of `type` (another transaction of that
// type carries it, without letter case), or nothing. The row and the number are held until the caller's
// transaction ends, so two workstations renaming two transactions to one number never both succeed; call
// it in the transaction that writes the number.
std::optional<QString> NumberRefusal(Database& db, qint64 id, const QString& type, const QString& number);

// Stores a new bank transaction of `type`: `write` stores the row under the number it is handed (FreeNumber
// of `number`), in one transaction that holds the number until the row is stored. Answers that number.
// When `write` throws, nothing is stored and the failure goes on to the caller.
QString StoreUnderFreeNumber(Database& db, const QString& type, const QString& number,
                             const std::function<void(const QString& stored)>& write);

// Writes the saved transaction `id` as `number` of `type`: NumberRefusal and `write` in one transaction,
// so two workstations never both store one number. Answers the refusal, with nothing written, or nothing
// when written. When `write` throws, nothing is written and the failure goes on to the caller.
std::optional<QString> StoreRenumbered(Database& db, qint64 id, const QString& type, const QString& number,
                                       const std::function<void()>& write);

// A new transaction's number as the window gives it: the highest id plus one ("0" on an empty table)
// followed by today's "MMddyy".
QString NextNumber(Database& db, qint64 step = 0);

} // namespace BankAccounts

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "banking/engine/BankTypes.h"
#include "companydata/Notices.h"
#include "platform/db/Money.h"

#include <QString>
#include <optional>

class Database;

// The bank posting service: one saved [BANK Transaction] row at a time into the general ledger.
//
// What a caller must know:
// - Save the row first; the routine posts it as it is stored. Each routine posts only its own stored
//   type: PostDeposit "Deposit", PostWithdrawal "Withdrawal", PostTransfer "Transfer From".
// - Each posting is ONE transaction on the company connection (a savepoint of the caller's transaction
//   when one is open): the ledger entry with its two lines and both account balances, a transfer's
//   "Transfer To" counter-record for the receiving bank, and the row's own [BANK TRANS Posted YN]. The
//   caller does not set the posted flag. A failed posting leaves nothing behind.
// - Before writing it checks that the row exists and is not posted, that its amount is above zero (a
//   negative amount is not taken as the other kind of transaction), that both accounts are filled, in
//   the chart and not headings, and that the posting date's period is open.
// - A deposit marked as a beginning balance is only marked posted: it gets no ledger entry.
// - Post() shows nothing: its outcome says whether the row was posted and carries the messages for the
//   user (why it was refused; a warning such as the fiscal-end one even when posted). A database error
//   is logged silently under "Bank Module" and has no message: the window then shows "Transaction NOT
//   Posted.". The window's forms that show the outcome at once are in banking/BankPostingShown.h.
namespace Bank_Module {

struct Outcome {
    bool ok = false;
    Notices notices;
    // Refused because the row's version is not the one the window read (Seen::version): the window says
    // so in the words of what was pressed and shows the row as stored. No notices then.
    bool changedElsewhere = false;
    explicit operator bool() const { return ok; }
};

// What the window showed of the row when Post was pressed: a posting whose stored figures differ (changed
// at another workstation since) is refused, so nothing is booked that the user did not see.
struct Seen {
    Money amount;
    QString bank1, bank2;
    // The row's version as the window read it (DocumentVersions): any other write of the row since,
    // whoever made it, refuses the posting.
    std::optional<qlonglong> version = std::nullopt;
};

// Posts the row as the kind given (Withdrawal, Deposit or Transfer; any other kind is refused). The bank
// (both banks of a transfer) must be in the list of bank accounts: its card is held until the posting
// commits, so a delete of it at another workstation waits and then finds the transaction.
Outcome Post(Database& db, BankTypes::Kind kind, int transactionId, const std::optional<Seen>& seen = std::nullopt);

// Holds the bank transaction row for the rest of the caller's transaction and answers whether it is
// still there with the version a window read (DocumentVersions): the test every write of a row the
// window read makes inside its own transaction, so that no write of another workstation comes between
// the test and the write.
bool HeldAsRead(Database& db, int transactionId, qlonglong versionRead);

// Deletes the bank transaction row unless it is posted: the row is held first and its posted flag read
// again, so a posting on another workstation either finishes first (and the delete is refused) or waits
// and then finds the row gone. Answers why it was not deleted, or nothing.
std::optional<QString> DeleteTransaction(Database& db, int transactionId);

// The postings' fault point, reached inside the transaction after each write (1 the posted flag, 2 the
// ledger entry, 3 a transfer's counter-record).
inline const QString kFaultPoint = QStringLiteral("bank posting");

} // namespace Bank_Module

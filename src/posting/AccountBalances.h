// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class Database;

// The running balance and period amounts of the chart of accounts, and the posted debit and credit
// totals beside them ([GL Account Totals]). Amounts are debit-positive: a debit adds to the account, a credit
// subtracts, whatever the account's balance type.
namespace AccountBalances {

inline const QString kReportTitle = QStringLiteral("Report Title");
// The condition on a row of [GL Chart Of Accounts] that it takes postings: every row but a heading's (a
// missing type is no heading). The postings add by it and the lists of accounts to post to offer by it.
inline const QString kTakesPostings = QStringLiteral("COALESCE([GL COA Asset Type], '') <> 'Report Title'");
// The condition on a row of [GL Chart Of Accounts] that it is a cash account: one a bank's money is
// kept in, which payments are drawn on and receipts deposited to, and the cash at hand adds up.
inline const QString kCashAccount = QStringLiteral("[GL COA Asset Type] = 'Cash'");

// Gives the schema upgrade, which sits below the ledger and cannot name it, the ledger's fill of the
// totals for a company made before they were kept (LedgerSchema::fillTotals). Every program that opens
// companies calls this once as it starts, before the first opens; the upgrade refuses such a company
// with a message in one that has not. A call by name, not a static initialiser: that would run only in
// a program whose linker happened to keep this file's object.
void giveTotalsFillToUpgrade();

enum class Added { Done, NotPostable, OutOfRange };

// The lowest and highest value a sum may start from so that adding `amount` keeps it within the range
// of an amount.
std::pair<Money, Money> roomFor(Money amount);

// Adds debit less credit to the account's balance and to the amount column of the period (0 = beginning
// amount), and the debit and the credit to the account's totals of that period. NotPostable when no
// postable account of that number exists (missing, or a heading row); OutOfRange when a balance or
// total would leave the range of an amount. Nothing is changed then. The number is compared exactly,
// case and blanks included. The caller holds a transaction.
Added add(Database& db, const QString& account, int period, Money debit, Money credit);

// One account's share of a posting.
struct Change {
    QString account;
    Money debit, credit;
};
struct Refused {
    QString account;
    Added why;
};

// add() for every change of one entry (one change per account, in account order); on a server in one
// statement, whatever the number of accounts, as each statement is a round trip (on SQLite add() for
// each in turn). Answers the first change that add() would refuse, with why;
// then other accounts may have changed, and the caller rolls back.
std::optional<Refused> addAll(Database& db, const std::vector<Change>& changes, int period);

// Statements of the caller that a server runs in the same round trip as the balances: common table
// expressions named apart from the balances' own (bv, bvv, locked, b, t), written before the balances
// (`ctes`) and after them (`afterCtes`, whose "%1" becomes a condition that holds when every balance and
// total was added), their values in text order, and a query over them of two columns, 0 and a text,
// whose first row comes back as `result`. A caller whose texts depend on a few things alone names
// them in `shape` (one name for each set of texts): the statement is then built once for each.
struct Alongside {
    QString shape;
    QString ctes;
    QVariantList params;
    QString afterCtes;
    QVariantList afterParams;
    QString query;
    QString result;
};
// addAll() with the caller's statements in the same statement, on a server only (PostgreSQL).
std::optional<Refused> addAll(Database& db, const std::vector<Change>& changes, int period, Alongside& alongside);

// An account's running balance as the ledger holds it; none when the chart has no such account.
std::optional<Money> balanceOf(Database& db, const QString& account);

// Why an account takes no postings, as a message for the user; empty when it does.
QString refusal(Database& db, const QString& account);
// Why a posting may not add to an account: refusal(), or the amount being out of range.
QString refusal(Database& db, const QString& account, Added why);

} // namespace AccountBalances

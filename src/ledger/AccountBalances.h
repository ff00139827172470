#pragma once
#include "platform/db/Money.h"

#include <QString>

class Database;

// The running balance and period amounts of the chart of accounts. Amounts are debit-positive: a debit
// adds to the account, a credit subtracts, whatever the account's balance type.
namespace AccountBalances {

inline const QString kReportTitle = QStringLiteral("Report Title");

// Adds an amount to the account's balance and to the amount column of the period (0 = beginning amount)
// in one statement. False when no postable account of that number exists (missing, or a heading row);
// nothing is changed then. The number is compared exactly, case and blanks included.
bool add(Database& db, const QString& account, int period, Money amount);

// Why an account takes no postings, as a message for the user; empty when it does.
QString refusal(Database& db, const QString& account);

} // namespace AccountBalances

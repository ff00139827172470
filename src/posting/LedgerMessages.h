// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>

class DbError;

// The texts the posting side of the ledger answers with.
namespace LedgerMessages {

inline const QString kClosedPeriod = QStringLiteral("Unable to post transaction to a closed period.");
inline const QString kDuplicate = QStringLiteral("In your database already exist same record or you did try before post this record!!!");
// What a posting window says of a document already posted, and after every posting.
inline const QString kDuplicatePosting = QStringLiteral("Duplicate Posting is not allowed");
inline const QString kPosted = QStringLiteral("Transaction Posted.");
inline const QString kNotPosted = QStringLiteral("Transaction NOT Posted.");
inline const QString kNoDetail = QStringLiteral("No detail to post!");
inline const QString kNoEntry = QStringLiteral("No ledger entry was given to post to.");
inline const QString kBadDate = QStringLiteral("The posting date is not a valid date.");
inline const QString kNothingStaged = QStringLiteral("There are no ledger lines to post.");
inline const QString kNoCompany = QStringLiteral("The company settings are missing, so the fiscal period of the posting date is unknown.");

// An amount, or a sum of the entry's amounts, beyond the largest amount the books hold.
inline const QString kAmountOutOfRange = QStringLiteral(
    "An amount or total of this entry is too large for the books to hold. Nothing was posted.");

QString unbalanced(Money debits, Money credits);
// A line's amount that is not a whole cent: the books hold whole cents, so no entry posts a fraction.
QString fractionOfACent(const QString& account, Money amount);
// An account's balance or posted total would grow beyond the largest amount the books hold.
QString balanceOutOfRange(const QString& account);
QString noSuchEntry(int entryNo);
QString accountNotUpdated(const QString& account);
QString postingFailed(const QString& providerText);
// The same for a failure of the database: one of the surroundings (a lost server, a full disk) is said in
// the program's words alone.
QString postingFailed(const DbError& error);
// An amount as "$1,234.50", with four decimals when it has fractions of a cent.
QString amountText(Money amount);

} // namespace LedgerMessages

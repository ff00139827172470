// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Clock.h"

#include <QDate>
#include <QStringList>
#include <optional>

class BankRecWorksheet;
class Database;

// Posting a bank reconciliation.
namespace BankRec_Module {

// Posts a balanced worksheet as ONE transaction on the connection (a savepoint of the caller's when one
// is open): a [BANK Reconciliation Detail] row per cleared item, the cleared flag of each item's own row
// (found by its key), and the statement's interest ("Interest Earned": debit the bank, credit the
// interest account) and service charge ("Service Charge": debit the charges account, credit the bank) as
// ledger entries "BANK REC n" with their account balances, each only when its amount is not 0. Refuses a
// worksheet whose difference is not zero, a closed period, and a worksheet with an item that has been
// cleared since it was gathered (the statement posted at another workstation meanwhile): each item is
// taken inside the transaction only while it is still uncleared. Shows nothing: the outcome says whether
// it posted, with the messages for the user (a database error is logged silently under "Bank Module").
// The window's forms that show it at once, and the printed summary, are in banking/BankRecShown.h.
struct Outcome {
    bool ok = false;
    Notices notices;
    explicit operator bool() const { return ok; }
};
Outcome Post(Database& db, const BankRecWorksheet& worksheet, const QDate& today = Clock::today());

// Why the worksheet's figures may not be posted as they stand (a figure too large for the books, or a
// difference that is not zero), or nothing. Post refuses with it before reading anything.
std::optional<Notice> Refusal(const BankRecWorksheet& worksheet);
// What is said of a worksheet whose items another workstation changed since it was printed
// (BankRecWorksheet::ChangesSince).
QString ItemsChangedText(const QStringList& changes);

// The posting's fault point, reached inside the transaction after each write (1 the detail rows and
// marks, 2 the interest entry, 3 the service-charge entry).
inline const QString kFaultPoint = QStringLiteral("bank reconciliation");

} // namespace BankRec_Module

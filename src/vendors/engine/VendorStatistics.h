// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

class Database;

// The running purchase and payment figures of a vendor ([AP Vendor]): one rule for all of them.
//
// recalculate() defines them from the posted documents (the financials window's Re&Calculate): purchases
// are the posted Receiving, Voucher and Beginning Balance documents less posted Credit Memo and RMA
// documents, counted by the first three only; payments are the posted, not void payments other than
// credits, less the refunds of posted RMAs, counted by the payments only (a refund lowers the amount, not
// the count). Each is kept for the calendar year of today (and later dates), the year before and the
// vendor's lifetime; a document without a date counts in the lifetime only. Null amounts count as 0.
//
// Every posting, void and opening balance applies its Change through apply(), inside its own
// transaction, so that the stored figures always equal what recalculate() would write right after it.
namespace VendorStatistics {

// What one event changes. Money amounts are signed (a credit memo's purchases are negative); counts
// likewise (a void lowers the payment count).
struct Change {
    Money purchases;       // Purchase YTD (when dated this year) and Lifetime
    int purchaseCount = 0; // Purchase Number YTD and Lifetime
    Money payments;        // Payments YTD and Lifetime
    int paymentCount = 0;  // Payment Number YTD and Lifetime
    Money owed;            // Financial Period 1, the open amount owed
};

// A figure of the vendor would leave the range the books hold; nothing of the change was written.
// what() is the ledger's "too large for the books" message.
struct OutOfRange : std::overflow_error {
    OutOfRange();
};

// Applies a change dated `date` to the vendor's row: YTD figures only when the date falls in or after
// the current calendar year (Clock::today()), Last Year figures when it falls in the year before, as
// recalculate() counts them; a Null figure counts as 0. The aging total follows the aging columns.
// Holds the vendor's row first (two workstations posting for one vendor add up). Throws OutOfRange when
// an amount or a sum would leave the range of an amount (a count that of a count), on either backend
// alike; throws DbError otherwise, a vendor that does not exist included, so that the caller's posting
// rolls back.
void apply(Database& db, const QString& vendorId, const QDate& date, const Change& change);

// The twelve statistics of one period.
struct PeriodFigures {
    Money purchases;
    Money payments;
    qlonglong purchaseCount = 0;
    qlonglong paymentCount = 0;
    bool operator==(const PeriodFigures&) const = default;
};
struct Figures {
    PeriodFigures ytd;
    PeriodFigures lastYear;
    PeriodFigures lifetime;
    bool operator==(const Figures&) const = default;
};
// What recalculate() would write, from the posted documents and payments as of today.
Figures compute(Database& db, const QString& vendorId, const QDate& today);
// The figures the vendor's row holds now (Null read as 0); nothing when there is no such vendor.
std::optional<Figures> stored(Database& db, const QString& vendorId);

// Writes the twelve statistics of one vendor from its posted documents and payments, as of today, and
// the aging total as the sum of the four aging columns, in one transaction (a savepoint inside the
// caller's). False when there is no such vendor. Throws DbError.
bool recalculate(Database& db, const QString& vendorId, const QDate& today);

} // namespace VendorStatistics

#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QString>

class Database;

// The running purchase and payment figures of a vendor ([AP Vendor]): one rule for all of them.
//
// recalculate() defines them from the posted documents (the financials window's Re&Calculate): purchases
// are the posted Receiving, Voucher and Beginning Balance documents less posted Credit Memo and RMA
// documents, counted by the first three only; payments are the posted, not void payments other than
// credits, less the refunds of posted RMAs. Each is kept for the calendar year of today, the year before
// and the vendor's lifetime.
//
// Every posting, void and opening balance applies its Change through apply(), inside its own
// transaction, so that the stored figures always equal what recalculate() would write right after it.
namespace VendorStatistics {

// What one event changes. Money amounts are signed (a credit memo's purchases are negative); counts
// likewise (a void lowers the payment count).
struct Change {
    Money purchases;        // Purchase YTD (when dated this year) and Lifetime
    int purchaseCount = 0;  // Purchase Number YTD and Lifetime
    Money payments;         // Payments YTD and Lifetime
    int paymentCount = 0;   // Payment Number YTD and Lifetime
    Money owed;             // Financial Period 1, the open amount owed
};

// Applies a change dated `date` to the vendor's row: YTD figures only when the date falls in or after
// the current calendar year (Clock::today()), as recalculate() counts them. Holds the vendor's row first
// (two workstations posting for one vendor add up). Throws DbError; a vendor that does not exist is a
// DbError too, so that the caller's posting rolls back.
void apply(Database& db, const QString& vendorId, const QDate& date, const Change& change);

// Writes the twelve statistics of one vendor from its posted documents and payments, as of today, in
// one transaction (a savepoint inside the caller's). Throws DbError.
void recalculate(Database& db, const QString& vendorId, const QDate& today);

} // namespace VendorStatistics

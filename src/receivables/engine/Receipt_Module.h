// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "receivables/engine/CashReceipts.h"

#include <QDate>
#include <QString>

class Database;

// Posting a customer receipt and reversing it when its check comes back unpaid (NSF).
//
// Each routine is ONE transaction on the connection given (a savepoint of the caller's transaction when
// one is open): the sales documents, the application rows, the customer's figures, the ledger entry with
// its lines and account balances, and the receipt's own flags are written together or not at all. A
// refusal or failure writes nothing and answers why; the window shows it.
namespace Receipt_Module {

// The fault point of both routines' writes (platform/db/FaultSeam.h), numbered from 1: the receipt's
// claim or NSF flag; for a posting its unapplied amount and its applications; then its documents, the
// customer's figures and the ledger entry.
inline const QString kFaultPoint = QStringLiteral("receipt posting");

struct Outcome {
    bool ok = false;
    QString message; // why not; empty when there is nothing to say beyond "not posted"
    QString title;
    int entryNo = 0; // the ledger entry written
    // Said on the way, posted or not, to be shown first: the period test's fiscal-end warning, the error
    // log's word on its own failure.
    Notices notices;
    // Refused because a listed document was paid or changed at another workstation meanwhile: the list
    // on screen no longer shows what is stored.
    bool documentsChanged = false;
    // Refused because the receipt was posted already (at another workstation, while this one showed it
    // unposted).
    bool postedMeanwhile = false;
    explicit operator bool() const { return ok; }
};

// The ledger entry numbers the routines write.
QString ReceiptDocumentNo(const Receipt& r); // "CASH REC <check>-<customer>"
QString NSFDocumentNo(const Receipt& r);     // "NSF <check>"

// Posts the saved, unposted receipt with the documents listed in [Cash Receipts Work] on this connection:
// each listed row with an applied amount above 0 pays its document (applied, discount and write-off), the
// bank account is debited with the receipt amount, receivables credited with it plus the discounts and
// write-offs taken (which debit the company's discount and write-off accounts), the customer's payments
// rise by the amount and open balance drops by the amount plus the discounts and write-offs.
Outcome PostReceipt(Database& db, int paymentId);

// Why the receipt cannot be marked NSF (empty: it can): only a posted customer check that is not NSF yet.
Outcome NSFRefusal(const Receipt& r);

// The date the reversal of the receipt takes: today's when the company posts by today's date, else the
// receipt's; but when the receipt's period is closed and today (after the receipt) falls in an open one,
// today's, as the check is booked back on the day its return is recorded. Read without writing, for the
// question asked before the reversal.
struct NSFDating {
    QDate date;                // none when the reversal cannot be dated: PostNSF refuses and says why
    bool movedToToday = false; // the receipt's period is closed: dated today instead of the receipt's date
};
NSFDating NSFDate(Database& db, const Receipt& r);

// Reverses the posted receipt on the date NSFDate gives: its documents get back what it took off them,
// the reversing ledger entry "NSF <check>" is written, the customer's payments drop by the amount and
// open balance rises by the amount plus the discounts and write-offs, and the receipt is flagged NSF. Its
// application rows stay. With `agreedDate` (the date the user was told) it is refused, writing nothing,
// when the reversal would now take another date (a period was closed or opened meanwhile).
Outcome PostNSF(Database& db, int paymentId, const QDate& agreedDate = QDate());

} // namespace Receipt_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"
#include "purchasing/engine/Purchasing_Module.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class Database;

// Posting a receiving, voucher, vendor credit memo or RMA with the computer check of a payment (or
// refund) made with the document.
//
// No transaction is open while the user is asked anything. The printer question comes first; the
// posting (the posting service of the kind, the posted flag, the payment with its check number, the
// bank's next check number) is one transaction and is committed; the check is then shown and the user
// asked whether it printed correctly. No takes back exactly what this posting wrote, in a transaction of
// its own that holds the rows it reads: its ledger entry and balances, its payment, refund and credit
// records, the vendor's figures by the amounts it added, stock by what it moved at the value it moved
// (PurchasePosting::takingBack), the posted flag; what other workstations wrote meanwhile stays. The spoiled check is recorded as a void
// payment: its number stays spent. When another payment now applies to the document, the document stays posted and only the spoiled check
// is voided (as a void is), so that the vendor is never paid twice for it. The same when the period the posting went to was closed
// meanwhile: taking it back, and booking what the stock can no longer give back, would change a closed period, while the void posts
// by the payments' rules in an open one. The routine says nothing itself: the window asks through the
// hooks and shows the outcome's notices.
namespace PurchasePostingWithCheck {

// Said when a posting finds the document changed since the window read it.
inline const QString kChangedSinceShown = QStringLiteral(
    "Another workstation changed this document after this window read it, so it was not posted. "
    "The window now shows the document as it is stored.");

struct Inputs {
    Purchasing_Module::Kind kind = Purchasing_Module::Kind::Receiving;
    int documentNo = 0;
    bool announce = true;     // "Transaction Posted." after a posting (off: the caller says it its own way)
    QVariantMap postedValues; // further columns of the document written with the posting
    bool printCheck = false;  // an amount paid by computer check
    QString checkNumber;
    QString bankAccount;
    QString vendorId;
    QString paymentMethod;
    QDate date;
    Money amountPaid;
    // The stub line's document figures.
    QString reference, invoiceNumber;
    Money total;
    // Whether the stored document is the one the window shows (not changed at another workstation since
    // the window read it), asked in the posting's transaction; when not, nothing is posted.
    std::function<bool(Database&)> asShown;
};

struct Hooks {
    std::function<bool()> checkInPrinter;   // "Make sure a check is in the printer and press OK."; false: Cancel
    std::function<void()> showCheck;        // shows the check report
    std::function<bool()> printedCorrectly; // "Did the check print correctly?"
};

enum class Result {
    Posted,
    NotPosted,
    Misprinted,  // the posting was taken back; the spoiled check is recorded void
    CheckVoided, // paid meanwhile from elsewhere, or its period closed: the document stays posted, its spoiled check is void
};

struct Outcome {
    Result result = Result::NotPosted;
    Notices notices; // the posting service's, then the run's own
    int spoiledPaymentId = 0;
};

Outcome Run(Database& db, const Inputs& in, const Hooks& hooks);

inline const QString kUsedCheckNumber = QStringLiteral("The value is already in used!");
// The document was paid from elsewhere while its check was printing (the check number follows).
inline const QString kPaidMeanwhile = QStringLiteral(
    "Another payment was applied to this document while its check was printing, so the document stays posted. "
    "Check %1 is void; what remains due can be paid with a new check.");
// The period the document was posted in was closed while its check was printing (the period, the
// posting date, the check number follow).
inline const QString kClosedMeanwhile = QStringLiteral(
    "Period %1, which this document was posted in on %2, was closed while its check was printing, so the document stays posted. "
    "Check %3 is void; what remains due can be paid with a new check.");
inline const QString kClosedMeanwhileNotVoided = QStringLiteral(
    "Period %1, which this document was posted in on %2, was closed while its check was printing, so the document stays posted. "
    "Check %3 could not be voided in it: it stands as issued until the period is opened again and the check voided.");

} // namespace PurchasePostingWithCheck

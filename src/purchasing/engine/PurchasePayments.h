// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"
#include "posting/PaymentPosting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class CompanySettings;
class Database;

// Vendor payments: the payment records of [AP Payment Header] with their applications, their posting
// and void, the re-issue of a misprinted check and the register of used check numbers.
//
// What a caller must know:
// - A payment is found by vendor, check number AND bank; when several rows match, the routines refuse.
// - Each posting routine is ONE transaction on the given connection (a savepoint of the caller's when one
//   is open): the payment's flags, its applications, the documents' paid and due amounts, the vendor's
//   figures and the ledger entry with its account balances are written together or not at all. The
//   routines show nothing; their outcome carries what the user must be told.
// - Rows read and then written from (the payment, each paid document, the vendor, the bank) are held
//   first, so that two workstations paying at once add up and never post one payment twice.
namespace Purchasing_Module {

// A row of [AP Payment Header].
struct VendorPayment {
    int id = 0; // 0 until stored
    QString vendorId;
    QString checkNo;
    QString bankAccount;
    QDate date;
    QString type = QStringLiteral("Payment");
    Money amount;
    Money unapplied;
    int payClass = 0; // 1: a check the program prints
    QString status;
    QString notes;
    bool posted = false;
    bool isVoid = false;
    bool credit = false;
    bool recurring = false;
    bool cleared = false;
    bool reconciled = false;
};

// What a payment pays on one purchase document ([AP PO Document No]); it takes no write-off.
using Application = PaymentPosting::Application;

std::optional<VendorPayment> ReadPayment(Database& db, int paymentId);
// Every row of the vendor with this check number (letter case aside), oldest first.
QList<VendorPayment> PaymentsOf(Database& db, const QString& vendorId, const QString& checkNo);
// The payment of vendor, check number and bank: its id, or the reason there is none to take.
struct Found {
    int id = 0;
    QString refusal;
    explicit operator bool() const { return id > 0; }
};
Found FindPayment(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount);
// Stores a new or an unposted payment and answers its id; a posted or void one keeps its figures and
// only its notes and recurring flag are stored.
int SavePayment(Database& db, VendorPayment& payment);
// The stored applications of a payment.
QList<Application> ApplicationsOf(Database& db, int paymentId);

// The same rule as a window tests a bank box when it is left, before anything is paid: first whether
// the ledger has the account at all ("Not a valid GL Account!"), then PaymentPosting::CashAccountRefusal. With the
// account's balance when it may pay.
struct PayFromAccount {
    QString refusal;
    Money balance;
};
PayFromAccount PayFromAccountOf(Database& db, const QString& bankAccount);

// The early-payment discount the document earns when paid on `paymentDate` (a date or its text; today
// when empty or no date): its total times the terms' rate when paid within the terms' days of its date,
// rounded half up to cents. 0 without a document, date, terms, rate or days.
Money GetAPInvoiceDiscount(Database& db, int documentNo, const QVariant& paymentDate = {});

// Why a payment dated `paymentDate` could not be posted to the ledger now (no valid date, no company
// periods, a closed period), in the words the posting would use; empty when its period is open. For a
// run that must know before it prints anything.
QString PaymentPeriodRefusal(Database& db, const QDate& paymentDate, Notices& notices);

struct PaymentOutcome {
    bool ok = false;
    Notices notices;
    int entryNo = 0;
    int paymentId = 0;
    bool databaseError = false;
    explicit operator bool() const { return ok; }
};

// Posts the stored, unposted, not void payment with these applications (which replace any stored
// ones): the bank is credited with the amount, the discount account with the discounts, payables
// debited with both; each document's amount paid rises and its balance due falls by applied plus
// discount; the vendor's payments rise by the amount and its balance owed falls by amount plus
// discounts; the payment is marked posted ("Posted"). Refused: applications above a document's balance
// due, or adding up to more than the amount, a closed period, a missing account or vendor, a bank
// account that is no cash account (PaymentPosting::CashAccountRefusal).
// `settings`: the company's settings when the caller has read them already (a check run reads them once
// for all its checks); read here when not given.
// `takeCheckNumber`: a check the program prints; the bank's next check number moves past it in the same
// transaction (CheckNumbers::Advance), so that a caller needs no transaction around the posting.
PaymentOutcome PostPayments(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount,
                            const QList<Application>& applications, const CompanySettings* settings = nullptr,
                            bool takeCheckNumber = false);

// Reverses a posted, not void payment: the reversing entry "VOID <check>", the documents' amounts given
// back, the vendor's payments and balance owed moved back, and the payment marked void and posted.
PaymentOutcome PostVoid(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount);
inline PaymentOutcome VoidVendorCheck(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount)
{
    return PostVoid(db, vendorId, checkNo, bankAccount);
}

struct Reissue {
    bool ok = false;
    bool voided = false; // VoidAndReissue: the printed payment is void (also when no copy could be made)
    int paymentId = 0;   // the new payment
    QString checkNo;
    Notices notices;
    explicit operator bool() const { return ok; }
};
// A new, unposted copy of a payment under a new check number, dated today: status "Open", not void,
// cleared, reconciled or recurring, logged in [SYS Recurred]. The number is asked for when `ask` is
// given (an empty answer or none makes no copy), else one past the highest number spent on the bank
// (CheckNumbers::AfterHighest); a number the bank has spent already is refused. The register is rebuilt
// afterwards.
Reissue RecurCashPayment(Database& db, int paymentId, const std::function<std::optional<QString>()>& ask = {});

// A printed check that did not print correctly, in one transaction: the payment is voided (its posting
// reversed) and re-issued under the bank's next check number (CheckNumbers::Next, the bank held), its
// applications moved to the copy.
// Only the outermost routine writes the error log, once its transaction has ended.
Reissue VoidAndReissue(Database& db, int paymentId);

// A stored check that was never posted and can no longer post (a re-issue whose documents were paid
// meanwhile) is voided: its number stays spent, its applications go, nothing reaches the ledger, and the
// check register no longer counts it. Refused for a posted, void or credit memo row.
Found VoidUnpostedPayment(Database& db, int paymentId);

} // namespace Purchasing_Module

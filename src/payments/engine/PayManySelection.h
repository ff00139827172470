// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The selection of a check run over many vendors: [AP Pay Many Header], a row per vendor that is owed
// money, and [AP Pay Many Detail], a row per open posted document of those vendors with what this run's
// check pays on it. Both tables are private to the connection, so two workstations preparing check runs
// never see or pay each other's selections. Every routine runs on the connection given; DbError on
// failure.
//
// A detail row keeps applied + balance + discount equal to the document's balance due at build time.
namespace PayMany {

inline const QString kHeaderTable = QStringLiteral("AP Pay Many Header");
inline const QString kDetailTable = QStringLiteral("AP Pay Many Detail");
// The documents ([AP PO Document No]) that the open checks of check runs awaiting their answer pay (the
// run at another workstation's question, or one cut off): a subquery. No other run lists them.
inline const QString kDocumentsOfWaitingRuns = QStringLiteral(
    "SELECT x.[AP CROSS Payed ID] FROM [AP Check Run] r JOIN [AP Payment Header] w ON w.[AP PAY ID] = r.[AP CR Payment ID] "
    "JOIN [AP Payment Invoice Cross Reference] x ON x.[AP CROSS Payment ID] = r.[AP CR Payment ID] "
    "WHERE COALESCE(w.[AP PAY Posted YN], 0) = 0 AND COALESCE(w.[AP PAY Void], 0) = 0 AND x.[AP CROSS Payed ID] IS NOT NULL");

struct VendorRow {
    QString vendorId;
    QString name;
    Money owed;    // the documents' balances less their discounts, at build time
    Money payment; // the check's amount
    bool selected = true;
    QDate dueDate;   // the latest due date of its listed documents
    QString checkNo; // given by the check run
};

struct DocumentRow {
    int rowId = 0;
    int documentNo = 0; // [AP PO Document No]: how the run finds the document
    QString vendorId;
    QString invoiceNo; // the vendor's number, "Not Known" when it has none
    QString type;      // "Receiving", "Voucher", "Beginning Balance"
    QDate dueDate;
    QString reference; // the document's own number
    QDate date;
    Money originalAmount;
    Money amountPaid; // before this run
    Money discount;
    Money writeOff;
    Money applied;
    Money balance; // what stays owing after this check
    // The early-payment discount for paying the whole balance in time; a part payment earns the terms'
    // share of it (PaymentWork::DiscountFor).
    Money termsDiscount;

    // What a check can pay on it: its balance due less the whole discount.
    Money open() const { return applied + balance + discount - termsDiscount; }
};

// Empties both tables and lists every vendor's open posted receivings, vouchers and beginning balances
// that no check run awaiting its answer pays (kDocumentsOfWaitingRuns), due on or before `dueBy` (all when it is no date; a document
// without a due date counts as due). A vendor's documents are listed earliest due first (those without a due date before all), then by date
// and number: the order a partial payment fills them in. A document not paid on yet earns the early-payment discount of a check dated
// `checkDate`, in the terms' share when the check pays it in part. A vendor is listed, selected and paying all it is owed, when that is
// above zero.
void BuildPayManyTables(Database& db, const QDate& dueBy, const QDate& checkDate);
// Empties both tables (the window closing).
void Clear(Database& db);

// The listed vendors by ID; a vendor's listed documents in the order they are filled.
QList<VendorRow> Vendors(Database& db);
QList<DocumentRow> Documents(Database& db, const QString& vendorId);

void SetSelected(Database& db, const QString& vendorId, bool selected);

// A typed payment for a vendor: refused (nothing changed, the reason answered) when negative. A payment
// above what the vendor's documents can take is brought down to it, since no document would carry the
// rest. The payment is stored and spread over the documents (AutoApply).
QString SetPayment(Database& db, const QString& vendorId, Money payment);

// Gives the vendors listed now the choices of an earlier list (`before`: the list is built again for
// another check date): a vendor left out stays out, a payment typed stays as SetPayment takes it. Vendors
// no longer listed are passed over. All or nothing.
void KeepChoices(Database& db, const QList<VendorRow>& before);

// Spreads `amount` over the vendor's documents in their order, each taking what it has open until the
// amount is used up; the rest of the documents keep their open amounts as balance. A document paid in
// part earns its terms' share of the discount, as in a single payment (PaymentWork::ApplyUpTo).
void AutoApply(Database& db, const QString& vendorId, Money amount);

struct VendorTotals {
    Money applied;
    Money unapplied;
};
VendorTotals CalcVendorTotals(Database& db, const QString& vendorId);

// The run's total: the payments of the selected vendors that pay anything.
Money CheckTotal(Database& db);
// Whether any vendor would get a check.
bool AnyCheckToPrint(Database& db);

} // namespace PayMany

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "companydata/PaymentWorkTable.h"
#include "purchasing/engine/PurchasePayments.h"
#include "purchasing/engine/VendorCheck.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;

// The Cash Payments window's payment and its list of documents, [Cash Payments Work] (private to the
// connection). Every routine runs on the connection given; DbError on failure.
namespace CashPayments {

using Purchasing_Module::VendorPayment;

// The payment records and the check report as the purchase engine keeps them: the window reaches them
// here, never in the purchase engine itself.
using Purchasing_Module::ApplicationsOf;
using Purchasing_Module::Found;
using Purchasing_Module::PaymentOutcome;
using Purchasing_Module::PaymentsOf;
using Purchasing_Module::PostVoid;
using Purchasing_Module::ReadPayment;
using Purchasing_Module::SavePayment;
using Purchasing_Module::VoidUnpostedPayment;
using VendorCheck::kReport;

const PaymentWork::Table& WorkTable();

// Refills the list: for an unposted payment (or none) the vendor's open posted documents and those the
// stored payment applies to (paid up meanwhile or not), oldest first,
// each with the early-payment discount it earns on `paymentDate` unless it was paid on before (a
// re-issued check lists what it carries over as applied); for a posted payment every posted document it
// paid, with its amounts, and the vendor's documents still open. Answers the number of rows.
int RebuildTable(Database& db, const QString& vendorId, const std::optional<VendorPayment>& payment, const QDate& paymentDate);
void ClearTable(Database& db);
QList<PaymentWorkRow> Rows(Database& db);
// Spreads the amount over the documents, oldest (date, then number) first.
Money AutoApply(Database& db, Money amount);
// What the listed rows apply, for the posting: documents by their key, rows with an applied amount only.
QList<Purchasing_Module::Application> Applications(const QList<PaymentWorkRow>& rows);

// The documents (their own numbers) that these applications claim more of than they still owe: paid
// at another workstation since the payment was applied.
QStringList PaidMeanwhile(Database& db, const QList<Purchasing_Module::Application>& applications);
// What a bookkeeper is told of a saved, unposted check whose documents were paid meanwhile (`paid`).
QString PaidMeanwhileText(const QString& checkNo, const QStringList& paid);

// What a bookkeeper is told of a payment refused because a check run awaiting its answer pays some of its
// documents (`held`, "document (check n)").
QString WaitingRunText(const QStringList& held);

// The checks of the payment header before Apply and Post, in order; empty when it passes.
QString HeaderRefusal(Database& db, const VendorPayment& p);

// Applies the listed rows to the payment: refused (why, nothing saved) when they do not add up
// (PaymentWork::CheckRows); else the payment keeps as unapplied what the rows leave of its amount and is
// saved (a new one gets its id).
QString Apply(Database& db, VendorPayment& payment);

struct Hooks {
    std::function<bool()> printCheck;       // "Are you sure you want computer to print a check?"
    std::function<void()> showCheck;        // shows the check report
    std::function<bool()> printedCorrectly; // "Did the check print correctly?"
};

enum class Result { Posted, NotPosted, Misprinted };

struct Outcome {
    Result result = Result::NotPosted;
    Notices notices;    // the routines', then the run's own
    int reissuedId = 0; // the new payment of a misprint
    QString reissuedCheckNo;
};

// Posts the saved payment with the listed applications. A computer check (class 1) is asked for first;
// No posts nothing. The posting and the bank's next check number are one transaction and are committed
// before the check is shown; a check that did not print correctly is then voided (its posting reversed)
// and re-issued under the bank's next number with its applications, in a transaction of its own.
Outcome Post(Database& db, const VendorPayment& payment, const Hooks& hooks);

} // namespace CashPayments

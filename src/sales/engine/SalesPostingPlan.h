// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "posting/DocumentPosting.h"
#include "posting/GLPosting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What posting one sales document will write, worked out in full before anything is written: the
// routines of Sales_Module build a plan, check it, and write it in one transaction.
namespace SalesPosting {

enum class Kind { Invoice, SalesMemo, CreditMemo, Return };

using DocumentPosting::StagedLine;
using DocumentPosting::sumOf;

// Changes to the customer's running figures; amounts are added (a return adds negative amounts).
struct CustomerChange {
    QString customerId;
    Money payments;
    Money sales;
    int invoices = 0;
    Money balance;             // added to [AR CUST Financial Period 1]
    bool raiseHighest = false; // the highest balance follows the new balance when it is above it
};

// A payment or credit record of [AR Payment Header], and its application to the document when it has one.
struct PaymentRecord {
    QString type;
    QString checkNo;
    QString customerId;
    QDate date;
    Money amount;
    Money unapplied;
    QString bankAccount;
    std::optional<Money> applied; // a cross reference to the document with this amount
};

// A sales line's unit cost as the goods leave (or come back into) stock, and the stock change of its item.
struct LineCost {
    qlonglong lineId = 0;
    QString itemId;
    Money unitCost;
    double stockChange = 0; // added to [INV ITEM Qty On Hand]
};

struct Plan {
    Kind kind = Kind::Invoice;
    int documentNumber = 0;
    QDate postingDate;
    GLPosting::Header header;
    QList<StagedLine> lines;
    std::optional<CustomerChange> customer;
    std::optional<PaymentRecord> payment;
    QList<LineCost> lineCosts;
    std::optional<QDate> nextRecur;
    // What the document owes once posted: its total less what was paid on it, whatever made it.
    Money balanceDue;

    // The sums of the lines' sides; no value when one leaves the range of an amount.
    std::optional<Money> debits() const;
    std::optional<Money> credits() const;
};

} // namespace SalesPosting

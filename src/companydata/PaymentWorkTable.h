// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// One listed document of a payment window (a customer's receipt, a vendor payment): a row of the
// window's work table.
struct PaymentWorkRow {
    int rowId = 0;
    int documentNo = 0; // the document's key
    QString reference;  // its own number, as shown
    QDate date;
    Money originalAmount;
    Money amountPaid; // paid before this payment
    Money balanceDue; // open before this payment
    Money discount;
    Money writeOff;
    Money applied;
    Money balance; // balance due less discount, write-off and applied amount
    // The early-payment discount the terms grant for paying the whole balance in time; 0 when the terms
    // grant none or the discount was typed (it then stays as typed).
    Money termsDiscount;

    Money taken() const { return discount + writeOff + applied; }
};

// The work table of a payment window: the documents the payment on screen can pay, with what it
// applies to each. The table is private to the connection, so two workstations entering payments at
// once never see or post each other's rows. Every routine runs on the connection given; DbError on
// failure.
namespace PaymentWork {

struct Table {
    QString name;    // "Cash Receipts Work", "Cash Payments Work"
    QString payment; // the payment as messages name it: "receipt", "payment"
};

// The grid's editable amounts.
enum class Column { Discount, WriteOff, Applied };
// ByDate: the oldest document first (date, then document number).
enum class Order { ByReference, ByDocumentNo, ByDate };

void Clear(Database& db, const Table& t);
// The rows in their order, all or none, a part of them a statement.
void AddAll(Database& db, const Table& t, const QList<PaymentWorkRow>& rows);
// Writes the list back as it was read, row ids and all (a window's list after its connection was renewed
// and the table, private to the connection, went with the old one).
void Restore(Database& db, const Table& t, const QList<PaymentWorkRow>& rows);
QList<PaymentWorkRow> Rows(Database& db, const Table& t, Order order = Order::ByReference);

// The discount of a row with a terms discount when `applied` is paid on it: the whole terms discount
// when the payment settles the rest of the balance, else the terms' share of the part it settles (paying
// 98.00 under 2% settles 100.00 and earns 2.00), to the cent; nothing applied takes nothing, and the row
// shows what paying in full would earn. A row without a terms discount keeps its own.
Money DiscountFor(const PaymentWorkRow& row, Money applied);
// Pays on the row what `available` allows, up to what it has open net of its whole discount and its
// write-off: sets the applied amount, the discount it earns (DiscountFor) and the balance left, and
// answers the amount applied.
Money ApplyUpTo(PaymentWorkRow& row, Money available);

// Distributes an amount over the listed documents in the given order, each row afresh (amounts typed
// earlier never add to more than the amount); answers what it applied (never more than the amount or
// the documents' open amounts). A document paid in part earns its terms' share of the discount.
Money AutoApply(Database& db, const Table& t, Money amount, Order order);

// A grid edit: one amount of one row. Refused (the row unchanged, the reason answered) when the amount is
// negative, when the row's discount, write-off and applied amount together exceed its balance due, or
// when the applied amounts of the list together exceed the payment amount. Otherwise stored with the
// Balance recomputed, and the answer is empty. A typed applied amount brings the terms' discount for
// it (DiscountFor); a typed discount stands, the terms no longer govern the row.
QString EditRow(Database& db, const Table& t, int rowId, Column column, Money value, Money paymentAmount);
// The same checks over the whole list, before a posting.
QString CheckRows(const Table& t, const QList<PaymentWorkRow>& rows, Money paymentAmount);

struct Totals {
    Money totalDue;
    Money applied;
};
Totals TotalsOf(const QList<PaymentWorkRow>& rows);

} // namespace PaymentWork

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "purchasing/engine/PurchaseTotals.h"
#include "purchasing/engine/Purchasing_Module.h"

#include <QString>
#include <QVariant>
#include <functional>

class Database;

// The rules of the purchase order and receiving windows that need no window: the checks before a
// posting, the copy of a document and the conversion of a purchase order into a receiving (the line and
// document totals are PurchaseTotals.h).
namespace Purchase_Entry_Module {

// Why a document may not post, in the order the checks run; empty when it may. `items` counts its lines
// that name an item.
struct PostChecks {
    Money subtotal, amountPaid, balanceDue;
    QString bankAccount, checkNumber;
    qlonglong items = 0;
    Money total{};
};
// How many of a document's saved lines name an item (PostChecks::items).
qlonglong ItemLines(Database& db, const QVariant& documentNo);
QString ValidateReceivingPost(const PostChecks& in);
// The kind's checks: a voucher or credit memo needs a total, a voucher or RMA pays no more than it,
// an RMA returns at least one item.
QString ValidatePost(Purchasing_Module::Kind kind, const PostChecks& in);

// The number of a copy: the source's number, "-" and the first n from 1 that no purchase document of
// any kind has.
QString CopyNumber(Database& db, const QString& sourceNumber);

struct Copy {
    bool ok = false;
    int documentNo = 0; // the copy's [AP PO Document No]
    QString number;     // its [AP PO Ext Document No]
    QString refusal;    // not ok: why, when the copy's number would not fit (shown as it is)
};
// Copies one purchase document with its lines, in one transaction (a savepoint of the caller's): a
// purchase order becomes a receiving; today's date, not posted, not recurring, nothing paid; a
// [SYS Recurred] row records the copy. No row: not ok. A copy's number longer than its kind can post
// (or its column holds) is never cut: not ok, with a refusal, and nothing written. Throws DbError
// (nothing is left of the copy).
Copy CopyDocument(Database& db, int documentNo);
// The refusal CopyDocument and ConvertOrder would give now for the document's number (and for an order,
// while its receivings still to post take in all it awaits), or empty: read only, for a window to say so
// before it asks anything about the copy.
QString CopyRefusal(Database& db, int documentNo);

// Converts a purchase order: the copy, receiving what the order still awaits, and (at the order's first
// conversion) the ordered quantities added to the items' quantity on order, all in one transaction. Not ok (and nothing written) for a
// document that is no purchase order, and with a refusal while its receivings still to post take in all
// it awaits (two workstations converting it at once: the order is held, the second is refused). Throws
// DbError (nothing written), of kind Conflict when `asShown` finds the order changed since the window
// read it.
Copy ConvertOrder(Database& db, int documentNo, const std::function<bool(Database&)>& asShown = {});

// Deletes a purchase order with its lines, in one transaction. What an order that went on order still
// awaits comes off the items' quantity on order, unless a receiving made from it is still to post (that
// receiving's posting takes it off). Throws DbError (nothing deleted).
void DeleteOrder(Database& db, int documentNo);

} // namespace Purchase_Entry_Module

// The copy as the purchase routines name it: logs its failure ("Purchase Module", "ClonePurchase") and
// shows nothing; the copy's number is left in gNewDocNumber.
namespace Purchasing_Module {
bool ClonePurchase(Database& db, int docNo);
} // namespace Purchasing_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>

class Database;

// The rules of the inventory document windows that need no widgets: the two kinds' tables, the totals
// of a document's stored lines and the list of visible numbers kept beside each kind.
namespace InventoryDocuments {

// One kind's tables and columns (the program's own names, without brackets).
struct Tables {
    QString header, key, extNumber, posted;
    QString lines, lineKey, lineParent, lineQty, lineCost;
    QString numbers; // the table of visible numbers, refilled when the window closes
};
const Tables& Adjustment();
const Tables& Production();

struct Totals {
    int lines = 0;
    double quantity = 0;      // exact sum of the lines' quantities
    Money cost;               // sum of quantity x unit cost
    bool anyQuantity = false; // a line with a quantity other than 0
};
// The totals of the document's lines as stored. Throws DbError; std::overflow_error beyond the money range.
Totals StoredTotals(Database& db, const Tables& t, const QVariant& key);

// A quantity as the windows show it: no trailing zeros, no exponent ("1.5", "12", "-3").
QString QuantityText(double quantity);

// Refills the kind's number list with the visible number of every document, in one transaction.
void RebuildNumbers(Database& db, const Tables& t);

} // namespace InventoryDocuments

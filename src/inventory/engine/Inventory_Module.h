// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "inventory/engine/BillOfMaterials.h"
#include "platform/db/Money.h"

#include <QList>
#include <functional>
#include <optional>

class Database;

// Inventory routines other areas share.
namespace Inventory_Module {

// The amount in whole cents, an exact half going to the even cent (1.625 gives 1.62, 1.635 gives 1.64).
// Works over the whole money range.
Money CyRoundCents(Money amount);

// Why the item may not be deleted, or nothing: it has stock; movements (the item history, lines of posted
// documents); a place in an assembly, as a component or as an assembly with components; or lines on
// documents in hand (unposted sales, purchase, adjustment and production documents, quotes and orders).
std::optional<QString> DeleteRefusal(Database& db, const QString& itemId);
// Deletes the item's row unless DeleteRefusal() finds a reason, in one transaction that holds the row, as
// a posting that takes the item does: a posting at another workstation finishes first and is seen, or
// waits and then finds the item gone. Its price breaks stay. Answers the refusal.
std::optional<QString> DeleteItem(Database& db, const QString& itemId);

// Posts a stored inventory adjustment: each line's item gets its new quantity on hand, average cost and
// last cost, and when the document's Post To GL is set one ledger entry is posted (through GLPosting).
// Posts a stored production document: each component of a built assembly's bill of materials (flattened
// afresh) is taken out of stock at its average cost with a history row, and the assembly comes in at what
// its components went out at (its last cost one assembly's share, its average taking the build in; an
// assembly without a bill of materials at the line's cost). The line keeps the cost it was posted at.
// Where a component's inventory account is not its assembly's, one ledger entry moves that value, in
// cents, out of the component's account and into the assembly's (ProductionLedger).
//
// Each runs on the given connection as one transaction (a savepoint of the caller's when it holds one):
// stock, costs, history, ledger entry and the document's posted flag are written together or not at
// all. Posted, or not with nothing changed and the messages that say why, for the window to show once
// the transaction has ended: the document is missing or already posted, the posting period is closed
// (a period that cannot be found has been reported by the period lookup), a line's item is not in the
// item list, an amount is too large for the books, the ledger refuses the entry, or the database fails
// (logged, no message).
struct PostingOutcome {
    bool ok = false;
    Notices notices;
    explicit operator bool() const { return ok; }
};
PostingOutcome PostAdjustment(Database& db, int documentNo);
PostingOutcome PostAdjustment(int documentNo);
PostingOutcome PostProduction2(Database& db, int documentNo);
PostingOutcome PostProduction2(int documentNo);

// What a production line of n of the assembly is posted at: with a bill of materials, what its
// components go out at now (at their average costs, the bill flattened afresh), the unit cost one
// assembly's share (one assembly's worth while n is 0); nothing without one, the line's own cost standing.
// A component not in the item list adds nothing (the posting refuses it). std::overflow_error when an
// amount does not fit.
struct BuildCost {
    Money unit;
    Money extended;
};
std::optional<BuildCost> BuildCostOf(Database& db, const QString& assemblyId, double n);

// The postings' fault point, reached before each write with its number.
inline const QString kPostingFaultPoint = QStringLiteral("inventory posting");

} // namespace Inventory_Module

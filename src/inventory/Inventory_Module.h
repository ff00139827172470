#pragma once
#include "inventory/BillOfMaterials.h"
#include "platform/db/Money.h"

#include <functional>

class Database;

// Inventory routines other areas share.
namespace Inventory_Module {

// The amount in whole cents, an exact half going to the even cent (1.625 gives 1.62, 1.635 gives 1.64).
// Works over the whole money range.
Money CyRoundCents(Money amount);

// Posts a stored inventory adjustment: each line's item gets its new quantity on hand, average cost and
// last cost, and when the document's Post To GL is set one ledger entry is posted (through GLPosting).
// Posts a stored production document: each built assembly gets its quantity and new average cost, each
// component of its bill of materials (flattened afresh) is taken out of stock with a history row.
//
// Each runs on the given connection as one transaction (a savepoint of the caller's when it holds one):
// stock, costs, history, ledger entry and the document's posted flag are written together or not at
// all. True when posted; false, after a message saying why, with nothing changed: the document is
// missing or already posted, the posting period is closed or unknown, a line's item is not in the item
// list, the ledger refuses the entry, or the database fails.
bool PostAdjustment(Database& db, int documentNo);
bool PostAdjustment(int documentNo);
bool PostProduction2(Database& db, int documentNo);
bool PostProduction2(int documentNo);

// The postings' fault point, reached before each write with its number.
inline const QString kPostingFaultPoint = QStringLiteral("inventory posting");

} // namespace Inventory_Module

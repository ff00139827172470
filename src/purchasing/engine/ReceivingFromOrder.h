// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Database;

// What a receiving made from an order takes in.
namespace ReceivingFromOrder {

// Sets the receiving's lines, copied from the order, to receive what the order still awaits: what each
// line ordered less what the order's other receivings took in of its item (posted) or are to take in
// (still to post), those taken off the item's lines in their order and never below zero (a line received
// in full receives nothing). Line totals and the receiving's totals follow. An order nothing was received
// of leaves the copy as it is. Runs in the caller's transaction; throws DbError.
void receiveWhatIsAwaited(Database& db, int order, int receiving);

// Why the order is not to be converted now, or empty: its receivings still to post take in all that
// its posted ones left awaited (another workstation converted it a moment ago, say), so a new
// receiving would receive the same goods twice. Read in the caller's transaction, the order held.
QString refusalWhileReceived(Database& db, int order);

} // namespace ReceivingFromOrder

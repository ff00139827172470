#pragma once

class Database;

// What a receiving made from an order takes in.
namespace ReceivingFromOrder {

// Sets the receiving's lines, copied from the order, to receive what the order still awaits: what each
// line ordered less what the order's posted receivings took in of its item, those taken off the item's
// lines in their order and never below zero (a line received in full receives nothing). Line totals and
// the receiving's totals follow. An order nothing was received of leaves the copy as it is. Runs in the
// caller's transaction; throws DbError.
void receiveWhatIsAwaited(Database& db, int order, int receiving);

} // namespace ReceivingFromOrder

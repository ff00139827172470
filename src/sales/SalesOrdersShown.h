// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/engine/SalesOrders.h"

class Database;

// The order routines in the forms the order window calls: each shows at once what the routine has to
// tell. For a window, never for a routine inside a transaction.
namespace Sales_Module {

// CreateBackorder with its notices shown; AskNumber: the user types the number ("Enter new order #"),
// asked before anything is written.
BackorderOutcome CreateBackorder(Database& db, int OrderDocumentNumber, bool AskNumber);

} // namespace Sales_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/engine/Sales_Module.h"

#include <functional>

class Database;

// The sales posting service as the document windows call it: Sales_Module's routines, unless a stand-in
// is installed here (tests install one; an empty one puts the real routine back).
//
// Contract: a poster runs on the company connection inside the window's transaction (its writes are
// savepoints of it) and answers yes or no with what it has to say, which the window shows once its
// transaction has ended (Quiet: no summary of its own). A yes has written the document's posted flag
// and its next recurrence date: the window writes nothing of its own and shows the document as stored.
// A no or an exception undoes the whole posting.
namespace SalesPosting {

using Outcome = Sales_Module::Outcome;
using Poster = std::function<Outcome(Database& db, int documentNumber, bool quiet)>;
// Answers whether the company's default sales accounts are set (with the cost-of-goods account when asked),
// with the notice of the one missing.
using AccountCheck = std::function<Outcome(Database& db, bool checkCogs)>;

void setInvoicePoster(Poster poster);
void setSalesMemoPoster(Poster poster);
void setCreditMemoPoster(Poster poster);
void setReturnPoster(Poster poster);
void setAccountCheck(AccountCheck check);

Outcome PostInvoice(Database& db, int documentNumber, bool quiet);
// PostInvoice for a caller that holds no transaction (an invoice just made from an order): the poster
// runs in a transaction of its own, committed only when it posts, so a no leaves nothing of it behind.
Outcome PostInvoiceAlone(Database& db, int documentNumber, bool quiet);
Outcome PostSalesMemo(Database& db, int documentNumber, bool quiet);
Outcome PostCreditMemo(Database& db, int documentNumber, bool quiet);
Outcome PostReturn(Database& db, int documentNumber, bool quiet);
Outcome CheckSalesGLAccounts(Database& db, bool checkCogs);

} // namespace SalesPosting

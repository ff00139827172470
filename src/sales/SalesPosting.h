#pragma once
#include <functional>

class Database;

// The sales posting service as the document windows call it. The posting routines themselves
// (Sales_Module::PostInvoice, Sales_Module::PostSalesMemo, Sales_Module::CheckSalesGLAccounts) belong to
// the sales posting; whoever links both installs them here once at start.
//
// Contract: a poster runs on the company connection inside the window's transaction (its writes are
// savepoints of it), answers yes or no and shows its own messages (Quiet: no summary of its own). It never
// sets the document's posted flag; the window writes that, with the next recurrence date, in the same
// transaction after a yes. A no or an exception undoes the whole posting.
namespace SalesPosting {

using Poster = std::function<bool(Database& db, int documentNumber, bool quiet)>;
// Answers whether the company's default sales accounts are set (with the cost-of-goods account when asked);
// shows which one is missing.
using AccountCheck = std::function<bool(Database& db, bool checkCogs)>;

void setInvoicePoster(Poster poster);
void setSalesMemoPoster(Poster poster);
void setAccountCheck(AccountCheck check);

// Not installed: "Sales posting is not available." and no.
bool PostInvoice(Database& db, int documentNumber, bool quiet);
bool PostSalesMemo(Database& db, int documentNumber, bool quiet);
// Not installed: yes (nothing to check against).
bool CheckSalesGLAccounts(Database& db, bool checkCogs);

} // namespace SalesPosting

#pragma once
#include <functional>

class Database;

// The sales posting service as the document windows call it: Sales_Module's routines, unless a stand-in
// is installed here (tests install one; an empty one puts the real routine back).
//
// Contract: a poster runs on the company connection inside the window's transaction (its writes are
// savepoints of it), answers yes or no and shows its own messages (Quiet: no summary of its own). The
// window then writes the posted flag and the next recurrence date, in the same transaction after a yes
// (the real routine has written them already; the values are the same). A no or an exception undoes
// the whole posting.
namespace SalesPosting {

using Poster = std::function<bool(Database& db, int documentNumber, bool quiet)>;
// Answers whether the company's default sales accounts are set (with the cost-of-goods account when asked);
// shows which one is missing.
using AccountCheck = std::function<bool(Database& db, bool checkCogs)>;

void setInvoicePoster(Poster poster);
void setSalesMemoPoster(Poster poster);
void setCreditMemoPoster(Poster poster);
void setReturnPoster(Poster poster);
void setAccountCheck(AccountCheck check);

bool PostInvoice(Database& db, int documentNumber, bool quiet);
bool PostSalesMemo(Database& db, int documentNumber, bool quiet);
bool PostCreditMemo(Database& db, int documentNumber, bool quiet);
bool PostReturn(Database& db, int documentNumber, bool quiet);
bool CheckSalesGLAccounts(Database& db, bool checkCogs);

} // namespace SalesPosting

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/SalesPosting.h"

#include "platform/db/Transaction.h"
#include "sales/engine/Sales_Module.h"

namespace SalesPosting {
namespace {

// Routes the posting calls of the document windows either to a function installed at run time or
// to the routine of the same name in Sales_Module. The setters fill one record shared by the whole
// process, and the Post functions and the account check look into it at the moment of the call, so
// an installation affects the calls that follow it. The slots are independent: filling one leaves
// the other document kinds on their real routines.
struct Installed {
    Poster invoice;
    Poster memo;
    Poster creditMemo;
    Poster salesReturn;
    AccountCheck accounts;
};

Installed& installed()
{
    // Built on the first call, so a setter may run during start-up before anything has posted.
    static Installed services;
    return services;
}

} // namespace

void setInvoicePoster(Poster poster)
{
    installed().invoice = std::move(poster);
}
void setSalesMemoPoster(Poster poster)
{
    installed().memo = std::move(poster);
}
void setCreditMemoPoster(Poster poster)
{
    installed().creditMemo = std::move(poster);
}
void setReturnPoster(Poster poster)
{
    installed().salesReturn = std::move(poster);
}
void setAccountCheck(AccountCheck check)
{
    installed().accounts = std::move(check);
}

Outcome PostInvoice(Database& db, int documentNumber, bool quiet)
{
    const Poster& p = installed().invoice;
    // An empty std::function tests false, which is what selects the real routine here and in the
    // functions below.
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostInvoice(db, documentNumber, quiet);
}

Outcome PostInvoiceAlone(Database& db, int documentNumber, bool quiet)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // Goes through the PostInvoice above, so an installed invoice poster is honoured here too.
    Outcome outcome = PostInvoice(db, documentNumber, quiet);
    // On a no, or when the poster throws, commit is not reached and the transaction ends
    // uncommitted; a no still hands its outcome to the caller.
    if (outcome)
        tx.commit();
    return outcome;
}

Outcome PostSalesMemo(Database& db, int documentNumber, bool quiet)
{
    const Poster& p = installed().memo;
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostSalesMemo(db, documentNumber, quiet);
}

Outcome PostCreditMemo(Database& db, int documentNumber, bool quiet)
{
    const Poster& p = installed().creditMemo;
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostCreditMemo(db, documentNumber, quiet);
}

Outcome PostReturn(Database& db, int documentNumber, bool quiet)
{
    const Poster& p = installed().salesReturn;
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostReturn(db, documentNumber, quiet);
}

Outcome CheckSalesGLAccounts(Database& db, bool checkCogs)
{
    const AccountCheck& c = installed().accounts;
    return c ? c(db, checkCogs) : Sales_Module::CheckSalesGLAccounts(db, checkCogs);
}

} // namespace SalesPosting

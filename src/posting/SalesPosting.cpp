/*
 * Routes each sales posting call to an installed replacement or, when its slot is empty, to the
 * Sales_Module routine of the same name. The setters and the calls meet in one shared set of
 * slots, and each slot is independent, so replacing the invoice poster leaves the others as they
 * were.
 */
#include "posting/SalesPosting.h"

#include "posting/Sales_Module.h"

namespace SalesPosting {
namespace {

struct Installed {
    Poster invoice;
    Poster memo;
    Poster creditMemo;
    Poster salesReturn;
    AccountCheck accounts;
};

// Built on first use, so a setter can run during static initialization without depending on the
// order of source files.
Installed& installed()
{
    static Installed services;
    return services;
}

} // namespace

void setInvoicePoster(Poster poster) { installed().invoice = std::move(poster); }
void setSalesMemoPoster(Poster poster) { installed().memo = std::move(poster); }
void setCreditMemoPoster(Poster poster) { installed().creditMemo = std::move(poster); }
void setReturnPoster(Poster poster) { installed().salesReturn = std::move(poster); }
void setAccountCheck(AccountCheck check) { installed().accounts = std::move(check); }

bool PostInvoice(Database& db, int documentNumber, bool quiet)
{
    // p refers to the slot itself, not to a copy, so a poster must not replace itself while it is
    // running. The same holds for the routines below.
    const Poster& p = installed().invoice;
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostInvoice(db, documentNumber, quiet);
}

bool PostSalesMemo(Database& db, int documentNumber, bool quiet)
{
    const Poster& p = installed().memo;
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostSalesMemo(db, documentNumber, quiet);
}

bool PostCreditMemo(Database& db, int documentNumber, bool quiet)
{
    const Poster& p = installed().creditMemo;
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostCreditMemo(db, documentNumber, quiet);
}

bool PostReturn(Database& db, int documentNumber, bool quiet)
{
    const Poster& p = installed().salesReturn;
    return p ? p(db, documentNumber, quiet) : Sales_Module::PostReturn(db, documentNumber, quiet);
}

bool CheckSalesGLAccounts(Database& db, bool checkCogs)
{
    const AccountCheck& c = installed().accounts;
    return c ? c(db, checkCogs) : Sales_Module::CheckSalesGLAccounts(db, checkCogs);
}

} // namespace SalesPosting

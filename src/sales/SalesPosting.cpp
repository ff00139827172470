/*
 * Keeps the invoice poster, the sales memo poster and the account check in one store for the whole
 * program and forwards the windows' calls to them. The setters have to run before the first
 * posting.
 */
#include "sales/SalesPosting.h"

#include "platform/ui/Messages.h"

namespace SalesPosting {
namespace {

struct Installed {
    Poster invoice;
    Poster memo;
    AccountCheck accounts;
};

Installed& installed()
{
    // Built on first use, so a setter called from another file's static initialisation finds it
    // ready.
    static Installed services;
    return services;
}

bool run(const Poster& poster, Database& db, int documentNumber, bool quiet)
{
    if (!poster) {
        Messages::show(QStringLiteral("Sales posting is not available."), QStringLiteral("Posting"), Messages::Icon::Critical);
        return false;
    }
    return poster(db, documentNumber, quiet);
}

} // namespace

void setInvoicePoster(Poster poster) { installed().invoice = std::move(poster); }
void setSalesMemoPoster(Poster poster) { installed().memo = std::move(poster); }
void setAccountCheck(AccountCheck check) { installed().accounts = std::move(check); }

bool PostInvoice(Database& db, int documentNumber, bool quiet) { return run(installed().invoice, db, documentNumber, quiet); }
bool PostSalesMemo(Database& db, int documentNumber, bool quiet) { return run(installed().memo, db, documentNumber, quiet); }

bool CheckSalesGLAccounts(Database& db, bool checkCogs)
{
    // The test comes first because calling an empty std::function throws.
    return !installed().accounts || installed().accounts(db, checkCogs);
}

} // namespace SalesPosting

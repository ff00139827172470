#include "sales/SalesLookups.h"

#include "customers/CustomerWindows.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCustomer.h"
#include "lookups/frm_LookupProduct.h"
#include "lookups/frm_LookupShipping.h"
#include "platform/ui/Forms.h"

namespace SalesLookups {
namespace {

struct Installed {
    CustomerPick customer;
    ShipToPick shipTo;
    NewCustomer newCustomer;
    ProductPick product;
};

Installed& installed()
{
    static Installed lookups;
    return lookups;
}

} // namespace

void setCustomerPick(CustomerPick pick) { installed().customer = std::move(pick); }
void setShipToPick(ShipToPick pick) { installed().shipTo = std::move(pick); }
void setNewCustomer(NewCustomer show) { installed().newCustomer = std::move(show); }
void setProductPick(ProductPick pick) { installed().product = std::move(pick); }

bool pickCustomer(QWidget* window)
{
    return installed().customer ? installed().customer(window) : frm_LookupCustomer::lookup(window);
}

bool pickShipTo(QWidget* window, const QString& customerId)
{
    return installed().shipTo ? installed().shipTo(window, customerId) : frm_LookupShipping::lookup(window, customerId);
}

void showNewCustomer(QWidget* window)
{
    if (installed().newCustomer) {
        installed().newCustomer(window);
        return;
    }
    // Nothing is preset or read back: the new customer is then picked with the customer pick.
    CustomerWindows::openCustomer(window);
}

std::optional<Product> pickProduct(QWidget* window)
{
    if (installed().product)
        return installed().product(window);
    // The window writes the line itself, in one store: the list fills no cell.
    const std::optional<ProductChoice> c = frm_LookupProduct::lookup(window, HandBack::formName(window), ProductColumnMap());
    if (!c)
        return std::nullopt;
    return Product{c->itemId, c->description, c->unit, c->salesAccount, c->standardCost, c->price, c->newPrice, c->taxable.value_or(false)};
}

} // namespace SalesLookups

#include "sales/SalesLookups.h"

#include "platform/ui/Messages.h"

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

void missing(const QString& what)
{
    Messages::show(QStringLiteral("The ") + what + QStringLiteral(" is not available."), QStringLiteral("Information"),
                   Messages::Icon::Information);
}

} // namespace

void setCustomerPick(CustomerPick pick) { installed().customer = std::move(pick); }
void setShipToPick(ShipToPick pick) { installed().shipTo = std::move(pick); }
void setNewCustomer(NewCustomer show) { installed().newCustomer = std::move(show); }
void setProductPick(ProductPick pick) { installed().product = std::move(pick); }

bool pickCustomer(QWidget* window)
{
    if (!installed().customer) {
        missing(QStringLiteral("customer list"));
        return false;
    }
    return installed().customer(window);
}

bool pickShipTo(QWidget* window, const QString& customerId)
{
    if (!installed().shipTo) {
        missing(QStringLiteral("ship-to list"));
        return false;
    }
    return installed().shipTo(window, customerId);
}

void showNewCustomer(QWidget* window)
{
    if (!installed().newCustomer) {
        missing(QStringLiteral("customer window"));
        return;
    }
    installed().newCustomer(window);
}

std::optional<Product> pickProduct(QWidget* window)
{
    if (!installed().product) {
        missing(QStringLiteral("product list"));
        return std::nullopt;
    }
    return installed().product(window);
}

} // namespace SalesLookups

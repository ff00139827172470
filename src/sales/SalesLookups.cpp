// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/SalesLookups.h"

#include "customers/CustomerWindows.h"
#include "lookups/AllLookup.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCustomer.h"
#include "lookups/frm_LookupProduct.h"
#include "platform/ui/Forms.h"

namespace SalesLookups {
namespace {

struct Installed {
    CustomerPick customer;
    ProductPick product;
};

Installed& installed()
{
    static Installed lookups;
    return lookups;
}

std::optional<Product> productOf(const std::optional<ProductChoice>& c)
{
    if (!c)
        return std::nullopt;
    return Product{c->itemId, c->description, c->unit, c->salesAccount, c->standardCost, c->price, c->newPrice, c->taxable.value_or(false)};
}

} // namespace

void setCustomerPick(CustomerPick pick)
{
    installed().customer = std::move(pick);
}
void setProductPick(ProductPick pick)
{
    installed().product = std::move(pick);
}

bool pickCustomer(QWidget* window)
{
    return installed().customer ? installed().customer(window) : frm_LookupCustomer::lookup(window);
}

bool pickShipTo(QWidget* window, const QString& customerId)
{
    // The generic lookup: a customer without ship-to rows is told so and no list opens.
    return AllLookup::lookup(window, 1001,
                             QStringLiteral(
                                 "SELECT [AR SHIP ID], [AR SHIP Name], [AR SHIP Address 1], [AR SHIP Address 2], [AR SHIP City], "
                                 "[AR SHIP State], [AR SHIP Postal], [AR SHIP Country] FROM [AR Ship To] "
                                 "WHERE LOWER([AR SHIP Customer ID]) = LOWER(?) ORDER BY [AR SHIP ID]"),
                             {customerId}, QStringLiteral("Shipping Address"),
                             QStringLiteral("Shipping ID//Place Name//Address 1//Address 2//City//State//Postal//Country"));
}

void showNewCustomer(QWidget* window)
{
    // Nothing is preset or read back: the new customer is then picked with the customer pick.
    CustomerWindows::openCustomer(window);
}

std::optional<Product> pickProduct(QWidget* window)
{
    if (installed().product)
        return installed().product(window);
    // The window writes the line itself, in one store: the list fills no cell.
    return productOf(frm_LookupProduct::lookup(window, HandBack::formName(window), ProductColumnMap()));
}

std::optional<Product> typedProduct(Database& db, const QString& itemId)
{
    return productOf(frm_LookupProduct::typed(db, itemId));
}

} // namespace SalesLookups

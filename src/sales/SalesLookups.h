// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The pick lists and the customer window the sales document windows open: the ship-to list is the
// generic lookup over the customer's ship-to rows and the new-customer window the customer area's. The
// customer and product lists are the lookups' own unless a stand-in is installed here (tests install
// one; an empty one puts the real one back).
class Database;

namespace SalesLookups {

// The customer pick: writes the chosen customer's id, name and address into txtFieldsCust(0..7) and
// txtFieldsShip(0..7) of the window; true when a customer was chosen.
using CustomerPick = std::function<bool(QWidget* window)>;

// The item chosen in the product pick list.
struct Product {
    QString id, description, unit, salesAccount;
    Money standardCost, price, newPrice;
    bool taxable = false;
};
using ProductPick = std::function<std::optional<Product>(QWidget* window)>;

void setCustomerPick(CustomerPick pick);
void setProductPick(ProductPick pick);

bool pickCustomer(QWidget* window);
// The ship-to pick of a customer: writes the chosen address into txtFieldsShip(0..7).
bool pickShipTo(QWidget* window, const QString& customerId);
// The new-customer window, shown modally.
void showNewCustomer(QWidget* window);
std::optional<Product> pickProduct(QWidget* window);
// The item of an ID typed into a line's Item ID cell, as the list would give it; nothing when no item
// has it. DbError on failure.
std::optional<Product> typedProduct(Database& db, const QString& itemId);

} // namespace SalesLookups

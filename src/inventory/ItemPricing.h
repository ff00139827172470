// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "platform/ui/Messages.h"

#include <QString>
#include <optional>

class Database;

// The rules of an item's price breaks: the selling price of a break, and the test that an item has
// exactly one default break with a price before its pricing window may close.
namespace ItemPricing {

// The selling price typed quantity and amount give. The amount may carry the money format ("$2.50").
struct SellingPrice {
    QString amountText;         // the amount box's text afterwards ("0" when it held no number)
    QString priceText;          // the selling price box's text: the product as a plain number, or "0"
    std::optional<Money> price; // the product, exact to the ten-thousandth; none when a box held no number
    QString notNumeric;         // "Quantity" or "Amount Unit" when a box held no number, else empty
};
SellingPrice RecalcSellingPrice(const QString& quantityText, const QString& amountText);
// "The value of <name> must be numeric."
Messages::Message notNumericMessage(const QString& name);

enum class Check { Ok, NoBreaks, NoDefault, SeveralDefaults, ZeroPrice };
// The close test of an item's breaks (its ID compared without letter case). On the way the first break's
// blank unit becomes "Unit" and is saved.
Check ValidateItemsPricing(Database& db, const QString& itemId);
// The message that refuses a close; Ok has none.
Messages::Message checkMessage(Check check);

// An item's one default break, once its breaks pass the close test; also gives the first break a blank
// unit "Unit". None when there is not exactly one default.
struct DefaultBreak {
    QString unit;
    Money price;
};
std::optional<DefaultBreak> SoleDefault(Database& db, const QString& itemId);

// The condition and bound value that select an item's breaks (its ID compared without letter case).
QString breaksOf(const QString& alias = {});

} // namespace ItemPricing

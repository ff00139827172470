// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/ItemPricing.h"

#include "platform/db/Database.h"
#include "platform/ui/DisplayFormat.h"

#include <QSqlQuery>

namespace ItemPricing {

namespace {

// A product written as a plain number: "24", "10", "2.5".
QString plain(Money m)
{
    // Four decimals keep the full ten-thousandth precision of a price; the zeros that carry
    // nothing come off below, so 2.5000 becomes 2.5 and 24.0000 becomes 24.
    QString s = m.toPlainString(4);
    // Zeros are cut only behind a decimal point, otherwise a plain 10 would shrink to 1.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// The first break's blank unit becomes "Unit".
void nameFirstUnit(Database& db, const QString& itemId)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT [INV BREAK Line ID], [INV BREAK Unit] FROM [INV Items Break] WHERE ") + breaksOf()
                               + QStringLiteral(" ORDER BY [INV BREAK Line ID]"),
                           {itemId});
    // A null unit reads as empty text and counts as blank, as does one of spaces only. An item
    // without breaks has no row to name.
    if (!q.next() || !q.value(1).toString().trimmed().isEmpty())
        return;
    // The line ID is copied out before finish(), which ends the read and gives up the row ahead of
    // the update.
    const QVariant line = q.value(0);
    q.finish();
    db.exec(QStringLiteral("UPDATE [INV Items Break] SET [INV BREAK Unit] = 'Unit' WHERE [INV BREAK Line ID] = ?"), {line});
}

// Tally of an item's breaks: all rows, the rows flagged as default, and the flagged row with the
// lowest line ID.
struct Defaults {
    int breaks = 0;
    int defaults = 0;
    std::optional<DefaultBreak> first;
};

Defaults readDefaults(Database& db, const QString& itemId)
{
    Defaults d;
    QSqlQuery q = db.query(QStringLiteral("SELECT [INV BREAK Default], [INV BREAK Unit], [INV BREAK Price] FROM [INV Items Break] WHERE ")
                               + breaksOf() + QStringLiteral(" ORDER BY [INV BREAK Line ID]"),
                           {itemId});
    while (q.next()) {
        ++d.breaks;
        if (!DbValue::toFlag(q.value(0)))
            continue;
        // Later flagged rows only raise the count, so first is set whenever defaults is at least
        // 1.
        if (++d.defaults == 1)
            d.first = DefaultBreak{q.value(1).isNull() ? QString() : q.value(1).toString(), Money::fromStored(q.value(2))};
    }
    return d;
}

} // namespace

QString breaksOf(const QString& alias)
{
    const QString col = alias.isEmpty() ? QStringLiteral("[INV BREAK ID]") : alias + QStringLiteral(".[INV BREAK ID]");
    // The text holds one placeholder, so the caller must bind the item ID at the matching
    // position.
    return QStringLiteral("LOWER(%1) = LOWER(?)").arg(col);
}

SellingPrice RecalcSellingPrice(const QString& quantityText, const QString& amountText)
{
    SellingPrice r;
    r.amountText = amountText;
    const std::optional<double> qty = DisplayText::parseNumber(quantityText);
    const std::optional<Money> amount = DisplayText::parseAmount(amountText);
    if (qty && amount) {
        // Both boxes held numbers: quantity 10 at "$2.50" gives 25, shown as "25".
        r.price = amount->times(*qty);
        r.priceText = plain(*r.price);
        return r;
    }
    // A usable amount stays as typed when only the quantity is bad.
    if (!amount)
        r.amountText = QStringLiteral("0");
    r.priceText = QStringLiteral("0");
    // With both boxes bad, the quantity is the one named.
    r.notNumeric = qty ? QStringLiteral("Amount Unit") : QStringLiteral("Quantity");
    return r;
}

Messages::Message notNumericMessage(const QString& name)
{
    return {QStringLiteral("The value of ") + name + QStringLiteral(" must be numeric."),
            {},
            Messages::Icon::Warning,
            Messages::Buttons::Ok};
}

Check ValidateItemsPricing(Database& db, const QString& itemId)
{
    const Defaults before = readDefaults(db, itemId);
    if (before.breaks == 0)
        return Check::NoBreaks;
    nameFirstUnit(db, itemId);
    // Read again after the naming, so the checks run on the rows as they are now stored.
    const Defaults d = readDefaults(db, itemId);
    if (d.defaults >= 2)
        return Check::SeveralDefaults;
    if (d.defaults == 0)
        return Check::NoDefault;
    // Exactly one default remains at this point, so first holds a value.
    if (d.first->price.isZero())
        return Check::ZeroPrice;
    return Check::Ok;
}

Messages::Message checkMessage(Check check)
{
    using I = Messages::Icon;
    using B = Messages::Buttons;
    switch (check) {
    case Check::NoBreaks: return {QStringLiteral("Please enter pricing"), {}, I::None, B::Ok};
    case Check::SeveralDefaults:
        return {QStringLiteral("There is more than one default price. Only one default price is allow."), QStringLiteral("Error"),
                I::Critical, B::Ok};
    case Check::NoDefault:
        return {QStringLiteral("There is no default price. Only one default price is allow"), QStringLiteral("Error"), I::Critical, B::Ok};
    case Check::ZeroPrice: return {QStringLiteral("Item Price cannot be zero"), QStringLiteral("Information"), I::Information, B::Ok};
    case Check::Ok: break;
    }
    return {};
}

std::optional<DefaultBreak> SoleDefault(Database& db, const QString& itemId)
{
    // The naming comes before the read, so a blank first unit that is also the default is returned
    // as "Unit".
    nameFirstUnit(db, itemId);
    const Defaults d = readDefaults(db, itemId);
    // Only the number of defaults is tested here; a zero price is caught by ValidateItemsPricing.
    if (d.defaults != 1)
        return std::nullopt;
    return d.first;
}

} // namespace ItemPricing

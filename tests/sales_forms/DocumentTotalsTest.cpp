#include "platform/db/Money.h"
#include "purchasing/engine/Purchase_Entry_Module.h"
#include "sales/engine/CreditReturnTotals.h"
#include "sales/engine/SalesOrders.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Money cents(qint64 n)
{
    return Money::fromCents(n);
}

// What a document window computes, whatever its kind calls the parts: `charges` is the sales tax, or
// the purchase side's misc charges; `freight` its freight or shipping.
struct Amounts {
    Money subtotal, discount, taxable, charges, freight, total, paid, balance;
    bool hasBalance = true;
};

// The typed figures of a case: one taxable line total, the percents and what was paid.
struct Typed {
    const char* what;
    Money subtotal;
    double discountPercent;
    double ratePercent; // the tax, or the purchase side's misc percent
    Money freight;
    Money paid;
};

Sales_Entry_Module::TotalsInput salesInput(const Typed& c)
{
    Sales_Entry_Module::TotalsInput in;
    in.lines.lines = 1;
    in.lines.subtotal = in.lines.taxable = c.subtotal;
    in.discountPercent = c.discountPercent;
    in.taxPercent = c.ratePercent;
    in.freight = in.storedFreight = c.freight;
    in.amountPaid = in.storedAmountPaid = c.paid;
    return in;
}

Amounts fromSales(const Sales_Entry_Module::Totals& t)
{
    return {t.subtotal, t.discount, t.taxable, t.salesTax, t.freight, t.total, t.amountPaid, t.balanceDue};
}

Amounts orderAmounts(Sales_Module::OrderKind kind, const Typed& c)
{
    Sales_Module::OrderTotalsInput in;
    in.subtotal = in.taxableLines = c.subtotal;
    in.discountPercent = c.discountPercent;
    in.taxPercent = c.ratePercent;
    in.freight = in.storedFreight = c.freight;
    in.amountPaid = c.paid;
    const Sales_Module::OrderTotals t = Sales_Module::CalcOrderTotals(kind, in);
    const bool quote = kind == Sales_Module::OrderKind::Quote;
    return {t.subtotal, t.discount, t.taxable, t.salesTax, t.freight, t.total, t.amountPaid, t.balanceDue, !quote};
}

Amounts purchaseAmounts(const Typed& c)
{
    Purchase_Entry_Module::TotalsInput in;
    in.subtotal = c.subtotal;
    in.discountPercent = c.discountPercent;
    in.miscPercent = c.ratePercent;
    in.shipping = c.freight;
    in.amountPaid = c.paid;
    const Purchase_Entry_Module::Totals t = Purchase_Entry_Module::DocumentTotals(in);
    return {t.subtotal, t.discount, Money(), t.misc, t.shipping, t.total, c.paid, t.balanceDue};
}

// Every kind of document, at rates that make half a cent: each amount it stores is to the cent, as its
// window shows it, its total is the sum of the amounts shown and its balance that total less what was
// paid. 15.00 at 8.25% is 1.2375, which every kind shows and stores as 1.24, its total as 16.24.
TEST(DocumentTotals, EveryKindStoresEachAmountToTheCentAndATotalOfTheAmountsShown)
{
    using Kind = std::function<Amounts(const Typed&)>;
    const struct {
        const char* name;
        Kind totals;
    } kinds[] = {
        {"quote", [](const Typed& c) { return orderAmounts(Sales_Module::OrderKind::Quote, c); }},
        {"order", [](const Typed& c) { return orderAmounts(Sales_Module::OrderKind::Order, c); }},
        {"invoice", [](const Typed& c) { return fromSales(Sales_Entry_Module::InvoiceTotals(salesInput(c))); }},
        {"sales memo", [](const Typed& c) { return fromSales(Sales_Entry_Module::MemoTotals(salesInput(c))); }},
        {"credit memo", [](const Typed& c) { return fromSales(CreditReturnTotals::CreditMemoTotals(salesInput(c))); }},
        {"return", [](const Typed& c) { return fromSales(CreditReturnTotals::ReturnTotals(salesInput(c))); }},
        // The purchase kinds share one computation; a receiving, voucher or RMA pays from its boxes, the
        // others carry the amount paid the record holds.
        {"purchase order", purchaseAmounts},
        {"receiving", purchaseAmounts},
        {"voucher", purchaseAmounts},
        {"vendor credit memo", purchaseAmounts},
        {"RMA", purchaseAmounts},
    };
    const Typed cases[] = {
        {"8.25% of 15.00", cents(1500), 0, 8.25, Money(), Money()},
        {"a discount of 1.25% of 10.00 and 8.25% on the rest", cents(1000), 1.25, 8.25, cents(300), cents(500)},
        {"a discount of 5% of 0.10", cents(10), 5, 0, Money(), Money()},
        {"1.5% of 0.33", cents(33), 0, 1.5, Money(), Money()},
        {"7.25% of 10.70 after 2.5%, paid in part", cents(1070), 2.5, 7.25, cents(125), cents(1000)},
    };
    const auto inCents = [](Money m) { return m.roundedHalfUp(2) == m; };
    for (const auto& k : kinds) {
        for (const Typed& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.what);
            const Amounts a = k.totals(c);
            for (const Money m : {a.subtotal, a.discount, a.taxable, a.charges, a.freight, a.total, a.balance})
                EXPECT_TRUE(inCents(m)) << m.toPlainString(4).toStdString();
            EXPECT_EQ(a.total, a.subtotal - a.discount + a.charges + a.freight)
                << "shown " << a.subtotal.toPlainString(2).toStdString() << " - " << a.discount.toPlainString(2).toStdString() << " + "
                << a.charges.toPlainString(2).toStdString() << " + " << a.freight.toPlainString(2).toStdString() << ", total "
                << a.total.toPlainString(2).toStdString();
            if (a.hasBalance) {
                EXPECT_EQ(a.balance, a.total - a.paid);
            }
        }
        const Amounts first = k.totals(cases[0]);
        EXPECT_EQ(first.charges, cents(124)) << k.name;
        EXPECT_EQ(first.total, cents(1624)) << k.name;
        if (first.hasBalance) {
            EXPECT_EQ(first.balance, cents(1624)) << k.name;
        }
    }
}

} // namespace

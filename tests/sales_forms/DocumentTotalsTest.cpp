// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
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

// One sale, one tax: a line of 20.00 at 6% with a document discount of 7.5% is taxed on the 18.50 the
// customer pays (1.11) by every window and road that makes or returns it: the invoice window, the
// quote and the order (whose totals the invoice made of it copies), the return; beside an untaxed line
// of 10.00 too, whose share of the discount takes nothing off the taxed line. The sales memo and the
// credit memo tax every line, so they take part only without the untaxed line.
TEST(DocumentTotals, EverySalesKindTaxesALineAsDiscounted)
{
    using Kind = std::function<Amounts(Money subtotal, Money taxable)>;
    const auto sales = [](auto totals) {
        return [totals](Money subtotal, Money taxable) {
            Sales_Entry_Module::TotalsInput in;
            in.lines.lines = 2;
            in.lines.subtotal = subtotal;
            in.lines.taxable = taxable;
            in.discountPercent = 7.5;
            in.taxPercent = 6;
            return fromSales(totals(in));
        };
    };
    const auto order = [](Sales_Module::OrderKind kind) {
        return [kind](Money subtotal, Money taxable) {
            Sales_Module::OrderTotalsInput in;
            in.subtotal = subtotal;
            in.taxableLines = taxable;
            in.discountPercent = 7.5;
            in.taxPercent = 6;
            const Sales_Module::OrderTotals t = Sales_Module::CalcOrderTotals(kind, in);
            return Amounts{t.subtotal, t.discount, t.taxable, t.salesTax, t.freight, t.total, t.amountPaid, t.balanceDue};
        };
    };
    const struct {
        const char* name;
        Kind totals;
        bool flagsLines;
    } kinds[] = {
        {"invoice", sales(Sales_Entry_Module::InvoiceTotals), true},  {"quote", order(Sales_Module::OrderKind::Quote), true},
        {"order", order(Sales_Module::OrderKind::Order), true},       {"return", sales(CreditReturnTotals::ReturnTotals), true},
        {"sales memo", sales(Sales_Entry_Module::MemoTotals), false}, {"credit memo", sales(CreditReturnTotals::CreditMemoTotals), false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const Amounts alone = k.totals(cents(2000), cents(2000));
        EXPECT_EQ(alone.discount, cents(150));
        EXPECT_EQ(alone.taxable, cents(1850));
        EXPECT_EQ(alone.charges, cents(111));
        EXPECT_EQ(alone.total, cents(1961));
        if (!k.flagsLines)
            continue;
        const Amounts beside = k.totals(cents(3000), cents(2000));
        EXPECT_EQ(beside.discount, cents(225));
        EXPECT_EQ(beside.taxable, cents(1850));
        EXPECT_EQ(beside.charges, cents(111));
        EXPECT_EQ(beside.total, cents(2886));
    }
}

} // namespace

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/CreditReturnTotals.h"
#include "sales_forms/SalesFixture.h"

#include <gtest/gtest.h>

namespace SE = Sales_Entry_Module;

namespace {

// Checks the money arithmetic behind credit memos and returns with no window or database. Each row
// of a table holds one document's inputs and the totals expected from them; the row is turned into
// a TotalsInput, run through CreditMemoTotals or ReturnTotals, and compared amount by amount. The
// last two tests build their input by hand, because a zero subtotal and an amount already paid
// break the relations that the shared comparison takes for granted.
struct Case {
    const char* name;
    double lines, taxableLines, discountPercent, taxPercent, freight;
    bool taxFreight;
    double subtotal, discount, taxable, tax, total;
};

SE::TotalsInput inputOf(const Case& c)
{
    SE::TotalsInput in;
    in.lines.lines = 2;
    in.lines.subtotal = usd(c.lines);
    in.lines.taxable = usd(c.taxableLines);
    in.discountPercent = c.discountPercent;
    in.taxPercent = c.taxPercent;
    in.freight = usd(c.freight);
    in.storedFreight = usd(c.freight);
    in.taxFreight = c.taxFreight;
    return in;
}

void expectTotals(const Case& c, const SE::Totals& t)
{
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.subtotal, usd(c.subtotal));
    EXPECT_EQ(t.discount, usd(c.discount));
    EXPECT_EQ(t.taxable, usd(c.taxable));
    EXPECT_EQ(t.salesTax, usd(c.tax));
    EXPECT_EQ(t.total, usd(c.total));
    // The total is made of the stored cent amounts, so a posting of them balances.
    EXPECT_EQ(t.total, t.subtotal - t.discount + t.salesTax + t.freight);
    // Holds because inputOf sets no amount paid; a case with a payment needs its own test.
    EXPECT_EQ(t.balanceDue, t.total);
}

} // namespace

TEST(CreditReturnTotals, CreditMemoTaxesEveryLineAsDiscounted)
{
    const Case cases[] = {
        // name                       lines  taxable disc%  tax%  freight taxFr   sub    disc   taxable tax    total
        // The lines less the discount, and the freight in full when it is taxed.
        {"example, freight taxed", 200, 0, 5, 8, 10, true, 200, 10, 200, 16.00, 216.00},
        {"example, freight not taxed", 200, 0, 5, 8, 10, false, 200, 10, 190, 15.20, 215.20},
        {"lines that sum to zero", 0, 0, 0, 10, 10, true, 0, 0, 10, 1.00, 11.00},
        {"no discount, no tax", 125.5, 0, 0, 0, 0, false, 125.5, 0, 125.5, 0, 125.5},
        {"tax rounded half up", 10.10, 0, 0, 8.25, 0, false, 10.10, 0, 10.10, 0.83, 10.93},
        {"negative lines", -40, 0, 0, 10, 0, false, -40, 0, -40, -4, -44},
    };
    // The first row works out as 200 less 10 plus 10 freight, so 200 is taxed at 8% for 16.00, and
    // the total is 200 - 10 + 16 + 10 = 216.00.
    for (const Case& c : cases)
        expectTotals(c, CreditReturnTotals::CreditMemoTotals(inputOf(c)));
}

TEST(CreditReturnTotals, ReturnTaxesTaxableLinesAsDiscounted)
{
    const Case cases[] = {
        // The taxable lines take their own share of the discount (60 less 10%), never the untaxed ones'.
        {"taxable share, no freight", 100, 60, 10, 8, 0, false, 100, 10, 54, 4.32, 94.32},
        {"freight taxed", 100, 60, 10, 8, 20, true, 100, 10, 74, 5.92, 115.92},
        {"only untaxed lines", 100, 0, 10, 8, 0, false, 100, 10, 0, 0, 90},
        {"no discount", 30, 30, 0, 8.25, 0, false, 30, 0, 30, 2.48, 32.48},
        {"discount to the cent", 33.33, 33.33, 15, 0, 5, false, 33.33, 5.00, 28.33, 0, 33.33},
    };
    // In the last row 15% of 33.33 is 4.9995, which rounds to 5.00 before it is subtracted,
    // leaving 28.33; the untaxed freight of 5 brings the total to 33.33.
    for (const Case& c : cases)
        expectTotals(c, CreditReturnTotals::ReturnTotals(inputOf(c)));
}

TEST(CreditReturnTotals, ReturnWhoseLinesSumToZeroHasZeroTotals)
{
    SE::TotalsInput in;
    in.lines.lines = 2;
    in.lines.taxable = usd(0);
    in.discountPercent = 10;
    in.taxPercent = 8;
    // Taxed freight alone would give 1.60 tax and a total of 21.60. A return drops both when its
    // lines sum to zero, while a credit memo still charges them.
    in.freight = usd(20);
    in.storedFreight = usd(20);
    in.taxFreight = true;
    const SE::Totals t = CreditReturnTotals::ReturnTotals(in);
    EXPECT_TRUE(t.zeroSubtotal);
    for (Money m : {t.subtotal, t.discount, t.taxable, t.salesTax, t.total, t.balanceDue})
        EXPECT_EQ(m, Money());
    // The freight is kept though the total is zero, so the sum checked in expectTotals does not
    // hold here.
    EXPECT_EQ(t.freight, usd(20));
}

TEST(CreditReturnTotals, BalanceDueIsTheTotalLessWhatWasPaid)
{
    SE::TotalsInput in;
    in.lines.lines = 1;
    in.lines.subtotal = in.lines.taxable = usd(50);
    in.storedAmountPaid = usd(20);
    EXPECT_EQ(CreditReturnTotals::CreditMemoTotals(in).balanceDue, usd(30));
    EXPECT_EQ(CreditReturnTotals::ReturnTotals(in).balanceDue, usd(30));
}

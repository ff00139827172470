// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesPostingFixture.h"

// Stages four sales documents (invoice, return, sales memo, credit memo) and renders expected
// ledger lines as text to hold against ledgerLines(). Each example writes company settings and the
// tax, item and customer rows first, then the header, and last the detail lines, which need the
// number the header insert returns. That number goes back to the test; nothing is posted here.
// Amounts are typed in, not computed, so changing a line means reworking the subtotal, tax and
// total by hand. All four enter customer C100, so two examples in one test would insert it twice.
QStringList expectedLines(std::initializer_list<std::tuple<const char*, double, double>> lines)
{
    QStringList out;
    // Two fixed decimals make the text comparable: {"1010", 32.5, 0} becomes "1010 D32.50 C0.00".
    // The unused side must be given as 0, and the order of the entries is kept.
    for (const auto& [account, debit, credit] : lines)
        out << QStringLiteral("%1 D%2 C%3").arg(QString::fromLatin1(account), usd(debit).toPlainString(2), usd(credit).toPlainString(2));
    return out;
}

int SalesPostingTest::invoiceExample()
{
    setInvoiceAccounts();
    // Two rates with different accounts make the tax split: on the taxable 100.00, ST1 gives 5.00
    // for 2310 and ST2 gives 2.50 for 2320, together the header's 7.50.
    addTaxGroup(QStringLiteral("ST"),
                {{QStringLiteral("ST1"), 5.0, QStringLiteral("2310")}, {QStringLiteral("ST2"), 2.5, QStringLiteral("2320")}});
    // WIDGET names a sales account but no inventory or cost account, and BOLTS the reverse, so
    // between them the lines cover both item-level and company-level accounts.
    addItem(QStringLiteral("WIDGET"),
            {{"INV ITEM Average Cost", money(8.00)}, {"INV ITEM Sales Account", "4010"}, {"INV ITEM Qty On Hand", 50}});
    addItem(QStringLiteral("BOLTS"), {{"INV ITEM Average Cost", money(1.125)},
                                      {"INV ITEM Inventory Account", "1410"},
                                      {"INV ITEM Cost Of Sales Account", "5010"},
                                      {"INV ITEM Qty On Hand", 100}});
    // The BOLTS line sells 2 BOX, which at 12 to the box is 24 pieces; at 1.125 each they cost
    // 27.00. The 3 widgets cost 24.00.
    addBreak(QStringLiteral("BOLTS"), QStringLiteral("BOX"), 12);
    addBreak(QStringLiteral("WIDGET"), QStringLiteral("EACH"), 1);
    addCustomer(QStringLiteral("C100"));
    const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("105"),
                                {{"AR SALE Tax Group", "ST"},
                                 {"AR SALE Check Acct ID", "1010"},
                                 {"AR SALE Check Number", "5521"},
                                 {"AR SALE Amount Paid", money(32.50)},
                                 {"AR SALE Subtotal", money(125.00)},
                                 {"AR SALE Discount Amount", money(12.50)},
                                 {"AR SALE Taxable Subtotal", money(100.00)},
                                 {"AR SALE Sales Tax", money(7.50)},
                                 {"AR SALE Freight", money(12.50)},
                                 {"AR SALE Total", money(132.50)}});
    addLine(doc, {{"AR SALED Item ID", "WIDGET"},
                  {"AR SALED Qty", 3},
                  {"AR SALED Units", "EACH"},
                  {"AR SALED Item Total", money(60.00)},
                  {"AR SALED Tax", 1}});
    addLine(doc, {{"AR SALED Item ID", "BOLTS"},
                  {"AR SALED Qty", 2},
                  {"AR SALED Units", "BOX"},
                  {"AR SALED Item Total", money(40.00)},
                  {"AR SALED Tax", 1}});
    // A line without an item: it carries its own posting account and a zero cost. Being untaxed,
    // its 25.00 counts in the subtotal of 125.00 but not in the taxable 100.00.
    addLine(doc, {{"AR SALED Row Type", "N"},
                  {"AR SALED Posting Account", "4500"},
                  {"AR SALED Qty", 1},
                  {"AR SALED Item Total", money(25.00)},
                  {"AR SALED Item Cost", money(0)},
                  {"AR SALED Tax", 0}});
    return doc;
}

// Amounts are entered as positive numbers although the document is a return; the type alone marks
// the direction. The total is 110.00 - 10.00 + 6.25 + 7.50 = 113.75.
int SalesPostingTest::returnExample()
{
    setInvoiceAccounts();
    addTaxGroup(QStringLiteral("ST"), {{QStringLiteral("ST1"), 6.25, QStringLiteral("2310")}});
    // Two widgets at 22.50 cost 45.00, the same as that line's item total, while one box of bolts
    // costs 12 x 1.25 = 15.00 against 65.00.
    addItem(QStringLiteral("WIDGET"), {{"INV ITEM Average Cost", money(22.50)}, {"INV ITEM Qty On Hand", 10}});
    addItem(QStringLiteral("BOLTS"), {{"INV ITEM Average Cost", money(1.25)},
                                      {"INV ITEM Inventory Account", "1410"},
                                      {"INV ITEM Cost Of Sales Account", "5010"},
                                      {"INV ITEM Qty On Hand", 100}});
    addBreak(QStringLiteral("BOLTS"), QStringLiteral("BOX"), 12);
    addBreak(QStringLiteral("WIDGET"), QStringLiteral("EACH"), 1);
    // Non-zero starting figures let a test see by how much each one moves, and in which direction.
    addCustomer(QStringLiteral("C100"),
                {{"AR CUST Sales YTD", money(1000)}, {"AR CUST Sales Lifetime", money(5000)}, {"AR CUST Financial Period 1", money(400)}});
    // Here the taxable 100.00 is the subtotal after the discount, and 6.25 percent of it is the
    // tax. No check account or paid amount is given.
    const int doc = addDocument(QStringLiteral("Return"), QStringLiteral("R17"),
                                {{"AR SALE Tax Group", "ST"},
                                 {"AR SALE Subtotal", money(110.00)},
                                 {"AR SALE Discount Amount", money(10.00)},
                                 {"AR SALE Taxable Subtotal", money(100.00)},
                                 {"AR SALE Sales Tax", money(6.25)},
                                 {"AR SALE Freight", money(7.50)},
                                 {"AR SALE Total", money(113.75)}});
    addLine(doc, {{"AR SALED Item ID", "WIDGET"}, {"AR SALED Qty", 2}, {"AR SALED Units", "EACH"}, {"AR SALED Item Total", money(45)}});
    addLine(doc, {{"AR SALED Item ID", "BOLTS"}, {"AR SALED Qty", 1}, {"AR SALED Units", "BOX"}, {"AR SALED Item Total", money(65)}});
    return doc;
}

// The paid amount only fills its header field; the total stays 216.40 whatever is passed. The
// default 100.00 leaves 116.40 open, and 216.40 leaves nothing.
int SalesPostingTest::salesMemoExample(double paid)
{
    using C = CompanySettings::Col;
    setCompany(C::SalesARAcct, "1200");
    setCompany(C::SalesDiscountAcct, "4950");
    setCompany(C::SalesFreightAcct, "4900");
    setCompany(C::SalesSalesAcct, "4000");
    setCompany(C::GLPostByDate, 0);
    addTaxGroup(QStringLiteral("T6"), {{QStringLiteral("SIX"), 6.0, QStringLiteral("2310")}});
    addCustomer(QStringLiteral("C100"), {{"AR CUST Financial Period 1", money(300)}, {"AR CUST Highest Balance", money(400)}});
    // 200.00 - 10.00 = 190.00 is taxed at 6 percent, giving 11.40; with 15.00 freight the total is
    // 216.40.
    const int doc = addDocument(QStringLiteral("Sales Memo"), QStringLiteral("SM7"),
                                {{"AR SALE Tax Group", "T6"},
                                 {"AR SALE Check Acct ID", "1010"},
                                 {"AR SALE Check Number", "5521"},
                                 {"AR SALE Amount Paid", money(paid)},
                                 {"AR SALE Subtotal", money(200.00)},
                                 {"AR SALE Discount Amount", money(10.00)},
                                 {"AR SALE Taxable Subtotal", money(190.00)},
                                 {"AR SALE Sales Tax", money(11.40)},
                                 {"AR SALE Freight", money(15.00)},
                                 {"AR SALE Total", money(216.40)}});
    // Memo lines name a posting account instead of an item, so no item or unit rows are staged.
    // 120.00 + 80.00 must equal the header's subtotal.
    addLine(doc, {{"AR SALED Posting Account", "4000"}, {"AR SALED Item Total", money(120.00)}});
    addLine(doc, {{"AR SALED Posting Account", "4010"}, {"AR SALED Item Total", money(80.00)}});
    return doc;
}

// Sets no company sales account, as both lines name their own.
int SalesPostingTest::creditMemoExample()
{
    using C = CompanySettings::Col;
    setCompany(C::SalesARAcct, "1200");
    setCompany(C::SalesDiscountAcct, "4900");
    setCompany(C::SalesFreightAcct, "4800");
    setCompany(C::GLPostByDate, 0);
    addTaxGroup(QStringLiteral("T8"), {{QStringLiteral("EIGHT"), 8.0, QStringLiteral("2200")}});
    addCustomer(QStringLiteral("C100"));
    // Unlike the sales memo, the tax is on the full 150.00 before the discount: 8 percent is
    // 12.00, and 150.00 - 10.00 + 12.00 + 5.00 = 157.00.
    const int doc = addDocument(QStringLiteral("Credit Memo"), QStringLiteral("1001"),
                                {{"AR SALE Tax Group", "T8"},
                                 {"AR SALE Check Acct ID", "1010"},
                                 {"AR SALE Subtotal", money(150.00)},
                                 {"AR SALE Discount Amount", money(10.00)},
                                 {"AR SALE Taxable Subtotal", money(150.00)},
                                 {"AR SALE Sales Tax", money(12.00)},
                                 {"AR SALE Freight", money(5.00)},
                                 {"AR SALE Total", money(157.00)}});
    addLine(doc, {{"AR SALED Posting Account", "4000"}, {"AR SALED Item Total", money(100.00)}});
    addLine(doc, {{"AR SALED Posting Account", "4010"}, {"AR SALED Item Total", money(50.00)}});
    return doc;
}

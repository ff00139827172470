// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesPostingFixture.h"
#include "platform/db/Transaction.h"

using namespace SalesPosting;

// What a posting reads of a document, the rows it names found as the program finds them: IDs without
// letter case or surrounding blanks, the company's default tax group by code or by name, an item's
// break quantity per unit. On a server it is one read, in process the readers one by one; both must
// give the same inputs.
class PostingReadTest : public SalesPostingTest {
protected:
    void SetUp() override
    {
        SalesPostingTest::SetUp();
        setInvoiceAccounts();
        addCustomer(QStringLiteral("C100"), {{"AR CUST Sales Account", "4010"}});
        addItem(QStringLiteral("BOLTS"), {{"INV ITEM Average Cost", money(2.00)}, {"INV ITEM Sales Account", "4020"}});
        addItem(QStringLiteral("NUTS"), {{"INV ITEM Average Cost", money(0.50)}});
        addBreak(QStringLiteral("BOLTS"), QStringLiteral("BOX"), 12);
        addTaxGroup(QStringLiteral("TWO"), {{QStringLiteral("A"), 5.0, QStringLiteral("2310")}, {QStringLiteral("B"), 2.5, QVariant()}});
        setCompany(CompanySettings::Col::SalesSalesTax, QStringLiteral("Group TWO"));
    }

    std::optional<Inputs> read(Kind kind, int doc)
    {
        Transaction t(db(), Transaction::Mode::Immediate);
        return readPosting(db(), kind, doc, CompanySettings::readOrEmpty(db()));
    }

    static QStringList itemsOf(const Inputs& in)
    {
        QStringList out;
        for (auto it = in.items.cbegin(); it != in.items.cend(); ++it)
            out << (it.key() + QStringLiteral("=")
                    + (it->has_value() ? (*it)->id + QLatin1Char(' ') + (*it)->averageCost.toPlainString(2) : QStringLiteral("none")));
        out.sort();
        return out;
    }

    static QStringList taxesOf(const Inputs& in)
    {
        QStringList out;
        for (const Tax& t : in.taxes)
            out << QStringLiteral("%1 %2 %3").arg(t.id).arg(t.percent).arg(t.account);
        return out;
    }
};

TEST_P(PostingReadTest, TheDocumentAndTheRowsItNames)
{
    const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"),
                                {{"AR SALE Customer ID", " c100 "}, {"AR SALE Sales Tax", money(0.76)}, {"AR SALE Total", money(10.76)}});
    addLine(doc, {{"AR SALED Item ID", " bolts "}, {"AR SALED Units", "box"}, {"AR SALED Qty", 2}, {"AR SALED Item Total", money(4)}});
    addLine(doc, {{"AR SALED Item ID", "NUTS"}, {"AR SALED Units", ""}, {"AR SALED Qty", 3}, {"AR SALED Item Total", money(3)}});
    addLine(doc, {{"AR SALED Item ID", "SCREWS"}, {"AR SALED Units", "BOX"}, {"AR SALED Qty", 1}, {"AR SALED Item Total", money(2)}});
    addLine(doc, {{"AR SALED Row Type", "N"}, {"AR SALED Posting Account", "4900"}, {"AR SALED Item Total", money(1)}});

    const std::optional<Inputs> in = read(Kind::Invoice, doc);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->doc.number, doc);
    EXPECT_EQ(in->doc.customerId, QStringLiteral("c100"));
    EXPECT_EQ(in->doc.salesTax, usd(0.76));
    EXPECT_EQ(in->postingDate, QDate(2024, 3, 15));
    QStringList lineItems;
    for (const DocumentLine& l : in->lines)
        lineItems << l.itemId + QLatin1Char('/') + l.units;
    EXPECT_EQ(lineItems, (QStringList{"bolts/box", "NUTS/", "SCREWS/BOX", "/"}));
    EXPECT_EQ(in->breakQty, (QList<double>{12, 1, 1, 1}));
    EXPECT_EQ(itemsOf(*in), (QStringList{"NUTS=NUTS 0.50", "SCREWS=none", "bolts=BOLTS 2.00"}));
    ASSERT_TRUE(in->customerSalesAccount);
    EXPECT_EQ(*in->customerSalesAccount, QStringLiteral("4010"));
    EXPECT_EQ(in->taxGroup, QStringLiteral("TWO"));
    EXPECT_EQ(taxesOf(*in), (QStringList{"A 5 2310", "B 2.5 "}));
}

// What each kind reads besides the document: no customer for a credit memo, stock only for goods that
// move, taxes only for a document that carries tax. No document, no inputs.
TEST_P(PostingReadTest, WhatEachKindReads)
{
    struct Case {
        Kind kind;
        const char* type;
        double tax;
        bool customer;
        bool stock;
        const char* group;
    };
    const Case cases[] = {
        {Kind::Invoice, "Invoice", 0, true, true, ""},
        {Kind::SalesMemo, "Sales Memo", 0.76, true, false, "TWO"},
        {Kind::CreditMemo, "Credit Memo", 0.76, false, false, "TWO"},
        {Kind::Return, "Return", 0.76, true, true, "TWO"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int doc = addDocument(QString::fromLatin1(c.type), QStringLiteral("K%1").arg(++n),
                                    {{"AR SALE Sales Tax", money(c.tax)}, {"AR SALE Tax Group", "TWO"}});
        addLine(doc, {{"AR SALED Item ID", "BOLTS"}, {"AR SALED Units", "BOX"}, {"AR SALED Qty", 1}});
        const std::optional<Inputs> in = read(c.kind, doc);
        ASSERT_TRUE(in) << c.type;
        EXPECT_EQ(in->customerSalesAccount.has_value(), c.customer) << c.type;
        EXPECT_EQ(in->items.contains(QStringLiteral("BOLTS")), c.stock) << c.type;
        EXPECT_EQ(in->breakQty, c.stock ? QList<double>{12} : QList<double>{}) << c.type;
        EXPECT_EQ(in->taxGroup, QString::fromLatin1(c.group)) << c.type;
        EXPECT_EQ(in->taxes.size(), c.tax > 0 ? 2 : 0) << c.type;
    }
    EXPECT_FALSE(read(Kind::Invoice, 99999));
}

TORVIK_ON_EVERY_BACKEND(PostingReadTest);

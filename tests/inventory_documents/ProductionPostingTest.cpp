// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InventoryDocumentsFixture.h"

#include "posting/LedgerMessages.h"

#include <limits>

namespace {

class ProductionPostingTest : public InventoryDocumentsTest {
protected:
    // An assembly of 3 P and 2 of the sub-assembly S, which holds 4 Q: a two-level bill.
    void twoLevelAssembly()
    {
        addItem(QStringLiteral("A"), 4, usd(10.00), QStringLiteral("Assembly"));
        addItem(QStringLiteral("S"), 5, usd(7.00), QStringLiteral("Assembly"));
        addItem(QStringLiteral("P"), 50, usd(1.50));
        addItem(QStringLiteral("Q"), 20, usd(0.25));
        addContent(QStringLiteral("A"), QStringLiteral("P"), 3);
        addContent(QStringLiteral("A"), QStringLiteral("S"), 2);
        addContent(QStringLiteral("S"), QStringLiteral("Q"), 4);
    }
    QStringList history()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [INV HIST Document No], [INV HIST Type], [INV HIST Date], [INV HIST Item ID], "
                                      "[INV HIST Quantity], [INV HIST Cost] FROM [INV History] ORDER BY [INV HIST ID]")))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.value(0).toString(), r.value(1).toString(), DbValue::toDate(r.value(2)).toString(Qt::ISODate),
                            r.value(3).toString(), QString::number(r.value(4).toDouble()), Money::fromVariant(r.value(5)).toPlainString(2));
        return out;
    }
};

TEST_P(ProductionPostingTest, BuildsTheAssemblyAndConsumesItsComponentsThroughTheLevels)
{
    twoLevelAssembly();
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
    ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));

    // Built at what its components go out at, not at the line's 12.50: one A takes 3 P at 1.50 and,
    // through S, 8 Q at 0.25, so 6.50; (2 x 6.50 + 4 x 10.00) / 6 = 8.8333..., to the ten-thousandth.
    EXPECT_EQ(stock(QStringLiteral("A")), (Stock{6, usd(8.8333), usd(6.50)}));
    EXPECT_EQ(stock(QStringLiteral("P")), (Stock{44, usd(1.50), usd(1.50)}));
    EXPECT_EQ(stock(QStringLiteral("Q")), (Stock{4, usd(0.25), usd(0.25)}));
    EXPECT_EQ(stock(QStringLiteral("S")), (Stock{5, usd(7.00), usd(7.00)})) << "a sub-assembly is built through, not consumed";
    EXPECT_EQ(history(), (QStringList{"5031524 Production 2024-03-15 P -6 1.50", "5031524 Production 2024-03-15 Q -16 0.25"}));
    EXPECT_EQ(count(QStringLiteral("SELECT [INV PRO Posted YN] FROM [INV Production]")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
}

// A service in the bill (the hours of putting it together) has no stock: the build leaves its quantity
// on hand as it was, while its cost goes into the assembly's as any component's does.
TEST_P(ProductionPostingTest, AServiceInTheBillHasNoStockToTake)
{
    addItem(QStringLiteral("A"), 0, usd(0), QStringLiteral("Assembly"));
    addItem(QStringLiteral("P"), 50, usd(1.50));
    addItem(QStringLiteral("LABOR"), 0, usd(20.00), QStringLiteral("Service"));
    addContent(QStringLiteral("A"), QStringLiteral("P"), 2);
    addContent(QStringLiteral("A"), QStringLiteral("LABOR"), 0.5);
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("A"), 4, usd(0), usd(0));
    ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));
    // One A takes 2 P at 1.50 and half an hour at 20.00: 13.00.
    EXPECT_EQ(stock(QStringLiteral("A")), (Stock{4, usd(13.00), usd(13.00)}));
    EXPECT_EQ(stock(QStringLiteral("P")), (Stock{42, usd(1.50), usd(1.50)}));
    EXPECT_EQ(stock(QStringLiteral("LABOR")), (Stock{0, usd(20.00), usd(20.00)}));
}

// A new assembly, entered at no cost as the production window takes it from the item, comes into stock
// at the cost of what it takes out: the stock's value stays what it was, to the cent, and the line
// keeps the cost it was posted at.
TEST_P(ProductionPostingTest, ANewAssemblyIsBuiltAtTheCostOfItsComponents)
{
    addItem(QStringLiteral("DESK"), 0, Money(), QStringLiteral("Assembly"));
    addItem(QStringLiteral("LEG"), 20, usd(1.25));
    addItem(QStringLiteral("TOP"), 5, usd(4.10));
    addItem(QStringLiteral("SCREW"), 100, usd(0.0333));
    addContent(QStringLiteral("DESK"), QStringLiteral("LEG"), 4);
    addContent(QStringLiteral("DESK"), QStringLiteral("TOP"), 1);
    addContent(QStringLiteral("DESK"), QStringLiteral("SCREW"), 12);
    const auto value = [&] {
        Money v;
        for (const QString& id : {QStringLiteral("DESK"), QStringLiteral("LEG"), QStringLiteral("TOP"), QStringLiteral("SCREW")})
            v += stock(id).average.times(stock(id).onHand);
        return v;
    };
    const Money before = value();
    const QStringList ledger = CompanyRows::ledgerLines(db());
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("DESK"), 3, Money(), Money());
    ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));

    // Three desks take 15.00 of legs, 12.30 of tops and 1.20 of screws (100 at 0.0333 were 3.33 of
    // stock, the 64 left are 2.13): 28.50, one desk 9.50.
    EXPECT_EQ(stock(QStringLiteral("DESK")), (Stock{3, usd(9.50), usd(9.50)}));
    EXPECT_EQ(stock(QStringLiteral("LEG")), (Stock{8, usd(1.25), usd(1.25)}));
    EXPECT_EQ(stock(QStringLiteral("TOP")), (Stock{2, usd(4.10), usd(4.10)}));
    EXPECT_EQ(stock(QStringLiteral("SCREW")), (Stock{64, usd(0.0333), usd(0.0333)}));
    EXPECT_EQ(value().roundedHalfUp(2), before.roundedHalfUp(2)) << "the stock is valued as before the build";
    const QSqlRecord line = db().recordOf(QStringLiteral("SELECT [INV PROD Cost], [INV PROD Ext Cost] FROM [INV Production Detail]"));
    EXPECT_EQ(Money::fromVariant(line.value(0)), usd(9.50));
    EXPECT_EQ(Money::fromVariant(line.value(1)), usd(28.50));
    EXPECT_EQ(CompanyRows::ledgerLines(db()), ledger) << "components and assembly are both stock: the ledger's inventory stays as it is";
}

TEST_P(ProductionPostingTest, AverageCostRules)
{
    struct Case {
        const char* name;
        double onHand;
        double average;
        double n;
        double cost;
        double extended;
        double newOnHand;
        double newAverage;
    };
    const Case cases[] = {
        {"no stock: the extended cost over the quantity", 0, 9.00, 3, 3.3333, 10.00, 3, 3.3333},
        {"negative stock counts as none", -2, 9.00, 4, 2.50, 10.00, 2, 2.50},
        {"nothing built on no stock takes the unit cost", 0, 9.00, 0, 4.125, 0, 0, 4.125},
        {"kept to the ten-thousandth, as every average", 1, 1.00, 1, 1.03, 1.03, 2, 1.015},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QStringLiteral("KIT%1").arg(++n);
        addItem(item, c.onHand, usd(c.average), QStringLiteral("Assembly"));
        const int doc = addProduction(QDate(2024, 3, 15), QStringLiteral("P%1").arg(n));
        addProductionLine(doc, item, c.n, usd(c.cost), usd(c.extended));
        ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));
        EXPECT_DOUBLE_EQ(stock(item).onHand, c.newOnHand);
        EXPECT_EQ(stock(item).average, usd(c.newAverage));
    }
}

TEST_P(ProductionPostingTest, ConsumesTheBillAsItStandsAtPosting)
{
    twoLevelAssembly();
    Inventory_Module::FlattenAssemblies(db());
    // Edited after the production window last flattened: posting takes the new contents.
    db().exec(QStringLiteral("UPDATE [INV KIT Items] SET [INV KIT Qty] = 1 WHERE [INV KIT Sub Item ID] = 'P'"));
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
    ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P")).onHand, 48);
}

TEST_P(ProductionPostingTest, RefusalsChangeNothing)
{
    twoLevelAssembly();
    const QString title = QStringLiteral("Post Invoice Error");
    struct Refusal {
        const char* name;
        std::function<int()> make;
        QString message;
        QString title;
    };
    const QList<Refusal> refusals = {
        {"closed period",
         [&] {
             setCompany(CompanySettings::Col::PeriodClosed(3), 1);
             const int doc = addProduction(QDate(2024, 3, 15), QStringLiteral("R1"));
             addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
             return doc;
         },
         LedgerMessages::kClosedPeriod, title},
        {"no date",
         [&] {
             setCompany(CompanySettings::Col::PeriodClosed(3), 0);
             const int doc = addProduction(QDate(), QStringLiteral("R2"));
             addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
             return doc;
         },
         QStringLiteral("The date [] is not a valid date."), QStringLiteral("Error")},
        {"an assembly not in the list",
         [&] {
             const int doc = addProduction(QDate(2024, 3, 15), QStringLiteral("R3"));
             addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
             addProductionLine(doc, QStringLiteral("NOPE"), 1, usd(1.00), usd(1.00));
             return doc;
         },
         QStringLiteral("The item \"NOPE\" of this production is not in the item list."), title},
        {"an assembly's stock valued past the range",
         [&] {
             addItem(QStringLiteral("HOARD"), 1e7, usd(1e8), QStringLiteral("Assembly"));
             const int doc = addProduction(QDate(2024, 3, 15), QStringLiteral("R5"));
             addProductionLine(doc, QStringLiteral("HOARD"), 1, usd(1.00), usd(1.00));
             return doc;
         },
         LedgerMessages::kAmountOutOfRange, title},
        {"an extended cost that with the stock's value passes the range",
         [&] {
             // An assembly without a bill of materials is built at the line's own cost.
             addItem(QStringLiteral("LONE"), 4, usd(10.00), QStringLiteral("Assembly"));
             const int doc = addProduction(QDate(2024, 3, 15), QStringLiteral("R6"));
             addProductionLine(doc, QStringLiteral("LONE"), 1, usd(1.00), Money::fromUnits(std::numeric_limits<std::int64_t>::max() - 1));
             return doc;
         },
         LedgerMessages::kAmountOutOfRange, title},
        {"a component no longer in the list",
         [&] {
             addContent(QStringLiteral("S"), QStringLiteral("Gone"), 1);
             const int doc = addProduction(QDate(2024, 3, 15), QStringLiteral("R4"));
             addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
             return doc;
         },
         QStringLiteral("The item \"Gone\" of this production is not in the item list."), title},
        {"missing document", [] { return 999; }, QStringLiteral("Production document # 999 was not found."), title},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const int doc = r.make();
        const QString before = snapshot();
        MessageScript script;
        script.expect(r.message, r.title);
        const Inventory_Module::PostingOutcome out = Inventory_Module::PostProduction2(db(), doc);
        EXPECT_FALSE(out);
        NoticeBox::show(out.notices); // as the window does
        script.verify();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_P(ProductionPostingTest, APostedDocumentIsNotPostedAgain)
{
    twoLevelAssembly();
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("A"), 1, usd(12.50), usd(12.50));
    ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));
    const QString once = snapshot();
    MessageScript script;
    script.expect(QStringLiteral("Duplicate Posting is not allowed"), QStringLiteral("Post Invoice Error"));
    const Inventory_Module::PostingOutcome again = Inventory_Module::PostProduction2(db(), doc);
    EXPECT_FALSE(again);
    NoticeBox::show(again.notices);
    EXPECT_EQ(snapshot(), once);
}

TEST_P(ProductionPostingTest, AFailureAtAnyWriteUndoesThePosting)
{
    twoLevelAssembly();
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
    addProductionLine(doc, QStringLiteral("S"), 1, usd(7.00), usd(7.00));
    const int writes = countWrites([&] { return Inventory_Module::PostProduction2(db(), doc); });
    EXPECT_EQ(writes, 1 + (1 + 2 * 2) + (1 + 2)); // the claim; each assembly, then each component and its history row
    expectEveryFailureUndone(writes, [&] { return Inventory_Module::PostProduction2(db(), doc); });
    EXPECT_TRUE(Inventory_Module::PostProduction2(db(), doc));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("Q")).onHand, 0);
}

// A production posting at one desk and an item delete at another: whichever holds the component first
// finishes first, and the other sees what it did.
TEST_P(ProductionPostingTest, AComponentDeletedAtAnotherDeskIsWaitedForEitherWay)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    twoLevelAssembly();
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 6 WHERE [INV ITEM Id] = 'P'"));
    const int first = addProduction(QDate(2024, 3, 15), QStringLiteral("D1"));
    addProductionLine(first, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
    // The posting holds P while it is open: the delete waits, then finds P used up by it, with history.
    const QString deleteAfterPosting = raceWithOpenWork(
        [&](Database& poster) { ASSERT_TRUE(Inventory_Module::PostProduction2(poster, first)); },
        [](Database& d) { return Inventory_Module::DeleteItem(d, QStringLiteral("P")).value_or(QStringLiteral("deleted")); });
    EXPECT_EQ(deleteAfterPosting.toStdString(), "This item cannot be deleted: it has movements in the item history.");
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("P")).onHand, 0);

    // Taken out of the assembly and deleted at the other desk while a build of it is posted here: the
    // posting waits for the delete and refuses, with nothing built.
    addItem(QStringLiteral("Z"));
    addContent(QStringLiteral("A"), QStringLiteral("Z"), 1);
    const int second = addProduction(QDate(2024, 3, 15), QStringLiteral("D2"));
    addProductionLine(second, QStringLiteral("A"), 1, usd(12.50), usd(12.50));
    const Stock assembly = stock(QStringLiteral("A"));
    const qlonglong movements = count(QStringLiteral("SELECT COUNT(*) FROM [INV History]"));
    const QString postingAfterDelete = raceWithOpenWork(
        [](Database& desk) {
            desk.exec(QStringLiteral("DELETE FROM [INV KIT Items] WHERE [INV KIT Sub Item ID] = 'Z'"));
            ASSERT_EQ(Inventory_Module::DeleteItem(desk, QStringLiteral("Z")), std::nullopt);
        },
        [second](Database& d) {
            const Inventory_Module::PostingOutcome out = Inventory_Module::PostProduction2(d, second);
            return out ? QStringLiteral("posted") : out.notices.list.value(0).text;
        });
    EXPECT_EQ(postingAfterDelete.toStdString(), "The item \"Z\" of this production is not in the item list.");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Items] WHERE [INV ITEM Id] = 'Z'")), 0);
    EXPECT_EQ(stock(QStringLiteral("A")), assembly);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV History]")), movements);
    EXPECT_EQ(count(QStringLiteral("SELECT [INV PRO Posted YN] FROM [INV Production] WHERE [INV PRO Document No] = ?"), {second}), 0);
}

// A close saved at another workstation after the window's checks, as the posting begins: the posting
// tests the period in its transaction and is refused, with no stock built or consumed and no history.
TEST_P(ProductionPostingTest, APeriodClosedAsThePostingBeginsIsRefused)
{
    twoLevelAssembly();
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
    expectRefusedByACloseAsItBegins(3, [&] { return Inventory_Module::PostProduction2(db(), doc); });
}

// A close saved while a production is being posted waits for its commit: the build and its history are
// in the period before the close, never after it.
TEST_P(ProductionPostingTest, ACloseWaitsForAProductionInFlight)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server"; // on SQLite the posting holds the whole company from its start
    twoLevelAssembly();
    const int doc = addProduction();
    addProductionLine(doc, QStringLiteral("A"), 2, usd(12.50), usd(25.00));
    EXPECT_TRUE(closeWaitsForThePosting(3, [&] { return Inventory_Module::PostProduction2(db(), doc); }));
    EXPECT_TRUE(periodClosed(3));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")).onHand, 6);
    EXPECT_EQ(history().size(), 2);
}

TORVIK_ON_EVERY_BACKEND(ProductionPostingTest);

} // namespace

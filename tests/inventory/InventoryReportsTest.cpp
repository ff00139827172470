// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The transaction history report end to end, and every inventory template expanded by the report engine
// over a small company: a template that does not parse or names a missing column fails here.
#include "InventoryFixture.h"
#include "inventory/InventoryMenuEntries.h"
#include "inventory/TransactionHistoryRun.h"
#include "inventory/engine/TransactionHistoryReport.h"
#include "platform/db/ResourceFiles.h"
#include "platform/ui/MenuDispatch.h"
#include "support/ShippedReports.h"

#include <QRegularExpression>
#include <optional>

// Every test here starts from an empty company and calls seed() itself if it needs data, since the
// menu test needs none.
class InventoryReportsTest : public InventoryTest {
protected:
    // The figures are chosen so that each report shows values that can be worked out by hand; the
    // expected strings in the tests depend on them, so a change here must be carried through to
    // those.
    void seed()
    {
        db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Company Name]) VALUES ('NW', 'Torvik Test Co')"));
        // These literals bypass money(), so they are in ten-thousandths: 40000 is $4.00 and 199900
        // is $19.99. With 2.5 on hand the stock is worth 2.5 x 4 = $10.00, and a reorder quantity
        // of 10 leaves 7.5 to buy.
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Type], [INV ITEM Qty On Hand], "
                                 "[INV ITEM Average Cost], [INV ITEM Reorder Qty], [INV ITEM Price], [INV ITEM Unit]) "
                                 "VALUES ('W-1', 'Widget', 'Sales', 2.5, 40000, 10, 199900, 'Each')"));
        // Three kits at $10.00 are worth $30.00, which with the widget's $10.00 makes the $40.00
        // expected of the stock status.
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Type], [INV ITEM Qty On Hand], "
                                 "[INV ITEM Average Cost]) VALUES ('KIT', 'Kit', 'Assembly', 3, 100000)"));
        db().exec(QStringLiteral(
            "INSERT INTO [INV KIT Items] ([INV KIT Item ID], [INV KIT Sub Item ID], [INV KIT Qty]) VALUES ('KIT', 'W-1', 4)"));
        addBreak(QStringLiteral("W-1"), QStringLiteral("Case"), 12, 2, 24, true);
        const QDate d(2025, 3, 1);
        // The two lines are equal on purpose. A step that merged duplicates, such as a plain
        // UNION, would give four rows instead of five and a net quantity of -4 instead of -9.
        const qlonglong inv = addSale(QStringLiteral("INV-1"), QStringLiteral("Invoice"), d);
        addSaleLine(inv, QStringLiteral("W-1"), 5, 12);
        addSaleLine(inv, QStringLiteral("W-1"), 5, 12);
        // Received is 0 on the return and below the ordered quantity on the receiving, so using
        // the wrong column for either type changes the total: -3 and +8 are expected.
        addPurchaseLine(addPurchase(QStringLiteral("RMA-1"), QStringLiteral("RMA"), d), QStringLiteral("W-1"), 3, 0, 5);
        addPurchaseLine(addPurchase(QStringLiteral("REC-1"), QStringLiteral("Receiving"), d), QStringLiteral("W-1"), 10, 8, 5);
        addMovement(QStringLiteral("PRO-1"), QStringLiteral("Production"), d, QStringLiteral("W-1"), -4, 4);
    }

    // With the anchors taken out, neighbouring values become plain running text, so a test can
    // look for "W-1 Widget" although the two come from separate fields.
    QString expand(const QString& file)
    {
        ShippedReports::Run run;
        // A fixed day, later than the seeded documents of March 2025, keeps the output independent
        // of the date on which the test runs.
        run.today = QDate(2025, 12, 31);
        run.noPrompts = true;
        // What a reader sees: every value stands in an anchor of its own.
        return ShippedReports::expand(db(), file, run).remove(QRegularExpression(QStringLiteral("<a name=\"[^\"]*\">|</a>")));
    }
};

TEST_P(InventoryReportsTest, TransactionHistoryGathersEveryMovementAndLeavesNothingBehind)
{
    seed();
    // Held in an optional so that it can be ended partway through, before the test puts its own
    // message handler in place.
    std::optional<MessageScript> script(std::in_place);
    QString html;
    bool tableDuringRun = false;
    auto other = company_->openSecondConnection();
    // The work table exists only while the callback runs, so everything about its rows must be
    // checked inside, and the page must be expanded there too.
    EXPECT_TRUE(TransactionHistoryReport::Run(db(), [&](const QString& templateFile) {
        EXPECT_EQ(templateFile, QStringLiteral("Transaction_History.htm"));
        tableDuringRun = db().relationExists(QStringLiteral("qryInventoryTransactions"));
        // Another workstation does not see this one's work table.
        EXPECT_FALSE(other->relationExists(QStringLiteral("qryInventoryTransactions")));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [qryInventoryTransactions]")), 5) << "equal invoice lines are two rows";
        // The cost of 5 is stored as 50000 and takes the minus sign of goods going out.
        EXPECT_EQ(scalar(QStringLiteral("SELECT [Cost] FROM [qryInventoryTransactions] WHERE [Doc #] = 'RMA-1'")), -50000);
        EXPECT_EQ(text(QStringLiteral("SELECT [Qty] FROM [qryInventoryTransactions] WHERE [Doc #] = 'REC-1'")).toDouble(), 8.0);
        html = expand(templateFile);
    }));
    // Without this, the next check would also pass if the table had never been built.
    EXPECT_TRUE(tableDuringRun);
    EXPECT_FALSE(db().relationExists(QStringLiteral("qryInventoryTransactions")));
    EXPECT_TRUE(html.contains(QStringLiteral("Torvik Test Co")));
    EXPECT_TRUE(html.contains(QStringLiteral("W-1 Widget")));
    EXPECT_TRUE(html.contains(QStringLiteral("RMA-1")));
    EXPECT_TRUE(html.contains(QStringLiteral("($12.00)")));
    EXPECT_TRUE(html.contains(QStringLiteral("-9"))) << "net quantity -5 -5 -3 +8 -4";
    EXPECT_FALSE(html.contains(QStringLiteral("<field")));

    // A run whose build fails leaves nothing behind either, and runs no report.
    db().execDdl(QStringLiteral("DROP TABLE [AR Sales Detail]"));
    // The table is put back under its name but without the item, quantity and cost columns, so the
    // build fails on a missing column, not on a missing table.
    db().execDdl(QStringLiteral("CREATE TABLE [AR Sales Detail] ([AR SALED Document #] INTEGER)"));
    script.reset();
    QList<Messages::Message> shown;
    const Messages::Handler previous = Messages::setHandler([&](const Messages::Message& m) {
        shown << m;
        return Messages::Answer::Ok;
    });
    bool ran = false;
    EXPECT_FALSE(TransactionHistoryReport::Run(db(), [&](const QString&) { ran = true; }));
    // Put back before the checks, because the handler refers to the local list and the ASSERT
    // below can leave the function early.
    Messages::setHandler(previous);
    EXPECT_FALSE(ran);
    // Must stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("The following unexpected error has occurred:")));
    EXPECT_FALSE(db().relationExists(QStringLiteral("qryInventoryTransactions")));
}

TEST_P(InventoryReportsTest, EveryInventoryTemplateExpands)
{
    seed();
    MessageScript script;
    // Each case lists text the page must contain. Most amounts are worked out from seed(), so they
    // test the template's arithmetic as well as its field names.
    struct Case {
        const char* file;
        QStringList shows;
    } cases[] = {
        {"Item_List_Detail.htm", {"Item List Detail", "W-1", "$19.99", "2 items"}},
        {"Item_List_Summary.htm", {"Item List Summary", "Widget", "Kit"}},
        {"Price_List.htm", {"Price List", "Case", "$24.00"}},
        {"Stock_status.htm", {"Stock Status", "$10.00", "$40.00"}},
        {"Physical_Inventory_List.htm", {"Physical Inventory List", "2.5"}},
        {"Assemblies_in_Inventory.htm", {"Assemblies in Inventory", "KIT", "$30.00"}},
        {"Assembly_Report.htm", {"Assembly Report", "KIT Kit", "Widget"}},
        {"Purchase_Advice.htm", {"Purchase Advice", "W-1", "7.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        // A missing template ends the whole test here, while wrong contents are only recorded and
        // the loop goes on to the next file.
        ASSERT_TRUE(ResourceFiles::exists(QStringLiteral("Reports/") + file));
        const QString html = expand(file);
        EXPECT_TRUE(html.contains(QStringLiteral("Torvik Test Co")));
        EXPECT_FALSE(html.contains(QStringLiteral("<field")));
        for (const QString& s : c.shows)
            EXPECT_TRUE(html.contains(s)) << s.toStdString();
    }
}

// Checks that the entries can be reached once they are installed; none of them is triggered. The
// runner set first does nothing.
TEST_P(InventoryReportsTest, MenuOpensTheItemWindowAndRunsTheHistory)
{
    MenuDispatch::setReportRunner([](const QString&) {});
    InventoryMenuEntries::Install();
    // The plain report items (price list, stock status, ...) are the frame's, from their templates.
    for (const char* item : {"mnuInventoryItems", "mnuInventoryInventoryItems", "mnuTransactionHistory"})
        EXPECT_TRUE(MenuDispatch::available(QString::fromLatin1(item))) << item;
    // The runner belongs to MenuDispatch and not to this test, so it is cleared to keep it from
    // reaching the tests that follow.
    MenuDispatch::setReportRunner({});
}

TORVIK_ON_EVERY_BACKEND(InventoryReportsTest);

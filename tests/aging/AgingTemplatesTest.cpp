// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The aging templates expanded by the report engine over a small book, and the menu items that run them.
#include "AgingFixture.h"

#include "customers/CustomerMenuEntries.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MenuDispatch.h"
#include "purchasing/PurchasingMenuEntries.h"
#include "purchasing/engine/AgedPayables.h"
#include "receivables/ReceivablesMenuEntries.h"
#include "receivables/engine/AgedReceivables.h"
#include "reports/RunReport.h"
#include "support/ShippedReports.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Follows the aged receivables and payables reports from stored documents to rendered HTML. SetUp
// books two customers and one vendor with balances small enough to add up by hand; the tests build
// work tables from these, one of them adding a much larger book, and render the templates over the
// tables. pageOf renders a template either from a finished table or through a WorkTableBatches,
// whose callbacks write more rows while the page is being read, so that the two pages can be
// compared as text. The last test goes through MenuDispatch, whose report runner outlives the test
// and has to be put back.
class AgingTemplatesTest : public AgingTest {
protected:
    void SetUp() override
    {
        AgingTest::SetUp();
        // The receivables detail case looks for this name on its page, so the two texts must stay
        // the same.
        db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Company Name] = 'Torvik Test Co'"));
        addCustomer(QStringLiteral("C100"));
        addCustomer(QStringLiteral("C200"));
        // C100 owes 1,000 - 700 = 300. The paid amount on the invoice and the receipt applied on
        // line level below describe the same 700, so changing one means changing the other.
        const int inv = addSale(
            {.type = "Invoice", .ext = "INV-1", .party = "C100", .date = {2024, 4, 10}, .total = usd(1000), .paid = usd(700)});
        applyReceipt(addReceipt({.checkNo = "CHK-1", .party = "C100", .date = {2024, 6, 25}, .amount = usd(700)}), inv, usd(700));
        // C200 owes 250 + 40 = 290, and both customers together 300 + 290 = 590, the grand total
        // the receivables pages must show.
        addSale({.type = "Invoice", .ext = "INV-2", .party = "C200", .date = {2024, 6, 20}, .total = usd(250)});
        addSale({.type = "Beginning Balance", .ext = "BB-2", .party = "C200", .date = {2023, 12, 1}, .total = usd(40)});

        addVendor(QStringLiteral("V100"));
        // V100 is owed 600 - 100 - 25 = 475: the payment is applied to the voucher, while the
        // credit memo stays unapplied and still lowers the balance.
        const int vou = addPurchase({.type = "Voucher", .ext = "VOU-1", .party = "V100", .date = {2024, 6, 15}, .total = usd(600)});
        applyVendorPayment(addVendorPayment({.checkNo = "501", .party = "V100", .date = {2024, 6, 28}, .amount = usd(100)}), vou, usd(100));
        addVendorPayment({.type = "Credit Memo",
                          .checkNo = "CM POCM-1",
                          .party = "V100",
                          .date = {2024, 6, 29},
                          .amount = usd(25),
                          .unapplied = usd(25)});
    }
};

TEST_P(AgingTemplatesTest, EachAgingTemplateShowsThePartiesAndTheirColumns)
{
    // One build serves both the detail and the summary template of its side, so both tables are
    // written before the cases run. A failed build ends the test here rather than as a list of
    // missing texts.
    ASSERT_TRUE(Sales_Module::BuildAgedReceivables(db()).ok);
    ASSERT_TRUE(Purchasing_Module::BuildAgedPayables(db()).ok);
    const struct {
        const char* file;
        QStringList shows;
        QStringList hides;
    } cases[] = {
        {"Aged_Receivable_Detail.htm",
         {"Torvik Test Co", "Aged Receivables Detail", "0 - 30 days", "31 - 60 days", "61 - 90 days", "Over 90 days", "Customer C100",
          "INV-1", "Applied to INV-1", "($700.00)", "4/10/2024", "Total <a name=\"C100\">", "$300.00", "Customer C200", "BB-2", "$290.00",
          "$590.00"},
         {"INV-3"}},
        {"Aged_Receivable_Summary.htm",
         {"Aged Receivables Summary", "0 - 30 days", "Customer C100", "$300.00", "Customer C200", "$290.00", "$250.00", "$590.00"},
         {"INV-1"}},
        {"aged_payable_detail.htm",
         {"Aged Payables Detail", "0 - 10 days", "11 - 20 days", "21 - 30 days", "Over 30 days", "Vendor V100", "VOU-1", "($100.00)",
          "CM POCM-1", "Unapplied", "($25.00)", "$475.00"},
         {}},
        {"Aged_Payable_Summary.htm", {"Aged Payables Summary", "Vendor V100", "$475.00", "11 - 20 days"}, {"VOU-1"}},
    };
    // Amounts that reduce a balance are expected in parentheses, such as ($700.00) for the
    // receipt. The summaries must hide document numbers: INV-1 and VOU-1 belong to the detail
    // pages only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ShippedReports::Run run;
        // The ages depend on the day of the report, so it is fixed; with the real date the
        // documents would move to other columns as time passes.
        run.today = kToday;
        run.noPrompts = true;
        ShippedReports::expectShows(ShippedReports::expand(db(), QString::fromLatin1(c.file), run), c.shows, c.hides);
    }
}

// The page of a template at `path`, its work table written whole or batch by batch.
QString pageOf(Database& db, const QString& path, const WorkTableBatches* batches, const QDate& today)
{
    clsReport report;
    report.setConnection(&db);
    report.setFilename(path);
    report.setToday(today);
    // A null pointer means the work table is already complete. Otherwise the batches must outlive
    // Parse, which calls them while it reads.
    report.setBatches(batches);
    report.Parse();
    EXPECT_FALSE(report.parseFailed()) << path.toStdString();
    return report.mainHtml();
}

// Written batch by batch as the report reads them, the aging templates show the page the whole table
// gives; a template whose read is in another order, or that renders from all its rows at once, has the
// whole table written first and shows its own whole page too.
TEST_P(AgingTemplatesTest, ReadBatchByBatchEveryTemplateShowsThePageOfTheWholeTable)
{
    // With kFirstBatch at 100 this makes 530 parties, numbered 0000 to 0529. The last number is
    // the one looked for in the whole page below, so a smaller batch size would need another
    // number there.
    const int parties = int(WorkTableBatches::kFirstBatch * 5 + 30); // three batches
    {
        Transaction tx(db());
        for (int i = 0; i < parties; ++i) {
            const QString c = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                          v = QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0'));
            addCustomer(c);
            addVendor(v);
            // Parties 3, 10, 17 and so on exist without a document, which leaves gaps between
            // those that have a balance.
            if (i % 7 == 3)
                continue;
            // One customer's documents name it as c0250 while its own record says C0250, so both
            // ways of writing the table have to treat a difference in letter case alike.
            const QString onDocs = i == 250 ? c.toLower() : c;
            // Ages run from 0 to 119 days and then repeat. With the receivables periods of 30 days
            // this reaches all four columns; party 100, for example, is over 90 days.
            const QDate date = kToday.addDays(-(i % 120));
            const int inv = addSale(
                {.type = "Invoice", .ext = "I" + c, .party = onDocs, .date = date, .total = usd(100 + i), .paid = usd(40)});
            applyReceipt(addReceipt({.checkNo = "K" + c, .party = onDocs, .date = date.addDays(3), .amount = usd(40)}), inv, usd(40));
            const int vou = addPurchase({.type = "Voucher", .ext = "P" + v, .party = v, .date = date, .total = usd(50 + i)});
            applyVendorPayment(addVendorPayment({.checkNo = "N" + v, .party = v, .date = date.addDays(1), .amount = usd(10)}), vou,
                               usd(10));
            // Every third party that has documents also gets unapplied money. V0006 is then owed
            // 56 - 10 - 3 = 43.
            if (i % 3 == 0) {
                addReceipt({.checkNo = "U" + c, .party = onDocs, .date = date, .amount = usd(7), .unapplied = usd(7)});
                addVendorPayment({.checkNo = "W" + v, .party = v, .date = date, .amount = usd(3), .unapplied = usd(3)});
            }
        }
        tx.commit();
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A copy of a template with one thing changed.
    const auto changed = [&](const char* file, const char* from, const char* to) {
        QFile in(ResourceFiles::path(QStringLiteral("Reports/") + QString::fromLatin1(file)));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(in.readAll());
        // If the shipped template no longer holds the text to be replaced, the replacement would
        // do nothing and the case would test an unchanged template; this makes that visible.
        EXPECT_TRUE(text.contains(QString::fromLatin1(from)));
        text.replace(QString::fromLatin1(from), QString::fromLatin1(to));
        const QString path = folder.filePath(QStringLiteral("Changed.htm"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
        return path;
    };
    const auto shipped = [](const char* file) { return ResourceFiles::path(QStringLiteral("Reports/") + QString::fromLatin1(file)); };
    const struct {
        const char* what;
        bool receivables;
        QString path;
        bool wholeFirst; // the whole table is written before the page is rendered
    } cases[] = {
        {"receivables detail", true, shipped("Aged_Receivable_Detail.htm"), false},
        {"receivables summary", true, shipped("Aged_Receivable_Summary.htm"), false},
        {"payables detail", false, shipped("aged_payable_detail.htm"), false},
        {"payables summary", false, shipped("Aged_Payable_Summary.htm"), false},
        // Largest balance first: not the batches' order.
        {"another order", true, changed("Aged_Receivable_Detail.htm", "ORDER BY w.[Order]", "ORDER BY w.[Balance] DESC, w.[Order]"), true},
        // Grouped by a column the read does not keep together: the page is rendered from all rows.
        {"another group", true, changed("Aged_Receivable_Detail.htm", "datasource=\"[Party]\"", "datasource=\"[Transaction Type]\""), true},
    };
    // Counts across the cases, so each added customer gets a new number: A1, A2 and so on. These
    // sort before the C parties.
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE((c.receivables ? Sales_Module::BuildAgedReceivables(db()) : Purchasing_Module::BuildAgedPayables(db())).ok);
        // The page is kept as text while the table is complete, because the batches started next
        // write the work table anew.
        const QString whole = pageOf(db(), c.path, nullptr, kToday);
        ASSERT_TRUE(whole.contains(QStringLiteral("0529")));

        AgedBalances::Batches batches = c.receivables ? Sales_Module::AgedReceivablesBatches(db(), kToday)
                                                      : Purchasing_Module::AgedPayablesBatches(db(), kToday);
        ASSERT_TRUE(batches.start().ok);
        const WorkTableBatches reading = batches.reading();
        int nexts = 0, wholes = 0;
        // The wrappers go into a copy and call the callbacks of the untouched original; wrapping
        // the original in place would make each callback call itself.
        WorkTableBatches counted = reading;
        counted.next = [&] {
            // A customer added at another workstation before the parties already written moves none.
            if (++nexts == 1 && c.receivables)
                addCustomer(QStringLiteral("A%1").arg(++added));
            return reading.next();
        };
        counted.whole = [&] {
            ++wholes;
            reading.whole();
        };
        const QString batched = pageOf(db(), c.path, &counted, kToday);
        // Compared as a plain truth value, so a failure prints the short message and not two pages
        // of several hundred parties.
        EXPECT_TRUE(batched == whole) << "the pages differ";
        if (c.wholeFirst) {
            EXPECT_EQ(wholes, 1);
        } else {
            EXPECT_EQ(nexts, 3); // two more batches, then none
            EXPECT_EQ(wholes, 0);
        }
    }
}

// The five report items are enabled; an aging item whose build fails says why and shows no report.
TEST_P(AgingTemplatesTest, TheMenuItemsRunOnlyAFinishedBuild)
{
    // The runner does nothing, so no report can open from here. It is set back to an empty one at
    // the end, since the setting is not part of the fixture.
    MenuDispatch::setReportRunner([](const QString&) {});
    ReceivablesMenuEntries::Install();
    PurchasingMenuEntries::Install();
    CustomerMenuEntries::Install();
    for (const char* item : {"mnuAgedReceivablesDetail", "mnuAgedReceivablesSummary", "mnuAgedPayablesDetail", "mnuAgedPayablesSummary",
                             "mnuProfitandLossComparison"})
        EXPECT_TRUE(MenuDispatch::available(QString::fromLatin1(item))) << item;

    // A null third period makes the payables build refuse before it has written its table; the
    // receivables periods are left as they are.
    setCompany(CompanySettings::Col::PurchasePeriod3, QVariant(QMetaType::fromType<int>()));
    {
        MessageScript messages;
        messages.expect(QStringLiteral(
                            "The aging periods are not set. Please enter Period 1, Period 2 and Period 3 (in days) in Purchase Setup."),
                        QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        EXPECT_TRUE(MenuDispatch::run(QStringLiteral("mnuAgedPayablesSummary")));
    }
    // The item counts as run even though its build failed, so the result of run alone proves
    // little. The closed viewer and the absent work table show that nothing went on after the
    // message.
    EXPECT_FALSE(gReportViewerOpen);
    EXPECT_FALSE(db().relationExists(Purchasing_Module::kAgedPayablesWork));
    MenuDispatch::setReportRunner({});
}

} // namespace

TORVIK_ON_EVERY_BACKEND(AgingTemplatesTest);

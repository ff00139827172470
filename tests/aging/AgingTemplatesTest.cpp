// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The aging templates expanded by the report engine over a small book, and the menu items that run them.
#include "AgingFixture.h"

#include "customers/CustomerMenuEntries.h"
#include "platform/ui/MenuDispatch.h"
#include "purchasing/PurchasingMenuEntries.h"
#include "purchasing/engine/AgedPayables.h"
#include "receivables/ReceivablesMenuEntries.h"
#include "receivables/engine/AgedReceivables.h"
#include "reports/RunReport.h"
#include "support/ShippedReports.h"

namespace {

class AgingTemplatesTest : public AgingTest {
protected:
    void SetUp() override
    {
        AgingTest::SetUp();
        db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Company Name] = 'Torvik Test Co'"));
        addCustomer(QStringLiteral("C100"));
        addCustomer(QStringLiteral("C200"));
        const int inv = addSale(
            {.type = "Invoice", .ext = "INV-1", .party = "C100", .date = {2024, 4, 10}, .total = usd(1000), .paid = usd(700)});
        applyReceipt(addReceipt({.checkNo = "CHK-1", .party = "C100", .date = {2024, 6, 25}, .amount = usd(700)}), inv, usd(700));
        addSale({.type = "Invoice", .ext = "INV-2", .party = "C200", .date = {2024, 6, 20}, .total = usd(250)});
        addSale({.type = "Beginning Balance", .ext = "BB-2", .party = "C200", .date = {2023, 12, 1}, .total = usd(40)});

        addVendor(QStringLiteral("V100"));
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ShippedReports::Run run;
        run.today = kToday;
        run.noPrompts = true;
        ShippedReports::expectShows(ShippedReports::expand(db(), QString::fromLatin1(c.file), run), c.shows, c.hides);
    }
}

// The five report items are enabled; an aging item whose build fails says why and shows no report.
TEST_P(AgingTemplatesTest, TheMenuItemsRunOnlyAFinishedBuild)
{
    MenuDispatch::setReportRunner([](const QString&) {});
    ReceivablesMenuEntries::Install();
    PurchasingMenuEntries::Install();
    CustomerMenuEntries::Install();
    for (const char* item : {"mnuAgedReceivablesDetail", "mnuAgedReceivablesSummary", "mnuAgedPayablesDetail", "mnuAgedPayablesSummary",
                             "mnuProfitandLossComparison"})
        EXPECT_TRUE(MenuDispatch::available(QString::fromLatin1(item))) << item;

    setCompany(CompanySettings::Col::PurchasePeriod3, QVariant(QMetaType::fromType<int>()));
    {
        MessageScript messages;
        messages.expect(QStringLiteral(
                            "The aging periods are not set. Please enter Period 1, Period 2 and Period 3 (in days) in Purchase Setup."),
                        QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        EXPECT_TRUE(MenuDispatch::run(QStringLiteral("mnuAgedPayablesSummary")));
    }
    EXPECT_FALSE(gReportViewerOpen);
    EXPECT_FALSE(db().relationExists(Purchasing_Module::kAgedPayablesWork));
    MenuDispatch::setReportRunner({});
}

} // namespace

TORVIK_ON_EVERY_BACKEND(AgingTemplatesTest);

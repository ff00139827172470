// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Re&Calculate of a customer's statistics: periods from a fixed day, posted documents only, returns and
// credit memos netted, NSF receipts left out, write-offs through any receipt type, dates compared as dates.
#include "CustomersFixture.h"

#include "customers/engine/Customer_Module.h"
#include "customers/frm_AR_Cust_Financials.h"
#include "platform/db/Clock.h"

namespace {

class CustomerTotalsTest : public CustomersTest {
protected:
    void TearDown() override
    {
        Clock::setToday(std::nullopt);
        CustomersTest::TearDown();
    }
    // A year of history around a fixed "today" of 06/15/2026.
    void seedHistory()
    {
        addCustomer("C1");
        addCustomer("C2");
        db().exec("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = ?, [AR CUST Financial Period 2] = ? "
                  "WHERE [AR CUST Customer ID] = 'C1'",
                  {Money::fromUnits(100040).toVariant(), Money::fromUnits(30).toVariant()});
        addSale("C1", "Invoice", QDate(2026, 1, 1), 100);
        addSale("C1", "Sales Memo", QDate(2026, 3, 1), 50);
        addSale("C1", "Return", QDate(2026, 2, 1), 30);
        addSale("C1", "Finance Charge", QDate(2027, 1, 5), 5); // later years count in YTD too
        addSale("C1", "Invoice", QDate(2025, 12, 31), 200);
        addSale("C1", "Beginning Balance", QDate(2025, 1, 1), 40);
        addSale("C1", "Credit Memo", QDate(2025, 6, 1), 10);
        addSale("C1", "Invoice", QDate(2026, 2, 2), 999, false); // not posted
        addSale("c1", "Invoice", QDate(2024, 5, 5), 7);          // the same customer, other letter case
        addSale("C2", "Invoice", QDate(2026, 2, 2), 500);        // another customer
        addReceipt("C1", "Check", QDate(2026, 4, 1), 60);
        addWriteOff(addReceipt("C1", "Check", QDate(2026, 4, 2), 70, true, true), 3); // returned unpaid
        addWriteOff(addReceipt("C1", "Credit Memo", QDate(2026, 4, 3), 25), 4);       // not a payment
        addWriteOff(addReceipt("C1", "Cash", QDate(2025, 5, 5), 80), 2);
        addReceipt("C1", "Check", QDate(2026, 5, 1), 9, false);
    }
};

TEST_P(CustomerTotalsTest, PeriodsTakePostedDocumentsAndReceiptsAsOfToday)
{
    seedHistory();
    using CM = Customer_Module::PeriodTotals;
    const Customer_Module::Financials f = Customer_Module::Compute(db(), "C1", QDate(2026, 6, 15));
    EXPECT_EQ(f.ytd, (CM{Money::fromWhole(125), Money::fromWhole(60), 3, Money::fromWhole(4)}));
    EXPECT_EQ(f.lastYear, (CM{Money::fromWhole(230), Money::fromWhole(80), 2, Money::fromWhole(2)}));
    EXPECT_EQ(f.lifetime, (CM{Money::fromWhole(362), Money::fromWhole(140), 6, Money::fromWhole(6)}));
    // The aging amounts as shown, each to the cent: 10.004 and 0.003 make 10.00.
    EXPECT_EQ(f.financialTotal, Money::fromCents(1000));

    const Customer_Module::Financials none = Customer_Module::Compute(db(), "C3", QDate(2026, 6, 15));
    EXPECT_EQ(none.lifetime, CM{});
}

TEST_P(CustomerTotalsTest, ReturnsAboveSalesGiveNegativeSales)
{
    addCustomer("C1");
    addSale("C1", "Invoice", QDate(2026, 1, 2), 10);
    addSale("C1", "Return", QDate(2026, 1, 3), 25);
    const auto t = Customer_Module::Totals(db(), "C1", Customer_Module::YearToDate(QDate(2026, 2, 1)));
    EXPECT_EQ(t.sales, -Money::fromWhole(15));
    EXPECT_EQ(t.invoices, 1);
}

TEST_P(CustomerTotalsTest, RecalculateInTheWindowStoresAndShowsTheFigures)
{
    seedHistory();
    Clock::setToday(QDate(2026, 6, 15));
    auto* f = Forms::get<frm_AR_Cust_Financials>();
    f->OpenForm("C1");
    f->show();
    EXPECT_EQ(f->txtFields(0)->text(), "C1");
    EXPECT_EQ(f->txtFields(18)->text(), "$0.00");
    for (int run = 0; run < 2; ++run) {
        click(f, "Command1");
        EXPECT_EQ(f->txtFields(18)->text(), "$125.00");
        EXPECT_EQ(f->txtFields(16)->text(), "$230.00");
        EXPECT_EQ(f->txtFields(17)->text(), "$362.00");
        EXPECT_EQ(f->txtFields(10)->text(), "3");
        EXPECT_EQ(f->txtFields(9)->text(), "6");
        EXPECT_EQ(f->txtFields(14)->text(), "$60.00");
        EXPECT_EQ(f->txtFields(20)->text(), "$6.00");
        EXPECT_EQ(f->txtFields(6)->text(), "$10.00");
    }
    EXPECT_EQ(money("SELECT [AR CUST Sales Lifetime] FROM [AR Customer] WHERE [AR CUST Customer ID] = 'C1'"), Money::fromWhole(362));
    EXPECT_EQ(money("SELECT [AR CUST Sales YTD] FROM [AR Customer] WHERE [AR CUST Customer ID] = 'C2'"), Money());
    for (int i = 0; i <= 22; ++i) {
        if (QLineEdit* b = f->txtFields(i)) {
            EXPECT_TRUE(b->isReadOnly()) << i;
        }
    }
}

// A posting moves the first period and not the stored total: the window's Total is the sum of the
// periods it shows, before ReCalculate as after.
TEST_P(CustomerTotalsTest, TheTotalIsThePeriodsShownBesideIt)
{
    addCustomer("C1");
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = ?, [AR CUST Financial Period 3] = ?, "
                             "[AR CUST Financial Total] = 0 WHERE [AR CUST Customer ID] = 'C1'"),
              {Money::fromWhole(510).toVariant(), Money::fromWhole(40).toVariant()});
    auto* f = Forms::get<frm_AR_Cust_Financials>();
    f->OpenForm("C1");
    f->show();
    EXPECT_EQ(f->txtFields(2)->text(), "$510.00");
    EXPECT_EQ(f->txtFields(6)->text(), "$550.00");
    f->close();
}

TORVIK_ON_EVERY_BACKEND(CustomerTotalsTest);

} // namespace

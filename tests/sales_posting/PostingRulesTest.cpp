// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesPostingFixture.h"
#include "common/PostingShown.h"
#include "inventory/engine/Inventory_Module.h"
#include "posting/Utility_Module.h"
#include "sales/SalesPostingShown.h"
#include "sales/engine/Sales_Module.h"

using namespace SalesPosting;

// The rules a plan is made by, tried on given rows: accounts and their fallbacks, costs, stock, tax.
class PostingRulesTest : public SalesPostingTest {
protected:
    // Adds the sales accounts and a receipt bank to the base company. Tests that loop over cases
    // call TearDown and SetUp themselves, so this has to leave a fresh company each time it runs.
    void SetUp() override
    {
        SalesPostingTest::SetUp();
        setInvoiceAccounts();
        addReceiptBank();
    }

    // Builds by hand what a posting would have read, so that a rule can be tried without a
    // document. The company settings do come from the database: a test must call setCompany before
    // this, or its change is missing from the result. A line without an entry in breaks gets a
    // break quantity of 1.
    Inputs inputs(Kind kind, const QList<DocumentLine>& lines, const QList<Item>& items = {}, QList<double> breaks = {})
    {
        Inputs in;
        in.kind = kind;
        in.company = CompanySettings::readOrEmpty(db());
        in.doc.customerId = QStringLiteral("C100");
        in.postingDate = QDate(2024, 3, 15);
        // An empty account says that the customer exists but has no account of its own. No value
        // at all would say that the customer is missing, and the plan would be refused.
        in.customerSalesAccount = QString();
        in.lines = lines;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            in.breakQty << breaks.value(i, 1.0);
            in.items.insert(lines[i].itemId, std::nullopt);
        }
        // Must follow the loop, because insert replaces: a given item takes the place of its "not
        // found" entry, and a line whose item was not given keeps that entry. The ID has to be
        // spelt as on the line to hit the same key.
        for (const Item& it : items)
            in.items.insert(it.id, it);
        return in;
    }

    static DocumentLine line(const QString& item, double qty, const QString& rowType = {}, const QString& postingAccount = {},
                             Money itemCost = Money(), Money total = usd(10))
    {
        // Counts on through the whole run, so lines differ from each other but their IDs depend on
        // the tests that ran before. No expected value may rest on one.
        static qlonglong id = 0;
        DocumentLine l;
        l.id = ++id;
        l.itemId = item;
        l.qty = qty;
        l.rowType = rowType;
        l.postingAccount = postingAccount;
        l.itemCost = itemCost;
        l.itemTotal = total;
        return l;
    }

    // Two costs or two accounts given in the wrong order would still compile: average comes before
    // standard, then sales, inventory and cogs.
    static Item item(const QString& id, Money average, Money standard = Money(), const QString& sales = {}, const QString& inventory = {},
                     const QString& cogs = {})
    {
        return Item{id, average, standard, sales, inventory, cogs};
    }

    // Keeps the order of the lines, so an expected list fixes the order too. Only the account and
    // the amounts to the cent take part; accountField has to be checked apart.
    static QStringList describe(const QList<StagedLine>& lines)
    {
        QStringList out;
        for (const StagedLine& l : lines)
            out << QStringLiteral("%1 D%2 C%3").arg(l.account, l.debit.toPlainString(2), l.credit.toPlainString(2));
        return out;
    }

    // buildPlan gives either a plan or the reason for refusing one. A reason fails the test here
    // and yields an empty plan, so a caller must check for lines before indexing them. A test that
    // wants the refusal calls buildPlan itself.
    Plan plan(const Inputs& in)
    {
        auto built = buildPlan(in);
        if (const QString* why = std::get_if<QString>(&built)) {
            ADD_FAILURE() << why->toStdString();
            return {};
        }
        return std::get<Plan>(built);
    }

    // A one-line invoice on account 4000 for the customer figures.
    int simpleInvoice(double total, double paid, const Row& customer = {})
    {
        addCustomer(QStringLiteral("C100"), customer);
        // Total, subtotal and the single line carry the same amount, with no tax, freight or
        // discount, so the entry balances. The bank account is filled in even when nothing is
        // paid.
        const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("I1"),
                                    {{"AR SALE Check Acct ID", "1010"},
                                     {"AR SALE Check Number", "1"},
                                     {"AR SALE Amount Paid", money(paid)},
                                     {"AR SALE Subtotal", money(total)},
                                     {"AR SALE Total", money(total)}});
        addLine(doc, {{"AR SALED Posting Account", "4000"}, {"AR SALED Item Total", money(total)}});
        return doc;
    }
};

// The order of the fallbacks: the line's own account, then the misc account for a row of type N,
// then the item's account, then the company's sales account. The field text is checked as well,
// since a refusal uses it to tell the user where to correct the account.
TEST_P(PostingRulesTest, TheSalesAccountOfAnInvoiceLine)
{
    struct Case {
        DocumentLine line;
        std::optional<Item> item;
        QString account;
        QString field;
    };
    const QList<Case> cases{
        {line("WIDGET", 1, {}, "4500"), item("WIDGET", usd(1), {}, "4010"), "4500", "the account of line 1 of the document"},
        {line("WIDGET", 1, "N"), item("WIDGET", usd(1), {}, "4010"), "4900",
         "the box \"GL Sales Misc Account\" of Sales Setup (Setup > Sales)"},
        {line("WIDGET", 1), item("WIDGET", usd(1), {}, "4010"), "4010",
         "the box \"GL Sales Account\" of item WIDGET in Setup Items (Setup > Inventory > Items)"},
        {line("WIDGET", 1), item("WIDGET", usd(1)), "4000", "the box \"GL Sales Sales Account\" of Sales Setup (Setup > Sales)"},
        {line("GONE", 1), std::nullopt, "4000", "the box \"GL Sales Sales Account\" of Sales Setup (Setup > Sales)"},
    };
    for (const Case& c : cases) {
        Inputs in = inputs(Kind::Invoice, {c.line}, c.item ? QList<Item>{*c.item} : QList<Item>{});
        in.doc.subtotal = usd(10);
        const Plan p = plan(in);
        ASSERT_FALSE(p.lines.isEmpty());
        EXPECT_EQ(p.lines[0].account, c.account) << c.field.toStdString();
        EXPECT_EQ(p.lines[0].accountField, c.field);
        EXPECT_EQ(p.lines[0].credit, usd(10));
    }
}

// With this setting on, the subtotal goes to one account and those of the lines and the item (4500
// and 4010) are passed over. The item costs nothing and the document total stays 0, so the sales
// line stands alone in the plan; buildPlan does not demand that it balance.
TEST_P(PostingRulesTest, OneSalesLineForTheWholeInvoiceOnTheCustomersAccount)
{
    setCompany(CompanySettings::Col::SalesAcctDefault, 1);
    Inputs in = inputs(Kind::Invoice, {line("WIDGET", 1, {}, "4500"), line("WIDGET", 1, {}, "4500")},
                       {item("WIDGET", Money(), {}, "4010")});
    in.doc.subtotal = usd(20);
    in.customerSalesAccount = QStringLiteral("4020");
    EXPECT_EQ(describe(plan(in).lines), expectedLines({{"4020", 0, 20}}));
    in.customerSalesAccount = QString();
    EXPECT_EQ(describe(plan(in).lines), expectedLines({{"4000", 0, 20}}));
    // An empty account falls back to the company's 4000, but a missing customer stops the plan.
    in.customerSalesAccount = std::nullopt;
    EXPECT_EQ(std::get<QString>(buildPlan(in)), QStringLiteral("The customer \"C100\" of this document is not in the customer list."));
}

// The cost is quantity times break quantity times unit cost, rounded only at the end: 2 boxes of
// 12 at 1.125 make 27.00, while a unit cost rounded first would give 26.88 or 27.12. An invoice
// credits stock and debits cost; a return swaps the sides.
TEST_P(PostingRulesTest, TheAccountsAndAmountOfACostLine)
{
    struct Case {
        const char* name;
        Kind kind;
        DocumentLine line;
        std::optional<Item> item;
        double breakQty;
        QStringList lines;
    };
    // The line's own cost counts only where no item was found: 3 at 5 make 15, and 4 at 2 make 8.
    // With an item, the 9 on the returned line is ignored for the average, 4 at 2.125 being 8.50.
    // A half cent goes to the even one: 12.5 at 0.13 is 1.625, booked as 1.62.
    const QList<Case> cases{
        {"misc line, no item", Kind::Invoice, line({}, 3, "N", "4500", usd(5)), std::nullopt, 1,
         expectedLines({{"4900", 0, 15}, {"5000", 15, 0}})},
        {"misc line of an item: as the item's line, at the average on its stock account", Kind::Invoice, line("BOLTS", 2, "N"),
         item("BOLTS", usd(1.125), {}, {}, "1410", "5010"), 12, expectedLines({{"1410", 0, 27.00}, {"5010", 27.00, 0}})},
        {"misc line of an item coming back", Kind::Return, line("NUT", 4, "N", "4500", usd(9)), item("NUT", usd(2.125)), 1,
         expectedLines({{"1400", 8.50, 0}, {"5000", 0, 8.50}})},
        {"item with its own accounts, at the average to the cent", Kind::Invoice, line("BOLTS", 2),
         item("BOLTS", usd(1.125), {}, {}, "1410", "5010"), 12, expectedLines({{"1410", 0, 27.00}, {"5010", 27.00, 0}})},
        {"item without accounts", Kind::Invoice, line("WIDGET", 3), item("WIDGET", usd(8)), 1,
         expectedLines({{"1400", 0, 24}, {"5000", 24, 0}})},
        {"item missing: the line's cost", Kind::Invoice, line("GONE", 4, {}, {}, usd(2)), std::nullopt, 1,
         expectedLines({{"1400", 0, 8}, {"5000", 8, 0}})},
        {"half to the even cent", Kind::Invoice, line("NUT", 12.5), item("NUT", usd(0.13)), 1,
         expectedLines({{"1400", 0, 1.62}, {"5000", 1.62, 0}})},
        {"average 0: no standard cost, stock valued at nothing costs nothing",
         Kind::Invoice,
         line("PIN", 2),
         item("PIN", Money(), usd(3.10)),
         1,
         {}},
        {"a cost of 0 stages nothing", Kind::Invoice, line("FREE", 2), item("FREE", Money()), 1, {}},
        {"return: turned round", Kind::Return, line("NUT", 4), item("NUT", usd(2.125), {}, {}, "1410", "5010"), 1,
         expectedLines({{"1410", 8.50, 0}, {"5010", 0, 8.50}})},
    };
    for (const Case& c : cases) {
        const Inputs in = inputs(c.kind, {c.line}, c.item ? QList<Item>{*c.item} : QList<Item>{}, {c.breakQty});
        EXPECT_EQ(describe(costLines(in)), c.lines) << c.name;
    }
}

// The stock change counts single units, not the units sold: 2 at 12 each take 24 off the stock, or
// put 24 back on a return. The setting that puts the standard cost first applies to the invoices
// here but not to the return.
TEST_P(PostingRulesTest, TheCostAndStockOfALineAsItsGoodsMove)
{
    struct Case {
        const char* name;
        Kind kind;
        bool standardFirst;
        Item item;
        double qty, breakQty;
        Money unitCost;
        double stock;
    };
    // The fallback runs one way only. A standard cost of 0 gives way to the average, but an
    // average of 0 stands, even with a standard cost of 3.10 at hand.
    const QList<Case> cases{
        {"average first", Kind::Invoice, false, item("A", usd(3.50), usd(4.00)), 2, 12, usd(3.50), -24},
        {"average 0: stock valued at nothing leaves at nothing", Kind::Invoice, false, item("A", Money(), usd(3.10)), 1, 1, Money(), -1},
        {"standard first", Kind::Invoice, true, item("A", usd(3.50), usd(4.00)), 8, 1, usd(4.00), -8},
        {"standard 0: average", Kind::Invoice, true, item("A", usd(3.50), Money()), 1, 1, usd(3.50), -1},
        {"a return takes the average first", Kind::Return, true, item("A", usd(3.50), usd(4.00)), 2, 12, usd(3.50), 24},
    };
    for (const Case& c : cases) {
        // Has to come before inputs(), which reads the company settings at that moment.
        setCompany(CompanySettings::Col::InventoryCostMethodLastYN, c.standardFirst ? 1 : 0);
        const Inputs in = inputs(c.kind, {line("A", c.qty, "N")}, {c.item}, {c.breakQty});
        const QList<LineCost> moves = stockMovements(in);
        ASSERT_EQ(moves.size(), 1) << c.name; // the row type plays no part: a named item moves
        EXPECT_EQ(moves[0].unitCost, c.unitCost) << c.name;
        EXPECT_EQ(moves[0].stockChange, c.stock) << c.name;
    }
    // An item that is not found has no stock to change, although costLines still books the cost
    // stored on its line.
    EXPECT_TRUE(stockMovements(inputs(Kind::Invoice, {line("GONE", 1)})).isEmpty());
}

// A tax whose authority has no account keeps no account (not the sales account): the entry's check
// refuses it naming the authority's box. A tax of nothing without one books nothing.
TEST_P(PostingRulesTest, TaxLinesRoundEachTaxAndLeaveATaxWithoutAccountToBeRefused)
{
    // No document lines are needed: taxLines works from the taxable subtotal, the stored tax and
    // the group's taxes.
    Inputs in = inputs(Kind::Invoice, {});
    // Tax A is 5 % of 10.10, or 0.505, and is expected as 0.51, so a half cent goes up here,
    // unlike in the cost lines. Tax B is 0.2525, or 0.25. Together they meet the stored 0.76, and
    // nothing has to be adjusted.
    in.doc.taxableSubtotal = usd(10.10);
    in.doc.salesTax = usd(0.76);
    in.taxGroup = QStringLiteral("TWO");
    in.taxes = {Tax{QStringLiteral("A"), 5.0, QStringLiteral("2310")}, Tax{QStringLiteral("B"), 2.5, QString()}};
    EXPECT_EQ(describe(std::get<QList<StagedLine>>(taxLines(in, false))), expectedLines({{"2310", 0, 0.51}, {"", 0, 0.25}}));
    EXPECT_EQ(describe(std::get<QList<StagedLine>>(taxLines(in, true))), expectedLines({{"2310", 0.51, 0}, {"", 0.25, 0}}));
    EXPECT_EQ(std::get<QList<StagedLine>>(taxLines(in, false)).last().accountField,
              QStringLiteral("the box \"Account\" of tax B in Tax Authorities (Setup > Tax > Tax Authorities)"));

    // More than a cent a tax away from the stored tax: left as computed, for the balance check to refuse.
    in.doc.salesTax = usd(0.80);
    EXPECT_EQ(describe(std::get<QList<StagedLine>>(taxLines(in, false))), expectedLines({{"2310", 0, 0.51}, {"", 0, 0.25}}));
    // Two cents off with two taxes is just within the limit of a cent a tax. The last tax takes
    // the whole difference, 0.25 becoming 0.27, so that the lines add up to the tax on the
    // document.
    in.doc.salesTax = usd(0.78);
    EXPECT_EQ(describe(std::get<QList<StagedLine>>(taxLines(in, false))), expectedLines({{"2310", 0, 0.51}, {"", 0, 0.27}}));

    // A tax of 0 % without an account has nothing to book.
    in.taxes = {Tax{QStringLiteral("A"), 5.0, QStringLiteral("2310")}, Tax{QStringLiteral("EXEMPT"), 0.0, QString()}};
    in.doc.salesTax = usd(0.51);
    EXPECT_EQ(describe(std::get<QList<StagedLine>>(taxLines(in, false))), expectedLines({{"2310", 0, 0.51}}));

    // A stored tax of 0 ends the matter, although A at 5 % of 10.10 would still come to 0.51.
    in.doc.salesTax = Money();
    EXPECT_TRUE(std::get<QList<StagedLine>>(taxLines(in, false)).isEmpty());
}

// The open balance grows by the total less what was paid. The highest balance is compared after
// the payment: 400 + 110 - 110 leaves 400, so 450 stands, where a comparison before the payment
// would have raised it to 510.
TEST_P(PostingRulesTest, TheCustomersFigures)
{
    struct Case {
        const char* name;
        double total, paid;
        Row before;
        double balance, highest, paymentsYTD;
    };
    const QList<Case> cases{
        {"part paid", 110, 30, {}, 80, 80, 30},
        {"paid in full", 110, 110, {{"AR CUST Financial Period 1", money(400)}, {"AR CUST Highest Balance", money(450)}}, 400, 450, 110},
        {"a new highest balance",
         100,
         20,
         {{"AR CUST Financial Period 1", money(400)}, {"AR CUST Highest Balance", money(450)}},
         480,
         480,
         20},
        {"below the highest", 100, 20, {{"AR CUST Financial Period 1", money(400)}, {"AR CUST Highest Balance", money(500)}}, 480, 500, 20},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once. Every case needs a company of its own, because
        // the customer is added anew and its figures would otherwise carry over from the case
        // before.
        TearDown();
        SetUp();
        const int doc = simpleInvoice(c.total, c.paid, c.before);
        MessageScript script;
        ASSERT_TRUE(Sales_Module::PostInvoice(doc, true)) << c.name;
        EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(c.balance)) << c.name;
        EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Highest Balance")), usd(c.highest)) << c.name;
        EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Payments YTD")), usd(c.paymentsYTD)) << c.name;
        EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD")), usd(c.total)) << c.name;
        EXPECT_EQ(payments().size(), c.paid > 0 ? 1 : 0) << c.name;
    }
}

TEST_P(PostingRulesTest, WhatIsPaidAtSaleGoesOnlyWhereAReceiptMayBeKept)
{
    struct Case {
        const char* name;
        const char* account;
        bool posts;
    };
    const QList<Case> cases{
        {"a bank's account", "1010", true},
        {"undeposited funds", "1200", true},
        {"an account no receipt may be kept in", "4000", false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Gives account 1200 the name that the second case is about. The first and third cases run
        // with it too, but do not use the account.
        db().exec(QStringLiteral(
            "UPDATE [GL Chart Of Accounts] SET [GL COA Account Name] = 'Undeposited Funds' WHERE [GL COA Account No] = '1200'"));
        const int doc = simpleInvoice(110, 30);
        // simpleInvoice writes 1010 into the document, so the account of the case replaces it
        // afterwards.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Check Acct ID] = ? WHERE [AR SALE Document #] = ?"),
                  {QString::fromLatin1(c.account), doc});
        MessageScript script;
        if (!c.posts)
            script.expect(QStringLiteral("Not a valid Bank Account!"), QStringLiteral("Post Invoice Error"));
        EXPECT_EQ(Sales_Module::PostInvoice(doc, true), c.posts) << c.name;
        script.verify();
        EXPECT_EQ(payments().size(), c.posts ? 1 : 0) << c.name;
        // A refused receipt stops the whole posting: not only the payment but the ledger entry
        // stays away.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")).toInt(), c.posts ? 1 : 0) << c.name;
    }
}

// A day the target month lacks becomes its last day: January 31 goes to February 29, and February
// 29 to February 28 a year on. Both spellings of the quarterly and yearly types count, but letter
// case matters: "monthly" gives no date.
TEST_P(PostingRulesTest, TheNextDateOfARecurringDocument)
{
    struct Case {
        const char* type;
        QDate date;
        std::optional<QDate> next;
    };
    const QList<Case> cases{
        {"Monthly", QDate(2024, 1, 31), QDate(2024, 2, 29)},   {"Quartely", QDate(2023, 11, 30), QDate(2024, 2, 29)},
        {"Quarterly", QDate(2024, 3, 15), QDate(2024, 6, 15)}, {"Anually", QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {"Annually", QDate(2024, 3, 15), QDate(2025, 3, 15)},  {"Never", QDate(2024, 3, 15), std::nullopt},
        {"monthly", QDate(2024, 3, 15), std::nullopt},         {"", QDate(2024, 3, 15), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextRecurrence(QString::fromLatin1(c.type), c.date), c.next) << c.type;

    // Written with the posted flag.
    const int doc = simpleInvoice(50, 0);
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Recur Type] = 'Monthly'"));
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostInvoice(doc, true));
    // One month after the document's date of March 15, not after the day of posting.
    EXPECT_EQ(DbValue::toDate(
                  valueOf(QStringLiteral("AR Sales"), QStringLiteral("AR SALE Next Recur"), QStringLiteral("AR SALE Document #"), doc)),
              QDate(2024, 4, 15));
}

// Money counts ten-thousandths, so 16250 is 1.6250 and rounds to 1.62, while 16350 rounds to 1.64.
// One unit past the half, 16251, goes on to 1.63. Negative amounts mirror the positive ones.
TEST_P(PostingRulesTest, CyRoundCentsHalvesToTheEvenCentOverTheWholeRange)
{
    // The last value lies near the end of a 64-bit integer, where a double moves in steps of 1024
    // and could not hold the final 1250. The rounding must therefore stay in whole numbers.
    const std::pair<qint64, qint64> cases[] = {
        {16250, 16200},
        {16350, 16400},
        {-16250, -16200},
        {16251, 16300},
        {-16251, -16300},
        {214748364750, 214748364800},       // beyond a 32-bit count of cents
        {300000000000050, 300000000000000}, // 30,000,000,000.005
        {9000000000000001250, 9000000000000001200},
    };
    for (const auto& [units, rounded] : cases)
        EXPECT_EQ(Inventory_Module::CyRoundCents(Money::fromUnits(units)), Money::fromUnits(rounded)) << units;
}

// Anything without a usable row counts as 1: an unknown unit or item, a blank or null one, and
// also a row that holds 0. A result of 0 would wipe out the quantity it is multiplied with.
TEST_P(PostingRulesTest, TheBreakQuantityOfTheLinesItemAndUnit)
{
    addBreak(QStringLiteral("BOLTS"), QStringLiteral("BOX"), 12);
    addBreak(QStringLiteral("BOLTS"), QStringLiteral("CASE"), 144);
    addBreak(QStringLiteral("NUTS"), QStringLiteral("BOX"), 0);
    const std::tuple<QVariant, QVariant, double> cases[] = {
        {"BOLTS", "BOX", 12},   {"BOLTS", "CASE", 144}, {"BOLTS", "EACH", 1}, {"BOLTS", "", 1},     {"BOLTS", QVariant(), 1},
        {QVariant(), "BOX", 1}, {"  ", "BOX", 1},       {"NUTS", "BOX", 1},   {"SCREWS", "BOX", 1},
    };
    for (const auto& [item, unit, qty] : cases) {
        // The overload with a database and the one without must agree.
        EXPECT_EQ(Utility_Module::GetBreakQty(db(), item, unit), qty)
            << item.toString().toStdString() << "/" << unit.toString().toStdString();
        EXPECT_EQ(Utility_Module::GetBreakQty(item, unit), qty);
    }
}

// The check stops at the first account missing and names that one only. A blank counts as empty,
// and the COGS account is looked at only on request.
TEST_P(PostingRulesTest, TheDefaultSalesAccountsCheck)
{
    using C = CompanySettings::Col;
    struct Case {
        QVariant returnAcct, discount, freight, cogs;
        bool checkCOGS;
        QString missing; // empty: passes
    };
    // The runs of three blanks belong to the message and are compared as they stand.
    const QString kReturn = QStringLiteral("Field   [SYS Com Sales Return Acct]   in   the   table   [SYS Company]   is   empty.\n\n"
                                           "Please,   set   [GL Sales Return]   in   Sales Setup");
    const QString kFreight = QStringLiteral("Field   [SYS Com Sales Freight Acct]   in   the   table   [SYS Company]   is   empty.\n\n"
                                            "Please,   set   [GL Sales Freight]   in   Sales Setup");
    const QString kCogs = QStringLiteral("Field   [SYS Com Sales COGS Acct]   in   the   table   [SYS Company]   is   empty.\n\n"
                                         "Please,   set   [GL Sales COGS]   in   Sales Setup");
    const QList<Case> cases{
        {"4100", "4400", "4300", "5000", true, {}},
        {"4100", "4400", "4300", QVariant(), false, {}},
        {"4100", "4400", "4300", QVariant(), true, kCogs},
        {QVariant(), "4400", "", QVariant(), true, kReturn}, // only the first missing one
        {"4100", "4400", " ", "5000", true, kFreight},
    };
    // Each case sets all four accounts, so nothing is left over from the one before and the
    // company need not be rebuilt.
    for (const Case& c : cases) {
        setCompany(C::SalesReturnAcct, c.returnAcct);
        setCompany(C::SalesDiscountAcct, c.discount);
        setCompany(C::SalesFreightAcct, c.freight);
        setCompany(C::SalesCOGSAcct, c.cogs);
        MessageScript script;
        if (!c.missing.isEmpty())
            script.expect(c.missing, QString(), Messages::Icon::Warning, Messages::Buttons::Ok);
        EXPECT_EQ(Sales_Module::CheckSalesGLAccounts(c.checkCOGS), c.missing.isEmpty());
    }
}

// TEST_P bodies run only when their suite is given parameters, which happens here.
TORVIK_ON_EVERY_BACKEND(PostingRulesTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgingFixture.h"

#include "customers/ProjectProfitAndLossRun.h"
#include "customers/engine/ProjectProfitAndLoss.h"
#include "customers/engine/Project_Module.h"
#include "support/ShippedReports.h"

#include <map>

namespace {

// Checks the project profit and loss comparison against figures worked out by hand. The helpers
// book one document line or history row each, straight into the tables, and comparisons() reads
// the finished work table back as one Comparison per project. Run builds the work tables, hands
// the template's name to a callback and has dropped the tables by the time it returns, so anything
// that needs them must happen inside the callback. Build leaves them in place for tests that read
// them directly. The actual figures are also compared with Project_Module, which has to reach the
// same cost and revenue.
class ProjectProfitAndLossTest : public AgingTest {
protected:
    void addProject(const QString& id, Money estRevenue, Money estCost)
    {
        db().exec(QStringLiteral("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name], [PROJ Estimated Revenue], [PROJ Estimated Cost]) "
                                 "VALUES (?, ?, ?, ?)"),
                  {id, QStringLiteral("Job ") + id, estRevenue.toVariant(), estCost.toVariant()});
    }
    // The project is a QVariant so that a line can carry a null project, as one line of the first
    // test does. The line's item total repeats the document total, so each document has exactly
    // one line.
    void saleLine(const QString& type, const QString& ext, const QVariant& project, Money total, bool posted = true)
    {
        const int doc = addSale({.type = type, .ext = ext, .party = "C1", .date = {2024, 6, 1}, .total = total, .posted = posted});
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Total], [AR SALED Project]) VALUES (?, ?, ?)"),
                  {doc, total.toVariant(), project});
    }
    void purchaseLine(const QString& type, const QString& ext, const QString& project, Money total)
    {
        const int doc = addPurchase({.type = type, .ext = ext, .party = "V1", .date = {2024, 6, 2}, .total = total});
        db().exec(QStringLiteral(
                      "INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Item Total], [AP POD Project ID]) VALUES (?, ?, ?)"),
                  {doc, total.toVariant(), project});
    }
    // The value of the line is cost times quantity: a cost of 2.50 and a quantity of 4 make 10.
    // The type decides whether and where that value counts.
    void adjustmentLine(const QString& type, const QString& ext, const QString& project, Money cost, double qty, bool posted = true)
    {
        const int doc = db().insertReturning(
                                QStringLiteral("INSERT INTO [INV Adjustment] ([INV ADJ Ext Document No], [INV ADJ Type], "
                                               "[INV ADJ Date], [INV ADJ Posted YN]) VALUES (?, ?, ?, ?) RETURNING [INV ADJ Document No]"),
                                {ext, type, QDate(2024, 6, 3), posted ? 1 : 0})
                            .toInt();
        db().exec(QStringLiteral("INSERT INTO [INV Adjustment Detail] ([INV ADJD Document No], [INV ADJD Cost], [INV ADJD Adjusted Qty], "
                                 "[INV ADJD Project]) VALUES (?, ?, ?, ?)"),
                  {doc, cost.toVariant(), qty, project});
    }
    // A history row carries a cost and a revenue at once, unlike the sales and purchase lines,
    // which hold one amount. The document number is the same on every row, so rows are told apart
    // by project and type.
    void historyRow(const QString& project, const QString& type, Money cost, Money revenue)
    {
        db().exec(QStringLiteral("INSERT INTO [PROJ History] ([PROJ HIST Project ID], [PROJ HIST Document No], [PROJ HIST Type], "
                                 "[PROJ HIST Date], [PROJ HIST Cost], [PROJ HIST Revenue]) VALUES (?, 'H-1', ?, ?, ?, ?)"),
                  {project, type, QDate(2024, 5, 1), cost.toVariant(), revenue.toVariant()});
    }

    // Each change is the actual figure less the estimate, so a negative cost change means the
    // project cost less than planned. A margin is revenue less cost.
    struct Comparison {
        QString id;
        Money estRevenue, estCost, actRevenue, revChange, actCost, costChange, actMargin, estMargin, marginChange;
    };
    std::vector<Comparison> comparisons()
    {
        std::vector<Comparison> out;
        for (const QSqlRecord& r : db().rows(QStringLiteral(
                 "SELECT [PROJ ID], [PROJ Estimated Revenue], [PROJ Estimated Cost], [ActRevenue], [Inc/Dec Rev], [Actual Costs], "
                 "[Inc/Dec Exp], [Act Margin], [Est Margin], [Inc/Dec Margin] FROM [rptWorkProjProfitAndLoss] ORDER BY [PROJ ID]"))) {
            Comparison c{r.value(0).toString()};
            // The pointers stand in the order of the selected columns after the project id. Adding
            // or moving a column in the query means changing this list and the loop's count of 9
            // with it, or figures land in the wrong fields.
            Money* m[] = {&c.estRevenue, &c.estCost,   &c.actRevenue, &c.revChange,   &c.actCost,
                          &c.costChange, &c.actMargin, &c.estMargin,  &c.marginChange};
            for (int i = 0; i < 9; ++i)
                *m[i] = Money::fromVariant(r.value(i + 1));
            out.push_back(c);
        }
        return out;
    }
};

// Three projects against a hand-computed table. A: estimates 1,000 / 600, an invoice line of 800, a
// credit memo line of 100, a receiving line of 500. B: nothing booked. C: other kinds of line, one of
// them naming the project in another letter case, and goods sent back to the vendor, which lower its
// cost; lines of no project, of an unknown project, of unposted documents and of kinds that do not
// count are in no project's figures.
TEST_P(ProjectProfitAndLossTest, EachProjectComparesItsActualsWithItsEstimates)
{
    addProject(QStringLiteral("A"), usd(1000), usd(600));
    addProject(QStringLiteral("B"), usd(50), usd(20));
    addProject(QStringLiteral("C"), usd(100), usd(40));
    saleLine("Invoice", "INV-1", "A", usd(800));
    saleLine("Credit Memo", "CM-1", "A", usd(100));
    purchaseLine("Receiving", "REC-1", "A", usd(500));

    // These two adjustments are worth 2.50 x 4 = 10 each and together bring C 10 of cost and 10 of
    // revenue. The recount and the unposted increase below bring nothing; their 9 would show up as
    // a difference in C's figures.
    adjustmentLine("Increase", "ADJ-1", "C", usd(2, 50), 4);
    adjustmentLine("Decrease", "ADJ-2", "c", usd(2, 50), 4);
    adjustmentLine("Recount", "ADJ-3", "C", usd(9), 1);
    adjustmentLine("Increase", "ADJ-4", "C", usd(9), 1, false);
    historyRow("C", "Invoice", usd(3), usd(7));
    // C's revenue is 60 from the sales memo, less this return of 15, plus 7 from history and 10
    // from the adjustments: 62.
    saleLine("Return", "RET-1", "C", usd(15));
    saleLine("Sales Memo", "SM-1", "C", usd(60));
    saleLine("Invoice", "INV-U", "C", usd(1000), false);
    // C's cost is 40 from the voucher, less 5 and 30 for the two vendor credits, plus 3 from
    // history and 10 from the adjustments: 18. The purchase order of 300 stays out.
    purchaseLine("Voucher", "VOU-1", "C", usd(40));
    purchaseLine("Credit Memo", "POCM-1", "C", usd(5));
    purchaseLine("RMA", "RMA-1", "C", usd(30));
    purchaseLine("PO", "PO-1", "C", usd(300));
    // This line has no project and the next names one that does not exist. Both still belong in
    // the list of lines, which makes 3 for A, 8 for C and these 2, or 13 in all, but neither
    // reaches a project's totals.
    saleLine("Invoice", "INV-N", QVariant(QMetaType::fromType<QString>()), usd(11));
    saleLine("Invoice", "INV-Z", "ZZZ", usd(13));

    QStringList ran;
    QString page;
    const QList<Messages::Message> said = ProjectProfitAndLoss::Run(db(), [&](const QString& file) {
        ran << file;
        const std::vector<Comparison> got = comparisons();
        // For A, revenue is 800 - 100 = 700 against 1,000, a change of -300; cost is 500 against
        // 600, a change of -100. The margin is 200 against 400, a change of -200. B has no lines
        // and must still appear, with its whole estimates as negative changes.
        const std::vector<Comparison> expected{
            {"A", usd(1000), usd(600), usd(700), -usd(300), usd(500), -usd(100), usd(200), usd(400), -usd(200)},
            {"B", usd(50), usd(20), {}, -usd(50), {}, -usd(20), {}, usd(30), -usd(30)},
            {"C", usd(100), usd(40), usd(62), -usd(38), usd(18), -usd(22), usd(44), usd(60), -usd(16)},
        };
        // A failed ASSERT leaves only this callback, not the test. The page then stays empty, and
        // the checks after Run fail as well.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const Comparison& g = got[i];
            const Comparison& x = expected[i];
            SCOPED_TRACE(x.id.toStdString());
            EXPECT_EQ(g.id, x.id);
            EXPECT_EQ(std::vector<Money>({g.estRevenue, g.estCost, g.actRevenue, g.revChange, g.actCost, g.costChange, g.actMargin,
                                          g.estMargin, g.marginChange}),
                      std::vector<Money>({x.estRevenue, x.estCost, x.actRevenue, x.revChange, x.actCost, x.costChange, x.actMargin,
                                          x.estMargin, x.marginChange}));
            // The projects window's own figures.
            EXPECT_EQ(Project_Module::ActualCostAndRevenue(db(), x.id), (Project_Module::Actuals{g.actCost, g.actRevenue}));
        }
        // Every line that counts is listed, those of no known project too, signed as it counts.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptProfitandLossComparison]")).toInt(), 13);
        // The null and unknown projects add up to 11 + 13 = 24. The empty string is accepted too,
        // so the check does not depend on how a missing project is stored in the list.
        EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([Revenue]) FROM [rptProfitandLossComparison] "
                                                                "WHERE [Project ID] IS NULL OR [Project ID] IN ('', 'ZZZ')"))),
                  usd(24));
        EXPECT_EQ(Money::fromVariant(
                      db().scalar(QStringLiteral("SELECT [Expense] FROM [rptProfitandLossComparison] WHERE [Document #] = 'POCM-1'"))),
                  -usd(5));
        // The template is expanded here because its work tables are gone once Run has returned.
        page = ShippedReports::expand(db(), file);
    });
    EXPECT_TRUE(said.isEmpty());
    // Shows that the callback ran exactly once; without this, a Run that never called it would
    // skip every check inside it.
    EXPECT_EQ(ran, QStringList{ProjectProfitAndLoss::kTemplate});
    // The $1,150.00 is the estimated revenue of all projects: 1,000 + 50 + 100.
    ShippedReports::expectShows(page, {QStringLiteral("Job A"), QStringLiteral("$700.00"), QStringLiteral("($300.00)"),
                                       QStringLiteral("$62.00"), QStringLiteral("All projects"), QStringLiteral("$1,150.00")});
    EXPECT_FALSE(db().relationExists(ProjectProfitAndLoss::kLines));
    EXPECT_FALSE(db().relationExists(ProjectProfitAndLoss::kProjects));
}

// Every kind of purchase and sales document, and project history rows of the types that take off, each
// posted to a project of its own: what it adds to or takes off the project's cost and revenue, in the
// report and in the projects window alike. Goods sent back to the vendor lower the cost by what the
// ledger credits; purchase orders, opening balances and finance charges are no project's cost or revenue.
TEST_P(ProjectProfitAndLossTest, EveryKindOfDocumentCountsAsItsTypeSays)
{
    enum Source { Purchase, Sale, History };
    struct Case {
        Source source;
        const char* type;
        Money cost, revenue; // what the line adds, signed as it counts
    };
    const Money line = usd(100);
    const Money none;
    // The history rows follow rules of their own. A Credit Memo turns both amounts round, giving a
    // margin of -100 + 30 = -70, while a Return turns only the revenue and keeps the cost, giving
    // -100 - 30 = -130. The type is matched by exact letter case, so "credit memo" counts like an
    // invoice.
    const Case cases[] = {
        {Purchase, "PO", none, none},
        {Purchase, "Receiving", line, none},
        {Purchase, "Voucher", line, none},
        {Purchase, "Credit Memo", -line, none},
        {Purchase, "RMA", -line, none},
        {Purchase, "Beginning Balance", none, none},
        {Sale, "Invoice", none, line},
        {Sale, "Sales Memo", none, line},
        {Sale, "Credit Memo", none, -line},
        {Sale, "Return", none, -line},
        {Sale, "Beginning Balance", none, none},
        {Sale, "Finance Charge", none, none},
        {History, "Invoice", usd(30), line},
        {History, "Credit Memo", -usd(30), -line},
        {History, "Return", usd(30), -line},
        {History, "credit memo", usd(30), line},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Projects are numbered by the position of their case, K1 to K16. The checking loop starts
        // again from 0 and must walk the cases in the same order to find the right project.
        const QString project = QStringLiteral("K%1").arg(++n);
        addProject(project, usd(500), usd(200));
        const QString type = QString::fromLatin1(c.type);
        switch (c.source) {
        case Purchase: purchaseLine(type, QStringLiteral("P-%1").arg(n), project, line); break;
        case Sale: saleLine(type, QStringLiteral("S-%1").arg(n), project, line); break;
        case History: historyRow(project, type, usd(30), line); break;
        }
    }
    ProjectProfitAndLoss::Build(db());
    const std::vector<Comparison> got = comparisons();
    // The rows come back sorted as text, with K10 before K2, so they are looked up by id and not
    // by position.
    std::map<QString, Comparison> byId;
    for (const Comparison& g : got)
        byId[g.id] = g;
    n = 0;
    for (const Case& c : cases) {
        const QString project = QStringLiteral("K%1").arg(++n);
        SCOPED_TRACE(std::string(c.source == Purchase ? "purchase " : c.source == Sale ? "sale " : "history ") + c.type);
        // Must come before the lookup: the map's [] would add an empty entry for a missing
        // project, and its zero figures would pass for the kinds that count for nothing.
        ASSERT_EQ(byId.count(project), 1u);
        const Comparison& g = byId[project];
        EXPECT_EQ(g.actCost, c.cost);
        EXPECT_EQ(g.actRevenue, c.revenue);
        EXPECT_EQ(g.actMargin, c.revenue - c.cost);
        EXPECT_EQ(Project_Module::ActualCostAndRevenue(db(), project), (Project_Module::Actuals{c.cost, c.revenue}));
    }
    ProjectProfitAndLoss::Drop(db());
}

// A project's lines are counted however many there are.
TEST_P(ProjectProfitAndLossTest, AProjectWithMoreThanSixteenBitsOfLines)
{
    addProject(QStringLiteral("P"), {}, {});
    // One more than 32,767 would already overflow a signed 16-bit counter; 33,000 is clearly past
    // it.
    const int n = 33000;
    // The amounts are written in stored form, where 10000 is one dollar, so the rows add up to
    // 33,000 of cost and 66,000 of revenue. They have no type, and such rows count with the sign
    // they are stored with.
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO [PROJ History] ([PROJ HIST Project ID], [PROJ HIST Cost], [PROJ HIST Revenue]) "
                             "SELECT 'P', 10000, 20000 FROM n")
                  .arg(n));
    ProjectProfitAndLoss::Build(db());
    const std::vector<Comparison> got = comparisons();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].actCost, usd(n));
    EXPECT_EQ(got[0].actRevenue, usd(2 * n));
}

// A failed build runs no report, says why, and leaves no table behind.
TEST_P(ProjectProfitAndLossTest, AFailedBuildRunsNoReport)
{
    // Without the projects table the build cannot finish. Run must turn that failure into a
    // message for its caller, not call the callback, and still clear away its work table.
    db().exec(QStringLiteral("DROP TABLE [PROJ Projects]"));
    bool ran = false;
    const QList<Messages::Message> said = ProjectProfitAndLoss::Run(db(), [&](const QString&) { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said[0].text.contains(QStringLiteral("unexpected error")));
    EXPECT_FALSE(db().relationExists(ProjectProfitAndLoss::kProjects));
}

} // namespace

TORVIK_ON_EVERY_BACKEND(ProjectProfitAndLossTest);

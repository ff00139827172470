// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each ledger template the menu runs, expanded by the report engine over the fixture's data: a template
// that does not parse, names a missing column or shows the wrong figures fails here.
#include "LedgerReportsFixture.h"
#include "ledger/LedgerReportMenuEntries.h"
#include "ledger/engine/FinancialStatements.h"
#include "ledger/engine/GL_Module.h"
#include "ledger/engine/TrialBalanceReports.h"
#include "platform/ui/MenuDispatch.h"
#include "support/ShippedReports.h"

#include <functional>

// Builds the data behind a ledger template, expands it through ShippedReports and searches the
// resulting page for figures worked out from the fixture's entries. The work tables must be filled
// before expansion, since the page is made from what they hold at that moment. The journal test
// adds entries of its own to pin the line order, and the menu test only asks whether the items can
// be chosen. The tests add no members, so the accounts and amounts all come from the base fixture.
class LedgerTemplatesTest : public LedgerReportsTest {};

TEST_P(LedgerTemplatesTest, EveryTemplateExpandsWithItsFigures)
{
    // This name is looked for on each page in the loop below, so every template must print the
    // company's name from the database.
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Company Name] = 'Torvik Test Co'"));
    Database& d = db();
    using FinancialStatements::BuildBalanceSheet;
    using FinancialStatements::BuildIncomeStatement;
    // One row per template: build fills its work tables, shows lists texts the page must contain
    // and hides texts it must not. The amounts follow from the fixture: $18,700.00 is 9,150 + 50 +
    // 2,800 + 800 + 6,000 - 100, and $1,200.00 is 2,800 - 1,200 - 100 - 300. Where build is empty,
    // nothing is prepared before expansion.
    struct Case {
        const char* file;
        std::function<void()> build;
        QStringList shows;
        QStringList hides;
    } cases[] = {
        {"Balance_Sheet.htm",
         [&] { BuildBalanceSheet(d, StatementVariant::Plain); },
         {QStringLiteral("Total assets"), QStringLiteral("$18,700.00"), QStringLiteral("($100.00)"), QStringLiteral("Current earnings"),
          QStringLiteral("Other current assets"), QStringLiteral("Other equity")},
         {}},
        {"Balance_Sheet_Budget.htm",
         [&] { BuildBalanceSheet(d, StatementVariant::Budget); },
         {QStringLiteral("Budget"), QStringLiteral("$18,700.00"), QStringLiteral("$3,000.00")},
         {}},
        {"Balance_Sheet_py.htm",
         [&] { BuildBalanceSheet(d, StatementVariant::PreviousYear); },
         {QStringLiteral("Previous Year"), QStringLiteral("$18,700.00"), QStringLiteral("$1,600.00")},
         {}},
        {"Income_Statement.htm",
         [&] { BuildIncomeStatement(d, StatementVariant::Plain); },
         {QStringLiteral("Net income (Loss)"), QStringLiteral("$1,200.00"), QStringLiteral("$2,800.00")},
         {}},
        {"Income_Statement_Budget.htm",
         [&] { BuildIncomeStatement(d, StatementVariant::Budget); },
         {QStringLiteral("Budget"), QStringLiteral("$1,200.00"), QStringLiteral("$3,000.00")},
         {}},
        {"Income_Statement_py.htm",
         [&] { BuildIncomeStatement(d, StatementVariant::PreviousYear); },
         {QStringLiteral("Previous Year"), QStringLiteral("$1,200.00"), QStringLiteral("$900.00")},
         {}},
        {"Trial_Balance_Detail.htm",
         [&] {
             // Preparing comes first and filling second, the same order the trial balance tests
             // use for this table.
             GL_Module::PrepareTrialBalanceDetail(d);
             TrialBalanceReports::FillTrialBalanceDetail(d);
         },
         {QStringLiteral("Accumulated Depreciation"), QStringLiteral("$22,850.00"), QStringLiteral("Ending balance <a name=\"$9,150.00\">"),
          QStringLiteral("1/5/2024")},
         {QStringLiteral("JE 9")}},
        {"Trial_Balance_Summary.htm",
         [&] { TrialBalanceReports::BuildTrialBalanceSummary(d); },
         {QStringLiteral("Suspense"), QStringLiteral("$22,850.00"), QStringLiteral("$9,150.00")},
         {QStringLiteral("ASSETS")}},
        {"Chart_Of_Accounts.htm", [] {}, {QStringLiteral("Petty Cash"), QStringLiteral("17 accounts")}, {}},
        {"gl_by_acct.htm",
         [] {},
         {QStringLiteral("Owner's Equity"), QStringLiteral("$22,850.00"), QStringLiteral("5/4/2024")},
         {QStringLiteral("JE 9")}},
        {"gl_by_Reference.htm",
         [] {},
         {QStringLiteral("Ref JE 4"), QStringLiteral("$22,850.00"), QStringLiteral("2024-03-15")},
         {QStringLiteral("JE 9")}},
    };
    for (Case& c : cases) {
        // Names the template in each failure, which the shared loop body could not tell otherwise.
        SCOPED_TRACE(c.file);
        // Messages of an earlier template would otherwise fail the check for an empty list below.
        messages.clear();
        c.build();
        ShippedReports::Run run;
        // A fixed day keeps the heading predictable: 31 December 2024 is the Tuesday expected
        // below.
        run.today = QDate(2024, 12, 31);
        run.noPrompts = true;
        const QString main = ShippedReports::expand(db(), QString::fromLatin1(c.file), run);
        EXPECT_EQ(messageTexts(), QStringList());
        // A "<!" left in the page would be template markup that the engine passed through
        // unexpanded.
        EXPECT_FALSE(main.contains(QStringLiteral("<!")));
        ShippedReports::expectShows(main,
                                    QStringList{QStringLiteral("Torvik Test Co"), QStringLiteral("Tuesday, December 31, 2024")} + c.shows,
                                    c.hides);
    }
}

// The journal by date and reference lists every posted line once, entries of a day by reference, document
// and entry, each entry's lines in the order they were written, whatever order the entries were written in.
TEST_P(LedgerTemplatesTest, JournalByReferenceKeepsEveryLineInItsOrder)
{
    Database& d = db();
    // The fixture has no entry on this day, so the order within the day depends on the five
    // entries below alone.
    const QDate day(2024, 7, 1);
    struct Entry {
        const char* reference;
        const char* document;
        int posted;
        int firstAmount; // its lines' debits: this and the next
    };
    // Written in this order; shown as A/D1, A/D2 (both, in the order written), B/D1.
    const Entry entries[] = {{"B", "D1", 1, 7011}, {"A", "D2", 1, 7021}, {"A", "D1", 1, 7031}, {"A", "D2", 1, 7041}, {"A", "D0", 0, 7051}};
    // The rows are inserted directly, so the posted flag can be chosen per entry and the entry
    // numbers follow the order of the array.
    for (const Entry& e : entries) {
        const int number = d.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Date], "
                                                            "[GL TRANS Reference], [GL TRANS Posted YN]) VALUES (?, ?, ?, ?) "
                                                            "RETURNING [GL TRANS Number]"),
                                             {QString::fromLatin1(e.document), day, QString::fromLatin1(e.reference), e.posted})
                               .toInt();
        // Two amounts per entry make each line recognisable: the first entry gets 7011 and 7012.
        for (int amount : {e.firstAmount, e.firstAmount + 1})
            d.exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                                  "[GL TRANSD Credit Amount]) VALUES (?, '111000', ?, 0)"),
                   {number, QVariant::fromValue(Money::fromWhole(amount))});
    }
    ShippedReports::Run run;
    run.today = QDate(2024, 12, 31);
    run.noPrompts = true;
    const QString page = ShippedReports::expand(d, QStringLiteral("gl_by_Reference.htm"), run);
    qsizetype at = 0;
    // The expected order by entry: A/D1 (7031), the A/D2 written first (7021), the A/D2 written
    // second (7041), then B/D1 (7011). The remainder is padded to three digits, so 7031 is looked
    // for as $7,031.00 and not as $7,31.00.
    for (const int amount : {7031, 7032, 7021, 7022, 7041, 7042, 7011, 7012}) {
        // The cell's text, not the anchor named after it.
        const QString shown = QStringLiteral(">$%1,%2.00<").arg(amount / 1000).arg(amount % 1000, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(page.count(shown), 1) << amount;
        const qsizetype here = page.indexOf(shown);
        // Each amount must stand further down the page than the one before. A missing amount gives
        // -1 and fails here too.
        EXPECT_GT(here, at) << amount;
        at = here;
    }
    // The entry with posted 0 must be absent; without the cell's brackets this search also finds
    // the amount in an anchor.
    EXPECT_FALSE(page.contains(QStringLiteral("7,051.00")));
}

TEST_P(LedgerTemplatesTest, StatementAndTrialBalanceItemsAreEnabled)
{
    // The runner does nothing, because the test asks only for availability and runs no report.
    MenuDispatch::setReportRunner([](const QString&) {});
    LedgerReportMenuEntries::Install();
    for (const char* item :
         {"mnuBalanceSheet", "mnuBalanceSheetwBudget", "mnuBalanceSheetwPreviousYear", "mnuIncomeStatement", "mnuIncomeStatementwBudget",
          "mnuIncomeStatementwPreviousYear", "mnuTrialBalanceDetail", "mnuTrialBalanceSummary"})
        EXPECT_TRUE(MenuDispatch::available(QString::fromLatin1(item))) << item;
    // The runner is set for the whole program, so it is cleared to keep it from reaching later
    // tests. The checks above use EXPECT, so a failed one still gets here.
    MenuDispatch::setReportRunner({});
}

// A TEST_P suite runs only for the parameters it is instantiated with, so without this line none
// of the tests above would run.
TORVIK_ON_EVERY_BACKEND(LedgerTemplatesTest);

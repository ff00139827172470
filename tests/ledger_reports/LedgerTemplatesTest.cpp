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

class LedgerTemplatesTest : public LedgerReportsTest {};

TEST_P(LedgerTemplatesTest, EveryTemplateExpandsWithItsFigures)
{
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Company Name] = 'Torvik Test Co'"));
    Database& d = db();
    using FinancialStatements::BuildBalanceSheet;
    using FinancialStatements::BuildIncomeStatement;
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
        SCOPED_TRACE(c.file);
        messages.clear();
        c.build();
        ShippedReports::Run run;
        run.today = QDate(2024, 12, 31);
        run.noPrompts = true;
        const QString main = ShippedReports::expand(db(), QString::fromLatin1(c.file), run);
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_FALSE(main.contains(QStringLiteral("<!")));
        ShippedReports::expectShows(main,
                                    QStringList{QStringLiteral("Torvik Test Co"), QStringLiteral("Tuesday, December 31, 2024")} + c.shows,
                                    c.hides);
    }
}

TEST_P(LedgerTemplatesTest, StatementAndTrialBalanceItemsAreEnabled)
{
    MenuDispatch::setReportRunner([](const QString&) {});
    LedgerReportMenuEntries::Install();
    for (const char* item :
         {"mnuBalanceSheet", "mnuBalanceSheetwBudget", "mnuBalanceSheetwPreviousYear", "mnuIncomeStatement", "mnuIncomeStatementwBudget",
          "mnuIncomeStatementwPreviousYear", "mnuTrialBalanceDetail", "mnuTrialBalanceSummary"})
        EXPECT_TRUE(MenuDispatch::available(QString::fromLatin1(item))) << item;
    MenuDispatch::setReportRunner({});
}

TORVIK_ON_EVERY_BACKEND(LedgerTemplatesTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The balance sheets and income statements: the work tables, the fixed layouts row by row, and the
// handlers' failure path.
#include "ledger/engine/FinancialStatements.h"
#include "LedgerReportsFixture.h"
#include "ledger/FinancialStatementsRun.h"
#include "ledger/engine/GL_Report_Module.h"
#include "ledger/engine/StatementAmounts.h"
#include "ledger/engine/StatementLines.h"
#include "ledger/engine/TemplateCharts.h"
#include "ledger/engine/Year_End_Module.h"
#include "support/ShippedReports.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <stdexcept>

namespace {

const QString kBS = GL_Report_Module::kWorkBalanceSheet;
const QString kIS = GL_Report_Module::kWorkIncomeStatement;

// Labels of the balance sheet with each row's current-year figure.
const QStringList kBalanceSheet = {
    QStringLiteral("Current assets: |-"),
    QStringLiteral("    Cash and cash equivalents|9200.00"),
    QStringLiteral("    Short-term investments|0.00"),
    QStringLiteral("    Accounts receivable|2800.00"),
    QStringLiteral("    Inventories|800.00"),
    QStringLiteral("    Prepaid expenses and taxes|0.00"),
    QStringLiteral("    Other current assets|0.00"),
    QStringLiteral("    Total current assets|12800.00"),
    QStringLiteral("Non current assets: |-"),
    QStringLiteral("    Property, plant and equipment, at cost|5900.00"),
    QStringLiteral("    Land|0.00"),
    QStringLiteral("    Buildings|6000.00"),
    QStringLiteral("    Machinery, equipment, and office furnishings|0.00"),
    QStringLiteral("    Construction in progress|0.00"),
    QStringLiteral("     Subtotal PPE|6000.00"),
    QStringLiteral("     Less allowance for depreciation|-100.00"),
    QStringLiteral("     Total property, plant and equipment|5900.00"),
    QStringLiteral("     Investments and funds|0.00"),
    QStringLiteral("     Other assets|0.00"),
    QStringLiteral("     Other non current assets|0.00"),
    QStringLiteral("Total assets|18700.00"),
    QStringLiteral("                    |-"),
    QStringLiteral("                    Liabilities and Stockholders’ Equity: |-"),
    QStringLiteral("Current liabilities: |-"),
    QStringLiteral("    Account payable and accrued liabilities|2000.00"),
    QStringLiteral("    Loans payable|0.00"),
    QStringLiteral("      Income taxes payable|0.00"),
    QStringLiteral("      |0.00"),
    QStringLiteral("      Dividends payable|0.00"),
    QStringLiteral("    Other current liabilities|0.00"),
    QStringLiteral("    Total current liabilities|2000.00"),
    QStringLiteral("Long - term liabilities : |-"),
    QStringLiteral("     Long - term debt|5000.00"),
    QStringLiteral("      Deferred income taxes and noncurrent  liabilities|0.00"),
    QStringLiteral("      Minority interests|0.00"),
    QStringLiteral("     Other long-term liabilities|0.00"),
    QStringLiteral("     Total liong-term liabilities|5000.00"),
    QStringLiteral("Stockholder’s equity : |-"),
    QStringLiteral("     Owners’ equity|10500.00"),
    QStringLiteral("     Capital stock|0.00"),
    QStringLiteral("     Current earnings|1200.00"),
    QStringLiteral("     Other equity|0.00"),
    QStringLiteral("     Total Stockholder’s equity|11700.00"),
    QStringLiteral("Total liabilities and Stockholder’s equity|18700.00"),
};

const QStringList kIncomeStatement = {
    QStringLiteral("Revenues and gains: |-"),
    QStringLiteral("    Sales (less returns and allowances)|2800.00"),
    QStringLiteral("    Rent revenue|0.00"),
    QStringLiteral("    Interest and dividend revenue|0.00"),
    QStringLiteral("    Gain on sale of operational assets   |0.00"),
    QStringLiteral("    Other revenues and gains|0.00"),
    QStringLiteral("Total revenues and gains |2800.00"),
    QStringLiteral(" |-"),
    QStringLiteral("Other expenses and loses: |-"),
    QStringLiteral("    Cost of goods sold|1200.00"),
    QStringLiteral("    Distribution expense|0.00"),
    QStringLiteral("    General and administrative expense|300.00"),
    QStringLiteral("    Depreciation expenses|100.00"),
    QStringLiteral("     Interest expense|0.00"),
    QStringLiteral("     Income tax expense|0.00"),
    QStringLiteral("    Other expenses and losses|0.00"),
    QStringLiteral("Total expenses and losses|1600.00"),
    QStringLiteral("     Loss due to earthquake|0.00"),
    QStringLiteral("     Less: income tax saving|0.00"),
    QStringLiteral("Total expenses and losses |0.00"),
    QStringLiteral(" |-"),
    QStringLiteral("Net income (Loss)|1200.00"),
};

QString labelOf(const QString& row)
{
    return row.section(QLatin1Char('|'), 0, 0);
}

} // namespace

class FinancialStatementsTest : public LedgerReportsTest {
protected:
    // The shipped chart in place of the fixture's, in a company that has not begun: no ledger, no amounts
    // (the chart can then be replaced). Answers its first cash account; empty when it did not load.
    QString loadShippedChart(const QString& industry, const QString& businessType)
    {
        db().exec(QStringLiteral("DELETE FROM [GL Transaction Detail]"));
        db().exec(QStringLiteral("DELETE FROM [GL Transaction]"));
        db().exec(QStringLiteral("DELETE FROM [GL Account Totals]"));
        QStringList zero{QStringLiteral("[GL COA Account Balance] = 0")};
        for (int set = 0; set < StatementAmounts::kSets; ++set)
            for (int period = 0; period <= 13; ++period)
                zero << QStringLiteral("[%1] = 0").arg(StatementAmounts::column(StatementAmounts::Set(set), period));
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET ") + zero.join(QStringLiteral(", ")));
        const TemplateCharts::LoadResult loaded = TemplateCharts::Load(db(), industry, businessType);
        EXPECT_TRUE(loaded.ok) << loaded.message.toStdString();
        if (!loaded.ok)
            return {};
        return db()
            .scalar(QStringLiteral("SELECT MIN([GL COA Account No]) FROM [GL Chart Of Accounts] "
                                   "WHERE [GL COA Asset Type] = 'Cash'"))
            .toString();
    }

    // Runs `body` on each of the 15 shipped charts in turn, loaded as loadShippedChart does.
    void forEveryShippedChart(const std::function<void(const QString& cash)>& body)
    {
        int charts = 0;
        for (const QString& businessType : TemplateCharts::BusinessTypes()) {
            for (const QString& industry : TemplateCharts::Industries(db(), businessType)) {
                SCOPED_TRACE((industry + QStringLiteral(" - ") + businessType).toStdString());
                ++charts;
                const QString cash = loadShippedChart(industry, businessType);
                EXPECT_FALSE(cash.isEmpty());
                if (!cash.isEmpty())
                    body(cash);
            }
        }
        EXPECT_EQ(charts, 15);
    }

    // Posts the staged lines as the year's one journal entry.
    void postTheYear(GLPosting& p)
    {
        GLPosting::Header h;
        h.documentNo = QStringLiteral("JE 1");
        h.type = QStringLiteral("General Journal");
        h.reference = QStringLiteral("Ref JE 1");
        h.description = QStringLiteral("The year");
        h.systemGenerated = false;
        const GLPosting::Outcome o = p.post(db(), h, QDate(2024, 6, 30));
        ASSERT_TRUE(o.ok) << o.message.toStdString();
    }

    // Writes the previous-year and budget amounts of an account (debit-positive, as the chart stores them).
    void setComparisons(const QString& account, Money py, Money budget)
    {
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA PY Period 3 Amt] = ?, [GL COA BUD Period 4 Amt] = ? "
                                 "WHERE [GL COA Account No] = ?"),
                  {QVariant::fromValue(py), QVariant::fromValue(budget), account});
    }
};

TEST_P(FinancialStatementsTest, BalanceSheetShowsEveryRowAndBalances)
{
    FinancialStatements::BuildBalanceSheet(db(), StatementVariant::Plain);
    EXPECT_EQ(statementRows(false), kBalanceSheet);
    // Only the two-column forms carry a comparison figure.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptBalanceSheet] WHERE [Balance] IS NOT NULL")).toInt(), 0);
}

TEST_P(FinancialStatementsTest, TwoColumnBalanceSheetsCarryBudgetAndPreviousYear)
{
    struct Case {
        StatementVariant variant;
        QStringList changed; // rows whose comparison figure is not 0
        const char* totalAssets;
    } cases[] = {
        {StatementVariant::Budget,
         {QStringLiteral("    Cash and cash equivalents"), QStringLiteral("    Total current assets"), QStringLiteral("Total assets"),
          QStringLiteral("     Current earnings"), QStringLiteral("     Total Stockholder’s equity"),
          QStringLiteral("Total liabilities and Stockholder’s equity")},
         "3000.00"},
        {StatementVariant::PreviousYear,
         {QStringLiteral("    Cash and cash equivalents"), QStringLiteral("    Accounts receivable"),
          QStringLiteral("    Total current assets"), QStringLiteral("Total assets"), QStringLiteral("     Owners’ equity"),
          QStringLiteral("     Current earnings"), QStringLiteral("     Total Stockholder’s equity"),
          QStringLiteral("Total liabilities and Stockholder’s equity")},
         "1600.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.variant));
        FinancialStatements::BuildBalanceSheet(db(), c.variant);
        const QStringList rows = statementRows(true);
        ASSERT_EQ(rows.size(), kBalanceSheet.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QString label = labelOf(rows[i]);
            // Same layout and current-year figures as the one-column statement.
            EXPECT_EQ(rows[i].section(QLatin1Char('|'), 0, 1), kBalanceSheet[i]);
            const QString second = rows[i].section(QLatin1Char('|'), 2, 2);
            if (kBalanceSheet[i].endsWith(QLatin1String("|-"))) {
                EXPECT_EQ(second, QStringLiteral("-")) << label.toStdString();
            } else if (!c.changed.contains(label)) {
                EXPECT_EQ(second, QStringLiteral("0.00")) << label.toStdString();
            }
        }
        // The comparison column balances too.
        EXPECT_EQ(rows[kBalanceSheet.indexOf(QStringLiteral("Total assets|18700.00"))].section(QLatin1Char('|'), 2, 2),
                  QString::fromLatin1(c.totalAssets));
        EXPECT_EQ(rows.last().section(QLatin1Char('|'), 2, 2), QString::fromLatin1(c.totalAssets));
    }
}

TEST_P(FinancialStatementsTest, IncomeStatementNetIncomeIsTheCurrentEarnings)
{
    FinancialStatements::BuildIncomeStatement(db(), StatementVariant::Plain);
    EXPECT_EQ(statementRows(false), kIncomeStatement);
    EXPECT_EQ(Year_End_Module::GetCurrentEarnings(db(), QStringLiteral("CY"), 12), Money::fromWhole(1200));

    struct Case {
        StatementVariant variant;
        const char *sales, *admin, *net;
        QString kind;
    } cases[] = {
        {StatementVariant::Budget, "4000.00", "1000.00", "3000.00", QStringLiteral("Budget")},
        {StatementVariant::PreviousYear, "900.00", "0.00", "900.00", QStringLiteral("PY")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        FinancialStatements::BuildIncomeStatement(db(), c.variant);
        const QStringList rows = statementRows(true);
        ASSERT_EQ(rows.size(), kIncomeStatement.size());
        // The two-column forms' gain line has no trailing blanks.
        EXPECT_EQ(labelOf(rows[4]), QStringLiteral("    Gain on sale of operational assets"));
        EXPECT_EQ(rows[1], QStringLiteral("    Sales (less returns and allowances)|2800.00|") + QString::fromLatin1(c.sales));
        EXPECT_EQ(rows[11], QStringLiteral("    General and administrative expense|300.00|") + QString::fromLatin1(c.admin));
        EXPECT_EQ(rows[18], QStringLiteral("     Less: income tax saving|0.00|0.00"));
        EXPECT_EQ(rows.last(), QStringLiteral("Net income (Loss)|1200.00|") + QString::fromLatin1(c.net));
        EXPECT_EQ(Year_End_Module::GetCurrentEarnings(db(), c.kind, 12).toPlainString(2), QString::fromLatin1(c.net));
    }
}

TEST_P(FinancialStatementsTest, BalanceSheetWorkTableSignsLevelsRatiosAndTotals)
{
    GL_Report_Module::BuildWorkBalanceSheet(db(), 5, 12);
    // Every chart row plus the current earnings row.
    EXPECT_EQ(count(kBS), 18);
    // Credit-normal rows turn positive; accumulated depreciation keeps its debit-positive sign.
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("211000")), Money::fromWhole(2000));
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("169000")), Money::fromWhole(-100));
    // The hidden petty cash rolls into cash and shows 0 itself.
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("111000")), Money::fromWhole(9200));
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("111500")), Money());
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("399999")), Money::fromWhole(1200));
    EXPECT_EQ(workBalance(kBS, QStringLiteral("PY Balance"), QStringLiteral("399999")), Money::fromWhole(900));
    EXPECT_EQ(workBalance(kBS, QStringLiteral("BUD Balance"), QStringLiteral("399999")), Money::fromWhole(3000));

    const QSqlRecord cash = db().recordOf(QStringLiteral("SELECT [Visible], [CY Ratio], [Total CY Assets], [Total CY Liabilities], "
                                                         "[Total CY Equity], [Total PY Assets] FROM [Work - Balance Sheet] "
                                                         "WHERE [GL COA Account No] = '111000'"));
    EXPECT_TRUE(DbValue::toFlag(cash.value(0)));
    EXPECT_DOUBLE_EQ(cash.value(1).toDouble(), 9200.0 / 18700.0);
    EXPECT_EQ(Money::fromVariant(cash.value(2)), Money::fromWhole(18700));
    EXPECT_EQ(Money::fromVariant(cash.value(3)), Money::fromWhole(7000));
    EXPECT_EQ(Money::fromVariant(cash.value(4)), Money::fromWhole(11700)); // the earnings row is equity
    EXPECT_EQ(Money::fromVariant(cash.value(5)), Money::fromWhole(1600));
    EXPECT_FALSE(
        DbValue::toFlag(db().scalar(QStringLiteral("SELECT [Visible] FROM [Work - Balance Sheet] WHERE [GL COA Account No] = '111500'"))));
    // No level: not shown, but not hidden in the roll-up either.
    EXPECT_FALSE(
        DbValue::toFlag(db().scalar(QStringLiteral("SELECT [Visible] FROM [Work - Balance Sheet] WHERE [GL COA Account No] = '900000'"))));
}

// The work table rolls up in the database; it must agree with rollUp() on any mix of levels: hidden
// rows before every shown row, runs of hidden rows, rows without a level, an earnings row that is hidden
// itself (reporting level 0), and a chart account numbered like the earnings row.
TEST_P(FinancialStatementsTest, BalanceSheetRollUpAgreesWithTheRollUpRule)
{
    addAccount(QStringLiteral("399999"), QStringLiteral("Numbered like the earnings"), QStringLiteral("Equity"), QStringLiteral("Credit"));
    setAmount("399999", "GL COA CY Period 2 Amt", -40);
    addAccount(QStringLiteral("100"), QStringLiteral("Before every other"), QStringLiteral("Cash"), QStringLiteral("Debit"));
    setAmount("100", "GL COA CY Period 1 Amt", 7);
    std::mt19937 rng(20241215);
    const QList<QSqlRecord> chart = db().rows(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts]"));
    for (int round = 0; round < 6; ++round) {
        for (const QSqlRecord& r : chart) {
            const int level = int(rng() % 10); // 0: no level
            db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Reporting Level] = ? WHERE [GL COA Account No] = ?"),
                      {level == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(level), r.value(0)});
        }
        for (const int reportingLevel : {0, 1, 5, 8}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", reporting level " << reportingLevel);
            // The rule applied to the rows as the chart gives them (the earnings row last).
            std::vector<GL_Report_Module::RollUpRow> expected;
            for (const QSqlRecord& r : db().rows(
                     QStringLiteral("SELECT [GL COA Account No], [GL COA Reporting Level], [GL COA Balance Type], [GL COA Asset Type], "
                                    "COALESCE([GL COA CY Beginning Amt], 0) + COALESCE([GL COA CY Period 1 Amt], 0) + COALESCE([GL COA CY "
                                    "Period 2 Amt], 0) "
                                    "+ COALESCE([GL COA CY Period 3 Amt], 0) + COALESCE([GL COA CY Period 4 Amt], 0) + COALESCE([GL COA CY "
                                    "Period 5 Amt], 0) "
                                    "+ COALESCE([GL COA CY Period 6 Amt], 0) + COALESCE([GL COA CY Period 7 Amt], 0) + COALESCE([GL COA CY "
                                    "Period 8 Amt], 0) "
                                    "+ COALESCE([GL COA CY Period 9 Amt], 0) + COALESCE([GL COA CY Period 10 Amt], 0) + COALESCE([GL COA "
                                    "CY Period 11 Amt], 0) "
                                    "+ COALESCE([GL COA CY Period 12 Amt], 0) FROM [GL Chart Of Accounts]"))) {
                const bool keepSign = r.value(2).toString() == QLatin1String("Debit")
                                      || r.value(3).toString() == QLatin1String("Accum Depreciation");
                const Money b = Money::fromVariant(r.value(4));
                expected.push_back({r.value(0).toString(), r.isNull(1) ? QVariant() : QVariant(r.value(1).toInt()), {keepSign ? b : -b}});
            }
            expected.push_back({GL_Report_Module::kCurrentEarningsAccount, 1, {Year_End_Module::GetCurrentEarningsAll(db(), 12)[0]}});
            GL_Report_Module::rollUp(expected, reportingLevel);

            GL_Report_Module::BuildWorkBalanceSheet(db(), reportingLevel, 12);
            QStringList want, got;
            for (const auto& r : expected)
                want << r.accountNo + QLatin1Char('=') + r.balances[0].toPlainString(2);
            for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL COA Account No], [CY Balance] FROM [Work - Balance Sheet]")))
                got << r.value(0).toString() + QLatin1Char('=') + Money::fromVariant(r.value(1)).toPlainString(2);
            // Rows of one number compare in the order the rule leaves them; the table has no order of its own.
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
        }
    }
}

TEST_P(FinancialStatementsTest, IncomeStatementWorkTableSpansAndSigns)
{
    setAmount("401000", "GL COA CY Beginning Amt", -10); // carried in the year to date only
    GL_Report_Module::BuildWorkIncomeStatement(db(), 5, 4, 12);
    EXPECT_EQ(count(kIS), 17);
    EXPECT_EQ(workBalance(kIS, QStringLiteral("CY YTD Balance"), QStringLiteral("401000")), Money::fromWhole(3010));
    EXPECT_EQ(workBalance(kIS, QStringLiteral("CY Period Balance"), QStringLiteral("401000")), Money()); // March is before the span
    EXPECT_EQ(workBalance(kIS, QStringLiteral("CY Period Balance"), QStringLiteral("533000")), Money::fromWhole(300));
    // Only "Debit" keeps the sign here: accumulated depreciation is negated.
    EXPECT_EQ(workBalance(kIS, QStringLiteral("CY YTD Balance"), QStringLiteral("169000")), Money::fromWhole(100));
    const QSqlRecord admin = db().recordOf(QStringLiteral("SELECT [CY YTD Ratio], [Total CY YTD Income], [Total CY YTD COGS], "
                                                          "[Total CY YTD Expenses], [Total BUD YTD Income], [CY Period Ratio] "
                                                          "FROM [Work - Income Statement] WHERE [GL COA Account No] = '533000'"));
    // The returns account is debit-normal: it adds to the sales group in statement sign.
    EXPECT_DOUBLE_EQ(admin.value(0).toDouble(), 300.0 / 3210.0);
    EXPECT_EQ(Money::fromVariant(admin.value(1)), Money::fromWhole(3210));
    EXPECT_EQ(Money::fromVariant(admin.value(2)), Money::fromWhole(1200));
    EXPECT_EQ(Money::fromVariant(admin.value(3)), Money::fromWhole(400));
    EXPECT_EQ(Money::fromVariant(admin.value(4)), Money::fromWhole(4000));
    EXPECT_DOUBLE_EQ(admin.value(5).toDouble(), 300.0 / 200.0); // the returns alone in the span
}

TEST_P(FinancialStatementsTest, ThroughPeriodBounds)
{
    GL_Report_Module::BuildWorkBalanceSheet(db(), 5, 0);
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("111000")), Money::fromWhole(500));
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("399999")), Money());
    // Period 13 counts when asked for; the statements stop at 12.
    setAmount("111000", "GL COA CY Period 13 Amt", 77);
    setAmount("401000", "GL COA CY Period 13 Amt", -77);
    GL_Report_Module::BuildWorkBalanceSheet(db(), 5, 13);
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("399999")), Money::fromWhole(1277));
    FinancialStatements::BuildBalanceSheet(db(), StatementVariant::Plain);
    EXPECT_EQ(statementRows(false), kBalanceSheet);
    // A period that does not exist fails and leaves the last build in place.
    EXPECT_THROW(GL_Report_Module::BuildWorkBalanceSheet(db(), 5, 14), std::invalid_argument);
    EXPECT_THROW(GL_Report_Module::BuildWorkIncomeStatement(db(), 5, 1, 14), std::invalid_argument);
    EXPECT_EQ(workBalance(kBS, QStringLiteral("CY Balance"), QStringLiteral("399999")), Money::fromWhole(1200));
}

TEST_P(FinancialStatementsTest, MissingAmountsCountAsZero)
{
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA CY Period 4 Amt] = NULL, [GL COA PY Beginning Amt] = NULL, "
                             "[GL COA Balance Type] = NULL WHERE [GL COA Account No] = '161000'"));
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA BUD Period 7 Amt] = NULL WHERE [GL COA Account No] = '401000'"));
    FinancialStatements::BuildBalanceSheet(db(), StatementVariant::Plain);
    EXPECT_EQ(statementRows(false), kBalanceSheet);
    FinancialStatements::BuildIncomeStatement(db(), StatementVariant::Plain);
    EXPECT_EQ(statementRows(false), kIncomeStatement);
}

TEST_P(FinancialStatementsTest, AFailedBuildShowsTheErrorAndNoPartialStatement)
{
    db().execDdl(QStringLiteral("DROP VIEW [projYearEnd]"));
    QStringList ran;
    EXPECT_FALSE(FinancialStatements::RunBalanceSheet(db(), StatementVariant::Plain, [&](const QString& t) { ran << t; }));
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("The following unexpected error has occurred:")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Module Name] FROM [Error Log]")).toString(), QStringLiteral("BuildWorkBalanceSheet"));
    // Nothing of the failed build is left behind.
    EXPECT_FALSE(db().relationExists(StatementLines::kTable));

    // The income statement does not need the view.
    messages.clear();
    EXPECT_TRUE(FinancialStatements::RunIncomeStatement(db(), StatementVariant::Budget, [&](const QString& t) { ran << t; }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("Income_Statement_Budget.htm")});
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(FinancialStatementsTest, HandlersRunTheirTemplates)
{
    QStringList ran;
    auto runner = [&](const QString& t) { ran << t; };
    for (StatementVariant v : {StatementVariant::Plain, StatementVariant::Budget, StatementVariant::PreviousYear}) {
        EXPECT_TRUE(FinancialStatements::RunBalanceSheet(db(), v, runner));
        EXPECT_TRUE(FinancialStatements::RunIncomeStatement(db(), v, runner));
    }
    EXPECT_EQ(ran, (QStringList{QStringLiteral("Balance_Sheet.htm"), QStringLiteral("Income_Statement.htm"),
                                QStringLiteral("Balance_Sheet_Budget.htm"), QStringLiteral("Income_Statement_Budget.htm"),
                                QStringLiteral("Balance_Sheet_py.htm"), QStringLiteral("Income_Statement_py.htm")}));
    // Each statement replaces the last one's rows and numbers its own from 1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MIN([ID]) FROM [rptBalanceSheet]")).toInt(), 1);
    EXPECT_EQ(count(StatementLines::kTable), kIncomeStatement.size());
}

TEST_P(FinancialStatementsTest, WorkTablesArePrivateToTheConnection)
{
    FinancialStatements::BuildBalanceSheet(db(), StatementVariant::Plain);
    auto other = company_->openSecondConnection();
    EXPECT_FALSE(other->relationExists(StatementLines::kTable));
    // The other workstation's statement, built after a change, leaves this one's rows alone.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA CY Beginning Amt] = 0"));
    FinancialStatements::BuildIncomeStatement(*other, StatementVariant::Plain);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM [rptBalanceSheet]")).toInt(), kIncomeStatement.size());
    EXPECT_EQ(statementRows(false), kBalanceSheet);
    EXPECT_EQ(count(kBS), 18);
}

TEST_P(FinancialStatementsTest, StatementLineRanges)
{
    GL_Report_Module::BuildWorkBalanceSheet(db(), 5, 12);
    StatementLines lines(db());
    lines.CreateRptBalanceSheet();
    EXPECT_EQ(lines.AddBalanceSheetLine(QStringLiteral("x"), QStringLiteral("170000"), QStringLiteral("180000")), Money()); // no rows
    EXPECT_EQ(lines.AddBalanceSheetLine(QStringLiteral("x"), QStringLiteral("162000"), QStringLiteral("162000")), Money::fromWhole(6000));
    // Text order: "1620" sorts between "161000" and "169900".
    addAccount(QStringLiteral("1620"), QStringLiteral("Short number"), QStringLiteral("Fixed Assets"), QStringLiteral("Debit"));
    setAmount("1620", "GL COA CY Period 1 Amt", 5);
    GL_Report_Module::BuildWorkBalanceSheet(db(), 5, 12);
    EXPECT_EQ(lines.AddBalanceSheetLine(QStringLiteral("x"), QStringLiteral("161000"), QStringLiteral("169900")), Money::fromWhole(5905));
    // A subtracted line still shows its own sums.
    Money total = Money::fromWhole(1), second;
    lines.AddBalanceSheetBudgetLine(QStringLiteral("y"), QStringLiteral("111000"), QStringLiteral("119000"), total, second, true);
    EXPECT_EQ(total, Money::fromWhole(1 - 9200));
    EXPECT_EQ(second, Money::fromWhole(-3000));
    EXPECT_EQ(statementRows(true).last(), QStringLiteral("y|9200.00|3000.00"));
    EXPECT_EQ(statementRows(true).first(), QStringLiteral("x|0.00|-"));
}

// Every shipped chart, with postings to accounts that no line of the layout lists (rent, wages, payroll
// tax, bank charges and every other income and expense account of the chart): each form of the income
// statement gives the ledger's net income in both columns, and so does the balance sheet's current earnings.
TEST_P(FinancialStatementsTest, EveryShippedChartGivesTheLedgersNetIncome)
{
    forEveryShippedChart([&](const QString& cash) {
        // A year of trading: a credit to every revenue account, a debit to every other one, each its own
        // amount; the previous year and the budget hold other amounts.
        GLPosting p(GLPosting::Condense::None);
        Money earnings, earningsPY, earningsBudget;
        qint64 n = 0;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Asset Type] FROM [projYearEnd] "
                                                            "ORDER BY [GL COA Account No]"))) {
            const QString account = r.value(0).toString();
            const bool revenue = r.value(1).toString() == QLatin1String("Sales");
            ++n;
            const Money amount = Money::fromWhole(100 + 37 * n);
            if (revenue) {
                p.credit(account, amount);
                p.debit(cash, amount);
                earnings += amount;
            } else {
                p.debit(account, amount);
                p.credit(cash, amount);
                earnings -= amount;
            }
            // Debit-positive, as the chart stores them.
            const Money py = Money::fromWhole(revenue ? -(50 + n) : 20 + 3 * n);
            const Money budget = Money::fromWhole(revenue ? -(900 + n) : 40 + n);
            setComparisons(account, py, budget);
            earningsPY -= py;
            earningsBudget -= budget;
        }
        ASSERT_NO_FATAL_FAILURE(postTheYear(p));
        ASSERT_EQ(Year_End_Module::GetCurrentEarnings(db(), QStringLiteral("CY"), 12), earnings);

        FinancialStatements::BuildIncomeStatement(db(), StatementVariant::Plain);
        EXPECT_EQ(statementRows(false).last(), QStringLiteral("Net income (Loss)|") + earnings.toPlainString(2));
        // Some of the year lies outside the layout's own lines, and is shown as the other expenses.
        EXPECT_NE(statementRows(false).filter(QStringLiteral("    Other expenses and losses|")).value(0),
                  QStringLiteral("    Other expenses and losses|0.00"));
        for (const auto& [variant, second] :
             {std::pair{StatementVariant::Budget, earningsBudget}, std::pair{StatementVariant::PreviousYear, earningsPY}}) {
            FinancialStatements::BuildIncomeStatement(db(), variant);
            EXPECT_EQ(statementRows(true).last(),
                      QStringLiteral("Net income (Loss)|%1|%2").arg(earnings.toPlainString(2), second.toPlainString(2)));
        }
        FinancialStatements::BuildBalanceSheet(db(), StatementVariant::Plain);
        EXPECT_TRUE(statementRows(false).contains(QStringLiteral("     Current earnings|") + earnings.toPlainString(2)));
    });
}

// Every shipped chart, with the year posted to every account of it, each on its own balance side (so an
// allowance, accumulated depreciation and amortization, drawings, dividends and treasury stock carry
// their usual signs), and other amounts in the previous year and the budget: in each form of the balance
// sheet every section's total is the ledger's, the two sides agree, a contra account takes its line down,
// and the accounts that no line lists (undeposited funds, billings in excess of costs, retainage, gift
// certificates, treasury stock) are their section's other line; the page shows the same.
TEST_P(FinancialStatementsTest, EveryShippedChartGivesTheLedgersBalanceSheet)
{
    enum Section { CurrentAssets, NonCurrentAssets, CurrentLiabilities, LongTermLiabilities, Equity, kSections };
    const QHash<QString, Section> sectionOf{
        {QStringLiteral("Cash"), CurrentAssets},
        {QStringLiteral("Accounts Receivable"), CurrentAssets},
        {QStringLiteral("Inventory"), CurrentAssets},
        {QStringLiteral("Other Current Assets"), CurrentAssets},
        {QStringLiteral("Fixed Assets"), NonCurrentAssets},
        {QStringLiteral("Accum Depreciation"), NonCurrentAssets},
        {QStringLiteral("Other Assets"), NonCurrentAssets},
        {QStringLiteral("Accounts Payable"), CurrentLiabilities},
        {QStringLiteral("Credit Cards Payable"), CurrentLiabilities},
        {QStringLiteral("Other Current Liabilities"), CurrentLiabilities},
        {QStringLiteral("Taxes Payable"), CurrentLiabilities},
        {QStringLiteral("Long Term Liabilities"), LongTermLiabilities},
        {QStringLiteral("Equity"), Equity},
        // The year's earnings are equity until the year is closed.
        {QStringLiteral("Sales"), Equity},
        {QStringLiteral("Cost of Goods Sold"), Equity},
        {QStringLiteral("Expense"), Equity},
    };
    const char* const sectionTotals[kSections] = {"    Total current assets", nullptr, "    Total current liabilities",
                                                  "     Total liong-term liabilities", "     Total Stockholder’s equity"};
    const QString otherLines[] = {QStringLiteral("    Other current assets"), QStringLiteral("     Other non current assets"),
                                  QStringLiteral("    Other current liabilities"), QStringLiteral("     Other long-term liabilities"),
                                  QStringLiteral("     Other equity")};
    // The accounts of the charts that no line lists, by the other line that shows them.
    const QHash<QString, QString> unlisted{{QStringLiteral("110000"), otherLines[0]},
                                           {QStringLiteral("215000"), otherLines[2]},
                                           {QStringLiteral("216000"), otherLines[2]},
                                           {QStringLiteral("217000"), otherLines[2]},
                                           {QStringLiteral("329000"), otherLines[4]}};
    // Lines that take in a contra account: the allowance for doubtful accounts, accumulated amortization,
    // drawings, dividends paid and shareholder distributions.
    const std::pair<const char*, std::pair<QString, QString>> contraLines[] = {
        {"    Accounts receivable", {QStringLiteral("131000"), QStringLiteral("139000")}},
        {"     Other assets", {QStringLiteral("191000"), QStringLiteral("199600")}},
        {"     Owners’ equity", {QStringLiteral("311000"), QStringLiteral("314000")}}};
    QStringList labels;
    for (const QString& row : kBalanceSheet)
        labels << labelOf(row);

    forEveryShippedChart([&](const QString& cash) {
        // What the sheet is to show, by set (current year, previous year, budget): the sections and
        // the lines above, each account debit-positive among the assets and credit-positive else.
        std::array<std::array<Money, kSections>, 3> sections{};
        std::array<QHash<QString, Money>, 3> lines{};
        auto book = [&](const QString& account, const QString& type, const std::array<Money, 3>& debitPositive) {
            const Section section = sectionOf.value(type, kSections);
            ASSERT_NE(section, kSections) << type.toStdString();
            for (int set = 0; set < 3; ++set) {
                const Money shown = section >= CurrentLiabilities ? -debitPositive[size_t(set)] : debitPositive[size_t(set)];
                sections[size_t(set)][section] += shown;
                if (unlisted.contains(account))
                    lines[size_t(set)][unlisted.value(account)] += shown;
                for (const auto& [label, range] : contraLines)
                    if (account >= range.first && account <= range.second)
                        lines[size_t(set)][QString::fromUtf8(label)] += shown;
            }
        };
        GLPosting p(GLPosting::Condense::None);
        std::array<Money, 3> toCash{};
        qint64 n = 0;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Asset Type], [GL COA Balance Type] "
                                                            "FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] <> 'Report Title' "
                                                            "AND [GL COA Account No] <> ? ORDER BY [GL COA Account No]"),
                                             {cash})) {
            const QString account = r.value(0).toString();
            const bool debit = r.value(2).toString() == QLatin1String("Debit");
            ++n;
            std::array<Money, 3> amount{Money::fromWhole(100 + 37 * n), Money::fromWhole(60 + 11 * n), Money::fromWhole(80 + 5 * n)};
            if (debit)
                p.debit(account, amount[0]);
            else
                p.credit(account, amount[0]);
            for (size_t set = 0; set < 3; ++set) {
                if (!debit)
                    amount[set] = -amount[set];
                toCash[set] -= amount[set];
            }
            setComparisons(account, amount[1], amount[2]);
            book(account, r.value(1).toString(), amount);
        }
        // Cash takes what balances each set, as the ledger's entries do.
        if (toCash[0] > Money())
            p.debit(cash, toCash[0]);
        else
            p.credit(cash, -toCash[0]);
        setComparisons(cash, toCash[1], toCash[2]);
        book(cash, QStringLiteral("Cash"), toCash);
        ASSERT_NO_FATAL_FAILURE(postTheYear(p));

        for (const auto& [variant, set] : {std::pair{StatementVariant::Plain, 0}, std::pair{StatementVariant::Budget, 2},
                                           std::pair{StatementVariant::PreviousYear, 1}}) {
            SCOPED_TRACE(int(variant));
            auto want = [&, variant = variant, set = set](auto figure) {
                const QString cy = figure(0).toPlainString(2);
                return variant == StatementVariant::Plain ? cy : cy + QLatin1Char('|') + figure(set).toPlainString(2);
            };
            FinancialStatements::BuildBalanceSheet(db(), variant);
            const QStringList rows = statementRows(variant != StatementVariant::Plain);
            QStringList shownLabels;
            QHash<QString, QString> shown;
            for (const QString& row : rows) {
                shownLabels << labelOf(row);
                shown.insert(labelOf(row), row.section(QLatin1Char('|'), 1));
            }
            EXPECT_EQ(shownLabels, labels);
            for (int section = 0; section < kSections; ++section) {
                if (!sectionTotals[section])
                    continue; // non-current assets have no total row of their own
                EXPECT_EQ(shown.value(QString::fromUtf8(sectionTotals[section])),
                          want([&](int s) { return sections[size_t(s)][size_t(section)]; }))
                    << sectionTotals[section];
            }
            const QString assets = want([&](int s) { return sections[size_t(s)][CurrentAssets] + sections[size_t(s)][NonCurrentAssets]; });
            EXPECT_EQ(shown.value(QStringLiteral("Total assets")), assets);
            EXPECT_EQ(shown.value(QStringLiteral("Total liabilities and Stockholder’s equity")), assets);
            for (const QString& label : otherLines)
                EXPECT_EQ(shown.value(label), want([&](int s) { return lines[size_t(s)].value(label); })) << label.toStdString();
            for (const auto& contra : contraLines) {
                const QString label = QString::fromUtf8(contra.first);
                EXPECT_EQ(shown.value(label), want([&](int s) { return lines[size_t(s)].value(label); })) << label.toStdString();
            }

            // The page shows the other lines and the total.
            const QString page = ShippedReports::expand(db(), FinancialStatements::balanceSheetTemplate(variant));
            const Money totalAssets = sections[0][CurrentAssets] + sections[0][NonCurrentAssets];
            ShippedReports::expectShows(page, {QStringLiteral("Other current assets"), QStringLiteral("Other equity"),
                                               QStringLiteral("Total liabilities and Stockholder’s equity"),
                                               totalAssets < Money() ? QStringLiteral("(%1)").arg((-totalAssets).toCurrencyString())
                                                                     : totalAssets.toCurrencyString()});
        }
    });
}

TORVIK_ON_EVERY_BACKEND(FinancialStatementsTest);

// The roll-up alone: rows in account order, hidden rows (level above 5) into the nearest shown row above.
TEST(StatementRollUp, MovesHiddenAmountsWithoutLosingAny)
{
    using Row = GL_Report_Module::RollUpRow;
    auto m = [](qint64 w) { return std::vector<Money>{Money::fromWhole(w), Money::fromWhole(w * 10)}; };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::pair<const char*, qint64>> expected;
    } cases[] = {
        {"hidden after a shown row",
         {{QStringLiteral("2"), 7, m(4)}, {QStringLiteral("1"), 3, m(1)}, {QStringLiteral("3"), 5, m(10)}},
         {{"1", 5}, {"2", 0}, {"3", 10}}},
        {"hidden rows before every shown row go to the first shown row",
         {{QStringLiteral("1"), 9, m(2)}, {QStringLiteral("2"), 6, m(3)}, {QStringLiteral("3"), 1, m(10)}, {QStringLiteral("4"), 8, m(1)}},
         {{"1", 0}, {"2", 0}, {"3", 16}, {"4", 0}}},
        {"a row without a level heads its own run",
         {{QStringLiteral("1"), 2, m(1)}, {QStringLiteral("2"), QVariant(), m(2)}, {QStringLiteral("3"), 6, m(4)}},
         {{"1", 1}, {"2", 6}, {"3", 0}}},
        {"all hidden", {{QStringLiteral("1"), 6, m(1)}}, {{"1", 0}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        GL_Report_Module::rollUp(c.rows, 5);
        ASSERT_EQ(c.rows.size(), c.expected.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(c.rows[i].accountNo, QString::fromLatin1(c.expected[i].first));
            EXPECT_EQ(c.rows[i].balances[0], Money::fromWhole(c.expected[i].second));
            EXPECT_EQ(c.rows[i].balances[1], Money::fromWhole(c.expected[i].second * 10));
        }
    }
}

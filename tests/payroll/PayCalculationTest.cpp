// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pay calculation on worked checks, figure by figure, and the rules that keep a check's booked
// amounts funded.
#include "payroll/engine/PayCalculation.h"
#include "PayrollFixture.h"
#include "posting/LedgerMessages.h"

#include <functional>
#include <gtest/gtest.h>

using namespace PayCalculation;

namespace {

Setup standardSetup()
{
    Setup s;
    s.otAfter = 40;
    s.ficaSS = 12.4;
    s.ficaMed = 2.9;
    s.ficaEmployerPercent = 50;
    s.ssWageBase = $("65400");
    s.mediWageBase = Money();
    s.futaRate = 0.8;
    s.futaWageBase = $("7000");
    s.suiRate = 2.7;
    s.suiWageBase = $("9000");
    return s;
}

WithholdingRow allowance(const char* period, const char* amount, int year = 2026)
{
    WithholdingRow r;
    r.period = QString::fromLatin1(period);
    r.oneAllowance = $(amount);
    r.year = year;
    return r;
}

WithholdingRow bracket(const char* period, const char* status, const char* over, const char* notOver, double rate, const char* cumulative,
                       int year = 2026)
{
    WithholdingRow r;
    r.period = QString::fromLatin1(period);
    r.status = QString::fromLatin1(status);
    r.over = $(over);
    r.notOver = $(notOver);
    r.bracket = rate;
    r.cumulative = $(cumulative);
    r.year = year;
    return r;
}

Item item(const char* id, const char* type, const char* basis, const char* amount, double percent = 0)
{
    Item it;
    it.id = QString::fromLatin1(id);
    it.type = QString::fromLatin1(type);
    it.basis = QString::fromLatin1(basis);
    it.itemAmount = $(amount);
    it.itemPercent = percent;
    return it;
}

Employee weeklyHourly()
{
    Employee e;
    e.id = QStringLiteral("E1");
    e.payFrequency = QStringLiteral("Weekly");
    e.hours = 45;
    e.hourlyRate = $("15.00");
    e.otRate = $("22.50");
    e.fitYN = e.ficaYN = true;
    e.fedAllowances = 2;
    e.fedFilingStatus = QStringLiteral("Single");
    return e;
}

std::vector<WithholdingRow> weeklySingleTable()
{
    return {allowance("Weekly", "51.92"), bracket("Weekly", "Single", "51", "187", 0.10, "0"),
            bracket("Weekly", "Single", "187", "592", 0.15, "13.60"), bracket("Weekly", "Single", "592", "1317", 0.25, "74.35")};
}

// The register's figures in its column order, as text, so a failing case shows every figure at once.
QString figuresText(const Figures& f)
{
    QStringList out{QString::number(f.regHours), QString::number(f.otHours)};
    for (Money m : {f.commission, f.gross, f.preTaxDeductions, f.agi, f.fit, f.fica, f.ficaEmployer, f.futa, f.sui, f.stateTax, f.localTax,
                    f.netPay, f.additions, f.deductions})
        out << m.toPlainString(4);
    return out.join(QLatin1Char(' '));
}

struct Golden {
    const char* name;
    Input input;
    // hours reg, ot; commission, gross, pretax, agi, fit, fica, ficaer, futa, sui, state, local, net, additions, deductions
    double regHours, otHours;
    const char* figures[14];
    std::vector<std::pair<const char*, const char*>> itemTotals; // item id -> TotalAmount
};

QString expectedText(const Golden& g)
{
    QStringList out{QString::number(g.regHours), QString::number(g.otHours)};
    for (const char* f : g.figures)
        out << $(f).toPlainString(4);
    return out.join(QLatin1Char(' '));
}

std::vector<Golden> goldenChecks()
{
    std::vector<Golden> cases;
    {
        // 40 regular and 5 overtime hours; X = 712.50 - 2 x 51.92 = 608.66 in the 25 % bracket; FICA of
        // 109.0125 split in two halves of 54.50625, each rounded up, so the two shares are a cent above it.
        Input in;
        in.employee = weeklyHourly();
        in.setup = standardSetup();
        in.withholding = weeklySingleTable();
        cases.push_back({"weekly hourly with overtime",
                         in,
                         40,
                         5,
                         {"0", "712.50", "0", "712.50", "78.52", "54.51", "54.51", "5.70", "19.24", "0", "0", "579.47", "0", "133.03"},
                         {}});
    }
    {
        // Gross items on 2,000.00 of salary: tips raise the gross that the 401k, local and state taxes are
        // taken of; the AGI levy is covered by AGI less the taxes; the Net uniforms by the running net.
        Input in;
        in.employee.id = QStringLiteral("E2");
        in.employee.payFrequency = QStringLiteral("SemiMonthly");
        in.employee.salary = $("48000");
        in.employee.ytdGross = $("10000");
        in.employee.fitYN = in.employee.ficaYN = true;
        in.employee.fedAllowances = 1;
        in.employee.fedFilingStatus = QStringLiteral("Married");
        in.employee.fedWithholdAmount = $("10");
        in.setup = standardSetup();
        in.withholding = {allowance("Weekly", "51.92"), allowance("SemiMonthly", "162.50"),
                          bracket("SemiMonthly", "Married", "333", "1050", 0.10, "0"),
                          bracket("SemiMonthly", "Married", "1050", "3221", 0.15, "71.70")};
        Item k401 = item("401k", "Deduction", "Gross", "0", 5);
        k401.employerItemPercent = 2.5;
        in.items = {item("AGIAdd", "Addition", "AGI", "50"),
                    item("Tips", "Addition", "Gross", "100"),
                    k401,
                    item("Levy", "Deduction", "AGI", "30"),
                    item("Uniforms", "Deduction", "Net", "25"),
                    item("LocalTax", "Local Tax", "Gross", "0", 1),
                    item("StateTax", "State Tax", "Gross", "0", 3)};
        cases.push_back(
            {"semimonthly salaried with Gross, AGI and Net items",
             in,
             0,
             0,
             {"0", "2150.00", "155.00", "1911.00", "186.48", "160.65", "160.65", "0", "0", "63.00", "21.00", "1558.87", "150.00", "591.13"},
             {{"AGIAdd", "50"},
              {"Tips", "100"},
              {"401k", "105"},
              {"Levy", "30"},
              {"Uniforms", "25"},
              {"LocalTax", "21"},
              {"StateTax", "63"}}});
    }
    {
        // An addition on each basis: FICA, FUTA and SUI fall on the Gross addition only; the AGI addition
        // is pre-tax pay, the Net addition comes after the deductions.
        Input in;
        in.employee.id = QStringLiteral("E3");
        in.employee.payFrequency = QStringLiteral("Weekly");
        in.employee.salary = $("52000");
        in.employee.ficaYN = true;
        in.setup = standardSetup();
        in.withholding = weeklySingleTable();
        in.items = {item("A-Gross", "Addition", "Gross", "100"), item("B-AGI", "Addition", "AGI", "100"),
                    item("C-Net", "Addition", "Net", "100")};
        cases.push_back(
            {"additions on the three bases",
             in,
             0,
             0,
             {"0", "1200.00", "100.00", "1100.00", "0", "84.15", "84.15", "8.80", "29.70", "0", "0", "1215.85", "300.00", "84.15"},
             {{"A-Gross", "100"}, {"B-AGI", "100"}, {"C-Net", "100"}}});
    }
    {
        // The Gross-basis percent is taken of gross including the addition before it: 10 % of 1,100.00.
        Input in;
        in.employee.id = QStringLiteral("E4");
        in.employee.payFrequency = QStringLiteral("Monthly");
        in.employee.salary = $("12000");
        in.setup = standardSetup();
        in.withholding = weeklySingleTable();
        in.items = {item("Bonus", "Addition", "Gross", "100"), item("Plan", "Deduction", "Gross", "0", 10)};
        cases.push_back({"a Gross deduction after a Gross addition",
                         in,
                         0,
                         0,
                         {"0", "1100.00", "110.00", "990.00", "0", "0", "0", "8.80", "29.70", "0", "0", "990.00", "100.00", "110.00"},
                         {{"Bonus", "100"}, {"Plan", "110"}}});
    }
    {
        // Biweekly: the overtime threshold doubles; 85 hours are 80 and 5.
        Input in;
        in.employee = weeklyHourly();
        in.employee.payFrequency = QStringLiteral("Biweekly");
        in.employee.hours = 85;
        in.employee.fitYN = in.employee.ficaYN = false;
        in.setup = standardSetup();
        in.withholding = weeklySingleTable();
        cases.push_back({"biweekly overtime",
                         in,
                         80,
                         5,
                         {"0", "1312.50", "0", "1312.50", "0", "0", "0", "10.50", "35.44", "0", "0", "1312.50", "0", "0"},
                         {}});
    }
    return cases;
}

Money totalOf(const Outcome& o, const char* id)
{
    for (const Item& it : o.items)
        if (it.id == QLatin1String(id))
            return it.totalAmount;
    ADD_FAILURE() << "no item " << id;
    return {};
}

const Item& itemOf(const Outcome& o, const char* id)
{
    for (const Item& it : o.items)
        if (it.id == QLatin1String(id))
            return it;
    throw std::runtime_error(id);
}

} // namespace

TEST(PayCalculationTest, WorkedChecksFigureByFigure)
{
    for (const Golden& g : goldenChecks()) {
        SCOPED_TRACE(g.name);
        const Outcome o = Calculate(g.input);
        ASSERT_FALSE(o.refused()) << o.refusal->toStdString();
        EXPECT_EQ(figuresText(o.figures).toStdString(), expectedText(g).toStdString());
        for (const auto& [id, total] : g.itemTotals)
            EXPECT_EQ(totalOf(o, id), $(total)) << id;
        EXPECT_TRUE(o.warnings.isEmpty());
    }
}

TEST(PayCalculationTest, TheEmployerShareOfAGrossPercentItemIsRoundedAndNeverCapped)
{
    const Golden g = goldenChecks()[1];
    const Outcome o = Calculate(g.input);
    const Item& k = itemOf(o, "401k");
    EXPECT_EQ(k.employerTotalAmount, $("52.50"));
    EXPECT_EQ(k.percentAmount, $("105"));
    EXPECT_EQ(k.employerPercentAmount, $("52.50"));
}

// 1.5% of 0.33 is 0.00495 exactly: held to four places 0.0050, half up to a cent.
TEST(PayCalculationTest, APercentItemIsTheExactDecimalShareOfItsBasis)
{
    Input in;
    in.setup = standardSetup();
    in.employee = weeklyHourly();
    in.employee.hours = 1;
    in.employee.hourlyRate = $("0.33");
    in.employee.fitYN = in.employee.ficaYN = false;
    in.items = {item("Union", "Deduction", "Gross", "0", 1.5)};
    const Outcome o = Calculate(in);
    EXPECT_EQ(itemOf(o, "Union").percentAmount, $("0.005"));
    EXPECT_EQ(itemOf(o, "Union").totalAmount, $("0.01"));
}

TEST(PayCalculationTest, HoursSplitAtTheOvertimeThreshold)
{
    const struct {
        const char* frequency;
        double hours;
        std::optional<double> otAfter;
        double reg, ot;
        bool warned;
    } cases[] = {{"Weekly", 45, 40, 40, 5, false},   {"Weekly", 40, 40, 40, 0, false},  {"Biweekly", 85, 40, 80, 5, false},
                 {"BiWeekly", 85, 40, 80, 5, false}, {"Weekly", 85, 40, 40, 45, false}, {"Weekly", 10, std::nullopt, 0, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + std::to_string(c.hours));
        Input in;
        in.employee = weeklyHourly();
        in.employee.payFrequency = QString::fromLatin1(c.frequency);
        in.employee.hours = c.hours;
        in.employee.fitYN = false; // no table: the hours are what is looked at
        in.setup = standardSetup();
        in.setup.otAfter = c.otAfter;
        const Outcome o = Calculate(in);
        EXPECT_EQ(o.figures.regHours, c.reg);
        EXPECT_EQ(o.figures.otHours, c.ot);
        EXPECT_EQ(o.warnings, c.warned ? QStringList{EmptyOvertimeSettingText()} : QStringList{});
    }
}

TEST(PayCalculationTest, FrequencyWordsCompareExactlyAndAnUnknownOneRefusesTheEmployee)
{
    EXPECT_EQ(PeriodsPerYear(QStringLiteral("weekly")), 52);
    EXPECT_EQ(PeriodsPerYear(QStringLiteral("SemiMonthly")), 24);
    EXPECT_EQ(PeriodsPerYear(QStringLiteral("Semimonthly")), 24);
    EXPECT_EQ(PeriodsPerYear(QStringLiteral("Monthly")), 12);
    EXPECT_FALSE(PeriodsPerYear(QStringLiteral("WEEKLY")));

    Input in;
    in.employee = weeklyHourly();
    in.employee.payFrequency = QStringLiteral("WEEKLY");
    in.setup = standardSetup();
    const Outcome o = Calculate(in);
    ASSERT_TRUE(o.refused());
    EXPECT_EQ(*o.refusal, UnknownFrequencyText(QStringLiteral("E1"), QStringLiteral("WEEKLY")));
    // The manual check needs no periods: its fixed pay is added whole.
    in.mode = Mode::ManualCheck;
    EXPECT_FALSE(Calculate(in).refused());
}

TEST(PayCalculationTest, WageRangeAndAnnualMaximumTests)
{
    EXPECT_FALSE(TestHighLow($("9999.99"), $("10000"), Money()));
    EXPECT_TRUE(TestHighLow($("10000"), $("10000"), Money()));
    EXPECT_TRUE(TestHighLow($("49999.99"), Money(), $("50000")));
    EXPECT_FALSE(TestHighLow($("50000"), Money(), $("50000")));

    const struct {
        const char *max, *sum, *amount;
        std::optional<const char*> allowed;
    } cases[] = {{"100", "80", "30", "20"},  {"100", "80", "20", "20"},  {"100", "100", "5", std::nullopt},
                 {"0", "500", "150", "150"}, {"100", "0", "150", "100"}, {"100", "0", "99.99", "99.99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.max) + "/" + c.sum + "/" + c.amount);
        const std::optional<Money> got = TestMinMax($(c.max), $(c.sum), $(c.amount));
        ASSERT_EQ(got.has_value(), c.allowed.has_value());
        if (got) {
            EXPECT_EQ(*got, $(*c.allowed));
        }
    }
}

TEST(PayCalculationTest, AnnualMaximumHoldsFromTheFirstPaymentAndAReachedOneZeroesTheItem)
{
    Input in;
    in.employee = weeklyHourly();
    in.employee.fitYN = in.employee.ficaYN = false;
    in.setup = standardSetup();
    Item capped = item("Garnish", "Deduction", "Net", "150");
    capped.ytdMax = $("100");
    Item reached = item("Loan", "Deduction", "Net", "10");
    reached.ytdMax = $("100");
    reached.yearToDate = $("100");
    reached.totalAmount = $("10"); // left from an earlier calculation
    in.items = {capped, reached};
    const Outcome o = Calculate(in);
    EXPECT_EQ(totalOf(o, "Garnish"), $("100"));
    EXPECT_EQ(totalOf(o, "Loan"), Money());
    EXPECT_EQ(o.figures.netPay, $("712.50") - $("100"));
}

TEST(PayCalculationTest, AnItemOutsideItsWageRangeHasNoEffect)
{
    Input in;
    in.employee = weeklyHourly();
    in.employee.fitYN = in.employee.ficaYN = false;
    in.employee.ytdGross = $("9999.99");
    in.setup = standardSetup();
    Item high = item("Union", "Deduction", "Gross", "12");
    high.wageLow = $("10000");
    in.items = {high};
    EXPECT_EQ(Calculate(in).figures.deductions, Money());
    in.employee.ytdGross = $("10000");
    EXPECT_EQ(Calculate(in).figures.deductions, $("12"));
}

TEST(PayCalculationTest, AnUncoveredItemIsSwitchedOffAndCarriesNoAmount)
{
    Input in;
    in.employee = weeklyHourly(); // net 579.47
    in.setup = standardSetup();
    in.withholding = weeklySingleTable();
    Item agi1 = item("A1", "Deduction", "AGI", "300");
    Item agi2 = item("A2", "Deduction", "AGI", "300");
    Item net = item("N1", "Deduction", "Net", "1000");
    in.items = {agi1, agi2, net};
    const Outcome o = Calculate(in);
    // AGI less the taxes is 579.47: each AGI deduction of 300 is covered on its own.
    EXPECT_TRUE(itemOf(o, "A1").applyItem);
    EXPECT_TRUE(itemOf(o, "A2").applyItem);
    // Together with the taxes they take 733.03 of 712.50, which leaves the net below zero, so the check is refused rather than booked
    // unfunded.
    ASSERT_TRUE(o.refused());

    in.items = {agi1, net};
    const Outcome one = Calculate(in);
    ASSERT_FALSE(one.refused());
    const Item& n = itemOf(one, "N1");
    EXPECT_FALSE(n.applyItem);
    EXPECT_EQ(n.totalAmount, Money());
    EXPECT_EQ(n.percentAmount, Money());
    EXPECT_EQ(n.employerTotalAmount, Money());
    EXPECT_EQ(one.figures.netPay, $("279.47"));
    EXPECT_EQ(one.figures.deductions, $("433.03"));
}

TEST(PayCalculationTest, GrossDeductionsLargerThanGrossAreDroppedWhole)
{
    Input in;
    in.employee.id = QStringLiteral("E5");
    in.employee.payFrequency = QStringLiteral("Weekly");
    in.employee.salary = $("26000"); // 500.00
    in.setup = standardSetup();
    Item big = item("Plan", "Deduction", "Gross", "600");
    Item bad = item("Other", "Bonus", "AGI", "40"); // a type no pass takes
    bad.totalAmount = $("40");
    in.items = {big, bad};
    const Outcome o = Calculate(in);
    ASSERT_FALSE(o.refused());
    EXPECT_EQ(o.figures.agi, $("500"));
    EXPECT_EQ(o.figures.preTaxDeductions, Money());
    EXPECT_EQ(o.figures.deductions, Money());
    EXPECT_EQ(o.figures.netPay, $("500"));
    EXPECT_EQ(totalOf(o, "Plan"), Money());
    EXPECT_EQ(totalOf(o, "Other"), Money());
}

TEST(PayCalculationTest, ANegativeNetRefusesTheCheck)
{
    Input in;
    in.employee.id = QStringLiteral("E6");
    in.employee.payFrequency = QStringLiteral("Weekly");
    in.employee.salary = $("2600"); // 50.00: below the lowest bracket, so only the extra amount is withheld
    in.employee.fitYN = true;
    in.employee.fedFilingStatus = QStringLiteral("Single");
    in.employee.fedWithholdAmount = $("150");
    in.setup = standardSetup();
    in.withholding = weeklySingleTable();
    const Outcome o = Calculate(in);
    ASSERT_TRUE(o.refused());
    EXPECT_EQ(*o.refusal, NegativeNetText(QStringLiteral("E6"), $("-100")));
    in.employee.fedWithholdAmount = $("50");
    EXPECT_EQ(Calculate(in).figures.netPay, Money());
}

// A figure or a sum on the way beyond the largest amount refuses the check instead of wrapping.
TEST(PayCalculationTest, AmountsBeyondTheBooksRefuseTheCheck)
{
    struct Case {
        const char* name;
        std::function<void(Input&)> change;
    };
    const Case cases[] = {
        {"rate times hours", [](Input& in) { in.employee.hourlyRate = $("500000000000000"); }},
        {"overtime rate times hours", [](Input& in) { in.employee.otRate = $("500000000000000"); }},
        {"salary share plus hourly pay",
         [](Input& in) {
             in.employee.salary = $("900000000000000");    // 17,307,692,307,692.31 a week
             in.employee.hourlyRate = $("22800000000000"); // 912,000,000,000,000.00 for 40 hours
         }},
        {"an addition on gross",
         [](Input& in) {
             in.employee.hourlyRate = $("22000000000000");
             in.items = {item("Bonus", "Addition", "Gross", "900000000000000")};
         }},
        {"a percent item", [](Input& in) { in.items = {item("Levy", "Deduction", "Gross", "0", 1e15)}; }},
        {"commission", [](Input& in) { in.commission = Money::fromUnits(INT64_MIN); }},
        {"the year's gross with the check", [](Input& in) { in.employee.ytdGross = Money::max() - $("100"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        in.employee = weeklyHourly();
        in.setup = standardSetup();
        in.withholding = weeklySingleTable();
        c.change(in);
        const Outcome o = Calculate(in);
        ASSERT_TRUE(o.refused()) << figuresText(o.figures).toStdString();
        EXPECT_EQ(*o.refusal, LedgerMessages::kAmountOutOfRange);
    }
}

TEST(PayCalculationTest, NoTaxesWithoutAgiAndFitBracketBounds)
{
    Input in;
    in.employee = weeklyHourly();
    in.employee.hours = 0;
    in.employee.fedWithholdAmount = $("5");
    in.setup = standardSetup();
    in.withholding = weeklySingleTable();
    const Outcome none = Calculate(in);
    EXPECT_EQ(none.figures.fit, Money());
    EXPECT_EQ(none.figures.futa, Money());

    // X = AGI with no allowances: a wage equal to NotOver falls in that row, one equal to Over below it.
    in.employee.fedAllowances = 0;
    in.employee.fedWithholdAmount = Money();
    in.employee.ficaYN = false;
    const struct {
        const char* wage;
        const char* fit;
    } cases[] = {{"592", "74.35"},
                 {"187", "13.60"},
                 {"187.10", "13.62"},
                 {"1317", "255.60"},
                 {"51", ""},
                 {"20", ""},
                 // Above the top bracket's "not over" the top rate goes on: 255.60 + 25 % of 283.00.
                 {"1600", "326.35"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wage);
        in.employee.hours = 1;
        in.employee.hourlyRate = $(c.wage);
        const Outcome o = Calculate(in);
        ASSERT_FALSE(o.refused()) << o.refusal->toStdString();
        EXPECT_EQ(o.figures.fit, *c.fit ? $(c.fit) : Money());
    }
    // A top bracket whose "not over" is empty or 0 takes every wage above its "over".
    for (const std::optional<Money>& open : {std::optional<Money>(), std::optional<Money>(Money())}) {
        in.withholding = weeklySingleTable();
        in.withholding.back().notOver = open;
        in.employee.hourlyRate = $("5000");
        EXPECT_EQ(Calculate(in).figures.fit, $("1176.35")); // 74.35 + 25 % of 4,408.00
    }
}

// Federal income tax is never 0.00 because no bracket matched: a check whose taxable wage the table cannot
// place is refused, naming the year, the pay period and the filing status.
TEST(PayCalculationTest, AWageTheTableCannotPlaceRefusesTheCheck)
{
    Input in;
    in.employee = weeklyHourly();
    in.employee.fedAllowances = 0;
    in.employee.ficaYN = false;
    in.employee.hours = 1;
    in.employee.hourlyRate = $("300");
    in.employee.fedWithholdAmount = $("7");
    in.setup = standardSetup();
    struct Case {
        const char* name;
        std::function<void(Input&)> change;
        QString refusal;
    };
    const QString e1 = QStringLiteral("E1");
    const QList<Case> cases{
        {"a status that differs in letter case", [](Input& in) { in.employee.fedFilingStatus = QStringLiteral("single"); },
         NoBracketsText(e1, QStringLiteral("Weekly"), QStringLiteral("single"), 2026)},
        {"no brackets of the period", [](Input& in) { in.employee.payFrequency = QStringLiteral("Monthly"); },
         NoBracketsText(e1, QStringLiteral("Monthly"), QStringLiteral("Single"), 2026)},
        {"only the tax table window's empty row",
         [](Input& in) {
             WithholdingRow empty;
             empty.over = empty.notOver = Money();
             empty.year = 2026;
             in.withholding = {allowance("Weekly", "51.92"), empty};
         },
         NoBracketsText(e1, QStringLiteral("Weekly"), QStringLiteral("Single"), std::nullopt)},
        {"a gap between two brackets", [](Input& in) { in.withholding[2].over = $("400"); },
         NoBracketForWageText(e1, QStringLiteral("Weekly"), QStringLiteral("Single"), 2026, $("300"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input changed = in;
        changed.withholding = weeklySingleTable();
        c.change(changed);
        const Outcome o = Calculate(changed);
        ASSERT_TRUE(o.refused());
        EXPECT_EQ(*o.refusal, c.refusal);
    }
    // Without federal income tax on the check, the table is not needed.
    in.employee.fitYN = false;
    in.employee.payFrequency = QStringLiteral("Monthly");
    in.withholding = weeklySingleTable();
    EXPECT_FALSE(Calculate(in).refused());
}

TEST(PayCalculationTest, WageBasesCountTheUnprintedChecks)
{
    Input in;
    in.employee.id = QStringLiteral("E7");
    in.employee.payFrequency = QStringLiteral("Weekly");
    in.employee.salary = $("52000"); // 1000.00
    in.employee.ficaYN = true;
    in.employee.ytdGross = $("64000");
    in.setup = standardSetup();
    in.setup.ficaEmployerPercent = 0;
    in.setup.ficaMed = 0;
    EXPECT_EQ(Calculate(in).figures.fica, $("124.00"));
    in.employee.unprintedGross = $("1000"); // 65,000 of the 65,400 used: social security on 400
    EXPECT_EQ(Calculate(in).figures.fica, $("49.60"));
    in.employee.unprintedGross = $("1400");
    EXPECT_EQ(Calculate(in).figures.fica, Money());
}

TEST(PayCalculationTest, WithholdingRowsOfTheChecksYear)
{
    const std::vector<WithholdingRow> rows{allowance("Weekly", "40", 2024), allowance("Weekly", "50", 2025),
                                           allowance("Weekly", "60", 2027)};
    // The check's year; else the latest before it; else the earliest after it.
    const struct {
        int year;
        const char* allowance;
    } cases[] = {{2025, "50"}, {2026, "50"}, {2024, "40"}, {2027, "60"}, {2023, "40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const std::vector<WithholdingRow> got = RowsOfYear(rows, c.year);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got.front().oneAllowance, $(c.allowance));
    }
}

// A check of a year the table has no rows of is told whose rows serve it, each kind by its own year;
// rows of the year itself, or of no year, say nothing.
TEST(PayCalculationTest, AnotherYearsTableIsNamedBeforeTheCheck)
{
    WithholdingRow undated = allowance("Weekly", "51.92");
    undated.year.reset();
    const std::vector<WithholdingRow> rows{allowance("Weekly", "51.92", 2026), bracket("Weekly", "Single", "51", "187", 0.10, "0", 2026),
                                           bracket("Weekly", "Single", "51", "187", 0.10, "0", 2027)};
    const struct {
        std::vector<WithholdingRow> rows;
        int year;
        const char* told; // null: nothing
    } cases[] = {
        {rows, 2026, nullptr},
        {rows, 2027, "Tax Table Maintenance has no allowances of 2027: the checks dated in 2027 are figured on the allowances of 2026."},
        {rows, 2028,
         "Tax Table Maintenance has no federal income tax brackets or allowances of 2028: the checks dated in 2028 are figured on the "
         "brackets of 2027 and the allowances of 2026."},
        {rows, 2025,
         "Tax Table Maintenance has no federal income tax brackets or allowances of 2025: the checks dated in 2025 are figured on the "
         "brackets of 2026 and the allowances of 2026."},
        {{undated, bracket("Weekly", "Single", "51", "187", 0.10, "0", 2026)},
         2027,
         "Tax Table Maintenance has no federal income tax brackets of 2027: the checks dated in 2027 are figured on the brackets of "
         "2026."},
        {{undated}, 2027, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const std::optional<QString> told = OtherYearsTableText(c.rows, c.year);
        if (c.told)
            EXPECT_EQ(told.value_or(QStringLiteral("(nothing)")), QString::fromLatin1(c.told));
        else
            EXPECT_FALSE(told) << told->toStdString();
    }
}

// A company that typed its brackets for one year is taxed from them in any year: the empty row the tax
// table window adds for the computer's year is no table, and the allowances (dated when their window
// first opened) are chosen by their own years.
TEST(PayCalculationTest, BracketsTypedForOneYearTaxEveryYearsChecks)
{
    WithholdingRow empty;
    empty.over = empty.notOver = Money();
    empty.year = 2026;
    std::vector<WithholdingRow> rows{empty, allowance("Weekly", "51.92", 2026)};
    for (WithholdingRow r : weeklySingleTable())
        if (!IsAllowanceRow(r)) {
            r.year = 2024;
            rows.push_back(r);
        }
    Input in;
    in.employee = weeklyHourly();
    in.setup = standardSetup();
    for (int year : {2023, 2024, 2026, 2027}) {
        SCOPED_TRACE(year);
        in.withholding = RowsOfYear(rows, year);
        const Outcome o = Calculate(in);
        ASSERT_FALSE(o.refused()) << o.refusal->toStdString();
        EXPECT_EQ(o.figures.fit, $("78.52")); // the worked weekly check: X = 608.66 with two allowances
    }
    // Once the next year's brackets are typed, that year's checks take them; the year before keeps its own.
    WithholdingRow next = weeklySingleTable()[3];
    next.year = 2026;
    next.cumulative = $("80.00");
    rows.push_back(next);
    in.withholding = RowsOfYear(rows, 2026);
    EXPECT_EQ(Calculate(in).figures.fit, $("84.17"));
    in.withholding = RowsOfYear(rows, 2025);
    EXPECT_EQ(Calculate(in).figures.fit, $("78.52"));
}

TEST(PayCalculationTest, TheManualCheckTakesTypedPayAndTaxes)
{
    Input in;
    in.mode = Mode::ManualCheck;
    in.employee.id = QStringLiteral("E8");
    in.employee.payFrequency = QStringLiteral("Monthly");
    in.employee.salary = $("120000"); // ignored
    in.employee.fixedPay = $("1000");
    in.employee.hours = 10;
    in.employee.hourlyRate = $("20");
    in.employee.typedFit = $("55.55");
    in.employee.typedFica = $("76.50");
    in.setup = standardSetup();
    in.setup.otAfter.reset(); // no message in a manual check; every hour is overtime
    in.employee.otRate = $("30");
    in.withholding = weeklySingleTable();
    Outcome o = Calculate(in);
    ASSERT_FALSE(o.refused());
    EXPECT_TRUE(o.warnings.isEmpty());
    EXPECT_EQ(o.figures.otHours, 10);
    EXPECT_EQ(o.figures.gross, $("1300"));
    EXPECT_EQ(o.figures.fit, $("55.55"));
    EXPECT_EQ(o.figures.fica, $("76.50"));
    EXPECT_EQ(o.figures.ficaEmployer, $("76.50"));
    EXPECT_EQ(o.figures.netPay, $("1167.95"));
    in.setup.ficaEmployerPercent = 0;
    EXPECT_EQ(Calculate(in).figures.ficaEmployer, Money());
    in.setup.ficaEmployerPercent = 100;
    o = Calculate(in);
    ASSERT_TRUE(o.refused());
    EXPECT_EQ(*o.refusal, EmployerShareText());
    // Without AGI the typed taxes are not withheld.
    in.setup.ficaEmployerPercent = 50;
    in.employee.fixedPay = Money();
    in.employee.hours = 0;
    o = Calculate(in);
    EXPECT_EQ(o.figures.fit, Money());
    EXPECT_EQ(o.figures.fica, Money());
    EXPECT_EQ(o.figures.netPay, Money());
}

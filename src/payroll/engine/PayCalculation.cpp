// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayCalculation.h"

#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"

#include <algorithm>

namespace PayCalculation {

using Utility_Module::Round;

namespace {

enum class Pass { Gross, Agi, Net };

const QString kAddition = QStringLiteral("Addition");
const QString kDeduction = QStringLiteral("Deduction");
const QString kStateTax = QStringLiteral("State Tax");
const QString kLocalTax = QStringLiteral("Local Tax");

QString basisWord(Pass p)
{
    switch (p) {
    case Pass::Gross: return QStringLiteral("Gross");
    case Pass::Agi: return QStringLiteral("AGI");
    case Pass::Net: return QStringLiteral("Net");
    }
    return {};
}

// Beyond the range of an amount (what Money's products answer when they do not fit).
constexpr Money kOutOfRange = Money::fromUnits(INT64_MIN);

bool isBiweekly(const QString& frequency)
{
    return frequency == QLatin1String("BiWeekly") || frequency == QLatin1String("Biweekly");
}

void clearAmounts(Item& item)
{
    item.totalAmount = item.percentAmount = item.employerTotalAmount = item.employerPercentAmount = Money();
}

class Calculation {
public:
    explicit Calculation(const Input& in) : in_(in), e_(in.employee), s_(in.setup) { out_.items = in.items; }

    Outcome run()
    {
        if (in_.mode == Mode::ManualCheck && s_.ficaEmployerPercent == 100.0)
            return refuse(EmployerShareText());
        hours();
        f_.commission = in_.commission;
        if (in_.mode == Mode::PayRun) {
            const std::optional<int> periods = PeriodsPerYear(e_.payFrequency);
            if (!periods)
                return refuse(UnknownFrequencyText(e_.id, e_.payFrequency));
            f_.gross = times(e_.salary, 1.0 / *periods);
        } else {
            f_.gross = e_.fixedPay;
        }
        f_.gross = sum({f_.gross, times(e_.hourlyRate, f_.regHours), times(e_.otRate, f_.otHours), f_.commission});
        f_.agi = f_.gross;

        if (!out_.items.empty()) {
            itemPass(Pass::Gross);
            grossChecks();
        }
        if (f_.agi > Money())
            taxes();
        if (out_.refusal)
            return refuse(*out_.refusal);
        f_.fit = round(f_.fit);
        f_.fica = round(f_.fica);

        itemPass(Pass::Agi);
        if (f_.agi < Money())
            f_.agi = Money();
        add(f_.deductions, plus(f_.fit, f_.fica));
        f_.gross = round(f_.gross);
        f_.deductions = round(f_.deductions);
        f_.netPay = minus(f_.gross, f_.deductions);

        itemPass(Pass::Net);
        f_.gross = round(f_.gross);
        f_.deductions = round(f_.deductions);
        netAdditions_ = round(netAdditions_);
        f_.netPay = plus(minus(f_.gross, f_.deductions), netAdditions_);
        f_.preTaxDeductions = plus(grossBasisDeductions_, agiBasisAdditions_);
        // The register keeps the year's gross with this check in it.
        plus(e_.ytdGross, f_.gross);
        // Every figure the check stores, and every sum on the way, fits the books, or there is no check.
        if (outOfRange_)
            return refuse(LedgerMessages::kAmountOutOfRange);
        // A check cannot pay out less than nothing: the withholdings it books would not be funded.
        if (f_.netPay < Money())
            return refuse(NegativeNetText(e_.id, f_.netPay));
        for (Money* m : {&f_.gross, &f_.preTaxDeductions, &f_.agi, &f_.fit, &f_.fica, &f_.ficaEmployer, &f_.futa, &f_.sui, &f_.stateTax,
                         &f_.localTax, &f_.netPay, &f_.additions, &f_.deductions})
            *m = round(*m);
        for (const Item& item : out_.items)
            for (Money m : {item.totalAmount, item.percentAmount, item.employerTotalAmount, item.employerPercentAmount})
                checked(m);
        if (outOfRange_)
            return refuse(LedgerMessages::kAmountOutOfRange);
        // An item that is no part of this check carries no amount, so nothing books what was not withheld.
        for (Item& item : out_.items)
            if (!item.taken)
                clearAmounts(item);
        out_.figures = f_;
        return out_;
    }

private:
    // The arithmetic of the calculation: a result beyond the range of an amount is noted (the check is
    // refused at the end) and counts as 0 meanwhile, never as a wrapped value.
    Money checked(Money m)
    {
        if (m.inRange())
            return m;
        outOfRange_ = true;
        return {};
    }
    Money plus(Money a, Money b) { return checked(a.plus(b).value_or(kOutOfRange)); }
    Money minus(Money a, Money b) { return checked(a.minus(b).value_or(kOutOfRange)); }
    Money sum(std::initializer_list<Money> amounts)
    {
        Money total;
        for (Money m : amounts)
            total = plus(total, m);
        return total;
    }
    void add(Money& to, Money a) { to = plus(to, a); }
    void subtract(Money& from, Money a) { from = minus(from, a); }
    Money times(Money a, double factor) { return checked(checked(a).times(factor)); }
    Money percentOf(Money base, double percent) { return checked(checked(base).timesPercent(percent)); }
    // Half up to cents; the largest amounts have no whole cent above them.
    Money round(Money m)
    {
        m = checked(m);
        return m > Money::max() - Money::fromUnits(50) ? checked(kOutOfRange) : Round(m);
    }

    // Tax on gross up to a yearly wage base, against what the year already paid; a base of 0 taxes nothing.
    Money upToBase(double ratePercent, Money base, Money yearToDate, Money gross)
    {
        if (yearToDate >= base)
            return {};
        if (plus(yearToDate, gross) <= base)
            return percentOf(gross, ratePercent);
        return percentOf(minus(base, yearToDate), ratePercent);
    }

    // The check's share of the year's tax: the tax, in cents, of the year's wages up to the base with this
    // check, less that of the year's wages before it. Rounded once on the year, not check by check, the
    // checks of a year add up to the year's tax to the cent and never beyond the rate of the base.
    Money yearsTaxShare(double ratePercent, Money base, Money yearToDate, Money gross)
    {
        const auto taxed = [&](Money wages) { return round(percentOf(std::min(std::max(wages, Money()), base), ratePercent)); };
        if (base <= Money())
            return {};
        return minus(taxed(plus(yearToDate, gross)), taxed(yearToDate));
    }

    Outcome refuse(const QString& why)
    {
        Outcome o;
        o.items = in_.items;
        o.warnings = out_.warnings;
        o.refusal = why;
        return o;
    }

    void hours()
    {
        double threshold = 0;
        if (s_.otAfter)
            threshold = *s_.otAfter;
        else if (in_.mode == Mode::PayRun)
            out_.warnings << EmptyOvertimeSettingText();
        if (isBiweekly(e_.payFrequency))
            threshold *= 2;
        if (e_.hours > threshold) {
            f_.otHours = e_.hours - threshold;
            f_.regHours = threshold;
        } else {
            f_.regHours = e_.hours;
            f_.otHours = 0;
        }
    }

    Money baseOf(Pass p) const
    {
        switch (p) {
        case Pass::Gross: return f_.gross;
        case Pass::Agi: return f_.agi;
        case Pass::Net: return f_.netPay;
        }
        return {};
    }

    void itemPass(Pass p)
    {
        const QString word = basisWord(p);
        for (Item& item : out_.items) {
            if (item.basis != word)
                continue;
            if (!TestHighLow(e_.ytdGross, item.wageLow, item.wageHigh)) {
                clearAmounts(item);
                continue;
            }
            const Money base = baseOf(p);
            Money due = round(plus(item.itemAmount, percentOf(base, item.itemPercent)));
            // The year's maximum holds from the item's first payment of the year on.
            const std::optional<Money> allowed = TestMinMax(item.ytdMax, item.yearToDate, due);
            if (!allowed) {
                clearAmounts(item);
                continue;
            }
            due = round(*allowed);
            item.totalAmount = due;
            item.percentAmount = percentOf(base, item.itemPercent);
            item.employerPercentAmount = percentOf(base, item.employerItemPercent);
            item.employerTotalAmount = round(plus(item.employerItemAmount, percentOf(base, item.employerItemPercent)));
            apply(p, item, due);
        }
    }

    void apply(Pass p, Item& item, Money a)
    {
        const QString& type = item.type;
        if (p == Pass::Gross) {
            if (type == kAddition) {
                add(f_.gross, a);
                add(f_.agi, a);
                add(f_.additions, a);
            } else if (type == kStateTax || type == kLocalTax || type == kDeduction) {
                add(type == kStateTax ? f_.stateTax : type == kLocalTax ? f_.localTax : grossBasisDeductions_, a);
                subtract(f_.agi, a);
                add(f_.deductions, a);
            } else {
                return;
            }
            item.taken = true;
            return;
        }
        if (type == kAddition) {
            add(f_.additions, a);
            if (p == Pass::Agi) {
                add(f_.gross, a);
                add(agiBasisAdditions_, a);
            } else {
                add(netAdditions_, a);
                add(f_.netPay, a);
            }
            item.taken = true;
            return;
        }
        if (p == Pass::Agi && type != kStateTax && type != kLocalTax && type != kDeduction)
            return;
        // Each AGI item is tested alone against what the taxes leave; a Net item against the running net.
        const bool covered = p == Pass::Agi ? minus(minus(minus(f_.agi, f_.fica), f_.fit), a) >= Money() : minus(f_.netPay, a) >= Money();
        if (!covered) {
            item.applyItem = false;
            return;
        }
        if (p == Pass::Agi) {
            Money* total = type == kStateTax ? &f_.stateTax : type == kLocalTax ? &f_.localTax : nullptr;
            if (total) {
                add(*total, a);
                if (*total < Money())
                    *total = Money();
            }
        } else {
            subtract(f_.netPay, a);
        }
        add(f_.deductions, a);
        item.taken = true;
    }

    // Pre-tax deductions the gross cannot bear are dropped from the check whole, rows and total alike.
    void grossChecks()
    {
        const bool noGross = f_.gross <= Money();
        if (!noGross && grossBasisDeductions_ <= f_.gross)
            return;
        subtract(f_.deductions, grossBasisDeductions_);
        grossBasisDeductions_ = Money();
        for (Item& item : out_.items)
            if (item.basis == basisWord(Pass::Gross) && item.type == kDeduction)
                item.taken = false;
        if (noGross)
            f_.gross = Money();
        f_.agi = f_.gross;
    }

    void taxes()
    {
        const Money yearToDate = plus(e_.ytdGross, e_.unprintedGross);
        if (in_.mode == Mode::PayRun) {
            if (e_.fitYN) {
                const std::optional<Money> fit = federalIncomeTax();
                if (!fit)
                    return;
                f_.fit = *fit;
            }
            if (e_.ficaYN) {
                const Money ss = upToBase(s_.ficaSS, s_.ssWageBase, yearToDate, f_.gross);
                const Money medicare = s_.mediWageBase <= Money() ? percentOf(f_.gross, s_.ficaMed)
                                                                  : upToBase(s_.ficaMed, s_.mediWageBase, yearToDate, f_.gross);
                const Money combined = plus(ss, medicare);
                f_.fica = percentOf(combined, 100.0 - s_.ficaEmployerPercent);
                f_.ficaEmployer = percentOf(combined, s_.ficaEmployerPercent);
            }
        } else {
            f_.fit = e_.typedFit;
            f_.fica = e_.typedFica;
            // The typed FICA is the employee's share of the whole; the employer pays the rest.
            const double p = s_.ficaEmployerPercent;
            f_.ficaEmployer = times(f_.fica, p / (100.0 - p));
        }
        f_.futa = yearsTaxShare(s_.futaRate, s_.futaWageBase, yearToDate, f_.gross);
        f_.sui = yearsTaxShare(s_.suiRate, s_.suiWageBase, yearToDate, f_.gross);
    }

    // The percentage method. A wage the employee's brackets do not place (none for the period and status,
    // or a gap between two of them) is refused: a tax of nothing because no row matched would be paid
    // out unseen. Above the top bracket the top rate goes on; at or below the lowest one nothing is due.
    std::optional<Money> federalIncomeTax()
    {
        const std::optional<int> code = PeriodsPerYear(e_.payFrequency);
        if (!code)
            return e_.fedWithholdAmount;
        Money allowance;
        for (const WithholdingRow& r : in_.withholding) {
            if (PeriodsPerYear(r.period) == code && IsAllowanceRow(r)) {
                allowance = times(r.oneAllowance, e_.fedAllowances);
                break;
            }
        }
        const Money x = minus(f_.agi, allowance);
        const WithholdingRow* top = nullptr;
        const WithholdingRow* lowest = nullptr;
        for (const WithholdingRow& r : in_.withholding) {
            if (PeriodsPerYear(r.period) != code || r.status != e_.fedFilingStatus || !IsBracketRow(r))
                continue;
            if (!isOpenTop(r) && *r.over < x && x <= *r.notOver)
                return bracketTax(r, x);
            if (!top || *r.over > *top->over)
                top = &r;
            if (!lowest || *r.over < *lowest->over)
                lowest = &r;
        }
        if (top && x > *top->over && (isOpenTop(*top) || x > *top->notOver))
            return bracketTax(*top, x);
        if (lowest && x <= *lowest->over)
            return e_.fedWithholdAmount;
        std::optional<int> year;
        for (const WithholdingRow& r : in_.withholding)
            if (IsBracketRow(r) && r.year)
                year = r.year;
        out_.refusal = top ? NoBracketForWageText(e_.id, e_.payFrequency, e_.fedFilingStatus, year, round(x))
                           : NoBracketsText(e_.id, e_.payFrequency, e_.fedFilingStatus, year);
        return std::nullopt;
    }

    static bool isOpenTop(const WithholdingRow& r) { return !r.notOver || r.notOver->isZero(); }

    Money bracketTax(const WithholdingRow& r, Money x)
    {
        return sum({times(minus(x, *r.over), r.bracket), r.cumulative, e_.fedWithholdAmount});
    }

    const Input& in_;
    const Employee& e_;
    const Setup& s_;
    Outcome out_;
    Figures f_;
    Money grossBasisDeductions_, agiBasisAdditions_, netAdditions_;
    bool outOfRange_ = false;
};

} // namespace

std::optional<int> PeriodsPerYear(const QString& frequency)
{
    if (frequency == QLatin1String("Weekly") || frequency == QLatin1String("weekly"))
        return 52;
    if (isBiweekly(frequency))
        return 26;
    if (frequency == QLatin1String("Semimonthly") || frequency == QLatin1String("SemiMonthly"))
        return 24;
    if (frequency == QLatin1String("Monthly"))
        return 12;
    if (frequency == QLatin1String("Yearly"))
        return 1;
    return std::nullopt;
}

std::optional<double> HoursInPeriod(const QString& frequency)
{
    const std::optional<int> periods = PeriodsPerYear(frequency);
    if (!periods)
        return std::nullopt;
    // The longest period of each: a week, two weeks, half a month of 16 days, a month of 31, a leap year.
    switch (*periods) {
    case 52: return 7 * 24.0;
    case 26: return 14 * 24.0;
    case 24: return 16 * 24.0;
    case 12: return 31 * 24.0;
    default: return 366 * 24.0;
    }
}

bool IsAllowanceRow(const WithholdingRow& r)
{
    return r.oneAllowance > Money();
}

bool IsBracketRow(const WithholdingRow& r)
{
    if (IsAllowanceRow(r) || !r.over)
        return false;
    if (!r.notOver || r.notOver->isZero())
        return r.bracket > 0; // an open top bracket
    return *r.notOver > *r.over;
}

namespace {

// The year whose rows of a kind serve a check of `checkYear`: that year when it has any, else the latest
// year before it, else the earliest one after it. Only rows that can serve count, so the empty row the
// tax table window starts a table with makes no year of its own. Rows without a year serve only when no
// row of the kind has one.
struct YearChoice {
    bool any = false;
    std::optional<int> year;
};

YearChoice yearFor(const std::vector<WithholdingRow>& rows, bool (*serves)(const WithholdingRow&), int checkYear)
{
    std::optional<int> before, after;
    bool undated = false;
    for (const WithholdingRow& r : rows) {
        if (!serves(r) || !PeriodsPerYear(r.period))
            continue;
        if (!r.year)
            undated = true;
        else if (*r.year <= checkYear)
            before = std::max(before.value_or(*r.year), *r.year);
        else
            after = std::min(after.value_or(*r.year), *r.year);
    }
    if (before || after)
        return {true, before ? before : after};
    return {undated, std::nullopt};
}

} // namespace

std::vector<WithholdingRow> RowsOfYear(const std::vector<WithholdingRow>& rows, int checkYear)
{
    // Allowances and brackets are typed in two windows, each kind's rows dated on their own.
    const YearChoice allowances = yearFor(rows, IsAllowanceRow, checkYear);
    const YearChoice brackets = yearFor(rows, IsBracketRow, checkYear);
    std::vector<WithholdingRow> out;
    for (const WithholdingRow& r : rows) {
        const YearChoice& kind = IsAllowanceRow(r) ? allowances : brackets;
        if (kind.any && r.year == kind.year)
            out.push_back(r);
    }
    return out;
}

std::optional<QString> OtherYearsTableText(const std::vector<WithholdingRow>& rows, int checkYear)
{
    const struct {
        YearChoice choice;
        const char* rows;
        const char* taken;
    } kinds[] = {{yearFor(rows, IsBracketRow, checkYear), "federal income tax brackets", "the brackets of %1"},
                 {yearFor(rows, IsAllowanceRow, checkYear), "allowances", "the allowances of %1"}};
    QStringList lacking, taken;
    for (const auto& k : kinds)
        if (k.choice.any && k.choice.year && *k.choice.year != checkYear) {
            lacking << QString::fromLatin1(k.rows);
            taken << QString::fromLatin1(k.taken).arg(*k.choice.year);
        }
    if (lacking.isEmpty())
        return std::nullopt;
    return QStringLiteral("Tax Table Maintenance has no %1 of %2: the checks dated in %2 are figured on %3.")
        .arg(lacking.join(QStringLiteral(" or ")), QString::number(checkYear), taken.join(QStringLiteral(" and ")));
}

bool TestHighLow(Money ytdGross, Money low, Money high)
{
    return ytdGross >= low && (high.isZero() || ytdGross < high);
}

std::optional<Money> TestMinMax(Money maximum, Money yearToDate, Money amount)
{
    if (maximum <= Money())
        return amount;
    if (yearToDate >= maximum)
        return std::nullopt;
    if (const std::optional<Money> total = yearToDate.plus(amount); total && *total < maximum)
        return amount;
    return maximum.minus(yearToDate).value_or(kOutOfRange);
}

Outcome Calculate(const Input& in)
{
    return Calculation(in).run();
}

QString EmptyOvertimeSettingText()
{
    return QStringLiteral("There is an empty data in Payroll Setup (Field: Overtime Paid After)");
}

QString UnknownFrequencyText(const QString& employeeId, const QString& frequency)
{
    return QStringLiteral("Employee %1 has the pay frequency \"%2\", which is not one of Weekly, Biweekly, SemiMonthly "
                          "and Monthly. No check was calculated for this employee.")
        .arg(employeeId, frequency);
}

QString NegativeNetText(const QString& employeeId, Money net)
{
    return QStringLiteral("The withholdings of employee %1 are larger than the pay (net pay %2). No check was created "
                          "for this employee.")
        .arg(employeeId, net.toCurrencyString());
}

namespace {

QString yearText(const std::optional<int>& year)
{
    return year ? QString::number(*year) : QStringLiteral("any year");
}

} // namespace

QString NoBracketsText(const QString& employeeId, const QString& frequency, const QString& status, const std::optional<int>& year)
{
    return QStringLiteral("Tax Table Maintenance has no federal income tax brackets of %1 for the pay period \"%2\" and the filing "
                          "status \"%3\" of employee %4, so no federal income tax could be figured. No check was calculated for "
                          "this employee.")
        .arg(yearText(year), frequency, status, employeeId);
}

QString NoBracketForWageText(const QString& employeeId, const QString& frequency, const QString& status, const std::optional<int>& year,
                             Money wage)
{
    return QStringLiteral("The federal income tax brackets of %1 in Tax Table Maintenance for the pay period \"%2\" and the filing "
                          "status \"%3\" have none for employee %4's taxable wage of %5 (a gap between two brackets). No "
                          "check was calculated for this employee.")
        .arg(yearText(year), frequency, status, employeeId, wage.toCurrencyString());
}

QString EmployerShareText()
{
    return QStringLiteral("The employer's share of FICA in Payroll Setup is 100 percent, so the employee's share cannot "
                          "be taken from the check. Please correct the Payroll Setup.");
}

} // namespace PayCalculation

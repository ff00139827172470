/*
 * Works out one employee's check from the pay figures, the payroll setup, the withholding rows and
 * a list of items. Calculate makes a Calculation and runs it once: hours, gross, items on a Gross
 * basis, taxes, items on an AGI basis, then items on a Net basis. The passes read and change the
 * same running figures, so an item can depend on what earlier ones left, and moving a step changes
 * the result. A check that cannot be made comes back with a refusal text in place of figures.
 */
#include "payroll/PayCalculation.h"

#include "posting/Utility_Module.h"

#include <algorithm>

namespace PayCalculation {

using Utility_Module::Round;

namespace {

// An item belongs to the pass whose basisWord equals its basis; an item with some other basis is
// skipped by all three passes.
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

// The percent is a whole-number rate, not a fraction: 5 percent of $1,000.00 is passed as 5 and
// gives $50.00.
Money percentOf(Money base, double percent)
{
    return base.times(percent / 100.0);
}

// A yearly amount's share of one period, to the nearest ten-thousandth.
Money shareOf(Money yearly, int periods)
{
    return yearly.times(1.0 / periods);
}

// Tax on gross up to a yearly wage base, against what the year already paid; a base of 0 taxes nothing.
Money upToBase(double ratePercent, Money base, Money yearToDate, Money gross)
{
    if (yearToDate >= base)
        return {};
    // With a base of $7,000, $6,800 already paid and a gross of $500, the sum of $7,300 passes the
    // base, so just the remaining $200 is taxed.
    if (yearToDate + gross <= base)
        return percentOf(gross, ratePercent);
    return percentOf(base - yearToDate, ratePercent);
}

// Shared by hours() and PeriodsPerYear, so the doubled overtime threshold and the 26 periods go by
// the same spellings.
bool isBiweekly(const QString& frequency)
{
    return frequency == QLatin1String("BiWeekly") || frequency == QLatin1String("Biweekly");
}

// Resets the calculated amounts alone; the item's rates, limits and taken mark stay as they are.
void clearAmounts(Item& item)
{
    item.totalAmount = item.percentAmount = item.employerTotalAmount = item.employerPercentAmount = Money();
}

// Holds references into the Input, which must outlive it, and adds up its figures as it goes, so
// one object serves one call of run().
class Calculation {
public:
    explicit Calculation(const Input& in) : in_(in), e_(in.employee), s_(in.setup) { out_.items = in.items; }

    Outcome run()
    {
        // A manual check derives the employer's FICA in taxes() by dividing by 100 minus this
        // percentage, so 100 has to be refused before that.
        if (in_.mode == Mode::ManualCheck && s_.ficaEmployerPercent == 100.0)
            return refuse(EmployerShareText());
        hours();
        f_.commission = in_.commission;
        if (in_.mode == Mode::PayRun) {
            const std::optional<int> periods = PeriodsPerYear(e_.payFrequency);
            if (!periods)
                return refuse(UnknownFrequencyText(e_.id, e_.payFrequency));
            // A yearly salary of $52,000.00 paid weekly gives $1,000.00 here.
            f_.gross = shareOf(e_.salary, *periods);
        } else {
            f_.gross = e_.fixedPay;
        }
        f_.gross += e_.hourlyRate.times(f_.regHours) + e_.otRate.times(f_.otHours) + f_.commission;
        // AGI starts equal to gross; Gross-basis additions then raise both, while Gross-basis
        // taxes and deductions lower AGI and leave gross alone.
        f_.agi = f_.gross;

        if (!out_.items.empty()) {
            itemPass(Pass::Gross);
            grossChecks();
        }
        // With nothing left to tax, income tax, FICA, FUTA and SUI stay at zero, and so do the
        // typed amounts of a manual check.
        if (f_.agi > Money())
            taxes();
        // Both taxes are rounded before the AGI pass because its cover test subtracts them, and
        // before they join the deductions.
        f_.fit = Round(f_.fit);
        f_.fica = Round(f_.fica);

        itemPass(Pass::Agi);
        if (f_.agi < Money())
            f_.agi = Money();
        f_.deductions += f_.fit + f_.fica;
        f_.gross = Round(f_.gross);
        f_.deductions = Round(f_.deductions);
        // This net is the base of the Net pass, so the taxes and the AGI items must already be in
        // the totals.
        f_.netPay = f_.gross - f_.deductions;

        itemPass(Pass::Net);
        f_.gross = Round(f_.gross);
        f_.deductions = Round(f_.deductions);
        netAdditions_ = Round(netAdditions_);
        // Net additions are not part of gross and are added separately, while Net deductions are
        // already in the deductions. Gross $1,000, deductions $300 and net additions $50 give
        // $750.
        f_.netPay = f_.gross - f_.deductions + netAdditions_;
        // A check cannot pay out less than nothing: the withholdings it books would not be funded.
        if (f_.netPay < Money())
            return refuse(NegativeNetText(e_.id, f_.netPay));
        f_.preTaxDeductions = grossBasisDeductions_ + agiBasisAdditions_;
        for (Money* m : {&f_.gross, &f_.preTaxDeductions, &f_.agi, &f_.fit, &f_.fica, &f_.ficaEmployer, &f_.futa, &f_.sui,
                         &f_.stateTax, &f_.localTax, &f_.netPay, &f_.additions, &f_.deductions})
            *m = Round(*m);
        // An item that is no part of this check carries no amount, so nothing books what was not withheld.
        for (Item& item : out_.items)
            if (!item.taken)
                clearAmounts(item);
        out_.figures = f_;
        return out_;
    }

private:
    // Returns the items as they came in, so amounts from passes already made are dropped; warnings
    // gathered so far are kept.
    Outcome refuse(const QString& why)
    {
        Outcome o;
        o.items = in_.items;
        o.warnings = out_.warnings;
        o.refusal = why;
        return o;
    }

    // Splits the hours at the overtime threshold, doubled for a biweekly employee. With overtime
    // after 40, 85 biweekly hours become 80 regular and 5 overtime. An empty setting leaves the
    // threshold at 0, and a pay run then adds a warning.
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

    // Reads the running figure, so in the Gross pass an addition enlarges the base of the items
    // after it: on $1,000, a 10 percent addition makes a following 5 percent deduction $55. The
    // AGI base stays put during its pass, and the Net base moves with each item taken.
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
            // Outside its wage window the item loses its amounts and never reaches apply(). The
            // test uses the year's gross before this check.
            if (!TestHighLow(e_.ytdGross, item.wageLow, item.wageHigh)) {
                clearAmounts(item);
                continue;
            }
            const Money base = baseOf(p);
            // A fixed $5.00 plus 2 percent of $1,000.00 is due as $25.00; the year's maximum may
            // then reduce it.
            Money due = Round(item.itemAmount + percentOf(base, item.itemPercent));
            // The year's maximum holds from the item's first payment of the year on.
            const std::optional<Money> allowed = TestMinMax(item.ytdMax, item.yearToDate, due);
            if (!allowed) {
                clearAmounts(item);
                continue;
            }
            due = Round(*allowed);
            // The amounts are stored before apply() decides whether the check can bear the item;
            // run() clears them again if it ends up not taken. The maximum limits totalAmount,
            // while percentAmount shows the uncut percentage.
            item.totalAmount = due;
            item.percentAmount = percentOf(base, item.itemPercent);
            item.employerPercentAmount = percentOf(base, item.employerItemPercent);
            item.employerTotalAmount = Round(item.employerItemAmount + percentOf(base, item.employerItemPercent));
            apply(p, item, due);
        }
    }

    // Books an item's amount into the totals of its pass and marks it taken. An item left unmarked
    // is one that run() strips of its amounts at the end.
    void apply(Pass p, Item& item, Money a)
    {
        const QString& type = item.type;
        // Gross items are booked without a cover test of their own; grossChecks() judges the sum
        // of the deductions after the pass.
        if (p == Pass::Gross) {
            if (type == kAddition) {
                f_.gross += a;
                f_.agi += a;
                f_.additions += a;
            } else if (type == kStateTax || type == kLocalTax || type == kDeduction) {
                (type == kStateTax ? f_.stateTax : type == kLocalTax ? f_.localTax : grossBasisDeductions_) += a;
                f_.agi -= a;
                f_.deductions += a;
            } else {
                return;
            }
            item.taken = true;
            return;
        }
        // An AGI addition raises gross but not AGI, so it does not widen the base of later AGI
        // items; a Net addition raises the running net at once and can help to cover a later Net
        // item.
        if (type == kAddition) {
            f_.additions += a;
            if (p == Pass::Agi) {
                f_.gross += a;
                agiBasisAdditions_ += a;
            } else {
                netAdditions_ += a;
                f_.netPay += a;
            }
            item.taken = true;
            return;
        }
        // The AGI pass ignores types it does not know, whereas in the Net pass whatever is not an
        // addition is withheld.
        if (p == Pass::Agi && type != kStateTax && type != kLocalTax && type != kDeduction)
            return;
        // Each AGI item is tested alone against what the taxes leave; a Net item against the running net.
        const bool covered = p == Pass::Agi ? f_.agi - f_.fica - f_.fit - a >= Money() : f_.netPay - a >= Money();
        if (!covered) {
            item.applyItem = false;
            return;
        }
        if (p == Pass::Agi) {
            // A plain deduction has no total of its own and goes to the deductions alone.
            Money* total = type == kStateTax ? &f_.stateTax : type == kLocalTax ? &f_.localTax : nullptr;
            if (total) {
                *total += a;
                if (*total < Money())
                    *total = Money();
            }
        } else {
            // Lowering the net here makes the next item face what is left: from $100, an item of
            // $70 is taken and a following one of $40 is not.
            f_.netPay -= a;
        }
        f_.deductions += a;
        item.taken = true;
    }

    // Pre-tax deductions the gross cannot bear are dropped from the check whole, rows and total alike.
    void grossChecks()
    {
        // Deductions of $600 against a gross of $500 are dropped together, not cut down to $500. A
        // gross of zero or less drops them whatever their size.
        const bool noGross = f_.gross <= Money();
        if (!noGross && grossBasisDeductions_ <= f_.gross)
            return;
        // The sum has to leave the deductions before it is set to zero, or nothing would be taken
        // back.
        f_.deductions -= grossBasisDeductions_;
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
        // Both amounts use up the wage bases, so the unprinted gross counts before it has reached
        // the year's total.
        const Money yearToDate = e_.ytdGross + e_.unprintedGross;
        if (in_.mode == Mode::PayRun) {
            if (e_.fitYN)
                f_.fit = federalIncomeTax();
            if (e_.ficaYN) {
                const Money ss = upToBase(s_.ficaSS, s_.ssWageBase, yearToDate, f_.gross);
                // Here a wage base of zero or less means no limit, unlike the other taxes, which
                // go through upToBase in each case.
                const Money medicare = s_.mediWageBase <= Money() ? percentOf(f_.gross, s_.ficaMed)
                                                                  : upToBase(s_.ficaMed, s_.mediWageBase, yearToDate, f_.gross);
                const Money combined = ss + medicare;
                // The two rates cover both shares. If they come to $153.00 and the employer bears
                // 50 percent, each side has $76.50.
                f_.fica = combined.times(1.0 - s_.ficaEmployerPercent / 100.0);
                f_.ficaEmployer = combined.times(s_.ficaEmployerPercent / 100.0);
            }
        } else {
            f_.fit = e_.typedFit;
            f_.fica = e_.typedFica;
            // The typed FICA is the employee's share of the whole; the employer pays the rest.
            const double p = s_.ficaEmployerPercent;
            // At 50 percent the factor is 1 and the employer matches the typed amount; at 60
            // percent it is 60/40, so a typed $40.00 gives $60.00.
            f_.ficaEmployer = f_.fica.times(p / (100.0 - p));
        }
        // Both are computed for either mode and stay out of the deductions, so they do not lower
        // the net pay.
        f_.futa = upToBase(s_.futaRate, s_.futaWageBase, yearToDate, f_.gross);
        f_.sui = upToBase(s_.suiRate, s_.suiWageBase, yearToDate, f_.gross);
    }

    // Finds the bracket row for the pay after allowances. The employee's fixed withholding is
    // added to the bracket tax, and is the whole result when no rows, period or bracket fit.
    Money federalIncomeTax() const
    {
        if (in_.withholding.empty())
            return e_.fedWithholdAmount;
        const std::optional<int> code = PeriodsPerYear(e_.payFrequency);
        if (!code)
            return e_.fedWithholdAmount;
        Money allowance;
        // The first row of the period with a positive allowance sets the amount, whatever its
        // filing status.
        for (const WithholdingRow& r : in_.withholding) {
            if (PeriodsPerYear(r.period) == code && r.oneAllowance > Money()) {
                allowance = r.oneAllowance.times(e_.fedAllowances);
                break;
            }
        }
        const Money x = f_.agi - allowance;
        for (const WithholdingRow& r : in_.withholding) {
            // Rows lacking either bound are passed over.
            if (PeriodsPerYear(r.period) != code || r.status != e_.fedFilingStatus || !r.over || !r.notOver)
                continue;
            // The lower bound is exclusive and the upper inclusive, so a border amount falls in
            // the lower row. The bracket is a fraction here: $840 in a row over $500, at 0.12 with
            // $40 cumulative, gives $40.80 + $40 = $80.80 before the fixed amount.
            if (*r.over < x && x <= *r.notOver)
                return (x - *r.over).times(r.bracket) + r.cumulative + e_.fedWithholdAmount;
        }
        return e_.fedWithholdAmount;
    }

    const Input& in_;
    const Employee& e_;
    const Setup& s_;
    Outcome out_;
    Figures f_;
    // The deduction sum is kept apart so that grossChecks() can take it back whole, and the net
    // additions so that run() can add them after rounding.
    Money grossBasisDeductions_, agiBasisAdditions_, netAdditions_;
};

} // namespace

// Matches the listed spellings exactly and gives no value for others, an empty one included.
// Withholding rows are compared by this number, so a "weekly" row serves a "Weekly" employee.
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

// Picks the rows of the latest year not after the check's. With rows for 2021 and 2023, a check of
// 2022 uses those of 2021; if there is no such year the result is empty.
std::vector<WithholdingRow> RowsOfYear(const std::vector<WithholdingRow>& rows, int checkYear)
{
    std::optional<int> chosen;
    for (const WithholdingRow& r : rows) {
        if (r.year && *r.year <= checkYear && (!chosen || *r.year > *chosen))
            chosen = r.year;
    }
    // Without the test of chosen itself, rows with no year would equal an empty choice and slip
    // in.
    std::vector<WithholdingRow> out;
    for (const WithholdingRow& r : rows)
        if (r.year == chosen && chosen)
            out.push_back(r);
    return out;
}

// The low limit is inclusive and the high one exclusive; a high of zero means no upper limit.
bool TestHighLow(Money ytdGross, Money low, Money high)
{
    return ytdGross >= low && (high.isZero() || ytdGross < high);
}

// Cuts an amount to what the year's maximum leaves: with a maximum of $500 and $450 paid, $80
// becomes $50. No value means the maximum is already reached; a maximum of zero or less sets no
// limit.
std::optional<Money> TestMinMax(Money maximum, Money yearToDate, Money amount)
{
    if (maximum <= Money())
        return amount;
    if (yearToDate >= maximum)
        return std::nullopt;
    if (yearToDate + amount < maximum)
        return amount;
    return maximum - yearToDate;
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

QString EmployerShareText()
{
    return QStringLiteral("The employer's share of FICA in Payroll Setup is 100 percent, so the employee's share cannot "
                          "be taken from the check. Please correct the Payroll Setup.");
}

} // namespace PayCalculation

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The pay calculation of one check, without widgets or database: hours and gross pay, the payroll items
// in their Gross, AGI and Net passes, federal income tax, FICA, FUTA, SUI and net pay. The pay run and
// the manual check are two modes of the same steps; the manual check takes its rates, fixed pay, FIT and
// FICA as typed instead of from the employee's pay data and the tax tables.
namespace PayCalculation {

enum class Mode { PayRun, ManualCheck };

// The pay periods per year a frequency word names (the words compare exactly); none for another word.
std::optional<int> PeriodsPerYear(const QString& frequency);
// The hours the longest pay period of a frequency holds, all day and night (a week 168, a month of 31
// days 744); none for a word PeriodsPerYear does not know. A check paying more is a slip.
std::optional<double> HoursInPeriod(const QString& frequency);

// The payroll settings the calculation reads; rates are percents, wage bases yearly gross.
struct Setup {
    std::optional<double> otAfter; // none: the setting is empty
    double ficaSS = 0, ficaMed = 0, ficaEmployerPercent = 0, futaRate = 0, suiRate = 0;
    Money ssWageBase, mediWageBase, futaWageBase, suiWageBase;
};

// One row of the withholding table: an allowance row (oneAllowance above 0) or a bracket row.
struct WithholdingRow {
    QString period;
    std::optional<Money> over, notOver; // an empty bound matches no wage
    double bracket = 0;                 // a fraction: 0.15 is 15 %
    Money cumulative;
    QString status;
    Money oneAllowance;
    std::optional<int> year;
};

// An allowance row (one allowance above 0); a bracket row that can place a wage (its bounds in order, or
// an open top: "not over" empty or 0, with a rate).
bool IsAllowanceRow(const WithholdingRow& r);
bool IsBracketRow(const WithholdingRow& r);
// The rows that serve a check of the year, each kind (allowances, brackets) by its own years: the rows of
// the check's year; without them, those of the latest year before it; without those, of the earliest
// year after it. A table typed for one year serves every check; a year's lone empty row serves none.
std::vector<WithholdingRow> RowsOfYear(const std::vector<WithholdingRow>& rows, int checkYear);
// What a check of the year is told before it is made when RowsOfYear serves it rows of another year:
// which kind of rows the year lacks and whose year's rows it is figured on instead. None when the table
// has the year's own rows (or rows of no year, which serve every year).
std::optional<QString> OtherYearsTableText(const std::vector<WithholdingRow>& rows, int checkYear);

struct Employee {
    QString id;
    QString payFrequency;
    double hours = 0;
    Money salary;             // pay run: yearly salary, shared out over the periods
    Money fixedPay;           // manual check: the typed amount, added whole
    Money hourlyRate, otRate; // pay run: the pay data; manual check: the rates typed for the check
    Money ytdGross;           // gross of the printed checks of the year
    Money unprintedGross;     // gross of the checks written but not yet printed
    bool fitYN = false, ficaYN = false;
    double fedAllowances = 0;
    QString fedFilingStatus;
    Money fedWithholdAmount;
    Money typedFit, typedFica; // manual check only
};

// One payroll item row of the check: what the calculation reads, and the amounts it writes back.
struct Item {
    QString id;
    QString basis, type;
    Money itemAmount;
    double itemPercent = 0;
    Money wageLow, wageHigh, ytdMax;
    Money employerItemAmount;
    double employerItemPercent = 0;
    Money yearToDate; // what the non-void checks of the fiscal year carried of this item
    // Written by the calculation.
    Money totalAmount, percentAmount, employerTotalAmount, employerPercentAmount;
    bool applyItem = true; // turned off when the pay cannot cover the item
    bool taken = false;    // the item is part of this check
};

// Every figure the register stores, money rounded to cents (the commission and the hours as they are).
struct Figures {
    double regHours = 0, otHours = 0;
    Money commission, gross, preTaxDeductions, agi, fit, fica, ficaEmployer, futa, sui, stateTax, localTax, netPay, additions, deductions;
};

struct Input {
    Mode mode = Mode::PayRun;
    Employee employee;
    Setup setup;
    std::vector<WithholdingRow> withholding; // already narrowed to the check's year
    std::vector<Item> items;                 // ordered by type
    Money commission;                        // the employee's unpaid commission
};

struct Outcome {
    Figures figures;
    std::vector<Item> items;        // the input's items with their amounts for this check
    QStringList warnings;           // shown, the calculation went on
    std::optional<QString> refusal; // the check cannot be made; nothing of it may be stored
    bool refused() const { return refusal.has_value(); }
};

// The wage range test: applies from `low` on and below `high` (0: no upper bound).
bool TestHighLow(Money ytdGross, Money low, Money high);
// The annual maximum test: none when the maximum is already reached, else the amount still allowed.
std::optional<Money> TestMinMax(Money maximum, Money yearToDate, Money amount);

Outcome Calculate(const Input& in);

// The texts of the calculation.
QString EmptyOvertimeSettingText();
QString UnknownFrequencyText(const QString& employeeId, const QString& frequency);
QString NegativeNetText(const QString& employeeId, Money net);
QString EmployerShareText();
// The pay run's refusals of a check whose federal income tax the table cannot figure; the year is that
// of the brackets in use (none: the table has none that can serve).
QString NoBracketsText(const QString& employeeId, const QString& frequency, const QString& status, const std::optional<int>& year);
QString NoBracketForWageText(const QString& employeeId, const QString& frequency, const QString& status, const std::optional<int>& year,
                             Money wage);

} // namespace PayCalculation

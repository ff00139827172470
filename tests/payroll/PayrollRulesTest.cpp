// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the item catalogue, what the item window shows for a type and basis, its required
// fields, and the employee window's pay type rule.
#include "payroll/EmployeeRules.h"
#include "payroll/PayrollItemRules.h"
#include "payroll/engine/WithholdingRules.h"
#include "platform/db/Clock.h"
#include "platform/db/Money.h"

#include <gtest/gtest.h>

// Calls the payroll rule functions directly with plain values and compares what they return, so a
// failure here points at a rule and not at a window. Item captions and required fields are words
// chosen from the arguments; the pay type rule returns a bundle of column writes, controls to show
// and a corrected frequency. Messages and captions are compared as whole texts, so rewording one
// means changing it here too. The withholding test alone touches shared state: it sets the clock's
// date and has to put it back at its end.
TEST(PayrollItemRules, CaptionsFollowTypeAndBasis)
{
    // An empty type and an unknown one are different cases: "" gives the neutral caption
    // "Account", while "Bonus" gives no caption at all, so the optional is empty. Both have an
    // empty description.
    const struct {
        const char* type;
        const char* basis;
        const char* account; // null: unchanged
        const char* desc;
    } cases[] = {
        {"Addition", "Gross", "Debit Account", "Taxable Income"},
        {"Addition", "AGI", "Debit Account", "NonTaxable Income"},
        {"Addition", "Net", "Debit Account", "Reimbursement"},
        {"Addition", "", "Debit Account", ""},
        {"Deduction", "Gross", "Credit Account", "NonTaxable Deduction"},
        {"Deduction", "AGI", "Credit Account", "AfterTax Deduction"},
        {"Deduction", "Net", "Credit Account", "AfterTax Deduction"},
        {"State Tax", "Net", "Credit Account", "State Tax"},
        {"Local Tax", "", "Credit Account", "Local Tax"},
        {"", "Gross", "Account", ""},
        {"Bonus", "Gross", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.basis);
        const auto got = PayrollItemRules::CaptionsFor(QString::fromLatin1(c.type), QString::fromLatin1(c.basis));
        if (c.account)
            EXPECT_EQ(got.account, QString::fromLatin1(c.account));
        else
            EXPECT_FALSE(got.account);
        EXPECT_EQ(got.description, QString::fromLatin1(c.desc));
    }
}

TEST(PayrollItemRules, OnlyTheFirstEmptyRequiredFieldIsNamed)
{
    using PayrollItemRules::MissingField;
    // Account and type are both empty here, yet the message names Account alone. The calls below
    // fill one more argument at a time and so pin the order of the checks: account, type, basis,
    // tracking, description.
    EXPECT_EQ(MissingField("", "", "Gross", "Tips", "x"), QStringLiteral("There is an empty data in Account"));
    EXPECT_EQ(MissingField("1", "", "", "", ""), QStringLiteral("There is an empty data in Type"));
    EXPECT_EQ(MissingField("1", "Addition", "", "", ""), QStringLiteral("There is an empty data in Basis"));
    EXPECT_EQ(MissingField("1", "Addition", "Net", "", ""), QStringLiteral("There is an empty data in Item Tracking"));
    EXPECT_EQ(MissingField("1", "Addition", "Net", "Tips", ""), QStringLiteral("There is an empty data in Description:"));
    EXPECT_EQ(MissingField("1", "Addition", "Net", "Tips", "x"), QString());
    EXPECT_EQ(PayrollItemRules::Trackings().size(), 17);
    EXPECT_EQ(PayrollItemRules::Trackings().first(), QStringLiteral("User Defined or None"));
}

TEST(EmployeeRules, PayTypeRuleWritesAndShows)
{
    using EmployeeRules::PayTypeRule;
    const QVariant zero = QVariant::fromValue(Money());

    auto salary = PayTypeRule(QStringLiteral("Salary"), QStringLiteral("Weekly"));
    // The optional has to hold a set for a known pay type. The whole set is compared, so an extra
    // control shown for Salary fails as surely as a missing one.
    EXPECT_EQ(*salary.shown, (QSet<QString>{"lblAE(4)", "txtAE(0)"}));
    EXPECT_EQ(salary.writes.value(QStringLiteral("EMP Salesperson YN")), QVariant(false));
    EXPECT_EQ(salary.writes.value(QStringLiteral("HOURLYRATE")), zero);
    EXPECT_EQ(salary.writes.value(QStringLiteral("EMP Percentage")).toDouble(), 0.0);

    auto commission = PayTypeRule(QStringLiteral("Commission"), QStringLiteral("Weekly"));
    EXPECT_EQ(commission.writes.value(QStringLiteral("SALARY")), zero);
    EXPECT_EQ(commission.writes.value(QStringLiteral("EMP Salesperson YN")), QVariant(true));
    EXPECT_TRUE(commission.shown->contains(QStringLiteral("optAE(0)")));

    auto both = PayTypeRule(QStringLiteral("Salary + Commission"), QStringLiteral("Weekly"));
    // The salary has to be absent from the writes, not merely different from zero: Commission
    // above writes zero over it, whereas the mixed pay type must leave the employee's amount
    // alone.
    EXPECT_FALSE(both.writes.contains(QStringLiteral("SALARY")));
    EXPECT_TRUE(both.shown->contains(QStringLiteral("txtAE(0)")));

    // Hourly pay refuses both of these frequencies and proposes Biweekly in their place, while
    // Weekly, tried after the loop, is accepted.
    for (const char* frequency : {"Monthly", "SemiMonthly"}) {
        auto hourly = PayTypeRule(QStringLiteral("Hourly"), QString::fromLatin1(frequency));
        EXPECT_TRUE(hourly.frequencyRefused);
        // The list's own spelling, which the frequency box keeps.
        EXPECT_EQ(hourly.frequency, QStringLiteral("Biweekly"));
        EXPECT_TRUE(EmployeeRules::PayFrequencies().contains(*hourly.frequency));
        EXPECT_EQ(hourly.writes.value(QStringLiteral("SALARY")), zero);
    }
    EXPECT_FALSE(PayTypeRule(QStringLiteral("Hourly"), QStringLiteral("Weekly")).frequencyRefused);
    // The pay type is matched with its case: "salary" is not "Salary", so there is no set of
    // controls at all.
    EXPECT_FALSE(PayTypeRule(QStringLiteral("salary"), QStringLiteral("Weekly")).shown);
}

// A tax table row without a year is asked for the year the company pays in, not a year written once.
TEST(WithholdingRules, AnEmptyYearIsAskedForWithTheYearPaidIn)
{
    // Two years are tried so that a message with a fixed year in it would fail in at least one
    // pass: the example has to read 2026 first and 2031 next.
    for (const int year : {2026, 2031}) {
        Clock::setToday(QDate(year, 3, 1));
        EXPECT_EQ(
            WithholdingRules::YearRefusal(QStringLiteral(" ")).value_or(QString()),
            QStringLiteral("The row has no year in \"Year\": type the year its figures are for, such as %1. Nothing was saved.").arg(year));
    }
    // Removes the date set in the loop. Without this the clock would still say 2031 for code that
    // runs later in the same process.
    Clock::setToday(std::nullopt);
    EXPECT_FALSE(WithholdingRules::YearRefusal(QStringLiteral("2026")));
}

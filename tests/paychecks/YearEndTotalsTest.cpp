// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaychecksFixture.h"

#include "payroll/engine/PayrollVoid.h"
#include "payroll/engine/Payroll_Module.h"
#include "payroll/frm_SYS_Setup_Employee.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// After the year end the stored year-to-date totals are the new year's: a late check of the old year
// printed or voided after it leaves them alone, and a check of the new year is in them once, whether it
// was printed before the year end, written before it and printed after, or written after it.
class YearEndTotalsTest : public PaychecksTest {
protected:
    std::string totals(const QString& employee)
    {
        return texts(QStringLiteral("SELECT [YTDGROSS], [YTDFIT], [YTDFICA], [YTDREGHOURS], [YTDOTHOURS], [YTD YEAR] "
                                    "FROM [Pyrl - Employee Data] WHERE [EMP ID] = ?"),
                     {employee})
            .join(QLatin1Char('|'))
            .toStdString();
    }
    void print()
    {
        MessageScript s;
        s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral(" Payroll Transactions Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        ASSERT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(true)), PayrollCheckRun::Result::Posted);
    }
    bool voidCheck(const QString& employee, const QDate& dated)
    {
        const QString number = texts(QStringLiteral("SELECT [CHECKNUMBER] FROM [Pyrl - Register] WHERE [EMP ID] = ? AND [DATE] = ?"),
                                     {employee, dated})
                                   .value(0);
        const PayrollVoid::Outcome out = PayrollVoid::VoidPayrollCheck(db(),
                                                                       {QStringLiteral("1010"), employee, number, QDate(2026, 5, 15)});
        for (const Notice& n : out.notices.list)
            ADD_FAILURE() << n.text.toStdString();
        return bool(out);
    }
};

TEST_P(YearEndTotalsTest, OnlyChecksOfTheNewYearMoveTheTotalsAfterTheYearEnd)
{
    enum class January { PrintedBefore, WrittenBefore, WrittenAfter };
    struct Case {
        const char* name;
        January january;
    };
    const Case cases[] = {{"the January check printed before the year end", January::PrintedBefore},
                          {"written before it, printed after", January::WrittenBefore},
                          {"written after it", January::WrittenAfter}};
    const QDate lateDate(2026, 12, 28), januaryDate(2027, 1, 8);
    const std::string january = "3000000 300000 229500 40 2.5 2027";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("Y%1").arg(++n);
        addEmployee(id, QStringLiteral("Employee %1").arg(n), QStringLiteral("Office"), true);
        const auto writeJanuary = [&] {
            addCheck(id, id, {{"GROSS", "300.00"}, {"FICA", "22.95"}, {"FICAER", "22.95"}, {"FIT", "30.00"}, {"NETPAY", "247.05"}},
                     januaryDate);
        };
        if (c.january != January::WrittenAfter)
            writeJanuary();
        if (c.january == January::PrintedBefore) {
            ASSERT_NO_FATAL_FAILURE(print());
        }
        const Payroll_Module::YearEnd done = Payroll_Module::ResetYearToDate(db(), c.january == January::PrintedBefore
                                                                                       ? QDate(2027, 1, 10)
                                                                                       : QDate(2026, 12, 31));
        ASSERT_EQ(done.year, 2027);
        EXPECT_EQ(totals(id), c.january == January::PrintedBefore ? january : "0 0 0 0 0 2027");
        if (c.january == January::WrittenAfter)
            writeJanuary();
        // The last week of December, paid late.
        addCheck(id, id, {{"GROSS", "100.00"}, {"FICA", "7.65"}, {"FICAER", "7.65"}, {"FIT", "10.00"}, {"NETPAY", "82.35"}}, lateDate);
        ASSERT_NO_FATAL_FAILURE(print());
        EXPECT_EQ(totals(id), january);

        EXPECT_TRUE(voidCheck(id, lateDate));
        EXPECT_EQ(totals(id), january) << "the late check's void takes nothing of the new year";
        EXPECT_TRUE(voidCheck(id, januaryDate));
        EXPECT_EQ(totals(id), "0 0 0 0 0 2027");
    }
}

// An employee set up after the year end belongs to the year the others were given: a late check of the
// old year leaves the new employee's totals alone and a check of the new year is in them once. In a
// company no year end has given a year, the new employee's totals take every check, as before.
TEST_P(YearEndTotalsTest, AnEmployeeSetUpAfterTheYearEndBelongsToItsYear)
{
    struct Case {
        const char* name;
        bool yearEnd;
        std::optional<int> year;
        std::string totals; // gross, FIT, FICA, regular and overtime hours
    };
    // In this order: the year end of the second comes after the first's employee is set up.
    const Case cases[] = {{"never a year end", false, std::nullopt, "4000000 400000 306000 80 5"},
                          {"after a year end", true, 2027, "3000000 300000 229500 40 2.5"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.yearEnd) {
            ASSERT_EQ(Payroll_Module::ResetYearToDate(db(), QDate(2026, 12, 31)).year, 2027);
        }
        const QString id = QStringLiteral("N%1").arg(++n);
        auto* form = Forms::get<frm_SYS_Setup_Employee>();
        form->show();
        createTyped(form, id);
        UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("New Hire"));
        ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbAE(0)"), QStringLiteral("Office")));
        ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbAE(2)"), QStringLiteral("Salary")));
        ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbAE(3)"), QStringLiteral("Weekly")));
        UiDriver::click(form, QStringLiteral("cmdUpdate"));
        UiDriver::discardWindow(form);
        UiDriver::processDeferredDeletes();
        const QVariant year = db().scalar(QStringLiteral("SELECT [YTD YEAR] FROM [Pyrl - Employee Data] WHERE [EMP ID] = ?"), {id});
        EXPECT_EQ(year.isNull() ? std::nullopt : std::optional<int>(year.toInt()), c.year);

        addCheck(id, id, {{"GROSS", "100.00"}, {"FICA", "7.65"}, {"FICAER", "7.65"}, {"FIT", "10.00"}, {"NETPAY", "82.35"}},
                 QDate(2026, 12, 28));
        addCheck(id, id, {{"GROSS", "300.00"}, {"FICA", "22.95"}, {"FICAER", "22.95"}, {"FIT", "30.00"}, {"NETPAY", "247.05"}},
                 QDate(2027, 1, 8));
        ASSERT_NO_FATAL_FAILURE(print());
        EXPECT_EQ(texts(QStringLiteral("SELECT [YTDGROSS], [YTDFIT], [YTDFICA], [YTDREGHOURS], [YTDOTHOURS] FROM [Pyrl - Employee Data] "
                                       "WHERE [EMP ID] = ?"),
                        {id})
                      .join(QLatin1Char('|'))
                      .toStdString(),
                  c.totals);
    }
}

TORVIK_ON_EVERY_BACKEND(YearEndTotalsTest);

} // namespace

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A pay run from the database: the selected employees calculated, their checks written into the payroll
// register as one transaction, and what the calculation reads back from the register.
#include "PayrollFixture.h"

#include "common/CompanyCreator.h"
#include "payroll/engine/PayRunInputs.h"
#include "payroll/engine/PaySelection.h"
#include "payroll/engine/PayrollCommissions.h"
#include "payroll/engine/PayrollRegister.h"
#include "payroll/engine/Payroll_Module.h"
#include "payroll/engine/YearToDate.h"
#include "payroll/frm_Pay_Employees.h"
#include "payroll/frm_Payroll_Setup.h"
#include "platform/ui/Messages.h"

#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <thread>

using PayrollRegister::RunResult;

// Tests the pay run from the stored employee to the register, first through the engine functions
// and then through the pay screen. SetUp gives every test the same rates, tax table and marked
// employees, and the helpers add table rows, pay items and earlier checks to them. PostToRegister
// calculates the marked employees, writes their checks and clears their marks in one transaction,
// so a test that runs payroll again marks them anew. The screen tests script each message in the
// order it must appear, and then compare the database with what the grid shows.
class PayrollRegisterTest : public PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        // The rates are fixed here so that the amounts in the tests can be worked out by hand.
        // RATES SET YEAR is 2026, which keeps the question about unconfirmed rates away from
        // checks dated in 2026. PAYALLCOMMISSIONS is 0, so a commission is paid only for a sale
        // that was selected.
        db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [OTAfter] = 40, [FICASS] = 12.4, [FICAMED] = 2.9, [FICA EMPL PERCENT] = 50, "
                                 "[SSWAGEBASE] = ?, [MEDIWAGEBASE] = 0, [FUTARATE] = 0.8, [FUTAWAGEBASE] = ?, [SUIRATE] = 2.7, "
                                 "[SUIWAGEBASE] = ?, [PAYALLCOMMISSIONS] = 0, [State] = 'OR', [RATES SET YEAR] = 2026"),
                  {m("65400"), m("7000"), m("9000")});
        // The fiscal year dates are set by an UPDATE, which needs a company row to work on, so one
        // is added when the table is empty.
        if (count(QStringLiteral("SELECT COUNT(*) FROM [SYS Company]")) == 0)
            db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('')"));
        db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Start Date] = ?, [SYS COM Fiscal End Date] = ?"),
                  {QDate(2026, 1, 1), QDate(2026, 12, 31)});
        // The company's own tax rows are removed, so that the rows below are the whole table.
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Withholding]"));
        // A row with an empty status and no bounds carries the weekly allowance; the rows with a
        // status carry the brackets. In each bracket the cumulative amount is the tax on the wages
        // below it: 10% of 51 to 187 is 13.60, and 15% of 187 to 592 adds 60.75 to make 74.35.
        withholding("Weekly", "", QVariant(), QVariant(), 0, "0", "51.92", "2026");
        withholding("Weekly", "Single", m("51"), m("187"), 0.10, "0", "0", "2026");
        withholding("Weekly", "Single", m("187"), m("592"), 0.15, "13.60", "0", "2026");
        withholding("Weekly", "Single", m("592"), m("1317"), 0.25, "74.35", "0", "2026");
        // Last year's allowance was larger; it must not be used for a check of this year.
        withholding("Weekly", "", QVariant(), QVariant(), 0, "0", "99", "2025");

        // Ann has 45 hours, five of them past the 40 after which overtime begins, and two
        // allowances. She is the employee with income tax and FICA, and her check comes to 579.47
        // in many of the tests.
        addEmployee(QStringLiteral("E1"), QStringLiteral("Ann Hourly"), QStringLiteral("Hourly"));
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1, [LASTHOURS] = 45, [HOURLYRATE] = ?, [OTRATE] = ?, "
                                 "[FITYN] = 1, [FICAYN] = 1, [FEDALLOW] = 2, [FEDFILINGSTATUS] = 'Single', [YTDGROSS] = 0 "
                                 "WHERE [EMP ID] = 'E1'"),
                  {m("15"), m("22.50")});
        // Bo is paid a weekly share of 52,000.00 and has no tax switched on. His stored
        // year-to-date gross of 2,000.00 has no check behind it in the register, which shows
        // whether a run reads the stored total or the checks.
        addEmployee(QStringLiteral("E2"), QStringLiteral("Bo Salaried"));
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1, [SALARY] = ?, [YTDGROSS] = ?, [AMOUNT] = ? "
                                 "WHERE [EMP ID] = 'E2'"),
                  {m("52000"), m("2000"), m("12.34")});
        // The three items cover three outcomes: an addition that is paid, a deduction of 2,000.00
        // that the pay cannot cover, and an item not applied that carries an old total of 999.
        employeeItem("E2", "Tips", "Addition", "Gross", "100", 1);
        employeeItem("E2", "Uniforms", "Deduction", "Net", "2000", 1);
        employeeItem("E2", "Stale", "Deduction", "Gross", "5", 0, "999");
        // TEMPLATE is marked to pay like the others, yet the run passes over it: it gets no check
        // and its mark stays. Counts of marked employees therefore come to three before a run and
        // to one after it.
        addEmployee(QStringLiteral("TEMPLATE"), QStringLiteral("Template"));
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1, [SALARY] = ? WHERE [EMP ID] = 'TEMPLATE'"), {m("52000")});
    }

    // Create Payroll's question about rates and bases not confirmed for the check year.
    // (The clock stands in 2026: Update confirms for 2026 alone.)
    static QString ratesAsked(int year, const QString& figures)
    {
        const QString confirming = year == 2026 ? QStringLiteral("Press Update in Payroll Setup once they are right for 2026.")
                                                : QStringLiteral("Payroll Setup's Update confirms them for 2026 only.");
        // The three texts go into one call of arg, which puts them in together, so the percent
        // signs of the figures are not searched for further places to fill.
        return QStringLiteral("The payroll rates and wage bases in Payroll Setup have not been confirmed for %1: %2.\r\r%3 Create the "
                              "checks with them?")
            .arg(QString::number(year), figures, confirming);
    }
    static inline const QString kFixtureRates = QStringLiteral(
        "FICA Social Sec Rate 12.4%, FICA Medicare Rate 2.9%, FICA Employer Posting 50%, Medicare Wage Base $0.00, Social Sec Wage "
        "Base $65,400.00, FUTA Rate 0.8%, FUTA Wage Base $7,000.00, SUI Rate 2.7%, SUI Wage Base $9,000.00, State Addreviation OR");

    // Writes one tax table row. An allowance row is made by passing an empty status and null
    // bounds; a bracket row by passing a status, its bounds and an allowance of 0. The rate is a
    // fraction, so 0.15 means 15%.
    void withholding(const char* period, const char* status, const QVariant& over, const QVariant& notOver, double rate,
                     const char* cumulative, const char* allowance, const char* year)
    {
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Status], [Over], [NotOver], [Bracket], [Cumulative], "
                                 "[OneAllowance], [Year]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(period), QString::fromLatin1(status), over, notOver, rate, m(cumulative), m(allowance),
                   QString::fromLatin1(year)});
    }
    // Adds a pay item of a fixed amount, with the percentage left at 0 and the ID used as the
    // description too. staleTotal is what an earlier calculation would have left in TotalAmount. A
    // ytdMax of 0 sets no yearly limit.
    void employeeItem(const char* emp, const char* id, const char* type, const char* basis, const char* amount, int apply,
                      const char* staleTotal = "0", const char* ytdMax = "0")
    {
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Empl Payroll Items] ([EMP ID], [PyrlItemID], [Description], [Type], [Basis], "
                                 "[ItemAmount], [ItemPercent], [YTDMax], [ApplyItem], [TotalAmount], [Account]) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, '200100')"),
                  {QString::fromLatin1(emp), QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(type),
                   QString::fromLatin1(basis), m(amount), m(ytdMax), apply, m(staleTotal)});
    }
    // A register row of the year with one item line.
    void pastCheck(const char* emp, const char* item, const char* amount, int printed, int voided)
    {
        // The new check's ID is returned by the insert because the detail row below must carry it.
        // The check is dated March 1, 2026, inside the fiscal year that SetUp stores.
        const qlonglong id = db().insertReturning(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [DATE], [GROSS], [PRINTED], "
                                                                 "[VOIDED]) VALUES (?, ?, ?, ?, ?) RETURNING [ID]"),
                                                  {QString::fromLatin1(emp), QDate(2026, 3, 1), m("300"), printed, voided})
                                 .toLongLong();
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Register Detail] ([ID], [EMP ID], [PyrlItemID], [TotalAmount]) VALUES (?, ?, ?, ?)"),
                  {id, QString::fromLatin1(emp), QString::fromLatin1(item), m(amount)});
    }
    // Reads one column of an employee's check. A column name cannot be bound as a value, so it is
    // put into the SQL text. The query does not choose among several checks, so tests in which an
    // employee has more than one select by date instead.
    Money registerMoney(const char* emp, const char* column)
    {
        return moneyOf(QStringLiteral("SELECT [%1] FROM [Pyrl - Register] WHERE [EMP ID] = ?").arg(QLatin1String(column)),
                       {QString::fromLatin1(emp)});
    }
    QSqlRecord employeeItemRow(const char* emp, const char* id)
    {
        return db().recordOf(QStringLiteral("SELECT * FROM [Pyrl - Empl Payroll Items] WHERE [EMP ID] = ? AND [PyrlItemID] = ?"),
                             {QString::fromLatin1(emp), QString::fromLatin1(id)});
    }
};

// Follows one run all the way: the two register rows and their figures, the item lines, the
// employees' marks and stored results, the view read by the ledger, and a second run that finds
// nobody to pay.
TEST_P(PayrollRegisterTest, ARunWritesOneUnprintedCheckPerSelectedEmployee)
{
    const RunResult r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
    ASSERT_TRUE(r.ok);
    // Three employees are marked, but TEMPLATE is not counted.
    EXPECT_EQ(r.calculated, 2);
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 0 AND [VOIDED] = 0 "
                                   "AND [CHECKNUMBER] IS NULL AND [CHECKDATE] IS NULL")),
              2);

    // The weekly hourly check, figure by figure: this year's allowance, the FICA halves each rounded up.
    const QSqlRecord e1 = db().recordOf(QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE [EMP ID] = 'E1'"));
    EXPECT_EQ(e1.value(QStringLiteral("NAME")).toString(), QStringLiteral("Ann Hourly"));
    EXPECT_EQ(DbValue::toDate(e1.value(QStringLiteral("STARTDATE"))), QDate(2026, 5, 4));
    EXPECT_EQ(DbValue::toDate(e1.value(QStringLiteral("DATE"))), QDate(2026, 5, 10));
    // The 45 hours are split at the setting OTAfter, 40.
    EXPECT_DOUBLE_EQ(e1.value(QStringLiteral("REGHOURS")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(e1.value(QStringLiteral("OTHOURS")).toDouble(), 5);
    // Gross is 40 x 15 + 5 x 22.50 = 712.50. Income tax is figured on 712.50 - 2 x 51.92 = 608.66,
    // giving 74.35 + 0.25 x 16.66 = 78.515, rounded to 78.52. FICA is half of 12.4% and 2.9%; a
    // Medicare base of 0 sets no limit. FUTA and SUI are not taken from the employee: 712.50 -
    // 78.52 - 54.51 = 579.47.
    const std::pair<const char*, const char*> figures[] = {{"GROSS", "712.50"},    {"AGI", "712.50"},    {"FIT", "78.52"},
                                                           {"FICA", "54.51"},      {"FICAER", "54.51"},  {"FUTA", "5.70"},
                                                           {"SUI", "19.24"},       {"NETPAY", "579.47"}, {"DEDUCTIONS", "133.03"},
                                                           {"YTDGROSS", "712.50"}, {"HOURLYRATE", "15"}, {"OTRATE", "22.50"},
                                                           {"PRETAXDED", "0"}};
    for (const auto& [column, value] : figures)
        EXPECT_EQ(registerMoney("E1", column), $(value)) << column;

    // The salaried check: the uncovered uniforms leave the check and the item, the unapplied item is not
    // copied, the applied addition is.
    EXPECT_EQ(registerMoney("E2", "GROSS"), $("1100"));
    EXPECT_EQ(registerMoney("E2", "NETPAY"), $("1100"));
    // The year's gross is that of the year's checks in the register: the stored 2,000.00 has none behind it.
    EXPECT_EQ(registerMoney("E2", "YTDGROSS"), $("1100"));
    EXPECT_EQ(registerMoney("E2", "Amount"), $("12.34"));
    // The check's lines are found through the register row, as the detail's ID column holds the ID
    // of the check.
    const QList<QSqlRecord> detail = db().rows(QStringLiteral("SELECT d.[PyrlItemID], d.[TotalAmount], d.[Account], d.[ApplyItem] "
                                                              "FROM [Pyrl - Register Detail] d JOIN [Pyrl - Register] r ON r.[ID] = d.[ID] "
                                                              "WHERE r.[EMP ID] = 'E2'"));
    ASSERT_EQ(detail.size(), 1);
    EXPECT_EQ(detail[0].value(0).toString(), QStringLiteral("Tips"));
    EXPECT_EQ(Money::fromVariant(detail[0].value(1)), $("100"));
    EXPECT_EQ(detail[0].value(2).toString(), QStringLiteral("200100"));
    const QSqlRecord uniforms = employeeItemRow("E2", "Uniforms");
    // A deduction of 2,000.00 cannot be taken from 1,100.00, so the run stores the item as not
    // applied and with a total of zero.
    EXPECT_EQ(uniforms.value(QStringLiteral("ApplyItem")).toInt(), 0);
    EXPECT_EQ(Money::fromVariant(uniforms.value(QStringLiteral("TotalAmount"))), Money());

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 1); // the template only
    // The run also leaves its result with the employee, where the pay screen reads it.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("579.47"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [EMP ID] = 'TEMPLATE'")), 0);

    // The ledger's view: one row per item, one for a check without items, the wage additions sixth.
    const QList<QSqlRecord> view = db().rows(QStringLiteral("SELECT * FROM [Pyrl - Register Query]"));
    ASSERT_EQ(view.size(), 2);
    EXPECT_EQ(view[1].value(QStringLiteral("PyrlItemID")).toString(), QStringLiteral("Tips"));
    EXPECT_EQ(Money::fromVariant(view[1].value(5)), $("100"));
    EXPECT_TRUE(view[0].value(QStringLiteral("PyrlItemID")).isNull());

    // Nobody is selected any more.
    const RunResult again = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
    EXPECT_FALSE(again.ok);
    ASSERT_EQ(again.messages.size(), 1);
    EXPECT_EQ(again.messages[0].text, PayrollRegister::NoEmployeesText());
}

// The run tells each employee before it calculates them; asked to stop after one check was made, it writes
// none: the run is one transaction, and the marks and figures stay as they were.
TEST_P(PayrollRegisterTest, ARunAskedToStopWritesNothingOfIt)
{
    const Money netBefore = moneyOf(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'"));
    QList<int> told;
    // The callback is given how many employees are done and how many there are. It answers true at
    // 0, so the first check is made, and false at 1, which stops the run before the second.
    const RunResult r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026, std::nullopt,
                                                        [&](int done, int total) {
                                                            told << done;
                                                            EXPECT_GE(total, 2);
                                                            return done < 1;
                                                        });
    EXPECT_EQ(told, (QList<int>{0, 1}));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, PayrollRegister::StoppedText());
    // One check had been made when the run was stopped, so an empty register shows that it was
    // rolled back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail]")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1 AND [EMP ID] IN ('E1', 'E2')")), 2);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), netBefore);

    // The same run, no longer stopped, makes both checks: the stopped one left the selection fit
    // for use.
    const RunResult whole = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 2);
}

// Two workstations create the payroll at once: the second run waits for the first and pays nobody twice.
TEST_P(PayrollRegisterTest, TwoRunsAtOncePayEachEmployeeOnce)
{
    // The test needs two connections that can hold transactions at the same time, with the second
    // blocked on rows the first has changed.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server: on one company file the runs take turns";
    auto first = company_->openSecondConnection();
    // The outer transaction stays open after PostToRegister returns, so the first run's changes
    // remain uncommitted and its locks held until the commit further down.
    Transaction open(*first);
    ASSERT_EQ(PayrollRegister::PostToRegister(*first, QDate(2026, 5, 4), QDate(2026, 5, 10), 2026).calculated, 2);
    RunResult second;
    QString failure;
    // The second run needs its own thread because it blocks until the first commits. It opens its
    // connection inside that thread, since Qt lets a database connection be used only by the
    // thread that created it. The exception is caught there too, as one that left the thread's
    // function would end the program.
    std::thread other([&] {
        auto d = company_->openSecondConnection();
        try {
            // Still sees both employees selected: the first run has not committed.
            second = PayrollRegister::PostToRegister(*d, QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
        } catch (const DbError& e) {
            failure = e.text();
        }
    });
    // Waits until the server reports a session of this database blocked on a lock. Committing
    // sooner could let the second run start after the first had finished, and the test would no
    // longer show two runs at once.
    while (db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                      "AND wait_event_type = 'Lock'"))
               .toInt()
           == 0)
        std::this_thread::yield();
    open.commit();
    // The results are read after the join, because until then the other thread may still be
    // writing them.
    other.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(second.ok);
    // Once the first run commits, the second sees the marks gone and ends in good order with no
    // checks of its own.
    EXPECT_EQ(second.calculated, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [EMP ID] = 'E1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [EMP ID] = 'E2'")), 1);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("579.47"));
}

// An employee whose check cannot be made does not stop the others: the run succeeds for E1, lists
// E2 and E3 as refused with one message each, and leaves their marks and items alone so that they
// can be paid after correction.
TEST_P(PayrollRegisterTest, ARefusedEmployeeGetsNoCheckAndStaysSelected)
{
    // The 5,000.00 is added to the tax from the brackets. On a gross of 1,100.00 that tax is 74.35
    // + 0.25 x 508 = 201.35, so the net is 1,100.00 - 5,201.35 = -4,101.35, the figure named in
    // the message.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [FITYN] = 1, [FEDFILINGSTATUS] = 'Single', [FEDWITHHOLDAMT] = ? "
                             "WHERE [EMP ID] = 'E2'"),
              {m("5000")});
    addEmployee(QStringLiteral("E3"), QStringLiteral("Cy Odd"));
    // Fortnightly is no pay frequency the calculation knows, so it cannot turn the yearly salary
    // into the pay of one period.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1, [PAYFREQUENCY] = 'Fortnightly', [SALARY] = ? "
                             "WHERE [EMP ID] = 'E3'"),
              {m("52000")});
    const RunResult r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.calculated, 1);
    EXPECT_EQ(r.refused, (QStringList{"E2", "E3"}));
    ASSERT_EQ(r.messages.size(), 2);
    EXPECT_EQ(r.messages[0].text, PayCalculation::NegativeNetText(QStringLiteral("E2"), $("-4101.35")));
    EXPECT_EQ(r.messages[1].text, PayCalculation::UnknownFrequencyText(QStringLiteral("E3"), QStringLiteral("Fortnightly")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1 AND [EMP ID] IN ('E2', 'E3')")), 2);
    // The refused employee's items keep what they had.
    EXPECT_EQ(employeeItemRow("E2", "Uniforms").value(QStringLiteral("ApplyItem")).toInt(), 1);
}

// An amount too large to be kept refuses that employee alone, in the same way as a negative net
// does, and the run goes on to pay the next one.
TEST_P(PayrollRegisterTest, AnAmountBeyondTheBooksRefusesTheEmployee)
{
    // The rate itself can still be stored as money; it is the 40 regular hours of it,
    // 20,000,000,000,000,000, that pass the limit.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [HOURLYRATE] = ? WHERE [EMP ID] = 'E1'"), {m("500000000000000")});
    const RunResult r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.refused, QStringList{"E1"});
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, LedgerMessages::kAmountOutOfRange);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [EMP ID] = 'E1'")), 0);
    // The query selects the mark itself and not a row count, so 1 here means that E1 is still
    // marked to pay.
    EXPECT_EQ(count(QStringLiteral("SELECT [PAY] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [EMP ID] = 'E2'")), 1);
}

// A database error, unlike a refused employee, is thrown to the caller and undoes the whole run,
// together with the check that had already been written.
TEST_P(PayrollRegisterTest, ARunThatFailsHalfwayWritesNothing)
{
    // The database refuses the second check.
    FaultSeam::failAt(PayrollRegister::kRegisterFaultPoint, 2);
    EXPECT_THROW(PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    // The three marks are those of E1, E2 and TEMPLATE, the same as before the run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 3);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")).isNull());
}

// Two rules about earlier checks: a voided check does not count towards an item's yearly maximum,
// and a check not yet printed does count, both for that maximum and for the gross that wage bases
// are measured by.
TEST_P(PayrollRegisterTest, VoidedChecksDoNotUseUpAnAnnualMaximumAndUnprintedOnesCountForWageBases)
{
    // The loan takes 50.00 from each check and at most 100.00 a year. The voided 60.00 and the
    // valid 30.00 added next tell the two readings apart: 30.00 leaves room for the full 50.00,
    // while 90.00 would leave only 10.00.
    employeeItem("E2", "Loan", "Deduction", "Net", "50", 1, "0", "100");
    pastCheck("E2", "Loan", "60", 1, 1); // voided
    pastCheck("E2", "loan", "30", 0, 0); // unprinted, the item named in other letters
    const std::optional<PayRunInputs::FiscalYear> year = PayRunInputs::LoadFiscalYear(db());
    ASSERT_TRUE(year);
    Money loanSum;
    // The item lines are matched without regard to case, so the check's "loan" counts for the
    // employee's "Loan".
    for (const PayCalculation::Item& it : PayRunInputs::EmployeeItems(db(), QStringLiteral("E2"), year))
        if (it.id == QLatin1String("Loan"))
            loanSum = it.yearToDate;
    EXPECT_EQ(loanSum, $("30"));
    const PayCalculation::Employee e = PayRunInputs::EmployeeOf(db(), PayRunInputs::EmployeeRow(db(), QStringLiteral("E2")),
                                                                PayCalculation::Mode::PayRun);
    // Both earlier checks have a gross of 300.00, but only the valid one is unprinted, so the sum
    // is 300.00 and not 600.00.
    EXPECT_EQ(e.unprintedGross, $("300"));

    // Calculates the check without writing it to the register. The loan must come out at its full
    // 50.00, as 100.00 - 30.00 leaves 70.00.
    const PayCalculation::Outcome o = PayrollRegister::CalculateEmployee(db(), QStringLiteral("E2"), 2026);
    ASSERT_FALSE(o.refused());
    for (const PayCalculation::Item& it : o.items)
        if (it.id == QLatin1String("Loan")) {
            EXPECT_EQ(it.totalAmount, $("50"));
        }
}

// CalcPayroll works out the same amounts as a pay run but stores them only with the employee. It
// writes no register row and leaves the mark in place, so it can be repeated as often as hours or
// settings change.
TEST_P(PayrollRegisterTest, CalcPayrollStoresTheLastCheckOfOneOrAllEmployees)
{
    // The ID is given in small letters and still finds E1.
    RunResult r = PayrollRegister::CalcPayroll(db(), QStringLiteral("e1"), 2026);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.calculated, 1);
    const QSqlRecord e1 = db().recordOf(QStringLiteral("SELECT * FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'"));
    EXPECT_EQ(Money::fromVariant(e1.value(QStringLiteral("NETCHECK"))), $("579.47"));
    EXPECT_EQ(Money::fromVariant(e1.value(QStringLiteral("LASTFIT"))), $("78.52"));
    EXPECT_EQ(Money::fromVariant(e1.value(QStringLiteral("LASTFICA"))), $("54.51"));
    EXPECT_EQ(Money::fromVariant(e1.value(QStringLiteral("DEDUCTIONS"))), $("133.03"));
    EXPECT_EQ(e1.value(QStringLiteral("PAY")).toInt(), 1);
    // Only the named employee was calculated, so E2 has no net pay yet.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E2'")).isNull());

    // Without an ID the marked employees are calculated, again without TEMPLATE.
    r = PayrollRegister::CalcPayroll(db(), std::nullopt, 2026);
    EXPECT_EQ(r.calculated, 2);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [LASTGROSS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E2'")), $("1100"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
}

// The pay screen's mark of one employee stands only when a check can be calculated at all; the figures
// of an earlier calculation stay with the employee.
TEST_P(PayrollRegisterTest, AnEmployeeMarkedWhenNoCheckCanBeCalculatedLeavesTheSelection)
{
    auto marked = [&](const char* emp) {
        return db()
            .scalar(QStringLiteral("SELECT [PAY] FROM [Pyrl - Employee Data] WHERE [EMP ID] = ?"), {QString::fromLatin1(emp)})
            .toInt();
    };
    RunResult r = PayrollRegister::CalcPayroll(db(), QStringLiteral("E1"), 2026);
    ASSERT_TRUE(r.ok);
    // The result is good, so the call must leave the mark alone.
    PayrollRegister::UnmarkWhenNotCalculated(db(), QStringLiteral("E1"), r);
    EXPECT_EQ(marked("E1"), 1);

    // With an empty tax table no check can be prepared for anybody, which makes the whole result
    // not ok, as opposed to one employee being refused.
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Withholding]"));
    r = PayrollRegister::CalcPayroll(db(), QStringLiteral("E1"), 2026);
    ASSERT_FALSE(r.ok);
    // An empty ID names no employee, so even a failed result clears no mark.
    PayrollRegister::UnmarkWhenNotCalculated(db(), QString(), r);
    EXPECT_EQ(marked("E1"), 1);
    PayrollRegister::UnmarkWhenNotCalculated(db(), QStringLiteral("E1"), r);
    EXPECT_EQ(marked("E1"), 0);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("579.47"));
    EXPECT_EQ(marked("E2"), 1);
}

// Takes away in turn the things a run needs and expects one message and an empty register each
// time.
TEST_P(PayrollRegisterTest, ARunIsNotPreparedWithoutSettingsTaxTableOrCompany)
{
    // Nothing is put back between the cases, so the list also fixes the order of the checks. When
    // the settings go, the tax table and the company are missing as well, yet only the settings
    // are named. The run therefore looks at the selection first, then the settings, the tax table
    // and the fiscal year, and stops at the first one missing.
    const struct {
        const char* removes;
        QString message;
    } cases[] = {{"DELETE FROM [SYS Company]", PayrollRegister::NoFiscalYearText()},
                 {"DELETE FROM [Pyrl - Withholding]", PayrollRegister::NoTaxTableText()},
                 {"DELETE FROM [Pyrl - Setup]", PayrollRegister::NoSetupText()},
                 {"UPDATE [Pyrl - Employee Data] SET [PAY] = 0", PayrollRegister::NoEmployeesText()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removes);
        db().exec(QString::fromLatin1(c.removes));
        const RunResult r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_EQ(r.messages[0].text, c.message);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    }
}

// The commission of one line is pure arithmetic, so this is a plain test that needs neither a
// company nor a database.
TEST(PayrollCommissionsTest, ALineEarnsOnTheSaleOrOnItsProfit)
{
    // The line is 3 pieces at 10.00 that cost 6.00, with 5% commission. Method 2 pays on the sale,
    // 30.00 x 5% = 1.50, and method 1 on the profit, 12.00 x 5% = 0.60. A return gives the same
    // amount with a minus sign, and method 0 is treated like method 2.
    const struct {
        bool isReturn;
        int method;
        const char* commission;
    } cases[] = {{false, 2, "1.50"}, {false, 1, "0.60"}, {true, 2, "-1.50"}, {true, 1, "-0.60"}, {false, 0, "1.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + (c.isReturn ? " return" : " invoice"));
        EXPECT_EQ(PayrollCommissions::LineCommission(c.isReturn, 3, $("10"), $("6"), c.method, 5), $(c.commission));
    }
}

// Sends seven documents of one salesperson through three runs, to show which lines earn
// commission, that each is paid on one check only, and what the pay-all setting adds.
TEST_P(PayrollRegisterTest, CommissionsOfEveryDueLineArePaidOnceWithTheCheck)
{
    db().exec(QStringLiteral("UPDATE [EMP Employees] SET [EMP Salesperson YN] = 1, [EMP Method] = 2 WHERE [EMP ID] = 'E2'"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [COMMPERCENT] = 5 WHERE [EMP ID] = 'E2'"));
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Commissionable YN]) VALUES ('WIDGET', 1)"));
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Commissionable YN]) VALUES ('PLAIN', 0)"));
    // Adds a document of E2's with the given number of identical lines, each 3 x 10.00 and so
    // worth 1.50 at 5%. None is marked as commission paid; the arguments decide whether it is
    // posted, selected and of a type that earns commission.
    auto sale = [&](const char* no, const char* type, int posted, int selected, const char* item, int lines) {
        const qlonglong doc = db().insertReturning(QStringLiteral(
                                                       "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], "
                                                       "[AR SALE Posted YN], [AR SALE Select To Pay], [AR SALE Commission Paid], "
                                                       "[AR SALE Salesperson]) VALUES (?, ?, ?, ?, 0, 'E2') "
                                                       "RETURNING [AR SALE Document #]"),
                                                   {QString::fromLatin1(no), QString::fromLatin1(type), posted, selected})
                                  .toLongLong();
        for (int i = 0; i < lines; ++i)
            db().exec(QStringLiteral("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Qty], "
                                     "[AR SALED Unit Price], [AR SALED Item Cost]) VALUES (?, ?, 3, ?, ?)"),
                      {doc, QString::fromLatin1(item), m("10"), m("6")});
    };
    sale("INV-1", "Invoice", 1, 1, "WIDGET", 2); // two identical lines: both count
    sale("INV-2", "Invoice", 1, 1, "WIDGET", 1);
    sale("RET-1", "Return", 1, 1, "WIDGET", 1);
    sale("INV-3", "Invoice", 1, 0, "WIDGET", 1); // not selected for payment
    sale("INV-4", "Invoice", 1, 1, "PLAIN", 1);  // nothing commissionable
    sale("INV-5", "Invoice", 0, 1, "WIDGET", 1); // not posted
    sale("MEMO-1", "Sales Memo", 1, 1, "WIDGET", 1);
    // Leaves E2 as the only employee to pay, so the register rows and commission lines below are
    // his.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] <> 'E2'"));

    RunResult r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
    ASSERT_TRUE(r.ok);
    // INV-1 brings 1.50 twice, INV-2 brings 1.50 and the return takes 1.50 back, which leaves
    // 3.00. The gross is the 1,100.00 of salary and tips plus these 3.00.
    EXPECT_EQ(registerMoney("E2", "Commission"), $("3.00"));
    EXPECT_EQ(registerMoney("E2", "GROSS"), $("1103.00"));
    QStringList paid;
    for (const QSqlRecord& c :
         db().rows(QStringLiteral("SELECT [ExtDocNo], [DocType], [Commission] FROM [Pyrl - Register Detail Commissions] "
                                  "ORDER BY [Register Commission ID]")))
        paid << c.value(0).toString() + QLatin1Char(' ') + c.value(1).toString() + QLatin1Char(' ')
                    + Money::fromVariant(c.value(2)).toPlainString(2);
    // Each line has its own row, even where two lines of a document are alike; combining equal
    // rows would lose one of INV-1's.
    EXPECT_EQ(paid, (QStringList{"INV-1 Invoice 1.50", "INV-1 Invoice 1.50", "INV-2 Invoice 1.50", "RET-1 Return -1.50"}));

    // The documents are on a check now: the next run pays none of them again, printed or not.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = 'E2'"));
    r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 11), QDate(2026, 5, 17), 2026);
    ASSERT_TRUE(r.ok);
    // The count stays at four and the new check has no commission, although the first check has
    // not been printed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail Commissions]")), 4);
    // E2 now has more than one check, so this one is picked by the start of its pay period.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [Commission] FROM [Pyrl - Register] WHERE [STARTDATE] = ?"), {QDate(2026, 5, 11)}), Money());

    // Under the pay-all setting the sale not selected by hand is due too.
    db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [PAYALLCOMMISSIONS] = 1"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = 'E2'"));
    r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 18), QDate(2026, 5, 24), 2026);
    // Of the documents left out so far only INV-3 becomes due, with one line of 1.50. INV-5 is
    // still not posted, INV-4 holds nothing commissionable, and MEMO-1 is neither an invoice nor a
    // return.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [Commission] FROM [Pyrl - Register] WHERE [STARTDATE] = ?"), {QDate(2026, 5, 18)}), $("1.50"));
}

// The run and the pay screen read the commission setting alike: an empty setting pays every unpaid
// commission, as the settings window shows it ticked, and only 0 leaves them to be chosen by hand.
TEST_P(PayrollRegisterTest, TheSettingChoosesWhetherEveryUnpaidCommissionIsDue)
{
    using PayrollRegister::CommissionChoice;
    // Both invoices start unselected. INV-1 is unpaid and follows the setting; INV-2 is already
    // paid and must not be selected under any of them.
    db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Posted YN], "
                             "[AR SALE Select To Pay], [AR SALE Commission Paid], [AR SALE Salesperson]) "
                             "VALUES ('INV-1', 'Invoice', 1, 0, 0, 'E2'), ('INV-2', 'Invoice', 1, 0, 1, 'E2')"));
    // The case that deletes the settings row comes last, since the updates of the other cases need
    // a row to change.
    const struct {
        const char* setting;
        CommissionChoice choice;
        int due;
    } cases[] = {{"UPDATE [Pyrl - Setup] SET [PAYALLCOMMISSIONS] = 0", CommissionChoice::ByHand, 0},
                 {"UPDATE [Pyrl - Setup] SET [PAYALLCOMMISSIONS] = 1", CommissionChoice::AllPaid, 1},
                 {"UPDATE [Pyrl - Setup] SET [PAYALLCOMMISSIONS] = NULL", CommissionChoice::AllPaid, 1},
                 {"DELETE FROM [Pyrl - Setup]", CommissionChoice::NoSettings, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Clears what the case before selected, so that each count shows the work of its own
        // setting.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select To Pay] = 0"));
        db().exec(QString::fromLatin1(c.setting));
        EXPECT_EQ(PayrollRegister::CommissionsChosen(db()), c.choice);
        PayrollRegister::SelectCommissionsIfAllArePaid(db());
        EXPECT_EQ(count(QStringLiteral(
                      "SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select To Pay] = 1 AND [AR SALE Ext Document #] = 'INV-1'")),
                  c.due);
        EXPECT_EQ(count(QStringLiteral(
                      "SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select To Pay] = 1 AND [AR SALE Ext Document #] = 'INV-2'")),
                  0);
    }
}

namespace {
// Finds the grid row of an employee by the ID in column 1, or returns -1 when it is not listed.
// The tests ask again after marking or editing instead of keeping a row number, because the grid
// may have been loaded anew.
int gridRowOf(RecordsetModel* model, const QString& id)
{
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 1).data().toString() == id)
            return r;
    return -1;
}
} // namespace

// Goes through the pay screen as a user would: clear the marks, mark employees, type hours, meet
// the refusals of a wrong pay period and of too many hours, and create the checks. After each step
// the database is read, because the screen stores marks and hours at once and not only at Create
// Payroll.
TEST_P(PayrollRegisterTest, ThePayScreenMarksTypesHoursAndCreatesThePayroll)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->resize(1280, 800);
    form->show();
    RecordsetModel* grid = form->gridModel();
    auto* view = UiDriver::child<QTableView>(form, QStringLiteral("grdDataGrid"));
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral(" Pay Period"));
    // The check date starts as today, which the fixture fixes at May 15, 2026.
    EXPECT_EQ(UiDriver::child<QLineEdit>(form, QStringLiteral("txtFieldsDate(0)"))->text(), QStringLiteral("05/15/2026"));

    // Clear removes TEMPLATE's mark as well, and this is why no mark at all is left at the end of
    // the test.
    UiDriver::click(form, QStringLiteral("CmdClear"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 0);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("No"));

    // Marking an employee calculates the check at once; typing the hours calculates it again.
    int row = gridRowOf(grid, QStringLiteral("E1"));
    view->setCurrentIndex(grid->index(row, 0));
    // Pressing the button cell in column 0 switches the mark, here from No to Yes.
    grid->pressButton(grid->index(row, 0));
    row = gridRowOf(grid, QStringLiteral("E1"));
    EXPECT_EQ(grid->index(row, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("579.47"));
    EXPECT_EQ(UiDriver::child<QLabel>(form, QStringLiteral("lblName"))->text(), QStringLiteral("Ann Hourly"));
    view->setCurrentIndex(grid->index(row, 2));
    // Column 2 holds the hours. A successful edit is stored and calculated at once, so the new net
    // pay can be read from the database on the next line.
    ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("40")));
    // 600.00 less FIT 59.97 (0.15 x 309.16 + 13.60) and FICA 45.90.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("494.13"));
    // Hours are never negative, and a comma stands only between groups of three digits ("12,34" was
    // 1,234 hours): refused at the cell, the hours stay.
    {
        // The messages are expected in this order, so the negative number has to be typed before
        // the one with the misplaced comma.
        MessageScript script;
        script.expect(QStringLiteral("The number [-5] in \"Hours\" cannot be negative."), {});
        script.expect(QStringLiteral("The number [12,34] in \"Hours\" is not a valid number."), {});
        EXPECT_FALSE(grid->setData(grid->index(row, 2), QStringLiteral("-5")));
        EXPECT_FALSE(grid->setData(grid->index(row, 2), QStringLiteral("12,34")));
    }
    // The refused entries left the 40 hours as they were, shown with two decimals.
    EXPECT_EQ(grid->index(gridRowOf(grid, QStringLiteral("E1")), 2).data().toString(), QStringLiteral("40.00"));
    row = gridRowOf(grid, QStringLiteral("E2"));
    view->setCurrentIndex(grid->index(row, 0));
    grid->pressButton(grid->index(row, 0));

    {
        MessageScript script;
        script.expect(QStringLiteral("Enter a pay period starting date."), Messages::programTitle());
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    // The end is one day before the start, which the box accepts when its text is set; Create
    // Payroll is what refuses it.
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/03/2026"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Period Beginning Date cannot be later than Pay Period Ending Date"), Messages::programTitle());
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    // The wrong date stays in its box for the user to correct.
    EXPECT_EQ(UiDriver::child<QLineEdit>(form, QStringLiteral("txtFieldsDate(2)"))->text(), QStringLiteral("05/03/2026"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    // More hours than a week holds can only be a slip: asked before anything is made, and No makes nothing.
    row = gridRowOf(grid, QStringLiteral("E1"));
    view->setCurrentIndex(grid->index(row, 2));
    // Here the comma does stand before a group of three digits, so this is a valid number and the
    // cell stores it.
    ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("1,000")));
    {
        MessageScript script;
        // A week holds 7 x 24 = 168 hours. The name of the pay period is taken from the grid's
        // column 4, so the expected message uses the words the user sees.
        script.expect(QStringLiteral("These checks pay more hours than their pay period holds:\r\rE1: 1,000.00 hours, where a %1 pay "
                                     "period holds 168\r\rCreate the payroll with these hours?")
                          .arg(grid->index(row, 4).data().toString()),
                      QStringLiteral("Hours"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    row = gridRowOf(grid, QStringLiteral("E1"));
    view->setCurrentIndex(grid->index(row, 2));
    // Back at 40 hours the question about hours no longer comes, and the final question is the
    // only one left.
    ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("40")));
    {
        MessageScript script;
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 0")), 2);
    EXPECT_EQ(registerMoney("E1", "NETPAY"), $("494.13"));
    // The label adds up the unprinted checks: 494.13 for E1 and 1,100.00 for E2.
    EXPECT_EQ(UiDriver::child<QLabel>(form, QStringLiteral("lblCheckPrints"))->text(), QStringLiteral("$1,594.13"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 0);
    // With this variable set to a file name the screen is saved there as a picture; no check
    // depends on it.
    if (qEnvironmentVariableIsSet("TORVIK_PAY_SCREEN_PNG"))
        form->grab().save(qEnvironmentVariable("TORVIK_PAY_SCREEN_PNG"));
}

// Marks the database cannot write, as when the disk is full: the pay screen says so in the program's
// words instead of failing in the click, shows the marks as stored, and the next click works.
// The hours cell takes hours: "$5" is no number of hours and is refused naming the cell, the hours
// staying; hours past what the pay period holds are asked about at Create Payroll however many they are.
TEST_P(PayrollRegisterTest, TheHoursCellTakesOnlyHoursAndAsksAboutTooManyOfThem)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->resize(1280, 800);
    form->show();
    RecordsetModel* grid = form->gridModel();
    auto* view = UiDriver::child<QTableView>(form, QStringLiteral("grdDataGrid"));
    // Clear and the mark that follows leave E1 as the only employee to pay, so the question about
    // hours names no one else.
    UiDriver::click(form, QStringLiteral("CmdClear"));
    int row = gridRowOf(grid, QStringLiteral("E1"));
    view->setCurrentIndex(grid->index(row, 0));
    grid->pressButton(grid->index(row, 0));
    row = gridRowOf(grid, QStringLiteral("E1"));
    view->setCurrentIndex(grid->index(row, 2));
    ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("40")));
    {
        MessageScript script;
        script.expect(QStringLiteral("The number [$5] in \"Hours\" is not a valid number."), {});
        EXPECT_FALSE(grid->setData(grid->index(row, 2), QStringLiteral("$5")));
    }
    // The refused "$5" did not reach the database, where the 40 hours are still stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1' AND [LASTHOURS] = 40")), 1);
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    // Both numbers are far past the 168 hours of a week, and the larger one must lead to the same
    // question and not to a refusal at the cell.
    for (const char* hours : {"1,000", "100,000"}) {
        SCOPED_TRACE(hours);
        row = gridRowOf(grid, QStringLiteral("E1"));
        view->setCurrentIndex(grid->index(row, 2));
        {
            // An empty script: storing the hours may show no message, since the question belongs
            // to Create Payroll. Its block ends before the script with the expected question is
            // made.
            MessageScript script;
            ASSERT_TRUE(grid->setData(grid->index(row, 2), QString::fromLatin1(hours)));
        }
        row = gridRowOf(grid, QStringLiteral("E1"));
        MessageScript script;
        script.expect(QStringLiteral("These checks pay more hours than their pay period holds:\r\rE1: %1.00 hours, where a %2 pay "
                                     "period holds 168\r\rCreate the payroll with these hours?")
                          .arg(QString::fromLatin1(hours), grid->index(row, 4).data().toString()),
                      QStringLiteral("Hours"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    // The question was answered No both times, so no check exists.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
}

TEST_P(PayrollRegisterTest, ThePayScreenTellsMarksThatCannotBeWrittenAndShowsThemAsStored)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->show();
    RecordsetModel* grid = form->gridModel();
    ASSERT_EQ(grid->rowCount(), 3);
    // From here on the database refuses each change to the employee rows as a full disk would,
    // while reading still works, so the grid can be loaded again after a failed click.
    failUpdatesOf(QStringLiteral("Pyrl - Employee Data"), true);
    const QString full = DbError::environmentalText(DbError::Kind::DiskFull);
    // These are the three ways in which the screen writes marks: clearing them all, setting them
    // all, and switching the one of E1.
    const std::pair<const char*, std::function<void()>> clicks[] = {
        {"Clear", [&] { UiDriver::click(form, QStringLiteral("CmdClear")); }},
        {"Select", [&] { UiDriver::click(form, QStringLiteral("cmdSelect")); }},
        {"the mark of E1", [&] { grid->pressButton(grid->index(gridRowOf(grid, QStringLiteral("E1")), 0)); }},
    };
    for (const auto& [name, click] : clicks) {
        SCOPED_TRACE(name);
        {
            MessageScript script;
            script.expect(full, {}, Messages::Icon::None, Messages::Buttons::Ok);
            click();
        }
        // The three marks from SetUp are still stored, and the grid must show Yes for each of
        // them, not the state that the click was meant to bring about.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 3);
        ASSERT_EQ(grid->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(grid->index(r, 0).data().toString(), QStringLiteral("Yes"));
    }
    // Once the failure is lifted the same window must work without being opened again.
    dropFailingUpdates();
    UiDriver::click(form, QStringLiteral("CmdClear"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 0);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("No"));
}

// A failure at the second employee of Select or Clear changes no employee's mark: the selection is
// written whole or not at all, and the grid shows it as stored.
TEST_P(PayrollRegisterTest, SelectAndClearMarkEveryEmployeeOrNone)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->show();
    RecordsetModel* grid = form->gridModel();
    ASSERT_EQ(grid->rowCount(), 3);
    // The number is the count of marks before each click, and thus also after a failed one. Clear
    // starts from the three of SetUp. Select starts from none, because the repeated Clear of the
    // first case has succeeded by then.
    const std::tuple<const char*, const char*, int> cases[] = {{"CmdClear", "Clear", 3}, {"cmdSelect", "Select", 0}};
    for (const auto& [button, name, marked] : cases) {
        SCOPED_TRACE(name);
        // The fault strikes at the second employee, when the first has already been changed, so an
        // unchanged count means that the first change was undone.
        FaultSeam::failAt(PaySelection::kFaultPoint, 2,
                          DbError(DbError::Kind::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull)));
        {
            MessageScript script;
            script.expect(DbError::environmentalText(DbError::Kind::DiskFull), {}, Messages::Icon::None, Messages::Buttons::Ok);
            UiDriver::click(form, QString::fromLatin1(button));
        }
        // The fault is switched off before the click is repeated, so that the second attempt can
        // go through.
        FaultSeam::disarm();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), marked);
        ASSERT_EQ(grid->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(grid->index(r, 0).data().toString(), marked ? QStringLiteral("Yes") : QStringLiteral("No"));
        // Without the failure the same click marks them all (what the run's calculation says is answered Ok).
        const Messages::Handler previous = Messages::setHandler([](const Messages::Message&) { return Messages::Answer::Ok; });
        UiDriver::click(form, QString::fromLatin1(button));
        // The fixture's own handling of messages is put back, so that an unexpected message later
        // in the test is noticed again.
        Messages::setHandler(previous);
        // A successful click turns the count round: from 3 to 0 for Clear and from 0 to 3 for
        // Select.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 3 - marked);
    }
}

// Create Payroll failing in the database: a failure without words of its own is told in the program's,
// never as an empty box, and a lost server by its own text; nothing is written, the window keeps the pay
// period typed, and the next Create Payroll works.
TEST_P(PayrollRegisterTest, CreatePayrollFailingIsToldInWordsAndKeepsThePeriod)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->show();
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    const QString lost = DbError::environmentalText(DbError::Kind::ConnectionLost);
    // The first error has no text and needs the program's general sentence. The second has a text
    // for the user and a technical detail beside it, and only the text may be shown.
    const std::pair<DbError, QString> cases[] = {
        {DbError(DbError::Kind::Other, QString()), QStringLiteral("An unexpected error has occurred.")},
        {DbError::withDetail(DbError::Kind::ConnectionLost, lost, QStringLiteral("no connection to the server")), lost},
    };
    for (const auto& [error, told] : cases) {
        SCOPED_TRACE(told.toStdString());
        // The second register row fails, so one check had been written and must be gone again
        // afterwards.
        FaultSeam::failAt(PayrollRegister::kRegisterFaultPoint, 2, error);
        {
            MessageScript script;
            // The user has already agreed to the run when the failure comes, so the question
            // precedes the error message.
            script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
            script.expect(told, {}, Messages::Icon::None, Messages::Buttons::Ok);
            UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
        }
        FaultSeam::disarm();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
        EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFieldsDate(1)")), QStringLiteral("05/04/2026"));
        EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFieldsDate(2)")), QStringLiteral("05/10/2026"));
    }
    {
        // The same window, with its dates untouched, now creates the checks.
        MessageScript script;
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 0")), 0);
}

// The figures of the settings row are no year's own until Payroll Setup's Update confirms them for the
// year: Create Payroll names every one, with its value, and asks before anything is made, with nothing
// open on the answer; a new company's stand-ins say so. Confirmed for one year, a check of the next
// names them all again, not only those left as a new company had them.
TEST_P(PayrollRegisterTest, CreatePayrollNamesEveryRateNotConfirmedForTheCheckYear)
{
    // Replaces the fixture's confirmed settings with those of a new company, for which no year has
    // been confirmed.
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Setup]"));
    CompanyCreator::seedPayrollSetup(db());
    const int marked = count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1"));
    auto* form = Forms::get<frm_Pay_Employees>();
    form->show();
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    const QString s = QStringLiteral(" (a new company's stand-in)");
    const QString all = QStringLiteral("FICA Social Sec Rate 16.6%~, FICA Medicare Rate 2.9%~, FICA Employer Posting 50%~, Medicare Wage "
                                       "Base $0.00~, Social Sec Wage Base $65,400.00~, FUTA Rate 6.2%~, FUTA Wage Base $7,000.00~, SUI "
                                       "Rate 5.9%~, SUI Wage Base $9,000.00~, State Addreviation TX~")
                            .replace(QLatin1Char('~'), s);
    {
        MessageScript script;
        // Records how deep in transactions the program was when a message appeared. The single 0
        // expected below means that one question was asked and no transaction was open while it
        // waited, so no locks were held meanwhile.
        TransactionDepths depths(db());
        script.expect(ratesAsked(2026, all), QStringLiteral("Payroll Rates"), Messages::Icon::Warning, Messages::Buttons::YesNo,
                      Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
        EXPECT_EQ(depths.seen(), QList<int>{0});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), marked);

    // A figure typed but not confirmed is named with what it holds now.
    db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [FICASS] = 12.4, [SUIWAGEBASE] = ?, [State] = 'OR'"), {m("9500")});
    {
        MessageScript script;
        // Ten figures are named again. The three just changed, the Social Security rate, the SUI
        // wage base and the state, are without the note, because they differ from what a new
        // company gets. Being changed does not make them confirmed.
        script.expect(ratesAsked(2026, QStringLiteral("FICA Social Sec Rate 12.4%, FICA Medicare Rate 2.9%~, FICA Employer Posting 50%~, "
                                                      "Medicare Wage Base $0.00~, Social Sec Wage Base $65,400.00~, FUTA Rate 6.2%~, "
                                                      "FUTA Wage Base $7,000.00~, SUI Rate 5.9%~, SUI Wage Base $9,500.00, State "
                                                      "Addreviation OR")
                                           .replace(QLatin1Char('~'), s)),
                      QStringLiteral("Payroll Rates"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::Yes);
        // Yes to the rates only leads on to the usual question, and the checks are made after
        // both.
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    const int made = count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]"));
    EXPECT_GT(made, 0);

    // Update in Payroll Setup confirms what it shows for this year; the commission tick alone does not.
    auto* setup = Forms::get<frm_Payroll_Setup>();
    setup->show();
    UiDriver::child<QTabWidget>(setup, QStringLiteral("TabStrip"))->setCurrentIndex(2);
    // Ticking the commission box stores a setting in the same row, which must not pass for a
    // confirmation of the rates: the year stays null and the list below still has ten entries.
    ASSERT_TRUE(UiDriver::click(setup, QStringLiteral("chkCheck")));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [RATES SET YEAR] FROM [Pyrl - Setup]")).isNull());
    EXPECT_EQ(CompanyCreator::payrollRatesUnconfirmed(db(), 2026).size(), 10);
    // Update confirms for the year of the program's clock, 2026 in these tests.
    UiDriver::click(setup, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [RATES SET YEAR] FROM [Pyrl - Setup]")).toInt(), 2026);
    EXPECT_EQ(CompanyCreator::payrollRatesUnconfirmed(db(), 2026), QStringList{});
    // Confirmed for this year only: a check of next year names every figure again, as it stands.
    EXPECT_EQ(CompanyCreator::payrollRatesUnconfirmed(db(), 2027).join(QStringLiteral(", ")),
              QStringLiteral("FICA Social Sec Rate 12.4%, FICA Medicare Rate 2.9%, FICA Employer Posting 50%, Medicare Wage Base $0.00, "
                             "Social Sec Wage Base $65,400.00, FUTA Rate 6.2%, FUTA Wage Base $7,000.00, SUI Rate 5.9%, SUI Wage Base "
                             "$9,500.00, State Addreviation OR"));
    // The setup window is closed and its deferred deletion carried out before the pay screen is
    // used again.
    setup->close();
    UiDriver::processDeferredDeletes();
    {
        // The rates are confirmed now, so the final question comes without the one about them. It
        // is answered No, which keeps the number of checks as it was.
        MessageScript script;
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), made);
}

// A check of a year the tax table has no rows of is figured on another year's: the run says whose before
// a check is made, and No makes none. The pay grid marks the amounts of the marked employees figured on
// what is not the check year's own, and says what beneath it.
TEST_P(PayrollRegisterTest, ACheckOfANewYearIsToldItsTableAndItsAmountIsMarked)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->resize(1280, 800);
    form->show();
    RecordsetModel* grid = form->gridModel();
    // The pay period is set in 2027 first, while the check date keeps its 2026. The amounts stay
    // unmarked until the check date itself moves, which shows that the check date decides the
    // year.
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("01/01/2027"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("01/07/2027"));
    // Reads the check amount of an employee from column 3 of the grid, with the star when there is
    // one.
    const auto amountOf = [&](const char* id) { return grid->index(gridRowOf(grid, QString::fromLatin1(id)), 3).data().toString(); };
    // This year's figures: nothing marked.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] <> 'E1'"));
    // The marks were changed behind the screen's back, so it has to read them again.
    form->showStored();
    auto* view = UiDriver::child<QTableView>(form, QStringLiteral("grdDataGrid"));
    const int row = gridRowOf(grid, QStringLiteral("E1"));
    view->setCurrentIndex(grid->index(row, 2));
    ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("45"))); // calculated for the check date's 2026
    EXPECT_EQ(amountOf("E1"), QStringLiteral("$579.47"));
    // isVisibleTo asks whether the note would show along with the form, so the answer does not
    // depend on the form's own state on the screen.
    EXPECT_FALSE(form->standInNote()->isVisibleTo(form));

    UiDriver::setText(form, QStringLiteral("txtFieldsDate(0)"), QStringLiteral("01/08/2027"));
    // The amount is the one already calculated; moving the check date to 2027 only adds the star.
    EXPECT_EQ(amountOf("E1"), QStringLiteral("$579.47 *"));
    EXPECT_FALSE(amountOf("E2").endsWith(QLatin1Char('*'))) << "not marked to pay";
    EXPECT_TRUE(form->standInNote()->isVisibleTo(form));
    // Both reasons apply and are joined in one sentence: the rates are confirmed for 2026, and the
    // tax table has no rows of 2027.
    EXPECT_EQ(form->standInNote()->text(),
              QStringLiteral("* Check amounts figured on payroll rates and wage bases not confirmed for 2027 in Payroll Setup and a tax "
                             "table of another year than 2027."));

    const QString table = QStringLiteral("Tax Table Maintenance has no federal income tax brackets or allowances of 2027: the checks dated "
                                         "in 2027 are figured on the brackets of 2026 and the allowances of 2026.\r\rCreate the checks "
                                         "with them?");
    {
        MessageScript script;
        TransactionDepths depths(db());
        // The answer No ends the attempt at the first question. The rates are not confirmed for
        // 2027 either, but they are not asked about, so the tax table question comes before
        // theirs.
        script.expect(table, QStringLiteral("Tax Table"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
        EXPECT_EQ(depths.seen(), QList<int>{0});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    // The year's own brackets typed: only the allowances are named, and the rates confirmed for 2027
    // leave the table's note alone beneath the grid.
    withholding("Weekly", "Single", m("51"), m("187"), 0.10, "0", "0", "2027");
    // With these rows 2027 has the same three brackets as 2026. Its allowances are still missing,
    // so the question becomes shorter but does not go away.
    withholding("Weekly", "Single", m("187"), m("592"), 0.15, "13.60", "0", "2027");
    withholding("Weekly", "Single", m("592"), m("1317"), 0.25, "74.35", "0", "2027");
    db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [RATES SET YEAR] = 2027"));
    form->showStored();
    // The note is made afresh from what is stored: the part about the rates is gone and the part
    // about the table remains.
    EXPECT_EQ(form->standInNote()->text(), QStringLiteral("* Check amounts figured on a tax table of another year than 2027."));
    {
        MessageScript script;
        script.expect(QStringLiteral("Tax Table Maintenance has no allowances of 2027: the checks dated in 2027 are figured on the "
                                     "allowances of 2026.\r\rCreate the checks with them?"),
                      QStringLiteral("Tax Table"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::Yes);
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 1);
    // The year's allowances typed too: the checks of 2027 are figured on 2027's table, without a word.
    withholding("Weekly", "", QVariant(), QVariant(), 0, "0", "52.50", "2027");
    // The run just made has cleared E1's mark, and without a marked employee there would be
    // nothing to note or to ask.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = 'E1'"));
    form->showStored();
    EXPECT_FALSE(form->standInNote()->isVisibleTo(form));
    {
        MessageScript script;
        // Rates and table are those of 2027 now, so the final question is the only one expected.
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
}

// The pay period is checked once the user leaves its boxes: typing a new period over the last one says
// nothing half way, and a period that ends before it begins is told and left as typed for mending.
TEST_P(PayrollRegisterTest, ThePayPeriodIsCheckedWhenTheUserLeavesIt)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->resize(1280, 800);
    // The check depends on the focus leaving the boxes, and a window receives focus changes only
    // while it is active.
    ASSERT_TRUE(UiDriver::showActive(form));
    auto* start = UiDriver::child<QLineEdit>(form, QStringLiteral("txtFieldsDate(1)"));
    auto* end = UiDriver::child<QLineEdit>(form, QStringLiteral("txtFieldsDate(2)"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    {
        MessageScript script;
        // For a moment the period runs from May 11 to May 10. Moving on to the end date stays
        // within the period's boxes, so nothing may be said yet.
        UiDriver::typeInto(start, QStringLiteral("05/11/2026"), UiDriver::Typing::Replace);
        UiDriver::typeInto(end, QStringLiteral("05/17/2026"), UiDriver::Typing::Replace);
        UiDriver::leave(end);
        // Waits a little, so that a check which runs only after the focus has moved could still
        // show its message and be noticed.
        QTest::qWait(50);
        EXPECT_TRUE(script.shown().isEmpty());
    }
    EXPECT_EQ(start->text(), QStringLiteral("05/11/2026"));
    EXPECT_EQ(end->text(), QStringLiteral("05/17/2026"));

    {
        MessageScript script;
        // The end is put before the start, and the focus then goes to the start date, which is
        // still part of the period. The half-typed "05/0" that follows must not bring a message
        // either.
        UiDriver::typeInto(end, QStringLiteral("05/03/2026"), UiDriver::Typing::Replace);
        UiDriver::typeInto(start, QStringLiteral("05/0"), UiDriver::Typing::Replace);
        EXPECT_TRUE(script.shown().isEmpty());
        // Typed after what is already there, this completes the date to 05/04/2026, one day later
        // than the end.
        UiDriver::typeInto(start, QStringLiteral("4/2026"));
        // The message is expected only from this point, after the script was found empty, so one
        // that came during the typing would not be taken for it.
        script.expect(QStringLiteral("Period Beginning Date cannot be later than Pay Period Ending Date"), Messages::programTitle());
        UiDriver::leave(start);
        // The check runs after the box has been left and not within that call, so the test waits
        // for its message.
        EXPECT_TRUE(script.waitForAll());
    }
    EXPECT_EQ(start->text(), QStringLiteral("05/04/2026"));
    EXPECT_EQ(end->text(), QStringLiteral("05/03/2026"));
}

// Another workstation's marks, hours and checks show when the pay screen comes forward again (hours being
// typed stay), and Create Payroll refuses marks or hours changed since the screen showed them.
TEST_P(PayrollRegisterTest, ThePayScreenShowsAndPaysWhatIsStoredNow)
{
    auto* form = Forms::get<frm_Pay_Employees>();
    form->show();
    RecordsetModel* grid = form->gridModel();
    // The second connection stands for another workstation: its changes go into the database
    // without the open screen being told.
    auto other = company_->openSecondConnection();
    other->exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] = 'E2'"));
    // The check belongs to E9, who is no employee in the grid, so the 100.00 shows only in the
    // total of the unprinted checks.
    other->exec(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [NETPAY], [PRINTED]) VALUES ('E9', ?, 0)"), {m("100")});
    // The grid still shows the old mark, which makes sure that the reload on the next line is what
    // changes it.
    EXPECT_EQ(grid->index(gridRowOf(grid, QStringLiteral("E2")), 0).data().toString(), QStringLiteral("Yes"));
    form->showStored();
    EXPECT_EQ(grid->index(gridRowOf(grid, QStringLiteral("E2")), 0).data().toString(), QStringLiteral("No"));
    EXPECT_EQ(UiDriver::child<QLabel>(form, QStringLiteral("lblCheckPrints"))->text(), QStringLiteral("$100.00"));

    // An edit not yet saved is kept.
    Recordset* rs = form->gridRecordset();
    // The value is set in the grid's record but not saved, like hours being typed at that moment.
    rs->setValue(QStringLiteral("LASTHOURS"), 33.0);
    form->showStored();
    // The same Recordset object must still be in use: opening a new one would have thrown the
    // unsaved hours away.
    EXPECT_EQ(form->gridRecordset(), rs);
    EXPECT_EQ(rs->value(QStringLiteral("LASTHOURS")).toDouble(), 33.0);
    // Drops the unsaved hours, so that they neither get stored nor hold up later reloads of the
    // grid.
    rs->cancelUpdate();

    // E1's hours change once more after the screen last showed them, which is the situation Create
    // Payroll has to notice.
    other->exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [LASTHOURS] = 50 WHERE [EMP ID] = 'E1'"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
        // The comparison comes after the user's Yes, so a change made while the question was open
        // is found as well.
        script.expect(PayrollRegister::ChangedSinceShownText(), Messages::programTitle());
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    // The one row is E9's check from above; the refused run added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 1);
    // The refusal also brings the grid up to date, so the user sees the 50 hours before trying
    // again.
    EXPECT_EQ(grid->index(gridRowOf(grid, QStringLiteral("E1")), 2).data().toString(), QStringLiteral("50.00"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    // One new check, for E1: the other workstation removed E2's mark, and TEMPLATE gets none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [EMP ID] <> 'E9'")), 1);
    // 50 hours less the 40 regular ones, so the check was made with the stored hours and not with
    // the 45 shown earlier.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT [OTHOURS] FROM [Pyrl - Register] WHERE [EMP ID] = 'E1'")).toDouble(), 10);
}

// The pay screen records in the setup checklist, as it closes, whether it lists employees to pay.
TEST_P(PayrollRegisterTest, ClosingThePayScreenTicksPayrollInTheChecklist)
{
    auto flag = [this] { return db().scalar(QStringLiteral("SELECT [Payroll] FROM [SYS Setup]")); };
    ASSERT_FALSE(DbValue::toFlag(flag()));
    // A QPointer becomes null when its object is deleted, which lets the test see that closing the
    // window has also destroyed it.
    QPointer<frm_Pay_Employees> form = Forms::get<frm_Pay_Employees>();
    form->show();
    // Hours typed and not yet left are kept by the close, as in every grid.
    form->gridRecordset()->setValue(QStringLiteral("LASTHOURS"), 77.0);
    form->close();
    // Deletion is put off until events are handled, so it is carried out here, before the pointer
    // and the checklist are looked at.
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(form);
    EXPECT_TRUE(DbValue::toFlag(flag()));
    // The hours were entered in the current record only, so one employee has them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [LASTHOURS] = 77")), 1);

    // With no employees left to list, closing the screen must take the tick away again: the
    // checklist follows the present state and does not just keep a tick once given.
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Employee Data]"));
    form = Forms::get<frm_Pay_Employees>();
    form->show();
    form->close();
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(DbValue::toFlag(flag()));
}

// Runs the suite once for each database backend. GoogleTest applies this to the tests of the suite
// that follow further down as well as to those above.
TORVIK_ON_EVERY_BACKEND(PayrollRegisterTest);

// A check date that cannot be is refused by its box and by Create Payroll: no check is figured from the
// clock's year in its place. Brackets typed for one year tax the checks of another, though the tax table
// window left its empty row for the computer's year.
TEST_P(PayrollRegisterTest, TheCheckDateMustBeADateAndBracketsOfOneYearTaxEveryYear)
{
    // The brackets move to 2024 while the allowances remain those of 2025 and 2026, so the two
    // parts of the tax table have to be found for a year separately.
    db().exec(QStringLiteral("UPDATE [Pyrl - Withholding] SET [Year] = '2024' WHERE [Status] = 'Single'"));
    // This row is of 2026 but has no status and zero bounds. It must not count as brackets of
    // 2026, or the check would be figured on an empty table.
    db().exec(QStringLiteral(
        "INSERT INTO [Pyrl - Withholding] ([Over], [NotOver], [Bracket], [Cumulative], [Year]) VALUES (0, 0, 0, 0, '2026')"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] <> 'E1'"));
    auto* form = Forms::get<frm_Pay_Employees>();
    form->resize(1280, 800);
    ASSERT_TRUE(UiDriver::showActive(form));
    auto* date = UiDriver::child<QLineEdit>(form, QStringLiteral("txtFieldsDate(0)"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    UiDriver::setText(form, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    // A thirteenth month, and a February 30, which is missing even in the leap year 2024.
    for (const QString& typed : {QStringLiteral("13/01/2026"), QStringLiteral("02/30/2024")}) {
        SCOPED_TRACE(typed.toStdString());
        UiDriver::typeInto(date, typed, UiDriver::Typing::Replace);
        const QString refusal = QStringLiteral("The date [%1] in \"Check Date\" is not a valid date.").arg(typed);
        // The box refuses to be left with this text. The click on Create Payroll below must refuse
        // it by itself with the same words.
        EXPECT_TRUE(UiDriver::tabOutRefused(date, refusal));
        MessageScript script;
        script.expect(refusal, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    {
        MessageScript script;
        // An empty date is not an invalid one and has a message of its own.
        script.expect(frm_Pay_Employees::NoCheckDateText(), Messages::programTitle(), Messages::Icon::Information, Messages::Buttons::Ok);
        date->clear();
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    for (const char* checkDate : {"05/15/2026", "12/30/2023"}) {
        SCOPED_TRACE(checkDate);
        // Marks E1 for each round, since the run of the round before has cleared the mark.
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = 'E1'"));
        form->showStored();
        date->setText(QString::fromLatin1(checkDate));
        // The questions come in a fixed order: the tax table, then the rates where the year is not
        // confirmed, then the final one. For 2026 only the brackets are missing. For 2023 both
        // parts are, and as no earlier year exists, the earliest later one is used: 2024 for the
        // brackets and 2025 for the allowances.
        MessageScript script;
        if (QString::fromLatin1(checkDate).endsWith(QLatin1String("2023")))
            script.expect(QStringLiteral("Tax Table Maintenance has no federal income tax brackets or allowances of 2023: the checks "
                                         "dated in 2023 are figured on the brackets of 2024 and the allowances of 2025.\r\rCreate the "
                                         "checks with them?"),
                          QStringLiteral("Tax Table"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::Yes);
        else
            script.expect(QStringLiteral("Tax Table Maintenance has no federal income tax brackets of 2026: the checks dated in 2026 are "
                                         "figured on the brackets of 2024.\r\rCreate the checks with them?"),
                          QStringLiteral("Tax Table"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::Yes);
        // The figures were confirmed for 2026: a check of another year names every one.
        if (QString::fromLatin1(checkDate).endsWith(QLatin1String("2023")))
            script.expect(ratesAsked(2023, kFixtureRates), QStringLiteral("Payroll Rates"), Messages::Icon::Warning,
                          Messages::Buttons::YesNo, Messages::Answer::Yes);
        script.expect(QStringLiteral("Are You Sure?"), Messages::programTitle(), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    // The worked weekly check: X = 712.50 less two allowances of 51.92, in the 2024 brackets; the 2023
    // check takes the earliest allowances there are, 2025's.
    const QList<QSqlRecord> fits = db().rows(QStringLiteral("SELECT [FIT] FROM [Pyrl - Register] WHERE [EMP ID] = 'E1' ORDER BY [ID]"));
    ASSERT_EQ(fits.size(), 2);
    // 712.50 - 2 x 51.92 = 608.66, and 74.35 + 0.25 x 16.66 is 78.52 after rounding, so moving the
    // brackets to 2024 did not change the tax.
    EXPECT_EQ(Money::fromStored(fits[0].value(0)), $("78.52"));
    EXPECT_EQ(Money::fromStored(fits[1].value(0)), $("62.73")); // X = 712.50 - 2 x 99 = 514.50: 0.15 x 327.50 + 13.60
}

// A calculation refused for an employee leaves no amount of an earlier one beside the mark, and a stored
// name is shown as it is, not read as markup.
TEST_P(PayrollRegisterTest, ThePayScreenShowsNoOldAmountBesideARefusalAndNamesAsStored)
{
    db().exec(QStringLiteral("UPDATE [EMP Employees] SET [EMP Name] = ? WHERE [EMP ID] = 'E1'"),
              {QStringLiteral("Zo\"e <script>x</script> O'Neil")});
    auto* form = Forms::get<frm_Pay_Employees>();
    form->resize(1280, 800);
    form->show();
    RecordsetModel* grid = form->gridModel();
    auto* view = UiDriver::child<QTableView>(form, QStringLiteral("grdDataGrid"));
    int row = gridRowOf(grid, QStringLiteral("E1"));
    view->setCurrentIndex(grid->index(row, 2));
    // Typing the hours calculates the check, so there is an earlier amount that the later refusal
    // has to remove.
    ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("45")));
    row = gridRowOf(grid, QStringLiteral("E1"));
    EXPECT_EQ(grid->index(row, 3).data().toString(), QStringLiteral("$579.47"));
    auto* name = UiDriver::child<QLabel>(form, QStringLiteral("lblName"));
    EXPECT_EQ(name->text(), QStringLiteral("Zo\"e <script>x</script> O'Neil"));
    // A QLabel left to decide for itself would take text that looks like markup as rich text.
    // Plain text format shows the name letter by letter.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);

    // The tax table has brackets for Single only, so the next calculation has to refuse E1.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [FEDFILINGSTATUS] = 'Head of Household' WHERE [EMP ID] = 'E1'"));
    {
        MessageScript script;
        script.expect(PayCalculation::NoBracketsText(QStringLiteral("E1"), QStringLiteral("Weekly"), QStringLiteral("Head of Household"),
                                                     2026),
                      Messages::programTitle(), Messages::Icon::Warning, Messages::Buttons::Ok);
        view->setCurrentIndex(grid->index(row, 2));
        // The edit itself succeeds and the hours are kept; it is the calculation after it that is
        // refused.
        ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("40")));
    }
    row = gridRowOf(grid, QStringLiteral("E1"));
    EXPECT_EQ(grid->index(row, 3).data().toString(), QString());
    // The stored net pay is cleared too. This differs from a run that cannot be prepared at all,
    // which leaves an employee's earlier figures in place.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [NETCHECK] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")).isNull());
}

// FUTA and SUI are the year's taxes: a year of weekly checks of 166.70 pays 0.6 % of the 7,000.00 FUTA
// base, 42.00, and 2.7 % of the year's 8,668.40, 234.05, to the cent; rounded check by check they came to
// 41.99 and 234.00. No check takes the year past the rate of the base.
TEST_P(PayrollRegisterTest, AYearOfChecksPaysTheYearsFutaAndSuiToTheCent)
{
    db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [FUTARATE] = 0.6"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] <> 'E1'"));
    // 10 hours at 16.67 make 166.70, for which neither 0.6% (1.0002) nor 2.7% (4.5009) is a whole
    // number of cents. The parts of a cent lost on each check are what must be made up over the
    // year.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [LASTHOURS] = 10, [HOURLYRATE] = ? WHERE [EMP ID] = 'E1'"), {m("16.67")});
    Money futa, sui;
    for (int week = 0; week < 52; ++week) {
        SCOPED_TRACE(week);
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = 'E1'"));
        // The checks are dated January 4 to December 27, 2026, so all 52 belong to one year. The
        // first period begins in December 2025, but the check goes by the date on which its period
        // ends.
        const QDate end = QDate(2026, 1, 4).addDays(7 * week);
        ASSERT_TRUE(PayrollRegister::PostToRegister(db(), end.addDays(-6), end, 2026).ok);
        const QSqlRecord check = db().recordOf(QStringLiteral("SELECT [GROSS], [FUTA], [SUI] FROM [Pyrl - Register] WHERE [DATE] = ?"),
                                               {end});
        ASSERT_EQ(Money::fromStored(check.value(0)), $("166.70"));
        futa = futa.plus(Money::fromStored(check.value(1))).value();
        sui = sui.plus(Money::fromStored(check.value(2))).value();
        // 41 checks reach 6,834.70, and the next one has only 165.30 left below the base. From
        // then on the total must stand still at 42.00, and it may not pass that on the way.
        EXPECT_LE(futa, $("42.00"));
    }
    EXPECT_EQ(futa, $("42.00"));
    // The SUI base of 9,000.00 is not reached, so the tax is owed on the whole 8,668.40: 234.0468,
    // rounded once for the year.
    EXPECT_EQ(sui, $("234.05"));
}

// The wage account a check's print run posts to is asked for at Create Payroll: an employee without a
// department, or in one whose wage account Payroll Setup leaves empty, stops the run before any check
// is made, naming the employee and the box.
TEST_P(PayrollRegisterTest, CreatePayrollAsksForTheWageAccountBeforeAnyCheckIsMade)
{
    // Each case gives the statement that spoils the data, the one that mends it again and the
    // message expected. The last case needs no mending, as nothing follows it.
    struct Case {
        const char *sql, *undo;
        const char* message;
    } cases[] = {
        {"UPDATE [Pyrl - Employee Data] SET [DEPARTMENT] = NULL WHERE [EMP ID] = 'E2'",
         "UPDATE [Pyrl - Employee Data] SET [DEPARTMENT] = 'Office' WHERE [EMP ID] = 'E2'",
         "Enter GL posting accounts in payroll setup!\n\nEmployee E2 has no department (Department: on the Additions/Earnings page of "
         "Setup Employee); the department chooses the wage account.\n\nNo check was created."},
        {"UPDATE [Pyrl - Setup] SET [OFFICE EXP ACCT] = ''", nullptr,
         "Enter GL posting accounts in payroll setup!\n\nEmployee E1 is in the Office department, and the Office wage account "
         "(OFFICE EXP ACCT) of Payroll Setup is empty.\n\nNo check was created."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db().exec(QString::fromLatin1(c.sql));
        const RunResult r = PayrollRegister::PostToRegister(db(), QDate(2026, 5, 4), QDate(2026, 5, 10), 2026);
        EXPECT_FALSE(r.ok);
        // In the second case E1 and E2 are both in the Office department, yet there is one
        // message, about E1: the run stops at the first employee it finds without an account.
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_EQ(r.messages.first().text, QString::fromLatin1(c.message));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
        // The marks are untouched, so the run can be repeated once the account or the department
        // has been entered.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [PAY] = 1")), 3);
        if (c.undo)
            db().exec(QString::fromLatin1(c.undo));
    }
}

// A check dated before the employee's later checks (the replacement of a voided March check, made in
// November) is figured on the year as it stood at its date: its state tax, limited to a year-to-date
// gross below 5,000.00, is taken, and it stores the year's gross of March, not November's.
TEST_P(PayrollRegisterTest, ACheckDatedBeforeLaterChecksIsFiguredOnTheYearAtItsDate)
{
    // Only E1 is paid here, so the single unprinted check found below is his.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] <> 'E1'"));
    db().exec(QStringLiteral(
                  "INSERT INTO [Pyrl - Empl Payroll Items] ([EMP ID], [PyrlItemID], [Description], [Type], [Basis], [ItemAmount], "
                  "[ItemPercent], [WageLow], [WageHigh], [YTDMax], [ApplyItem], [TotalAmount], [Account]) "
                  "VALUES ('E1', 'ST', 'State tax', 'State Tax', 'Gross', 0, 5, 0, ?, 0, 1, 0, '200100')"),
              {m("5000")});
    // Two printed checks of 6,000.00: the voided one of March, which must not count, and the valid
    // one of November, which lies after the replacement's date. Counting either would take the
    // year's gross past 5,000.00 and drop the state tax.
    for (const auto& [date, voided] : {std::pair{QDate(2026, 3, 8), 1}, std::pair{QDate(2026, 11, 22), 0}})
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [DATE], [GROSS], [FIT], [STATETAX], [PRINTED], [VOIDED]) "
                                 "VALUES ('E1', ?, ?, ?, ?, 1, ?)"),
                  {date, m("6000"), m("600"), m("300"), voided});
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ? WHERE [EMP ID] = 'E1'"), {m("6000")});

    // The period ends on March 8, the date of the voided check, so the replacement is figured with
    // nothing before it in the year.
    ASSERT_TRUE(PayrollRegister::PostToRegister(db(), QDate(2026, 3, 2), QDate(2026, 3, 8), 2026).ok);
    const QSqlRecord march = db().recordOf(QStringLiteral("SELECT [GROSS], [STATETAX], [YTDGROSS] FROM [Pyrl - Register] "
                                                          "WHERE [EMP ID] = 'E1' AND [PRINTED] = 0"));
    // An empty record would mean that no check was found, and the amounts below could then not be
    // read.
    ASSERT_FALSE(march.isEmpty());
    EXPECT_EQ(Money::fromStored(march.value(0)), $("712.50"));
    // 5% of 712.50 is 35.625, rounded to 35.63. It is taken because the year's gross at that date,
    // 712.50, is still below the limit.
    EXPECT_EQ(Money::fromStored(march.value(1)), $("35.63"));
    EXPECT_EQ(Money::fromStored(march.value(2)), $("712.50"));

    // A check after the November one counts it, and the March check written before it.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = 'E1'"));
    ASSERT_TRUE(PayrollRegister::PostToRegister(db(), QDate(2026, 11, 23), QDate(2026, 11, 29), 2026).ok);
    const QSqlRecord december = db().recordOf(QStringLiteral("SELECT [STATETAX], [YTDGROSS] FROM [Pyrl - Register] "
                                                             "WHERE [EMP ID] = 'E1' AND [DATE] = ?"),
                                              {QDate(2026, 11, 29)});
    // The year's gross is now past 5,000.00, so this check has no state tax.
    EXPECT_EQ(Money::fromStored(december.value(0)), Money());
    // 712.50 from the March replacement, 6,000.00 from November 22 and this check's own 712.50
    // make 7,425.00. The voided 6,000.00 is not in it.
    EXPECT_EQ(Money::fromStored(december.value(1)), $("7425.00"));
}

// A check's year-to-date is its own calendar year's, from the register, whichever day Year End is
// pressed: before the first check of January or after it. An employee far past both bases in December
// starts January with FUTA and SUI taken again, and the second check of January crosses the FUTA base.
TEST_P(PayrollRegisterTest, ACheckOfTheNewYearCountsOnlyItsOwnYearWhenEverYearEndIsPressed)
{
    // A base of 1,000.00 lies between one check of 712.50 and two of them, so the second check of
    // January has to cross it.
    db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [FUTAWAGEBASE] = ?"), {m("1000")});
    // 2027 gets the same allowance and brackets as 2026, so its checks are figured on rows of
    // their own year.
    withholding("Weekly", "", QVariant(), QVariant(), 0, "0", "51.92", "2027");
    withholding("Weekly", "Single", m("51"), m("187"), 0.10, "0", "0", "2027");
    withholding("Weekly", "Single", m("187"), m("592"), 0.15, "13.60", "0", "2027");
    withholding("Weekly", "Single", m("592"), m("1317"), 0.25, "74.35", "0", "2027");
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] <> 'E1'"));
    // December's pay, printed: 10,000.00, past both bases, in the register and the stored totals.
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [DATE], [GROSS], [FIT], [FICA], [CHECKNUMBER], [PRINTED], [VOIDED]) "
                             "VALUES ('E1', ?, ?, ?, ?, 900, 1, 0)"),
              {QDate(2026, 12, 20), m("10000"), m("1000"), m("765")});
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ?, [YTDFIT] = ?, [YTDFICA] = ? WHERE [EMP ID] = 'E1'"),
              {m("10000"), m("1000"), m("765")});

    // Marks E1 and pays him for the week ending on the given day, with the year taken from that
    // day. An ASSERT inside a lambda leaves only the lambda, so the checks after the call would
    // still run.
    const auto run = [&](const QDate& periodEnd) {
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = 'E1'"));
        ASSERT_TRUE(PayrollRegister::PostToRegister(db(), periodEnd.addDays(-6), periodEnd, periodEnd.year()).ok);
    };
    const auto check = [&](const QDate& date) {
        return db().recordOf(QStringLiteral("SELECT [GROSS], [YTDGROSS], [FUTA], [SUI] FROM [Pyrl - Register] WHERE [EMP ID] = 'E1' "
                                            "AND [DATE] = ?"),
                             {date});
    };
    // Two weeks that end on January 8 and January 15, 2027. The second run of the loop below puts
    // the year end between them, on January 10.
    const QDate first(2027, 1, 8), second(2027, 1, 15);
    for (const bool yearEndFirst : {true, false}) {
        SCOPED_TRACE(yearEndFirst ? "Year End before the first check of January" : "Year End after it");
        // Both rounds must start alike: the January checks of the round before are deleted, and
        // the stored gross is put back to December's 10,000.00.
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Register] WHERE [DATE] > ?"), {QDate(2026, 12, 31)});
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ? WHERE [EMP ID] = 'E1'"), {m("10000")});
        Payroll_Module::YearEnd done;
        if (yearEndFirst)
            done = Payroll_Module::ResetYearToDate(db(), QDate(2026, 12, 31));
        run(first);
        // Pressed on January 10, the year end finds a check of the new year already in the
        // register, not yet printed.
        if (!yearEndFirst)
            done = Payroll_Module::ResetYearToDate(db(), QDate(2027, 1, 10));
        // Both December 31, 2026 and January 10, 2027 open the year 2027, so pressing it a few
        // days early or late leads to the same year.
        EXPECT_EQ(done.year, 2027);
        EXPECT_EQ(done.kept, QStringList());
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), Money())
            << "the stored totals start afresh; the new year's check adds to them when it is printed";
        // The second check is made after the year end in both rounds, so it has to find the first
        // one through the register and not through the totals that were cleared.
        run(second);

        // The first check of January: 0.8 % FUTA and 2.7 % SUI of its whole 712.50, on nothing of 2026.
        const QSqlRecord january = check(first);
        // Only the check's own 712.50: neither the 10,000.00 of December nor the stored totals
        // have entered it, whether or not they had been cleared by then.
        EXPECT_EQ(Money::fromStored(january.value(1)), $("712.50"));
        EXPECT_EQ(Money::fromStored(january.value(2)), $("5.70"));
        EXPECT_EQ(Money::fromStored(january.value(3)), $("19.24"));
        // The next one counts the first: FUTA on the 287.50 left below its base of 1,000.00.
        const QSqlRecord next = check(second);
        // Two checks of 712.50 make 1,425.00. The first left 1,000.00 - 712.50 = 287.50 below the
        // FUTA base, and 0.8% of that is 2.30. SUI has a base of 9,000.00 and is taken in full
        // again.
        EXPECT_EQ(Money::fromStored(next.value(1)), $("1425.00"));
        EXPECT_EQ(Money::fromStored(next.value(2)), $("2.30"));
        EXPECT_EQ(Money::fromStored(next.value(3)), $("19.24"));
        // What each check's face prints: its own year as it stood at its date.
        EXPECT_EQ(YearToDate::OfCheckYear(db(), QStringLiteral("E1"), first).gross, $("712.50"));
        // The date limits what is counted: asked for January 8 the sum has one check, for January
        // 15 it has two, although both are in the register by now. For December 31, 2026 it still
        // gives the 10,000.00 of the old year, which the year end has not changed.
        EXPECT_EQ(YearToDate::OfCheckYear(db(), QStringLiteral("E1"), second).gross, $("1425.00"));
        EXPECT_EQ(YearToDate::OfCheckYear(db(), QStringLiteral("E1"), QDate(2026, 12, 31)).gross, $("10000"));
    }
}

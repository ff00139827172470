// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The manual check, the preview of unprinted checks, the sales commission window and the pay screen's
// buttons that open them, each on the company database.
#include "PayrollFixture.h"

#include "support/PickListDriver.h"

#include "payroll/EmployeeItemGrid.h"
#include "payroll/EmployeeItemList.h"
#include "payroll/engine/ManualCheck.h"
#include "payroll/engine/SalesCommissions.h"
#include "payroll/frm_Pay_Employees.h"
#include "payroll/frm_PayrollItems.h"
#include "payroll/frm_Payroll_Preview.h"
#include "payroll/frm_Pyrl_Check_Detail.h"
#include "payroll/frm_Sales_Commission.h"
#include "platform/db/DbError.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTableView>
#include <QTimer>

// Runs each test on the company database with one hourly employee, E1 (Ann), who is already part
// of a pay run, and a catalogue of three payroll items. SetUp gives Ann stored rates, an own item
// and a pay-run state that differ from what the tests type, so a check that reads the wrong source
// shows a wrong figure. The tests then go through ManualCheck directly or through the windows, and
// compare the results with the register tables.
class ManualCheckTest : public PayrollTest {
protected:
    // The base SetUp must run first, because the statements below change rows and call helpers of
    // the payroll fixture. Setup, company and withholding data come before the employee, and Ann's
    // row must exist before the UPDATE that fills in her pay data.
    void SetUp() override
    {
        PayrollTest::SetUp();
        // These rates are behind the expected figures in the tests: overtime starts after 40
        // hours, FUTA is 0.8 % up to $7,000.00 and SUI 2.7 % up to $9,000.00. For $812.50 of pay
        // with room under both bases, that is $6.50 and $21.94. Changing a value here changes
        // expected amounts further down.
        db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [OTAfter] = 40, [FICA EMPL PERCENT] = 50, [FUTARATE] = 0.8, "
                                 "[FUTAWAGEBASE] = ?, [SUIRATE] = 2.7, [SUIWAGEBASE] = ?, [PAYALLCOMMISSIONS] = 0"),
                  {m("7000"), m("9000")});
        // The row is added only when the table is empty, so that the UPDATE of the fiscal dates
        // below has a row to change and a second one is never made.
        if (count(QStringLiteral("SELECT COUNT(*) FROM [SYS Company]")) == 0)
            db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('')"));
        db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Start Date] = ?, [SYS COM Fiscal End Date] = ?"),
                  {QDate(2026, 1, 1), QDate(2026, 12, 31)});
        // A check needs a withholding table even when its FIT is typed: without a row here it is
        // refused with the no-tax-table message, which one case of
        // ChecksThatCannotBeMadeWriteNothing brings about on purpose.
        if (count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding]")) == 0)
            db().exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Status], [OneAllowance], [Year]) "
                                     "VALUES ('Weekly', '', ?, '2026')"),
                      {m("51.92")});
        // The catalogue is emptied first so that it holds exactly the three items below; the check
        // window test counts three grid rows. Stale is never ticked by a test. At $500.00 it would
        // upset any net pay if unticked items were taken.
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Payroll Items]"));
        catalogueItem("Bonus", "Addition", "Gross", "25");
        catalogueItem("Union", "Deduction", "Net", "10");
        catalogueItem("Stale", "Deduction", "Gross", "500");

        // The pay run has Ann selected with 38 hours and a last check of $400.
        addEmployee(QStringLiteral("E1"), QStringLiteral("Ann Hourly"), QStringLiteral("Hourly"));
        // The stored rates of $99.00 and the salary of $52,000.00 are far from the rates the tests
        // type, so a check figured from them could not match. PAY, LASTHOURS and NETCHECK are the
        // three values that expectPayRunUntouched reads back.
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1, [LASTHOURS] = 38, [NETCHECK] = ?, [HOURLYRATE] = ?, "
                                 "[OTRATE] = ?, [SALARY] = ?, [YTDGROSS] = 0, [SS#] = '123-45-6789', [FEDALLOW] = 2 "
                                 "WHERE [EMP ID] = 'E1'"),
                  {m("400"), m("99"), m("99"), m("52000")});
        // Her own items play no part in a manual check.
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Empl Payroll Items] ([EMP ID], [PyrlItemID], [Type], [Basis], [ItemAmount], "
                                 "[ApplyItem]) VALUES ('E1', 'Own', 'Deduction', 'Net', ?, 1)"),
                  {m("5")});
    }
    // The print run is set through a static function and so outlives a single window. It is
    // cleared here because a run left over from one test would enable the print button in the
    // next, where it is expected to be disabled.
    void TearDown() override
    {
        frm_Pay_Employees::setPrintRun({});
        PayrollTest::TearDown();
    }
    // Adds an item with a fixed amount, no percentage, not ticked, on account 500100 and owned by
    // TEMPLATE. The ID also serves as the description. As ApplyItem starts at 0, a test has to
    // tick the item in its own list before it can count.
    void catalogueItem(const char* id, const char* type, const char* basis, const char* amount)
    {
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Payroll Items] ([PyrlItemID], [Description], [Type], [Basis], [ItemAmount], "
                                 "[ItemPercent], [ApplyItem], [Account], [EMP ID]) VALUES (?, ?, ?, ?, ?, 0, 0, '500100', 'TEMPLATE')"),
                  {QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(type), QString::fromLatin1(basis), m(amount)});
    }
    // A posted invoice of Ann's, due for commission: `lines` identical lines of 3 at $10.00, cost $6.00.
    void sale(const char* no, const char* type, int lines, int selected = 1, QDate date = QDate(2026, 5, 1))
    {
        // Each call sets Ann to method 2 and 5 % again. Method 2 pays on the sales price: a line
        // of 3 x $10.00 earns 5 % of $30.00, or $1.50. A test that wants method 1, on profit, must
        // therefore change it after its last sale().
        db().exec(QStringLiteral("UPDATE [EMP Employees] SET [EMP Salesperson YN] = 1, [EMP Method] = 2 WHERE [EMP ID] = 'E1'"));
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [COMMPERCENT] = 5 WHERE [EMP ID] = 'E1'"));
        // WIDGET is added once however many sales a test makes, and it is marked commissionable.
        if (count(QStringLiteral("SELECT COUNT(*) FROM [INV Items] WHERE [INV ITEM Id] = 'WIDGET'")) == 0)
            db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Commissionable YN]) VALUES ('WIDGET', 1)"));
        // The database assigns the document number, and RETURNING hands it back so that the detail
        // lines can be tied to this document. The sale is posted and its commission unpaid;
        // `selected` decides whether it is already chosen for payment.
        const qlonglong doc = db().insertReturning(QStringLiteral(
                                                       "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], "
                                                       "[AR SALE Posted YN], [AR SALE Select To Pay], [AR SALE Commission Paid], "
                                                       "[AR SALE Salesperson], [AR SALE Date], [AR SALE Customer ID]) "
                                                       "VALUES (?, ?, 1, ?, 0, 'E1', ?, 'C1') RETURNING [AR SALE Document #]"),
                                                   {QString::fromLatin1(no), QString::fromLatin1(type), selected, date})
                                  .toLongLong();
        for (int i = 0; i < lines; ++i)
            db().exec(QStringLiteral("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Qty], "
                                     "[AR SALED Unit Price], [AR SALED Item Cost]) VALUES (?, 'WIDGET', 3, ?, ?)"),
                      {doc, m("10"), m("6")});
    }
    QSqlRecord payData() { return db().recordOf(QStringLiteral("SELECT * FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")); }
    // The pay run's part of Ann's pay data, which a manual check must leave as it is.
    void expectPayRunUntouched()
    {
        const QSqlRecord r = payData();
        EXPECT_EQ(r.value(QStringLiteral("PAY")).toInt(), 1);
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("LASTHOURS")).toDouble(), 38);
        // The column value goes through Database::fromDb as Money before it is compared, so the
        // test compares amounts and not the form in which a database driver returns them.
        EXPECT_EQ(Money::fromVariant(Database::fromDb(r.value(QStringLiteral("NETCHECK")), ColumnInfo::Kind::Money)), $("400"));
    }
    // The arguments follow the field order of ManualCheck::Typed: hours, rate, overtime rate,
    // extra amount, FIT and FICA. Amounts are given as text, so that a value such as 22.50 reaches
    // Money as written.
    static ManualCheck::Typed typed(double hours, const char* rate, const char* otRate, const char* amount, const char* fit,
                                    const char* fica)
    {
        return ManualCheck::Typed{hours, $(rate), $(otRate), $(amount), $(fit), $(fica)};
    }
    // Changes the list's own table, not the catalogue, in the way a user's tick would. Call it
    // after loadCatalogue(): before that there is no row with this ID, and an UPDATE that finds
    // nothing changes nothing and reports no error. The table name comes from the list and is
    // quoted by the dialect, as the test runs on more than one kind of database.
    void tick(EmployeeItemList& list, const char* id, int apply, const char* owner = "TEMPLATE")
    {
        db().exec(QStringLiteral("UPDATE %1 SET [ApplyItem] = ?, [EMP ID] = ? WHERE [PyrlItemID] = ?")
                      .arg(db().dialect().quoteIdentifier(list.table())),
                  {apply, QString::fromLatin1(owner), QString::fromLatin1(id)});
    }
};

// Calculates a check first and then posts the same input, to show that calculating stores nothing,
// that posting stores the same figures, and that neither step touches the pay run's data.
TEST_P(ManualCheckTest, ACheckIsWrittenFromTypedValuesAndTickedItemsOnly)
{
    sale("INV-1", "Invoice", 2); // two identical lines, both paid
    EmployeeItemList list(db(), EmployeeItemList::Owner::ManualCheck);
    list.loadCatalogue();
    tick(list, "Bonus", 1, "SOMEONE"); // a ticked row counts whoever it was copied for
    tick(list, "Union", 1);
    const ManualCheck::Typed t = typed(45, "15", "22.50", "100", "50", "40");

    // Bonus was ticked under the owner SOMEONE and Union under TEMPLATE, and both are expected to
    // count. Ann's own item is applied in her pay data, yet it must stay out: with it the
    // deductions would be $105.00, not $100.00.
    const ManualCheck::Result calc = ManualCheck::Calculate(db(), QStringLiteral("E1"), t, list.table(), QDate(2026, 5, 10));
    ASSERT_TRUE(calc.ok);
    EXPECT_TRUE(calc.messages.isEmpty());
    // 40 x 15 + 5 x 22.50 + 100 typed + 3.00 commission + 25 bonus; the typed taxes; FICA shared half and half.
    const PayCalculation::Figures& f = calc.outcome.figures;
    EXPECT_DOUBLE_EQ(f.regHours, 40);
    EXPECT_DOUBLE_EQ(f.otHours, 5);
    // The names and values here and the amounts in `expected` are matched by position, so a figure
    // added to one needs its partner at the same place in the other. Gross is 600 + 112.50 + 100 +
    // 3 + 25 = 840.50. FUTA is 0.8 % of that, 6.724, and SUI 2.7 %, 22.6935, each rounded to the
    // cent. Deductions are FIT 50, FICA 40 and Union 10, which leaves 740.50.
    const std::pair<const char*, Money> figures[] = {{"gross", f.gross}, {"commission", f.commission}, {"fit", f.fit},
                                                     {"fica", f.fica},   {"ficaER", f.ficaEmployer},   {"futa", f.futa},
                                                     {"sui", f.sui},     {"deductions", f.deductions}, {"net", f.netPay}};
    const char* expected[] = {"840.50", "3.00", "50", "40", "40", "6.72", "22.69", "100", "740.50"};
    for (size_t i = 0; i < std::size(figures); ++i)
        EXPECT_EQ(figures[i].second, $(expected[i])) << figures[i].first;
    // Calculate has only worked out figures so far; the register must still be empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    expectPayRunUntouched();

    // The employee is given as "e1" on purpose. The check must find Ann all the same, and the
    // register must carry her ID as it is stored, "E1".
    const ManualCheck::Result posted = ManualCheck::PostToRegister(db(), QStringLiteral("e1"), t, list.table(), QDate(2026, 5, 4),
                                                                   QDate(2026, 5, 10));
    ASSERT_TRUE(posted.ok);
    const QSqlRecord r = db().recordOf(QStringLiteral("SELECT * FROM [Pyrl - Register]"));
    EXPECT_EQ(r.value(QStringLiteral("EMP ID")).toString(), QStringLiteral("E1"));
    EXPECT_EQ(r.value(QStringLiteral("NAME")).toString(), QStringLiteral("Ann Hourly"));
    // A posted manual check is not yet printed and has no check number, so it waits among the
    // checks to print.
    EXPECT_EQ(r.value(QStringLiteral("PRINTED")).toInt(), 0);
    EXPECT_TRUE(r.value(QStringLiteral("CHECKNUMBER")).isNull());
    EXPECT_EQ(DbValue::toDate(r.value(QStringLiteral("STARTDATE"))), QDate(2026, 5, 4));
    // The rates and amount typed for this check, not the employee's.
    const std::pair<const char*, const char*> columns[] = {{"HOURLYRATE", "15"}, {"OTRATE", "22.50"}, {"Amount", "100"},
                                                           {"NETPAY", "740.50"}, {"FICAER", "40"},    {"YTDGROSS", "840.50"}};
    // YTDGROSS equals this check's gross of $840.50, because Ann has no earlier check and her
    // stored total is zero.
    for (const auto& [column, value] : columns)
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [%1] FROM [Pyrl - Register]").arg(QLatin1String(column))), $(value)) << column;
    QStringList items;
    // The detail rows carry Ann's ID and not the owner that stood in the list, SOMEONE or
    // TEMPLATE. Own and Stale must not appear. Sorting by item makes the comparison independent of
    // the order in which the rows were written.
    for (const QSqlRecord& d : db().rows(QStringLiteral("SELECT [PyrlItemID], [EMP ID], [TotalAmount] FROM [Pyrl - Register Detail] "
                                                        "ORDER BY [PyrlItemID]")))
        items << d.value(0).toString() + QLatin1Char(' ') + d.value(1).toString() + QLatin1Char(' ')
                     + Money::fromVariant(d.value(2)).toPlainString(2);
    EXPECT_EQ(items, (QStringList{"Bonus E1 25.00", "Union E1 10.00"}));
    // The two invoice lines are identical, so a step that merged equal rows would leave one here.
    // Each line earned $1.50 and each must have its own record.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail Commissions] WHERE [ExtDocNo] = 'INV-1'")), 2);
    expectPayRunUntouched();
}

// What Calc shows is what Create Payroll writes: the check is figured on its own date's year, from the
// register, whatever the stored totals say. Before Year End they are last year's (past every base); after
// a Year End pressed once this year's first check was written they leave that check out. Union is
// capped at $100.00 a year; $812.50 of pay is taxed for FUTA (0.8 %, base $7,000.00) and SUI (2.7 %, base
// $9,000.00) as far as the year's bases allow.
TEST_P(ManualCheckTest, TheCalculationShownIsTheCheckWritten)
{
    // The cap has to be in the catalogue before loadCatalogue() runs, since the list takes its
    // items from there.
    db().exec(QStringLiteral("UPDATE [Pyrl - Payroll Items] SET [YTDMax] = ? WHERE [PyrlItemID] = 'Union'"), {m("100")});
    // With a gross of $812.50, the first case has a whole new year before it: FUTA is 6.50, SUI
    // 21.94, and Union its full 10. In the second, $6,500.00 was already paid in 2027, so $500.00
    // is left under the FUTA base, giving 4.00. SUI still has $2,500.00 of room and stays at
    // 21.94. Union has 100 - 95 = 5 left, so the deductions are 50 + 40 + 5 = 95.
    const struct {
        const char* what;
        const char* storedYtd;
        QDate earlierCheck; // printed, with $95.00 of Union
        const char* earlierGross;
        const char* futa;
        const char* sui;
        const char* deductions; // the typed $50.00 FIT and $40.00 FICA, and Union
    } cases[] = {
        {"Year End not pressed: the stored totals are last year's", "9000", QDate(2026, 12, 18), "9000", "6.50", "21.94", "100"},
        {"Year End pressed after this year's first check", "0", QDate(2027, 1, 3), "6500", "4.00", "21.94", "95"},
    };
    const ManualCheck::Typed t = typed(45, "15", "22.50", "100", "50", "40");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases run in one test on the same database, so the checks of the case before must
        // go or they would count towards this year's totals. The detail rows refer to the register
        // by ID and are removed first.
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Register Detail]"));
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Register]"));
        // The stored total is set so that using it would show. With 9000 in the first case both
        // bases would look used up and no FUTA or SUI would be due; with 0 in the second, FUTA
        // would come to 6.50 instead of 4.00.
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ? WHERE [EMP ID] = 'E1'"), {m(c.storedYtd)});
        // The new row's ID ties the Union detail to this check, and later tells the earlier check
        // apart from the one just written.
        const qlonglong earlier = db().insertReturning(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [NAME], [DATE], [GROSS], "
                                                                      "[PRINTED]) VALUES ('E1', 'Ann', ?, ?, 1) RETURNING [ID]"),
                                                       {c.earlierCheck, m(c.earlierGross)})
                                      .toLongLong();
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Register Detail] ([ID], [EMP ID], [PyrlItemID], [TotalAmount]) "
                                 "VALUES (?, 'E1', 'Union', ?)"),
                  {earlier, m("95")});
        EmployeeItemList list(db(), EmployeeItemList::Owner::ManualCheck);
        list.loadCatalogue();
        tick(list, "Union", 1);

        // The same input and the same check date go to Calculate and then to PostToRegister.
        // Calculate writes no register row, so posting starts from the same year-to-date state and
        // must arrive at the same figures.
        const ManualCheck::Result shown = ManualCheck::Calculate(db(), QStringLiteral("E1"), t, list.table(), QDate(2027, 1, 10));
        ASSERT_TRUE(shown.ok);
        const PayCalculation::Figures& f = shown.outcome.figures;
        EXPECT_EQ(f.gross, $("812.50"));
        EXPECT_EQ(f.futa, $(c.futa));
        EXPECT_EQ(f.sui, $(c.sui));
        EXPECT_EQ(f.deductions, $(c.deductions));
        ASSERT_TRUE(ManualCheck::PostToRegister(db(), QStringLiteral("E1"), t, list.table(), QDate(2027, 1, 4), QDate(2027, 1, 10)).ok);
        // Leaving out the earlier ID leaves the check just posted as the only row, because the
        // register was emptied at the start of the case.
        const QSqlRecord written = db().recordOf(QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE [ID] <> ?"), {earlier});
        const std::pair<const char*, Money> columns[] = {{"GROSS", f.gross},  {"FUTA", f.futa},           {"SUI", f.sui},
                                                         {"FICA", f.fica},    {"FICAER", f.ficaEmployer}, {"DEDUCTIONS", f.deductions},
                                                         {"NETPAY", f.netPay}};
        for (const auto& [column, value] : columns)
            EXPECT_EQ(Money::fromVariant(Database::fromDb(written.value(QLatin1String(column)), ColumnInfo::Kind::Money)), value) << column;
    }
}

// Each refusal must give its own message and leave the register empty, and the pay run's data must
// be unchanged at the end.
TEST_P(ManualCheckTest, ChecksThatCannotBeMadeWriteNothing)
{
    EmployeeItemList list(db(), EmployeeItemList::Owner::ManualCheck);
    list.loadCatalogue();
    // The setup statements are not undone between cases, so their order matters. The employer
    // share stays at 100 for the cases after it, which type no FICA, and the tax table is already
    // gone when the payroll setup is deleted. A new case should go before those that remove what
    // it needs.
    const struct {
        const char* what;
        const char* employee;
        const char* setup; // run before the check
        ManualCheck::Typed typed;
        QString message;
    } cases[] = {
        {"no pay data", "NOBODY", nullptr, typed(1, "10", "0", "0", "0", "0"), PayrollRegister::NoEmployeesText()},
        {"withholdings above the pay", "E1", nullptr, typed(10, "10", "0", "0", "150", "0"),
         PayCalculation::NegativeNetText(QStringLiteral("E1"), $("-50"))},
        {"employer pays all of FICA", "E1", "UPDATE [Pyrl - Setup] SET [FICA EMPL PERCENT] = 100", typed(10, "10", "0", "0", "0", "5"),
         PayCalculation::EmployerShareText()},
        {"no tax table", "E1", "DELETE FROM [Pyrl - Withholding]", typed(10, "10", "0", "0", "0", "0"), PayrollRegister::NoTaxTableText()},
        {"no payroll setup", "E1", "DELETE FROM [Pyrl - Setup]", typed(10, "10", "0", "0", "0", "0"), PayrollRegister::NoSetupText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setup)
            db().exec(QString::fromLatin1(c.setup));
        const ManualCheck::Result r = ManualCheck::PostToRegister(db(), QString::fromLatin1(c.employee), c.typed, list.table(),
                                                                  QDate(2026, 5, 4), QDate(2026, 5, 10));
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.messages.isEmpty());
        // Only the last message is compared, so the refusal has to be the final one, while others
        // may come before it.
        EXPECT_EQ(r.messages.last().text, c.message);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    }
    expectPayRunUntouched();
}

// Two workstations write a check for Ann at once: the second waits for the first, so the first check,
// unprinted, counts towards the second's FUTA wage base ($1,000.00: $187.50 of the second's $812.50
// is left to tax).
TEST_P(ManualCheckTest, ASecondCheckWrittenAtOnceCountsTheFirstTowardsItsWageBases)
{
    // The race needs two connections that can hold work open at the same time, so the test is
    // skipped on the other backends.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    // The base is lowered to $1,000.00 so that two checks of $812.50 pass it. With the usual
    // $7,000.00 both would be taxed in full, and the result would not show whether the second had
    // seen the first.
    db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [FUTAWAGEBASE] = ?"), {m("1000")});
    const ManualCheck::Typed t = typed(45, "15", "22.50", "100", "50", "40");
    // Both sides do the same work, each through the database object it is given, and each loads
    // its own item list there. No item is ticked, so only the typed values count.
    const auto write = [&t](Database& d) {
        EmployeeItemList list(d, EmployeeItemList::Owner::ManualCheck);
        list.loadCatalogue();
        return ManualCheck::PostToRegister(d, QStringLiteral("E1"), t, list.table(), QDate(2026, 5, 4), QDate(2026, 5, 10));
    };
    // The first piece of work returns nothing and can use ASSERT_TRUE. The second has to return a
    // value, which ASSERT_TRUE does not allow, so it hands back its FUTA as text, or "refused",
    // for the test to compare.
    const QString second = raceWithOpenWork(
        [&](Database& d) {
            const ManualCheck::Result r = write(d);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.outcome.figures.futa, $("6.50"));
        },
        [&](Database& d) {
            const ManualCheck::Result r = write(d);
            return r.ok ? r.outcome.figures.futa.toPlainString(2) : QStringLiteral("refused");
        });
    // $187.50 at 0.8 % is $1.50. Had the second check not counted the first, it would show 6.50 as
    // well.
    EXPECT_EQ(second.toStdString(), "1.50");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [EMP ID] = 'E1' AND [PRINTED] = 0")), 2);
}

// Without hours, extra amount or ticked items the gross is zero. The typed FIT of $50.00 and FICA
// of $76.50 are then dropped: the calculation still succeeds, and the net is zero and not
// negative.
TEST_P(ManualCheckTest, TypedTaxesNeedSomethingToTax)
{
    EmployeeItemList list(db(), EmployeeItemList::Owner::ManualCheck);
    list.loadCatalogue();
    const ManualCheck::Result r = ManualCheck::Calculate(db(), QStringLiteral("E1"), typed(0, "15", "0", "0", "50", "76.50"), list.table(),
                                                         QDate(2026, 5, 10));
    ASSERT_TRUE(r.ok);
    const PayCalculation::Figures& f = r.outcome.figures;
    for (Money m : {f.gross, f.fit, f.fica, f.ficaEmployer, f.futa, f.sui, f.netPay})
        EXPECT_EQ(m, Money());
}

namespace {
// Finds a grid row by the text shown in one column and returns -1 if no row has it. Tests look a
// row up again after an edit or a button press, because a row number found earlier may no longer
// fit once the grid has been refreshed.
int rowOf(RecordsetModel* model, int column, const QString& text)
{
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, column).data().toString() == text)
            return r;
    return -1;
}
} // namespace

// Follows one check through the window: it opens only with a pay period, an employee is picked,
// values are typed, an item is changed and ticked, bad input is refused, and the check is created.
// The steps build on each other, so an amount typed early is part of the totals checked later.
TEST_P(ManualCheckTest, TheCheckWindowCalculatesAndCreatesACheckForThePayRun)
{
    auto* payRun = Forms::get<frm_Pay_Employees>();
    payRun->show();
    {
        // The script lives only within its block, so the message it expects belongs to this click.
        // With no starting date the button must say so and open no window, which the next check
        // confirms.
        MessageScript script;
        script.expect(QStringLiteral("Enter a pay period starting date."), QString());
        UiDriver::click(payRun, QStringLiteral("cmdManualChecks"));
    }
    EXPECT_FALSE(Forms::find<frm_Pyrl_Check_Detail>());
    UiDriver::setText(payRun, QStringLiteral("txtFieldsDate(1)"), QStringLiteral("05/04/2026"));
    UiDriver::setText(payRun, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Company Name] = 'Fjord Joinery'"));
    UiDriver::click(payRun, QStringLiteral("cmdManualChecks"));
    auto* form = Forms::find<frm_Pyrl_Check_Detail>();
    ASSERT_TRUE(form);
    form->resize(1280, 800);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Check Detail"));
    // The check face is headed with the company's own name.
    EXPECT_EQ(UiDriver::child<QLabel>(form, QStringLiteral("Label1"))->text(), QStringLiteral("Fjord Joinery"));
    // The picture is saved only if the variable names a file; an ordinary run writes none.
    if (qEnvironmentVariableIsSet("TORVIK_CHECK_DETAIL_PNG"))
        form->grab().save(qEnvironmentVariable("TORVIK_CHECK_DETAIL_PNG"));
    // Until an employee is picked there is nobody to figure a check for, so Calc and the hours
    // field are disabled.
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdCalc"))->isEnabled());
    EXPECT_FALSE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtFields(0)"))->isEnabled());

    // The choice is set up before the click, because the click is what opens the pick list.
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("E1")); });
    UiDriver::click(form, QStringLiteral("btItemID"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("Text1")), QStringLiteral("E1"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("Label_EMP_Name")), QStringLiteral("Ann Hourly"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFieldsEmp(2)")), QStringLiteral("Oslo"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(4)")), QStringLiteral("123-45-6789"));
    // The hourly rate starts at $0.00 although Ann's stored rate is $99.00: the window takes the
    // rate for this check from the user.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(1)")), QStringLiteral("$0.00"));
    ASSERT_TRUE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdCalc"))->isEnabled());
    EmployeeItemGrid* grid = form->gridModel();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->headerData(5, Qt::Horizontal).toString(), QStringLiteral("WageLow"));
    EXPECT_EQ(grid->index(rowOf(grid, 1, QStringLiteral("Bonus")), 0).data().toString(), QStringLiteral("No"));

    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("45"));
    UiDriver::setText(form, QStringLiteral("txtFields(1)"), QStringLiteral("12.40"));
    UiDriver::setText(form, QStringLiteral("txtFields(2)"), QStringLiteral("$18.60"));
    UiDriver::setText(form, QStringLiteral("txtFields(13)"), QStringLiteral("20"));
    // Gross is 496 + 93 = 589.00 and net is 589 - 20 = 569.00. The FIT field is rewritten in money
    // format, while the rate field keeps the text that was typed.
    UiDriver::click(form, QStringLiteral("cmdCalc"));
    // 40 x 12.40 + 5 x 18.60; the typed FIT stays, now to the cent.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(9)")), QStringLiteral("$589.00"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(13)")), QStringLiteral("$20.00"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("Label_doll")), QStringLiteral("$569.00"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(1)")), QStringLiteral("12.40"));

    // Ticking an item calculates at once, with the amount changed for this check only.
    int row = rowOf(grid, 1, QStringLiteral("Union"));
    // The amount is changed while the item is still unticked; the tick then takes it in. Column 2
    // holds the amount and column 0 the tick. The cell is made current before each step, as a
    // click in the grid would do.
    grid->view()->setCurrentIndex(grid->index(row, 2));
    ASSERT_TRUE(grid->setData(grid->index(row, 2), QStringLiteral("30")));
    grid->view()->setCurrentIndex(grid->index(row, 0));
    grid->pressButton(grid->index(row, 0));
    // Deductions are now the $20.00 of FIT and $30.00 of Union, and net is 589 - 50 = 539.00,
    // without another press of Calc. The catalogue still has Union at $10.00, because the change
    // belongs to this check's list.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(17)")), QStringLiteral("$50.00"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("Label_doll")), QStringLiteral("$539.00"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [ItemAmount] FROM [Pyrl - Payroll Items] WHERE [PyrlItemID] = 'Union'")), $("10"));

    // The item's account for this check comes from the chart's pick list.
    addAccount(QStringLiteral("500200"), QStringLiteral("Union Dues"), QStringLiteral("Liability"));
    // The row is looked up again, because ticking the item may have refreshed the grid. Column 8
    // is the account.
    row = rowOf(grid, 1, QStringLiteral("Union"));
    grid->view()->setCurrentIndex(grid->index(row, 8));
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("500200")); });
    grid->pressButton(grid->index(row, 8));
    EXPECT_EQ(grid->index(rowOf(grid, 1, QStringLiteral("Union")), 8).data().toString(), QStringLiteral("500200"));

    {
        // The only message expected is the one about the number, so the input must be refused
        // before the window asks "Are You Sure?".
        MessageScript script;
        script.expect(QStringLiteral("The number [lots] in \"Hours\" is not a valid number. Nothing was calculated."), QString());
        UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("lots"));
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    {
        // A rate stores the cent it shows: a fraction of one is refused, never rounded away.
        MessageScript script;
        script.expect(QStringLiteral("The number [12.505] in \"Hourly Rate\" has more decimals than an amount can hold (two). "
                                     "Nothing was calculated."),
                      QString());
        // The valid rate is kept and put back after the refusal, since the check created below
        // must still be figured at 12.40.
        const QString rate = UiDriver::textOf(form, QStringLiteral("txtFields(1)"));
        UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("45"));
        UiDriver::setText(form, QStringLiteral("txtFields(1)"), QStringLiteral("12.505"));
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
        UiDriver::setText(form, QStringLiteral("txtFields(1)"), rate);
    }
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("45"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Are You Sure?"), QStringLiteral("Question"), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    if (qEnvironmentVariableIsSet("TORVIK_PAYRUN_PNG_DIR")) {
        form->grab().save(qEnvironmentVariable("TORVIK_PAYRUN_PNG_DIR") + QStringLiteral("/check-detail.png"));
        payRun->resize(1280, 800);
        payRun->grab().save(qEnvironmentVariable("TORVIK_PAYRUN_PNG_DIR") + QStringLiteral("/pay-employees.png"));
    }
    // The stored check must match the last figures on screen: $539.00 net at the typed rate, with
    // Union at the changed $30.00 and on the changed account 500200.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [NETPAY] FROM [Pyrl - Register]")), $("539.00"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [HOURLYRATE] FROM [Pyrl - Register]")), $("12.40"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail] WHERE [PyrlItemID] = 'Union' AND [TotalAmount] = ?"),
                    {m("30")}),
              1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Account] FROM [Pyrl - Register Detail] WHERE [PyrlItemID] = 'Union'")).toString(),
              QStringLiteral("500200"));
    // The pay screen is still open behind the check window, and its total of checks to print must
    // take in the new check at once, without being reopened.
    EXPECT_EQ(UiDriver::textOf(payRun, QStringLiteral("lblCheckPrints")), QStringLiteral("$539.00"));
    expectPayRunUntouched();
    // A fresh check for the same employee.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(0)")), QStringLiteral("0"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("Label_doll")), QStringLiteral("$0.00"));
    EXPECT_EQ(grid->index(rowOf(grid, 1, QStringLiteral("Union")), 0).data().toString(), QStringLiteral("No"));

    // Without the pay screen there is no pay period.
    payRun->close();
    // Pending deletions are carried out now, so that the pay screen is really gone and not just
    // hidden when the check window looks for its pay period.
    UiDriver::processDeferredDeletes();
    {
        MessageScript script;
        script.expect(QStringLiteral("The check takes its pay period from the Pay Employees window, which is closed. "
                                     "Open Pay Employees and give the pay period first."),
                      QString());
        UiDriver::click(form, QStringLiteral("cmdCreatePayroll"));
    }
    // Still the one check from before: the refusal wrote nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 1);
}

// Zed is entered before Ann, so sorting by name must turn the two around. Bo's check is already
// printed and must not be listed, which leaves two rows.
TEST_P(ManualCheckTest, ThePreviewListsTheUnprintedChecksByName)
{
    // Writes a register row directly, without a calculation. The FIT of -1.25 is there to show how
    // the grid presents a negative amount.
    auto check = [&](const char* emp, const char* name, const char* net, int printed) {
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [NAME], [DATE], [NETPAY], [FIT], [PRINTED]) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(emp), QString::fromLatin1(name), QDate(2026, 5, 10), m(net), m("-1.25"), printed});
    };
    check("E2", "Zed", "300", 0);
    check("E1", "Ann", "200", 0);
    check("E3", "Bo", "100", 1);
    auto* payRun = Forms::get<frm_Pay_Employees>();
    payRun->show();
    UiDriver::click(payRun, QStringLiteral("cmdPreview"));
    auto* preview = Forms::find<frm_Payroll_Preview>();
    ASSERT_TRUE(preview);
    RecordsetModel* grid = preview->gridModel();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("E1"));
    EXPECT_EQ(grid->index(0, 1).data().toString(), QStringLiteral("$200.00"));
    EXPECT_EQ(grid->index(0, 2).data().toString(), QStringLiteral("05/10/2026"));
    // Negative amounts are shown in parentheses, with the dollar sign inside them.
    EXPECT_EQ(grid->index(0, 7).data().toString(), QStringLiteral("($1.25)"));
    EXPECT_EQ(grid->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Adj GROSS"));
    // The preview is for reading only, so its cells must not offer editing.
    EXPECT_FALSE(grid->flags(grid->index(0, 1)).testFlag(Qt::ItemIsEditable));
    if (qEnvironmentVariableIsSet("TORVIK_PAYRUN_PNG_DIR")) {
        preview->resize(1280, 800);
        preview->grab().save(qEnvironmentVariable("TORVIK_PAYRUN_PNG_DIR") + QStringLiteral("/preview.png"));
    }
}

TEST_P(ManualCheckTest, ThePayScreenOpensItsWindowsAndKeepsItsAccountAndDates)
{
    addAccount(QStringLiteral("101000"), QStringLiteral("Payroll Bank"), QStringLiteral("Cash"));
    auto* payRun = Forms::get<frm_Pay_Employees>();
    payRun->show();
    // No print run has been set yet, so printing is disabled. The end of this test sets one and
    // finds the button enabled.
    EXPECT_FALSE(UiDriver::child<QPushButton>(payRun, QStringLiteral("cmdPrintChecks"))->isEnabled());
    UiDriver::click(payRun, QStringLiteral("cmdPyrlItems"));
    EXPECT_TRUE(Forms::find<frm_PayrollItems>());
    ASSERT_TRUE(UiDriver::child<QPushButton>(payRun, QStringLiteral("cmdCommissions"))->isEnabled());
    UiDriver::click(payRun, QStringLiteral("cmdCommissions"));
    EXPECT_TRUE(Forms::find<frm_Sales_Commission>());

    // The date choice is queued before the click, because the click opens the calendar and the
    // next line already expects the date. The queued call runs from the event loop while the
    // calendar is waiting.
    QTimer::singleShot(0, [] {
        Menu_Calendar* cal = Menu_Calendar::instance();
        cal->calendar()->setSelectedDate(QDate(2026, 5, 4));
        cal->Calendar1_Click();
    });
    UiDriver::click(payRun, QStringLiteral("cmdDate(1)"));
    EXPECT_EQ(UiDriver::textOf(payRun, QStringLiteral("txtFieldsDate(1)")), QStringLiteral("05/04/2026"));

    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("101000")); });
    UiDriver::click(payRun, QStringLiteral("cmdLookup"));
    EXPECT_EQ(UiDriver::textOf(payRun, QStringLiteral("txtFields")), QStringLiteral("101000"));
    EXPECT_EQ(UiDriver::textOf(payRun, QStringLiteral("lblNameBank")), QStringLiteral("Payroll Bank"));
    // The chosen account is stored in the payroll setup straight away, before the window is
    // closed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [PYRL CASH ACCT] FROM [Pyrl - Setup]")).toString(), QStringLiteral("101000"));

    // Checks posted from the bank (by this screen's print run or another window): the screen shows the
    // bank's balance, and the checks left to print, as they are now.
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [NAME], [DATE], [NETPAY], [PRINTED]) VALUES ('E1', 'Ann', ?, ?, 0)"),
              {QDate(2026, 5, 10), m("250")});
    // RefreshChecksToPrint takes in the new unprinted check of $250.00. After the check is marked
    // as printed and the bank balance changed, showStored must bring both values on the screen up
    // to date.
    payRun->RefreshChecksToPrint();
    EXPECT_EQ(UiDriver::textOf(payRun, QStringLiteral("lblCheckPrints")), QStringLiteral("$250.00"));
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = ? WHERE [GL COA Account No] = '101000'"),
              {m("-250")});
    db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 1"));
    payRun->showStored();
    EXPECT_EQ(UiDriver::textOf(payRun, QStringLiteral("lblAcctBal")), Money::fromWhole(-250).toNumberString());
    EXPECT_EQ(UiDriver::textOf(payRun, QStringLiteral("lblCheckPrints")), QStringLiteral("$0.00"));

    // Under the pay-all setting the commissions are not chosen by hand. The date picked is asked about
    // as the window closes.
    {
        MessageScript s;
        s.expect(frm_Pay_Employees::ClosingQuestion(), QStringLiteral("Confirmation"), Messages::Answer::Yes);
        payRun->close();
    }
    // The old window has to be gone before Forms::get is called again, so that a new one is made
    // and reads the changed setup.
    UiDriver::processDeferredDeletes();
    db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [PAYALLCOMMISSIONS] = 1"));
    // The invoice is entered as not selected. Nothing selects it by hand afterwards, so the count
    // of 1 at the end shows that opening the pay screen under the pay-all setting does it.
    sale("INV-9", "Invoice", 1, 0);
    // An empty function is enough: the print button is enabled by a print run being set, and this
    // test does not press it.
    frm_Pay_Employees::setPrintRun([](frm_Pay_Employees&) {});
    payRun = Forms::get<frm_Pay_Employees>();
    payRun->show();
    EXPECT_FALSE(UiDriver::child<QPushButton>(payRun, QStringLiteral("cmdCommissions"))->isEnabled());
    EXPECT_TRUE(UiDriver::child<QPushButton>(payRun, QStringLiteral("cmdPrintChecks"))->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select To Pay] = 1")), 1);
}

// Covers the commission window from listing to clearing. The list has a row for each invoice line,
// while choosing works on the whole document, and the cut-off date decides which documents can be
// chosen.
TEST_P(ManualCheckTest, TheCommissionWindowListsEveryLineAndChoosesDocumentsToPay)
{
    sale("INV-1", "Invoice", 2, 0, QDate(2026, 5, 1)); // two identical lines
    sale("RET-1", "Return", 1, 1, QDate(2026, 5, 2));
    sale("INV-2", "Invoice", 1, 0, QDate(2026, 5, 20)); // after the cut-off
    // This must come after the sales, because each sale() sets method 2 again. Method 1 pays on
    // profit, so a line of INV-1 earns 5 % of $12.00, or $0.60, instead of $1.50.
    db().exec(QStringLiteral("UPDATE [EMP Employees] SET [EMP Method] = 1 WHERE [EMP ID] = 'E1'"));
    // The return's selection is made NULL, which the grid shows as N/A, as opposed to No for 0.
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select To Pay] = NULL WHERE [AR SALE Ext Document #] = 'RET-1'"));
    auto* payRun = Forms::get<frm_Pay_Employees>();
    payRun->show();
    UiDriver::setText(payRun, QStringLiteral("txtFieldsDate(2)"), QStringLiteral("05/10/2026"));
    UiDriver::click(payRun, QStringLiteral("cmdCommissions"));
    auto* form = Forms::find<frm_Sales_Commission>();
    ASSERT_TRUE(form);
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtCommission(2)")), QStringLiteral("05/10/2026"));
    RecordsetModel* grid = form->gridModel();
    // Two lines of INV-1 and one each of RET-1 and INV-2 make four rows. INV-2 is listed although
    // it is dated after the cut-off; it just cannot be chosen.
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtfields(0)")), QStringLiteral("E1"));
    // On profit: (30 - 18) x 5 %; a return counts against.
    const QStringList first{"No",     "Ann Hourly", "INV-1", "Invoice", "05/01/2026", "5",
                            "Profit", "$0.60",      "C1",    "$30.00",  "$18.00",     "$12.00"};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(grid->index(0, c).data().toString(), first[c]) << c;
    EXPECT_EQ(grid->index(1, 2).data().toString(), QStringLiteral("INV-1"));
    const int ret = rowOf(grid, 2, QStringLiteral("RET-1"));
    EXPECT_EQ(grid->index(ret, 0).data().toString(), QStringLiteral("N/A"));
    EXPECT_EQ(grid->index(ret, 7).data().toString(), QStringLiteral("($0.60)"));

    // A cut-off after the period end is taken back to it.
    {
        MessageScript script;
        script.expect(QStringLiteral("CutOff Date cannot be later than Pay Period Ending Date"), QString());
        // The calendar opens during the click below, so the choice of 31 May is queued first. It
        // lies past the period end of 10 May, which brings up the message.
        QTimer::singleShot(0, [] {
            Menu_Calendar* cal = Menu_Calendar::instance();
            cal->calendar()->setSelectedDate(QDate(2026, 5, 31));
            cal->Calendar1_Click();
        });
        UiDriver::click(form, QStringLiteral("cmdDateComm"));
    }
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtCommission(1)")), QStringLiteral("05/10/2026"));

    // Pay on a document flags all of its lines; one dated after the cut-off stays as it is.
    grid->view()->setCurrentIndex(grid->index(0, 0));
    // One press on the first row must turn both rows of INV-1 to Yes, as the flag is kept on the
    // document and not on the line.
    grid->pressButton(grid->index(0, 0));
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(grid->index(1, 0).data().toString(), QStringLiteral("Yes"));
    int late = rowOf(grid, 2, QStringLiteral("INV-2"));
    grid->view()->setCurrentIndex(grid->index(late, 0));
    grid->pressButton(grid->index(late, 0));
    late = rowOf(grid, 2, QStringLiteral("INV-2"));
    EXPECT_EQ(grid->index(late, 0).data().toString(), QStringLiteral("No"));
    // Pressing the button on a row that shows N/A gives No and not Yes, so the return is still not
    // chosen after one press.
    const int r = rowOf(grid, 2, QStringLiteral("RET-1"));
    grid->view()->setCurrentIndex(grid->index(r, 0));
    grid->pressButton(grid->index(r, 0));
    EXPECT_EQ(grid->index(rowOf(grid, 2, QStringLiteral("RET-1")), 0).data().toString(), QStringLiteral("No"));

    // The pay run pays what was chosen, every line of it.
    EXPECT_EQ(PayrollCommissions::Total(PayrollCommissions::DueLines(db(), QStringLiteral("E1"))), $("1.20"));

    // With the cut-off left empty, Select All fills in 05/15/2026 itself. INV-2, dated 05/20, is
    // still later than that, so two of the three documents are flagged.
    UiDriver::setText(form, QStringLiteral("txtCommission(1)"), QString());
    UiDriver::click(form, QStringLiteral("cmdSSelectAll"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtCommission(1)")), QStringLiteral("05/15/2026"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select To Pay] = 1")), 2);
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to clear selected documents?"), QString(), Messages::Icon::None,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("CmdClearComm"));
    }
    // Clearing sets each row to No, and the return does not go back to N/A.
    for (int row = 0; row < grid->rowCount(); ++row)
        EXPECT_EQ(grid->index(row, 0).data().toString(), QStringLiteral("No"));
    if (qEnvironmentVariableIsSet("TORVIK_PAYRUN_PNG_DIR")) {
        form->resize(1280, 800);
        form->grab().save(qEnvironmentVariable("TORVIK_PAYRUN_PNG_DIR") + QStringLiteral("/sales-commission.png"));
    }

    // Without unpaid lines there is nothing to choose.
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Commission Paid] = 1"));
    // The sales were changed directly in the database, so the window has to build its list again
    // before the rows and buttons can follow.
    form->BuildCommissionQuery();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdSSelectAll"))->isEnabled());
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdEmpLookup"))->isEnabled());
}

// Tests written with TEST_P run only once the suite is given its parameters. Here these are the
// database backends, which the race test reads through GetParam().
TORVIK_ON_EVERY_BACKEND(ManualCheckTest);

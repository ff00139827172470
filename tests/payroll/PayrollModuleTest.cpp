// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The payroll settings row, withholding rows and catalogue that the windows start from, the commission
// switch and the year end.
#include "PayrollFixture.h"

#include "payroll/PayrollSetupDefaults.h"
#include "payroll/engine/PayrollCashAccount.h"
#include "payroll/engine/Payroll_Module.h"
#include "platform/db/DbError.h"

// Exercises the functions that prepare payroll data straight against the database, without opening
// a window. The Ensure functions return true when they had to write defaults and false when they
// found rows, so the tests call them twice to show that a second call adds nothing. Other tests
// cover how the withholding table is split into bracket rows and allowance rows, which commissions
// are picked for the next payroll, the year end reset and the cash account. Each test starts from
// the fixture's fresh company and deletes rows where it needs an empty table.
class PayrollModuleTest : public PayrollTest {};

TEST_P(PayrollModuleTest, ANewCompanyHasTheDefaultSettingsAndSixItems)
{
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Setup]")), 1);
    // False means that nothing was written: the fresh company already has its settings row and its
    // six catalogue items.
    EXPECT_FALSE(Payroll_Module::EnsureSetupRow(db()));
    EXPECT_FALSE(Payroll_Module::EnsureCatalogue(db()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Payroll Items]")), 6);

    // With the row gone the first call writes one and the second finds it, so the values read
    // below are the function's own defaults and not those of the new company.
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Setup]"));
    EXPECT_TRUE(Payroll_Module::EnsureSetupRow(db()));
    EXPECT_FALSE(Payroll_Module::EnsureSetupRow(db()));
    const QSqlRecord r = db().rows(QStringLiteral("SELECT * FROM [Pyrl - Setup]")).first();
    EXPECT_EQ(r.value(QStringLiteral("FIT PAY ACCT")).toString(), QStringLiteral("112000"));
    EXPECT_EQ(r.value(QStringLiteral("WAGES PAY ACCT")).toString(), QStringLiteral("241000"));
    EXPECT_EQ(r.value(QStringLiteral("SUI EXP ACCT")).toString(), QStringLiteral("131000"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("FICASS")).toDouble(), 16.6);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("OTAfter")).toDouble(), 40.0);
    EXPECT_EQ(Money::fromVariant(Database::fromDb(r.value(QStringLiteral("SSWAGEBASE")), ColumnInfo::Kind::Money)),
              Money::fromWhole(65400));
    EXPECT_EQ(r.value(QStringLiteral("PAYALLCOMMISSIONS")).toInt(), 1);
    EXPECT_EQ(r.value(QStringLiteral("CREATE PYRL YN")).toInt(), 0);
    // A locality has no default, and the column stays null instead of holding an empty text.
    EXPECT_TRUE(r.value(QStringLiteral("LocalityName")).isNull());
    EXPECT_EQ(r.value(QStringLiteral("State")).toString(), QStringLiteral("TX"));
}

TEST_P(PayrollModuleTest, AnEmptyCatalogueGetsTheEightDefaultItemsOnce)
{
    // An emptied catalogue is filled with eight items, two more than the six a new company starts
    // with.
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Payroll Items]"));
    EXPECT_TRUE(Payroll_Module::EnsureCatalogue(db()));
    EXPECT_FALSE(Payroll_Module::EnsureCatalogue(db()));
    QStringList ids;
    for (const QSqlRecord& r :
         db().rows(QStringLiteral("SELECT [PyrlItemID], [Default] FROM [Pyrl - Payroll Items] ORDER BY [PyrlItemID]"))) {
        ids << r.value(0).toString();
        // AEIC is written without a default amount, so its column must be null and not zero.
        if (ids.last() == QLatin1String("AEIC")) {
            EXPECT_TRUE(r.value(1).isNull());
        }
    }
    EXPECT_EQ(ids, (QStringList{"401k", "AEIC", "EntExp", "LocalTax", "StateTax", "Tips", "TravExp", "Uniforms"}));
}

TEST_P(PayrollModuleTest, BracketRowsAreNarrowedByPeriodAndStatus)
{
    // This writes one bracket row for 2026 and reports it. That row is counted under All periods
    // with All statuses below, but under neither Weekly nor Married.
    EXPECT_TRUE(Payroll_Module::EnsureBracketRow(db(), 2026));
    EXPECT_FALSE(Payroll_Module::EnsureBracketRow(db(), 2026));
    auto add = [&](const char* period, const char* status, const QVariant& allowance) {
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Status], [OneAllowance], [Year]) VALUES (?, ?, ?, '2026')"),
                  {QString::fromLatin1(period), QString::fromLatin1(status), allowance});
    };
    // A null allowance and a zero allowance both make a bracket row, so one of the three rows
    // added here is given null and the other two zero.
    add("Weekly", "Married", QVariant(QMetaType::fromType<qlonglong>()));
    add("Weekly", "Single", 0);
    add("Monthly", "Married", 0);
    add("Weekly", "", QVariant::fromValue(Money::fromWhole(51)));        // an allowance row
    add("Weekly", "Married", QVariant::fromValue(Money::fromWhole(-5))); // shown nowhere
    // All with All finds four rows: the ensured one and the three with no allowance. Weekly finds
    // its Married and Single rows; Married finds its Weekly and Monthly rows. The text with quotes
    // is passed as a value, so it is merely a period that no row has.
    const struct {
        const char* period;
        const char* status;
        int rows;
    } cases[] = {{"All", "All", 4},     {"Weekly", "All", 2}, {"Weekly", "Married", 1},
                 {"All", "Married", 2}, {"Daily", "All", 0},  {"x' OR '1'='1", "All", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        // BracketRowsSql fills this list with the values its SQL needs, so each case starts with
        // an empty list and hands the same list to the query.
        QVariantList params;
        const QString sql = Payroll_Module::BracketRowsSql(QString::fromLatin1(c.period), QString::fromLatin1(c.status), params);
        EXPECT_EQ(db().rows(sql, params).size(), c.rows);
    }
    // The table has an allowance row, so no defaults come; the negative one is no allowance either.
    EXPECT_FALSE(Payroll_Module::EnsureAllowances(db(), 2026));
    // Only the allowance of 51 is listed: the zero and null ones belong to brackets, and -5
    // belongs to neither kind.
    EXPECT_EQ(db().rows(Payroll_Module::AllowanceRowsSql()).size(), 1);
}

TEST_P(PayrollModuleTest, AnEmptyTableGetsTheEightAllowancesOfTheYear)
{
    EXPECT_TRUE(Payroll_Module::EnsureAllowances(db(), 2026));
    EXPECT_FALSE(Payroll_Module::EnsureAllowances(db(), 2026));
    // The rows are read in the order of their IDs, so the positions checked below rest on the
    // order in which the defaults were written.
    const auto rows = db().rows(QStringLiteral("SELECT [Period], [OneAllowance], [Year], [Status] FROM [Pyrl - Withholding] "
                                               "ORDER BY [Withholding ID]"));
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[2].value(0).toString(), QStringLiteral("Semimonthly"));
    EXPECT_EQ(Money::fromVariant(Database::fromDb(rows[5].value(1), ColumnInfo::Kind::Money)), Money::fromWhole(1350));
    EXPECT_EQ(Money::fromVariant(Database::fromDb(rows[7].value(1), ColumnInfo::Kind::Money)), Money::fromCents(1038));
    EXPECT_EQ(rows[0].value(2).toString(), QStringLiteral("2026"));
    // Allowance rows are no bracket rows.
    QVariantList params;
    EXPECT_TRUE(db().rows(Payroll_Module::BracketRowsSql(QStringLiteral("All"), QStringLiteral("All"), params), params).isEmpty());
}

TEST_P(PayrollModuleTest, UnpaidCommissionsAreSelectedForTheNextPayroll)
{
    // The table is created only where the company lacks it, with just the columns this test uses.
    if (!db().relationExists(QStringLiteral("AR Sales")))
        db().execDdl(QStringLiteral("CREATE TABLE [AR Sales] ([AR SALE Document #] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                    "[AR SALE Commission Paid] SMALLINT DEFAULT 0, [AR SALE Select to Pay] SMALLINT DEFAULT 0)"));
    db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Commission Paid], [AR SALE Select to Pay]) VALUES (0, 0), (1, 0), (0, 0)"));
    // The result is the number of documents newly selected: the two unpaid ones of the three.
    EXPECT_EQ(Payroll_Module::SelectUnpaidCommissions(db()), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select to Pay] = 1 AND [AR SALE Commission Paid] = 0")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select to Pay] = 1 AND [AR SALE Commission Paid] = 1")),
              0);
    // Selected once, a document is not written again; one never marked either way is selected.
    db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Commission Paid], [AR SALE Select to Pay]) VALUES (0, NULL)"));
    EXPECT_EQ(Payroll_Module::SelectUnpaidCommissions(db()), 1);
    EXPECT_EQ(Payroll_Module::SelectUnpaidCommissions(db()), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select to Pay] = 1 AND [AR SALE Commission Paid] = 0")),
              3);
}

TEST_P(PayrollModuleTest, YearEndZeroesTheSevenTotalsOfEveryEmployee)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    addEmployee(QStringLiteral("E2"), QStringLiteral("Bea"));
    // Each of the seven totals gets a value other than zero, and LASTGROSS gets one too, so the
    // check below can tell the totals that must be cleared from a figure that must stay.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 5000000, [YTDFIT] = 1, [YTDSTATETAX] = 2, [YTDLOCAL] = 3, "
                             "[YTDFICA] = 4, [YTDREGHOURS] = 120, [YTDOTHOURS] = 7.5, [LASTGROSS] = 990000"));
    EXPECT_EQ(Payroll_Module::ResetYearToDate(db()).employees, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [YTDGROSS] = 0 AND [YTDFIT] = 0 AND "
                                   "[YTDSTATETAX] = 0 AND [YTDLOCAL] = 0 AND [YTDFICA] = 0 AND [YTDREGHOURS] = 0 AND [YTDOTHOURS] = 0 "
                                   "AND [LASTGROSS] = 990000 AND [PAYTYPE] = 'Salary'")),
              2);
}

// A failure once the totals are written stops the year end with nothing reset.
TEST_P(PayrollModuleTest, YearEndIsAllOrNothing)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    addEmployee(QStringLiteral("E2"), QStringLiteral("Bea"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 100"));
    // The fault is raised at the year end's own fault point, after the totals were written, so
    // both employees' 100 can only come back by a rollback.
    FaultSeam::failAt(Payroll_Module::kYearEndFaultPoint, 1);
    EXPECT_THROW(Payroll_Module::ResetYearToDate(db()), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [YTDGROSS] = 100")), 2);
}

// The pay run's cash account is that of the first settings row, read and kept there alone.
TEST_P(PayrollModuleTest, TheCashAccountIsTheFirstSettingsRows)
{
    PayrollCashAccount::Keep(db(), QStringLiteral("101000"));
    EXPECT_EQ(PayrollCashAccount::Read(db()), QStringLiteral("101000"));
    // The second settings row holds another account, so a read or a write that took the wrong row
    // would show.
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Setup] ([PYRL CASH ACCT]) VALUES ('999000')"));
    EXPECT_EQ(PayrollCashAccount::Read(db()), QStringLiteral("101000"));
    PayrollCashAccount::Keep(db(), QStringLiteral("102000"));
    // The newest row is read directly and must still hold 999000 after Keep changed the first one.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [PYRL CASH ACCT] FROM [Pyrl - Setup] ORDER BY [PYRL Setup ID] DESC LIMIT 1")).toString(),
              QStringLiteral("999000"));
    EXPECT_EQ(PayrollCashAccount::Read(db()), QStringLiteral("102000"));

    db().exec(QStringLiteral("DELETE FROM [Pyrl - Setup]"));
    // Without a settings row Read gives an empty string, and Keep below does not create a row to
    // hold the account.
    EXPECT_EQ(PayrollCashAccount::Read(db()), QString());
    PayrollCashAccount::Keep(db(), QStringLiteral("101000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Setup]")), 0);
}

TORVIK_ON_EVERY_BACKEND(PayrollModuleTest);

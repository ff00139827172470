// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/AccountHistory.h"
#include "ledger/LedgerFixture.h"
#include "ledger/engine/ChartOfAccounts.h"
#include "ledger/engine/PeriodSettings.h"
#include "ledger/engine/TemplateCharts.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/GLPosting.h"
#include "posting/Validation_Module.h"

#include <QSqlRecord>
#include <functional>
#include <thread>

namespace {

// Helpers here write and read the tables through plain SQL, not through the classes under test, so
// a fault in those classes can't hide itself in the check. The chart and the bank records are read
// back in key order as strings, which lets a test compare a whole table in one assertion and so
// notice an extra or missing row as well as a wrong one.
class ChartModules : public LedgerTest {
protected:
    // The bank's number and cash account are left out on purpose: they read back as empty text,
    // and together with the officer Ann they tell a record added here from one that
    // CreateBankCards made.
    void addBank(const QString& id, int nextCheck)
    {
        db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Next Check No], "
                                 "[BANK ACCT Officer]) VALUES (?, 'My bank', ?, 'Ann')"),
                  {id, nextCheck});
    }
    // One string per record, fields parted by bars. A null field and an empty one both come out as
    // nothing between two bars, so a test that has to tell them apart can't use this.
    QStringList banks()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Number], [BANK ACCT Next Check No], "
                                      "[BANK ACCT GL Cash Acct], [BANK ACCT Officer] FROM [BANK Accounts] ORDER BY [BANK ACCT ID]")))
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            r.value(4).toString(), r.value(5).toString());
        return out;
    }
    QStringList chartNumbers()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] ORDER BY [GL COA Account No]")))
            out << r.value(0).toString();
        return out;
    }
    // A placeholder can stand for a value but not for a column name, so the column is put into the
    // statement text. Pass only fixed names from the test itself.
    void setAmount(const QString& account, const QString& column, Money m)
    {
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [%1] = ? WHERE [GL COA Account No] = ?").arg(column),
                  {QVariant::fromValue(m), account});
    }
    // The account numbers the seeded payroll settings and items name.
    QStringList seededAccounts()
    {
        QStringList out;
        const QSqlRecord setup = db().recordOf(QStringLiteral("SELECT * FROM [Pyrl - Setup]"));
        // The account columns are found by the ending of their names, in any letter case, so a
        // further setting of that form is covered without a change here. Settings that are null
        // name no account and are passed over.
        for (int i = 0; i < setup.count(); ++i)
            if (setup.fieldName(i).endsWith(QLatin1String("acct"), Qt::CaseInsensitive) && !setup.isNull(i))
                out << setup.value(i).toString();
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [Account] FROM [Pyrl - Payroll Items]")))
            out << r.value(0).toString();
        // Several settings and items may name the same account; each number is checked once.
        out.removeDuplicates();
        return out;
    }
};

TEST_P(ChartModules, EveryTemplateHoldsTheSeededAccountsAsPostableAccounts)
{
    const QStringList seeded = seededAccounts();
    // With an empty list the account loop below would check nothing and the test would still pass.
    ASSERT_GE(seeded.size(), 10);
    int templates = 0;
    for (const QString& type : TemplateCharts::BusinessTypes()) {
        const QStringList industries = TemplateCharts::Industries(db(), type);
        EXPECT_GE(industries.size(), 3) << type.toStdString();
        for (const QString& industry : industries) {
            SCOPED_TRACE((industry + QStringLiteral(" - ") + type).toStdString());
            // Templates are stored under names such as 'Retail - C Corp'. Cutting off only the
            // dash and the type would leave "Retail " with a space at its end.
            EXPECT_FALSE(industry.endsWith(QLatin1Char(' ')));
            // Emptied before each load, so that an account found afterwards can't be left over
            // from the template before.
            db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
            const TemplateCharts::LoadResult r = TemplateCharts::Load(db(), industry, type);
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            EXPECT_GE(r.accounts, 80);
            // Reached only after a successful load, because the ASSERT above leaves the test on
            // failure.
            ++templates;
            for (const QString& account : seeded)
                EXPECT_TRUE(Validation_Module::ValidAccount(db(), account)) << account.toStdString();
            // Six-digit numbers, every account with a known type and side.
            for (const QSqlRecord& row : db().rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Asset Type], [GL COA Balance Type] "
                                                                  "FROM [GL Chart Of Accounts]"))) {
                EXPECT_EQ(row.value(0).toString().size(), 6);
                EXPECT_TRUE(ChartOfAccounts::AccountTypes().contains(row.value(1).toString())) << row.value(1).toString().toStdString();
                EXPECT_TRUE(ChartOfAccounts::BalanceTypes().contains(row.value(2).toString()));
            }
        }
    }
    // Guards the loops themselves: if no business types were listed, none of the checks inside
    // would run.
    EXPECT_GE(templates, 9);
}

// The settings are checked by the type and name of the account they point at, not by its number,
// so a template is free to number its accounts in its own way.
TEST_P(ChartModules, EveryTemplatePointsThePayrollSettingsAtAccountsOfTheirKind)
{
    // The check below joins the chart to the settings row. Without a row the join would find
    // nothing for any column, so one is added if the seed has none.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Setup]")).toInt() == 0)
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Setup] ([PYRL CASH ACCT]) VALUES ('131000')"));
    // Each pair is a settings column and the "type|name" its account must have. Columns may share
    // one kind: the three payroll tax expenses all expect Payroll Tax Expense, and the four wage
    // expenses all expect Salaries and Wages.
    const std::pair<const char*, const char*> kinds[] = {
        {"PYRL CASH ACCT", "Cash|Cash - Payroll Checking"},
        {"FIT PAY ACCT", "Taxes Payable|Federal Income Tax Withheld"},
        {"FICA PAY ACCT", "Taxes Payable|FICA Payable"},
        {"SUI PAY ACCT", "Taxes Payable|SUI Payable"},
        {"FUTA PAY ACCT", "Taxes Payable|FUTA Payable"},
        {"FICA EXP ACCT", "Expense|Payroll Tax Expense"},
        {"SUI EXP ACCT", "Expense|Payroll Tax Expense"},
        {"FUTA EXP ACCT", "Expense|Payroll Tax Expense"},
        {"SALES EXP ACCT", "Expense|Salaries and Wages"},
        {"OFFICE EXP ACCT", "Expense|Salaries and Wages"},
        {"WHSE EXP ACCT", "Expense|Salaries and Wages"},
        {"PROD EXP ACCT", "Expense|Salaries and Wages"},
        {"WAGES PAY ACCT", "Other Current Liabilities|Wages Payable"},
    };
    for (const QString& type : TemplateCharts::BusinessTypes())
        for (const QString& industry : TemplateCharts::Industries(db(), type)) {
            SCOPED_TRACE((industry + QStringLiteral(" - ") + type).toStdString());
            db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
            ASSERT_TRUE(TemplateCharts::Load(db(), industry, type).ok);
            for (const auto& [column, kind] : kinds) {
                // The join yields a row only if the setting holds a number that is in the chart
                // just loaded. An empty setting, or one still naming an account of another chart,
                // therefore can't match the expected kind.
                const QSqlRecord a = db().recordOf(
                    QStringLiteral("SELECT a.[GL COA Asset Type], a.[GL COA Account Name] FROM [GL Chart Of Accounts] a "
                                   "JOIN [Pyrl - Setup] s ON s.[%1] = a.[GL COA Account No]")
                        .arg(QLatin1String(column)));
                EXPECT_EQ(a.value(0).toString() + QLatin1Char('|') + a.value(1).toString(), QString::fromLatin1(kind)) << column;
            }
        }

    // A chart without such an account leaves the setting empty, for the pay run to ask for.
    db().exec(QStringLiteral("DELETE FROM [GL Industry Chart Of Accounts] WHERE [GL COA Industry] = 'Retail - C Corp' "
                             "AND [GL COA Account Name] = 'FUTA Payable'"));
    db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
    // The row taken out above belongs to the stored template, so this load builds a Retail chart
    // with no FUTA Payable account in it.
    ASSERT_TRUE(TemplateCharts::Load(db(), QStringLiteral("Retail"), QStringLiteral("C Corp")).ok);
    // The loads in the loop had filled this column. Null shows that the load clears a setting it
    // finds no account for, and doesn't leave the number from the earlier chart standing.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [FUTA PAY ACCT] FROM [Pyrl - Setup]")).isNull());
}

TEST_P(ChartModules, IndustriesAreListedOnlyForTheirBusinessType)
{
    // One account row is enough to make a template exist: the text before the dash is the
    // industry, the text after it the business type.
    db().exec(QStringLiteral("INSERT INTO [GL Industry Chart Of Accounts] ([GL COA Industry], [GL COA Account No]) "
                             "VALUES ('Beekeeping - Partnership', '111000')"));
    EXPECT_TRUE(TemplateCharts::Industries(db(), QStringLiteral("Partnership")).contains(QStringLiteral("Beekeeping")));
    EXPECT_FALSE(TemplateCharts::Industries(db(), QStringLiteral("S Corp")).contains(QStringLiteral("Beekeeping")));
    // Shows that the S Corp list has entries at all; an empty list would also pass the line above.
    EXPECT_TRUE(TemplateCharts::Industries(db(), QStringLiteral("S Corp")).contains(QStringLiteral("Retail")));
}

TEST_P(ChartModules, LoadReplacesTheChartWithZeroAmountsAndTiesTheBankRecords)
{
    addBank(QStringLiteral("111000"), 1234); // a cash account of the template: kept as it is
    addBank(QStringLiteral("555555"), 7);    // no account of the new chart: removed
    // The spaces around the name are deliberate: the load must trim them and still find the Retail
    // template.
    const TemplateCharts::LoadResult r = TemplateCharts::Load(db(), QStringLiteral("  Retail "), QStringLiteral("S Corp"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    EXPECT_FALSE(chartNumbers().contains(QStringLiteral("210000"))); // of the old chart only
    // The reported number equals the rows now in the table, so accounts of the old chart can't
    // have stayed beside the new ones unnoticed.
    EXPECT_EQ(r.accounts, count(QStringLiteral("GL Chart Of Accounts")));
    QStringList nonZero;
    for (const QSqlRecord& row : db().rows(QStringLiteral("SELECT * FROM [GL Chart Of Accounts]")))
        for (int i = 0; i < row.count(); ++i) {
            const QString f = row.fieldName(i);
            // Columns are picked by the ending of their names, so every amount, balance and
            // inactive flag is looked at without listing them. Null counts as a failure too: a new
            // account must hold a stored zero, not an unset amount.
            if ((f.endsWith(QLatin1String("amt"), Qt::CaseInsensitive) || f.endsWith(QLatin1String("balance"), Qt::CaseInsensitive)
                 || f.endsWith(QLatin1String("inactive yn"), Qt::CaseInsensitive))
                && (row.isNull(i) || row.value(i).toLongLong() != 0))
                nonZero << row.value(0).toString() + QLatin1Char(' ') + f;
        }
    EXPECT_TRUE(nonZero.isEmpty()) << nonZero.join(QLatin1Char(',')).toStdString();

    // The template has four cash accounts. 111000 already had a record, which keeps its check
    // number 1234 and its empty fields. The other three get a record named after the account, with
    // next check 0 and the account itself as cash account. 555555 is gone.
    EXPECT_EQ(banks(), (QStringList{"111000|My bank||1234||Ann", "112000|Cash - Payroll Checking|0|0|112000|",
                                    "113000|Cash - Savings|0|0|113000|", "114000|Petty Cash|0|0|114000|"}));
    // Four cash accounts less the one that already had a record.
    EXPECT_EQ(r.banks.created, 3);
    EXPECT_EQ(r.banks.removed, 1);
}

TEST_P(ChartModules, CreateBankCardsWithoutCashAccountsOnlyRemovesUntiedRecords)
{
    // No account is of type Cash any more, so there is nothing to create a bank record for.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Asset Type] = 'Other Current Assets'"));
    addBank(QStringLiteral("120000"), 5); // an account of the chart, though not a cash account: kept
    addBank(QStringLiteral("999999"), 5);
    const TemplateCharts::BankCards b = TemplateCharts::CreateBankCards(db());
    EXPECT_EQ(b.created, 0);
    EXPECT_EQ(b.removed, 1);
    // A record is removed when its account is missing from the chart, not when the account is of
    // another type. That is why 120000 stays although it is now Other Current Assets.
    EXPECT_EQ(banks(), QStringList{"120000|My bank||5||Ann"});
}

// Each case sets up a single reason for refusal, checks that nothing was replaced, and then takes
// the reason away again.
TEST_P(ChartModules, GuardRefusesWhileAnyAmountIsNonZeroOrAnyLedgerLineExists)
{
    struct Case {
        const char* what;
        const char* column; // null: a ledger line instead
        double amount;
    };
    // The amounts are chosen to catch a careless test of the balances: a single cent must not be
    // rounded away, and negative amounts must count as much as positive ones, so neither a sum nor
    // a "greater than zero" would do.
    const Case cases[] = {
        {"a cent in a current period", "GL COA CY Period 3 Amt", 0.01},
        {"a negative current period", "GL COA CY Period 13 Amt", -25},
        {"a beginning amount", "GL COA CY Beginning Amt", 10},
        {"a running balance", "GL COA Account Balance", -1},
        {"a budget", "GL COA BUD Period 1 Amt", 100},
        {"a ledger line with zero balances", nullptr, 0},
    };
    const QStringList before = chartNumbers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.column) {
            setAmount(QStringLiteral("600000"), QString::fromLatin1(c.column), usd(c.amount));
        } else {
            // The line is written without amounts and without going through GLPosting, so all
            // balances stay zero and only the line's existence can cause the refusal.
            const int entry = addHeader();
            db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account]) VALUES (?, '600000')"),
                      {entry});
        }
        EXPECT_FALSE(TemplateCharts::MayReplaceChart(db()));
        const TemplateCharts::LoadResult r = TemplateCharts::Load(db(), QStringLiteral("Retail"), QStringLiteral("C Corp"));
        EXPECT_FALSE(r.ok);
        // Tells this outcome from an unknown template, where ok is false as well but refused stays
        // false.
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.message, QStringLiteral("One or more accounts have current balances and can not be deleted."));
        EXPECT_EQ(chartNumbers(), before);
        // Back to a clean chart for the next case.
        if (c.column)
            setAmount(QStringLiteral("600000"), QString::fromLatin1(c.column), Money());
        else
            db().exec(QStringLiteral("DELETE FROM [GL Transaction]"));
        // If the guard were still shut here, the next case could be refused for the reason of this
        // one. After the ledger-line case only the header is deleted, so this also depends on a
        // line no longer counting once its header is gone.
        EXPECT_TRUE(TemplateCharts::MayReplaceChart(db()));
    }
}

TEST_P(ChartModules, AFailedLoadLeavesTheOldChartAndBanks)
{
    // This account is in neither chart, so a load that ran to its end would have removed the
    // record. Finding it afterwards shows that the bank records were left as they were.
    addBank(QStringLiteral("777777"), 3);
    // The bank records cannot be tied (the cash-account view is gone): the load fails part-way.
    db().exec(QStringLiteral("DROP VIEW [projGLCOACash]"));
    // A database error leaves Load as an exception. It is not turned into a LoadResult, so callers
    // need to handle both.
    EXPECT_THROW(TemplateCharts::Load(db(), QStringLiteral("Retail"), QStringLiteral("C Corp")), DbError);
    // The full account list of the fixture. The load replaces the chart as one unit: when a later
    // step fails, the old accounts must be back and none of the new ones may remain.
    EXPECT_EQ(chartNumbers(), (QStringList{"100000", "110000", "120000", "210000", "400000", "410000", "600000"}));
    EXPECT_EQ(banks(), QStringList{"777777|My bank||3||Ann"});
}

TEST_P(ChartModules, AnUnknownTemplateChangesNothing)
{
    const TemplateCharts::LoadResult r = TemplateCharts::Load(db(), QStringLiteral("Rocketry"), QStringLiteral("C Corp"));
    EXPECT_FALSE(r.ok);
    // Not found is neither a success nor a refusal by the guard, so a caller can tell the two
    // failures apart.
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(chartNumbers().size(), 7);
}

TEST_P(ChartModules, DeleteIsRefusedWhileAnythingNamesTheAccount)
{
    // Every case has an account of its own, so what one case arranges can't cause the refusal in
    // another and nothing has to be undone between them.
    struct Case {
        const char* what;
        const char* account;
        // Run just before the delete, so the reason for the refusal exists only from that case
        // onwards.
        std::function<void()> arrange;
        const char* refusalStarts; // null: deleted
    };
    addAccount(QStringLiteral("610000"), QStringLiteral("Rent"), QStringLiteral("Expense"), QStringLiteral("Debit"));
    addAccount(QStringLiteral("620000"), QStringLiteral("Phone"), QStringLiteral("Expense"), QStringLiteral("Debit"));
    addAccount(QStringLiteral("111500"), QStringLiteral("Checking"), QStringLiteral("Cash"), QStringLiteral("Debit"));
    addAccount(QStringLiteral("630000"), QStringLiteral("Fees"), QStringLiteral("Expense"), QStringLiteral("Debit"));
    // The expected texts differ per case, which proves that the refusal came from the intended
    // check. 110000 needs no arranging because the payroll settings already name it, and 630000 is
    // the counterpart that nothing names and that must really go.
    const Case cases[] = {
        {"a prior-year amount", "400000", [&] { setAmount(QStringLiteral("400000"), QStringLiteral("GL COA PY Period 4 Amt"), usd(-3)); },
         "The account carries amounts"},
        {"a ledger line", "410000",
         [&] {
             const int e = addHeader();
             db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account]) VALUES (?, '410000')"),
                       {e});
         },
         "The account has ledger entries"},
        {"a staged line", "610000",
         [&] {
             const int e = addHeader(QStringLiteral("INV 2"));
             db().exec(QStringLiteral("INSERT INTO [GL Work Detail] ([GW TRANSD Number], [GW TRANSD Account]) VALUES (?, '610000')"), {e});
         },
         "The account has ledger lines waiting"},
        {"a bank record", "111500", [&] { addBank(QStringLiteral("111500"), 1); }, "The account is a bank account"},
        {"the payroll settings", "110000", [] {}, "The account is named in the settings [Pyrl - Setup]"},
        {"the company settings", "620000",
         [&] { db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Sales Misc Acct] = '620000'")); },
         "The account is named in the settings [SYS Company]"},
        {"nothing", "630000", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // DeleteAccount answers with text: an empty string means the account was deleted, anything
        // else is the reason it was kept.
        const QString refusal = ChartOfAccounts::DeleteAccount(db(), QString::fromLatin1(c.account));
        if (c.refusalStarts) {
            // Only the opening words are compared, so the rest of the message may say more.
            EXPECT_TRUE(refusal.startsWith(QString::fromLatin1(c.refusalStarts))) << refusal.toStdString();
            EXPECT_TRUE(chartNumbers().contains(QString::fromLatin1(c.account)));
        } else {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            EXPECT_FALSE(chartNumbers().contains(QString::fromLatin1(c.account)));
        }
    }
}

// The statements here bypass ChartOfAccounts, so its checks can't be what stops them. The refusal
// must come from the database layer and arrive as a DbError.
TEST_P(ChartModules, ARenumberOrDeleteWrittenStraightToTheChartIsRefusedWhileTheAccountIsInUse)
{
    addAccount(QStringLiteral("630000"), QStringLiteral("Fees"), QStringLiteral("Expense"), QStringLiteral("Debit"));
    addAccount(QStringLiteral("640000"), QStringLiteral("Dues"), QStringLiteral("Expense"), QStringLiteral("Debit"));
    GLPosting p(GLPosting::Condense::None); // debit and credit cancel out: lines, and no balance
    p.debit(QStringLiteral("630000"), usd(10));
    p.credit(QStringLiteral("630000"), usd(10));
    ASSERT_TRUE(p.post(db(), addHeader(), QDate(2024, 3, 15)));
    // This entry leaves 110000 with a balance of 5, as a counterpart to 630000, which has lines
    // but no balance.
    GLPosting cash;
    cash.debit(QStringLiteral("110000"), usd(5));
    cash.credit(QStringLiteral("120000"), usd(5));
    ASSERT_TRUE(cash.post(db(), addHeader(QStringLiteral("INV 2")), QDate(2024, 3, 15)));
    // 10 debit less 10 credit is zero, so the refusals for 630000 below rest on its ledger lines
    // and not on an amount.
    EXPECT_EQ(amount(QStringLiteral("630000")), Money());
    for (const char* sql : {"UPDATE [GL Chart Of Accounts] SET [GL COA Account No] = '639999' WHERE [GL COA Account No] = '630000'",
                            "DELETE FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '630000'",
                            "DELETE FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '110000'"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db().exec(QString::fromLatin1(sql)), DbError);
    }
    EXPECT_TRUE(chartNumbers().contains(QStringLiteral("630000")));
    // An account nothing names is renamed and deleted as before; so is a change of its other columns.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Name] = 'Fees paid' WHERE [GL COA Account No] = '630000'"));
    // exec returns the number of rows changed; 1 means that the renumber found its account and was
    // let through.
    EXPECT_EQ(db().exec(
                  QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account No] = '649999' WHERE [GL COA Account No] = '640000'")),
              1);
    EXPECT_TRUE(ChartOfAccounts::DeleteAccount(db(), QStringLiteral("649999")).isEmpty());
    EXPECT_FALSE(chartNumbers().contains(QStringLiteral("649999")));
}

// A posting still open on another workstation holds the account: the delete or renumber waits for it and
// is then refused. (On SQLite the write lock keeps them apart already.)
class ChartRaces : public ChartModules {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the account added below needs the database it
        // prepares.
        ChartModules::SetUp();
        // GTEST_SKIP returns from SetUp, so the account below isn't added, and GoogleTest then
        // doesn't run the test body.
        if (GetParam() != Backend::PostgreSQL)
            GTEST_SKIP() << "needs a server";
        addAccount(QStringLiteral("630000"), QStringLiteral("Fees"), QStringLiteral("Expense"), QStringLiteral("Debit"));
    }

    // Posts to 630000 on a second connection and keeps its transaction open while `change` runs on a
    // third; commits once `change` waits for a lock. The outcome of `change`, or its error's text.
    QString raceWithOpenPosting(const std::function<QString(Database&)>& change)
    {
        // The first function does the work that is held open, the second is the change that has to
        // wait for it. Each gets the connection it must use; going through db() inside either
        // would take the work out of its transaction.
        return raceWithOpenWork(
            [this](Database& poster) {
                GLPosting p;
                p.debit(QStringLiteral("630000"), usd(10));
                p.credit(QStringLiteral("110000"), usd(10));
                // The header is given the poster's connection as well, so header and lines belong
                // to the same open transaction and become visible together at its commit.
                EXPECT_TRUE(p.post(poster, addHeader(QStringLiteral("INV 9"), QDate(2024, 3, 15), &poster), QDate(2024, 3, 15)));
            },
            change);
    }
};

// The ledger settings window writes the fiscal dates the periods are placed by: held as the periods
// window holds them, the write waits for the posting in flight.
TEST_P(ChartRaces, AFiscalDateWrittenOutsideThePeriodsWindowWaitsForTheOpenPosting)
{
    const QString outcome = raceWithOpenPosting([](Database& d) {
        // The date is written inside WriteHeld, whose callback may start only once the open
        // posting is out of the way.
        PeriodSettings::WriteHeld(d, [&d] {
            d.exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal End Date] = ?"), {QDate(2024, 12, 30)});
        });
        // A session that has done its statements but not committed shows as 'idle in transaction',
        // which is the state of the held posting. The session asking is busy with this query and
        // so doesn't count itself. A count of zero therefore means the posting had ended before
        // the write was through.
        const bool postingOpen = d.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                         "AND state = 'idle in transaction'"))
                                     .toInt()
                                 > 0;
        return postingOpen ? QStringLiteral("written beside the open posting") : QStringLiteral("waited");
    });
    EXPECT_EQ(outcome.toStdString(), "waited");
    // The write was delayed, not dropped: the new date is stored once the posting has committed.
    EXPECT_EQ(PeriodSettings::Load(db()).fiscalEnd, QDate(2024, 12, 30));

    // Nothing is written when the write fails.
    EXPECT_THROW(PeriodSettings::WriteHeld(db(),
                                           [this] {
                                               db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal End Date] = ?"),
                                                         {QDate(2025, 1, 30)});
                                               // Thrown after the update has run, so the unchanged
                                               // date below shows that WriteHeld takes the update
                                               // back and passes the error on.
                                               throw DbError(DbError::Kind::Other, QStringLiteral("cut off"));
                                           }),
                 DbError);
    EXPECT_EQ(PeriodSettings::Load(db()).fiscalEnd, QDate(2024, 12, 30));
}

TEST_P(ChartRaces, DeleteWaitsForTheOpenPostingAndIsRefused)
{
    const QString outcome = raceWithOpenPosting([](Database& d) { return ChartOfAccounts::DeleteAccount(d, QStringLiteral("630000")); });
    // The account had no amounts before the posting. This reason can be given only if the delete
    // looked at the account after the posting's commit, and not at what it held when the delete
    // began.
    EXPECT_TRUE(outcome.startsWith(QStringLiteral("The account carries amounts"))) << outcome.toStdString();
    EXPECT_TRUE(chartNumbers().contains(QStringLiteral("630000")));
    // The posting itself must come through whole: its debit of 10 is on the account.
    EXPECT_EQ(amount(QStringLiteral("630000")), usd(10));
}

TEST_P(ChartRaces, RenumberWaitsForTheOpenPostingAndIsRefused)
{
    // The test the chart window makes, then the window's write of the new number.
    const QString outcome = raceWithOpenPosting([](Database& d) {
        // The check and the write run on the same connection, one after the other. An empty answer
        // means that the number may be changed.
        const QString refusal = ChartOfAccounts::RenumberRefusal(d, QStringLiteral("630000"));
        if (!refusal.isEmpty())
            return refusal;
        d.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account No] = '639999' WHERE [GL COA Account No] = '630000'"));
        return QString();
    });
    // The outcome may be the refusal or the text of an error thrown by the update, so the words
    // are looked for anywhere in it.
    EXPECT_TRUE(outcome.contains(QStringLiteral("its number can not be changed"))) << outcome.toStdString();
    EXPECT_TRUE(chartNumbers().contains(QStringLiteral("630000")));
    // The one debit line still names the old number, so no ledger line has lost its account.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = '630000'")).toInt(), 1);
}

TEST_P(ChartModules, HistoryListsEveryPostedLineAndAddsUpToTheBalance)
{
    // Without condensing, the two equal debits stay two lines, which the count of three below
    // depends on.
    GLPosting lines(GLPosting::Condense::None);
    lines.debit(QStringLiteral("600000"), usd(50));
    lines.debit(QStringLiteral("600000"), usd(50)); // the same line twice in one entry
    lines.credit(QStringLiteral("110000"), usd(100));
    ASSERT_TRUE(lines.post(db(), addHeader(QStringLiteral("INV 1")), QDate(2024, 2, 10)));
    GLPosting refund;
    refund.debit(QStringLiteral("110000"), usd(30));
    refund.credit(QStringLiteral("600000"), usd(30));
    ASSERT_TRUE(refund.post(db(), addHeader(QStringLiteral("INV 2"), QDate(2024, 1, 5)), QDate(2024, 1, 5)));
    // An entry not posted yet is no history.
    const int draft = db().insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Posted YN]) "
                                                          "VALUES ('GL 9', 0) RETURNING [GL TRANS Number]"))
                          .toInt();
    // The large amount on the draft would show at once: counting it would give four lines and a
    // net far from 70.
    db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount]) "
                             "VALUES (?, '600000', ?)"),
              {draft, QVariant::fromValue(usd(999))});

    const QList<AccountHistory::Line> history = AccountHistory::Lines(db(), QStringLiteral("600000"));
    ASSERT_EQ(history.size(), 3);
    Money net;
    for (const auto& l : history)
        net += l.debit - l.credit;
    // The net is 50 + 50 - 30 = 70. It is held against the balance stored on the account, the
    // balance worked out by ComputedBalance and the fixed figure, so two of them can't be wrong in
    // the same way unnoticed.
    EXPECT_EQ(net, amount(QStringLiteral("600000")));
    EXPECT_EQ(net, ChartOfAccounts::ComputedBalance(db(), QStringLiteral("600000")));
    EXPECT_EQ(net, usd(70));

    // The last argument chooses the column to sort by. Column 4 is the date: the refund was posted
    // second but is dated 5 January, so it comes before the entry of 10 February.
    const auto byDate = AccountHistory::Lines(db(), QStringLiteral("600000"), 4);
    EXPECT_EQ(byDate.first().date, QDate(2024, 1, 5));
    // Column 5 is the debit, in rising order. The refund line has only a credit, so its debit of
    // zero comes first and a 50 of INV 1 comes last.
    const auto byDebit = AccountHistory::Lines(db(), QStringLiteral("600000"), 5);
    EXPECT_EQ(byDebit.first().debit, Money());
    EXPECT_EQ(byDebit.last().documentNo, QStringLiteral("INV 1"));
}

TEST_P(ChartModules, PeriodSaveWritesOnlyWhatChanged)
{
    // Kept untouched beside the edited copy, because Save compares the two to find out what the
    // user changed.
    PeriodSettings before = PeriodSettings::Load(db());
    ASSERT_TRUE(before.stored);
    PeriodSettings edited = before;
    edited.closed[2] = true;
    // The lists count from zero, so index 12 is the thirteenth period's start.
    edited.starts[12] = QDate(2024, 12, 20);
    // Another workstation changes the fiscal year meanwhile.
    auto other = company_->openSecondConnection();
    // The edited copy still carries the old fiscal year. If Save wrote every field, it would
    // overwrite 2031 with that old value.
    other->exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Year] = '2031'"));

    // Two values differ between the copies, one closed flag and one start date, and Save returns
    // the number it wrote.
    EXPECT_EQ(PeriodSettings::Save(db(), before, edited), 2);
    const PeriodSettings after = PeriodSettings::Load(db());
    EXPECT_TRUE(after.closed[2]);
    EXPECT_EQ(after.starts[12], QDate(2024, 12, 20));
    EXPECT_EQ(after.fiscalYear, QStringLiteral("2031"));
    EXPECT_EQ(after.starts, edited.starts);
    // Equal copies hold no difference, so nothing is written.
    EXPECT_EQ(PeriodSettings::Save(db(), after, after), 0);
}

TEST_P(ChartModules, PeriodSaveAddsTheCompanyRowWhenThereIsNone)
{
    db().exec(QStringLiteral("DELETE FROM [SYS Company]"));
    // Loading must work without a company row; stored is then false, which tells an absent row
    // from one with empty settings.
    const PeriodSettings none = PeriodSettings::Load(db());
    EXPECT_FALSE(none.stored);
    PeriodSettings edited = none;
    edited.fiscalStart = QDate(2025, 1, 1);
    edited.distType = QStringLiteral("Yearly");
    edited.starts[0] = QDate(2025, 1, 1);
    // There is no row to update, so Save has to add one that holds the edited values.
    PeriodSettings::Save(db(), none, edited);
    const PeriodSettings after = PeriodSettings::Load(db());
    EXPECT_TRUE(after.stored);
    EXPECT_EQ(after.fiscalStart, QDate(2025, 1, 1));
    EXPECT_EQ(after.distType, QStringLiteral("Yearly"));
    EXPECT_EQ(after.starts[0], QDate(2025, 1, 1));
}

} // namespace

// A TEST_P suite runs only when it is instantiated with parameters, here the backends that
// GetParam() returns.
TORVIK_ON_EVERY_BACKEND(ChartModules);
// Needs its own line although it derives from ChartModules, because GoogleTest instantiates by
// suite name. The ChartModules tests aren't repeated under this suite, and on backends other than
// PostgreSQL SetUp skips its tests.
TORVIK_ON_EVERY_BACKEND(ChartRaces);

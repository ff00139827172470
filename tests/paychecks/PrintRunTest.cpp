// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaychecksFixture.h"

#include "payroll/engine/PayrollLedgerEntry.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"

#include <gtest/gtest.h>

using PayrollCheckRun::Result;

// Follows one confirmed run of two checks through the tables it writes: the report table while it
// is shown, then register, bank, payments, employee totals and ledger. Money columns read as raw
// text are in ten-thousandths, so 7918500 is 791.85; the ledger lines come out of entryLines
// already formatted.
TEST_P(PaychecksTest, ConfirmedRunNumbersPaysPostsAndAddsToYearToDate)
{
    // Filled inside the hook and compared after Print returns, because the report table is gone by
    // then. A run that never showed its checks would leave the list empty and fail the comparison.
    QStringList reportRows;
    PayrollCheckRun::Hooks hooks = answering(true);
    // While the checks are shown, the report table holds one row per check with its own words and address.
    hooks.showChecks = [&] {
        reportRows = texts(
            QStringLiteral("SELECT [CHECKNUMBER], [NAME], [SS#], [YTDGROSS], [BankName], [BankAddress], [EMPAddress], [TextPay] "
                           "FROM [rptManualCheck] ORDER BY [CHECKNUMBER]"));
    };
    {
        MessageScript s;
        // The two messages of a computer run come in this order. The closing one starts with a
        // space here, while a manual run's has none, so the texts are not interchangeable.
        s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral(" Payroll Transactions Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        // The checks below read what a posted run has written, so the test stops here on another
        // result.
        ASSERT_EQ(PayrollPrintChecks::Print(db(), computerRun(), hooks), Result::Posted);
    }
    // The year-to-date printed is that of the year's checks in the register (the stored totals of the
    // fixture have no checks behind them): each check its own.
    EXPECT_EQ(reportRows,
              (QStringList{"1000 Ann Lee 123-45-E1 10001000 First Bank 1 Main St Bergen NY 10001 USA 5 Elm Rd Oslo NY 10002 USA "
                           "Seven Hundred Ninety One and 85/100",
                           "1001 Bo Berg 123-45-E2 5000000 First Bank 1 Main St Bergen NY 10001 USA 5 Elm Rd Oslo NY 10002 USA "
                           "Four Hundred Thirty  and 87/100"}));
    // The report table lives no longer than the run: the hook could read it, and after Print it
    // must be gone.
    EXPECT_FALSE(db().relationExists(QStringLiteral("rptManualCheck")));

    // Numbers follow the order of the register rows, the first check taking the bank's 1000 and
    // the second 1001. CHECKDATE is the date given to the run, 2026-05-15, not the 2026-05-14 that
    // ends up in LASTDATE.
    EXPECT_EQ(texts(QStringLiteral("SELECT [ID], [CHECKNUMBER], [CHECKTYPE], [CHECKDATE], [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
              (QStringList{QStringLiteral("%1 1000 Computer 2026-05-15 1").arg(check1),
                           QStringLiteral("%1 1001 Computer 2026-05-15 1").arg(check2)}));
    // The bank moves on by the number of checks: 1000 plus two is 1002, the first number not yet
    // used.
    EXPECT_EQ(count(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'")), 1002);
    // A posted payment carries the net pay and the run's date. For E1 that is 791.85 against a
    // gross of 1000.10. An undone run leaves other values in the same columns, as UndoneRunTest
    // shows.
    EXPECT_EQ(texts(
                  QStringLiteral("SELECT [AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], [AP PAY Transaction Date], [AP PAY Amount], "
                                 "[AP PAY Bank Account], [AP PAY Status], [AP PAY Void], [AP PAY Notes], [AP PAY Posted YN] "
                                 "FROM [AP Payment Header] ORDER BY [AP PAY Check No]")),
              (QStringList{"Payroll 1000 E1 2026-05-15 7918500 1010 Posted 0 Paid through payroll. 1",
                           "Payroll 1001 E2 2026-05-15 4308700 1010 Posted 0 Paid through payroll. 1"}));
    // The register of used check numbers holds the run's checks.
    EXPECT_EQ(texts(QStringLiteral("SELECT [Check No], [Bank] FROM [Payment Numbers] ORDER BY [Check No]")),
              (QStringList{"1000 1010", "1001 1010"}));

    // Year to date adds exactly the register amounts; E2's federal tax counts although E2 is not subject to it.
    EXPECT_EQ(texts(QStringLiteral(
                  "SELECT [EMP ID], [YTDGROSS], [YTDFIT], [YTDFICA], [YTDSTATETAX], [YTDLOCAL], [YTDREGHOURS], [YTDOTHOURS], [LASTDATE] "
                  "FROM [Pyrl - Employee Data] ORDER BY [EMP ID]")),
              (QStringList{"E1 30001000 3000000 1882500 200000 0 120 2.5 2026-05-14",
                           "E2 25000000 2500000 1691300 0 0 120 2.5 2026-05-14"}));
    // Only the sale whose commission one of these checks pays is marked; INV-2 must stay unpaid.
    EXPECT_EQ(texts(QStringLiteral("SELECT [AR SALE Ext Document #], [AR SALE Commission Paid] FROM [AR Sales] ORDER BY 1")),
              (QStringList{"INV-1 1", "INV-2 0"}));

    // One entry, each check netted per account, then summed per account.
    const QSqlRecord header = db().recordOf(
        QStringLiteral("SELECT [GL TRANS Number], [GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                       "[GL TRANS Description], [GL TRANS Reference], [GL TRANS Amount], [GL TRANS Posted YN] "
                       "FROM [GL Transaction]"));
    // An empty record has no values to read, so the test stops before the fields are taken by
    // position.
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.value(1).toString(), "Pyrl-1");
    EXPECT_EQ(header.value(2).toString(), "Payroll");
    EXPECT_EQ(header.value(4).toString(), "Payroll Entry");
    EXPECT_EQ(header.value(5).toString(), "Payroll Entry");
    // The header's amount is the total of the debit lines: 57.38 + 12.00 + 40.50 + 25.00 + 1000.10
    // + 100.00 + 400.00 = 1634.98. The credits come to the same sum.
    EXPECT_EQ(Money::fromVariant(header.value(6)), $("1634.98"));
    EXPECT_EQ(header.value(7).toInt(), 1);
    // The entry's number ties the header to its lines, here and in the detail kept for voids.
    const int entry = header.value(0).toInt();
    // Each line sums both checks. Account 1010 is credited 791.85 + 430.87 = 1222.72, and 2110
    // 100.00 + 50.00 = 150.00. The wage lines stay apart because the employees' departments use
    // different accounts: 1000.10 in 6000 and 400.00 in 6010, where E2's 100.00 bonus goes to 6300
    // instead.
    EXPECT_EQ(entryLines(entry),
              (QStringList{"6100 57.38 0.00", "6110 12.00 0.00", "6120 40.50 0.00", "2100 0.00 114.76", "2110 0.00 150.00",
                           "2120 0.00 12.00", "2130 0.00 40.50", "1010 0.00 1222.72", "2200 0.00 75.00", "6200 25.00 0.00",
                           "2140 0.00 20.00", "6000 1000.10 0.00", "6300 100.00 0.00", "6010 400.00 0.00"}));
    // Balances are signed, with debits positive: a payable or the bank goes negative when
    // credited, an expense goes positive.
    EXPECT_EQ(balance(QStringLiteral("2100")), -$("114.76"));
    EXPECT_EQ(balance(QStringLiteral("6000")), $("1000.10"));
    EXPECT_EQ(balance(QStringLiteral("6010")), $("400.00"));
    EXPECT_EQ(balance(QStringLiteral("1010")), -$("1222.72"));

    // Every line of every check is kept for voids: eight fixed lines, its four item lines, the wage line.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM [Pyrl - GL Trans Detail Work] WHERE [CheckNumber] = 1000 AND [GL TRANSD Number] = ?"),
                    {entry}),
              13);
    // The second check has the same eight fixed lines, one item line for its bonus and the wage
    // line, ten in all. The lines are kept per check, not summed as in the entry, since a void
    // must reverse one check alone.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM [Pyrl - GL Trans Detail Work] WHERE [CheckNumber] = 1001 AND [GL TRANSD Number] = ?"),
                    {entry}),
              10);
}

// The run is committed before the checks are shown; No, or a report that fails, takes it back in a
// transaction of its own. The printed numbers stay spent as void payments of the bank.
class UndoneRunTest : public PaychecksTest {
protected:
    // Runs the checks to the point where they are shown, undoes them by one of the two ways, and
    // then prints again. The caller gives the closing message and the result, which are what
    // differs between the ways; the data left behind must be the same for both.
    void undo(bool reportFails, const char* outcome, Result result)
    {
        // All columns are taken, so that hours, dates and totals are held to their old values
        // along with the fields other tests name.
        const QStringList employeesBefore = texts(QStringLiteral("SELECT * FROM [Pyrl - Employee Data] ORDER BY [EMP ID]"));
        const QStringList registerBefore = texts(QStringLiteral("SELECT * FROM [Pyrl - Register] ORDER BY [ID]"));
        // Starts false and is set only inside the hook, so the later check also fails if the hook
        // was never called.
        bool committedWhileShown = false;
        PayrollCheckRun::Hooks hooks = answering(false);
        hooks.showChecks = [&] {
            // Another workstation sees the run while its checks are shown, and this one saves elsewhere.
            committedWhileShown =
                company_->openSecondConnection()->scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header]")).toInt() == 2;
            // This save happens between the commit of the run and its undoing. It must outlive the
            // undo, which therefore may take back only the run's own changes and not put back
            // older copies of whole rows.
            db().exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Name] = 'Saved meanwhile'"));
            // Thrown after the save above, so both ways of undoing meet the same data. Print has
            // to turn the exception into a result; if it escaped, the comparison with the expected
            // result would never be made.
            if (reportFails)
                throw DbError(DbError::Kind::Other, "report");
        };
        {
            MessageScript s;
            s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
            // The refusal by the user has no title, the failed report has the title Error.
            s.expect(QString::fromLatin1(outcome), reportFails ? QStringLiteral("Error") : QString());
            EXPECT_EQ(PayrollPrintChecks::Print(db(), computerRun(), hooks), result);
        }
        EXPECT_TRUE(committedWhileShown);
        // Both halves matter: the name saved meanwhile is still there, and the next number stays
        // at 1002 although the run was undone, because 1000 and 1001 may already be on paper.
        EXPECT_EQ(texts(QStringLiteral("SELECT [BANK ACCT Name], [BANK ACCT Next Check No] FROM [BANK Accounts]")),
                  QStringList{"Saved meanwhile 1002"});
        EXPECT_EQ(texts(QStringLiteral("SELECT * FROM [Pyrl - Register] ORDER BY [ID]")), registerBefore);
        EXPECT_EQ(texts(QStringLiteral("SELECT * FROM [Pyrl - Employee Data] ORDER BY [EMP ID]")), employeesBefore);
        // The void payments keep number, bank and note but differ from posted ones: not posted,
        // dated 2026-05-14, and with the gross, 1000.10 and 500.00, in place of the net 791.85 and
        // 430.87.
        EXPECT_EQ(texts(QStringLiteral(
                      "SELECT [AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], [AP PAY Transaction Date], [AP PAY Amount], "
                      "[AP PAY Bank Account], [AP PAY Status], [AP PAY Void], [AP PAY Notes], [AP PAY Posted YN] "
                      "FROM [AP Payment Header] ORDER BY [AP PAY Check No]")),
                  (QStringList{"Payroll 1000 E1 2026-05-14 10001000 1010 Void 1 Paid through payroll. 0",
                               "Payroll 1001 E2 2026-05-14 5000000 1010 Void 1 Paid through payroll. 0"}));
        // The commission that the run had marked as paid is due again, so the next run can pay it.
        EXPECT_EQ(texts(QStringLiteral("SELECT [AR SALE Ext Document #], [AR SALE Commission Paid] FROM [AR Sales] ORDER BY 1")),
                  (QStringList{"INV-1 0", "INV-2 0"}));
        // The entry and its reversal leave every account where it was.
        EXPECT_EQ(texts(QStringLiteral("SELECT [GL TRANS Document #], [GL TRANS Type], [GL TRANS Reference] FROM [GL Transaction] "
                                       "ORDER BY [GL TRANS Number]")),
                  (QStringList{"Pyrl-1 Payroll Payroll Entry", "Payroll Void Pyrl-1 Void Check Pyrl-1"}));
        // Account by account, the reversal must cancel the entry. A NULL balance counts as zero,
        // since an account that was never posted to may hold none.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Chart Of Accounts] WHERE COALESCE([GL COA Account Balance], 0) <> 0")), 0);
        // The detail lines kept for voiding single checks go with the run; nothing is left to void
        // once the whole entry is reversed.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - GL Trans Detail Work]")), 0);
        EXPECT_FALSE(db().relationExists(QStringLiteral("rptManualCheck")));

        // The next run prints the same checks under the next numbers.
        printConfirmed();
        EXPECT_EQ(texts(QStringLiteral("SELECT [CHECKNUMBER], [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
                  (QStringList{"1002 1", "1003 1"}));
        // The two void payments of the undone run remain in the table beside the two new ones, so
        // only the latter are counted.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Void] = 0")), 2);
        // The stored 2000.00 plus 1000.10 once. Had the undone run left its share behind, this
        // would be 4000.20.
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("3000.10"));
    }
};

TEST_P(UndoneRunTest, AnswerNo)
{
    // Here the report succeeds and the answer to the question after it is No.
    undo(false, "Your Checks have been Voided", Result::Voided);
}

TEST_P(UndoneRunTest, TheReportFails)
{
    // The report's exception ends the showing of the checks, and the result is Failed, not Voided,
    // although the run was already committed and has to be taken back.
    undo(true, "An error occurred; Transaction not posted!", Result::Failed);
}

// GoogleTest runs parameterized tests per suite, so the derived class needs its own line; the one
// for PaychecksTest does not cover it.
TORVIK_ON_EVERY_BACKEND(UndoneRunTest);

// Counterpart of UndoneRunTest: this failure comes before the run is committed, so no void
// payments and no reversal remain and the check numbers are not spent.
TEST_P(PaychecksTest, AFailureBeforeTheChecksAreShownLeavesNothing)
{
    // With one of its tables missing, the run meets a database error partway through its work. The
    // prompt about the printer is not in the script, so the failure must come before it.
    db().exec(QStringLiteral("DROP TABLE [Pyrl - Register Detail Commissions]"));
    MessageScript s;
    s.expect(QStringLiteral("An error occurred; Transaction not posted!"), QStringLiteral("Error"), Messages::Icon::Warning,
             Messages::Buttons::Ok);
    EXPECT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(true)), Result::Failed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header]")), 0);
    // Either a number or the printed mark would show a check half done, so the count covers both.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [CHECKNUMBER] IS NOT NULL OR [PRINTED] <> 0")), 0);
    // Still 1000, unlike the 1002 after an undone run: no check was shown, so no number can be on
    // paper.
    EXPECT_EQ(count(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts]")), 1000);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("2000.00"));
    EXPECT_FALSE(db().relationExists(QStringLiteral("rptManualCheck")));
}

// Amounts are whole units in a limited range, and a run must find a sum that leaves it before
// writing, not wrap around or stop halfway.
TEST_P(PaychecksTest, ASumBeyondTheBooksStopsTheRunBeforeAnythingIsWritten)
{
    // Two of these just pass the maximum while one alone fits. With a maximum of 9, half would be
    // 9 / 2 + 1 = 5, and 5 + 5 = 10 is out of range.
    const QString half = QString::number(Money::max().units() / 2 + 1);
    // Leaves room for 100.00 more, so adding E2's gross of 500.00 goes beyond the maximum.
    const QString nearMax = QString::number((Money::max() - $("100")).units());
    // The first case overflows when a check is added to the employee's total, the second already
    // within one check, where FICA and FICAER are added up for the same payable account.
    const std::pair<const char*, QString> cases[] = {
        {"a year-to-date total", QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = %1 WHERE [EMP ID] = 'E2'").arg(nearMax)},
        {"the FICA payable of a check",
         QStringLiteral("UPDATE [Pyrl - Register] SET [FICA] = %1, [FICAER] = %1 WHERE [EMP ID] = 'E1'").arg(half)},
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        // constData points into this array, so it has to live as long as the call that uses the
        // pointer.
        const QByteArray statement = sql.toLatin1();
        expectNothingChanged(statement.constData(), [&] {
            MessageScript s;
            // The reason is told first and the general failure message follows it; both carry the
            // title Error.
            s.expect(LedgerMessages::kAmountOutOfRange, QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
            s.expect(QStringLiteral("An error occurred; Transaction not posted!"), QStringLiteral("Error"), Messages::Icon::Warning,
                     Messages::Buttons::Ok);
            EXPECT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(true)), Result::Failed);
        });
    }
}

TEST_P(PaychecksTest, AMissingAccountStopsTheRunBeforeAnythingIsWritten)
{
    // One statement that takes an account away, and the words the user must then be told.
    struct Case {
        const char* sql;
        const char* message;
    };
    // An account counts as missing when it is NULL and also when it is an empty text, so both
    // forms appear. The last case has an account number that is filled in but not in the chart,
    // which is a different refusal. The odd spaces in the item messages are part of the text.
    const Case cases[] = {
        {"UPDATE [Pyrl - Setup] SET [FICA EXP ACCT] = NULL", "Enter a FICA Expense Account in Payroll Setup!"},
        {"UPDATE [Pyrl - Setup] SET [SUI PAY ACCT] = ''", "Enter a SUI Payable Account in Payroll Setup!"},
        // The wage account's message names the employee and the box to fill.
        {"UPDATE [Pyrl - Setup] SET [SALES EXP ACCT] = NULL",
         "Enter GL posting accounts in payroll setup!\n\nEmployee E2 is in the Sales department, and the Sales wage account "
         "(SALES EXP ACCT) of Payroll Setup is empty."},
        {"UPDATE [Pyrl - Employee Data] SET [DEPARTMENT] = NULL WHERE [EMP ID] = 'E2'",
         "Enter GL posting accounts in payroll setup!\n\nEmployee E2 has no department (Department: on the Additions/Earnings page of "
         "Setup Employee); the department chooses the wage account."},
        {"UPDATE [Pyrl - Register Detail] SET [Account] = '' WHERE [PyrlItemID] = 'NY'", "Payroll item'  NY'  needs an account number"},
        {"UPDATE [Pyrl - Register Detail] SET [Account3] = NULL WHERE [PyrlItemID] = 'Health'",
         "Payroll item'  Health'  needs an employer account number"},
        {"UPDATE [Pyrl - Register Detail] SET [Account] = '9999' WHERE [PyrlItemID] = 'Bonus'",
         "Account 9999 is not a posting account of the chart of accounts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectNothingChanged(c.sql, [&] {
            MessageScript s;
            // Missing accounts are told without a title, the unknown account with Error. The title
            // is picked by looking for 9999 in the statement, so a new case that contains this
            // number gets that title too.
            s.expect(QString::fromLatin1(c.message),
                     QString::fromLatin1(c.sql).contains(QLatin1String("9999")) ? QStringLiteral("Error") : QString());
            s.expect(QStringLiteral("An error occurred; Transaction not posted!"), QStringLiteral("Error"));
            EXPECT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(true)), Result::Failed);
        });
    }
}

TEST_P(PaychecksTest, UsedCheckNumbersAreRefused)
{
    // The used number is the second of the range 1000 to 1001, and it belongs to a payment of
    // another type. So the whole range must be tested, and against the bank's payments of other
    // types as well as payroll's.
    db().exec(QStringLiteral(
        "INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Bank Account]) VALUES ('Check', '1001', '1010')"));
    const QStringList before = world();
    {
        // Computer checks: the run ends.
        MessageScript s;
        s.expect(QStringLiteral("A check in the desired range has already been used!"), QStringLiteral("Error"), Messages::Icon::None,
                 Messages::Buttons::Ok);
        // A refusal before the run starts is NothingDone, not Failed, and the general message
        // about the transaction does not follow it.
        EXPECT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(true)), Result::NothingDone);
    }
    EXPECT_EQ(world(), before);

    // Manual checks: asked again (with the same proposal) until the range is free, or for a number at all.
    QStringList proposals;
    // One answer per way through the loop: 1000 gives the range 1000 to 1001, which hits the used
    // 1001; 12x is not a number; 2000 gives 2000 to 2001, which is free.
    QStringList answers{QStringLiteral("1000"), QStringLiteral("12x"), QStringLiteral("2000")};
    PayrollCheckRun::Hooks hooks = answering(true);
    // The proposals are recorded to prove how often and with what the question came. A fourth
    // question would find no answer left in the list.
    hooks.askFirstNumber = [&](const QString& proposed) -> std::optional<QString> {
        proposals << proposed;
        return answers.takeFirst();
    };
    MessageScript s;
    s.expect(QStringLiteral("A check in the desired range has already been used!"), QStringLiteral("Error"));
    s.expect(QStringLiteral("Please enter a valid check number!"), QStringLiteral("Error"));
    s.expect(QStringLiteral("Payroll Transactions Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    // Same bank and date as the computer run; only the kind changes, and with it the asking and
    // the closing text. The printer prompt is not expected for manual checks.
    PayrollCheckRun::Inputs manual = computerRun();
    manual.kind = PayrollCheckRun::CheckKind::Manual;
    EXPECT_EQ(PayrollPrintChecks::Print(db(), manual, hooks), Result::Posted);
    // The bank's next number (1000) is proposed as it stands.
    EXPECT_EQ(proposals, (QStringList{"1000", "1000", "1000"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT [CHECKNUMBER], [CHECKTYPE] FROM [Pyrl - Register] ORDER BY [ID]")),
              (QStringList{"2000 Manual", "2001 Manual"}));
    // The bank follows the number that was typed, not its own old one: the last check is 2001, so
    // 2002 is next.
    EXPECT_EQ(count(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts]")), 2002);
}

// These refusals come with a single message and the result NothingDone, before any part of the run
// is written.
TEST_P(PaychecksTest, RunsThatCannotStartChangeNothing)
{
    // The inputs are part of the case because an unknown bank is a matter of what is asked for,
    // not of the data. That case has no statement at all.
    struct Case {
        const char* name;
        PayrollCheckRun::Inputs inputs;
        const char* sql;
        const char* message;
        const char* title;
    };
    // The closed period is the one that 2026-05-15 falls in. The second case marks the register's
    // checks as printed, which leaves none to print.
    const Case cases[] = {
        {"closed period", computerRun(), "UPDATE [SYS Company] SET [SYS COM P5 Closed] = 1",
         "Unable to post transaction to a closed period.", "Post Payment Error"},
        {"no checks", computerRun(), "UPDATE [Pyrl - Register] SET [PRINTED] = 1", "There are no checks to print", "Error"},
        {"unknown bank",
         {PayrollCheckRun::CheckKind::Computer, QStringLiteral("1020"), QDate(2026, 5, 15)},
         nullptr,
         "Bank account is not valid!",
         "Error"},
        // Said with where the number is set, not as a number to type.
        {"no next check number", computerRun(), "UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = 0",
         "Bank account 1010 has no valid Next Check No (\"0\"). Set it in Setup > Accounting > Banks, then print the checks again.",
         "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNothingChanged(c.sql, [&] {
            MessageScript s;
            s.expect(QString::fromLatin1(c.message), QString::fromLatin1(c.title));
            EXPECT_EQ(PayrollPrintChecks::Print(db(), c.inputs, answering(true)), Result::NothingDone);
        });
    }
}

// The checks to print that another workstation changes while the number is asked: the run tests them
// again in its transaction and writes nothing.
TEST_P(PaychecksTest, ChecksChangedWhileTheNumberIsAskedPrintNothing)
{
    // A second connection stands for the other workstation, so its changes are committed apart
    // from the connection that runs the checks.
    auto other = company_->openSecondConnection();
    // Written by the first case's change and read by its way back, which deletes just the row that
    // was added.
    qlonglong added = 0;
    // Each case undoes its own change, so that the next one starts from the same two checks.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"a check created",
         [&] {
             added = addCheck(*other, QStringLiteral("E1"), QStringLiteral("Ann Lee"), {{"NETPAY", "100.00"}});
         },
         [&] { db().exec(QStringLiteral("DELETE FROM [Pyrl - Register] WHERE [ID] = ?"), {added}); }},
        {"a check printed", [&] { other->exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 1 WHERE [ID] = ?"), {check1}); },
         [&] { db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 0 WHERE [ID] = ?"), {check1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list as the user saw it, taken before the change. Run gets it to compare with what
        // it finds later; if a case had not been undone, the size check would stop the test here.
        const QList<PayrollCheckRun::ShownCheck> shown = PayrollCheckRun::ChecksToPrint(db());
        ASSERT_EQ(shown.size(), 2);
        QStringList before;
        PayrollCheckRun::Hooks hooks = answering(true);
        hooks.askFirstNumber = [&](const QString& proposed) -> std::optional<QString> {
            c.change();
            // Taken after the other workstation's change, so the comparison at the end measures
            // the run alone.
            before = world();
            return proposed;
        };
        // Run is called directly, which returns its notices as data and shows no message boxes.
        // The kind is Manual because the number has to be asked for the change to happen in
        // between.
        const PayrollCheckRun::Outcome run = PayrollCheckRun::Run(
            db(), {PayrollCheckRun::CheckKind::Manual, QStringLiteral("1010"), QDate(2026, 5, 15)}, hooks, shown);
        EXPECT_EQ(run.result, Result::NothingDone);
        EXPECT_EQ(run.notices.list, (QList<Notice>{{PayrollCheckRun::ChangedSinceShownText(), {}, Notice::Severity::Warning}}));
        EXPECT_EQ(world(), before);
        c.back();
    }
}

// The highest number is 10, so the next is 11. Compared as text, Pyrl-9 would come last and 10
// would be given twice; the row inserted last, Pyrl-2, must not decide either. Pyrl-50 is of type
// Journal and does not count, or the answer would be 51.
TEST_P(PaychecksTest, EntryNumbersCountOnAsNumbers)
{
    for (const char* doc : {"Pyrl-9", "Pyrl-10", "Pyrl-2"})
        db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type]) VALUES (?, 'Payroll')"),
                  {QString::fromLatin1(doc)});
    db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type]) VALUES ('Pyrl-50', 'Journal')"));
    EXPECT_EQ(PayrollLedgerEntry::NextDocumentNumber(db()), "Pyrl-11");
}

TORVIK_ON_EVERY_BACKEND(PaychecksTest);

// A check dated before a later printed check of its employee (the replacement of a voided one) prints
// the year-to-date of its own date, not the later check's.
TEST_P(PaychecksTest, ACheckDatedBeforeALaterOnePrintsTheYearToDateOfItsDate)
{
    // One printed check before and one after the check of May, both in the same year and not
    // voided, so the date alone decides which of them counts.
    for (const auto& [date, gross, fit, fica] :
         {std::tuple{"2026-03-13", "2000.00", "200.00", "150.00"}, std::tuple{"2026-11-20", "3000.00", "300.00", "100.00"}})
        db().exec(QStringLiteral(
                      "INSERT INTO [Pyrl - Register] ([EMP ID], [DATE], [GROSS], [FIT], [FICA], [STATETAX], [LOCAL], [PRINTED], [VOIDED]) "
                      "VALUES ('E1', ?, ?, ?, ?, 0, 0, 1, 0)"),
                  {QDate::fromString(QString::fromLatin1(date), Qt::ISODate), m(gross), m(fit), m(fica)});
    // The stored totals are the sums of both checks, 5000.00, 500.00 and 250.00. A report built on
    // them would show 6000.10 as gross to date and be told apart from the right 3000.10.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ?, [YTDFIT] = ?, [YTDFICA] = ? WHERE [EMP ID] = 'E1'"),
              {m("5000.00"), m("500.00"), m("250.00")});
    QStringList printed;
    PayrollCheckRun::Hooks hooks = answering(true);
    hooks.showChecks = [&] {
        printed = texts(QStringLiteral("SELECT [NAME], [YTDGROSS], [YTDFIT], [YTDFICA] FROM [rptManualCheck] ORDER BY [CHECKNUMBER]"));
    };
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(QStringLiteral(" Payroll Transactions Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    ASSERT_EQ(PayrollPrintChecks::Print(db(), computerRun(), hooks), Result::Posted);
    // Guards the access to the first row below, which is Ann Lee's because her check has the lower
    // number.
    ASSERT_EQ(printed.size(), 2);
    // The March check's 2,000.00, and the check's own 1,000.10; FIT 200.00 and 100.00; FICA 150.00 and 38.25.
    EXPECT_EQ(printed.first(), QStringLiteral("Ann Lee 30001000 3000000 1882500"));
}

#include "PaychecksFixture.h"

#include "payroll/PayrollLedgerEntry.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

using PayrollCheckRun::Result;

TEST_P(PaychecksTest, ConfirmedRunNumbersPaysPostsAndAddsToYearToDate)
{
    QStringList reportRows;
    PayrollCheckRun::Hooks hooks = answering(true);
    // While the checks are shown, the report table holds one row per check with its own words and address.
    hooks.showChecks = [&] {
        reportRows = texts(QStringLiteral("SELECT [CHECKNUMBER], [NAME], [SS#], [YTDGROSS], [BankName], [BankAddress], [EMPAddress], [TextPay] "
                                          "FROM [rptManualCheck] ORDER BY [CHECKNUMBER]"));
    };
    {
        MessageScript s;
        s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral(" Payroll Transactions Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        ASSERT_EQ(PayrollCheckRun::Run(db(), computerRun(), hooks), Result::Posted);
    }
    EXPECT_EQ(reportRows, (QStringList{
                              "1000 Ann Lee 123-45-E1 30001000 First Bank 1 Main St Bergen NY 10001 USA 5 Elm Rd Oslo NY 10002 USA "
                              "Seven Hundred Ninety One and 85/100",
                              "1001 Bo Berg 123-45-E2 25000000 First Bank 1 Main St Bergen NY 10001 USA 5 Elm Rd Oslo NY 10002 USA "
                              "Four Hundred Thirty  and 87/100"}));
    EXPECT_FALSE(db().relationExists(QStringLiteral("rptManualCheck")));

    EXPECT_EQ(texts(QStringLiteral("SELECT [ID], [CHECKNUMBER], [CHECKTYPE], [CHECKDATE], [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
              (QStringList{QStringLiteral("%1 1000 Computer 2026-05-15 1").arg(check1), QStringLiteral("%1 1001 Computer 2026-05-15 1").arg(check2)}));
    EXPECT_EQ(count(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'")), 1002);
    EXPECT_EQ(texts(QStringLiteral("SELECT [AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], [AP PAY Transaction Date], [AP PAY Amount], "
                                   "[AP PAY Bank Account], [AP PAY Status], [AP PAY Void], [AP PAY Notes], [AP PAY Posted YN] "
                                   "FROM [AP Payment Header] ORDER BY [AP PAY Check No]")),
              (QStringList{"Payroll 1000 E1 2026-05-15 7918500 1010 Posted 0 Paid through payroll. 1",
                           "Payroll 1001 E2 2026-05-15 4308700 1010 Posted 0 Paid through payroll. 1"}));

    // Year to date adds exactly the register amounts; E2's federal tax counts although E2 is not subject to it.
    EXPECT_EQ(texts(QStringLiteral("SELECT [EMP ID], [YTDGROSS], [YTDFIT], [YTDFICA], [YTDSTATETAX], [YTDLOCAL], [YTDREGHOURS], [YTDOTHOURS], [LASTDATE] "
                                   "FROM [Pyrl - Employee Data] ORDER BY [EMP ID]")),
              (QStringList{"E1 30001000 3000000 1882500 200000 0 120 2.5 2026-05-14", "E2 25000000 2500000 1691300 0 0 120 2.5 2026-05-14"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT [AR SALE Ext Document #], [AR SALE Commission Paid] FROM [AR Sales] ORDER BY 1")),
              (QStringList{"INV-1 1", "INV-2 0"}));

    // One entry, each check netted per account, then summed per account.
    const QSqlRecord header = db().recordOf(QStringLiteral("SELECT [GL TRANS Number], [GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                                           "[GL TRANS Description], [GL TRANS Reference], [GL TRANS Amount], [GL TRANS Posted YN] "
                                                           "FROM [GL Transaction]"));
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.value(1).toString(), "Pyrl-1");
    EXPECT_EQ(header.value(2).toString(), "Payroll");
    EXPECT_EQ(header.value(4).toString(), "Payroll Entry");
    EXPECT_EQ(header.value(5).toString(), "Payroll Entry");
    EXPECT_EQ(Money::fromVariant(header.value(6)), $("1634.98"));
    EXPECT_EQ(header.value(7).toInt(), 1);
    const int entry = header.value(0).toInt();
    EXPECT_EQ(entryLines(entry), (QStringList{"6100 57.38 0.00", "6110 12.00 0.00", "6120 40.50 0.00", "2100 0.00 114.76", "2110 0.00 150.00",
                                              "2120 0.00 12.00", "2130 0.00 40.50", "1010 0.00 1222.72", "2200 0.00 75.00", "6200 25.00 0.00",
                                              "2140 0.00 20.00", "6000 1000.10 0.00", "6300 100.00 0.00", "6010 400.00 0.00"}));
    EXPECT_EQ(balance(QStringLiteral("2100")), -$("114.76"));
    EXPECT_EQ(balance(QStringLiteral("6000")), $("1000.10"));
    EXPECT_EQ(balance(QStringLiteral("6010")), $("400.00"));
    EXPECT_EQ(balance(QStringLiteral("1010")), -$("1222.72"));

    // Every line of every check is kept for voids: eight fixed lines, its four item lines, the wage line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - GL Trans Detail Work] WHERE [CheckNumber] = 1000 AND [GL TRANSD Number] = ?"), {entry}), 13);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - GL Trans Detail Work] WHERE [CheckNumber] = 1001 AND [GL TRANSD Number] = ?"), {entry}), 10);
}

TEST_P(PaychecksTest, AnswerNoLeavesNothingOfTheRun)
{
    const QStringList before = world();
    MessageScript s;
    s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
    s.expect(QStringLiteral("Your Checks have been Voided"), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    EXPECT_EQ(PayrollCheckRun::Run(db(), computerRun(), answering(false)), Result::Voided);
    EXPECT_EQ(world(), before);
    EXPECT_FALSE(db().relationExists(QStringLiteral("rptManualCheck")));
}

TEST_P(PaychecksTest, AFailureMidRunLeavesNothing)
{
    struct Case {
        const char* name;
        std::function<void(PayrollCheckRun::Hooks&)> inject;
        bool makeSureMessage;
    };
    const Case cases[] = {
        {"the report fails", [](PayrollCheckRun::Hooks& h) { h.showChecks = [] { throw DbError(DbError::Kind::Other, "report"); }; }, true},
        {"the commission table is gone",
         [this](PayrollCheckRun::Hooks&) { db().exec(QStringLiteral("DROP TABLE [Pyrl - Register Detail Commissions]")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PayrollCheckRun::Hooks hooks = answering(true);
        c.inject(hooks);
        const QStringList before = db().relationExists(QStringLiteral("Pyrl - Register Detail Commissions")) ? world() : QStringList();
        MessageScript s;
        if (c.makeSureMessage)
            s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral("An error occurred; Transaction not posted!"), QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
        EXPECT_EQ(PayrollCheckRun::Run(db(), computerRun(), hooks), Result::Failed);
        if (!before.isEmpty())
            EXPECT_EQ(world(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header]")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [CHECKNUMBER] IS NOT NULL OR [PRINTED] <> 0")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts]")), 1000);
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("2000.00"));
    }
}

TEST_P(PaychecksTest, AMissingAccountStopsTheRunBeforeAnythingIsWritten)
{
    struct Case {
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"UPDATE [Pyrl - Setup] SET [FICA EXP ACCT] = NULL", "Enter a FICA Expense Account in Payroll Setup!"},
        {"UPDATE [Pyrl - Setup] SET [SUI PAY ACCT] = ''", "Enter a SUI Payable Account in Payroll Setup!"},
        {"UPDATE [Pyrl - Setup] SET [SALES EXP ACCT] = NULL", "Enter GL posting accounts in payroll setup!"},
        {"UPDATE [Pyrl - Register Detail] SET [Account] = '' WHERE [PyrlItemID] = 'NY'", "Payroll item'  NY'  needs an account number"},
        {"UPDATE [Pyrl - Register Detail] SET [Account3] = NULL WHERE [PyrlItemID] = 'Health'", "Payroll item'  Health'  needs an employer account number"},
        {"UPDATE [Pyrl - Register Detail] SET [Account] = '9999' WHERE [PyrlItemID] = 'Bonus'", "Account 9999 is not a posting account of the chart of accounts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectNothingChanged(c.sql, [&] {
            MessageScript s;
            s.expect(QString::fromLatin1(c.message), QString::fromLatin1(c.sql).contains(QLatin1String("9999")) ? QStringLiteral("Error") : QString());
            s.expect(QStringLiteral("An error occurred; Transaction not posted!"), QStringLiteral("Error"));
            EXPECT_EQ(PayrollCheckRun::Run(db(), computerRun(), answering(true)), Result::Failed);
        });
    }
}

TEST_P(PaychecksTest, UsedCheckNumbersAreRefused)
{
    db().exec(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Bank Account]) VALUES ('Check', '1001', '1010')"));
    const QStringList before = world();
    {
        // Computer checks: the run ends.
        MessageScript s;
        s.expect(QStringLiteral("A check in the desired range has already been used!"), QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok);
        EXPECT_EQ(PayrollCheckRun::Run(db(), computerRun(), answering(true)), Result::NothingDone);
    }
    EXPECT_EQ(world(), before);

    // Manual checks: asked again (with the same proposal) until the range is free, or for a number at all.
    QStringList proposals;
    QStringList answers{QStringLiteral("1000"), QStringLiteral("12x"), QStringLiteral("2000")};
    PayrollCheckRun::Hooks hooks = answering(true);
    hooks.askFirstNumber = [&](const QString& proposed) -> std::optional<QString> {
        proposals << proposed;
        return answers.takeFirst();
    };
    MessageScript s;
    s.expect(QStringLiteral("A check in the desired range has already been used!"), QStringLiteral("Error"));
    s.expect(QStringLiteral("Please enter a valid check number!"), QStringLiteral("Error"));
    s.expect(QStringLiteral("Payroll Transactions Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    PayrollCheckRun::Inputs manual = computerRun();
    manual.kind = PayrollCheckRun::CheckKind::Manual;
    EXPECT_EQ(PayrollCheckRun::Run(db(), manual, hooks), Result::Posted);
    EXPECT_EQ(proposals, (QStringList{"1001", "1001", "1001"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT [CHECKNUMBER], [CHECKTYPE] FROM [Pyrl - Register] ORDER BY [ID]")), (QStringList{"2000 Manual", "2001 Manual"}));
    EXPECT_EQ(count(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts]")), 2002);
}

TEST_P(PaychecksTest, RunsThatCannotStartChangeNothing)
{
    struct Case {
        const char* name;
        PayrollCheckRun::Inputs inputs;
        const char* sql;
        const char* message;
        const char* title;
    };
    const Case cases[] = {
        {"closed period", computerRun(), "UPDATE [SYS Company] SET [SYS COM P5 Closed] = 1", "Unable to post transaction to a closed period.",
         "Post Payment Error"},
        {"no checks", computerRun(), "UPDATE [Pyrl - Register] SET [PRINTED] = 1", "There are no checks to print", "Error"},
        {"unknown bank", {PayrollCheckRun::CheckKind::Computer, QStringLiteral("1020"), QStringLiteral("05/15/2026")}, nullptr,
         "Bank account is not valid!", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNothingChanged(c.sql, [&] {
            MessageScript s;
            s.expect(QString::fromLatin1(c.message), QString::fromLatin1(c.title));
            EXPECT_EQ(PayrollCheckRun::Run(db(), c.inputs, answering(true)), Result::NothingDone);
        });
    }
}

TEST_P(PaychecksTest, EntryNumbersCountOnAsNumbers)
{
    for (const char* doc : {"Pyrl-9", "Pyrl-10", "Pyrl-2"})
        db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type]) VALUES (?, 'Payroll')"), {QString::fromLatin1(doc)});
    db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type]) VALUES ('Pyrl-50', 'Journal')"));
    EXPECT_EQ(PayrollLedgerEntry::NextDocumentNumber(db()), "Pyrl-11");
}

TORVIK_ON_EVERY_BACKEND(PaychecksTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "../payroll/PayrollFixture.h"
#include "support/CompanyRows.h"

#include "companydata/CompanySettings.h"
#include "payroll/PayrollPrintChecks.h"
#include "payroll/engine/PayrollCheckRun.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>

// A company ready to print payroll checks: the payroll accounts in the chart and the payroll setup,
// bank 1010 whose next check is 1000, open monthly periods of 2026 and two unprinted checks:
//   E1 (Office) gross 1,000.10 with a half-cent FICA split (38.25 employee, 38.26 employer), a Health
//      deduction of 50.00 with an employer part of 25.00 and a state tax of 20.00;
//   E2 (Sales) gross 500.00 of which 100.00 is a Bonus addition, FICA 19.13 and 19.12, not subject to
//      federal income tax, one commission line paying sale INV-1.
class PaychecksTest : public PayrollTest {
protected:
    // The base fixture has to run first, because everything after it writes through db(). The rest
    // builds from the ground up: accounts, periods, payroll setup, bank, employees, and then the
    // checks that refer to them.
    void SetUp() override
    {
        PayrollTest::SetUp();
        // Each account number used further down, in the setup row, the bank or a check's items, is
        // in this list. Extend it when a check item is given a new account.
        for (const char* a : {"1010", "2100", "2110", "2120", "2130", "2140", "2200", "6000", "6010", "6020", "6030", "6100", "6110",
                              "6120", "6200", "6300"})
            addAccount(QString::fromLatin1(a), QStringLiteral("Account %1").arg(QString::fromLatin1(a)));
        // Thirteen period slots are written but only twelve get a start date: n = 5 gives May 1,
        // 2026, while n = 13 gets a null value, since QDate(2026, 13, 1) would not be a valid
        // date. All thirteen are marked not closed.
        for (int n = 1; n <= 13; ++n) {
            setCompany(CompanySettings::Col::PeriodDate(n), n <= 12 ? QVariant(QDate(2026, n, 1)) : QVariant());
            setCompany(CompanySettings::Col::PeriodClosed(n), 0);
        }
        setCompany(CompanySettings::Col::FiscalStartDate, QDate(2026, 1, 1));
        setCompany(CompanySettings::Col::FiscalEndDate, QDate(2026, 12, 31));
        setCompany(CompanySettings::Col::GLPostByDate, 2);
        // Clears what the table holds so that the row inserted next is the only payroll setup.
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Setup]"));
        db().exec(
            QStringLiteral("INSERT INTO [Pyrl - Setup] ([FICA EXP ACCT], [FUTA EXP ACCT], [SUI EXP ACCT], [FICA PAY ACCT], [FIT PAY ACCT], "
                           "[FUTA PAY ACCT], [SUI PAY ACCT], [OFFICE EXP ACCT], [SALES EXP ACCT], [WHSE EXP ACCT], [PROD EXP ACCT], "
                           "[FUTARATE], [SUIRATE], [FUTAWAGEBASE], [SUIWAGEBASE]) "
                           "VALUES ('6100', '6110', '6120', '2100', '2110', '2120', '2130', '6000', '6010', '6020', '6030', 0.8, 2.7, "
                           "70000000, 90000000)"));
        // The next check number decides what the tests see printed: two checks take 1000 and 1001
        // and leave 1002 here. A voided run does not give its numbers back.
        db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Address 1], [BANK ACCT City], "
                                 "[BANK ACCT State], [BANK ACCT Postal], [BANK ACCT Country], [BANK ACCT Next Check No]) "
                                 "VALUES ('1010', 'First Bank', '1 Main St', 'Bergen', 'NY', '10001', 'USA', 1000)"));
        addEmployee(QStringLiteral("E1"), QStringLiteral("Ann Lee"), QStringLiteral("Office"), true);
        addEmployee(QStringLiteral("E2"), QStringLiteral("Bo Berg"), QStringLiteral("Sales"), false);
        addChecks();
        // Both sales start with their commission unpaid, but only INV-1 has a commission line on a
        // check. INV-2 is there to show whether a run touches a sale it does not pay.
        db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Commission Paid]) "
                                 "VALUES ('INV-1', 'Invoice', 0), ('INV-2', 'Invoice', 0)"));
    }
    // The two unprinted checks described above (again: two more of the same).
    void addChecks()
    {
        // The net pay follows from the other amounts: 1000.10 - 38.25 FICA - 100.00 FIT - 70.00
        // deductions = 791.85. The state tax is already inside the deductions (50.00 Health +
        // 20.00 NY), so it is not taken off twice; FICAER, FUTA and SUI do not lower the net.
        // Change one amount and the others, the items below and the totals expected by the tests
        // must follow.
        check1 = addCheck(QStringLiteral("E1"), QStringLiteral("Ann Lee"),
                          {{"GROSS", "1000.10"},
                           {"FICA", "38.25"},
                           {"FICAER", "38.26"},
                           {"FUTA", "8.00"},
                           {"SUI", "27.00"},
                           {"FIT", "100.00"},
                           {"STATETAX", "20.00"},
                           {"LOCAL", "0"},
                           {"DEDUCTIONS", "70.00"},
                           {"ADDITIONS", "0"},
                           {"NETPAY", "791.85"}});
        // The employer part has its own amount and its own pair of accounts, 6200 and 2200, next
        // to account 2200 for the employee's 50.00.
        addItem(check1, QStringLiteral("Health"), QStringLiteral("Deduction"), QStringLiteral("Gross"), QStringLiteral("2200"), "50.00",
                true, QStringLiteral("6200"), QStringLiteral("2200"), "25.00");
        addItem(check1, QStringLiteral("NY"), QStringLiteral("State Tax"), QStringLiteral("Gross"), QStringLiteral("2140"), "20.00");
        // Here 500.00 - 19.13 FICA - 50.00 FIT = 430.87. The 100.00 addition is part of the gross
        // and is not added again. With the first check the run totals 1,222.72, the sum the window
        // tests look for. Calling addChecks() again overwrites check1 and check2, so save the
        // earlier IDs if they are still needed.
        check2 = addCheck(QStringLiteral("E2"), QStringLiteral("Bo Berg"),
                          {{"GROSS", "500.00"},
                           {"FICA", "19.13"},
                           {"FICAER", "19.12"},
                           {"FUTA", "4.00"},
                           {"SUI", "13.50"},
                           {"FIT", "50.00"},
                           {"STATETAX", "0"},
                           {"LOCAL", "0"},
                           {"DEDUCTIONS", "0"},
                           {"ADDITIONS", "100.00"},
                           {"NETPAY", "430.87"}});
        addItem(check2, QStringLiteral("Bonus"), QStringLiteral("Addition"), QStringLiteral("Gross"), QStringLiteral("6300"), "100.00");
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Register Detail Commissions] ([ID], [DocType], [ExtDocNo], [Commission]) VALUES (?, "
                                 "'Invoice', 'INV-1', ?)"),
                  {check2, m("10.00")});
    }

    void setCompany(const QString& column, const QVariant& value) { CompanySettings::write(db(), column, value); }

    // An employee takes two rows under the same ID, one with the address and one with the payroll
    // data. `fit` sets only the federal income tax flag; FICA is on for everyone. The year-to-date
    // gross, FIT and FICA start above zero, so a test must compare against 2000.00, 200.00 and
    // 150.00 rather than against nothing.
    void addEmployee(const QString& id, const QString& name, const QString& department, bool fit)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [EMP Employees] ([EMP ID], [EMP Name], [EMP Address 1], [EMP City], [EMP State], [EMP Postal], "
                      "[EMP Country]) VALUES (?, ?, '5 Elm Rd', 'Oslo', 'NY', '10002', 'USA')"),
                  {id, name});
        db().exec(QStringLiteral(
                      "INSERT INTO [Pyrl - Employee Data] ([EMP ID], [PAYTYPE], [PAYFREQUENCY], [DEPARTMENT], [FITYN], [FICAYN], "
                      "[SS#], [YTDGROSS], [YTDFIT], [YTDFICA], [YTDSTATETAX], [YTDLOCAL], [YTDREGHOURS], [YTDOTHOURS], [LASTDATE]) "
                      "VALUES (?, 'Salary', 'Weekly', ?, ?, 1, ?, ?, ?, ?, 0, 0, 80, 0, '2026-05-01')"),
                  {id, department, fit ? 1 : 0, QStringLiteral("123-45-%1").arg(id), m("2000.00"), m("200.00"), m("150.00")});
    }

    qlonglong addCheck(const QString& employee, const QString& name, std::initializer_list<std::pair<const char*, const char*>> amounts,
                       const QDate& periodEnd = QDate(2026, 5, 14))
    {
        return addCheck(db(), employee, name, amounts, periodEnd);
    }
    // An unprinted check written on `on` (another workstation's connection, say).
    qlonglong addCheck(Database& on, const QString& employee, const QString& name,
                       std::initializer_list<std::pair<const char*, const char*>> amounts, const QDate& periodEnd = QDate(2026, 5, 14))
    {
        // The fixed columns and the values below run in parallel, eight of each, and must stay in
        // the same order.
        QStringList cols{QStringLiteral("[EMP ID]"),  QStringLiteral("[NAME]"),     QStringLiteral("[STARTDATE]"),
                         QStringLiteral("[DATE]"),    QStringLiteral("[REGHOURS]"), QStringLiteral("[OTHOURS]"),
                         QStringLiteral("[PRINTED]"), QStringLiteral("[VOIDED]")};
        // The start is six days before the end, which makes a week counting both days: a period
        // ending May 14 starts May 8.
        QVariantList values{employee, name, periodEnd.addDays(-6), periodEnd, 40.0, 2.5, 0, 0};
        // The column name goes into the SQL text itself and only the amount is bound, so each name
        // must be a real register column that is not among the fixed ones above.
        for (const auto& [c, v] : amounts) {
            cols << QStringLiteral("[%1]").arg(QString::fromLatin1(c));
            values << m(v);
        }
        // One mark for each value: eight fixed values and eleven amounts give nineteen marks.
        // Built after the loop, when the count is final.
        QStringList marks(values.size(), QStringLiteral("?"));
        return on
            .insertReturning(QStringLiteral("INSERT INTO [Pyrl - Register] (%1) VALUES (%2) RETURNING [ID]")
                                 .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             values)
            .toLongLong();
    }

    // The item's ID also serves as its description. Leaving out the last four arguments gives an
    // item without an employer part, as the NY and Bonus items are.
    void addItem(qlonglong check, const QString& id, const QString& type, const QString& basis, const QString& account, const char* amount,
                 bool employer = false, const QString& account2 = {}, const QString& account3 = {}, const char* employerAmount = "0")
    {
        db().exec(
            QStringLiteral(
                "INSERT INTO [Pyrl - Register Detail] ([ID], [PyrlItemID], [Description], [Type], [Basis], [Account], [Account2], "
                "[Account3], [EmployerYN], [TotalAmount], [EmployerTotalAmount], [ApplyItem]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {check, id, id, type, basis, account, account2, account3, employer ? 1 : 0, m(amount), m(employerAmount)});
    }

    // The same bank account and check date that the window tests type into Pay Employees, for
    // tests that call the run without a window.
    PayrollCheckRun::Inputs computerRun() const
    {
        return {PayrollCheckRun::CheckKind::Computer, QStringLiteral("1010"), QDate(2026, 5, 15)};
    }
    // Hooks that answer the confirmation with `yes`.
    static PayrollCheckRun::Hooks answering(bool yes)
    {
        PayrollCheckRun::Hooks h;
        // Showing the checks does nothing here, so no report opens and the run goes straight on to
        // the answer.
        h.showChecks = [] {};
        h.printedCorrectly = [yes] { return yes; };
        return h;
    }

    Money balance(const QString& account)
    {
        return moneyOf(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
                       {account});
    }

    // Rows as "a b c" texts, money columns shown with two decimals.
    QStringList texts(const QString& sql, const QVariantList& params = {})
    {
        // Rows come out in the order the query returns them, so a query whose result is compared
        // with a fixed list needs an ORDER BY.
        QStringList out;
        for (const QSqlRecord& r : db().rows(sql, params)) {
            QStringList v;
            for (int i = 0; i < r.count(); ++i)
                v << r.value(i).toString();
            out << v.join(QLatin1Char(' '));
        }
        return out;
    }
    // The ledger lines of an entry as "account debit credit".
    QStringList entryLines(int entryNo)
    {
        // Lines are read in the order of their IDs, so an expected list must follow that order as
        // well. Both amounts go through Money to get two decimals whatever form the database
        // returns them in.
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                      "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ? ORDER BY [GL TRANSD ID]"),
                       {entryNo}))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                            Money::fromVariant(r.value(2)).toPlainString(2));
        return out;
    }

    // Every row a print run or a void may touch, as text: equal before and after means nothing changed.
    QStringList world()
    {
        // A change to a table that is not listed goes unnoticed, so a table that a run or a void
        // newly writes has to be added. The bank is included because a spent check number is a
        // change too.
        return CompanyRows::tableRows(db(), {"Pyrl - Register", "Pyrl - Employee Data", "BANK Accounts", "AP Payment Header", "AR Sales",
                                             "GL Transaction", "GL Transaction Detail", "GL Chart Of Accounts",
                                             "Pyrl - GL Trans Detail Work", "Pyrl - Register Detail Commissions"});
    }

    // Runs `act` after the statement `sql` (when given) and checks that it changed nothing; the
    // statement is taken back afterwards.
    void expectNothingChanged(const char* sql, const std::function<void()>& act)
    {
        // Opened before the statement so that the rollback at the end takes back both the
        // statement and whatever `act` wrote on this connection. Work committed on another
        // connection would stay.
        Transaction undo(db());
        if (sql)
            db().exec(QString::fromLatin1(sql));
        // Taken after the statement has run, so that its own change does not count as one made by
        // `act`.
        const QStringList before = world();
        act();
        EXPECT_EQ(world(), before);
        undo.rollback();
    }

    // The two checks printed and confirmed.
    void printConfirmed()
    {
        // The script has to be in place before Print is called, since the messages come up during
        // the call.
        MessageScript s;
        s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral(" Payroll Transactions Posted."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        // ASSERT_EQ leaves only this helper when it fails; the calling test carries on unless it
        // checks for the failure itself.
        ASSERT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(true)), PayrollCheckRun::Result::Posted);
    }

    // Register IDs of the checks that addChecks() wrote last; zero until SetUp() has called it.
    qlonglong check1 = 0, check2 = 0;
};

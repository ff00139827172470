// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include "banking/engine/BankTypes.h"
#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

// A company with two banks (1010, 1020), an offset account (4900), a heading (1000) and monthly periods,
// and helpers to enter bank transactions and read back what a posting wrote.
class BankTest : public CompanyTest {
protected:
    // The base set-up runs first, since the steps below write through db(). Each test then starts
    // from the same small company and adds its own transactions.
    void SetUp() override
    {
        CompanyTest::SetUp();
        addAccount(QStringLiteral("1010"), QStringLiteral("Cash"), QStringLiteral("Checking"));
        addAccount(QStringLiteral("1020"), QStringLiteral("Cash"), QStringLiteral("Savings"));
        addAccount(QStringLiteral("4900"), QStringLiteral("Sales"), QStringLiteral("Other Income"));
        addAccount(QStringLiteral("1000"), QStringLiteral("Report Title"), QStringLiteral("ASSETS"));
        // The two banks' cards, as the chart load makes them.
        for (const char* bank : {"1010", "1020"})
            db().exec(QStringLiteral(
                          "INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT GL Cash Acct]) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(bank), QString::fromLatin1(bank), QString::fromLatin1(bank)});
        // Entry's default date, 15 March 2024, falls in this year. No closed list is given, so a
        // default transaction lands in period 3 and finds it open.
        setPeriods(2024);
        // With 0 an entry takes the date of its transaction; with 1 it takes today's date.
        setCompany(CompanySettings::Col::GLPostByDate, 0);
    }

    // The arguments here run number, type, name, while CompanyRows takes the name before the type.
    // They are all strings, so a swapped pair would still compile.
    void addAccount(const QString& no, const QString& type, const QString& name)
    {
        CompanyRows::addAccount(db(), no, name, type, QStringLiteral("Debit"));
    }

    // Monthly periods of the year (closed as given) on the company row.
    void setPeriods(int year, std::initializer_list<int> closed = {}) { CompanyRows::setMonthlyPeriods(db(), year, closed); }

    void setCompany(const QString& column, const QVariant& value) { CompanySettings::write(db(), column, value); }

    // The defaults make a deposit that can be posted, so a test changes just the fields it is
    // about. bank1 is the bank itself; bank2 is the offset account or, in a transfer, the
    // receiving bank.
    struct Entry {
        QString type = BankTypes::Deposit;
        QString extNo = QStringLiteral("7121524");
        QDate date = QDate(2024, 3, 15);
        QString reference = QStringLiteral("Interest refund");
        Money amount = Money::fromWhole(100);
        QString bank1 = QStringLiteral("1010");
        QString bank2 = QStringLiteral("4900");
        bool begBalance = false;
    };

    // Stores the row unposted and returns the id that the posting functions take. The insert goes
    // straight to the table without asking BankAccounts for a free number, so two calls with the
    // same Entry give two rows with one number. A null reference is stored as SQL NULL, while a
    // blank one stays text.
    int addTransaction(const Entry& e)
    {
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], [BANK TRANS Date], "
                                 "[BANK TRANS Reference], [BANK TRANS Amount], [BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2], "
                                 "[BANK TRANS Beg Balance], [BANK TRANS Posted YN], [BANK TRANS Notes]) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '-Created by ') RETURNING [BANK TRANS ID]"),
                             {e.extNo, e.type, e.date,
                              e.reference.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(e.reference),
                              QVariant::fromValue(e.amount), e.bank1, e.bank2, e.begBalance ? 1 : 0})
            .toInt();
    }

    // A transaction of the type under the number, the rest as Entry has it.
    int addNumbered(const QString& type, const QString& number)
    {
        Entry e;
        e.type = type;
        e.extNo = number;
        return addTransaction(e);
    }

    // Reads the flag from the stored row, so a test checks what was written and not just what the
    // posting returned.
    bool posted(int id)
    {
        return db().scalar(QStringLiteral("SELECT [BANK TRANS Posted YN] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"), {id})
                   .toLongLong()
               != 0;
    }

    // The figure is signed, debits positive and credits negative: a withdrawal of 123.45 leaves
    // the bank at -123.45 and the offset account at 123.45.
    Money balance(const QString& account)
    {
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
                        {account}));
    }

    Money periodAmount(const QString& account, int period)
    {
        // A column name cannot be a bound parameter, so the period number is put into the SQL
        // text: period 3 reads [GL COA CY Period 3 Amt].
        return Money::fromVariant(db().scalar(
            QStringLiteral("SELECT [GL COA CY Period %1 Amt] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?").arg(period),
            {account}));
    }

    // The ledger lines as "account debit credit", in the order written.
    QStringList ledgerLines()
    {
        // Takes the lines of all entries together, without a filter by header. Sorting by id makes
        // the order of the two sides part of what is tested.
        QStringList out;
        for (const QSqlRecord& r : db().rows(QStringLiteral(
                 "SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] FROM [GL Transaction Detail] "
                 "ORDER BY [GL TRANSD ID]")))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                            Money::fromVariant(r.value(2)).toPlainString(2));
        return out;
    }

    // Counts the whole table, including rows the test entered itself.
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }

    // Every row the postings may touch, as text: equal before and after means nothing changed.
    QStringList world(const QStringList& moreTables = {})
    {
        // The error log is not among these tables, so a posting that fails and logs its failure
        // can still compare equal. A test that cares about another table names it in moreTables.
        return CompanyRows::tableRows(db(),
                                      QStringList{"BANK Transaction", "GL Transaction", "GL Transaction Detail", "GL Chart Of Accounts"}
                                          + moreTables);
    }
};

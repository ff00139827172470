// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/engine/PeriodSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/ui/Messages.h"
#include "posting/FiscalPeriods.h"
#include "support/CompanyRows.h"
#include "support/TestCompany.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>
#include <set>

// Gives the ledger tests a ready company plus helpers that write rows, close periods and read the
// results back. SetUp builds on the base class, then installs a message recorder, seven accounts
// and twelve monthly periods; TearDown takes the recorder out before the base class cleans up. The
// readers query the tables directly, so a test compares what posting stored with what it answered.
// Helpers work on the connection from db() unless a Database is passed in, which is how a test
// plays a second workstation.
inline Money usd(double amount)
{
    return Money::fromDouble(amount);
}

// A company with a small chart and monthly periods for the fiscal year 2024; messages are recorded
// (answered OK) instead of shown.
class LedgerTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the accounts and periods below are written through
        // db().
        CompanyTest::SetUp();
        // The handler captures this fixture, so it must not stay installed once the test object is
        // gone. setHandler hands back the earlier handler, which is kept for TearDown.
        previous_ = Messages::setHandler([this](const Messages::Message& m) {
            messages << m;
            return Messages::Answer::Ok;
        });
        addAccount(QStringLiteral("110000"), QStringLiteral("Cash"), QStringLiteral("Cash"), QStringLiteral("Debit"));
        addAccount(QStringLiteral("120000"), QStringLiteral("Accounts Receivable"), QStringLiteral("Accounts Receivable"),
                   QStringLiteral("Debit"));
        addAccount(QStringLiteral("210000"), QStringLiteral("Accounts Payable"), QStringLiteral("Accounts Payable"),
                   QStringLiteral("Credit"));
        addAccount(QStringLiteral("400000"), QStringLiteral("Sales"), QStringLiteral("Sales"), QStringLiteral("Credit"));
        addAccount(QStringLiteral("410000"), QStringLiteral("Finance Charge Income"), QStringLiteral("Sales"), QStringLiteral("Credit"));
        addAccount(QStringLiteral("600000"), QStringLiteral("Office Expense"), QStringLiteral("Expense"), QStringLiteral("Debit"));
        // A heading row: the account exists in the chart but takes no amounts, which the tests use
        // to provoke a refusal.
        addAccount(QStringLiteral("100000"), QStringLiteral("ASSETS"), QStringLiteral("Report Title"), QStringLiteral("N/A"));
        QList<QDate> monthly;
        for (int m = 1; m <= 12; ++m)
            monthly << QDate(2024, m, 1);
        // Twelve starts leave period 13 without a date. A posting on 2024-03-15 belongs to period
        // 3, one before January 1 to the beginning amount (0), and one after December 31 to period
        // 13.
        setPeriods(monthly, QDate(2024, 12, 31));
    }
    void TearDown() override
    {
        Messages::setHandler(previous_);
        CompanyTest::TearDown();
    }

    void addAccount(const QString& no, const QString& name, const QString& type, const QString& balanceType)
    {
        CompanyRows::addAccount(db(), no, name, type, balanceType);
    }

    // Replaces the company row: period n starts on starts[n-1]; the later periods are unused.
    void setPeriods(const QList<QDate>& starts, const QDate& fiscalEnd, const std::set<int>& closed = {})
    {
        // Emptying the table first lets a test call this again after SetUp to lay out other
        // periods.
        db().exec(QStringLiteral("DELETE FROM [SYS Company]"));
        // The column names and the values grow in step, because the values are bound by position.
        QStringList cols{QStringLiteral("[SYS COM ID]"), QStringLiteral("[SYS COM Fiscal Start Date]"),
                         QStringLiteral("[SYS COM Fiscal End Date]")};
        QVariantList values{QStringLiteral("TORVIK"), starts.isEmpty() ? QVariant() : QVariant(starts.first()),
                            fiscalEnd.isValid() ? QVariant(fiscalEnd) : QVariant()};
        for (int n = 1; n <= 13; ++n) {
            cols << QStringLiteral("[SYS COM P%1 Date]").arg(n) << QStringLiteral("[SYS COM P%1 Closed]").arg(n);
            // The size test stands first so that starts[n - 1] is not read past the end: with
            // twelve starts, n = 13 stores a null date.
            values << (n <= starts.size() && starts[n - 1].isValid() ? QVariant(starts[n - 1]) : QVariant())
                   << QVariant(closed.count(n) ? 1 : 0);
        }
        QStringList marks;
        // One mark per column: 3 + 13 * 2 = 29.
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        db().exec(QStringLiteral("INSERT INTO [SYS Company] (%1) VALUES (%2)")
                      .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
    }

    // A header as the posting routines write it before they stage their lines.
    int addHeader(const QString& documentNo = QStringLiteral("INV 1"), const QDate& date = QDate(2024, 3, 15), Database* on = nullptr)
    {
        Database& d = on ? *on : db();
        // RETURNING yields the new number from the insert itself, so an insert on another
        // connection cannot be mistaken for it. The amount starts at 12345, unlike the 100, 27 and
        // 0 the tests expect, so headerAmount shows whether posting replaced it.
        return d
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], "
                                 "[GL TRANS Date], [GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS Source], "
                                 "[GL TRANS System Generated]) VALUES (?, 'Invoice', ?, ?, 1, ?, 1) RETURNING [GL TRANS Number]"),
                             {documentNo, date, QVariant::fromValue(Money::fromWhole(12345)), documentNo})
            .toInt();
    }

    // An account's amount column: -1 the running balance, 0 the beginning amount, 1..13 the periods.
    Money amount(const QString& account, int period = -1)
    {
        // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
        // account number is bound.
        const QString col = period < 0 ? QStringLiteral("GL COA Account Balance") : FiscalPeriods::amountColumn(period);
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT [%1] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?").arg(col), {account}));
    }

    // Closes period n at the workstation `on` as the periods window saves it.
    static void closePeriod(Database& on, int n)
    {
        const PeriodSettings before = PeriodSettings::Load(on);
        PeriodSettings closed = before;
        // Periods count from 1 and the array from 0, so n = 3 sets closed[2]; n must be at least
        // 1.
        closed.closed[size_t(n - 1)] = true;
        PeriodSettings::Save(on, before, closed);
    }

    // Every balance column of every account, to show that nothing changed.
    QStringList balanceSnapshot()
    {
        QStringList out;
        QStringList cols{QStringLiteral("[GL COA Account No]"), QStringLiteral("[GL COA Account Balance]")};
        for (int p = 0; p <= 13; ++p)
            cols << QStringLiteral("[%1]").arg(FiscalPeriods::amountColumn(p));
        // Each account becomes one string of 16 parts: number, running balance and amounts 0 to
        // 13. The fixed row order lets two snapshots be compared as plain lists.
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT %1 FROM [GL Chart Of Accounts] ORDER BY [GL COA Account No]")
                                                 .arg(cols.join(QStringLiteral(", "))))) {
            QStringList v;
            for (int i = 0; i < r.count(); ++i)
                v << r.value(i).toString();
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }

    // The lines of an entry as "account D<debit> C<credit> P<project or null>", in id order.
    QStringList linesOf(int entryNo)
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], "
                                      "[GL TRANSD Project] FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ? "
                                      "ORDER BY [GL TRANSD ID]"),
                       {entryNo})) {
            // A null project prints as <null> and an empty one as nothing, so the two stay
            // distinct. Passing all four texts in one arg call keeps a "%1" inside an account or
            // project from being replaced in turn.
            out << QStringLiteral("%1 D%2 C%3 P%4")
                       .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                            Money::fromVariant(r.value(2)).toPlainString(2),
                            r.isNull(3) ? QStringLiteral("<null>") : r.value(3).toString());
        }
        return out;
    }

    // Pass the bare table name, as in GL Work Detail; the brackets are added here.
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }

    Money headerAmount(int entryNo)
    {
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT [GL TRANS Amount] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo}));
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const Messages::Message& m : messages)
            out << m.text;
        return out;
    }

    // Grows in the order messages are raised and is not cleared during a test, so a later check
    // has to allow for the earlier ones.
    QList<Messages::Message> messages;

private:
    Messages::Handler previous_;
};

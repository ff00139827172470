// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "BankFixture.h"

#include "banking/engine/BankRecWorksheet.h"

// A month of bank 1010 (March 2024) with items of every source, some cleared before, some outside the
// statement period, and the interest and service-charge accounts of the company.
class BankRecTest : public BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        addAccount(QStringLiteral("4100"), QStringLiteral("Other Income"), QStringLiteral("Interest Income"));
        addAccount(QStringLiteral("6100"), QStringLiteral("Expense"), QStringLiteral("Bank Charges"));
        setCompany(CompanySettings::Col::BankInterestEarnedAcct, QStringLiteral("4100"));
        setCompany(CompanySettings::Col::BankServiceChargesAcct, QStringLiteral("6100"));
    }

    int bankItem(const QString& type, const QString& extNo, const QDate& date, Money amount, bool cleared = false,
                 const QString& bank = QStringLiteral("1010"))
    {
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], [BANK TRANS Date], "
                                 "[BANK TRANS Reference], [BANK TRANS Amount], [BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2], "
                                 "[BANK TRANS Posted YN], [BANK TRANS Cleared YN]) VALUES (?, ?, ?, 'Ref', ?, ?, '4900', 1, ?) "
                                 "RETURNING [BANK TRANS ID]"),
                             {extNo, type, date, QVariant::fromValue(amount), bank, cleared ? 1 : 0})
            .toInt();
    }

    int receipt(const QString& customer, const QString& checkNo, const QDate& date, Money amount,
                const QString& type = QStringLiteral("Payment"), bool posted = true)
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                                            "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY Bank Account], [AR PAY Posted YN]) "
                                            "VALUES (?, ?, ?, ?, ?, '1010', ?) RETURNING [AR PAY ID]"),
                             {type, checkNo, customer, date, QVariant::fromValue(amount), posted ? 1 : 0})
            .toInt();
    }

    struct Payment {
        QString vendor = QStringLiteral("V100");
        QString checkNo = QStringLiteral("1001");
        QDate date = QDate(2024, 3, 12);
        Money amount = Money::fromWhole(40);
        QString type = QStringLiteral("Payment");
        bool voided = false, creditTaken = false, reconciled = false;
    };

    int payment(const Payment& p)
    {
        return db()
            .insertReturning(
                QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], "
                               "[AP PAY Transaction Date], [AP PAY Type], [AP PAY Amount], [AP PAY Posted YN], [AP PAY Void], "
                               "[AP PAY Credit YN], [AP PAY Reconciled]) VALUES (?, ?, '1010', ?, ?, ?, 1, ?, ?, ?) RETURNING [AP PAY ID]"),
                {p.vendor, p.checkNo, p.date, p.type, QVariant::fromValue(p.amount), p.voided ? 1 : 0, p.creditTaken ? 1 : 0,
                 p.reconciled ? 1 : 0})
            .toInt();
    }

    void setBalance(const QString& account, Money m)
    {
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = ? WHERE [GL COA Account No] = ?"),
                  {QVariant::fromValue(m), account});
    }

    bool flag(const QString& table, const QString& flagCol, const QString& keyCol, int id)
    {
        return db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(flagCol, table, keyCol), {id}).toLongLong() != 0;
    }

    // The month: the ledger says 10,000.00 for the bank.
    struct Month {
        int d1, r1, p1, w1, d2, d0, p0, payroll, refund, taken, voided, otherBank, begReceipt;
    } m{};

    void enterMonth()
    {
        using M = Money;
        m.d0 = bankItem(BankTypes::Deposit, QStringLiteral("D0"), QDate(2024, 2, 20), M::fromWhole(70)); // open from before
        m.d1 = bankItem(BankTypes::Deposit, QStringLiteral("D1"), QDate(2024, 3, 5), M::fromWhole(100));
        m.w1 = bankItem(BankTypes::Withdrawal, QStringLiteral("W1"), QDate(2024, 3, 20), M::fromWhole(30));
        m.d2 = bankItem(BankTypes::Deposit, QStringLiteral("D2"), QDate(2024, 4, 2), M::fromWhole(500)); // after the cutoff
        m.otherBank = bankItem(BankTypes::Deposit, QStringLiteral("X1"), QDate(2024, 3, 6), M::fromWhole(900), false,
                               QStringLiteral("1020"));
        m.r1 = receipt(QStringLiteral("C1"), QStringLiteral("5001"), QDate(2024, 3, 10), M::fromWhole(250));
        m.begReceipt = receipt(QStringLiteral("C1"), QStringLiteral("B1"), QDate(2024, 3, 1), M::fromWhole(999),
                               QStringLiteral("Beg Balance Receipt"));
        m.p1 = payment({});
        Payment p0;
        p0.checkNo = QStringLiteral("1000");
        p0.date = QDate(2024, 3, 3);
        p0.amount = M::fromWhole(15);
        p0.reconciled = true; // cleared by an earlier reconciliation
        m.p0 = payment(p0);
        Payment pay;
        pay.vendor = QStringLiteral("E1");
        pay.checkNo = QStringLiteral("1002");
        pay.date = QDate(2024, 3, 15);
        pay.amount = M::fromWhole(200);
        pay.type = QStringLiteral("Payroll");
        m.payroll = payment(pay);
        Payment cm;
        cm.checkNo = QStringLiteral("CM 7");
        cm.date = QDate(2024, 3, 18);
        cm.amount = M::fromWhole(25);
        cm.type = QStringLiteral("Credit Memo");
        m.refund = payment(cm);
        cm.checkNo = QStringLiteral("CM 8");
        cm.creditTaken = true;
        m.taken = payment(cm);
        Payment v;
        v.checkNo = QStringLiteral("1003");
        v.voided = true;
        m.voided = payment(v);
        setBalance(QStringLiteral("1010"), Money::fromWhole(10000));
    }

    void statementOfMarch(BankRecWorksheet& ws)
    {
        ws.Start(db(), QStringLiteral("1010"), QDate(2024, 3, 31));
        ws.header().startDate = QDate(2024, 3, 1);
        ws.header().cutoffDate = QDate(2024, 3, 31);
    }

    static int rowOf(const QList<BankRecWorksheet::Row>& rows, const QString& docNo)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].item.docNo == docNo)
                return i;
        return -1;
    }
};

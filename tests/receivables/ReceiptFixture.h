// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "sales/engine/SalesPostingBuild.h"

#include <QDate>
#include <QSqlRecord>
#include <algorithm>
#include <map>

// Builds the small company that the receipt tests post against and reads back what a posting
// changed. SetUp writes accounts, sales settings, payment terms, customers and invoices straight
// into the tables, so the opening figures come from plain inserts and not from a posting. The
// readers query the database at the moment of the call, so a value taken before a posting is a
// snapshot to compare with later. Amounts go through usd(), where usd(12) is 1200 cents; a
// negative is written -usd(12), because usd(-1, 50) adds the cents and gives -50 cents.
inline Money usd(qint64 dollars, qint64 cents = 0)
{
    return Money::fromCents(dollars * 100 + cents);
}

// A company with a bank (1010, with its bank card), receivables (1200), discount (4400) and write-off (4500) accounts, the
// 2024 periods, customer C100 owing $1,000.00 on two posted invoices: INV-1 ($600.00, terms "2% 10 Net
// 30", dated 06/10/2024, so a receipt of 06/14/2024 earns $12.00) and INV-2 ($500.00 with $100.00 paid
// before, no discount). Today is 06/14/2024.
class ReceiptTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Pins the posting date, so that discounts and the date of a reversal do not depend on the
        // day the tests run.
        SalesPosting::setToday(QDate(2024, 6, 14));
        addAccount("1010", "Cash");
        db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES ('1010', 'Main')"));
        addAccount("1200", "Accounts Receivable");
        addAccount("4400", "Income");
        addAccount("4500", "Expense");
        CompanyRows::setMonthlyPeriods(db(), 2024);
        // With 0 a posting goes by the document's own date; the NSF dating test sets 1 to post by
        // today's date instead.
        setCompany(CompanySettings::Col::GLPostByDate, 0);
        setCompany(CompanySettings::Col::SalesARAcct, "1200");
        setCompany(CompanySettings::Col::SalesDiscountAcct, "4400");
        setCompany(CompanySettings::Col::SalesWriteOffAcct, "4500");
        db().exec(QStringLiteral("INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days], "
                                 "[LIST PAY Discount], [LIST PAY Discount Days]) VALUES ('2% 10 Net 30', 30, 2, 10)"));
        // The balance is typed in, not summed from the invoices, so the two must be kept in step
        // by hand: C100 owes 600 on INV-1 and 500 - 100 = 400 on INV-2, together 1000.
        addCustomer("C100", usd(1000));
        addCustomer("C200", usd(300));
        inv1 = addInvoice("C100", "INV-1", QDate(2024, 6, 10), usd(600), Money(), "2% 10 Net 30");
        inv2 = addInvoice("C100", "INV-2", QDate(2024, 5, 2), usd(500), usd(100), QString());
        inv3 = addInvoice("C200", "INV-3", QDate(2024, 6, 1), usd(300), Money(), QString());
    }

    void TearDown() override
    {
        // The pinned date is not part of the fixture object, so it is cleared here or it would
        // stay in force for later tests.
        SalesPosting::setToday(std::nullopt);
        CompanyTest::TearDown();
    }

    void setCompany(const QString& column, const QVariant& value) { CompanySettings::write(db(), column, value); }

    void addAccount(const char* no, const char* type)
    {
        CompanyRows::addAccount(db(), QString::fromLatin1(no), QStringLiteral("Account ") + QString::fromLatin1(no),
                                QString::fromLatin1(type), QStringLiteral("Debit"));
    }

    // The opening balance goes into the Financial Period 1 column, the same one customer() reads
    // back as balance.
    void addCustomer(const char* id, Money balance)
    {
        db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Financial Period 1]) "
                                 "VALUES (?, ?, ?)"),
                  {QString::fromLatin1(id), QStringLiteral("Customer ") + QString::fromLatin1(id), QVariant::fromValue(balance)});
    }

    // Returns the document number the database assigned. The balance due is derived as total -
    // paid, and the invoice is stored as posted, which a receipt needs to pay it. Empty terms are
    // stored as a typed null, not as an empty string. The customer's balance is left alone.
    int addInvoice(const char* customer, const char* ext, const QDate& date, Money total, Money paid, const QString& terms)
    {
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                                 "[AR SALE Date], [AR SALE Total], [AR SALE Amount Paid], [AR SALE Balance Due], "
                                 "[AR SALE Payment Terms], [AR SALE Posted YN]) VALUES ('Invoice', ?, ?, ?, ?, ?, ?, ?, 1) "
                                 "RETURNING [AR SALE Document #]"),
                             {QString::fromLatin1(ext), QString::fromLatin1(customer), date, QVariant::fromValue(total),
                              QVariant::fromValue(paid), QVariant::fromValue(total - paid),
                              terms.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(terms)})
            .toInt();
    }

    struct Doc {
        Money paid, due;
        // Comparing whole structs lets one EXPECT_EQ cover the figures together.
        bool operator==(const Doc&) const = default;
    };
    Doc doc(int number)
    {
        const QSqlRecord r = db().recordOf(
            QStringLiteral("SELECT [AR SALE Amount Paid], [AR SALE Balance Due] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {number});
        return {Money::fromVariant(r.value(0)), Money::fromVariant(r.value(1))};
    }

    struct Customer {
        Money ytd, lifetime, balance;
        bool operator==(const Customer&) const = default;
    };
    Customer customer(const char* id)
    {
        const QSqlRecord r = db().recordOf(QStringLiteral(
                                               "SELECT [AR CUST Payments YTD], [AR CUST Payments Lifetime], [AR CUST Financial Period 1] "
                                               "FROM [AR Customer] WHERE [AR CUST Customer ID] = ?"),
                                           {QString::fromLatin1(id)});
        return {Money::fromVariant(r.value(0)), Money::fromVariant(r.value(1)), Money::fromVariant(r.value(2))};
    }

    // The ledger lines of the entry with this document number: account -> debit minus credit.
    std::map<QString, Money> entryLines(const QString& documentNo)
    {
        // An account starts at zero and sums its lines, so several lines on one account become one
        // figure. Comparing the whole map also catches a line on an account nobody expected.
        std::map<QString, Money> out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral(
                           "SELECT d.[GL TRANSD Account], d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount] "
                           "FROM [GL Transaction Detail] d JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
                           "WHERE t.[GL TRANS Document #] = ?"),
                       {documentNo}))
            out[r.value(0).toString()] += Money::fromVariant(r.value(1)) - Money::fromVariant(r.value(2));
        return out;
    }

    Money accountBalance(const char* no)
    {
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
                        {QString::fromLatin1(no)}));
    }

    int count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toInt(); }

    // Document numbers of the seeded invoices, assigned again whenever SetUp runs.
    int inv1 = 0, inv2 = 0, inv3 = 0;
};

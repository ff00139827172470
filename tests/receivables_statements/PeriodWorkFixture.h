// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "receivables/engine/CashReceipts.h"
#include "receivables/engine/Receipt_Module.h"
#include "sales/engine/SalesPostingBuild.h"

#include <QDate>
#include <QSqlRecord>

// Gives receivables tests a company on a fixed date and helpers that write its rows straight into
// the tables. SetUp prepares the date, accounts and settings before a test body runs, and TearDown
// releases the date. The ids returned by addDocument and addPayment are what apply needs to link a
// payment to a document. These inserts do not adjust each other's amounts, so a test passes
// figures that already agree. postReceipt instead takes a receipt through the receipt engine, on
// the connection it is handed.
inline Money usd(qint64 dollars, qint64 cents = 0)
{
    // Each part carries its own sign: usd(12, 34) is 1234 cents, but minus $1.50 is usd(-1, -50),
    // because usd(-1, 50) gives -50 cents.
    return Money::fromCents(dollars * 100 + cents);
}

// A company with receivables (1200) and finance-charge income (4600) accounts, the 2024 periods open, and
// helpers that write customers, posted documents and receipts as the postings leave them. Today is
// 06/30/2024.
class PeriodWorkTest : public CompanyTest {
protected:
    const QDate kToday{2024, 6, 30};

    void SetUp() override
    {
        CompanyTest::SetUp();
        // Pins the posting date so that results do not depend on the day the tests run.
        SalesPosting::setToday(kToday);
        addAccount("1200", "Accounts Receivable");
        addAccount("4600", "Income");
        CompanyRows::setMonthlyPeriods(db(), 2024);
        setCompany(CompanySettings::Col::GLPostByDate, 0);
        // The settings name accounts by number, so 1200 and 4600 are added above before they are
        // referred to here.
        setCompany(CompanySettings::Col::SalesARAcct, "1200");
        setCompany(CompanySettings::Col::FinanceChargeAcct, "4600");
    }

    void TearDown() override
    {
        // The date is set through a static call, not held in the fixture, so it would carry over
        // into later tests in the same process unless it is cleared.
        SalesPosting::setToday(std::nullopt);
        CompanyTest::TearDown();
    }

    void setCompany(const QString& column, const QVariant& value) { CompanySettings::write(db(), column, value); }

    void addAccount(const char* no, const char* type)
    {
        CompanyRows::addAccount(db(), QString::fromLatin1(no), QStringLiteral("Account ") + QString::fromLatin1(no),
                                QString::fromLatin1(type), QStringLiteral("Debit"));
    }
    // A bank: its cash account and its bank card, so that receipts may be recorded to it.
    void addBank(const char* no)
    {
        // The account number doubles as the bank's id: addBank("1010") creates both under 1010,
        // the number postReceipt puts on its receipts.
        addAccount(no, "Cash");
        db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES (?, 'Bank')"),
                  {QString::fromLatin1(no)});
    }

    struct CustomerFlags {
        bool statements = false;
        bool financeCharge = false;
        Money balance;
    };
    void addCustomer(const QString& id, CustomerFlags f)
    {
        // The one balance goes into both the first financial period and the highest balance. It is
        // not summed from documents, so a test that adds some must pass a matching figure.
        db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Statements YN], "
                                 "[AR CUST Finance Charge YN], [AR CUST Financial Period 1], [AR CUST Highest Balance]) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, QStringLiteral("Customer ") + id, f.statements ? 1 : 0, f.financeCharge ? 1 : 0, QVariant::fromValue(f.balance),
                   QVariant::fromValue(f.balance)});
    }

    struct Doc {
        QString type = QStringLiteral("Invoice");
        QString ext;
        QString customer;
        QDate date;
        QDate due;
        Money total;
        Money balanceDue; // the total when zero
        bool posted = true;
        bool cleared = false;
        QString description;
    };
    int addDocument(const Doc& d)
    {
        // Zero means "not given": a $100 total with no balance is stored as $100 due and $0 paid,
        // while a balance of $30 gives $70 paid. A settled document with a nonzero total therefore
        // cannot be asked for here; its row has to be updated afterwards.
        const Money due = d.balanceDue.isZero() ? d.total : d.balanceDue;
        // Unset dates are bound as typed nulls. The paid amount is derived from the other two, so
        // paid plus due equals the total.
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                                 "[AR SALE Date], [AR SALE Due Date], [AR SALE Total], [AR SALE Amount Paid], [AR SALE Balance Due], "
                                 "[AR SALE Posted YN], [AR SALE Cleared], [AR SALE Description]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                 "RETURNING [AR SALE Document #]"),
                             {d.type, d.ext, d.customer, d.date.isValid() ? QVariant(d.date) : QVariant(QMetaType::fromType<QDate>()),
                              d.due.isValid() ? QVariant(d.due) : QVariant(QMetaType::fromType<QDate>()), QVariant::fromValue(d.total),
                              QVariant::fromValue(d.total - due), QVariant::fromValue(due), d.posted ? 1 : 0, d.cleared ? 1 : 0,
                              d.description})
            .toInt();
    }

    struct Pay {
        QString type = QStringLiteral("Payment");
        QString checkNo;
        QString customer;
        QDate date;
        Money amount;
        Money unapplied;
        bool posted = true;
        bool nsf = false;
    };
    int addPayment(const Pay& p)
    {
        // The unapplied amount is stored as given: a $100 payment with $60 linked through apply
        // needs $40 passed here.
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                                            "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Posted YN], "
                                            "[AR PAY NSF]) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING [AR PAY ID]"),
                             {p.type, p.checkNo, p.customer, p.date, QVariant::fromValue(p.amount), QVariant::fromValue(p.unapplied),
                              p.posted ? 1 : 0, p.nsf ? 1 : 0})
            .toInt();
    }
    void apply(int paymentId, int documentNo, Money applied, Money discount = Money(), Money writeOff = Money())
    {
        // Writes the link alone; the document's balance due and the payment's unapplied amount
        // stay as they were inserted.
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], "
                      "[AR CROSS Applied Amount], [AR CROSS Discount Taken], [AR CROSS Write Off Amount]) VALUES (?, ?, ?, ?, ?)"),
                  {paymentId, documentNo, QVariant::fromValue(applied), QVariant::fromValue(discount), QVariant::fromValue(writeOff)});
    }

    // A receipt of the customer's dated two days ago into bank account 1010 (which the test adds), applied
    // to its oldest documents and posted on the connection given: another workstation's, say.
    Receipt_Module::Outcome postReceipt(Database& on, const QString& customer, const QString& checkNo, Money amount)
    {
        Receipt r;
        r.customerId = customer;
        r.checkNo = checkNo;
        r.date = kToday.addDays(-2);
        r.amount = amount;
        r.bankAccount = QStringLiteral("1010");
        // The order matters: AutoApply gets only the connection and the amount, so it relies on
        // what RebuildTable prepared there for this customer and date. All the calls must share
        // one connection, and posting comes last, by the receipt's id.
        CashReceipts::Save(on, r);
        CashReceipts::RebuildTable(on, customer, r, r.date);
        CashReceipts::AutoApply(on, r.amount);
        return Receipt_Module::PostReceipt(on, r.id);
    }

    // A null result converts to 0, so a zero here does not tell a missing value from a stored
    // zero.
    int count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toInt(); }
    Money moneyOf(const QString& sql, const QVariantList& params = {}) { return Money::fromVariant(db().scalar(sql, params)); }
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "sales/SalesLookups.h"
#include "sales/engine/SalesPosting.h"
#include "support/TestCompany.h"

#include <QDate>
#include <QLineEdit>
#include <QWidget>

// Gives the sales tests a small seeded company and replaces the interactive and posting parts of
// the sales code with predictable ones. SetUp creates tables and rows first, then installs hooks
// for the pick lists, the posters and the account check; TearDown takes the hooks out again. Tests
// store documents with addDocument and addLine, let a window or the engine work on them, and read
// the result back with headerValue, headerMoney and count. The hooks read the fixture's fields at
// the time they are called, so a test can change them after SetUp.
inline Money usd(double amount)
{
    return Money::fromDouble(amount);
}

// A company with what the sales windows read: code lists, a tax group of two taxes, a customer with
// its default ship-to row, a salesperson, two items and the company's sales defaults. The customer,
// employee and item tables are made here only when their own areas have not made them.
class SalesTest : public CompanyTest {
protected:
    // The order matters: the base class has to provide the database first, the two tables must
    // exist before their rows go in, and a derived SetUp that wants its own hooks has to set them
    // after calling this one.
    void SetUp() override
    {
        CompanyTest::SetUp();
        Database& d = db();
        if (!d.relationExists(QStringLiteral("AR Customer")))
            d.execDdl(QStringLiteral(
                "CREATE TABLE [AR Customer] ([AR CUST Customer ID] VARCHAR(20) PRIMARY KEY, [AR CUST Name] VARCHAR(50), "
                "[AR CUST Address 1] VARCHAR(50), [AR CUST City] VARCHAR(50), [AR CUST Salesperson] VARCHAR(20), "
                "[AR CUST Payment Terms] VARCHAR(50), [AR CUST Tax Group] VARCHAR(50), [AR CUST Discount %] DOUBLE PRECISION, "
                "[AR CUST Credit Limit] BIGINT, [AR CUST Financial Period 1] BIGINT)"));
        if (!d.relationExists(QStringLiteral("EMP Employees")))
            d.execDdl(QStringLiteral("CREATE TABLE [EMP Employees] ([EMP ID] VARCHAR(20) PRIMARY KEY, [EMP Name] VARCHAR(50))"));
        // Tables may have been created since the existence checks above, so anything remembered
        // about the catalog is dropped before the inserts use them.
        d.forgetCatalog();

        d.exec(QStringLiteral("INSERT INTO [LIST Shipping Methods] ([LIST SHIP Method]) VALUES ('UPS')"));
        d.exec(QStringLiteral("INSERT INTO [LIST Payment Methods] ([LIST PAY Method]) VALUES ('Check')"));
        d.exec(QStringLiteral("INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days]) VALUES ('Net 10', 10)"));
        // Together with the next tax this gives group T1 its rate of 6 + 2.25 = 8.25, which tests
        // in several files expect as a literal.
        d.exec(QStringLiteral("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Description], [SYS TAX Percent]) VALUES ('ST', 'State', 6)"));
        d.exec(
            QStringLiteral("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Description], [SYS TAX Percent]) VALUES ('CT', 'City', 2.25)"));
        d.exec(QStringLiteral("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('T1', 'Metro')"));
        d.exec(QStringLiteral("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('T1', 'ST')"));
        d.exec(QStringLiteral("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('T1', 'CT')"));
        d.exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('E1', 'Ann')"));
        // The customer names its tax group by name, 'Metro', while addDocument stores the group's
        // ID, 'T1'. The credit limit of 0 means no limit, so credit checks stay quiet unless a
        // test raises it.
        d.exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Address 1], [AR CUST City], "
                              "[AR CUST Salesperson], [AR CUST Payment Terms], [AR CUST Tax Group], [AR CUST Discount %], "
                              "[AR CUST Credit Limit], [AR CUST Financial Period 1]) "
                              "VALUES ('C1', 'Acme', '1 Main St', 'Springfield', 'E1', 'Net 10', 'Metro', 0, 0, 0)"));
        // Clears whatever company row is there, so that the one inserted next is the only one. Its
        // shipping method has to match the 'UPS' entry added to the list above.
        d.exec(QStringLiteral("DELETE FROM [SYS Company]"));
        d.exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Sales Shipping Method], [SYS COM Sales Cash Acct]) "
                              "VALUES ('TORVIK', 'UPS', '110000')"));

        SalesLookups::setCustomerPick([](QWidget* w) { return pickCustomer(w, QStringLiteral("C1"), QStringLiteral("Acme")); });
        SalesLookups::setProductPick([this](QWidget*) { return product; });
        // Both posters lead to the same routine and ignore the flag they are given, so `posts`
        // counts invoices and sales memos together.
        SalesPosting::setInvoicePoster([this](Database& d, int doc, bool) { return fakePost(d, doc); });
        SalesPosting::setSalesMemoPoster([this](Database& d, int doc, bool) { return fakePost(d, doc); });
        SalesPosting::setAccountCheck([](Database&, bool) { return true; });
    }
    // The hooks are not part of the fixture object and would outlive it. Several capture `this`,
    // so leaving them set would let a later test call into a destroyed fixture.
    void TearDown() override
    {
        SalesLookups::setCustomerPick({});
        SalesLookups::setProductPick({});
        SalesPosting::setInvoicePoster({});
        SalesPosting::setSalesMemoPoster({});
        SalesPosting::setAccountCheck({});
        CompanyTest::TearDown();
    }

    // What the customer pick list writes into a sales window.
    static bool pickCustomer(QWidget* w, const QString& id, const QString& name)
    {
        // The position in the list is the index of the box. The null strings empty the boxes they
        // are written to, so nothing of an earlier customer remains.
        const QStringList values{id,        name,     QStringLiteral("1 Main St"), QString(), QStringLiteral("Springfield"), QString(),
                                 QString(), QString()};
        for (int i = 0; i < 8; ++i) {
            // The pointer is used unchecked, so the window must have all eight boxes in both
            // blocks. A test for a window with fewer boxes installs its own pick, as
            // CustomerDefaultsTest does.
            w->findChild<QLineEdit*>(QStringLiteral("txtFieldsCust(%1)").arg(i))->setText(values[i]);
            w->findChild<QLineEdit*>(QStringLiteral("txtFieldsShip(%1)").arg(i))->setText(values[i]);
        }
        return true;
    }

    // A stand-in for the sales posting: one ledger entry with a debit and a credit of the document's
    // total and the document's posted flag, on the company connection; answers `postAnswer`.
    bool fakePost(Database& d, int doc)
    {
        // Counted before any SQL runs, so an attempt that throws further down is counted too.
        ++posts;
        // The total is taken as the stored integer and passed on unchanged, so the ledger rows
        // carry exactly the document's figure without conversion or rounding.
        const qlonglong total = d.scalar(QStringLiteral("SELECT [AR SALE Total] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {doc})
                                    .toLongLong();
        const int entry = d.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Amount], "
                                                           "[GL TRANS Posted YN]) VALUES (?, ?, 1) RETURNING [GL TRANS Number]"),
                                            {QStringLiteral("INV %1").arg(doc), total})
                              .toInt();
        // This debit and the credit that follows carry the same total under the same entry number,
        // so the entry balances.
        d.exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                              "[GL TRANSD Credit Amount]) VALUES (?, '120000', ?, 0)"),
               {entry, total});
        d.exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                              "[GL TRANSD Credit Amount]) VALUES (?, '400000', 0, ?)"),
               {entry, total});
        d.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ?"), {doc});
        // The rows and the posted flag are already written by now, so a false answer does not mean
        // that nothing was stored.
        return postAnswer;
    }

    // A stored document as another routine would store it.
    int addDocument(const QString& type, const QString& number, bool posted = false, const QString& customer = QStringLiteral("C1"))
    {
        // Returns the key the database assigned. The total is stored as 0 and the bill-to name is
        // 'Acme' whichever customer is passed, so a test that needs other values has to update the
        // row itself.
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Customer ID], "
                                 "[AR SALE Bill To], [AR SALE Shipping ID], [AR SALE Salesperson], [AR SALE Tax Group], "
                                 "[AR SALE Posted YN], [AR SALE Date], [AR SALE Total]) "
                                 "VALUES (?, ?, ?, 'Acme', ?, 'E1', 'T1', ?, ?, 0) RETURNING [AR SALE Document #]"),
                             {number, type, customer, customer, posted ? 1 : 0, QDate::currentDate()})
            .toInt();
    }
    // Stores the line's total directly, without quantity or price, and leaves the header's total
    // as it was: after a line of 40.00 the document still says 0 until something recomputes it.
    void addLine(int doc, const QString& item, double total, bool taxable)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Item Total], [AR SALED Tax]) "
                      "VALUES (?, ?, ?, ?)"),
                  {doc, item, QVariant::fromValue(usd(total)), taxable ? 1 : 0});
    }
    QVariant headerValue(int doc, const QString& column)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text and must be
        // the exact name without brackets; the document number is bound.
        return db().scalar(QStringLiteral("SELECT [%1] FROM [AR Sales] WHERE [AR SALE Document #] = ?").arg(column), {doc});
    }
    Money headerMoney(int doc, const QString& column) { return Money::fromVariant(headerValue(doc, column)); }
    // Counts the whole table, not one document's rows, so the expected number has to include
    // everything the test stored before.
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }

    // What the product pick answers. The values are matched to the fields by position, so their
    // order has to follow that of SalesLookups::Product.
    SalesLookups::Product product{QStringLiteral("WIDGET"),
                                  QStringLiteral("Blue widget"),
                                  QStringLiteral("Each"),
                                  QStringLiteral("400000"),
                                  usd(4),
                                  usd(10),
                                  usd(10),
                                  true};
    // Set to false to have the posters report failure.
    bool postAnswer = true;
    int posts = 0;
};

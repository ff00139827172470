// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "setup/SetupFixture.h"

#include "platform/db/Money.h"

#include <QDate>

// A company with customers, and the document tables of other areas that the customer windows read,
// made here with the columns they use when the schema does not have them yet.
class CustomersTest : public SetupFormTest {
protected:
    // Runs before each test: fills in the tables that the schema lacks, then gives the lists a row
    // each. Customers are left to the tests, which add their own.
    void SetUp() override
    {
        // The base set-up comes first, since the calls below already work on db().
        SetupFormTest::SetUp();
        ensure(QStringLiteral("EMP Employees"), QStringLiteral("CREATE TABLE [EMP Employees] ([EMP ID] VARCHAR(20) NOT NULL PRIMARY KEY)"));
        // A test that writes further columns of the tables made here needs them added to these
        // statements, or its INSERT fails wherever the schema has no such table.
        ensure(QStringLiteral("AP Purchase"),
               QStringLiteral("CREATE TABLE [AP Purchase] ([AP PO Document No] INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "[AP PO Ext Document No] VARCHAR(30), [AP PO Document Type] VARCHAR(30), [AP PO Posted YN] SMALLINT)"));
        ensure(QStringLiteral("AP Purchase Detail"),
               QStringLiteral("CREATE TABLE [AP Purchase Detail] ([AP POD ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "[AP POD Document No] INTEGER, [AP POD Item Total] BIGINT, [AP POD Project ID] VARCHAR(50))"));
        ensure(QStringLiteral("INV Adjustment"),
               QStringLiteral("CREATE TABLE [INV Adjustment] ([INV ADJ Document No] INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "[INV ADJ Type] VARCHAR(20), [INV ADJ Posted YN] SMALLINT)"));
        ensure(QStringLiteral("INV Adjustment Detail"),
               QStringLiteral("CREATE TABLE [INV Adjustment Detail] ([INV ADJD ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "[INV ADJD Document No] INTEGER, [INV ADJD Cost] BIGINT, [INV ADJD Adjusted Qty] DOUBLE PRECISION, "
                              "[INV ADJD Project] VARCHAR(50))"));
        // The customer window's four lists, so that none of them reports that it is empty.
        db().exec("INSERT INTO [LIST Payment Terms] ([LIST PAY Description]) VALUES ('Net 30')");
        db().exec("INSERT INTO [LIST Customer Types] ([Customer Type]) VALUES ('Retail')");
        db().exec("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('ST', 'State')");
        db().exec("INSERT INTO [EMP Employees] ([EMP ID]) VALUES ('BOB')");
        db().exec("INSERT INTO [LIST Project Types] ([LIST PROJECT Types]) VALUES ('Fixed')");
    }
    // Runs the statement only when no relation of that name exists. A table the schema already has
    // is left as it is, and its columns are not compared with those in ddl.
    void ensure(const QString& name, const QString& ddl)
    {
        if (!db().relationExists(name))
            db().execDdl(ddl);
    }

    // An empty name becomes the ID with " Ltd" added, so C1 is stored as "C1 Ltd". The city is
    // fixed to Oslo, a text the label template test looks for.
    void addCustomer(const QString& id, const QString& name = {})
    {
        db().exec("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST City]) VALUES (?, ?, 'Oslo')",
                  {id, name.isEmpty() ? id + " Ltd" : name});
    }
    // The name is derived from the ID: DOCK is stored as "DOCK place". The customer's ID is
    // written as given, without a check here that the customer exists.
    void addShipTo(const QString& customer, const QString& id, const QString& city)
    {
        db().exec("INSERT INTO [AR Ship To] ([AR SHIP ID], [AR SHIP Customer ID], [AR SHIP Name], [AR SHIP City]) "
                  "VALUES (?, ?, ?, ?)",
                  {id, customer, id + " place", city});
    }
    // Writes the header only and returns its generated document number, which a caller needs to
    // attach detail lines. Returns and credit memos are passed with positive totals too; the
    // document type alone tells them apart.
    qlonglong addSale(const QString& customer, const QString& type, const QDate& date, double total, bool posted = true,
                      const QString& number = {})
    {
        // Shared by all calls in the test program and not reset between tests, so a test should
        // not count on a certain S number. It advances only when no number is passed.
        static int n = 0;
        return db()
            .insertReturning("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Customer ID], [AR SALE Document Type], "
                             "[AR SALE Date], [AR SALE Total], [AR SALE Posted YN]) VALUES (?, ?, ?, ?, ?, ?) "
                             "RETURNING [AR SALE Document #]",
                             {number.isEmpty() ? QStringLiteral("S%1").arg(++n) : number, customer, type, date,
                              Money::fromDouble(total).toVariant(), posted ? 1 : 0})
            .toLongLong();
    }
    // Returns the generated receipt ID, which addWriteOff takes. The nsf flag is independent of
    // posted: a receipt can be posted and still be marked as returned unpaid.
    qlonglong addReceipt(const QString& customer, const QString& type, const QDate& date, double amount, bool posted = true,
                         bool nsf = false)
    {
        return db()
            .insertReturning("INSERT INTO [AR Payment Header] ([AR PAY Customer No], [AR PAY Type], [AR PAY Transaction Date], "
                             "[AR PAY Amount], [AR PAY Posted YN], [AR PAY NSF]) VALUES (?, ?, ?, ?, ?, ?) RETURNING [AR PAY ID]",
                             {customer, type, date, Money::fromDouble(amount).toVariant(), posted ? 1 : 0, nsf ? 1 : 0})
            .toLongLong();
    }
    // Ties the write-off to its receipt alone; no invoice is named in the row. The receipt must
    // therefore be added first to have an ID.
    void addWriteOff(qlonglong receipt, double amount)
    {
        db().exec("INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Write Off Amount]) VALUES (?, ?)",
                  {receipt, Money::fromDouble(amount).toVariant()});
    }
    // Reads a single value, so the query should select one amount column and narrow itself to one
    // row.
    Money money(const QString& sql, const QVariantList& params = {}) { return Money::fromVariant(db().scalar(sql, params)); }
};

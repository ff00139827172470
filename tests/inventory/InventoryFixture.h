// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include <QDate>
#include <QSqlQuery>

// A company with items, and stand-ins for the document tables that other areas own, made here with the
// columns the item history reads when the schema does not have them yet.
class InventoryTest : public CompanyTest {
protected:
    // The base set-up must run first, because it opens the company that db() works on. Each table
    // below is then made only if the company's schema lacks it, so the same helpers serve with
    // either the schema's own table or the one made here.
    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO [LIST Item Categories] ([Category]) VALUES ('Hardware')"));
        // Header and line tables come in pairs. The header's key is generated by the database, and
        // the insert helpers read it back with RETURNING to link the lines, so no test picks a
        // document number itself.
        ensureTable(QStringLiteral("AR Sales"),
                    QStringLiteral("CREATE TABLE [AR Sales] ([AR SALE Document #] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[AR SALE Ext Document #] VARCHAR(30), [AR SALE Date] DATE, [AR SALE Document Type] VARCHAR(30), "
                                   "[AR SALE Posted YN] SMALLINT DEFAULT 0, [AR SALE Description] VARCHAR(100))"));
        // The document number here is a plain integer with no foreign key, so this table accepts a
        // line for a document that does not exist. Cost is BIGINT because amounts are stored as
        // whole ten-thousandths: a cost of 5 is 50000.
        ensureTable(QStringLiteral("AR Sales Detail"),
                    QStringLiteral("CREATE TABLE [AR Sales Detail] ([AR SALED ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[AR SALED Document #] INTEGER, [AR SALED Item Id] VARCHAR(30), [AR SALED Qty] DOUBLE PRECISION, "
                                   "[AR SALED Item Cost] BIGINT)"));
        ensureTable(QStringLiteral("AP Purchase"),
                    QStringLiteral("CREATE TABLE [AP Purchase] ([AP PO Document No] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[AP PO Ext Document No] VARCHAR(30), [AP PO Date] DATE, [AP PO Document Type] VARCHAR(30), "
                                   "[AP PO Posted YN] SMALLINT DEFAULT 0, [AP PO Description] VARCHAR(100))"));
        // Ordered and received quantities are separate columns because the history uses one or the
        // other by document type: a receiving for 10 with 8 received counts as 8.
        ensureTable(QStringLiteral("AP Purchase Detail"),
                    QStringLiteral("CREATE TABLE [AP Purchase Detail] ([AP POD ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[AP POD Document No] INTEGER, [AP POD Item ID] VARCHAR(30), [AP POD Qty] DOUBLE PRECISION, "
                                   "[AP POD Total Qty Received] DOUBLE PRECISION, [AP POD Unit Cost] BIGINT)"));
        ensureTable(QStringLiteral("INV Adjustment"),
                    QStringLiteral("CREATE TABLE [INV Adjustment] ([INV ADJ Document No] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[INV ADJ Ext Document No] VARCHAR(30), [INV ADJ Date] DATE, [INV ADJ Type] VARCHAR(20), "
                                   "[INV ADJ Posted YN] SMALLINT DEFAULT 0, [INV ADJ Reason] VARCHAR(100))"));
        ensureTable(QStringLiteral("INV Adjustment Detail"),
                    QStringLiteral("CREATE TABLE [INV Adjustment Detail] ([INV ADJD ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[INV ADJD Document No] INTEGER, [INV ADJD Item ID] VARCHAR(30), "
                                   "[INV ADJD Adjusted Qty] DOUBLE PRECISION, [INV ADJD Cost] BIGINT)"));
        // Unlike the sales, purchase and adjustment headers, this one has no type column; a
        // production document is known by its table alone.
        ensureTable(QStringLiteral("INV Production"),
                    QStringLiteral("CREATE TABLE [INV Production] ([INV PRO Document No] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[INV PRO Ext Document No] VARCHAR(30), [INV PRO Date] DATE, [INV PRO Posted YN] SMALLINT DEFAULT 0, "
                                   "[INV PRO Memo] VARCHAR(100))"));
        ensureTable(QStringLiteral("INV Production Detail"),
                    QStringLiteral("CREATE TABLE [INV Production Detail] ([INV PROD ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[INV PROD Document No] INTEGER, [INV PROD Item ID] VARCHAR(30), [INV PROD Quantity] DOUBLE PRECISION, "
                                   "[INV PROD Cost] BIGINT)"));
    }

    // Looks at the name only. A table that already exists is left as it is, even if its columns
    // differ from the statement given, so the columns named in the insert helpers must exist in
    // both forms.
    void ensureTable(const QString& name, const QString& ddl)
    {
        if (!db().relationExists(name))
            db().execDdl(ddl);
    }

    // Wraps the amount as a Money inside the QVariant, so it is bound as money and not as a
    // floating-point number. Read back through scalar() it appears in ten-thousandths: 12 gives
    // 120000.
    static QVariant money(double v) { return QVariant::fromValue(Money::fromDouble(v)); }

    // Fills three columns and leaves the rest, such as quantity on hand and average cost, to the
    // table's defaults. A test that needs those sets them afterwards or writes its own insert.
    void addItem(const QString& id, const QString& description, const QString& type = QStringLiteral("Sales"))
    {
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Type]) VALUES (?, ?, ?)"),
                  {id, description, type});
    }
    // The unit is a QVariant so that a test can also pass a null one. Nothing here stops two
    // breaks of one item from both being marked as default; the caller keeps that in order.
    void addBreak(const QString& id, const QVariant& unit, double qty, double amount, double price, bool isDefault)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [INV Items Break] ([INV BREAK ID], [INV BREAK Description], [INV BREAK Unit], "
                      "[INV BREAK Qty], [INV BREAK Amount], [INV BREAK Price], [INV BREAK Default]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {id, QStringLiteral("desc"), unit, qty, money(amount), money(price), isDefault ? 1 : 0});
    }
    // Gives the first column of the first row, or -1 when there is no row, so an absent row
    // differs from a count of 0. A NULL also reads as 0. Fractions are lost in the conversion, so
    // read quantities such as 2.5 through text().
    qlonglong scalar(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q = db().query(sql, params);
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // The marker for no row differs from an empty string, which is what a NULL or empty column
    // gives.
    QString text(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q = db().query(sql, params);
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    // Documents of every kind, posted unless said.
    qlonglong addSale(const QString& ext, const QString& type, const QDate& date, bool posted = true, const QString& memo = {})
    {
        // Only the header is written. The returned key is what addSaleLine() needs, so the sale
        // has to be made before its lines.
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Date], "
                                 "[AR SALE Posted YN], [AR SALE Description]) VALUES (?, ?, ?, ?, ?) RETURNING [AR SALE Document #]"),
                             {ext, type, date, posted ? 1 : 0, memo})
            .toLongLong();
    }
    // Takes the quantity as it stands on the document, with a positive number for goods sold. The
    // history report turns the sign for an invoice: 5 here counts as -5 there.
    void addSaleLine(qlonglong doc, const QString& item, double qty, double cost)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Qty], [AR SALED Item Cost]) "
                      "VALUES (?, ?, ?, ?)"),
                  {doc, item, qty, money(cost)});
    }
    // The type is a QVariant so that a document without a type can be made too. It decides the
    // direction in the history: an RMA for 3 counts as -3, a receiving adds what was received.
    qlonglong addPurchase(const QString& ext, const QVariant& type, const QDate& date, bool posted = true)
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Date], "
                                            "[AP PO Posted YN], [AP PO Description]) VALUES (?, ?, ?, ?, ?) RETURNING [AP PO Document No]"),
                             {ext, type, date, posted ? 1 : 0, QStringLiteral("vendor doc")})
            .toLongLong();
    }
    // Both quantities are given because they may differ: an RMA line can have 3 ordered and 0
    // received and still move 3, while a receiving line moves only its received part.
    void addPurchaseLine(qlonglong doc, const QString& item, double qty, double received, double cost)
    {
        db().exec(QStringLiteral("INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Item ID], [AP POD Qty], "
                                 "[AP POD Total Qty Received], [AP POD Unit Cost]) VALUES (?, ?, ?, ?, ?)"),
                  {doc, item, qty, received, money(cost)});
    }
    // Writes the header and its single line in one call, so the new key stays local and nothing is
    // returned. The quantity is stored as given, and the direction is carried by the type, as in
    // "Increase" or "Decrease".
    void addAdjustment(const QString& ext, const QString& type, const QDate& date, const QString& item, double qty, double cost,
                       bool posted = true)
    {
        const qlonglong doc = db().insertReturning(
                                      QStringLiteral(
                                          "INSERT INTO [INV Adjustment] ([INV ADJ Ext Document No], [INV ADJ Type], [INV ADJ Date], "
                                          "[INV ADJ Posted YN], [INV ADJ Reason]) VALUES (?, ?, ?, ?, ?) RETURNING [INV ADJ Document No]"),
                                      {ext, type, date, posted ? 1 : 0, QStringLiteral("count")})
                                  .toLongLong();
        db().exec(QStringLiteral(
                      "INSERT INTO [INV Adjustment Detail] ([INV ADJD Document No], [INV ADJD Item ID], [INV ADJD Adjusted Qty], "
                      "[INV ADJD Cost]) VALUES (?, ?, ?, ?)"),
                  {doc, item, qty, money(cost)});
    }
    // Works as addAdjustment() does, header first and then one line with the key it returned. This
    // records the item on the production document itself; the components it used up are entered
    // with addMovement().
    void addProduction(const QString& ext, const QDate& date, const QString& item, double qty, double cost, bool posted = true)
    {
        const qlonglong doc = db().insertReturning(
                                      QStringLiteral(
                                          "INSERT INTO [INV Production] ([INV PRO Ext Document No], [INV PRO Date], [INV PRO Posted YN], "
                                          "[INV PRO Memo]) VALUES (?, ?, ?, ?) RETURNING [INV PRO Document No]"),
                                      {ext, date, posted ? 1 : 0, QStringLiteral("build")})
                                  .toLongLong();
        db().exec(QStringLiteral("INSERT INTO [INV Production Detail] ([INV PROD Document No], [INV PROD Item ID], [INV PROD Quantity], "
                                 "[INV PROD Cost]) VALUES (?, ?, ?, ?)"),
                  {doc, item, qty, money(cost)});
    }
    // Writes straight to the item history, with no header, no posted flag and the document number
    // as text. No document type turns the sign later, so the caller gives it: -4 for four pieces
    // consumed.
    void addMovement(const QString& doc, const QString& type, const QDate& date, const QString& item, double qty, double cost)
    {
        db().exec(QStringLiteral("INSERT INTO [INV History] ([INV HIST Document No], [INV HIST Type], [INV HIST Date], [INV HIST Item ID], "
                                 "[INV HIST Quantity], [INV HIST Cost]) VALUES (?, ?, ?, ?, ?, ?)"),
                  {doc, type, date, item, qty, money(cost)});
    }
};

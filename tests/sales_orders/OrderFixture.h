// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales_forms/SalesFixture.h"

#include <QSqlRecord>

// The sales company with what the order windows add: the recurrence list, and orders stored the way
// the windows store them.
class OrderTest : public SalesTest {
protected:
    // The base set-up runs first, since the query below already needs its database.
    void SetUp() override
    {
        SalesTest::SetUp();
        // 'Never' is added just when the list lacks it, so it is not listed twice. The window
        // tests expect a new order to start with this recurrence.
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [RECUR_TYPE] WHERE [RECURR TYPE] = 'Never'")).toInt() == 0)
            db().exec(QStringLiteral("INSERT INTO [RECUR_TYPE] ([RECURR TYPE]) VALUES ('Never')"));
    }

    // Stores a header without lines and answers its generated key. The amounts agree with each
    // other: 50.00 plus 4.13 tax is 54.13, less 10.00 paid leaves 44.13 due. The due date is 30
    // days after the order date although the terms are Net 10, so a recalculated due date can be
    // told from the stored one. Ship date, shipping method, recurrence and payment method are not
    // set; tests that need them add them.
    int addOrder(const QString& type, const QString& number, const QString& po = QStringLiteral("PO-7"))
    {
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AR Order] ([AR ORDER Ext Document #], [AR ORDER Document Type], [AR ORDER Customer ID], "
                                 "[AR ORDER Bill To], [AR ORDER Shipping ID], [AR ORDER Salesperson], [AR ORDER Tax Group], "
                                 "[AR ORDER PO ID], [AR ORDER Date], [AR ORDER Due Date], [AR ORDER Subtotal], [AR ORDER Sales Tax], "
                                 "[AR ORDER Total], [AR ORDER Balance Due], [AR ORDER Amount Paid], [AR ORDER Check Number], "
                                 "[AR ORDER Payment Terms], [AR ORDER Notes]) "
                                 "VALUES (?, ?, 'C1', 'Acme', 'C1', 'E1', 'T1', ?, ?, ?, ?, ?, ?, ?, ?, '1001', 'Net 10', '') "
                                 "RETURNING [AR ORDER Document #]"),
                             {number, type, po, QDate(2026, 3, 2), QDate(2026, 4, 1), QVariant::fromValue(usd(50)),
                              QVariant::fromValue(usd(4.13)), QVariant::fromValue(usd(54.13)), QVariant::fromValue(usd(44.13)),
                              QVariant::fromValue(usd(10))})
            .toInt();
    }
    // The unit price is fixed at 10, but `total` is stored as given and not computed. The caller
    // keeps it in step with the quantity to invoice: 5 to invoice goes with 50, none with 0.
    void addOrderLine(int doc, const QString& item, double qty, double toInvoice, double total, bool taxable = true)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Order Detail] ([AR ORDERD Document #], [AR ORDERD Item ID], [AR ORDERD Description], "
                      "[AR ORDERD Qty], [AR ORDERD Qty To Invoice], [AR ORDERD Unit Price], [AR ORDERD Item Total], [AR ORDERD Tax], "
                      "[AR ORDERD Posting Account], [AR ORDERD Units], [AR ORDERD Project]) VALUES (?, ?, 'Thing', ?, ?, ?, ?, ?, "
                      "'400000', 'Each', '')"),
                  {doc, item, qty, toInvoice, QVariant::fromValue(usd(10)), QVariant::fromValue(usd(total)), taxable ? 1 : 0});
    }
    QSqlRecord orderRow(int doc)
    {
        return db().recordOf(QStringLiteral("SELECT * FROM [AR Order] WHERE [AR ORDER Document #] = ?"), {doc});
    }
    // Finds an order by its visible number, for rows whose key the test does not know, such as a
    // backorder the window made.
    QSqlRecord orderByNumber(const QString& number)
    {
        return db().recordOf(QStringLiteral("SELECT * FROM [AR Order] WHERE [AR ORDER Ext Document #] = ?"), {number});
    }
    // Sorted by line ID, so that an index into the result means the same line on every backend.
    QList<QSqlRecord> orderLines(int doc)
    {
        return db().rows(QStringLiteral("SELECT * FROM [AR Order Detail] WHERE [AR ORDERD Document #] = ? ORDER BY [AR ORDERD ID]"), {doc});
    }
};

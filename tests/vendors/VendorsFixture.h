// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "setup/SetupFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QDate>

// A company with vendors and their purchase documents and payments, written as the postings leave them,
// and the two lists the vendor window offers.
class VendorsTest : public SetupFormTest {
protected:
    // Adds the one terms row and one vendor type on top of the base setup. The 'Net 30' text must
    // match what addVendor writes as default terms, or its vendors would name terms missing from
    // the list.
    void SetUp() override
    {
        SetupFormTest::SetUp();
        db().exec("INSERT INTO [LIST Payment Terms] ([LIST PAY Description]) VALUES ('Net 30')");
        db().exec("INSERT INTO [LIST Vendor Types] ([LIST VENDOR Types]) VALUES ('Supplier')");
    }

public:
    // An omitted or empty name becomes the id plus " Supply", so "V1" is stored as "V1 Supply".
    void addVendor(const QString& id, const QString& name = {})
    {
        db().exec("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name], [AP VEN City], [AP VEN Default Terms]) "
                  "VALUES (?, ?, 'Bergen', 'Net 30')",
                  {id, name.isEmpty() ? id + " Supply" : name});
    }
    // Returns the database's document number, not the "P" number. The balance is derived: total
    // 100 with paid 40 stores 60 due, and paid above total gives a negative balance.
    qlonglong addPurchase(const QString& vendor, const QString& type, const QDate& date, double total, bool posted = true, double paid = 0)
    {
        // Shared by all tests in the process and never reset, so the numbers stay distinct but
        // depend on which tests ran before.
        static int n = 0;
        return db()
            .insertReturning("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Vendor ID], [AP PO Document Type], "
                             "[AP PO Date], [AP PO Total Amount], [AP PO Amount Paid], [AP PO Balance Due], [AP PO Posted YN]) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING [AP PO Document No]",
                             {QStringLiteral("P%1").arg(++n), vendor, type, date, Money::fromDouble(total).toVariant(),
                              Money::fromDouble(paid).toVariant(), Money::fromDouble(total - paid).toVariant(), posted ? 1 : 0})
            .toLongLong();
    }
    // The unapplied amount is fixed at 0, yet no purchase is changed; pass a matching paid to
    // addPurchase. A void payment is still posted unless posted is false.
    qlonglong addPayment(const QString& vendor, const QString& type, const QDate& date, double amount, bool posted = true,
                         bool isVoid = false)
    {
        return db()
            .insertReturning("INSERT INTO [AP Payment Header] ([AP PAY Vendor No], [AP PAY Type], [AP PAY Transaction Date], "
                             "[AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Posted YN], [AP PAY Void]) "
                             "VALUES (?, ?, ?, ?, 0, ?, ?) RETURNING [AP PAY ID]",
                             {vendor, type, date, Money::fromDouble(amount).toVariant(), posted ? 1 : 0, isVoid ? 1 : 0})
            .toLongLong();
    }
    Money money(const QString& sql, const QVariantList& params = {}) { return Money::fromVariant(db().scalar(sql, params)); }
};

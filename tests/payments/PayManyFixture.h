// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payments/PaymentsFixture.h"
#include "payments/engine/PayManyRun.h"
#include "payments/engine/PayManySelection.h"

#include <QSqlRecord>

// The payments company with three vendors for check runs: V100 "Vendor V100" (postal 30000), V200
// "Acme Tools" (postal 10000) and V300 "Zenith Paper" (postal 20000), and helpers to enter their posted
// documents and read back the selection.
class PayManyTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        db().exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Postal] = '30000' WHERE [AP VEN ID] = 'V100'"));
        addVendor(QStringLiteral("V200"), {{"AP VEN Name", "Acme Tools"}, {"AP VEN Postal", "10000"}});
        addVendor(QStringLiteral("V300"), {{"AP VEN Name", "Zenith Paper"}, {"AP VEN Postal", "20000"}});
    }

    // A posted voucher of the vendor that owes its total, dated `date` and due `due`.
    int addDue(const QString& vendor, const QString& ext, double total, const QDate& date, const QDate& due, const Row& extra = {})
    {
        Row r{{"AP PO Vendor ID", vendor}, {"AP PO Due Date", due.isValid() ? QVariant(due) : QVariant()}};
        for (const auto& [k, v] : extra)
            r[k] = v;
        return addOpenDocument(ext, total, date, r);
    }

    static QDate june(int day) { return QDate(2024, 6, day); }

    // The selection as "vendor owed payment selected due" lines.
    QStringList vendorRows()
    {
        QStringList out;
        for (const PayMany::VendorRow& v : PayMany::Vendors(db()))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(v.vendorId, v.owed.toPlainString(2), v.payment.toPlainString(2),
                            v.selected ? QStringLiteral("Yes") : QStringLiteral("No"), v.dueDate.toString(Qt::ISODate));
        return out;
    }
    // A vendor's listed documents as "invoice discount/applied/balance".
    QStringList documentRows(const QString& vendor)
    {
        QStringList out;
        for (const PayMany::DocumentRow& d : PayMany::Documents(db(), vendor))
            out << QStringLiteral("%1 %2/%3/%4")
                       .arg(d.invoiceNo, d.discount.toPlainString(2), d.applied.toPlainString(2), d.balance.toPlainString(2));
        return out;
    }

    PayManyRun::Inputs inputs(const QString& firstCheck = QStringLiteral("1001"))
    {
        PayManyRun::Inputs in;
        in.bankAccount = QStringLiteral("1010");
        in.checkDate = june(14);
        in.firstCheckNo = firstCheck;
        return in;
    }
    // Answers yes to the printer and to the printed checks, and notes the checks shown.
    PayManyRun::Hooks hooks(bool printed = true)
    {
        PayManyRun::Hooks h;
        h.printerReady = [] { return true; };
        h.showChecks = [this] { ++checksShown; };
        h.printedCorrectly = [printed] { return printed; };
        return h;
    }
    QString nextCheckNo()
    {
        return valueOf(QStringLiteral("BANK Accounts"), QStringLiteral("BANK ACCT Next Check No"), QStringLiteral("BANK ACCT ID"),
                       QStringLiteral("1010"))
            .toString();
    }
    // The run's payments as "vendor check amount posted void".
    QStringList payments()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AP PAY Vendor No], [AP PAY Check No], [AP PAY Amount], [AP PAY Posted YN], "
                                      "[AP PAY Void] FROM [AP Payment Header] ORDER BY [AP PAY ID]")))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.value(0).toString(), r.value(1).toString(), Money::fromVariant(r.value(2)).toPlainString(2))
                       .arg(r.value(3).toInt())
                       .arg(r.value(4).toInt());
        return out;
    }

    static QStringList texts(const Notices& notices)
    {
        QStringList out;
        for (const Notice& n : notices.list)
            out << n.text;
        return out;
    }

    int checksShown = 0;
};

// Five open documents of three vendors: V100 owes A (100.00, 2.00 off on 14 June) and B (50.00); V200
// owes C (300.00) and D (20.00); V300 owes E (75.00). A run of all of them prints 1001 to Acme Tools
// (V200, 320.00), 1002 to Vendor V100 (148.00) and 1003 to Zenith Paper (V300, 75.00).
class PayManyRunTest : public PayManyTest {
protected:
    void SetUp() override
    {
        PayManyTest::SetUp();
        a = addDue(QStringLiteral("V100"), QStringLiteral("A"), 100, june(10), QDate(2024, 7, 10),
                   {{"AP PO Payment Terms", "2% 10 Net 30"}});
        b = addDue(QStringLiteral("V100"), QStringLiteral("B"), 50, june(12), QDate(2024, 7, 20));
        c = addDue(QStringLiteral("V200"), QStringLiteral("C"), 300, june(2), QDate(2024, 7, 2));
        d = addDue(QStringLiteral("V200"), QStringLiteral("D"), 20, june(3), QDate(2024, 7, 3));
        e = addDue(QStringLiteral("V300"), QStringLiteral("E"), 75, june(4), QDate(2024, 7, 4));
        PayMany::BuildPayManyTables(db(), {}, june(14));
    }
    int a = 0, b = 0, c = 0, d = 0, e = 0;
};

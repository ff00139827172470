// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentForm.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/ui/RecordsetModel.h"
#include "purchasing/PurchaseDocumentForm.h"
#include "purchasing/PurchaseLookups.h"
#include "support/CompanyRows.h"
#include "support/PickListDriver.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include <QPushButton>
#include <QSqlRecord>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Takes dollars, not cents, and fractions of a cent are kept: usd(12.346) stays more exact than
// the $12.35 a window shows for it.
inline Money usd(double amount)
{
    return Money::fromDouble(amount);
}

// A company with what the purchase windows read: the header lists, an employee, a vendor, two items,
// a bank account, the purchase accounts and open periods. The pick lists are stand-ins: the vendor pick
// writes vendor V1 with its remit-to address, the product pick hands back `product`, and reports are
// recorded instead of shown.
class PurchasingTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since db() and all the rows below need its company.
        CompanyTest::SetUp();
        Database& d = db();
        // The tests choose these entries by their exact text, so a change to "UPS", "Net 10",
        // "Company Check" or "Ann" must be made in the helpers as well.
        d.exec(QStringLiteral("INSERT INTO [LIST Shipping Methods] ([LIST SHIP Method]) VALUES ('UPS')"));
        d.exec(QStringLiteral("INSERT INTO [LIST Shipping Methods] ([LIST SHIP Method]) VALUES ('Truck')"));
        d.exec(QStringLiteral("INSERT INTO [LIST Payment Methods] ([LIST PAY Method]) VALUES ('Company Check')"));
        d.exec(QStringLiteral("INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days]) VALUES ('Net 10', 10)"));
        d.exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('E7', 'Ann')"));
        d.exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name], [AP VEN Address 1], [AP VEN City]) "
                              "VALUES ('V1', 'Supplies Co', '5 Dock Rd', 'Harbor')"));
        // Both items start with nothing on hand and nothing on order, so a test can read a later
        // quantity as the effect of its own steps.
        for (const auto& [id, cost] : {std::pair{"A", 1000000}, std::pair{"B", 25000}})
            d.exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Standard Cost], "
                                  "[INV ITEM Qty On Hand], [INV ITEM Qty On Order], [INV ITEM Average Cost], [INV ITEM Last Cost], "
                                  "[INV ITEM Inventory Account]) VALUES (?, ?, ?, 0, 0, 0, 0, '1300')"),
                   {QString::fromLatin1(id), QStringLiteral("Item ") + QString::fromLatin1(id), qlonglong(cost)});
        // The accounts that the items, the bank account and the company settings refer to by
        // number.
        for (const auto& [no, name] : {std::pair{"1010", "Bank"}, std::pair{"1300", "Inventory"}, std::pair{"2000", "Payables"},
                                       std::pair{"4900", "Discounts"}, std::pair{"5100", "Freight"}, std::pair{"5200", "Misc"}})
            CompanyRows::addAccount(d, QString::fromLatin1(no), QString::fromLatin1(name));
        // The bank account has the same id as its ledger account, 1010, which is also what
        // chooseListsAndBank looks for.
        d.exec(QStringLiteral(
            "INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Next Check No]) VALUES ('1010', 'Main', 100)"));
        // The documents made by the tests are dated today, so the periods are those of the current
        // year.
        CompanyRows::setMonthlyPeriods(d, QDate::currentDate().year());
        // Tells the company which of the accounts above takes each part of a purchase: payables,
        // discount, inventory, freight and misc.
        for (const auto& [column, value] :
             {std::pair{"SYS COM Purchase AP Acct", "2000"}, std::pair{"SYS COM Purchase Discount Acct", "4900"},
              std::pair{"SYS COM Purchase Inventory Acct", "1300"}, std::pair{"SYS COM Purchase Freight Acct", "5100"},
              std::pair{"SYS COM Purchase Misc Acct", "5200"}})
            CompanyRows::setCompany(d, QString::fromLatin1(column), QString::fromLatin1(value));

        PurchaseLookups::setVendorPick([](QWidget* w) { return pickVendor(w); });
        // Captures the fixture and reads `product` at each call, so a test changes the next pick
        // by assigning the member.
        PurchaseLookups::setProductPick([this](QWidget*) { return product; });
        PurchaseLookups::setReportRunner([this](const QString& file) { reports << file; });
    }
    void TearDown() override
    {
        // The picks and the runner are kept outside the fixture, and two of them hold its `this`.
        // They are taken back before the fixture goes, or a later call would reach a destroyed
        // object.
        PurchaseLookups::setVendorPick({});
        PurchaseLookups::setProductPick({});
        PurchaseLookups::setReportRunner({});
        CompanyTest::TearDown();
    }

    // What the remit-to pick writes into a purchase window.
    static bool pickVendor(QWidget* w)
    {
        // The cast is unchecked: the pick may be called only with a window derived from
        // DocumentForm.
        auto* form = static_cast<DocumentForm*>(w);
        // The position in this list is the index of the box: 0 to 7 are the vendor and its own
        // address, 8 to 14 the remit-to name and address. The postal code in box 13, for example,
        // is 04102. An entry added or removed would shift all that follow.
        const QStringList values{QStringLiteral("V1"),
                                 QStringLiteral("Supplies Co"),
                                 QStringLiteral("5 Dock Rd"),
                                 QString(),
                                 QStringLiteral("Harbor"),
                                 QStringLiteral("ME"),
                                 QStringLiteral("04101"),
                                 QStringLiteral("USA"),
                                 QStringLiteral("Supplies Co Remit"),
                                 QStringLiteral("PO Box 9"),
                                 QString(),
                                 QStringLiteral("Harbor"),
                                 QStringLiteral("ME"),
                                 QStringLiteral("04102"),
                                 QStringLiteral("USA")};
        for (int i = 0; i < values.size(); ++i)
            form->setText(QStringLiteral("txtFieldsVendor(%1)").arg(i), values[i]);
        return true;
    }

    // Builds the choice in memory without reading [INV Items], so its cost can differ from the
    // stored standard cost, as with the B at 12.346.
    static ProductChoice item(const QString& id, Money cost)
    {
        ProductChoice p;
        p.itemId = id;
        p.description = QStringLiteral("Item ") + id;
        p.unit = QStringLiteral("Each");
        p.inventoryAccount = QStringLiteral("1300");
        p.standardCost = cost;
        return p;
    }

    // A stored purchase document of the kind with lines of (item, quantity, unit cost); its key.
    int addDocument(const QString& type, const QString& number, const QList<std::tuple<QString, double, Money>>& lines,
                    Money amountPaid = Money())
    {
        // Worked out from the lines first, because the header is inserted before them and already
        // carries the totals. There is no discount or charge, so 4 at $3 gives 12 as both subtotal
        // and total.
        Money subtotal;
        for (const auto& [item, qty, cost] : lines)
            subtotal += cost.times(qty);
        // The database gives the key, and RETURNING hands it back in the same statement; the lines
        // need it. Going straight to the table also means that no item quantity on order is
        // touched.
        const int key = db().insertReturning(QStringLiteral(
                                                 "INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Date], "
                                                 "[AP PO Due Date], [AP PO Vendor ID], [AP PO Vendor Name], [AP PO Vendor Invoice No], "
                                                 "[AP PO Subtotal], [AP PO Total Amount], [AP PO Amount Paid], [AP PO Balance Due]) "
                                                 "VALUES (?, ?, ?, ?, 'V1', 'Supplies Co', ?, ?, ?, ?, ?) RETURNING [AP PO Document No]"),
                                             {number, type, QDate::currentDate(), QDate::currentDate().addDays(30),
                                              QStringLiteral("INV-") + number, subtotal.toVariant(), subtotal.toVariant(),
                                              amountPaid.toVariant(), (subtotal - amountPaid).toVariant()})
                            .toInt();
        // Quantity and quantity received are both set to `qty`, so a document starts out as
        // received in full. An empty item id is stored as a typed NULL, not as an empty string.
        for (const auto& [item, qty, cost] : lines)
            db().exec(QStringLiteral("INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Item ID], [AP POD Qty], "
                                     "[AP POD Total Qty Received], [AP POD Unit Cost], [AP POD Item Total], [AP POD Posting Account]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, '1300')"),
                      {key, item.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(item), qty, qty, cost.toVariant(),
                       cost.times(qty).toVariant()});
        return key;
    }

    qlonglong count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        // Table and condition become part of the SQL text, and values belong in `params`. Without
        // a condition the whole table is counted, all kinds of document together.
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)
                        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                    params)
            .toLongLong();
    }

    // What the next product pick returns: item A at $100.00 unless a test assigns another.
    ProductChoice product = item(QStringLiteral("A"), usd(100));
    // File names in the order in which the reports were run. Each test gets its own fixture, so
    // the list starts empty.
    QStringList reports;
};

// A purchase window under test, driven by the objectNames of its controls; closed after each test.
class PurchaseFormTest : public PurchasingTest {
protected:
    void TearDown() override
    {
        // The window is closed while the company and the picks it uses still exist; the base class
        // takes those away next. Tests that close their window themselves come through here again.
        UiDriver::discardWindow(form);
        PurchasingTest::TearDown();
    }
    // Needs an open window, as do the helpers below.
    QPushButton* button(const char* name) { return form->button(QString::fromLatin1(name)); }
    QString text(const char* name) { return UiDriver::textOf(form.get(), QString::fromLatin1(name)); }
    // A failed ASSERT here is recorded as a failure but leaves only this helper, so the test goes
    // on with the old text in the box.
    void setText(const char* name, const QString& t) { ASSERT_TRUE(UiDriver::setText(form.get(), QString::fromLatin1(name), t)); }
    // Gives tests access to cell buttons and raw values, which the plain model interface lacks.
    // The cast relies on the grid having a RecordsetModel.
    RecordsetModel* lines() { return static_cast<RecordsetModel*>(form->grid()->model()); }
    // The stored row of the document the window shows.
    QSqlRecord shown()
    {
        // Read from the database by the current key, so edits not yet saved in the window do not
        // appear in it.
        return db().recordOf(QStringLiteral("SELECT * FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {form->currentKey()});
    }
    // A new voucher's or return's lists and bank account, chosen as the user does (the bank through its
    // pick list).
    void chooseListsAndBank()
    {
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(2)"), QStringLiteral("UPS")));
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 10")));
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(3)"), QStringLiteral("Company Check")));
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(244)"), QStringLiteral("E7 : Ann")));
        // Must be set up before the click, because the pick list opens and waits for a choice
        // while the click is still running.
        PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("1010")); });
        UiDriver::click(button("cmdbankAccount"));
        // Confirms that the account picked arrived in its box before the caller goes on to save.
        ASSERT_EQ(text("txtFields(35)"), QStringLiteral("1010"));
    }

    // Empty until a test opens a window, and the window's only owner from then on.
    std::unique_ptr<PurchaseDocumentForm> form;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Order_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::textOf;

// A chosen customer's defaults in the header of the windows over [AR Sales] and [AR Order].
class CustomerDefaultsTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        Database& d = db();
        d.exec(QStringLiteral("INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days]) VALUES ('Net 30', 30)"));
        d.exec(QStringLiteral("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('T2', 'Rural')"));
        d.exec(QStringLiteral("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('T2', 'ST')"));
        d.exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('E2', 'Bob')"));
        d.exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('E3', 'Cy')"));
        d.exec(QStringLiteral(
            "INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Salesperson], [AR CUST Payment Terms], "
            "[AR CUST Tax Group], [AR CUST Discount %], [AR CUST Credit Limit], [AR CUST Financial Period 1]) "
            "VALUES ('C2', 'Birch', 'E2', 'Net 10', 'Rural', 5, 0, 0)"));
        // The pick list writes the customer into whichever boxes the window has.
        SalesLookups::setCustomerPick([this](QWidget* w) {
            for (const char* block : {"txtFieldsCust(%1)", "txtFieldsShip(%1)"})
                for (int i = 0; i < 2; ++i)
                    if (auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(block).arg(i)))
                        box->setText(i == 0 ? picked : picked + QStringLiteral(" Ltd"));
            return true;
        });
    }
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        SalesTest::TearDown();
    }
    void choose(const QString& customer)
    {
        picked = customer;
        UiDriver::click(form.get(), QStringLiteral("cmdLookupAdd"));
    }
    QString text(const QString& name) { return textOf(form.get(), name); }
    // The salesperson list and its code, the terms, the tax group list and its code, the tax percent
    // and the discount.
    QStringList defaults(const QString& salesperson)
    {
        QStringList out{text(salesperson)};
        for (const char* box : {"txtFieldsCust(8)", "cbPurchase(5)", "cbPurchase(3)", "txtFieldsCust(9)", "txtFields(29)", "txtFields(28)"})
            out << text(QString::fromLatin1(box));
        return out;
    }

    struct Window {
        const char* emptyName;
        int salesperson;
        std::function<void(std::unique_ptr<QWidget>&)> open;
    };
    template <class F> static Window window(const char* emptyName, int salesperson)
    {
        return {emptyName, salesperson, [](std::unique_ptr<QWidget>& holder) { UiDriver::openWindow<F>(holder); }};
    }

    QString picked;
    std::unique_ptr<QWidget> form;
};

TEST_P(CustomerDefaultsTest, TheCustomersDefaultsFillWhatTheUserHasNotChosen)
{
    const Window windows[] = {window<frm_AR_Sales_Entry>("Sales Entry", 244), window<frm_AR_Order_Entry>("Order Entry", 244),
                              window<frm_AR_Credit_Entry>("Credit Entry", 6)};
    for (const Window& w : windows) {
        SCOPED_TRACE(w.emptyName);
        MessageScript script;
        const QString name = QString::fromLatin1(w.emptyName);
        script.expect(name + QStringLiteral(" is empty. Creating new ") + name + QStringLiteral("."), QStringLiteral("Information"));
        w.open(form);
        script.verify();
        const QString salesperson = QStringLiteral("cbPurchase(%1)").arg(w.salesperson);

        // The terms are chosen before the customer: they stay; the empty boxes take the customer's.
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 30")));
        choose(QStringLiteral("C1"));
        script.verify();
        EXPECT_EQ(defaults(salesperson), (QStringList{"E1 : Ann", "E1", "Net 30", "T1 : Metro", "T1", "8.25", "0"}));
        EXPECT_EQ(text(QStringLiteral("cbPurchase(2)")), QStringLiteral("UPS"));

        // Another customer: the first one's defaults give way to its own; the chosen terms still stay.
        choose(QStringLiteral("C2"));
        script.verify();
        EXPECT_EQ(text(QStringLiteral("txtFieldsCust(0)")), QStringLiteral("C2"));
        EXPECT_EQ(defaults(salesperson), (QStringList{"E2 : Bob", "E2", "Net 30", "T2 : Rural", "T2", "6", "5"}));

        // A salesperson chosen from the list stays when the customer changes again.
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), salesperson, QStringLiteral("E3 : Cy")));
        choose(QStringLiteral("C1"));
        script.verify();
        EXPECT_EQ(defaults(salesperson), (QStringList{"E3 : Cy", "E3", "Net 30", "T1 : Metro", "T1", "8.25", "0"}));
        UiDriver::discardWindow(form);
    }
}

TORVIK_ON_EVERY_BACKEND(CustomerDefaultsTest);

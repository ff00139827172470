// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cash Receipts worked from the keyboard alone: Tab reaches each box before its lookup button, F4 opens
// the customer list with the typing going into its find box, and the documents grid lets go of the focus.
#include "ReceiptFixture.h"

#include "platform/ui/Forms.h"
#include "receivables/frm_AR_Cash_Receipts.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace UiDriver;

class CashReceiptsKeysTest : public ReceiptTest {
protected:
    void TearDown() override
    {
        if (form_)
            UiDriver::discardWindow(form_);
        processDeferredDeletes();
        ReceiptTest::TearDown();
    }

    frm_AR_Cash_Receipts* open()
    {
        form_ = Forms::get<frm_AR_Cash_Receipts>();
        form_->resize(1100, 700);
        EXPECT_TRUE(showActive(form_));
        return form_;
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { pressFocused(k, mods); }

    QPointer<frm_AR_Cash_Receipts> form_;
};

TEST_P(CashReceiptsKeysTest, TabReachesTheCustomersLookupButtonAndPassesTheCheckNumbers)
{
    open();
    // With a customer the check number's lookup works too.
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("C100")); });
    click(form_, QStringLiteral("cmdCashCustomer"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    child<QLineEdit>(form_, QStringLiteral("txtFields(0)"))->setFocus();
    QStringList order{focusName()};
    for (int i = 0; i < 8; ++i) {
        key(Qt::Key_Tab);
        order << focusName();
    }
    const std::string shown = order.join(' ').toStdString();
    // The customer box only shows what its lookup chose: Tab goes on to its button.
    EXPECT_EQ(order.value(order.indexOf(QStringLiteral("txtFields(0)")) + 1), "cmdCashCustomer") << shown;
    // The check number is typed: Tab goes on to the next stop, the bank account's button (the bank
    // account box only shows what its lookup chose); F4 opens the check number's list.
    EXPECT_FALSE(order.contains(QStringLiteral("cmdCheckNo"))) << shown;
    EXPECT_FALSE(order.contains(QStringLiteral("txtFields(1)"))) << shown;
    EXPECT_EQ(order.value(order.indexOf(QStringLiteral("txtFields(5)")) + 1), "cmdbankAccount") << shown;
}

TEST_P(CashReceiptsKeysTest, F4OpensTheCustomerListWhoseFindBoxTakesTheTypingAndMovesOnAfterTheChoice)
{
    open();
    child<QLineEdit>(form_, QStringLiteral("txtFields(0)"))->setFocus();
    QString focusInList;
    PickListDriver::whenOpens([&focusInList](PickList& list) {
        QWidget* typing = list.focusWidget();
        ASSERT_TRUE(typing);
        focusInList = typing->objectName();
        // Typing finds the customer; Enter chooses it.
        QTest::keyClicks(typing, "C2");
        QTest::keyClick(typing, Qt::Key_Return);
    });
    key(Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    EXPECT_EQ(focusInList, "txtFieldFind");
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(0)")), "C200");
    // The lookup's button is passed over: the next box has the focus.
    EXPECT_EQ(focusName(), "txtFields(5)");
}

TEST_P(CashReceiptsKeysTest, CtrlTabLeavesTheDocumentsGridBothWays)
{
    open();
    auto* grid = child<QTableView>(form_, QStringLiteral("grdDataGrid"));
    grid->setFocus();
    ASSERT_EQ(focusName(), "grdDataGrid");
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(focusName(), "grdDataGrid");
    EXPECT_TRUE(form_->isAncestorOf(QApplication::focusWidget()));
    grid->setFocus();
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(focusName(), "grdDataGrid");
    EXPECT_TRUE(form_->isAncestorOf(QApplication::focusWidget()));
}

TORVIK_ON_EVERY_BACKEND(CashReceiptsKeysTest);

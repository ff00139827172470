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
            form_->close();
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

TEST_P(CashReceiptsKeysTest, TabReachesEachBoxBeforeItsLookupButton)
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
    const std::pair<const char*, const char*> pairs[] = {{"txtFields(0)", "cmdCashCustomer"}, {"txtFields(5)", "cmdCheckNo"}};
    for (const auto& [box, button] : pairs) {
        const qsizetype at = order.indexOf(QString::fromLatin1(box));
        ASSERT_GE(at, 0) << box << " in " << order.join(' ').toStdString();
        EXPECT_EQ(order.value(at + 1), QString::fromLatin1(button)) << order.join(' ').toStdString();
    }
    // The bank account box only shows what its lookup chose: Tab goes from the check number's button
    // to the bank account's.
    EXPECT_FALSE(order.contains(QStringLiteral("txtFields(1)"))) << order.join(' ').toStdString();
    EXPECT_EQ(order.value(order.indexOf(QStringLiteral("cmdCheckNo")) + 1), "cmdbankAccount") << order.join(' ').toStdString();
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

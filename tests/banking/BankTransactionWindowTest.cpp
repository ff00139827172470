#include "BankFixture.h"

#include "banking/frm_Bank_Transaction.h"
#include "platform/ui/Forms.h"
#include "support/UiDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using UiDriver::child;

class BankTransactionWindowTest : public BankTest {
protected:
    void TearDown() override
    {
        if (auto* f = Forms::find<frm_Bank_Transaction>()) {
            f->adoPrimaryRS()->cancelBatch();
            delete f;
        }
        BankTest::TearDown();
    }

    frm_Bank_Transaction* open()
    {
        auto* form = Forms::get<frm_Bank_Transaction>();
        form->resize(1280, 800);
        form->show();
        return form;
    }

    static QLineEdit* box(QWidget* form, int i) { return child<QLineEdit>(form, QStringLiteral("txtFields(%1)").arg(i)); }
    static QPushButton* button(QWidget* form, const char* name) { return child<QPushButton>(form, QString::fromLatin1(name)); }

    // A new transaction of the kind, entered and saved through the window.
    void enter(frm_Bank_Transaction* form, int option, const QString& bank1, const QString& bank2, const QString& amount)
    {
        if (!form->isAdding())
            ASSERT_TRUE(UiDriver::click(button(form, "cmdAdd")));
        ASSERT_TRUE(UiDriver::click(child<QRadioButton>(form, QStringLiteral("optSelect(%1)").arg(option))));
        UiDriver::setText(form, "txtFields(5)", "Moved funds");
        UiDriver::setText(form, "txtFields(3)", "03/15/2024");
        UiDriver::setText(form, "txtFields(2)", amount);
        UiDriver::setText(form, "txtFields(4)", bank1);
        UiDriver::setText(form, "txtFields(12)", bank2);
        ASSERT_TRUE(UiDriver::click(button(form, "cmdAdd")));
        ASSERT_FALSE(form->isAdding());
    }
};

TEST_P(BankTransactionWindowTest, AnEmptyTableStartsANewTransaction)
{
    frm_Bank_Transaction* form;
    {
        MessageScript script;
        script.expect("Bank Transaction is empty. Creating new Bank Transaction.", "Information");
        form = open();
    }
    EXPECT_TRUE(form->isAdding());
    EXPECT_EQ(box(form, 1)->text(), "0" + QDate::currentDate().toString("MMddyy"));
    EXPECT_EQ(box(form, 2)->text(), "$0.00");
    EXPECT_EQ(box(form, 3)->text(), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(14)"), "-Created by ");
    EXPECT_EQ(UiDriver::textOf(form, "lblStatus"), "Add record");
    EXPECT_FALSE(button(form, "cmdPost")->isEnabled());
    EXPECT_TRUE(button(form, "cmdCancel")->isVisible());

    // Save runs the header check first.
    MessageScript script;
    script.expect("There is an empty data in Reference", "Empty Data");
    UiDriver::click(button(form, "cmdAdd"));
    EXPECT_TRUE(form->isAdding());
    EXPECT_EQ(count("BANK Transaction"), 0);
}

TEST_P(BankTransactionWindowTest, ADepositEnteredAndPostedIsInTheLedgerAndReadOnly)
{
    addTransaction({});
    auto* form = open();
    enter(form, 1, "1010", "4900", "250.5");
    EXPECT_EQ(box(form, 7)->text(), "Checking");
    EXPECT_EQ(box(form, 6)->text(), "Other Income");
    EXPECT_EQ(form->adoPrimaryRS()->text("BANK TRANS Type"), "Deposit");
    EXPECT_EQ(UiDriver::textOf(form, "lblStatus"), "Record: 2 of 2");
    {
        MessageScript script;
        script.expect("Transaction Posted.", "");
        UiDriver::click(button(form, "cmdPost"));
    }
    EXPECT_EQ(ledgerLines(), (QStringList{"1010 250.50 0.00", "4900 0.00 250.50"}));
    EXPECT_EQ(balance("1010"), Money::fromCents(25050));
    EXPECT_TRUE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
    for (const char* b : {"cmdPost", "cmdDelete", "cmdUpdate", "cmdRefresh", "cmdLookupDepo", "cmdDate(0)"})
        EXPECT_FALSE(button(form, b)->isEnabled()) << b;
    EXPECT_TRUE(box(form, 2)->isReadOnly());
    EXPECT_FALSE(child<QRadioButton>(form, "optSelect(0)")->isEnabled());

    form->grab().save("/tmp/frm_Bank_Transaction.png");
}

TEST_P(BankTransactionWindowTest, AFailedPostSaysSoAndLeavesTheTransactionOpenToCorrect)
{
    addTransaction({});
    auto* form = open();
    enter(form, 0, "1010", "9999", "10");
    {
        MessageScript script;
        script.expect("Account \"9999\" is not in the chart of accounts.", "Error");
        script.expect("An error occurred posting to the GL!", "Error");
        script.expect("Transaction NOT Posted.", "");
        UiDriver::click(button(form, "cmdPost"));
    }
    EXPECT_EQ(count("GL Transaction"), 0);
    EXPECT_FALSE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
    EXPECT_TRUE(button(form, "cmdPost")->isEnabled());
    EXPECT_FALSE(box(form, 12)->isReadOnly());

    UiDriver::setText(form, "txtFields(12)", "4900");
    MessageScript script;
    script.expect("Transaction Posted.", "");
    UiDriver::click(button(form, "cmdPost"));
    EXPECT_EQ(ledgerLines(), (QStringList{"1010 0.00 10.00", "4900 10.00 0.00"}));
}

// The option chosen is the stored type, and the type picks the posting.
TEST_P(BankTransactionWindowTest, TheChosenKindIsStoredAndPicksThePosting)
{
    addTransaction({});
    auto* form = open();
    enter(form, 2, "1010", "1020", "75");
    EXPECT_EQ(form->adoPrimaryRS()->text("BANK TRANS Type"), "Transfer From");
    EXPECT_EQ(UiDriver::textOf(form, "cmdPost"), "&Post");
    EXPECT_EQ(child<QPushButton>(form, "cmdPost")->toolTip(), "Post Bank Transfer");
    MessageScript script;
    script.expect("Transaction Posted.", "");
    UiDriver::click(button(form, "cmdPost"));
    EXPECT_EQ(ledgerLines(), (QStringList{"1020 75.00 0.00", "1010 0.00 75.00"}));
    EXPECT_EQ(db().scalar("SELECT [BANK TRANS Type] FROM [BANK Transaction] WHERE [BANK TRANS Bank Acct 1] = '1020'").toString(),
              "Transfer To");

    // The first row, a stored deposit, shows as one.
    UiDriver::click(button(form, "cmdFirst"));
    EXPECT_TRUE(child<QRadioButton>(form, "optSelect(1)")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "chkFields(0)")->isVisible());
    EXPECT_EQ(UiDriver::textOf(form, "lblLabels(4)"), "Bank Account");
}

TORVIK_ON_EVERY_BACKEND(BankTransactionWindowTest);

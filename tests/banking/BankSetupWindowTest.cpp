// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankFixture.h"

#include "banking/frm_Bank_Reconciliation.h"
#include "banking/frm_Bank_Transaction.h"
#include "banking/frm_SYS_Setup_Banks.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SaveOnClose.h"
#include "support/MainWindowArea.h"
#include "support/ScreenFit.h"
#include "support/UiDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using UiDriver::child;

// Three banks on the Cash accounts 1010, 1020 and 1030, in that order.
class BankSetupWindowTest : public BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        addAccount(QStringLiteral("1030"), QStringLiteral("Cash"), QStringLiteral("Payroll"));
        db().exec(QStringLiteral("DELETE FROM [BANK Accounts]"));
        for (const char* id : {"1010", "1020", "1030"})
            db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Number]) "
                                     "SELECT [GL COA Account No], [GL COA Account Name], '0' FROM [GL Chart Of Accounts] "
                                     "WHERE [GL COA Account No] = ?"),
                      {QString::fromLatin1(id)});
    }
    void TearDown() override
    {
        // What a test left typed is dropped, not asked about.
        Forms::closeAll();
        BankTest::TearDown();
    }
    frm_SYS_Setup_Banks* open()
    {
        auto* form = Forms::get<frm_SYS_Setup_Banks>();
        form->Show();
        return form;
    }
    static QString status(QWidget* form) { return UiDriver::textOf(form, "lblStatus"); }
};

TEST_P(BankSetupWindowTest, ChoosingABankByNameShowsItsRow)
{
    auto* form = open();
    EXPECT_EQ(form->txtBank(2)->text(), "Checking");
    EXPECT_EQ(status(form), "Record: 1 of 3");
    QComboBox* list = form->cbBank();
    ASSERT_EQ(list->count(), 3);
    list->setCurrentIndex(list->findText("Savings"));
    form->cbBank_Click();
    EXPECT_EQ(form->txtBank(0)->text(), "1020");
    EXPECT_EQ(status(form), "Record: 2 of 3");

    UiDriver::click(form, "cmdLast");
    EXPECT_EQ(list->currentText(), "Payroll");
}

TEST_P(BankSetupWindowTest, ANewBankIsSavedWithItsOwnButtonAndDeletedWhenConfirmed)
{
    MessageScript quiet; // nothing else is said
    auto* form = open();
    UiDriver::click(form, "cmdAdd_BP");
    {
        MessageScript script;
        script.expect("Must update or refresh record before deleting.", "Delete Error.");
        UiDriver::click(form, "cmdDelete");
    }
    form->txtBank(0)->setText("4900");
    form->txtBank(2)->setText("Other Income");
    UiDriver::setText(form, "txtBank(15)", "1234.5");
    UiDriver::leave(form, "txtBank(15)");
    EXPECT_EQ(form->txtBank(15)->text(), "$1,234.50");
    UiDriver::click(form, "Update_BP");
    EXPECT_EQ(count("BANK Accounts"), 4);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT [BANK ACCT Balance] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '4900'")),
              Money::fromCents(123450));

    UiDriver::click(form, "cmdLast");
    {
        MessageScript script;
        script.expect("Are you sure that you want to delete current record?", "Confirm Delete", Messages::Answer::No);
        UiDriver::click(form, "cmdDelete");
    }
    EXPECT_EQ(count("BANK Accounts"), 4);
    {
        MessageScript script;
        script.expect("Are you sure that you want to delete current record?", "Confirm Delete", Messages::Answer::Yes);
        UiDriver::click(form, "cmdDelete");
    }
    EXPECT_EQ(count("BANK Accounts"), 3);
    EXPECT_EQ(status(form), "Record: 3 of 3");
}

// The charges, the next numbers and the amounts keep what was typed: a text that is no number is refused
// when the box is left, naming the box, and stays as typed.
TEST_P(BankSetupWindowTest, NumberBoxesKeepWhatWasTypedOrRefuseItNamingTheBox)
{
    auto* form = open();
    ASSERT_TRUE(UiDriver::showActive(form));
    const struct {
        const char* box;
        const char* typed;
        const char* refusal;
    } refused[] = {
        {"txtFields(7)", "0x2y.50", "The number [0x2y.50] in \"Bank Minimum Balance\" is not a valid number."},
        {"txtFields(9)", "-5", "The number [-5] in \"Bank Monthly Charge\" cannot be negative."},
        {"txtBank(12)", "10a1", "The number [10a1] in \"Next Check No\" is not a valid number."},
        {"txtBank(15)", "7a.5", "The number [7a.5] in \"Bank Balance\" is not a valid number."},
        {"txtBank(16)", "1e20", "The number [1e20] in \"Unposted Deposits\" is not a valid number."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.box);
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        UiDriver::typeInto(form, c.box, c.typed, UiDriver::Typing::Replace);
        EXPECT_TRUE(UiDriver::tabOutRefused(box, c.refusal));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        UiDriver::typeInto(form, c.box, before, UiDriver::Typing::Replace);
        UiDriver::leave(box);
    }
}

TEST_P(BankSetupWindowTest, TheSettingsAreSavedByTheirOwnUpdate)
{
    auto* form = open();
    UiDriver::setText(form, "txtFields(4)", "4900");
    UiDriver::setText(form, "txtFields(7)", "250");
    UiDriver::click(form, "cmdUpdate");
    const CompanySettings company = CompanySettings::readOrEmpty(db());
    EXPECT_EQ(db().scalar("SELECT [SYS COM Bank Service Charges Acct] FROM [SYS Company]").toString(), "4900");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT [SYS COM Minimum Balance] FROM [SYS Company]")), Money::fromWhole(250));
}

// Closing over an unsaved edit on either side asks once: Cancel keeps the window and the edits, Yes
// saves each side through its own Update (a refused box keeps the window open), No drops both.
TEST_P(BankSetupWindowTest, ClosingOverAnEditAsksAndYesSavesEachSideThroughItsUpdate)
{
    const auto question = [](MessageScript& script, Messages::Answer answer) {
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel, answer);
    };
    const auto stored = [this] {
        return db().scalar("SELECT [SYS COM Bank Service Charges Acct] FROM [SYS Company]").toString().trimmed() + "|"
               + db().scalar("SELECT [BANK ACCT Officer] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'").toString();
    };
    auto* form = open();
    const QString before = stored();
    UiDriver::setText(form, "txtFields(4)", "4900");
    UiDriver::setText(form, "txtBank(11)", "Ms Typed");
    UiDriver::setText(form, "txtBank(12)", "10a1");
    {
        MessageScript script;
        question(script, Messages::Answer::Cancel);
        form->close();
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->txtBank(11)->text(), "Ms Typed");
    {
        // The settings are saved, the bank card is refused for its next check number: the window stays.
        MessageScript script;
        question(script, Messages::Answer::Yes);
        script.expect("The number [10a1] in \"Next Check No\" is not a valid number. Nothing was saved.", "Error");
        form->close();
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(stored(), "4900|" + before.section('|', 1));
    UiDriver::setText(form, "txtBank(12)", "101");
    {
        MessageScript script;
        question(script, Messages::Answer::Yes);
        form->close();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored(), "4900|Ms Typed");

    form = open();
    UiDriver::setText(form, "txtFields(4)", "5000");
    UiDriver::setText(form, "txtBank(11)", "Mr Dropped");
    {
        MessageScript script;
        question(script, Messages::Answer::No);
        form->close();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored(), "4900|Ms Typed");
}

// Coming back to the window shows the banks as stored now, an unsaved edit kept; a bank that a
// transaction names is not deleted.
TEST_P(BankSetupWindowTest, TheWindowShowsWhatIsStoredAndKeepsANamedBank)
{
    auto* form = open();
    ASSERT_EQ(form->txtBank(0)->text(), "1010");
    auto other = company_->openSecondConnection();
    other->exec("UPDATE [BANK Accounts] SET [BANK ACCT Balance] = ? WHERE [BANK ACCT ID] = '1010'",
                {QVariant::fromValue(Money::fromCents(98765))});
    form->showStored();
    EXPECT_EQ(form->txtBank(15)->text(), "$987.65");
    EXPECT_EQ(form->txtBank(0)->text(), "1010");

    UiDriver::setText(form, "txtBank(11)", "Ms Typed");
    other->exec("UPDATE [BANK Accounts] SET [BANK ACCT Balance] = 0 WHERE [BANK ACCT ID] = '1010'");
    form->showStored();
    EXPECT_EQ(form->txtBank(11)->text(), "Ms Typed");
    UiDriver::click(form, "Refresh_BP");
    form->cbBank()->setCurrentIndex(form->cbBank()->findText("Checking"));
    form->cbBank_Click();
    ASSERT_EQ(form->txtBank(0)->text(), "1010");

    addTransaction({});
    MessageScript script;
    script.expect("Are you sure that you want to delete current record?", "Confirm Delete", Messages::Answer::Yes);
    script.expect("This bank account cannot be deleted: it still has bank transactions.", "Delete Error.");
    UiDriver::click(form, "cmdDelete");
    EXPECT_EQ(count("BANK Accounts"), 3);
}

// On a 1280x800 screen the whole window is in sight inside the main window: both sides' buttons, the
// navigation and the window's own Close can be clicked and tabbed to without the area's scroll bars.
TEST_P(BankSetupWindowTest, TheWholeWindowFitsALaptopScreen)
{
    MainWindowArea main(kLaptopRoom);
    auto* form = open();
    EXPECT_EQ(outOfReach(main.area(), form), "");
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("cmdClose"))->isVisible());
    // And so do the other banking windows.
    EXPECT_EQ(outOfReachOfEach(main.area(),
                               {[] { return Forms::get<frm_Bank_Transaction>(); }, [] { return Forms::get<frm_Bank_Reconciliation>(); }}),
              "");
}

TORVIK_ON_EVERY_BACKEND(BankSetupWindowTest);

// The window says what a deposit slip needs: receipts recorded to Undeposited Funds rather than to a bank,
// naming the chart's account, or where to add one when the chart has none.
TEST_P(BankSetupWindowTest, SaysWhatADepositSlipNeedsOfTheChart)
{
    const QString need = QStringLiteral(
        "Deposit slips: a slip takes to a bank the receipts recorded to an account that is not a bank (its Receipt Acct); "
        "receipts recorded straight to a bank are in it already and go on no slip. ");
    auto* form = open();
    EXPECT_EQ(UiDriver::textOf(form, "lblDepositSlips"),
              need
                  + "This chart has no Undeposited Funds account: add one (Other Current Assets) in Setup > Chart Of Accounts "
                    "and record to it the receipts that go to the bank on a slip.");

    // Added in the chart meanwhile (in any letter case, as the cash receipt's list finds it): coming back
    // to the window names it.
    addAccount(QStringLiteral("1150"), QStringLiteral("Other Current Assets"), QStringLiteral("Undeposited funds"));
    form->showStored();
    EXPECT_EQ(UiDriver::textOf(form, "lblDepositSlips"),
              need
                  + "Record those receipts to 1150 Undeposited funds (the Bank Account of a cash receipt) and name it as the "
                    "slip's Receipt Acct.");

    // An account of that name set up as a bank is a bank: receipts recorded to it go on no slip.
    db().exec(QStringLiteral(
        "INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Number]) VALUES ('1150', 'Undeposited funds', '0')"));
    form->showStored();
    EXPECT_TRUE(UiDriver::textOf(form, "lblDepositSlips").contains("This chart has no Undeposited Funds account"));
}

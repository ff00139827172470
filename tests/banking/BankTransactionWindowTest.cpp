// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankFixture.h"

#include "banking/engine/BankAccounts.h"
#include "banking/engine/Bank_Module.h"
#include "banking/engine/DepositSlipReceipts.h"
#include "banking/frm_Bank_Transaction.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SaveOnClose.h"
#include "posting/LedgerMessages.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <atomic>
#include <thread>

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
        if (!form->isAdding()) {
            ASSERT_TRUE(UiDriver::click(button(form, "cmdAdd")));
        }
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
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(14)"), ""); // no user known: no mark naming nobody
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

// A screen reader (or anything that finds a box by its label) knows each box by the caption beside it,
// also after the kind of transaction changed the captions.
TEST_P(BankTransactionWindowTest, EachBoxIsNamedByItsCaption)
{
    frm_Bank_Transaction* form;
    {
        MessageScript script;
        script.expect("Bank Transaction is empty. Creating new Bank Transaction.", "Information");
        form = open();
    }
    for (int kind = 0; kind < 4; ++kind) {
        ASSERT_TRUE(UiDriver::click(child<QRadioButton>(form, QStringLiteral("optSelect(%1)").arg(kind))));
        for (int i : {1, 2, 3, 4, 5, 12, 14}) {
            auto* label = child<QLabel>(form, QStringLiteral("lblLabels(%1)").arg(i));
            QWidget* w = child<QWidget>(form, QStringLiteral("txtFields(%1)").arg(i));
            ASSERT_NE(label, nullptr) << i;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr) << i;
            EXPECT_EQ(a->text(QAccessible::Name), label->text()) << "box " << i << " of kind " << kind;
            EXPECT_FALSE(label->text().isEmpty()) << i;
        }
    }
}

// Closing over a new transaction asks about it: Yes saves it through Save's own check (a withdrawal
// with no bank account is refused there and the window stays with it), No drops it, Cancel keeps it; a
// new one nobody typed into goes without a word; when all windows close at once it is dropped.
TEST_P(BankTransactionWindowTest, ClosingOverANewTransactionStoresItOnlyThroughSave)
{
    const QString question = SaveOnClose::kQuestion;
    const struct {
        const char* what;
        bool typed;
        bool bankAccount;
        bool allAtOnce;
        std::optional<Messages::Answer> answer; // none: not asked
        QStringList said;                       // after the question
        bool staysOpen;
        int stored;
    } cases[] = {
        {"typed whole, Yes", true, true, false, Messages::Answer::Yes, {}, false, 1},
        {"no bank account, Yes", true, false, false, Messages::Answer::Yes, {"There is an empty data in Bank Account"}, true, 0},
        {"typed whole, No", true, true, false, Messages::Answer::No, {}, false, 0},
        {"typed whole, Cancel", true, true, false, Messages::Answer::Cancel, {}, true, 0},
        {"untouched", false, false, false, std::nullopt, {}, false, 0},
        {"typed, all windows closing at once", true, true, true, std::nullopt, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM [BANK Transaction]"));
        frm_Bank_Transaction* form;
        {
            MessageScript script;
            script.expect("Bank Transaction is empty. Creating new Bank Transaction.", "Information");
            form = open();
        }
        ASSERT_TRUE(UiDriver::click(child<QRadioButton>(form, QStringLiteral("optSelect(0)"))));
        if (c.typed) {
            UiDriver::setText(form, "txtFields(5)", "Bank fee");
            UiDriver::setText(form, "txtFields(2)", "25");
            UiDriver::setText(form, "txtFields(12)", "6000");
            if (c.bankAccount)
                UiDriver::setText(form, "txtFields(4)", "1010");
        }
        QPointer<frm_Bank_Transaction> alive(form);
        {
            MessageScript script;
            if (c.answer)
                script.expect(question, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel, *c.answer);
            for (const QString& text : c.said)
                script.expect(text, "Empty Data");
            if (c.allAtOnce)
                Forms::closeAll();
            else
                form->close();
        }
        EXPECT_EQ(alive && alive->isVisible(), c.staysOpen);
        EXPECT_EQ(count("BANK Transaction"), c.stored);
        if (c.stored) {
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT [BANK TRANS Reference] FROM [BANK Transaction]")).toString(), "Bank fee");
            EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT [BANK TRANS Amount] FROM [BANK Transaction]"))),
                      Money::fromCents(2500));
        }
        if (c.staysOpen) {
            EXPECT_TRUE(alive->isAdding());
            EXPECT_EQ(box(alive, 5)->text(), "Bank fee");
        }
        if (alive) {
            alive->adoPrimaryRS()->cancelBatch();
            delete alive.data();
        }
    }
}

// A saved transaction edited and closed is asked about too: No leaves it as stored, Yes stores the edit.
TEST_P(BankTransactionWindowTest, ClosingOverAnEditedTransactionAsks)
{
    for (const Messages::Answer answer : {Messages::Answer::No, Messages::Answer::Yes}) {
        db().exec(QStringLiteral("DELETE FROM [BANK Transaction]"));
        addNumbered(BankTypes::Deposit, "T1");
        auto* form = open();
        UiDriver::setText(form, "txtFields(5)", "Edited");
        QPointer<frm_Bank_Transaction> alive(form);
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                          answer);
            form->close();
        }
        EXPECT_FALSE(alive && alive->isVisible());
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [BANK Transaction] WHERE [BANK TRANS Reference] = 'Edited'").toInt(),
                  answer == Messages::Answer::Yes ? 1 : 0);
        if (alive)
            delete alive.data();
    }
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

// Receipts of account 1200 (and one of 1010): only the posted 'Payment' receipts of the slip's receipt
// account are offered, oldest first; ticks are written only when the slip is saved.
// Delete takes the stored row as it stands: an unposted one goes and the window shows the next; one that
// another workstation posted while the window showed it unposted stays, and the window shows it posted.
TEST_P(BankTransactionWindowTest, DeleteGoesByTheStoredRow)
{
    const auto numbered = [](const char* extNo) {
        Entry e;
        e.extNo = QString::fromLatin1(extNo);
        return e;
    };
    addTransaction(numbered("T1"));
    addTransaction(numbered("T2"));
    const int third = addTransaction(numbered("T3"));
    auto* form = open();
    UiDriver::click(button(form, "cmdFirst"));
    UiDriver::click(button(form, "cmdNext"));
    ASSERT_EQ(box(form, 1)->text(), "T2");
    {
        MessageScript script;
        script.expect("Are you sure that you want to delete current record?", "Confirm Delete", Messages::Answer::Yes);
        UiDriver::click(button(form, "cmdDelete"));
    }
    EXPECT_EQ(count("BANK Transaction"), 2);
    EXPECT_EQ(box(form, 1)->text(), "T3");
    EXPECT_EQ(UiDriver::textOf(form, "lblStatus"), "Record: 2 of 2");

    ASSERT_TRUE(Bank_Module::Post(*company_->openSecondConnection(), BankTypes::Kind::Deposit, third));
    {
        MessageScript script;
        script.expect("Are you sure that you want to delete current record?", "Confirm Delete", Messages::Answer::Yes);
        script.expect("This transaction has been posted: it stays with its ledger entry and cannot be deleted.", "Delete Error.");
        UiDriver::click(button(form, "cmdDelete"));
    }
    EXPECT_EQ(count("BANK Transaction"), 2);
    EXPECT_EQ(box(form, 1)->text(), "T3");
    EXPECT_TRUE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
}

// Two desks press Add within the same minute: the one that saves second takes the next number and is told;
// a transaction of another kind keeps its number.
TEST_P(BankTransactionWindowTest, ANewTransactionsNumberTakenMeanwhileGivesWayToTheNext)
{
    addTransaction({});
    auto* form = open();
    UiDriver::click(button(form, "cmdAdd"));
    const QString given = box(form, 1)->text();
    auto other = company_->openSecondConnection();
    const auto storedElsewhere = [&](const QString& type, const QString& number) {
        other->exec(QStringLiteral(
                        "INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], [BANK TRANS Posted YN]) "
                        "VALUES (?, ?, 0)"),
                    {number, type});
    };
    storedElsewhere(BankTypes::Withdrawal, given);
    enter(form, 1, "1010", "4900", "10");
    EXPECT_EQ(form->adoPrimaryRS()->text("BANK TRANS Ext Document No"), given);

    UiDriver::click(button(form, "cmdAdd"));
    const QString next = box(form, 1)->text();
    storedElsewhere(BankTypes::Deposit, next);
    const QString expected = QString::number(db().scalar("SELECT MAX([BANK TRANS ID]) FROM [BANK Transaction]").toLongLong() + 1)
                             + QDate::currentDate().toString("MMddyy");
    {
        MessageScript script;
        script.expect(QStringLiteral("The number %1 was taken by another bank transaction meanwhile. This transaction is saved as %2.")
                          .arg(next, expected),
                      "Information");
        enter(form, 1, "1010", "4900", "20");
    }
    EXPECT_EQ(form->adoPrimaryRS()->text("BANK TRANS Ext Document No"), expected);
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM [BANK Transaction] WHERE [BANK TRANS Type] = 'Deposit' AND [BANK TRANS Ext Document No] = ?",
                    {next})
            .toInt(),
        1);
}

namespace {

QString numberRefusal(const QString& number, const QString& type)
{
    return QStringLiteral(
               "The number %1 is taken by another bank transaction (%2). Nothing was saved; give this transaction another number.")
        .arg(number, type);
}

} // namespace

// A saved transaction renamed to a number another transaction of its kind has is refused with the edits
// kept; its own number, a free one or another kind's saves as before.
TEST_P(BankTransactionWindowTest, ASavedTransactionIsRefusedANumberAnotherOfItsKindHas)
{
    const int first = addNumbered(BankTypes::Deposit, "T1");
    addNumbered(BankTypes::Deposit, "T2");
    const int withdrawal = addNumbered(BankTypes::Withdrawal, "W5");
    const auto stored = [&](int id) {
        const QSqlRecord r = db().recordOf("SELECT [BANK TRANS Ext Document No], [BANK TRANS Type], [BANK TRANS Reference] "
                                           "FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?",
                                           {id});
        return QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
    };
    auto* form = open();
    ASSERT_EQ(box(form, 1)->text(), "T1");
    UiDriver::setText(form, "txtFields(1)", "t2");
    UiDriver::setText(form, "txtFields(5)", "Edited");
    {
        MessageScript script;
        script.expect(numberRefusal("t2", BankTypes::Deposit), "Error");
        TransactionDepths depths(db());
        UiDriver::click(button(form, "cmdUpdate"));
        EXPECT_EQ(depths.seen(), QList<int>{0});
    }
    EXPECT_EQ(stored(first), (QStringList{"T1", "Deposit", "Interest refund"}));
    EXPECT_EQ(box(form, 1)->text(), "t2");
    EXPECT_EQ(box(form, 5)->text(), "Edited");
    EXPECT_TRUE(button(form, "cmdCancel")->isVisible());

    // Its own number again: saved as it is, with the other edit.
    UiDriver::setText(form, "txtFields(1)", "T1");
    {
        MessageScript script;
        UiDriver::click(button(form, "cmdAdd"));
    }
    EXPECT_FALSE(form->isAdding());
    EXPECT_EQ(stored(first), (QStringList{"T1", "Deposit", "Edited"}));
    EXPECT_EQ(count("BANK Transaction"), 3);

    // The withdrawal may take a deposit's number, but then not become a deposit.
    ASSERT_EQ(form->adoPrimaryRS()->integer("BANK TRANS ID"), withdrawal);
    UiDriver::setText(form, "txtFields(1)", "T1");
    {
        MessageScript script;
        UiDriver::click(button(form, "cmdUpdate"));
    }
    EXPECT_EQ(stored(withdrawal), (QStringList{"T1", "Withdrawal", "Interest refund"}));
    UiDriver::click(child<QRadioButton>(form, "optSelect(1)"));
    {
        MessageScript script;
        script.expect(numberRefusal("T1", BankTypes::Deposit), "Error");
        UiDriver::click(button(form, "cmdUpdate"));
    }
    EXPECT_EQ(stored(withdrawal), (QStringList{"T1", "Withdrawal", "Interest refund"}));
    UiDriver::click(button(form, "cmdCancel"));
    EXPECT_EQ(count("BANK Transaction"), 3);
}

// Every step that writes a shown edit refuses the taken number with the row still shown and its edits
// kept, and writes a free one as before.
TEST_P(BankTransactionWindowTest, EveryStepThatSavesAnEditRefusesATakenNumber)
{
    const struct {
        const char* button;
        QStringList saved;  // the messages once the number is free
        bool picks = false; // the find lookup opens: its first row, the other transaction, is chosen
        bool asks = false;  // closing asks first, and Yes saves
    } steps[] = {
        {"cmdNext", {}}, {"cmdRefresh", {}}, {"cmdLookupBT", {}, true}, {"cmdPost", {"Transaction Posted."}}, {"cmdClose", {}, false, true},
    };
    const auto yesToClosing = [](MessageScript& script) {
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Yes);
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        db().exec("DELETE FROM [BANK Transaction]");
        const int first = addNumbered(BankTypes::Deposit, "T1");
        addNumbered(BankTypes::Deposit, "T2");
        auto* form = open();
        UiDriver::setText(form, "txtFields(1)", "T2");
        UiDriver::setText(form, "txtFields(5)", "Edited");
        {
            // A lookup that opens after all is closed again, so that the test cannot hang.
            QTimer closeLists;
            closeLists.setSingleShot(true);
            QObject::connect(&closeLists, &QTimer::timeout, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->reject();
            });
            closeLists.start(0);
            MessageScript script;
            if (step.asks)
                yesToClosing(script);
            script.expect(numberRefusal("T2", BankTypes::Deposit), "Error");
            UiDriver::click(button(form, step.button));
        }
        EXPECT_EQ(db().scalar("SELECT [BANK TRANS Ext Document No] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?", {first}).toString(),
                  "T1");
        EXPECT_FALSE(posted(first));
        ASSERT_EQ(Forms::find<frm_Bank_Transaction>(), form);
        EXPECT_EQ(UiDriver::textOf(form, "lblStatus"), "Record: 1 of 2");
        EXPECT_EQ(box(form, 1)->text(), "T2");
        EXPECT_EQ(box(form, 5)->text(), "Edited");

        UiDriver::setText(form, "txtFields(1)", "T7");
        {
            MessageScript script;
            if (step.asks)
                yesToClosing(script);
            for (const QString& text : step.saved)
                script.expect(text, "");
            if (step.picks)
                PickListDriver::whenOpens([](PickList& list) { UiDriver::click(&list, QStringLiteral("CmdSelect")); });
            // A refused save on closing leaves the window as a refused Update does: Save and Cancel, no
            // Close button; it is closed again by its title bar.
            if (step.asks)
                form->close();
            else
                UiDriver::click(button(form, step.button));
        }
        EXPECT_EQ(db().scalar("SELECT [BANK TRANS Reference] FROM [BANK Transaction] WHERE [BANK TRANS Ext Document No] = 'T7'").toString(),
                  "Edited");
        if (step.picks) {
            EXPECT_EQ(box(form, 1)->text(), "T2");
        }
        UiDriver::processDeferredDeletes();
        if (auto* f = Forms::find<frm_Bank_Transaction>()) {
            f->adoPrimaryRS()->cancelBatch();
            delete f;
        }
    }
}

// Two desks rename two transactions to one free number at once: the window's save waits for the other
// desk's and is then refused.
TEST_P(BankTransactionWindowTest, TwoDesksRenamingToOneNumberDoNotBothGetIt)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's two workstations";
    const int first = addNumbered(BankTypes::Deposit, "T1");
    const int second = addNumbered(BankTypes::Deposit, "T2");
    auto* form = open();
    UiDriver::setText(form, "txtFields(1)", "T9");

    // The other desk renames the second transaction and keeps its work open until the window waits.
    std::atomic<bool> renamed{false}, saved{false};
    std::thread desk([&] {
        auto d = company_->openSecondConnection();
        auto watch = company_->openSecondConnection();
        Transaction tx(*d);
        EXPECT_FALSE(BankAccounts::NumberRefusal(*d, second, BankTypes::Deposit, QStringLiteral("T9")));
        d->exec("UPDATE [BANK Transaction] SET [BANK TRANS Ext Document No] = 'T9' WHERE [BANK TRANS ID] = ?", {second});
        renamed = true;
        while (!saved
               && watch->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                "AND wait_event_type = 'Lock'")
                          .toInt()
                      == 0)
            std::this_thread::yield();
        tx.commit();
    });
    while (!renamed)
        std::this_thread::yield();
    {
        MessageScript script;
        script.expect(numberRefusal("T9", BankTypes::Deposit), "Error");
        UiDriver::click(button(form, "cmdUpdate"));
        saved = true;
    }
    desk.join();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [BANK Transaction] WHERE [BANK TRANS Ext Document No] = 'T9'").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT [BANK TRANS Ext Document No] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?", {first}).toString(),
              "T1");
}

// The server's connection lost in the middle of Post: the window says so in the program's words (not
// only "Transaction NOT Posted."); nothing is posted and the typed reference stays in its box. (Lost
// while the window waited, the connection is simply opened again by Post.)
TEST_P(BankTransactionWindowTest, APostThatLosesTheServerSaysSoAndKeepsWhatWasTyped)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    addTransaction({});
    auto* form = open();
    enter(form, 1, QStringLiteral("1010"), QStringLiteral("4900"), QStringLiteral("125.00"));
    UiDriver::setText(form, "txtFields(5)", "Moved funds, corrected");
    FaultSeam::arm(Bank_Module::kFaultPoint, [](Database& d, int writeNo) {
        if (writeNo == 1)
            cutServerSession(d);
    });
    MessageScript script;
    QList<Messages::Message> shown;
    Messages::Handler scripted;
    scripted = Messages::setHandler([&](const Messages::Message& m) {
        shown << m;
        return Messages::Answer::Ok;
    });
    UiDriver::click(button(form, "cmdPost"));
    Messages::setHandler(scripted);
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.contains(QLatin1String("was lost"))) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const Messages::Message& m) { return m.text == QLatin1String("Transaction NOT Posted."); }));
    EXPECT_EQ(box(form, 5)->text(), "Moved funds, corrected");
    EXPECT_EQ(company_->openSecondConnection()->scalar("SELECT COUNT(*) FROM [GL Transaction]").toInt(), 0);
}

class DepositSlipWindowTest : public BankTransactionWindowTest {
protected:
    void SetUp() override
    {
        BankTransactionWindowTest::SetUp();
        addAccount(QStringLiteral("1200"), QStringLiteral("Other Asset"), QStringLiteral("Undeposited Funds"));
        addReceipt("C1", "101", QDate(2024, 12, 2), 10000);
        addReceipt("C2", "202", QDate(2024, 12, 1), 25000);
        addReceipt("C3", "303", QDate(2024, 12, 3), 4000, "Payment", 0);            // not posted
        addReceipt("C4", "404", QDate(2024, 12, 3), 5000, "Beg Balance Receipt");   // an opening receipt
        addReceipt("C5", "505", QDate(2024, 12, 3), 6000, "Payment", 1, "1010");    // another account
        addReceipt("C6", "606", QDate(2024, 12, 4), 7000, "Payment", 1, "1200", 1); // a returned check
        addTransaction({});
    }
    void addReceipt(const char* customer, const char* check, const QDate& date, qint64 cents, const char* type = "Payment", int posted = 1,
                    const char* account = "1200", int nsf = 0)
    {
        db().exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Customer No], [AR PAY Check No], [AR PAY Transaction Date], "
                                 "[AR PAY Amount], [AR PAY Type], [AR PAY Posted YN], [AR PAY Bank Account], [AR PAY NSF]) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {customer, check, date, QVariant::fromValue(Money::fromCents(cents)), type, posted, account, nsf});
    }
    int reconciled() { return db().scalar("SELECT COUNT(*) FROM [AR Payment Header] WHERE [AR PAY Reconciled] = 1").toInt(); }
    frm_Bank_Transaction* newSlip()
    {
        auto* form = open();
        UiDriver::click(button(form, "cmdAdd"));
        UiDriver::setText(form, "txtFields(12)", "1200");
        UiDriver::click(child<QRadioButton>(form, "optSelect(3)"));
        return form;
    }
    // A new slip into 1010, stored by its Add button's Save with nothing ticked.
    frm_Bank_Transaction* storedSlip(const char* reference)
    {
        auto* form = newSlip();
        UiDriver::setText(form, "txtFields(5)", reference);
        UiDriver::setText(form, "txtFields(4)", "1010");
        UiDriver::click(button(form, "cmdAdd"));
        EXPECT_FALSE(form->isAdding());
        return form;
    }
};

TEST_P(DepositSlipWindowTest, ASlipOfTwoReceiptsTicksThemWhenSaved)
{
    auto* form = newSlip();
    const auto& receipts = form->slipReceipts().receipts();
    ASSERT_EQ(receipts.size(), 3);
    EXPECT_EQ(receipts[0].checkNo, "202");
    EXPECT_EQ(receipts[1].checkNo, "101");
    EXPECT_TRUE(receipts[2].nsf);
    EXPECT_EQ(UiDriver::textOf(form, "cmdPost"), "&Save");
    EXPECT_EQ(UiDriver::textOf(form, "lblLabels(12)"), "Receipt Acct");

    form->grdDataGrid_ButtonClick(1);
    EXPECT_EQ(box(form, 2)->text(), "$100.00");
    form->grdDataGrid_ButtonClick(0);
    EXPECT_EQ(box(form, 2)->text(), "$350.00");
    EXPECT_EQ(reconciled(), 0); // pending until the slip is saved

    // The new slip's one Save saves it with the receipts ticked while it was entered.
    UiDriver::setText(form, "txtFields(5)", "Deposit of the 2nd");
    UiDriver::setText(form, "txtFields(4)", "1010");
    {
        MessageScript script;
        script.expect("Transaction Posted.", "");
        UiDriver::click(button(form, "cmdAdd"));
    }
    ASSERT_FALSE(form->isAdding());
    EXPECT_EQ(form->adoPrimaryRS()->text("BANK TRANS Type"), "Deposit Slip");
    EXPECT_EQ(reconciled(), 2);
    const QAbstractItemModel* grid = child<QTableView>(form, "grdDataGrid")->model();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->index(0, 0).data().toString() + grid->index(1, 0).data().toString(), "YesYes");
    EXPECT_EQ(box(form, 2)->text(), "$350.00");
    EXPECT_EQ(Money::fromVariant(
                  db().scalar("SELECT [BANK TRANS Amount] FROM [BANK Transaction] WHERE [BANK TRANS Type] = 'Deposit Slip'")),
              Money::fromWhole(350));
    EXPECT_TRUE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
    EXPECT_EQ(count("GL Transaction"), 0);
    EXPECT_TRUE(form->slipReceipts().receipts().isEmpty());
}

// At the size it opens at, in the main window of a 1280x800 screen, a slip shows every box whole and
// apart from the others, its receipts below the notes, and one Save button.
TEST_P(DepositSlipWindowTest, ASlipAtItsOpeningSizeShowsEveryBoxWholeAndOneSave)
{
    QMdiArea area;
    area.resize(1280, 720);
    area.show();
    auto* form = Forms::get<frm_Bank_Transaction>();
    QMdiSubWindow* sub = area.addSubWindow(form);
    sub->show();
    UiDriver::click(button(form, "cmdAdd"));
    UiDriver::setText(form, "txtFields(12)", "1200");
    UiDriver::click(child<QRadioButton>(form, "optSelect(3)"));
    QApplication::processEvents();

    EXPECT_LE(sub->height(), area.height());
    QList<QWidget*> shown;
    for (QWidget* w : form->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTableView*>(w)
             || qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            && w->isVisibleTo(form))
            shown << w;
    const auto rect = [form](QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    int saves = 0;
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* w = shown[i];
        EXPECT_GE(w->height(), std::max(w->minimumHeight(), w->minimumSizeHint().height())) << w->objectName().toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), form->size()).contains(rect(w))) << w->objectName().toStdString();
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(rect(w).intersects(rect(shown[j])))
                << w->objectName().toStdString() << " " << shown[j]->objectName().toStdString();
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->text() == "&Save")
            ++saves;
    }
    EXPECT_EQ(saves, 1);
    EXPECT_GE(child<QTableView>(form, "grdDataGrid")->height(), 160);
    if (qEnvironmentVariableIsSet("TORVIK_BANK_SLIP_PNG"))
        area.grab().save(qEnvironmentVariable("TORVIK_BANK_SLIP_PNG"));
    // The form goes back to the fixture, which closes it.
    sub->setWidget(nullptr);
    form->setParent(nullptr);
}

// Receipts recorded to the bank are in it already: a slip that would take them into that bank again
// is refused, at the window and in the saving, with nothing written.
TEST_P(DepositSlipWindowTest, ASlipIntoTheAccountItsReceiptsWereRecordedToIsRefused)
{
    const QString refusal = DepositSlipReceipts::refusedAccounts("1200", "1200").value_or(QString());
    ASSERT_TRUE(refusal.contains("cannot be the bank it deposits into"));
    auto* form = newSlip();
    form->grdDataGrid_ButtonClick(0);
    UiDriver::setText(form, "txtFields(5)", "Into itself");
    UiDriver::setText(form, "txtFields(4)", "1200");
    {
        MessageScript script;
        script.expect(refusal, "Error");
        UiDriver::click(button(form, "cmdAdd"));
    }
    EXPECT_TRUE(form->isAdding());
    EXPECT_EQ(reconciled(), 0);

    Entry slip;
    slip.type = BankTypes::DepositSlip;
    slip.extNo = QStringLiteral("SELF");
    slip.bank1 = QStringLiteral("1200");
    slip.bank2 = QStringLiteral("1200");
    const int id = addTransaction(slip);
    EXPECT_EQ(DepositSlipReceipts::save(db(), id, "1200", {form->slipReceipts().receipts()[0].id}, false).refusal, refusal);
    EXPECT_EQ(reconciled(), 0);
    EXPECT_FALSE(posted(id));
    EXPECT_FALSE(DepositSlipReceipts::refusedAccounts("1010", "1200"));
}

// A saved slip keeps its receipts: shown again, it lists them (and only them) in its grid.
TEST_P(DepositSlipWindowTest, ASavedSlipShowsItsReceipts)
{
    auto* form = storedSlip("Deposit of the 4th");
    form->grdDataGrid_ButtonClick(0);
    form->grdDataGrid_ButtonClick(2);
    {
        MessageScript script;
        script.expect("Transaction Posted.", "");
        UiDriver::click(button(form, "cmdPost"));
    }

    // A second slip of the same account takes the receipt left over.
    auto* next = newSlip();
    ASSERT_EQ(next->slipReceipts().receipts().size(), 1);
    UiDriver::setText(next, "txtFields(5)", "Deposit of the 5th");
    UiDriver::setText(next, "txtFields(4)", "1010");
    UiDriver::click(button(next, "cmdAdd"));
    next->grdDataGrid_ButtonClick(0);
    {
        MessageScript script;
        script.expect("Transaction Posted.", "");
        UiDriver::click(button(next, "cmdPost"));
    }

    auto* shown = open();
    UiDriver::click(button(shown, "cmdFirst"));
    auto grid = [&] {
        QStringList rows;
        const QAbstractItemModel* m = child<QTableView>(shown, "grdDataGrid")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, 0).data().toString() + QLatin1Char(' ') + m->index(r, 3).data().toString() + QLatin1Char(' ')
                        + m->index(r, 5).data().toString();
        return rows;
    };
    QStringList slips;
    for (int move = 0; move < 3; ++move) {
        if (shown->adoPrimaryRS()->text("BANK TRANS Type") == BankTypes::DepositSlip)
            slips << shown->adoPrimaryRS()->text("BANK TRANS Reference") + QLatin1String(": ") + grid().join(QLatin1String(", "));
        UiDriver::click(button(shown, "cmdNext"));
    }
    EXPECT_EQ(slips, (QStringList{"Deposit of the 4th: Yes 202 $250.00, Yes 606 $70.00", "Deposit of the 5th: Yes 101 $100.00"}));
    EXPECT_TRUE(shown->slipReceipts().receipts().isEmpty()); // nothing to tick on a saved slip
}

TEST_P(DepositSlipWindowTest, ACancelledSlipLeavesItsReceiptsUnticked)
{
    auto* form = newSlip();
    form->grdDataGrid_ButtonClick(0);
    UiDriver::click(button(form, "cmdCancel"));
    EXPECT_EQ(reconciled(), 0);

    // A slip saved with nothing ticked is refused.
    auto* again = newSlip();
    UiDriver::setText(again, "txtFields(5)", "Empty slip");
    UiDriver::setText(again, "txtFields(4)", "1010");
    UiDriver::click(button(again, "cmdAdd"));
    MessageScript script;
    script.expect("Tick the receipts that go on this deposit slip.", "Error");
    script.expect("Transaction NOT Posted.", "");
    UiDriver::click(button(again, "cmdPost"));
    EXPECT_FALSE(child<QCheckBox>(again, "chkFields(9)")->isChecked());
}

// The receipt ticked on this slip goes onto another desk's slip: coming back to the window, the receipt
// is no longer listed, the amount follows, and saving says where the receipt went.
TEST_P(DepositSlipWindowTest, AReceiptAnotherWorkstationTookLeavesTheSlipAndSaysSo)
{
    auto* form = newSlip();
    UiDriver::setText(form, "txtFields(5)", "Deposit of the 2nd");
    UiDriver::setText(form, "txtFields(4)", "1010");
    UiDriver::click(button(form, "cmdAdd"));
    ASSERT_FALSE(form->isAdding());
    ASSERT_EQ(form->slipReceipts().receipts().size(), 3);
    form->grdDataGrid_ButtonClick(0);
    EXPECT_EQ(box(form, 2)->text(), "$250.00");

    auto other = company_->openSecondConnection();
    Entry slip;
    slip.type = BankTypes::DepositSlip;
    slip.extNo = QStringLiteral("OTHER");
    slip.bank2 = QStringLiteral("1200");
    const int otherSlip = addTransaction(slip);
    const int taken = form->slipReceipts().receipts()[0].id;
    ASSERT_EQ(DepositSlipReceipts::save(*other, otherSlip, "1200", {taken}, false).refusal, QString());

    form->showStored();
    EXPECT_EQ(form->slipReceipts().receipts().size(), 2);
    EXPECT_EQ(box(form, 2)->text(), "$0.00");
    MessageScript script;
    script.expect("The receipts ticked on this slip have been put on another deposit slip or reconciled at another workstation "
                  "meanwhile, and are no longer listed. Tick the receipts that go on this deposit slip.",
                  "Error");
    script.expect("Transaction NOT Posted.", "");
    UiDriver::click(button(form, "cmdPost"));
    EXPECT_FALSE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
}

// Receipts ticked on a slip go onto another desk's slip before this one is saved, whether by a new slip's
// one Save or by Save on a stored slip: the save says where they went and saves nothing, and the window
// shows the slip as stored, its amount that of the receipts still ticked, stored so too. Saved again,
// the slip takes those; with none left it asks for ticks.
TEST_P(DepositSlipWindowTest, ReceiptsTakenAtAnotherDeskBeforeTheSaveAreToldAndTheAmountFollows)
{
    const QString allGone = "The receipts ticked on this slip have been put on another deposit slip or reconciled at another "
                            "workstation meanwhile, and are no longer listed. Tick the receipts that go on this deposit slip.";
    const QString someGone = "Receipts ticked on this slip have been put on another deposit slip or reconciled at another workstation "
                             "meanwhile, and are no longer listed. The slip was not saved; it shows the receipts still ticked and "
                             "their amount: save it again to deposit them.";
    struct Case {
        const char* name;
        bool newSlip;     // ticked while entered and saved by its one Save, else stored first
        QList<int> ticks; // rows of the list: 0 is check 202 ($250.00, the one taken), 1 is check 101 ($100.00)
        QString message;
        const char* amount; // shown and stored after the refusal
    };
    const Case cases[] = {
        {"a new slip's only receipt", true, {0}, allGone, "$0.00"},
        {"a new slip keeps its other receipt", true, {0, 1}, someGone, "$100.00"},
        {"a stored slip's only receipt", false, {0}, allGone, "$0.00"},
        {"a stored slip keeps its other receipt", false, {0, 1}, someGone, "$100.00"},
    };
    const auto storedAmount = [this] {
        return Money::fromVariant(db().scalar("SELECT [BANK TRANS Amount] FROM [BANK Transaction] WHERE [BANK TRANS Type] = 'Deposit Slip' "
                                              "AND [BANK TRANS Ext Document No] <> 'OTHER'"))
            .toCurrencyString();
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        frm_Bank_Transaction* form = nullptr;
        if (c.newSlip) {
            form = newSlip();
            UiDriver::setText(form, "txtFields(5)", "Deposit of the 2nd");
            UiDriver::setText(form, "txtFields(4)", "1010");
        } else {
            form = storedSlip("Deposit of the 2nd");
        }
        for (int row : c.ticks)
            form->grdDataGrid_ButtonClick(row);
        const int taken = form->slipReceipts().receipts()[0].id;
        {
            auto desk = company_->openSecondConnection();
            Entry slip;
            slip.type = BankTypes::DepositSlip;
            slip.extNo = QStringLiteral("OTHER");
            slip.bank2 = QStringLiteral("1200");
            ASSERT_EQ(DepositSlipReceipts::save(*desk, addTransaction(slip), "1200", {taken}, false).refusal, QString());
        }
        {
            MessageScript script;
            script.expect(c.message, "Error");
            script.expect("Transaction NOT Posted.", "");
            UiDriver::click(button(form, c.newSlip ? "cmdAdd" : "cmdPost"));
        }
        ASSERT_FALSE(form->isAdding());
        EXPECT_FALSE(form->adoPrimaryRS()->hasPendingChanges());
        EXPECT_FALSE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
        EXPECT_EQ(box(form, 2)->text(), c.amount);
        EXPECT_EQ(storedAmount(), c.amount);
        EXPECT_EQ(form->slipReceipts().tickedIds().size(), c.ticks.size() - 1);
        EXPECT_EQ(reconciled(), 1); // the other desk's

        MessageScript script;
        if (c.ticks.size() > 1) {
            script.expect("Transaction Posted.", "");
        } else {
            script.expect("Tick the receipts that go on this deposit slip.", "Error");
            script.expect("Transaction NOT Posted.", "");
        }
        UiDriver::click(button(form, "cmdPost"));
        script.verify();
        EXPECT_EQ(storedAmount(), c.amount);
        EXPECT_EQ(reconciled(), c.ticks.size());
    }
}

// A failure of the surroundings (here a full disk) at any write of a slip's save: the window says so in
// the program's words, nothing of the slip is saved, its ticks and amount stay as they were, and the next
// Save saves it.
TEST_P(DepositSlipWindowTest, AFailureAtAnyWriteOfTheSaveIsToldAndKeepsTheTicks)
{
    auto* form = storedSlip("Deposit of the 2nd");
    form->grdDataGrid_ButtonClick(0);
    form->grdDataGrid_ButtonClick(1);
    const DbError full = DbError::withDetail(DbError::Kind::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull),
                                             QStringLiteral("database or disk is full"));
    const int writes = 5; // per receipt its tick and its place on the slip, then the slip
    for (int failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE(failAt);
        FaultSeam::failAt(DepositSlipReceipts::kFaultPoint, failAt, full);
        {
            MessageScript script;
            script.expect("The disk that holds the company is full. Nothing was posted; what you typed is still here. "
                          "Free some space on the disk and try again.",
                          "Error");
            script.expect("Transaction NOT Posted.", "");
            UiDriver::click(button(form, "cmdPost"));
        }
        EXPECT_EQ(FaultSeam::lastWrite(DepositSlipReceipts::kFaultPoint), failAt);
        FaultSeam::disarm();
        EXPECT_EQ(reconciled(), 0);
        EXPECT_EQ(count("BANK Deposit Slip Receipts"), 0);
        EXPECT_FALSE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
        EXPECT_EQ(form->slipReceipts().tickedIds().size(), 2);
        EXPECT_EQ(box(form, 2)->text(), "$350.00");
    }
    MessageScript script;
    script.expect("Transaction Posted.", "");
    UiDriver::click(button(form, "cmdPost"));
    script.verify();
    EXPECT_EQ(reconciled(), 2);
    EXPECT_TRUE(child<QCheckBox>(form, "chkFields(9)")->isChecked());
}

// Receipts whose sum is past what the books hold: the tick that would pass it is refused, and a save
// of them all is refused with nothing written.
TEST_P(DepositSlipWindowTest, ReceiptsAddingUpPastTheBooksRangeAreRefused)
{
    db().exec("UPDATE [AR Payment Header] SET [AR PAY Amount] = ? WHERE [AR PAY Check No] IN ('101', '202')",
              {QVariant::fromValue(Money::fromWhole(500000000000000LL))});
    auto* form = newSlip();
    form->grdDataGrid_ButtonClick(0);
    EXPECT_EQ(box(form, 2)->text(), "$500,000,000,000,000.00");
    {
        MessageScript script;
        script.expect("The receipts ticked on this slip would add up to an amount too large for the books to hold. "
                      "The receipt was not ticked.",
                      "Error");
        form->grdDataGrid_ButtonClick(1);
    }
    EXPECT_EQ(box(form, 2)->text(), "$500,000,000,000,000.00");
    EXPECT_EQ(form->slipReceipts().tickedIds().size(), 1);

    Entry slip;
    slip.type = BankTypes::DepositSlip;
    slip.bank2 = QStringLiteral("1200");
    const int id = addTransaction(slip);
    const QList<DepositSlipReceipts::Receipt>& listed = form->slipReceipts().receipts();
    EXPECT_EQ(DepositSlipReceipts::save(db(), id, "1200", {listed[0].id, listed[1].id}, false).refusal, LedgerMessages::kAmountOutOfRange);
    EXPECT_EQ(reconciled(), 0);
    EXPECT_FALSE(posted(id));
    EXPECT_EQ(count("BANK Deposit Slip Receipts"), 0);
}

TORVIK_ON_EVERY_BACKEND(BankTransactionWindowTest);
TORVIK_ON_EVERY_BACKEND(DepositSlipWindowTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankRecFixture.h"

#include "banking/BankRecShown.h"
#include "banking/engine/Bank_Module.h"
#include "banking/frm_Bank_Reconciliation.h"
#include "platform/ui/Forms.h"
#include "support/RealMessageBoxes.h"
#include "support/UiDriver.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

using UiDriver::child;

class BankReconciliationWindowTest : public BankRecTest {
protected:
    void SetUp() override
    {
        BankRecTest::SetUp();
        frm_Bank_Reconciliation::setReportRunner([this](const QString& t) { reports_ << t; });
    }

    void TearDown() override
    {
        frm_Bank_Reconciliation::setReportRunner({});
        delete Forms::find<frm_Bank_Reconciliation>();
        BankRecTest::TearDown();
    }

    frm_Bank_Reconciliation* open()
    {
        auto* form = Forms::get<frm_Bank_Reconciliation>();
        form->resize(1280, 800);
        form->show();
        return form;
    }

    static QString figure(QWidget* form, int i) { return UiDriver::textOf(form, QStringLiteral("txtLabels(%1)").arg(i)); }

    static void type(QWidget* form, int box, const QString& text)
    {
        const QString name = QStringLiteral("txtFields(%1)").arg(box);
        ASSERT_TRUE(UiDriver::typeInto(form, name, text, UiDriver::Typing::Replace));
        ASSERT_TRUE(UiDriver::leave(form, name));
    }

    // Clicks the Cleared cell of the shown list's row that carries the document number.
    static void tick(QWidget* form, const QString& docNo)
    {
        auto* grid = child<QTableView>(form, QStringLiteral("grdDataGrid"));
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, 0).data().toString() != docNo)
                continue;
            const QModelIndex cell = grid->model()->index(r, 1);
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            return;
        }
        ADD_FAILURE() << "no row " << docNo.toStdString();
    }

    // March of the month company reconciled to a difference of zero: W1 and check 1001 cleared on the
    // debit side, D1 and receipt 5001 on the credit side, the statement 9,607.50 with 12.50 interest and
    // 25.00 charges.
    static void reconcileMarch(QWidget* form)
    {
        type(form, 5, "03/01/2024");
        type(form, 4, "03/31/2024");
        EXPECT_EQ(figure(form, 0), "$9,410.00");
        EXPECT_EQ(figure(form, 2), "$375.00");
        EXPECT_EQ(figure(form, 3), "$270.00");
        EXPECT_EQ(figure(form, 11), "$105.00");

        tick(form, "W1");
        tick(form, "1001");
        EXPECT_EQ(figure(form, 13), "$70.00");
        ASSERT_TRUE(UiDriver::click(form, "optType(0)"));
        tick(form, "D1");
        tick(form, "5001");
        tick(form, "D0");
        tick(form, "D0"); // twice: open again
        EXPECT_EQ(figure(form, 12), "$350.00");
        type(form, 3, "9607.50");
        type(form, 6, "12.50");
        type(form, 8, "25");
    }

    // The other workstation posts a withdrawal W9 of $40.00 on 3/25/2024 from the bank.
    bool withdrawW9AtTheOtherDesk()
    {
        Entry e;
        e.type = BankTypes::Withdrawal;
        e.extNo = QStringLiteral("W9");
        e.date = QDate(2024, 3, 25);
        e.amount = Money::fromWhole(40);
        return bool(Bank_Module::Post(*company_->openSecondConnection(), BankTypes::Kind::Withdrawal, addTransaction(e)));
    }

    QStringList reports_;
};

TEST_P(BankReconciliationWindowTest, AMonthIsReconciledTickedPrintedAndPosted)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(1)"), "1010");
    EXPECT_EQ(UiDriver::textOf(form, "lblLabels(27)"), "Checking");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(2)"), "4100");
    EXPECT_EQ(UiDriver::textOf(form, "lblLabels(6)"), "Interest Income");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(4)"), QDate::currentDate().toString("M/d/yyyy"));
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(5)"), QDate::currentDate().addDays(-30).toString("M/d/yyyy"));
    EXPECT_TRUE(form->debitSideShown());
    EXPECT_FALSE(child<QPushButton>(form, "cmdPost")->isEnabled());

    reconcileMarch(form);
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(3)"), "$9,607.50");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(8)"), "$25.00");
    EXPECT_EQ(figure(form, 4), "$9,502.50");
    EXPECT_EQ(figure(form, 7), "$9,607.50");
    EXPECT_EQ(figure(form, 8), "$9,607.50");
    EXPECT_EQ(figure(form, 9), "$0.00");

    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    EXPECT_EQ(reports_, QStringList{"Bank_Reconciliation.htm"});
    const QSqlRecord s = db().rows(QStringLiteral("SELECT [BANK REC Ending Balance], [BANK REC Diff], [BANK REC Starting Balance] "
                                                  "FROM [Bank Reconciliation Summary]"))
                             .value(0);
    EXPECT_EQ(Money::fromVariant(s.value(0)), Money::fromCents(960750));
    EXPECT_TRUE(Money::fromVariant(s.value(1)).isZero());
    EXPECT_EQ(Money::fromVariant(s.value(2)), Money::fromWhole(9410));
    ASSERT_TRUE(child<QPushButton>(form, "cmdPost")->isEnabled());

    {
        MessageScript script;
        script.expect("Transaction Posted.", "");
        ASSERT_TRUE(UiDriver::click(form, "cmdPost"));
    }
    EXPECT_EQ(count("GL Transaction"), 2);
    EXPECT_TRUE(flag("AR Payment Header", "AR PAY Reconciled", "AR PAY ID", m.r1));
    // The worksheet has moved on to April: it starts where March ended on the books (the ledger's
    // 9,987.50 less April's deposit D2) and ends at the ledger balance; nothing is left unreconciled.
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(5)"), "4/1/2024");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(4)"), "4/30/2024");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(3)"), "");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(6)"), "$0.00");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(8)"), "$0.00");
    EXPECT_EQ(figure(form, 0), "$9,487.50");
    EXPECT_EQ(figure(form, 1), "$9,487.50");
    EXPECT_EQ(figure(form, 10), "$9,987.50");
    EXPECT_EQ(figure(form, 4), "$9,987.50");
    EXPECT_EQ(figure(form, 9), "");
    EXPECT_EQ(rowOf(form->worksheet().credits(), "D1"), -1);
    EXPECT_NE(rowOf(form->worksheet().credits(), "D0"), -1);
    EXPECT_NE(rowOf(form->worksheet().credits(), "D2"), -1);
    EXPECT_FALSE(child<QPushButton>(form, "cmdPost")->isEnabled());
}

TEST_P(BankReconciliationWindowTest, AnOverdrawnStatementIsTypedWithItsMinusSign)
{
    setBalance(QStringLiteral("1010"), -Money::fromCents(36750));
    frm_Bank_Reconciliation* form = nullptr;
    {
        MessageScript script;
        script.expect("No open credit transactions for this bank!", "");
        script.expect("No open debit transactions for this bank!", "");
        form = open();
    }
    type(form, 3, "-367.50");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(3)"), "-$367.50");
    EXPECT_EQ(figure(form, 8), "-$367.50");
    EXPECT_EQ(figure(form, 9), "$0.00");
}

// The statement's boxes keep what was typed or refuse it naming the box: no key is dropped on the way
// ("1e20" would be 120, "-5" 5), and a fraction of a cent is no amount of the statement. Print and Post
// read nothing refused.
TEST_P(BankReconciliationWindowTest, TheStatementBoxesTakeWhatWasTypedOrRefuseItNamingTheBox)
{
    frm_Bank_Reconciliation* form = nullptr;
    {
        MessageScript script;
        script.expect("No open credit transactions for this bank!", "");
        script.expect("No open debit transactions for this bank!", "");
        form = open();
    }
    ASSERT_TRUE(UiDriver::showActive(form));
    const struct {
        int box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {3, "1e20", "The number [1e20] in \"Statement Balance\" is not a valid number."},
        {3, "0.005", "The number [0.005] in \"Statement Balance\" has more decimals than an amount can hold (two)."},
        {3, "12,34", "The number [12,34] in \"Statement Balance\" is not a valid number."},
        {8, "-5", "The number [-5] in \"Bank Charges\" cannot be negative."},
        {6, "2e3", "The number [2e3] in \"Interest Earned\" is not a valid number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        UiDriver::typeInto(form, QStringLiteral("txtFields(%1)").arg(c.box), QString::fromLatin1(c.typed), UiDriver::Typing::Replace);
        EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(%1)").arg(c.box)), QString::fromLatin1(c.typed));
        EXPECT_TRUE(
            UiDriver::tabOutRefused(child<QLineEdit>(form, QStringLiteral("txtFields(%1)").arg(c.box)), QString::fromLatin1(c.refusal)));
        {
            MessageScript script;
            script.expect(QString::fromLatin1(c.refusal), QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            UiDriver::click(form, QStringLiteral("cmdPrint"));
        }
        EXPECT_TRUE(reports_.isEmpty());
        UiDriver::typeInto(form, QStringLiteral("txtFields(%1)").arg(c.box), QStringLiteral("0"), UiDriver::Typing::Replace);
        UiDriver::leave(child<QLineEdit>(form, QStringLiteral("txtFields(%1)").arg(c.box)));
    }
    type(form, 3, "1,234.50");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(3)"), "$1,234.50");
}

TEST_P(BankReconciliationWindowTest, RecalcKeepsTheClearedMarksAndPostSaysWhatItWaitsFor)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    type(form, 5, "03/01/2024");
    type(form, 4, "03/31/2024");
    auto* hint = child<QLabel>(form, "lblPostHint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(child<QPushButton>(form, "cmdPost")->isEnabled());

    tick(form, "W1");
    tick(form, "1001");
    ASSERT_TRUE(UiDriver::click(form, "optType(0)"));
    tick(form, "D1");
    const QString credits = figure(form, 12), debits = figure(form, 13);
    ASSERT_EQ(debits, "$70.00");
    ASSERT_TRUE(UiDriver::click(form, "cmdRecalc"));
    EXPECT_EQ(figure(form, 12), credits);
    EXPECT_EQ(figure(form, 13), debits);
    EXPECT_EQ(form->worksheet().ClearedItems().size(), 3);
    auto* grid = child<QTableView>(form, QStringLiteral("grdDataGrid"));
    const int d1 = rowOf(form->worksheet().credits(), "D1");
    ASSERT_GE(d1, 0);
    EXPECT_EQ(grid->model()->index(d1, 1).data().toString(), "Yes");

    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    EXPECT_TRUE(child<QPushButton>(form, "cmdPost")->isEnabled());
    EXPECT_FALSE(hint->isVisible());
}

TEST_P(BankReconciliationWindowTest, PostNeedsADifferenceOfZeroAndTheWorkingRowStays)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    type(form, 3, "1.00");
    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    {
        MessageScript script;
        script.expect("Cannot post with difference not equal to zero!", "Error");
        ASSERT_TRUE(UiDriver::click(form, "cmdPost"));
    }
    {
        MessageScript script;
        script.expect("Deleting first record is not allowed. Deleting instruction is cancelled", "Information");
        ASSERT_TRUE(UiDriver::click(form, "cmdDelete"));
    }
    EXPECT_EQ(count("GL Transaction"), 0);
    EXPECT_EQ(count("BANK Reconciliation Detail"), 0);
}

TEST_P(BankReconciliationWindowTest, ABankWithoutItemsSaysSoForBothLists)
{
    MessageScript script;
    script.expect("No open credit transactions for this bank!", "");
    script.expect("No open debit transactions for this bank!", "");
    frm_Bank_Reconciliation* form = open();
    EXPECT_EQ(child<QTableView>(form, "grdDataGrid")->model()->rowCount(), 0);
}

// By keys alone: Space on a line of the list ticks its Cleared mark, and again takes it off, as a
// click on the mark does; the cleared sums follow.
TEST_P(BankReconciliationWindowTest, SpaceOnALineTicksItsClearedMark)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    type(form, 5, "03/01/2024");
    type(form, 4, "03/31/2024");
    auto* grid = child<QTableView>(form, "grdDataGrid");
    const auto space = [&](const QString& docNo) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == docNo) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                QTest::keyClick(grid, Qt::Key_Space);
                return grid->model()->index(r, 1).data().toString();
            }
        ADD_FAILURE() << "no row " << docNo.toStdString();
        return QString();
    };
    EXPECT_EQ(space("W1"), "Yes");
    EXPECT_EQ(space("1001"), "Yes");
    EXPECT_EQ(figure(form, 13), "$70.00");
    EXPECT_EQ(space("1001"), "No");
    EXPECT_NE(figure(form, 13), "$70.00");
    EXPECT_EQ(space("1001"), "Yes");
    EXPECT_EQ(figure(form, 13), "$70.00");
}

// A screen reader (and a test driving the window from outside) finds each box by the caption beside it:
// the bank, the statement's dates, the interest's and charges' boxes and every figure.
TEST_P(BankReconciliationWindowTest, EveryBoxIsNamedByItsCaption)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    const struct {
        const char* box;
        const char* name;
    } cases[] = {
        {"txtFields(1)", "Bank Account:"},  {"txtFields(3)", "Statement Balance:"}, {"txtFields(5)", "Stmt Start Date:"},
        {"txtFields(4)", "Stmt End Date:"}, {"txtFields(2)", "Account:"},           {"txtFields(6)", "Amount:"},
        {"txtLabels(0)", "Book:"},          {"txtLabels(9)", "Unreconciled"},
    };
    for (const auto& c : cases) {
        auto* w = child<QLineEdit>(form, QString::fromLatin1(c.box));
        ASSERT_NE(w, nullptr) << c.box;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << c.box;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(c.name)) << c.box;
    }
    for (QLineEdit* w : form->findChildren<QLineEdit*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << w->objectName().toStdString();
    }
}

TEST_P(BankReconciliationWindowTest, NavigationKeysStayOnTheOneRow)
{
    enterMonth();
    QPointer<frm_Bank_Reconciliation> form = open();
    type(form, 3, "1.00");
    auto* status = child<QLabel>(form, "lblStatus");
    for (int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_PageDown}) {
        QTest::keyClick(form, Qt::Key(key));
        EXPECT_EQ(status->text(), QStringLiteral("Record: 1 of 1"));
    }
    // The typed figure is still there: the keys moved nothing.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(3)")), QStringLiteral("$1.00"));
}

// The worksheet goes with the window: closing it over a statement figure typed or an item marked
// cleared asks once, by the keys as a typist meets the question. Y closes, N or Enter keeps the window
// with its work; a figure typed back to what it was, or closing every window at once, asks nothing.
TEST_P(BankReconciliationWindowTest, ClosingOverTypedWorkAsksOnceWhetherToCloseAnyway)
{
    enterMonth();
    struct Case {
        const char* name;
        std::function<void(QWidget*)> work;
        std::function<void(QWidget*)> close;
        Qt::Key answer; // the key that answers the question
        bool asked, stays;
    };
    const auto typed = [](QWidget* f) { type(f, 3, "9607.50"); };
    const auto esc = [](QWidget*) { UiDriver::pressFocused(Qt::Key_Escape); };
    const auto ctrlF4 = [](QWidget*) { UiDriver::pressFocused(Qt::Key_F4, Qt::ControlModifier); };
    const auto closeButton = [](QWidget* f) { UiDriver::click(f, QStringLiteral("cmdClose")); };
    const Case cases[] = {
        {"typed, Esc, N", typed, esc, Qt::Key_N, true, true},
        {"typed, Ctrl+F4, Enter", typed, ctrlF4, Qt::Key_Return, true, true},
        {"typed, Close, Y", typed, closeButton, Qt::Key_Y, true, false},
        {"an interest typed as it was", [](QWidget* f) { type(f, 6, "0"); }, esc, Qt::Key_Y, false, false},
        {"typed and typed away again",
         [](QWidget* f) {
             type(f, 3, "1");
             ASSERT_TRUE(UiDriver::typeInto(f, QStringLiteral("txtFields(3)"), QString(), UiDriver::Typing::Replace));
             QTest::keyClick(child<QLineEdit>(f, QStringLiteral("txtFields(3)")), Qt::Key_Backspace);
         },
         esc, Qt::Key_Y, false, false},
        {"an item ticked, Esc, Y", [](QWidget* f) { tick(f, "W1"); }, esc, Qt::Key_Y, true, false},
        {"nothing done", [](QWidget*) {}, esc, Qt::Key_Y, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<frm_Bank_Reconciliation> form = open();
        ASSERT_TRUE(UiDriver::showActive(form));
        c.work(form);
        child<QLineEdit>(form, QStringLiteral("txtFields(3)"))->setFocus();
        const QString before = UiDriver::textOf(form, QStringLiteral("txtFields(3)"));
        {
            RealMessageBoxes boxes(c.answer);
            c.close(form);
            boxes.settle();
            EXPECT_EQ(boxes.shown(), c.asked ? QStringList{frm_Bank_Reconciliation::kCloseQuestion} : QStringList());
        }
        UiDriver::processDeferredDeletes();
        EXPECT_EQ(form && form->isVisible(), c.stays);
        if (form) {
            EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(3)")), before);
            // Closing every window at once drops the work without a question.
            UiDriver::discardWindow(form);
            UiDriver::processDeferredDeletes();
            EXPECT_FALSE(form && form->isVisible());
        }
    }
}

// Coming back to the window: a withdrawal another workstation posted since is listed and counted, and
// the typed statement balance and the ticks stay.
TEST_P(BankReconciliationWindowTest, TheWindowShowsWhatAnotherWorkstationPostedSince)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    type(form, 5, "03/01/2024");
    type(form, 4, "03/31/2024");
    tick(form, "W1");
    type(form, 3, "9607.50");
    EXPECT_EQ(figure(form, 3), "$270.00");

    ASSERT_TRUE(withdrawW9AtTheOtherDesk());

    MessageScript quiet; // nothing is said
    form->showStored();
    EXPECT_EQ(rowOf(form->worksheet().debits(), "W9") >= 0, true);
    EXPECT_EQ(figure(form, 3), "$310.00");
    EXPECT_EQ(UiDriver::textOf(form, "txtFields(3)"), "$9,607.50");
    const int w1 = rowOf(form->worksheet().debits(), "W1");
    ASSERT_GE(w1, 0);
    EXPECT_TRUE(form->worksheet().debits()[w1].cleared);
}

// A check of the printed, balanced list voided at another workstation: the list read again as the window
// comes back leaves it out, and Post's refusal says what changed.
TEST_P(BankReconciliationWindowTest, APostRefusedAfterAnotherDeskVoidedACheckOfTheListSaysSo)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    reconcileMarch(form);
    ASSERT_EQ(figure(form, 9), "$0.00");
    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    {
        // The void as it is stored: the check void, its amount back in the bank's ledger balance.
        const std::unique_ptr<Database> other = company_->openSecondConnection();
        other->exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Void] = 1 WHERE [AP PAY ID] = ?"), {m.p1});
        other->exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = [GL COA Account Balance] + ? "
                                   "WHERE [GL COA Account No] = '1010'"),
                    {QVariant::fromValue(Money::fromWhole(40))});
    }
    {
        MessageScript quiet;
        form->showStored();
    }
    EXPECT_EQ(rowOf(form->worksheet().debits(), "1001"), -1);
    MessageScript script;
    script.expect(QStringLiteral("Cannot post with difference not equal to zero!\r\r")
                      + BankRec_Module::ItemsChangedText(
                          {QStringLiteral("Payment 1001 of 03/12/2024 ($40.00) is no longer open (voided, deleted or changed)")}),
                  QStringLiteral("Error"));
    ASSERT_TRUE(UiDriver::click(form, "cmdPost"));
    script.verify();
    EXPECT_EQ(count("GL Transaction"), 0);
}

// A printed reconciliation refused because the other desk booked to the bank meanwhile: Recalc brings
// the new item and the difference is zero again, but what would be posted is not what was printed, so
// Post asks for the print again; printed again, it posts.
TEST_P(BankReconciliationWindowTest, AfterARefusalForTheOtherDeskRecalcNeedsANewPrintBeforePost)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    reconcileMarch(form);
    ASSERT_EQ(figure(form, 9), "$0.00");
    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    ASSERT_TRUE(withdrawW9AtTheOtherDesk());
    const int entries = count("GL Transaction");
    {
        MessageScript script;
        script.expect(QStringLiteral("The ledger balance of bank 1010 has changed since this reconciliation was started, and its "
                                     "figures no longer agree with the statement. Nothing was posted; start the reconciliation again."),
                      QStringLiteral("Error"));
        script.expect(QStringLiteral("Transaction NOT Posted."), QString());
        ASSERT_TRUE(UiDriver::click(form, "cmdPost"));
    }
    ASSERT_TRUE(UiDriver::click(form, "cmdRecalc"));
    ASSERT_GE(rowOf(form->worksheet().debits(), "W9"), 0);
    ASSERT_EQ(figure(form, 9), "$0.00");
    {
        MessageScript script;
        script.expect(QStringLiteral("The reconciliation has changed since it was printed. Nothing was posted: print it again, then "
                                     "post what is printed."),
                      QStringLiteral("Error"));
        ASSERT_TRUE(UiDriver::click(form, "cmdPost"));
    }
    EXPECT_EQ(count("GL Transaction"), entries);
    EXPECT_EQ(count("BANK Reconciliation Detail"), 0);
    EXPECT_FALSE(child<QPushButton>(form, "cmdPost")->isEnabled());
    EXPECT_TRUE(child<QLabel>(form, "lblPostHint")->isVisible());

    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    MessageScript script;
    script.expect("Transaction Posted.", "");
    ASSERT_TRUE(UiDriver::click(form, "cmdPost"));
    script.verify();
    EXPECT_EQ(count("BANK Reconciliation Detail"), 4);
}

// Another bank typed over the one shown brings that bank's list and figures, and Post waits for them to be printed.
TEST_P(BankReconciliationWindowTest, AnotherBankTypedInShowsItsOwnListAndFigures)
{
    enterMonth();
    frm_Bank_Reconciliation* form = open();
    type(form, 5, "03/01/2024");
    type(form, 4, "03/31/2024");
    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    ASSERT_TRUE(child<QPushButton>(form, "cmdPost")->isEnabled());
    {
        MessageScript script;
        script.expect(QStringLiteral("No open debit transactions for this bank!"), QString());
        type(form, 1, "1020");
    }
    EXPECT_EQ(form->worksheet().header().bank, "1020");
    EXPECT_EQ(UiDriver::textOf(form, "lblLabels(27)"), "Savings");
    EXPECT_NE(rowOf(form->worksheet().credits(), "X1"), -1);
    EXPECT_EQ(rowOf(form->worksheet().credits(), "D1"), -1);
    EXPECT_TRUE(form->worksheet().debits().isEmpty());
    EXPECT_FALSE(child<QPushButton>(form, "cmdPost")->isEnabled());
    ASSERT_TRUE(UiDriver::click(form, "cmdPrint"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [BANK REC Bank Acct] FROM [Bank Reconciliation Summary]")).toString(), "1020");
}

TORVIK_ON_EVERY_BACKEND(BankReconciliationWindowTest);

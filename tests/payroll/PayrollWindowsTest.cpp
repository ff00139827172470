// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The payroll settings, tax table, allowance, payroll item and year end windows, driven by their
// controls.
#include "PayrollFixture.h"

#include "payroll/PayrollWordList.h"
#include "payroll/frm_Allowances.h"
#include "payroll/frm_Pay_Employees.h"
#include "payroll/frm_Pay_Voids.h"
#include "payroll/frm_PayrollItems.h"
#include "payroll/frm_Payroll_Preview.h"
#include "payroll/frm_Payroll_Setup.h"
#include "payroll/frm_Pyrl_BeginningBalances.h"
#include "payroll/frm_Pyrl_Check_Detail.h"
#include "payroll/frm_Pyrl_Withholding.h"
#include "payroll/frm_Pyrl_Year_End.h"
#include "payroll/frm_SYS_Setup_Employee.h"
#include "payroll/frm_Sales_Commission.h"

#include "platform/db/Money.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/SaveOnClose.h"
#include "support/MainWindowArea.h"
#include "support/MessageScript.h"
#include "support/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// Drives the payroll windows through their controls and compares what they show with what the
// database holds afterwards. The tests take a parameter and run once for each database backend.
// Pickers, lookups and word lists that would wait for a user are replaced by functions set on the
// window classes, and a MessageScript lists the messages due while it is in scope, with the answer
// each one gets. Closed windows are deleted later through the event loop, so deferred deletes are
// processed before a test asks whether a window is gone or opens the next one.
class PayrollWindowsTest : public PayrollTest {
protected:
    // The hooks are static and would outlive the test that set them, so they are replaced by empty
    // functions here, also when an assertion ended the test early. The fixture's own teardown
    // comes last.
    void TearDown() override
    {
        frm_Payroll_Setup::setAccountLookup({});
        frm_Pyrl_Withholding::setPeriodPicker({});
        frm_Pyrl_Withholding::setStatusPicker({});
        frm_PayrollItems::setItemLookup({});
        frm_PayrollItems::setAccountLookup({});
        PayrollWordList::setDriver({});
        PayrollTest::TearDown();
    }
    // Windows come from the Forms registry and are not owned by the caller. A test that closes its
    // window and looks at it afterwards keeps it in a QPointer, which turns null when the window
    // is deleted.
    template <class T> T* open()
    {
        auto* form = Forms::get<T>();
        form->show();
        return form;
    }
    // The tax table open on its weekly single rows, the one stored row 1,000.00 to 2,000.00 at 12 % of 2025.
    frm_Pyrl_Withholding* openWeeklySingleTable()
    {
        // The row is inserted before the window opens so that it is among the rows first read.
        // Tests built on this helper rely on these exact limits, for instance to make a new row
        // overlap or just touch it.
        db().exec(QStringLiteral(
                      "INSERT INTO [Pyrl - Withholding] ([Period], [Status], [Over], [NotOver], [Bracket], [Cumulative], [Year]) "
                      "VALUES ('Weekly', 'Single', ?, ?, 0.12, ?, '2025')"),
                  {m("1000"), m("2000"), m("100")});
        auto* form = open<frm_Pyrl_Withholding>();
        // The two choices are more than a filter: a row typed afterwards takes its period and
        // status from them.
        EXPECT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(0)"), QStringLiteral("Weekly")));
        EXPECT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(1)"), QStringLiteral("Single")));
        return form;
    }
    // A column name cannot be bound as a parameter, so it is put into the text; pass only names
    // written in the tests. No WHERE is needed because the settings table is kept at one row,
    // which the settings test checks.
    QVariant setting(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT [%1] FROM [Pyrl - Setup]").arg(QLatin1String(column)));
    }
    // A mouse click as the user gives it: also on a disabled control, and on one that only takes the
    // focus away from the box being left.
    static void clickOn(QWidget* control)
    {
        // An ASSERT leaves only this function, not the test that called it. A missing control is
        // therefore reported and the test runs on without the click.
        ASSERT_TRUE(control);
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
    // How the user closes a window: its Close button, Esc, or the window's close box.
    enum class Closing { Button, Esc, CloseBox };
    // The last two arguments serve one case each: the button's name is used only for Button, the
    // focused widget only for Esc, which is sent to the box the user would be in and not to the
    // window.
    static void closeBy(QWidget* form, Closing how, const QString& button, QWidget* focused)
    {
        switch (how) {
        case Closing::Button: clickOn(UiDriver::child<QWidget>(form, button)); break;
        case Closing::Esc: UiDriver::press(focused, Qt::Key_Escape); break;
        case Closing::CloseBox: form->close(); break;
        }
    }
    static const char* nameOf(Closing how)
    {
        switch (how) {
        case Closing::Button: return "Close button";
        case Closing::Esc: return "Esc";
        case Closing::CloseBox: return "close box";
        }
        // Reached only by a value outside the enumeration; the cases above return for all three
        // closings.
        return "?";
    }
    // Reads the stored description, not the one on screen, so a test can tell an edit that is
    // merely shown from one that was saved.
    QString itemDescription(const char* id)
    {
        return db()
            .scalar(QStringLiteral("SELECT [Description] FROM [Pyrl - Payroll Items] WHERE [PyrlItemID] = ?"), {QString::fromLatin1(id)})
            .toString();
    }
};

namespace {
const QString kNoSuchItem = QStringLiteral("There is no such item ID. Would you like create a new item");
}

TEST_P(PayrollWindowsTest, SettingsAreSavedByUpdateAndReadBack)
{
    // The accounts have to exist before the window opens: the name of 112000 is expected beside
    // its box at once. The "Report Title" account is there to be turned down further on.
    addAccount(QStringLiteral("112000"), QStringLiteral("FIT Payable"));
    addAccount(QStringLiteral("200000"), QStringLiteral("LIABILITIES"), QStringLiteral("Report Title"));
    addAccount(QStringLiteral("241500"), QStringLiteral("Wages payable"));
    auto* form = open<frm_Payroll_Setup>();
    EXPECT_EQ(UiDriver::child<QTabWidget>(form, QStringLiteral("TabStrip"))->tabText(2), QStringLiteral("  Rates/Other  "));
    EXPECT_EQ(form->txtLookup(14)->text(), QStringLiteral("FIT Payable"));
    EXPECT_EQ(form->txtLookup(19)->text(), QStringLiteral(" ")); // 110000 is no account
    EXPECT_TRUE(UiDriver::child<QCheckBox>(form, QStringLiteral("chkCheck"))->isChecked());

    // The hook stands in for the account list and returns the number picked. Lookup button 3 fills
    // box 17 and button 0 belongs to box 14, so box and button are 14 apart.
    frm_Payroll_Setup::setAccountLookup([](frm_Payroll_Setup&) { return std::optional<QString>(QStringLiteral("241500")); });
    form->btItemID_Click(3);
    EXPECT_EQ(form->txtFields(17)->text(), QStringLiteral("241500"));
    EXPECT_EQ(form->txtLookup(17)->text(), QStringLiteral("Wages payable"));
    // No value means the list was closed without a choice, and the box has to keep the 112000 it
    // had.
    frm_Payroll_Setup::setAccountLookup([](frm_Payroll_Setup&) { return std::nullopt; });
    form->btItemID_Click(0);
    EXPECT_EQ(form->txtFields(14)->text(), QStringLiteral("112000"));
    {
        MessageScript script;
        // A heading is not an account that can be posted to, so the window warns when the number
        // is entered. The number is kept all the same: the description turns into a blank, and
        // Update later stores 200000.
        script.expect(QStringLiteral("Not a valid GL Account!  Asset  Type is 'Report Title'"), QStringLiteral("Exclamation"),
                      Messages::Icon::Warning, Messages::Buttons::Ok);
        UiDriver::setText(form, QStringLiteral("txtFields(18)"), QStringLiteral("200000"));
    }
    EXPECT_EQ(form->txtLookup(18)->text(), QStringLiteral(" "));
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("12.4"));
    UiDriver::setText(form, QStringLiteral("txtFields(4)"), QStringLiteral("168600"));
    UiDriver::setText(form, QStringLiteral("txtFields(12)"), QStringLiteral("Austin"));
    // Read before Update to show that the year is written by Update itself and was not there from
    // the start.
    EXPECT_TRUE(setting("RATES SET YEAR").isNull());
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    // What Update stores is what the company stands by for this year.
    EXPECT_EQ(setting("RATES SET YEAR").toInt(), 2026);
    EXPECT_EQ(setting("WAGES PAY ACCT").toString(), QStringLiteral("241500"));
    EXPECT_EQ(setting("SUI PAY ACCT").toString(), QStringLiteral("200000"));
    EXPECT_DOUBLE_EQ(setting("FICASS").toDouble(), 12.4);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [SSWAGEBASE] FROM [Pyrl - Setup]")), Money::fromWhole(168600));
    EXPECT_EQ(setting("LocalityName").toString(), QStringLiteral("Austin"));

    // The commission box saves at once, with the other pending edits; unsaved edits go with the window.
    UiDriver::setText(form, QStringLiteral("txtFields(11)"), QStringLiteral("OK"));
    UiDriver::child<QTabWidget>(form, QStringLiteral("TabStrip"))->setCurrentIndex(2); // the box is on the third tab
    // The box began checked, so this click clears it and 0 is stored. The state typed just before
    // goes into the database with it, although Update was not pressed.
    ASSERT_TRUE(UiDriver::click(form, QStringLiteral("chkCheck")));
    EXPECT_EQ(setting("PAYALLCOMMISSIONS").toInt(), 0);
    EXPECT_EQ(setting("State").toString(), QStringLiteral("OK"));
    UiDriver::setText(form, QStringLiteral("txtFields(11)"), QStringLiteral("NM"));
    {
        MessageScript script;
        // Answering No drops the state "NM" typed after the last save, so the "OK" saved by the
        // commission box has to be what remains.
        script.expect(SaveOnClose::kQuestion, {}, Messages::Icon::Question, Messages::Buttons::YesNoCancel, Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdClose"));
    }
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(setting("State").toString(), QStringLiteral("OK"));
    // Saving has to change the one settings row and never add a second, since the settings are
    // read without a condition.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Setup]")), 1);
}

TEST_P(PayrollWindowsTest, TheTaxTableShowsTheRowsOfAPeriodAndStatus)
{
    // Two weekly rows and one monthly row, so that each choice narrows the grid by one: 3 rows
    // with nothing chosen, 2 for Weekly, 1 for Weekly and Married.
    for (const auto& [period, status] : {std::pair{"Weekly", "Married"}, std::pair{"Weekly", "Single"}, std::pair{"Monthly", "Single"}})
        db().exec(QStringLiteral(
                      "INSERT INTO [Pyrl - Withholding] ([Period], [Status], [Over], [NotOver], [Bracket], [Cumulative], [Year]) "
                      "VALUES (?, ?, 0, 10000000, 0.1, 0, '2026')"),
                  {QString::fromLatin1(period), QString::fromLatin1(status)});
    auto* form = open<frm_Pyrl_Withholding>();
    EXPECT_EQ(form->rsWithholding()->recordCount(), 3);
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(0)"), QStringLiteral("Weekly")));
    EXPECT_EQ(form->rsWithholding()->recordCount(), 2);
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(1)"), QStringLiteral("Married")));
    EXPECT_EQ(form->rsWithholding()->recordCount(), 1);
    // Stored amounts count ten-thousandths: the 10000000 inserted above, divided by 10000, is 1000
    // and shows as $1,000.00.
    EXPECT_EQ(form->gridModel()->index(0, 2).data().toString(), QStringLiteral("$1,000.00"));

    // A row of its own: the cell buttons write the chosen words without a list.
    frm_Pyrl_Withholding::setPeriodPicker([] {
        ADD_FAILURE() << "no period list while a period is chosen";
        return std::optional<QString>();
    });
    RecordsetModel* m = form->gridModel();
    // Grid columns as these tests use them: 0 period, 1 over, 2 not over, 3 cumulative, 4 bracket,
    // 5 status, 6 year. Only the amount, rate and year are typed here; period and status come from
    // the choices above.
    const int typed = m->newRow();
    ASSERT_TRUE(m->setData(m->index(typed, 1), QStringLiteral("500")));
    ASSERT_TRUE(m->setData(m->index(typed, 4), QStringLiteral("0.1")));
    ASSERT_TRUE(m->setData(m->index(typed, 6), QStringLiteral("2027")));
    EXPECT_TRUE(form->newRowPending());
    EXPECT_EQ(form->rsWithholding()->text(QStringLiteral("Period")), QStringLiteral("Weekly"));
    EXPECT_EQ(form->rsWithholding()->text(QStringLiteral("Status")), QStringLiteral("Married"));
    // The button in the period cell writes the chosen period and thereby completes the row: it is
    // no longer pending and the table holds two rows for Weekly and Married, the inserted one and
    // this one.
    form->grdDataGrid_ButtonClick(0);
    EXPECT_FALSE(form->newRowPending());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [Period] = 'Weekly' AND [Status] = 'Married'")), 2);
}

TEST_P(PayrollWindowsTest, ClosingTheTaxTableKeepsAnEditOfTheRowNotYetLeft)
{
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Status], [Over], [NotOver], [Bracket], [Cumulative], [Year]) "
                             "VALUES ('Weekly', 'Single', 0, 10000000, 0.1, 0, '2026')"));
    auto* form = open<frm_Pyrl_Withholding>();
    QTableView* grid = form->findChild<QTableView*>(QStringLiteral("grdDataGrid"));
    ASSERT_TRUE(grid);
    RecordsetModel* m = form->gridModel();
    int row = -1;
    // The row is found by its period and status, so the test does not depend on the order of the
    // rows or on what else the grid shows. Row stays -1 if there is no match, which the next check
    // reports.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == QLatin1String("Weekly") && m->index(r, 5).data().toString() == QLatin1String("Single"))
            row = r;
    ASSERT_GE(row, 0);

    // A cell still being edited, and a cell edited in a row the user has not left: both are kept.
    ASSERT_TRUE(m->setData(m->index(row, 2), QStringLiteral("2000")));
    // Moves to another cell of the same row, so the row is not left and the 2000 set above is
    // still unsaved when the second cell goes into editing.
    grid->setCurrentIndex(m->index(row, 3));
    grid->edit(m->index(row, 3));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Where the test's window does not get the keyboard focus, the cell's editor is looked up
    // among the grid's children instead.
    if (!editor)
        editor = grid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("25"));
    MessageScript script; // closing asks nothing
    // Closing has two things to finish, in this order: take the text out of the open editor, then
    // save the row. If the first were skipped, Cumulative would still be 0 below, and if the
    // second were skipped, both values would be the old ones.
    EXPECT_TRUE(form->close());
    UiDriver::processDeferredDeletes();
    const QSqlRecord stored = db().recordOf(
        QStringLiteral("SELECT [NotOver], [Cumulative] FROM [Pyrl - Withholding] WHERE [Status] = 'Single' AND [Period] = 'Weekly'"));
    EXPECT_EQ(Money::fromVariant(stored.value(0)), Money::fromWhole(2000));
    EXPECT_EQ(Money::fromVariant(stored.value(1)), Money::fromWhole(25));
}

TEST_P(PayrollWindowsTest, TheFirstTaxTableAndAllowancesStartWithTheirDefaults)
{
    auto* form = open<frm_Pyrl_Withholding>();
    // With no tax table stored, the window still starts with one row, which already carries the
    // year.
    EXPECT_EQ(form->rsWithholding()->recordCount(), 1);
    EXPECT_EQ(form->rsWithholding()->text(QStringLiteral("Year")), QStringLiteral("2026"));
    // The period list's Cancel leaves the cell and saves nothing.
    frm_Pyrl_Withholding::setPeriodPicker([] { return std::optional<QString>(); });
    form->grdDataGrid_ButtonClick(0);
    EXPECT_TRUE(form->rsWithholding()->text(QStringLiteral("Period")).isEmpty());

    frm_Allowances allowances;
    // Eight allowances are there although none was inserted by the test. One of them is taken away
    // below to see that the defaults are not filled in a second time.
    EXPECT_EQ(allowances.rsAllowances()->recordCount(), 8);
    EXPECT_EQ(allowances.gridModel()->index(1, 1).data().toString(), QStringLiteral("$103.85"));
    // An allowance set to 0 turns into a bracket row.
    RecordsetModel* m = allowances.gridModel();
    // Allowances and brackets share one table, and an amount above 0 in OneAllowance is what makes
    // a row an allowance. Setting one of the 8 to 0 leaves 7 once accept has saved it.
    ASSERT_TRUE(m->setData(m->index(7, 1), QStringLiteral("0")));
    allowances.accept();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [OneAllowance] > 0")), 7);
    // A second window reads the table afresh. It has to find 7 rows: topping up to the 8 defaults
    // would undo the user's change.
    frm_Allowances again;
    EXPECT_EQ(again.rsAllowances()->recordCount(), 7);
}

TEST_P(PayrollWindowsTest, TheWordListsHandBackTheChosenWord)
{
    // The driver acts in place of the user while choose is waiting, and the same one serves both
    // lists. Row 1 is the second entry: Biweekly among the periods, Single among the filing
    // statuses.
    PayrollWordList::setDriver([](PayrollWordList& list) {
        list.list()->setCurrentRow(1);
        list.cmdOk_Click();
    });
    frm_Payroll_Period period;
    frm_Filing_Status status;
    EXPECT_EQ(period.windowTitle(), QStringLiteral("Payroll Period"));
    EXPECT_EQ(period.list()->count(), 8);
    EXPECT_EQ(period.choose(), QStringLiteral("Biweekly"));
    EXPECT_EQ(status.choose(), QStringLiteral("Single"));
    PayrollWordList::setDriver([](PayrollWordList& list) { list.cmdCancel_Click(); });
    // Cancel gives an optional without a value, whereas Ok with nothing selected gives one that
    // holds an empty word. Callers can tell the two apart, and the comparison at the end would
    // fail for an optional without a value.
    EXPECT_FALSE(period.choose());
    // Ok with nothing selected hands back an empty word.
    PayrollWordList::setDriver([](PayrollWordList& list) {
        list.list()->clearSelection();
        list.cmdOk_Click();
    });
    EXPECT_EQ(status.choose(), QString());
}

TEST_P(PayrollWindowsTest, APayrollItemIsCreatedAndFound)
{
    addAccount(QStringLiteral("241700"), QStringLiteral("Dental payable"));
    auto* form = open<frm_PayrollItems>();
    // Update stays disabled until an item is shown, and a new id answered with No below does not
    // count as one.
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdPyrlUpdate"))->isEnabled());
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no such item ID. Would you like create a new item"), QStringLiteral("Payroll Items"),
                      Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No);
        // Setting the text alone does not look the id up; leaving the box does. No has to empty
        // the box again, so the unknown id cannot be mistaken for an item.
        UiDriver::setText(form, QStringLiteral("txtPyrllItems(0)"), QStringLiteral("Dental"));
        UiDriver::leave(form, QStringLiteral("txtPyrllItems(0)"));
    }
    EXPECT_TRUE(form->txtPyrllItems(0)->text().isEmpty());
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdPyrlUpdate"))->isEnabled());
    {
        MessageScript script;
        // The same id again, this time answered with Yes: the text stays in the box and the window
        // is now on a new item that has no other fields filled.
        script.expect(QStringLiteral("There is no such item ID. Would you like create a new item"), QStringLiteral("Payroll Items"),
                      Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        UiDriver::setText(form, QStringLiteral("txtPyrllItems(0)"), QStringLiteral("Dental"));
        UiDriver::leave(form, QStringLiteral("txtPyrllItems(0)"));
    }
    EXPECT_EQ(form->txtPyrllItems(0)->text(), QStringLiteral("Dental"));
    {
        MessageScript script;
        // Of the fields still empty, Account is first in the order of the checks, so it is the one
        // named and nothing is saved.
        script.expect(QStringLiteral("There is an empty data in Account"), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdPyrlUpdate"));
    }
    // This hook writes the chosen number into the box itself, at the index it is handed, instead
    // of returning it. The account's name then has to appear in the label beside it.
    frm_PayrollItems::setAccountLookup([](frm_PayrollItems& f, int index) { f.txtPyrllItems(index)->setText(QStringLiteral("241700")); });
    form->cmdAcct_Click(20);
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("lblAccts(0)")), QStringLiteral("Dental payable"));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbPyrllItems(0)"), QStringLiteral("Deduction")));
    // Type and basis together decide the words: Deduction makes the account a credit account, and
    // with Gross the text in box 5 becomes "NonTaxable Deduction". That box differs from box 1,
    // which takes the item's own description.
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbPyrllItems(1)"), QStringLiteral("Gross")));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("lblPyrllItems(20)")), QStringLiteral("Credit Account"));
    EXPECT_EQ(form->txtPyrllItems(5)->text(), QStringLiteral("NonTaxable Deduction"));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbPyrllItems(2)"), QStringLiteral("Other")));
    UiDriver::setText(form, QStringLiteral("txtPyrllItems(1)"), QStringLiteral("Dental plan"));
    UiDriver::setText(form, QStringLiteral("txtPyrllItems(6)"), QStringLiteral("12.50"));
    UiDriver::click(form, QStringLiteral("cmdPyrlUpdate"));
    // Read back as money to see that the typed 12.50 was stored as exactly 1250 cents.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [ItemAmount] FROM [Pyrl - Payroll Items] WHERE [PyrlItemID] = 'Dental'")),
              Money::fromCents(1250));

    // Found again by its id in any case, through the lookup.
    frm_PayrollItems::setItemLookup([](frm_PayrollItems& f) { f.txtPyrllItems(0)->setText(QStringLiteral("dental")); });
    // Emptied first, so that the id and description checked below must come from the lookup and
    // not from the item just saved.
    UiDriver::setText(form, QStringLiteral("txtPyrllItems(0)"), QString());
    form->cmdItemID_Click();
    EXPECT_EQ(form->txtPyrllItems(0)->text(), QStringLiteral("Dental"));
    EXPECT_EQ(form->txtPyrllItems(1)->text(), QStringLiteral("Dental plan"));
    // The employer part's controls follow the Employer box.
    auto* employer = UiDriver::child<QCheckBox>(form, QStringLiteral("chkPyrllItem"));
    // Showing an item enables the Employer box itself, but box 9 of the employer part stays
    // disabled until the box is ticked.
    EXPECT_TRUE(employer->isEnabled());
    EXPECT_FALSE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtPyrllItems(9)"))->isEnabled());
    employer->click();
    EXPECT_TRUE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtPyrllItems(9)"))->isEnabled());

    // A shortened list word is replaced by the list's first entry when the box is left.
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no such selection"), QStringLiteral("Information"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        auto* type = UiDriver::child<QComboBox>(form, QStringLiteral("cbPyrllItems(0)"));
        // "Deduct" is only the beginning of an entry. It is not completed to "Deduction": after
        // the message the box falls back to the first entry, "Addition".
        type->setEditText(QStringLiteral("Deduct"));
        UiDriver::leave(type);
        EXPECT_EQ(type->currentText(), QStringLiteral("Addition"));
        // Waits for the scripted message, so the test fails if it never comes and the script does
        // not go out of scope too early.
        EXPECT_TRUE(script.waitForAll());
    }
    // The replacement counts as a choice of type like one made by hand, so the account caption has
    // to follow from credit to debit.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("lblPyrllItems(20)")), QStringLiteral("Debit Account"));
}

// A new item's id typed and left by a click elsewhere stays, and the question comes once: the focus
// coming back to the box (a message box gives it back) and leaving it again asks nothing more.
TEST_P(PayrollWindowsTest, LeavingANewItemsIdByAClickKeepsItAndAsksOnce)
{
    frm_PayrollItems::setItemLookup([](frm_PayrollItems&) {}); // the list closed without a choice
    // Each row names the control the click lands on and the messages due after the question about
    // the new item. Update adds the message about the empty account, since it runs on the item
    // just begun; the empty type box adds its own when it is left for the id.
    const struct {
        const char* clicked;
        bool itemShownBefore; // the buttons Update and Refresh take a click only while an item is shown
        QStringList thenSaid;
    } cases[] = {
        {"txtPyrllItems(1)", false, {}},
        {"cbPyrllItems(0)", false, {QStringLiteral("There is no such selection")}}, // the empty list box left later
        {"cmdItemID", false, {}},
        {"cmdPyrlUpdate", true, {QStringLiteral("There is an empty data in Account")}},
        {"cmdPyrlRefresh", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        auto* form = open<frm_PayrollItems>();
        // Leaving a box is a matter of focus events, which need an active window. Without this the
        // clicks below might not make the id box lose its focus.
        ASSERT_TRUE(UiDriver::showActive(form));
        QLineEdit* id = form->txtPyrllItems(0);
        // Shows the stored 401k item first, which enables Update and Refresh. Its description is
        // asserted because the click on a button that is still disabled would prove nothing.
        if (c.itemShownBefore) {
            UiDriver::typeInto(id, QStringLiteral("401k"));
            clickOn(form->txtPyrllItems(1));
            ASSERT_EQ(form->txtPyrllItems(1)->text(), QStringLiteral("401k Retirement Plan"));
        }
        {
            MessageScript script;
            script.expect(kNoSuchItem, QStringLiteral("Payroll Items"), Messages::Icon::Question, Messages::Buttons::YesNo,
                          Messages::Answer::Yes);
            // The scripted title depends on the text: the message about the list selection is
            // titled "Information", the others are scripted with an empty title.
            for (const QString& text : c.thenSaid)
                script.expect(text,
                              text.startsWith(QLatin1String("There is no such selection")) ? QStringLiteral("Information") : QString(),
                              Messages::Icon::Information, Messages::Buttons::Ok);
            UiDriver::typeInto(id, QStringLiteral("Dental"), UiDriver::Typing::Replace);
            clickOn(UiDriver::child<QWidget>(form, QString::fromLatin1(c.clicked)));
            EXPECT_EQ(id->text(), QStringLiteral("Dental"));
            // Goes back to the id and leaves it a second time. The script holds the question once
            // only, so another one here would not be expected.
            clickOn(id);
            clickOn(form->txtPyrllItems(1));
            EXPECT_TRUE(script.waitForAll());
        }
        EXPECT_EQ(id->text(), QStringLiteral("Dental"));
        // Yes starts an item but does not store it: the recordset has a current row in Add mode
        // that carries the typed id.
        const Recordset* item = form->itemRecordset();
        EXPECT_TRUE(item && item->hasCurrent());
        if (item && item->hasCurrent()) {
            EXPECT_EQ(item->editMode(), Recordset::EditMode::Add);
            EXPECT_EQ(item->text(QStringLiteral("PyrlItemID")), QStringLiteral("Dental"));
        }
        // In the cases that began on 401k, the new id was typed over the old one. The stored item
        // has to be there still, neither renamed nor doubled.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Payroll Items] WHERE [PyrlItemID] = '401k'")), 1);
        // Closes and deletes the window so that the next case begins without an item, not with the
        // one left over from this case.
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
    }
}

// Another id typed over an item with edits: "Save changes?" first. Yes saves the item under its own
// id (or, refused, keeps it shown), No drops the edits, Cancel keeps the item and what was typed on it.
TEST_P(PayrollWindowsTest, GoingToAnotherItemAsksBeforeDroppingEdits)
{
    using A = Messages::Answer;
    // Only a save that succeeds, or No, lets the window go on to Tips. The last row clears the
    // description, which is a required field: Yes is then refused with a message, and the window
    // stays on 401k just as after Cancel.
    const struct {
        A answer;
        const char* typed;   // the description typed on 401k
        const char* refusal; // what Yes is told, when the save is refused
        const char* shown;   // the item shown afterwards
        const char* stored;  // 401k's description as stored afterwards
    } cases[] = {
        {A::Yes, "Retirement", nullptr, "Tips", "Retirement"},
        {A::No, "Retirement", nullptr, "Tips", "401k Retirement Plan"},
        {A::Cancel, "Retirement", nullptr, "401k", "401k Retirement Plan"},
        {A::Yes, "", "There is an empty data in Description:", "401k", "401k Retirement Plan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(answerName(c.answer)) + " after typing \"" + c.typed + "\"");
        auto* form = open<frm_PayrollItems>();
        ASSERT_TRUE(UiDriver::showActive(form));
        QLineEdit* id = form->txtPyrllItems(0);
        UiDriver::typeInto(id, QStringLiteral("401k"));
        clickOn(form->txtPyrllItems(1));
        UiDriver::typeInto(form->txtPyrllItems(1), QString::fromLatin1(c.typed), UiDriver::Typing::Replace);
        // Typing an empty text presses no key that would erase the old description, so Backspace
        // is pressed as well. The assertion after it makes sure that the edit is really in the box
        // before the id is changed.
        if (!*c.typed)
            UiDriver::press(form->txtPyrllItems(1), Qt::Key_Backspace);
        ASSERT_EQ(form->txtPyrllItems(1)->text(), QString::fromLatin1(c.typed));
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, {}, Messages::Icon::Question, Messages::Buttons::YesNoCancel, c.answer);
            if (c.refusal)
                script.expect(QString::fromLatin1(c.refusal), {}, Messages::Icon::Information, Messages::Buttons::Ok);
            // The id is overwritten while the description is still unsaved. The question has to
            // come when the id box is left, and before anything of Tips is loaded.
            UiDriver::typeInto(id, QStringLiteral("Tips"), UiDriver::Typing::Replace);
            clickOn(form->txtPyrllItems(1));
        }
        EXPECT_EQ(id->text(), QString::fromLatin1(c.shown));
        // True for Cancel and for the refused save. The description box then has to hold what was
        // typed, even the empty text, while the database still has the old one.
        const bool stays = QLatin1String(c.shown) == QLatin1String("401k");
        EXPECT_EQ(form->txtPyrllItems(1)->text(), stays ? QString::fromLatin1(c.typed) : QStringLiteral("Tip Income")); // kept, unsaved
        EXPECT_EQ(itemDescription("401k"), QString::fromLatin1(c.stored));
        // The id box already reads "Tips" while the edits belong to 401k. Saving by the box's text
        // would write "Retirement" onto Tips, which this rules out.
        EXPECT_EQ(itemDescription("Tips"), QStringLiteral("Tip Income")); // nothing saved under the id typed
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        // The first case stores "Retirement", and the cases after it expect the original
        // description, so it is put back by hand at the end of each pass.
        db().exec(QStringLiteral("UPDATE [Pyrl - Payroll Items] SET [Description] = '401k Retirement Plan' WHERE [PyrlItemID] = '401k'"));
    }
}

// Closing the item window with edits asks "Save changes?" by Close, Esc and the close box alike; an item
// shown unchanged closes without a question.
TEST_P(PayrollWindowsTest, ClosingTheItemWindowAsksBeforeDroppingEdits)
{
    using A = Messages::Answer;
    // A null in the typed column means the box is not touched, while "" means the description is
    // cleared; these are the last and the last but one row. Clearing is an edit and raises the
    // question, but its save is refused and the window stays.
    const struct {
        Closing how;
        const char* typed; // on 401k's description; none: nothing typed
        std::optional<A> answer;
        const char* refusal;
        bool closes;
        const char* stored;
    } cases[] = {
        {Closing::Button, "Retirement", A::Yes, nullptr, true, "Retirement"},
        {Closing::Esc, "Retirement", A::No, nullptr, true, "401k Retirement Plan"},
        {Closing::CloseBox, "Retirement", A::Cancel, nullptr, false, "401k Retirement Plan"},
        {Closing::CloseBox, "Retirement", A::Yes, nullptr, true, "Retirement"},
        {Closing::Button, "", A::Yes, "There is an empty data in Description:", false, "401k Retirement Plan"},
        {Closing::Button, nullptr, std::nullopt, nullptr, true, "401k Retirement Plan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.how)) + ", typed " + (c.typed ? c.typed : "nothing"));
        // Held weakly because most of these cases delete the window. A plain pointer would be left
        // dangling, and the check on closing below could not be made.
        QPointer<frm_PayrollItems> form = open<frm_PayrollItems>();
        ASSERT_TRUE(UiDriver::showActive(form));
        UiDriver::typeInto(form->txtPyrllItems(0), QStringLiteral("401k"));
        clickOn(form->txtPyrllItems(1));
        if (c.typed)
            UiDriver::setText(form, QStringLiteral("txtPyrllItems(1)"), QString::fromLatin1(c.typed));
        // Merely showing an item must not count as a change, otherwise the case without typing
        // would get a question.
        EXPECT_EQ(form->hasPendingChanges(), c.typed != nullptr);
        {
            MessageScript script;
            // With no answer in the row nothing is scripted, so the window has to close without a
            // word.
            if (c.answer)
                script.expect(SaveOnClose::kQuestion, {}, Messages::Icon::Question, Messages::Buttons::YesNoCancel, *c.answer);
            if (c.refusal)
                script.expect(QString::fromLatin1(c.refusal), {}, Messages::Icon::Information, Messages::Buttons::Ok);
            closeBy(form, c.how, QStringLiteral("cmdClosePyrlItem"), form->txtPyrllItems(1));
        }
        UiDriver::processDeferredDeletes();
        // Null only after the deferred deletes have run: closing schedules the deletion and does
        // not carry it out at once.
        EXPECT_EQ(form.isNull(), c.closes);
        // Entered only where the window was to stay, after Cancel or a refused save. The text on
        // screen has to survive both, so that the user can go on from it.
        if (form) {
            EXPECT_EQ(form->txtPyrllItems(1)->text(), QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(itemDescription("401k"), QString::fromLatin1(c.stored));
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        // Two of the cases store "Retirement". Restoring the text keeps the cases independent of
        // their order.
        db().exec(QStringLiteral("UPDATE [Pyrl - Payroll Items] SET [Description] = '401k Retirement Plan' WHERE [PyrlItemID] = '401k'"));
    }
}

// Payroll Setup closed with edits not saved asks "Save changes?" by Close, Esc and the close box alike:
// Yes saves (a save refused says why and keeps the window), No drops, Cancel stays. The unpaid
// commissions are marked only when the Close button (or Esc) goes through.
TEST_P(PayrollWindowsTest, ClosingPayrollSetupAsksBeforeDroppingEdits)
{
    using A = Messages::Answer;
    // One sale whose commission is neither paid nor selected. Whether closing selects it tells if
    // the marking step ran.
    db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Commission Paid], [AR SALE Select to Pay]) VALUES (0, 0)"));
    const QString refused = QStringLiteral("The number [12,0x0] in \"SUI Wage Base\" is not a valid number. Nothing was saved.");
    // The way of closing and the answer are told apart by the last two columns. Esc with No saves
    // nothing but still marks, since it acts as the Close button; the close box with the same
    // answer does neither. Cancel and a refused save keep the window open, so nothing is marked by
    // any way of closing.
    const struct {
        Closing how;
        const char* typed; // into the SUI wage base; none: nothing typed
        std::optional<A> answer;
        bool refusedSave;
        bool closes;
        bool saved;
        bool marks;
    } cases[] = {
        {Closing::Button, "12000", A::Yes, false, true, true, true},
        {Closing::Esc, "12000", A::No, false, true, false, true},
        {Closing::CloseBox, "12000", A::No, false, true, false, false},
        {Closing::Button, "12000", A::Cancel, false, false, false, false},
        {Closing::CloseBox, "12000", A::Cancel, false, false, false, false},
        {Closing::Button, "12,0x0", A::Yes, true, false, false, false},
        {Closing::CloseBox, "12,0x0", A::No, false, true, false, false},
        {Closing::Button, nullptr, std::nullopt, false, true, false, true},
        {Closing::CloseBox, nullptr, std::nullopt, false, true, false, false},
    };
    // Kept twice on purpose: the raw value is written back after each case, and the amount as
    // money is what the results are compared with.
    const QVariant storedBefore = setting("SUIWAGEBASE");
    const Money before = moneyOf(QStringLiteral("SELECT [SUIWAGEBASE] FROM [Pyrl - Setup]"));
    // If the base were 12,000 already, a saved edit and a dropped one would look the same and the
    // table below would prove nothing.
    ASSERT_NE(before, Money::fromWhole(12000));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.how)) + ", typed " + (c.typed ? c.typed : "nothing") + ", "
                     + (c.answer ? answerName(*c.answer) : "no question"));
        // Takes back the mark a previous case may have left, so that a mark found at the end of
        // this pass was made by this closing.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select to Pay] = 0"));
        QPointer<frm_Payroll_Setup> form = open<frm_Payroll_Setup>();
        ASSERT_TRUE(UiDriver::showActive(form));
        // Box 8 sits on the third tab, and a box on a hidden page cannot take the focus that
        // typing needs.
        UiDriver::child<QTabWidget>(form, QStringLiteral("TabStrip"))->setCurrentIndex(2);
        QLineEdit* base = form->txtFields(8);
        if (c.typed)
            UiDriver::typeInto(base, QString::fromLatin1(c.typed), UiDriver::Typing::Replace);
        EXPECT_EQ(form->hasPendingChanges(), c.typed != nullptr);
        {
            MessageScript script;
            if (c.answer)
                script.expect(SaveOnClose::kQuestion, {}, Messages::Icon::Question, Messages::Buttons::YesNoCancel, *c.answer);
            // The refusal follows the question, as it comes from the save that Yes starts. With No
            // the same unreadable text is dropped without a complaint.
            if (c.refusedSave)
                script.expect(refused, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            closeBy(form, c.how, QStringLiteral("cmdClose"), base);
        }
        UiDriver::processDeferredDeletes();
        EXPECT_EQ(form.isNull(), c.closes);
        if (form) {
            // Kept, unsaved (a value shown in its display form once the box was left).
            EXPECT_TRUE(base->text() == QLatin1String(c.typed) || base->text() == QLatin1String("$12,000.00"))
                << base->text().toStdString();
        }
        // The wage base is read from the database in every case, including those where the window
        // stays open, so an edit kept on screen is also shown not to have been stored.
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [SUIWAGEBASE] FROM [Pyrl - Setup]")), c.saved ? Money::fromWhole(12000) : before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select to Pay] = 1")), c.marks ? 1 : 0);
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        // Puts back the stored form of the value itself instead of a converted amount, since the
        // next case compares with the base read before the loop.
        db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [SUIWAGEBASE] = ?"), {storedBefore});
    }
}

// A click on the commission box whose save is refused (another box holds no amount) and then dropped at
// Close leaves the setting as stored, and the commissions are marked as that setting says, not as the box.
TEST_P(PayrollWindowsTest, ClosingPayrollSetupMarksCommissionsByTheStoredSetting)
{
    db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Commission Paid], [AR SALE Select to Pay]) VALUES (0, 0)"));
    const QString refused = QStringLiteral("The number [12,0x0] in \"SUI Wage Base\" is not a valid number. Nothing was saved.");
    // The value is both the setting under test and the number of sales expected to be marked: 0
    // selects none, 1 selects the single sale inserted above.
    for (const int payAll : {0, 1}) {
        SCOPED_TRACE(payAll ? "every commission paid" : "commissions chosen by hand");
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select to Pay] = 0"));
        // Written before the window opens, since the box takes its state from the stored setting.
        db().exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [PAYALLCOMMISSIONS] = ?"), {payAll});
        QPointer<frm_Payroll_Setup> form = open<frm_Payroll_Setup>();
        ASSERT_TRUE(UiDriver::showActive(form));
        UiDriver::child<QTabWidget>(form, QStringLiteral("TabStrip"))->setCurrentIndex(2);
        // A text that is no amount, put in another box so that the save started by the commission
        // box has to fail.
        UiDriver::typeInto(form->txtFields(8), QStringLiteral("12,0x0"), UiDriver::Typing::Replace);
        {
            MessageScript script;
            script.expect(refused, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            ASSERT_TRUE(UiDriver::click(form, QStringLiteral("chkCheck")));
        }
        // The box keeps the user's click although the save was refused, so it now says the
        // opposite of the database: checked for a stored 0, cleared for a stored 1. Only this
        // difference shows which of the two the closing goes by.
        EXPECT_EQ(UiDriver::child<QCheckBox>(form, QStringLiteral("chkCheck"))->isChecked(), payAll == 0);
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, {}, Messages::Icon::Question, Messages::Buttons::YesNoCancel, Messages::Answer::No);
            // Closing with No drops the click along with the bad number, and then the commissions
            // are marked. With 0 stored none may be selected, even though the box was checked.
            UiDriver::click(form, QStringLiteral("cmdClose"));
        }
        UiDriver::processDeferredDeletes();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(setting("PAYALLCOMMISSIONS").toInt(), payAll);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Select to Pay] = 1")), payAll);
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
    }
}

// Payroll Setup's rates take 0 to 100 %, its wage bases and overtime hours no number below 0, and every
// box stores what was typed or refuses it naming the box, when it is left and at Update: a rate of 150 %
// or a negative base would make a check pay more than its gross.
TEST_P(PayrollWindowsTest, SetupRatesAndBasesStoreWhatWasTypedOrRefuseItNamingTheBox)
{
    QPointer<frm_Payroll_Setup> form = open<frm_Payroll_Setup>();
    ASSERT_TRUE(UiDriver::showActive(form));
    UiDriver::child<QTabWidget>(form, QStringLiteral("TabStrip"))->setCurrentIndex(2);
    // Joins the rates, bases and hours into one text, so a single comparison shows that a refused
    // entry has changed none of the five columns.
    const auto stored = [&] {
        return db()
            .scalar(QStringLiteral("SELECT [FICASS] || '|' || [FUTARATE] || '|' || [SSWAGEBASE] || '|' || [SUIWAGEBASE] || '|' || "
                                   "[OTAfter] FROM [Pyrl - Setup]"))
            .toString();
    };
    const QString before = stored();
    // Boxes 0 and 5 are rates, 4 and 8 wage bases, 13 the overtime hours. The limit in the message
    // for the long number comes from a 64-bit integer counting ten-thousandths:
    // 9,223,372,036,854,775,807 divided by 10,000 is about 922,337,203,685,477.58.
    const struct {
        int box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {0, "150", "The number [150] in \"FICA Social Sec Rate\" must be from 0 to 100."},
        {0, "-6.2", "The number [-6.2] in \"FICA Social Sec Rate\" must be from 0 to 100."},
        {5, "1e2", "The number [1e2] in \"FUTA Rate\" is not a valid number."},
        {4, "-5000", "The number [-5000] in \"Social Sec Wage Base\" cannot be negative."},
        {8, "99999999999999999999",
         "The number [99999999999999999999] in \"SUI Wage Base\" is too large: an amount is at most 922,337,203,685,477.58."},
        {13, "-1", "The number [-1] in \"Overtime Paid After\" cannot be negative."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* box = form->txtFields(c.box);
        // The Update button is handed over so that the helper can try the refused text there too,
        // besides leaving the box.
        EXPECT_TRUE(UiDriver::typedTextRefused(box, QString::fromLatin1(c.typed), QString::fromLatin1(c.refusal),
                                               UiDriver::child<QPushButton>(form, QStringLiteral("cmdUpdate"))));
        EXPECT_EQ(stored(), before);
        // Leaves an acceptable number behind. A bad text still in this box would be refused along
        // with the next one, and the message would then name the wrong box.
        UiDriver::typeInto(box, QStringLiteral("0"), UiDriver::Typing::Replace);
    }
    // A rate is typed in percent, with its sign or without.
    UiDriver::typeInto(form->txtFields(0), QStringLiteral("12.4%"), UiDriver::Typing::Replace);
    UiDriver::typeInto(form->txtFields(5), QStringLiteral("6"), UiDriver::Typing::Replace);
    UiDriver::typeInto(form->txtFields(4), QStringLiteral("168600"), UiDriver::Typing::Replace);
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_DOUBLE_EQ(setting("FICASS").toDouble(), 12.4);
    EXPECT_DOUBLE_EQ(setting("FUTARATE").toDouble(), 6);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [SSWAGEBASE] FROM [Pyrl - Setup]")), Money::fromWhole(168600));
}

TEST_P(PayrollWindowsTest, YearEndAsksAndThenResetsEveryEmployee)
{
    // The employee has to be there first, as the totals are set by an UPDATE, which changes
    // nothing in an empty table.
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 100, [YTDOTHOURS] = 3"));
    auto* form = open<frm_Pyrl_Year_End>();
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to reset employee YTD Totals?"), {}, Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdResetPyrl"));
    }
    // The button's caption shows whether the reset was done: it stays ">" after No and turns into
    // "<>" after Yes. The total is read as well, so caption and data have to agree.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdResetPyrl")), QStringLiteral(">"));
    // The helper reads one whole number, here the total itself and not a number of rows. 100 is
    // the raw value set above.
    EXPECT_EQ(count(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data]")), 100);
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to reset employee YTD Totals?"), {}, Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdResetPyrl"));
    }
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdResetPyrl")), QStringLiteral("<>"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Employee Data] WHERE [YTDGROSS] = 0 AND [YTDOTHOURS] = 0")), 1);
}

// A check already dated in the new year stays in the totals Year End starts afresh, and Year End names it.
TEST_P(PayrollWindowsTest, YearEndKeepsAndNamesTheChecksOfTheNewYear)
{
    // Taken from the system's date, so the years in this test move on with the day it is run.
    const QDate today = QDate::currentDate();
    // The new year is the coming one from July on and the current one before that. Run in November
    // 2026 it is 2027, and run in February 2027 it is 2027 as well, so closing the year late or
    // early gives the same result.
    const int year = today.month() >= 7 ? today.year() + 1 : today.year();
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ?"), {m("10000")});
    // Two checks of the new year that differ in the voided flag. Only 1001 may count, and the
    // message must not name 1002.
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [DATE], [GROSS], [CHECKNUMBER], [PRINTED], [VOIDED]) "
                             "VALUES ('E1', ?, ?, 1001, 1, 0), ('E1', ?, ?, 1002, 1, 1)"),
              {QDate(year, 1, 8), m("712.50"), QDate(year, 1, 9), m("50")});
    auto* form = open<frm_Pyrl_Year_End>();
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to reset employee YTD Totals?"), {}, Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        // One call of arg fills all the %1 places, so the year appears in the heading, in the
        // sentence after it and in the date of the check.
        script.expect(QStringLiteral("The year-to-date totals now start afresh for %1. They keep the checks already dated in %1:\n\n"
                                     "check 1001 of E1 dated 01/08/%1")
                          .arg(year),
                      QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdResetPyrl"));
    }
    // The 10,000 of the old year is gone and the valid check is what is left. Counting the voided
    // one too would give 762.50.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data]")), $("712.50")) << "the voided check is not kept";
}

// Supplies the backends as parameters for the whole suite. The tests further down get them too,
// because gtest pairs tests and parameters when the program starts and not by their place in the
// source.
TORVIK_ON_EVERY_BACKEND(PayrollWindowsTest);

// A row typed in the tax table is never lost by choosing another pay period: it is saved first, or,
// when it cannot be, the choice asks whether to drop it and keeps both row and choice on No.
TEST_P(PayrollWindowsTest, ARowBeingTypedIsSavedOrAskedAboutBeforeTheTaxTableShowsOtherRows)
{
    auto* form = open<frm_Pyrl_Withholding>();
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(0)"), QStringLiteral("Weekly")));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(1)"), QStringLiteral("Single")));
    RecordsetModel* m = form->gridModel();
    // Fills a new row cell by cell, as typing would, and leaves it unsaved. An ASSERT in here ends
    // only the lambda; the text streamed after it tells which cell was not taken.
    auto type = [&](const std::vector<std::pair<int, const char*>>& cells) {
        const int row = m->newRow();
        for (const auto& [column, text] : cells)
            ASSERT_TRUE(m->setData(m->index(row, column), QString::fromLatin1(text))) << text;
    };
    type({{1, "12,334"}, {2, "0"}, {3, "3,630.30"}, {4, "0.37"}, {6, "2025"}});
    {
        MessageScript script; // saved without a word
        // Changing the period is what saves the row. It has to be stored under the choice it was
        // typed with, so it is looked up as Weekly below and not as Biweekly.
        ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(0)"), QStringLiteral("Biweekly")));
    }
    const QSqlRecord stored = db().recordOf(QStringLiteral("SELECT [Over], [Cumulative], [Bracket], [Year] FROM [Pyrl - Withholding] "
                                                           "WHERE [Period] = 'Weekly' AND [Status] = 'Single'"));
    ASSERT_FALSE(stored.isEmpty());
    // The amounts were typed with thousands separators: "12,334" has to arrive as 12334 and
    // "3,630.30" as 3630.30.
    EXPECT_EQ(Money::fromStored(stored.value(0)), $("12334"));
    EXPECT_EQ(Money::fromStored(stored.value(1)), $("3630.30"));
    EXPECT_DOUBLE_EQ(stored.value(2).toDouble(), 0.37);
    EXPECT_EQ(stored.value(3).toString(), QStringLiteral("2025"));

    // A row that cannot be saved (no rate): No keeps it and the choice it was typed under.
    type({{1, "500"}, {6, "2025"}});
    const QString question = QStringLiteral("The row Biweekly, Single, 2025, over $500.00 has no rate in \"Bracket\": type the bracket's "
                                            "rate as a fraction, 0.12 for 12 %. Nothing was saved.\n\nShow the rows of the new choice "
                                            "and drop the row being typed?");
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No);
        // The result is not asserted here because the combo box is expected to go back: No undoes
        // the choice, and the next line checks that it reads Biweekly again.
        UiDriver::selectCombo(form, QStringLiteral("cbCombo(0)"), QStringLiteral("Monthly"));
    }
    EXPECT_EQ(UiDriver::child<QComboBox>(form, QStringLiteral("cbCombo(0)"))->currentText(), QStringLiteral("Biweekly"));
    EXPECT_TRUE(form->newRowPending());
    // The row is not only still pending, it also has its amount. A fresh empty row in its place
    // would pass the check before this one.
    EXPECT_EQ(form->rsWithholding()->money(QStringLiteral("Over")), $("500"));
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbCombo(0)"), QStringLiteral("Monthly")));
    }
    EXPECT_FALSE(form->newRowPending());
    // The leading :: is needed because the local grid model m hides the function m that makes a
    // money value. The dropped row must not have been stored under the old choice or the new one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [Over] = ?"), {::m("500")}), 0);
}

// The rows the pay calculation cannot use are refused naming why: no rate, a rate that is no fraction
// (12 typed for 12 %), a year of other than four digits, and a row overlapping another of its pay
// period, filing status and year. A row next to another, or of another year, is taken.
TEST_P(PayrollWindowsTest, TheTaxTableRefusesRowsTheCalculationCannotUse)
{
    auto* form = openWeeklySingleTable();
    RecordsetModel* m = form->gridModel();
    // All rows are measured against the stored one, over 1,000 not over 2,000. 1,500 to 3,000
    // shares 1,500 to 2,000 with it, and 500 without an upper limit covers it whole. A row from
    // 2,000 on only touches it: a wage of exactly 2,000 belongs to the stored row, being not over
    // 2,000.
    struct Case {
        const char *over, *notOver, *rate, *year;
        const char* refusal; // none: saved
    } cases[] = {
        {"2000", "3000", "", "2025",
         "The row Weekly, Single, 2025, over $2,000.00 not over $3,000.00 has no rate in \"Bracket\": type the bracket's rate as a "
         "fraction, 0.12 for 12 %. Nothing was saved."},
        {"2000", "3000", "12", "2025",
         "The rate 12 in \"Bracket\" is not a fraction from 0 to 1: the column takes the rate as a fraction, 0.12 for 12 %. "
         "Nothing was saved."},
        {"2000", "3000", "0.22", "20251", "The year [20251] in \"Year\" is not a year of four digits. Nothing was saved."},
        {"1500", "3000", "0.22", "2025",
         "The row Weekly, Single, 2025, over $1,500.00 not over $3,000.00 overlaps the row over $1,000.00 not over $2,000.00 of the "
         "same pay period, filing status and year: a wage in both would be taxed by one of them only. Nothing was saved."},
        {"500", "", "0.22", "2025",
         "The row Weekly, Single, 2025, over $500.00 overlaps the row over $1,000.00 not over $2,000.00 of the same pay period, "
         "filing status and year: a wage in both would be taxed by one of them only. Nothing was saved."},
        {"2000", "3000", "0.22", "2026", nullptr},
        {"2000", "", "0.22", "2025", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal ? c.refusal : c.year);
        const int row = m->newRow();
        // Cumulative, column 3, is left out: it is not among the reasons for a refusal, and the
        // two good rows are saved without it.
        for (const auto& [column, text] : {std::pair{1, c.over}, std::pair{2, c.notOver}, std::pair{4, c.rate}, std::pair{6, c.year}})
            ASSERT_TRUE(m->setData(m->index(row, column), QString::fromLatin1(text)));
        MessageScript script;
        if (c.refusal)
            script.expect(QString::fromUtf8(c.refusal), Messages::programTitle(), Messages::Icon::None, Messages::Buttons::Ok);
        // The return value tells whether the row was saved, so it has to be false exactly where a
        // refusal is listed.
        EXPECT_EQ(m->updateCurrentRow(), !c.refusal);
        // A refused row stays in the grid for the user to correct. Here it is dropped, so that the
        // next case starts on a row of its own.
        if (c.refusal)
            form->rsWithholding()->cancelUpdate();
    }
    // The stored row and the two accepted ones make 3. A refused row that slipped into the table
    // would raise the number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [Period] = 'Weekly'")), 3);
}

// Delete in the tax table's grid takes the current row out once the user says yes.
TEST_P(PayrollWindowsTest, DeleteTakesATaxTableRowOutAfterItsQuestion)
{
    auto* form = openWeeklySingleTable();
    auto* grid = UiDriver::child<QTableView>(form, QStringLiteral("grdDataGrid"));
    RecordsetModel* m = form->gridModel();
    ASSERT_EQ(form->rsWithholding()->recordCount(), 1);
    // Delete acts on the current row, so one has to be made current first; the question then
    // describes that row by its values.
    grid->setCurrentIndex(m->index(0, 1));
    const QString question = QStringLiteral("Delete the row Weekly, Single, 2025, over $1,000.00 not over $2,000.00 from the tax table?");
    // No comes first, as the same row is needed again for Yes. The count has to be 1 after the
    // first pass and 0 after the second.
    for (const Messages::Answer answer : {Messages::Answer::No, Messages::Answer::Yes}) {
        MessageScript script;
        script.expect(question, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo, answer);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [Period] = 'Weekly'")),
                  answer == Messages::Answer::No ? 1 : 0);
    }
}

// The allowance window shows each row's year, and the year typed is the year kept.
TEST_P(PayrollWindowsTest, TheAllowancesShowAndKeepTheirYear)
{
    frm_Allowances allowances;
    RecordsetModel* m = allowances.gridModel();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Year"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("2026"));
    // The first of two rows moved to 2025; the other rows keep the year they came with.
    ASSERT_TRUE(m->setData(m->index(0, 2), QStringLiteral("2025")));
    {
        MessageScript script;
        // A short year is refused as soon as it is set in the cell, not only when the window is
        // accepted. The cell still takes the edit, so setData returns true.
        script.expect(QStringLiteral("The year [25] in \"Year\" is not a year of four digits. Nothing was saved."),
                      Messages::programTitle(), Messages::Icon::None, Messages::Buttons::Ok);
        ASSERT_TRUE(m->setData(m->index(1, 2), QStringLiteral("25")));
    }
    // Corrects the refused year before accept, which saves the edits of the window.
    ASSERT_TRUE(m->setData(m->index(1, 2), QStringLiteral("2025")));
    allowances.accept();
    // Exactly the two edited rows may carry 2025: fewer would mean an edit was lost, more that the
    // year had spread to rows nobody touched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Withholding] WHERE [OneAllowance] > 0 AND [Year] = '2025'")), 2);
}

// On a 1280x800 screen every payroll window opens whole inside the main window: each of its controls can
// be clicked and tabbed to without the area's scroll bars.
TEST_P(PayrollWindowsTest, EveryPayrollWindowFitsALaptopScreen)
{
    // The main window's area is made first, at the room a laptop screen leaves, because the
    // windows have to open inside it to be measured.
    MainWindowArea main(kLaptopRoom);
    // Each function in the list opens one window. The result is a text, empty when no control is
    // out of reach, so a failure prints what was found. A new payroll window has to be added to
    // the list to be checked.
    EXPECT_EQ(outOfReachOfEach(main.area(),
                               {[] { return Forms::get<frm_Pay_Employees>(); }, [] { return Forms::get<frm_SYS_Setup_Employee>(); },
                                [] { return Forms::get<frm_Payroll_Setup>(); }, [] { return Forms::get<frm_Pyrl_Withholding>(); },
                                [] { return Forms::get<frm_PayrollItems>(); }, [] { return Forms::get<frm_Pyrl_Check_Detail>(); },
                                [] { return Forms::get<frm_Pay_Voids>(); }, [] { return Forms::get<frm_Payroll_Preview>(); },
                                [] { return Forms::get<frm_Sales_Commission>(); }, [] { return Forms::get<frm_Pyrl_Year_End>(); },
                                [] { return Forms::get<frm_Pyrl_BeginningBalances>(); }}),
              "");
}

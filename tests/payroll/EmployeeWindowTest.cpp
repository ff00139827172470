// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The employee window: the first employee of a company, employees found in any letter case, saved in
// both rows, and each employee's item list loaded, edited and stored under that employee only.
#include "PayrollFixture.h"

#include "payroll/EmployeeItemGrid.h"
#include "payroll/EmployeeItemList.h"
#include "payroll/engine/BeginningBalances.h"
#include "payroll/frm_Pyrl_BeginningBalances.h"
#include "payroll/frm_SYS_Setup_Employee.h"
#include "platform/ui/SaveOnClose.h"

#include "support/PickListDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

class EmployeeWindowTest : public PayrollTest {
protected:
    void TearDown() override
    {
        frm_SYS_Setup_Employee::setEmployeeLookup({});
        PayrollTest::TearDown();
    }
    frm_SYS_Setup_Employee* open()
    {
        auto* form = Forms::get<frm_SYS_Setup_Employee>();
        form->show();
        return form;
    }
    // The lookup hands back this id.
    static void lookupChooses(const QString& id)
    {
        frm_SYS_Setup_Employee::setEmployeeLookup([id](frm_SYS_Setup_Employee& form) {
            form.txtFields(1)->setText(id);
            form.txtFields(1)->setReadOnly(true);
        });
    }
    // Clicks the Apply button of the grid row of an item.
    static void toggle(frm_SYS_Setup_Employee* form, const QString& item)
    {
        Recordset* rs = form->itemRecordset();
        ASSERT_TRUE(
            rs->find([&](Recordset& r, int row) { return r.valueAt(row, r.fieldIndex(QStringLiteral("PyrlItemID"))) == item; }, false))
            << item.toStdString();
        form->grdDataGrid_ButtonClick(0);
    }
    // The main window's area for child windows, at its size on a 1280x800 screen; its windows close first.
    struct MainArea {
        QMdiArea area;
        MainArea()
        {
            area.resize(1280, 720);
            area.show();
            Forms::setMdiArea(&area);
        }
        ~MainArea()
        {
            Forms::closeAll();
            UiDriver::processDeferredDeletes();
            Forms::setMdiArea(nullptr);
        }
    };
    QString applyShown(frm_SYS_Setup_Employee* form, const QString& item)
    {
        Recordset* rs = form->itemRecordset();
        for (int r = 0; r < rs->recordCount(); ++r)
            if (rs->valueAt(r, rs->fieldIndex(QStringLiteral("PyrlItemID"))) == item)
                return form->itemGrid()->index(r, 0).data().toString();
        return QStringLiteral("(none)");
    }
};

// The first employee: an id typed into the empty window is offered for creation.
// A screen reader (or anything that finds a control by its label) knows the ID box and each list by the
// caption beside it (a list's own name is the choice it shows: the caption is its label).
TEST_P(EmployeeWindowTest, TheIdBoxAndEachListAreLabelledByTheirCaptions)
{
    auto* form = open();
    const std::pair<const char*, const char*> controls[] = {{"txtFields(1)", "Employee ID:"}, {"cbAE(0)", "Department:"},
                                                            {"cbAE(1)", "Location:"},         {"cbAE(2)", "Pay Type:"},
                                                            {"cbAE(3)", "Pay Frequency:"},    {"cbDT", "Filing Status:"}};
    for (const auto& [name, caption] : controls) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(UiDriver::child<QWidget>(form, QString::fromLatin1(name)));
        ASSERT_NE(a, nullptr) << name;
        QStringList labels;
        for (const auto& [label, relation] : a->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{QString::fromLatin1(caption)}) << name;
    }
    form->close();
}

TEST_P(EmployeeWindowTest, TheFirstEmployeeOfACompanyIsCreatedWithItsItems)
{
    auto* form = open();
    EXPECT_FALSE(UiDriver::child<QPushButton>(form, QStringLiteral("cmdUpdate"))->isEnabled());
    {
        MessageScript script;
        script.expect(QStringLiteral("Insert an employee first."), QStringLiteral("Attention"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        script.expect(QStringLiteral("Select an employee first."), QStringLiteral("Error"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdAdd"));
        UiDriver::click(form, QStringLiteral("cmdBeginning"));
    }
    EXPECT_EQ(applyShown(form, QStringLiteral("Tips")), QStringLiteral("No")); // the catalogue's additions
    createTyped(form, QStringLiteral("E100"));
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("Cleo Dahl"));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbAE(2)"), QStringLiteral("Salary")));
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbAE(3)"), QStringLiteral("Monthly")));
    UiDriver::setText(form, QStringLiteral("txtAE(0)"), QStringLiteral("52000"));
    toggle(form, QStringLiteral("Tips"));
    EXPECT_EQ(applyShown(form, QStringLiteral("Tips")), QStringLiteral("Yes"));
    UiDriver::click(form, QStringLiteral("cmdUpdate"));

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E100'")).toString(),
              QStringLiteral("Cleo Dahl"));
    // A box left empty is stored empty, not as one blank that a later typing would follow.
    const QSqlRecord personal = db().recordOf(QStringLiteral("SELECT * FROM [EMP Employees] WHERE [EMP ID] = 'E100'"));
    for (int c = 0; c < personal.count(); ++c)
        EXPECT_NE(personal.value(c).toString(), QStringLiteral(" ")) << personal.fieldName(c).toStdString();
    EXPECT_TRUE(personal.value(QStringLiteral("EMP Address 2")).toString().isEmpty());
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [SALARY] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E100'")), Money::fromWhole(52000));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [PAYFREQUENCY] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E100'")).toString(),
              QStringLiteral("Monthly"));
    EXPECT_EQ(storedItems(QStringLiteral("E100")).keys(), (QStringList{"Tips"}));
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
}

// The pay boxes store what was typed, or refuse it naming the box, when they are left and at Update:
// nothing of a refused text is stored. Pay below 0 and a commission outside 0 to 100 % are slips.
TEST_P(EmployeeWindowTest, PayBoxesStoreWhatWasTypedOrRefuseItNamingTheBox)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"), QStringLiteral("Salary + Commission"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [SALARY] = ?, [COMMPERCENT] = 2"),
              {qlonglong(Money::fromWhole(40000).units())});
    auto* form = open();
    ASSERT_TRUE(UiDriver::showActive(form));
    UiDriver::setText(form, QStringLiteral("txtFields(1)"), QStringLiteral("E001"));
    UiDriver::leave(form, QStringLiteral("txtFields(1)"));
    // The ID is looked up once the typing stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return UiDriver::textOf(form, "txtFields(0)") == QStringLiteral("Ann Berg"); }));
    const auto stored = [&] {
        return db()
            .scalar(QStringLiteral("SELECT [SALARY] || '|' || [COMMPERCENT] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E001'"))
            .toString();
    };
    const QString before = stored();
    const struct {
        const char* box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"txtAE(0)", "1e20", "The number [1e20] in \"Annual Salary\" is not a valid number."},
        {"txtAE(0)", "-5000", "The number [-5000] in \"Annual Salary\" cannot be negative."},
        {"txtAE(0)", "99999999999999999999",
         "The number [99999999999999999999] in \"Annual Salary\" is too large: an amount is at most 922,337,203,685,477.58."},
        {"txtAE(1)", "150", "The number [150] in \"Commision (%)\" must be from 0 to 100."},
        {"txtAE(1)", "-1", "The number [-1] in \"Commision (%)\" must be from 0 to 100."},
        {"txtAE(1)", "7a.5", "The number [7a.5] in \"Commision (%)\" is not a valid number."},
        {"txtAE(0)", "0x2y.50", "The number [0x2y.50] in \"Annual Salary\" is not a valid number."},
        {"txtAE(0)", "52,00", "The number [52,00] in \"Annual Salary\" is not a valid number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        auto* box = UiDriver::child<QLineEdit>(form, QString::fromLatin1(c.box));
        EXPECT_TRUE(UiDriver::typedTextRefused(box, QString::fromLatin1(c.typed), QString::fromLatin1(c.refusal),
                                               UiDriver::child<QPushButton>(form, QStringLiteral("cmdUpdate"))));
        EXPECT_EQ(stored(), before);
        UiDriver::typeInto(box, QStringLiteral("0"), UiDriver::Typing::Replace);
    }
    UiDriver::typeInto(form, QStringLiteral("txtAE(0)"), QStringLiteral("52000.5"), UiDriver::Typing::Replace);
    UiDriver::typeInto(form, QStringLiteral("txtAE(1)"), QStringLiteral("7.5"), UiDriver::Typing::Replace);
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [SALARY] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E001'")), Money::fromCents(5200050));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT [COMMPERCENT] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E001'")).toDouble(),
                     7.5);
}

TEST_P(EmployeeWindowTest, IdsAreFoundInAnyLetterCaseAndStayReadOnly)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    auto* form = open();
    UiDriver::setText(form, QStringLiteral("txtFields(1)"), QStringLiteral("e001"));
    UiDriver::leave(form, QStringLiteral("txtFields(1)"));
    // Found once the typing stops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->txtFields(1)->isReadOnly(); }, 5000));
    EXPECT_EQ(form->txtFields(1)->text(), QStringLiteral("E001"));
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Berg"));
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    EXPECT_EQ(form->itemList()->employee(), QStringLiteral("E001"));

    // A second employee of the same id in another case is refused by the database.
    EXPECT_ANY_THROW(db().exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID]) VALUES ('e001')")));
}

// Switching employees stores each list under its own employee and loads the next one's.
TEST_P(EmployeeWindowTest, SwitchingEmployeesNeverMixesTheirLists)
{
    addEmployee(QStringLiteral("A1"), QStringLiteral("Ann"));
    addEmployee(QStringLiteral("B1"), QStringLiteral("Bea"));
    auto* form = open();
    lookupChooses(QStringLiteral("A1"));
    form->cmdEmpID_Click();
    toggle(form, QStringLiteral("Tips"));
    lookupChooses(QStringLiteral("B1"));
    form->cmdEmpID_Click();
    EXPECT_EQ(form->itemList()->employee(), QStringLiteral("B1"));
    EXPECT_EQ(storedItems(QStringLiteral("A1")).keys(), (QStringList{"Tips"}));
    EXPECT_EQ(applyShown(form, QStringLiteral("Tips")), QStringLiteral("No"));
    toggle(form, QStringLiteral("AEIC"));

    // Add leaves B1's list stored and starts the new employee from the catalogue.
    form->cmdAdd_Click();
    EXPECT_FALSE(form->txtFields(1)->isReadOnly());
    EXPECT_EQ(storedItems(QStringLiteral("B1")).keys(), (QStringList{"AEIC"}));
    UiDriver::setText(form, QStringLiteral("txtFields(1)"), QStringLiteral("C1"));
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("Cleo"));
    toggle(form, QStringLiteral("EntExp"));
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(storedItems(QStringLiteral("C1")).keys(), (QStringList{"EntExp"}));
    EXPECT_EQ(storedItems(QStringLiteral("B1")).keys(), (QStringList{"AEIC"}));
    EXPECT_EQ(storedItems(QStringLiteral("A1")).keys(), (QStringList{"Tips"}));

    // The deductions tab lists the deductions and taxes.
    UiDriver::child<QTabWidget>(form, QStringLiteral("tbEmployee"))->setCurrentIndex(1);
    EXPECT_EQ(form->itemRecordset()->recordCount(), 3);
    EXPECT_EQ(form->itemGrid()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Credit Account"));

    form->close();
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Employees] FROM [SYS Setup]")).toInt(), 1);
}

TEST_P(EmployeeWindowTest, AnHourlyEmployeeIsPaidWeeklyOrBiweekly)
{
    addEmployee(QStringLiteral("H1"), QStringLiteral("Hal"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAYFREQUENCY] = 'SemiMonthly', [SALARY] = 100000"));
    auto* form = open();
    lookupChooses(QStringLiteral("H1"));
    form->cmdEmpID_Click();
    {
        MessageScript script;
        script.expect(QStringLiteral("Hourly employees must have 'Weekly' or 'BiWeekly' pay frequency."), {}, Messages::Icon::Warning,
                      Messages::Buttons::Ok);
        ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cbAE(2)"), QStringLiteral("Hourly")));
    }
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cbAE(3)")), QStringLiteral("Biweekly"));
    EXPECT_TRUE(form->payRecordset()->money(QStringLiteral("SALARY")).isZero());
    EXPECT_FALSE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtAE(0)"))->isVisibleTo(form));
    EXPECT_TRUE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtAE(2)"))->isVisibleTo(form));
    // The spelling the rule writes is one of the list's: leaving the box keeps it.
    UiDriver::leave(form, QStringLiteral("cbAE(3)"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cbAE(3)")), QStringLiteral("Biweekly"));
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [PAYFREQUENCY] FROM [Pyrl - Employee Data]")).toString(), QStringLiteral("Biweekly"));
}

// Tabbing through the Earnings lists without choosing anything says nothing and leaves each as it was;
// letters typed into a list are refused; a text the list lacks is still replaced and told.
TEST_P(EmployeeWindowTest, AListEnteredAndLeftUnchangedSaysNothingAndKeepsItsText)
{
    auto* form = open();
    createTyped(form, QStringLiteral("E100"));
    auto* first = UiDriver::child<QComboBox>(form, QStringLiteral("cbAE(0)"));
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(first))
                tabs->setCurrentIndex(i);
    ASSERT_TRUE(UiDriver::showActive(form));
    first->setFocus(Qt::TabFocusReason);
    {
        MessageScript script; // nothing is said
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            auto* combo = UiDriver::child<QComboBox>(form, QStringLiteral("cbAE(%1)").arg(i));
            ASSERT_TRUE(combo->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(combo->currentText(), QString());
        }
    }
    // Letters typed, as the keyboard sends them to the list, are refused: the list keeps its text and
    // leaving it says nothing.
    {
        MessageScript script; // nothing is said
        first->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), first);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nowhere"));
        EXPECT_EQ(first->currentText(), QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A text the list lacks (an entry picked by the arrows, its first letter deleted: no entry begins
    // with what is left): the first entry, and the message.
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no such selection"), QStringLiteral("Information"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(first->currentText(), first->itemText(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        EXPECT_EQ(first->currentText(), first->itemText(1).mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(script.waitForAll());
    }
    EXPECT_EQ(first->currentText(), first->itemText(0));
}

// Create Payroll merges the catalogue: the shown employee keeps its amounts.
TEST_P(EmployeeWindowTest, CreatePayrollKeepsTheEmployeesSettings)
{
    addEmployee(QStringLiteral("A1"), QStringLiteral("Ann"));
    auto* form = open();
    lookupChooses(QStringLiteral("A1"));
    form->cmdEmpID_Click();
    toggle(form, QStringLiteral("Tips"));
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Payroll Items] ([PyrlItemID], [Description], [Type], [Basis], [Account]) "
                             "VALUES ('Bonus', 'Bonus', 'Addition', 'Gross', '700000')"));
    form->cmdCreatePyrll_Click();
    EXPECT_EQ(applyShown(form, QStringLiteral("Tips")), QStringLiteral("Yes"));
    EXPECT_EQ(applyShown(form, QStringLiteral("Bonus")), QStringLiteral("N/A"));
    // N/A, then No, then Yes.
    toggle(form, QStringLiteral("Bonus"));
    EXPECT_EQ(applyShown(form, QStringLiteral("Bonus")), QStringLiteral("No"));
    toggle(form, QStringLiteral("Bonus"));
    EXPECT_EQ(applyShown(form, QStringLiteral("Bonus")), QStringLiteral("Yes"));
}

// The employee pick list over the real employee table hands its choice to the real window.
TEST_P(EmployeeWindowTest, TheEmployeeLookupShowsTheChosenEmployee)
{
    addEmployee(QStringLiteral("E002"), QStringLiteral("Bea Lund"));
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    auto* form = open();
    PickListDriver::whenOpens([](PickList& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Employee Lookup"));
        EXPECT_EQ(list.list()->recordCount(), 2);
        PickListDriver::findAndSelect(list, QStringLiteral("E002"));
    });
    form->cmdEmpID_Click();
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(form->txtFields(1)->text(), QStringLiteral("E002"));
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Bea Lund"));
    EXPECT_EQ(form->itemList()->employee(), QStringLiteral("E002"));
}

// The year-to-date boxes show the figures as they stand while the window is open: a quarter of beginning
// balances posted beside it at once, a change made elsewhere when the window comes to the front again.
// What is being typed in the window stays, and saving it leaves the figures as stored.
TEST_P(EmployeeWindowTest, TheYearToDateBoxesShowTheFiguresAsTheyStand)
{
    addEmployee(QStringLiteral("E1"), QStringLiteral("Ann Berg"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ?, [YTDFICA] = ?"), {m("1000"), m("76.50")});
    MainArea main;
    auto* form = Forms::show<frm_SYS_Setup_Employee>();
    lookupChooses(QStringLiteral("E1"));
    form->cmdEmpID_Click();
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtDT(3)")), QStringLiteral("$1,000.00"));
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("Ann Lund"));
    UiDriver::setText(form, QStringLiteral("txtDT(0)"), QStringLiteral("123-45-6789"));

    UiDriver::click(form, QStringLiteral("cmdBeginning"));
    auto* beginning = Forms::find<frm_Pyrl_BeginningBalances>();
    ASSERT_NE(beginning, nullptr);
    ASSERT_TRUE(UiDriver::selectCombo(beginning, QStringLiteral("cboPeriod"), BeginningBalances::QuarterEntries()[0]));
    UiDriver::setText(beginning, QStringLiteral("txtFields(0)"), QStringLiteral("2500"));
    UiDriver::setText(beginning, QStringLiteral("txtFields(1)"), QStringLiteral("191.25"));
    UiDriver::click(beginning, QStringLiteral("cmdPost"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtDT(3)")), QStringLiteral("$3,500.00"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtDT(4)")), QStringLiteral("$267.75"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(0)")), QStringLiteral("Ann Lund"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtDT(0)")), QStringLiteral("123-45-6789"));

    // Changed elsewhere (a check printed): shown when the user comes back to the window.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDFIT] = ?"), {m("40")});
    main.area.setActiveSubWindow(Forms::subWindowOf(beginning));
    main.area.setActiveSubWindow(Forms::subWindowOf(form));
    QCoreApplication::processEvents();
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtDT(5)")), QStringLiteral("$40.00"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(0)")), QStringLiteral("Ann Lund"));

    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees]")).toString(), QStringLiteral("Ann Lund"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [SS#] FROM [Pyrl - Employee Data]")).toString(), QStringLiteral("123-45-6789"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data]")), $("3500"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDFIT] FROM [Pyrl - Employee Data]")), $("40"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtDT(3)")), QStringLiteral("$3,500.00"));
    if (qEnvironmentVariableIsSet("TORVIK_EMPLOYEE_PNG"))
        main.area.grab().save(qEnvironmentVariable("TORVIK_EMPLOYEE_PNG"));
}

TORVIK_ON_EVERY_BACKEND(EmployeeWindowTest);

// Leaving the id box of a new id asks from the event loop, before what is typed next (the keys typed
// ahead wait for the question): what was typed in the window before leaving it and after the answer
// (the address, the commission, the name) goes into the new employee, and the hire date, which the
// calendar fills, takes no typing with or without an employee.
TEST_P(EmployeeWindowTest, TypedWorkStaysWithTheNewEmployeeTheIdBoxCreates)
{
    auto* form = open();
    ASSERT_TRUE(UiDriver::showActive(form));
    EXPECT_TRUE(form->txtFields(10)->isReadOnly());
    UiDriver::typeInto(form, QStringLiteral("txtAE(1)"), QStringLiteral("7.5"));
    UiDriver::typeInto(form, QStringLiteral("txtFields(2)"), QStringLiteral("5 Elm Rd"));
    UiDriver::typeInto(form, QStringLiteral("txtFields(1)"), QStringLiteral("E7"));
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no such employee ID. Would you like create a new Employee"), QStringLiteral("Employee"),
                      Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        UiDriver::leave(form, QStringLiteral("txtFields(1)"));
        EXPECT_EQ(script.pending(), 1); // not from inside the leaving
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(script.pending(), 0) << "asked as the event loop runs, before any key typed after";
    }
    UiDriver::typeInto(form, QStringLiteral("txtFields(0)"), QStringLiteral("Cleo"));
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Cleo"));
    EXPECT_EQ(form->txtFields(2)->text(), QStringLiteral("5 Elm Rd"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtAE(1)")), QStringLiteral("7.5"));
    EXPECT_TRUE(form->txtFields(10)->isReadOnly());
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E7'")).toString(),
              QStringLiteral("Cleo"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [COMMPERCENT] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E7'")).toDouble(), 7.5);
}

// Keys typed at the locked id box stay there: refused, not passed on to the window and its other controls.
TEST_P(EmployeeWindowTest, KeysTypedAtTheLockedIdStayThere)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    auto* form = open();
    ASSERT_TRUE(UiDriver::showActive(form));
    lookupChooses(QStringLiteral("E001"));
    UiDriver::click(form, QStringLiteral("cmdEmpID"));
    QLineEdit* id = form->txtFields(1);
    ASSERT_TRUE(id->isReadOnly());
    struct KeysPassedOn : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::KeyPress;
            return false;
        }
    } passedOn;
    form->installEventFilter(&passedOn);
    id->setFocus();
    QTest::keyClicks(id, QStringLiteral("E2 x"));
    form->removeEventFilter(&passedOn);
    EXPECT_EQ(passedOn.count, 0);
    EXPECT_EQ(id->text(), QStringLiteral("E001"));
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Berg"));
}

// Add with nothing shown starts the new employee from what was typed: the id and the boxes.
TEST_P(EmployeeWindowTest, AddWithNothingShownKeepsWhatWasTyped)
{
    auto* form = open();
    ASSERT_TRUE(UiDriver::showActive(form));
    UiDriver::typeInto(form, QStringLiteral("txtFields(0)"), QStringLiteral("Finn Ask"));
    UiDriver::typeInto(form, QStringLiteral("txtFields(1)"), QStringLiteral("E10"));
    UiDriver::click(form, QStringLiteral("cmdAdd")); // leaving the id box for Add asks nothing
    QTest::qWait(400);
    EXPECT_EQ(form->txtFields(1)->text(), QStringLiteral("E10"));
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Finn Ask"));
    UiDriver::click(form, QStringLiteral("cmdUpdate"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E10'")).toString(),
              QStringLiteral("Finn Ask"));
}

// Add never drops a new employee not saved yet, or changes to the one shown, without asking.
TEST_P(EmployeeWindowTest, AddAsksBeforeDroppingTypedWork)
{
    auto* form = open();
    createTyped(form, QStringLiteral("E8"));
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("Dag Ek"));
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Answer::Cancel);
        UiDriver::click(form, QStringLiteral("cmdAdd"));
    }
    EXPECT_EQ(form->txtFields(1)->text(), QStringLiteral("E8"));
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Dag Ek"));
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Answer::Yes);
        UiDriver::click(form, QStringLiteral("cmdAdd"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E8'")).toString(),
              QStringLiteral("Dag Ek"));
    EXPECT_EQ(form->txtFields(1)->text(), QString());
    // A change to a shown employee, dropped on purpose; showing one without changing it asks nothing.
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    lookupChooses(QStringLiteral("E001"));
    UiDriver::click(form, QStringLiteral("cmdEmpID"));
    ASSERT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Berg"));
    UiDriver::typeInto(form, QStringLiteral("txtFields(0)"), QStringLiteral(" Lund"));
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Answer::No);
        UiDriver::click(form, QStringLiteral("cmdAdd"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E001'")).toString(),
              QStringLiteral("Ann Berg"));
    EXPECT_EQ(form->txtFields(0)->text(), QString());
    UiDriver::click(form, QStringLiteral("cmdRefresh"));
    UiDriver::click(form, QStringLiteral("cmdEmpID"));
    ASSERT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Berg"));
    UiDriver::click(form, QStringLiteral("cmdAdd")); // nothing changed: no question
    EXPECT_EQ(form->txtFields(1)->text(), QString());
}

// A quick typist: the ID of an employee on file, Tab on, and a new name and salary typed at once. The
// employee is shown as the ID box is left, before the next key goes anywhere, so what is typed after it
// stays, and Update stores it; nothing loads the stored employee over it later.
TEST_P(EmployeeWindowTest, AStoredEmployeeIsShownAsTheIdIsLeftAndWhatIsTypedNextStays)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    MainArea main;
    auto* form = Forms::show<frm_SYS_Setup_Employee>();
    ASSERT_TRUE(UiDriver::showActive(main.area.window()));
    QLineEdit* id = form->txtFields(1);
    id->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(id, QStringLiteral("E001"));
    UiDriver::pressFocused(Qt::Key_Tab);
    EXPECT_TRUE(id->isReadOnly()); // shown already
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Berg"));
    form->txtFields(0)->setFocus(Qt::TabFocusReason); // Tab selects the box's text, so typing replaces it
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ann Lund"));
    auto* salary = UiDriver::child<QLineEdit>(form, "txtAE(0)");
    salary->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("61000"));
    // A lookup left waiting for the typing to pause would come now.
    Messages::waitForTypingPause();
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Lund"));
    EXPECT_EQ(salary->text(), QStringLiteral("61000"));
    {
        MessageScript none;
        UiDriver::click(form, QStringLiteral("cmdUpdate"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E001'")).toString(),
              QStringLiteral("Ann Lund"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [SALARY] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E001'")), Money::fromWhole(61000));
}

// After Add, the id of an employee on file is that employee: shown as the box is left, with what was
// typed since Add kept over it for Update to store. An Update reached without leaving the box says the
// id is in use and shows the employee the same way: nothing typed is lost, nor stored unseen.
TEST_P(EmployeeWindowTest, AnIdInUseTypedAfterAddShowsThatEmployeeWithWhatWasTyped)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    auto* form = open();
    ASSERT_TRUE(UiDriver::showActive(form));
    const QString stored = QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = 'E001'");
    // A new id, Add, and then the id changed to one in use.
    UiDriver::typeInto(form, QStringLiteral("txtFields(1)"), QStringLiteral("E9"));
    UiDriver::click(form, QStringLiteral("cmdAdd"));
    Messages::waitForTypingPause();
    UiDriver::typeInto(form, QStringLiteral("txtFields(0)"), QStringLiteral("Ann Lund"));
    UiDriver::typeInto(form, QStringLiteral("txtFields(1)"), QStringLiteral("e001"), UiDriver::Typing::Replace);
    {
        MessageScript none;
        UiDriver::leave(form, QStringLiteral("txtFields(1)"));
    }
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    EXPECT_EQ(form->txtFields(1)->text(), QStringLiteral("E001"));
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Lund"));
    EXPECT_EQ(form->txtFields(4)->text(), QStringLiteral("Oslo")) << "the stored employee's own";
    {
        MessageScript none;
        UiDriver::click(form, QStringLiteral("cmdUpdate"));
    }
    EXPECT_EQ(db().scalar(stored).toString(), QStringLiteral("Ann Lund"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [EMP Employees]")), 1);

    UiDriver::click(form, QStringLiteral("cmdAdd"));
    UiDriver::typeInto(form, QStringLiteral("txtFields(0)"), QStringLiteral("Ann Holm"));
    UiDriver::typeInto(form, QStringLiteral("txtFields(1)"), QStringLiteral("E001")); // and Update by its key, the box never left
    {
        MessageScript script;
        script.expect(QStringLiteral("Employee ID E001 is already in use."), QStringLiteral("Attention"));
        form->cmdUpdate_Click();
    }
    EXPECT_EQ(db().scalar(stored).toString(), QStringLiteral("Ann Lund")) << "not stored unseen";
    EXPECT_TRUE(form->txtFields(1)->isReadOnly());
    EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Ann Holm"));
    form->cmdUpdate_Click();
    EXPECT_EQ(db().scalar(stored).toString(), QStringLiteral("Ann Holm"));
}

// Every way of closing the window over a new employee typed and not saved asks "Save changes?" once:
// Cancel keeps the window with what was typed, No drops it, Yes stores it. Esc in the item grid with no
// cell open is one of them.
TEST_P(EmployeeWindowTest, EveryWayOfClosingAsksOnceAboutATypedEmployee)
{
    struct Way {
        const char* name;
        const char* focus; // where the key is pressed; none for a way without a key
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Way ways[] = {
        {"Esc in the item grid", "grdDataGrid", Qt::Key_Escape, Qt::NoModifier},
        {"Esc in the name", "txtFields(0)", Qt::Key_Escape, Qt::NoModifier},
        {"Ctrl+F4 in the item grid", "grdDataGrid", Qt::Key_F4, Qt::ControlModifier},
        {"Ctrl+W in the name", "txtFields(0)", Qt::Key_W, Qt::ControlModifier},
        {"the Close button", "cmdClose(0)", Qt::Key_Space, Qt::NoModifier},
        {"the child window's close box", nullptr, Qt::Key_unknown, Qt::NoModifier},
    };
    MainArea main;
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (const Messages::Answer answer : {Messages::Answer::Cancel, Messages::Answer::No, Messages::Answer::Yes}) {
            const QString id = QStringLiteral("N%1").arg(++n);
            auto* form = Forms::show<frm_SYS_Setup_Employee>();
            ASSERT_TRUE(UiDriver::showActive(main.area.window()));
            createTyped(form, id);
            UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("Typed Name"));
            const QPointer<QWidget> alive(form);
            {
                MessageScript script;
                script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                              answer);
                if (way.focus) {
                    QWidget* at = UiDriver::child<QWidget>(form, QString::fromLatin1(way.focus));
                    at->setFocus(Qt::OtherFocusReason);
                    ASSERT_EQ(UiDriver::focusName(), QString::fromLatin1(way.focus));
                    UiDriver::pressFocused(way.key, way.modifiers);
                } else {
                    Forms::subWindowOf(form)->close();
                }
            }
            UiDriver::processDeferredDeletes();
            const QVariant stored = db().scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = ?"), {id});
            if (answer == Messages::Answer::Cancel) {
                ASSERT_TRUE(alive && alive->isVisible());
                EXPECT_EQ(form->txtFields(1)->text(), id);
                EXPECT_EQ(form->txtFields(0)->text(), QStringLiteral("Typed Name"));
                EXPECT_FALSE(stored.isValid() && !stored.isNull());
                Forms::closeAll();
                UiDriver::processDeferredDeletes();
            } else {
                EXPECT_FALSE(alive);
                EXPECT_EQ(stored.toString(), answer == Messages::Answer::Yes ? QStringLiteral("Typed Name") : QString());
            }
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The entry, payroll item and employee lookup: set up by the opener's name, handing back by moving the
// opener's recordset or by writing its boxes.
#include "LookupFixture.h"
#include "lookups/LookupGLOpeners.h"
#include "lookups/frm_LookupGL.h"
#include "platform/db/Recordset.h"
#include "support/PickListDriver.h"

#include <QApplication>
#include <QTimer>

using Writes = QMap<QString, QString>;

// The entries go in as JE-3, JE-1, JE-2, JE-4, which is neither their document order nor their
// reference order, so a list that skipped its sort would show it. All four references begin with
// the letter A in either case, which gives the prefix and wildcard checks something to tell apart.
class LookupGLTest : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        addEntry(QStringLiteral("JE-3"), QStringLiteral("Journal"), QDate(2024, 3, 1), QStringLiteral("AR batch"));
        addEntry(QStringLiteral("JE-1"), QStringLiteral("Journal"), QDate(2024, 1, 5), QStringLiteral("AP 100%"));
        addEntry(QStringLiteral("JE-2"), QStringLiteral("Payroll"), QDate(2024, 2, 9), QStringLiteral("ap run"));
        addEntry(QStringLiteral("JE-4"), QStringLiteral("Journal"), QDate(2024, 4, 2), QStringLiteral("Accrual"));
    }
    // Sets the list up the way the named opener would: the opener table supplies the arguments and
    // says which of the three routines takes them. Only then is the list loaded and shown.
    void openFor(frm_LookupGL& list, const QString& opener)
    {
        const auto args = LookupGLOpeners::opener(opener);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with a list that was never loaded.
        ASSERT_TRUE(args);
        // There is no default case: a routine added to the enum without a case here would reach
        // open() with the list not set up.
        switch (args->routine) {
        case LookupGLOpeners::Opener::Routine::Entries: list.OpenLookupForm(opener, args->fl0, args->tlb, args->st); break;
        case LookupGLOpeners::Opener::Routine::PayrollItems: list.OpenLookupForm1(opener, args->tlb, args->st); break;
        case LookupGLOpeners::Opener::Routine::Employees: list.OpenLookupForm2(opener, args->fl0, args->tlb, args->st); break;
        }
        open(list);
    }
    static QStringList headers(PickList& list)
    {
        QStringList out;
        QAbstractItemModel* m = gridOf(list)->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The sort choices are read apart from the column headers because the two can differ: the bank
    // transactions show "Document #" over a column whose choice reads "Ext Document No".
    static QStringList choices(PickList& list)
    {
        QStringList out;
        auto* combo = UiDriver::child<QComboBox>(&list, QStringLiteral("cbPurchase"));
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
};

TEST_P(LookupGLTest, JournalEntriesSortByReferenceAndFindItsBeginning)
{
    frm_LookupGL list;
    openFor(list, QStringLiteral("frm_GL_Entry"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("GL Entry"));
    EXPECT_EQ(headers(list), (QStringList{"Document #", "Type", "Date", "Reference"}));
    EXPECT_EQ(choices(list), (QStringList{"Document #", "Type", "Date", "Reference"}));
    // JE-1 was the second entry added, so being current after the load shows that the list starts
    // out sorted by document number, on its first row.
    EXPECT_EQ(currentText(list), QStringLiteral("JE-1"));
    EXPECT_EQ(gridOf(list)->model()->index(0, 2).data().toString(), QStringLiteral("01/05/2024"));

    ASSERT_TRUE(UiDriver::selectCombo(&list, QStringLiteral("cbPurchase"), QStringLiteral("Reference")));
    EXPECT_EQ(list.searchField(), QStringLiteral("GL TRANS Reference"));
    find(list, QStringLiteral("AP"));
    QStringList refs = highlighted(list, 3);
    // Sorted so that the check holds whatever order the two rows come in.
    refs.sort(Qt::CaseInsensitive);
    EXPECT_EQ(refs, (QStringList{"AP 100%", "ap run"}));
    find(list, QStringLiteral("AP 100%"));
    EXPECT_EQ(highlighted(list, 3), (QStringList{"AP 100%"}));
    // As a wildcard, "A%" would match all four references. Taken literally it matches none, since
    // no reference has a percent sign as its second character.
    find(list, QStringLiteral("A%"));
    EXPECT_TRUE(list.highlightedRows().isEmpty());

    // Dates are searched by their stored (ISO) text.
    ASSERT_TRUE(UiDriver::selectCombo(&list, QStringLiteral("cbPurchase"), QStringLiteral("Date")));
    // Only JE-2, stored as 2024-02-09, begins with this text. The grid shows that date as
    // 02/09/2024, so a search on the displayed text would find nothing.
    find(list, QStringLiteral("2024-02"));
    EXPECT_EQ(highlighted(list), (QStringList{"JE-2"}));
}

TEST_P(LookupGLTest, SelectWithSeveralHighlightedWarnsWithoutAKindOfRow)
{
    MessageScript script;
    // The message ends in a space because this list puts no kind of row after "one"; the account
    // list in PickListTest ends it with "vendor". The script has to exist before the click that
    // raises the message.
    script.expect(QStringLiteral("You should select one "), {}, Messages::Icon::Warning, Messages::Buttons::Ok);
    frm_LookupGL list;
    openFor(list, QStringLiteral("frm_GL_Entry"));
    find(list, QStringLiteral("JE"));
    EXPECT_EQ(list.highlightedRows().size(), 4);
    UiDriver::click(&list, QStringLiteral("CmdSelect"));
    EXPECT_FALSE(list.chosen());
}

// The opener's recordset moves to the chosen entry whatever its own order.
TEST_P(LookupGLTest, ChoosingAnEntryMovesTheOpenersRecordset)
{
    Recordset entries(db());
    entries.open(QStringLiteral("SELECT * FROM [GL Transaction] ORDER BY [GL TRANS Reference] DESC"));
    // The last row has the lowest reference, which is never JE-2's "ap run". The recordset
    // therefore starts away from JE-2, and the check below passes only if apply() moved it.
    entries.moveLast();
    StandInOpener opener(QStringLiteral("frm_GL_Entry"));

    frm_LookupGL list;
    openFor(list, QStringLiteral("frm_GL_Entry"));
    find(list, QStringLiteral("JE-2"));
    UiDriver::click(&list, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(list.chosen());
    EXPECT_TRUE(LookupGLOpeners::table().apply(0, *list.chosen(), &opener, &entries));
    EXPECT_EQ(entries.text(QStringLiteral("GL TRANS Document #")), QStringLiteral("JE-2"));
    // For this opener the move is the whole hand-back: no box, label or grid cell may change.
    EXPECT_TRUE(opener.written().isEmpty());
}

// An entry added after the opener read its recordset is not there: the opener stays on its row.
TEST_P(LookupGLTest, AnEntryMissingFromTheOpenersRecordsetLeavesItWhereItWas)
{
    Recordset entries(db());
    entries.open(QStringLiteral("SELECT * FROM [GL Transaction] ORDER BY [GL TRANS Number]"));
    entries.setAbsolutePosition(2);
    // The order matters: the recordset was read before this insert and the list is loaded after
    // it, so only the list knows JE-5.
    addEntry(QStringLiteral("JE-5"), QStringLiteral("Journal"), QDate(2024, 5, 1), QStringLiteral("Late"));
    StandInOpener opener(QStringLiteral("frm_GL_Entry"));

    frm_LookupGL list;
    openFor(list, QStringLiteral("frm_GL_Entry"));
    find(list, QStringLiteral("JE-5"));
    UiDriver::click(&list, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(list.chosen());
    EXPECT_FALSE(LookupGLOpeners::table().apply(0, *list.chosen(), &opener, &entries));
    // Looking for a row can move a recordset, so a search that fails has to leave it at the
    // position it had before, here 2.
    EXPECT_EQ(entries.absolutePosition(), 2);
}

TEST_P(LookupGLTest, BankTransactionsShowTheExternalNumberAndMoveByTheirId)
{
    db().exec(QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], "
                             "[BANK TRANS Date], [BANK TRANS Reference]) VALUES ('DEP-2', 'Deposit', ?, 'one')"),
              {QDate(2024, 6, 1)});
    // DEP-1 goes in after DEP-2 but is expected in row 0, so the list sorts by the external number
    // and not by the order of entry.
    db().exec(QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], "
                             "[BANK TRANS Date], [BANK TRANS Reference]) VALUES ('DEP-1', 'Deposit', ?, 'two')"),
              {QDate(2024, 6, 2)});
    Recordset transactions(db());
    transactions.open(QStringLiteral("BANK Transaction"));
    StandInOpener opener(QStringLiteral("frm_Bank_Transaction"));

    frm_LookupGL list;
    openFor(list, QStringLiteral("frm_Bank_Transaction"));
    EXPECT_EQ(headers(list).first(), QStringLiteral("Document #"));
    EXPECT_EQ(choices(list).first(), QStringLiteral("Ext Document No"));
    EXPECT_EQ(gridOf(list)->model()->index(0, 0).data().toString(), QStringLiteral("DEP-1"));
    // A double-click chooses the row by itself, without Select.
    doubleClickRow(list, 0);
    ASSERT_TRUE(list.chosen());
    EXPECT_TRUE(LookupGLOpeners::table().apply(0, *list.chosen(), &opener, &transactions));
    EXPECT_EQ(transactions.text(QStringLiteral("BANK TRANS Ext Document No")), QStringLiteral("DEP-1"));
}

TEST_P(LookupGLTest, PayrollItemsSortAndSearchByTheBareColumn)
{
    // Items the company already has could begin with "G" as well and would then join the
    // highlighted rows checked below.
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Payroll Items]"));
    for (const auto& [id, basis] : {std::pair{"FIT", "Gross"}, std::pair{"401K", "Net"}, std::pair{"BONUS", "Gross Pay"}})
        db().exec(QStringLiteral("INSERT INTO [Pyrl - Payroll Items] ([PyrlItemID], [Description], [Basis], [Type]) "
                                 "VALUES (?, ?, ?, 'Deduction')"),
                  {QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(basis)});
    frm_LookupGL list;
    openFor(list, QStringLiteral("frm_PayrollItems"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Payroll Item Lookup"));
    EXPECT_EQ(headers(list), (QStringList{"PyrlItemID", "Description", "Basis", "Type"}));
    ASSERT_TRUE(UiDriver::selectCombo(&list, QStringLiteral("cbPurchase"), QStringLiteral("Basis")));
    // Here the search field is the plain column name, while the entry list above uses names with a
    // prefix, such as "GL TRANS Reference".
    EXPECT_EQ(list.searchField(), QStringLiteral("Basis"));
    find(list, QStringLiteral("G"));
    EXPECT_EQ(highlighted(list, 2), (QStringList{"Gross", "Gross Pay"}));

    // The find has left two rows highlighted, which Select would refuse. The click replaces them
    // with the one row 401K, which is not among the matches.
    clickRow(list, rowOf(list, QStringLiteral("401K")));
    UiDriver::click(&list, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(list.chosen());
    StandInOpener opener(QStringLiteral("frm_PayrollItems"));
    EXPECT_TRUE(LookupGLOpeners::table().apply(0, *list.chosen(), &opener));
    // Comparing the whole map proves both that the id arrived and that nothing else on the form
    // was touched.
    EXPECT_EQ(opener.written(), (Writes{{"txtPyrllItems(0)", "401K"}}));
}

TEST_P(LookupGLTest, EmployeeOpenersReceiveTheChosenEmployee)
{
    addEmployee(QStringLiteral("E002"), QStringLiteral("Bea Lund"), QStringLiteral("Oslo"));
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"), QStringLiteral("Bergen"));
    // Each case names a form and everything it may receive. Box names count with their case, so
    // "txtfields(0)" is not "txtFields(0)", and frm_Pay_Voids also gets the employee's name in a
    // label.
    const QList<std::pair<QString, Writes>> cases{
        {QStringLiteral("frm_SYS_Setup_Employee"), Writes{{"txtFields(1)", "E001"}}},
        {QStringLiteral("frm_Sales_Commission"), Writes{{"txtfields(0)", "E001"}}},
        {QStringLiteral("frm_Pyrl_Check_Detail"), Writes{{"Text1", "E001"}}},
        {QStringLiteral("frm_Pay_Voids"), Writes{{"txtFields(1)", "E001"}, {"lblEmp", "Ann Berg"}}},
    };
    for (const auto& [form, expected] : cases) {
        SCOPED_TRACE(form.toStdString());
        frm_LookupGL list;
        openFor(list, form);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Employee Lookup"));
        EXPECT_EQ(headers(list), (QStringList{"EMP ID", "EMP Name", "EMP City", "EMP Phone"}));
        ASSERT_TRUE(UiDriver::selectCombo(&list, QStringLiteral("cbPurchase"), QStringLiteral("City")));
        // "ber" matches Bergen without regard to case and leaves Oslo out, so one row is
        // highlighted and Select takes E001 with no click on the grid.
        find(list, QStringLiteral("ber"));
        UiDriver::click(&list, QStringLiteral("CmdSelect"));
        ASSERT_TRUE(list.chosen());
        // A fresh opener for each case keeps the writes of one form out of the next comparison.
        StandInOpener opener(form);
        EXPECT_TRUE(LookupGLOpeners::table().apply(0, *list.chosen(), &opener));
        EXPECT_EQ(opener.written(), expected);
    }
}

TEST_P(LookupGLTest, TheEmployeeSetupCannotTypeOverTheChosenId)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"), QStringLiteral("Bergen"));
    StandInOpener opener(QStringLiteral("frm_SYS_Setup_Employee"));
    // lookup() opens the list itself and comes back only with the result, so the click on Select
    // has to be arranged beforehand. With one employee in the company there is no doubt which row
    // it takes.
    PickListDriver::whenOpens([](PickList& list) { UiDriver::click(&list, QStringLiteral("CmdSelect")); });
    EXPECT_TRUE(frm_LookupGL::lookup(&opener));
    // Runs the deletions put off until now, so the checks below describe the opener after such
    // clean-up.
    UiDriver::processDeferredDeletes();
    auto* id = UiDriver::child<QLineEdit>(&opener, QStringLiteral("txtFields(1)"));
    EXPECT_EQ(id->text(), QStringLiteral("E001"));
    EXPECT_TRUE(id->isReadOnly());
}

TEST_P(LookupGLTest, AnEmptyListDisablesTheControlsAndHandsBackNothing)
{
    MessageScript script;
    // No employee was added, so loading the list raises this message; the script must be in place
    // before openFor.
    script.expect(QStringLiteral("No data to publish."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    frm_LookupGL list;
    openFor(list, QStringLiteral("frm_Pay_Voids"));
    EXPECT_FALSE(UiDriver::child<QComboBox>(&list, QStringLiteral("cbPurchase"))->isEnabled());
    doubleClickRow(list, 0);
    // An empty chosen() is how a list says that nothing was picked, so an opener has to test it
    // before reading a row.
    EXPECT_FALSE(list.chosen());
    EXPECT_FALSE(list.isVisible());
}

TEST_P(LookupGLTest, AnOpenerItDoesNotKnowGetsNothing)
{
    StandInOpener opener(QStringLiteral("frm_Unknown"));
    // No click is arranged for a list here, so lookup() has to refuse by the form's name and
    // return at once; an opened list would have nobody to close it.
    EXPECT_FALSE(frm_LookupGL::lookup(&opener));
    // A row that employee openers could use, built by hand because no list opens for this form. If
    // apply() refuses it, the reason is the opener's name and not the row.
    PickRow row({QStringLiteral("E001")}, {QStringLiteral("EMP ID")}, {QStringLiteral("E001")});
    EXPECT_FALSE(LookupGLOpeners::table().apply(0, row, &opener));
    EXPECT_TRUE(opener.written().isEmpty());
}

// TEST_P only describes tests; this line supplies the backends they run on. Without it none of the
// tests above would run.
TORVIK_ON_EVERY_BACKEND(LookupGLTest);

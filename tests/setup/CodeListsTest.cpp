// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What each code-list window adds to the record-form template: its duplicate message, the extended Add,
// the empty-list button states, the checklist flags its Close writes, the two-box type lists.
#include "SetupFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/TextLimit.h"
#include "setup/frm_LIST_Customer_Types.h"
#include "setup/frm_LIST_Employee_Types.h"
#include "setup/frm_LIST_Item_Catagories.h"
#include "setup/frm_LIST_Item_Types.h"
#include "setup/frm_LIST_Payment_Methods.h"
#include "setup/frm_LIST_Project_Types.h"
#include "setup/frm_LIST_Shipping_Methods.h"
#include "setup/frm_LIST_Vendor_Types.h"

#include <QPlainTextEdit>

namespace {

// These lists are compared whole with what usable() returns, so an extra button, a missing one or
// a different order fails the test.
const QStringList kOnlyAddAndClose{"cmdAdd", "cmdClose"};
// cmdAdd stays usable during an add because a second click on it cancels the new entry.
const QStringList kAdding{"cmdAdd", "cmdUpdate", "cmdClose"};

class CodeListsTest : public SetupFormTest {};

TEST_P(CodeListsTest, ItemCategoriesReportADuplicateAndCloseRecordsTheFlag)
{
    // The flag starts out false, so the true read at the end can only come from the Close button's
    // write.
    setSetupFlag("Item Categories", false);
    insert("LIST Item Categories", "Category", {"Hardware"});
    auto* f = open<frm_LIST_Item_Catagories>();
    EXPECT_EQ(f->windowTitle(), "Maintain Item Categories");
    click(f, "cmdAdd");
    type(f, 0, "Hardware");
    {
        MessageScript script;
        script.expect("Item with that description already exists, enter different description!", "Information!");
        click(f, "cmdUpdate");
    }
    // The refused name is wiped but the form stays in add mode, which is why the next name can be
    // typed and saved without another click on Add.
    EXPECT_EQ(box(f, 0)->text(), "");
    type(f, 0, "Software");
    click(f, "cmdUpdate");
    // The seeded Hardware and the new Software make two rows; the refused duplicate left none
    // behind.
    EXPECT_EQ(status(f), "Record: 2 of 2");
    click(f, "cmdClose");
    // A closed form is destroyed through Qt's deferred deletes, so these are run to finish the
    // close before the flag is read.
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(setupFlag("Item Categories"), true);
}

// On an empty list Update says what is missing, and what was typed goes into the entry Add begins.
TEST_P(CodeListsTest, ItemCategoriesUpdateOnAnEmptyListSaysWhatIsMissing)
{
    auto* f = open<frm_LIST_Item_Catagories>();
    EXPECT_EQ(status(f), "Record: 0 of 0");
    {
        MessageScript script;
        script.expect("Cannot insert empty row / fill some data!!!", "WENDREL Team Information!", Messages::Icon::Information,
                      Messages::Buttons::Ok);
        // Update gives two different answers on an empty list: this one while the box is blank,
        // and another once something has been typed. Neither click stores a row or starts an add.
        click(f, "cmdUpdate");
    }
    type(f, 0, "Hardware");
    {
        MessageScript script;
        script.expect(RecordForm::kNothingToUpdate, "Information", Messages::Icon::Information, Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_EQ(box(f, 0)->text(), "Hardware");
    EXPECT_EQ(status(f), "Record: 0 of 0");
    // Add takes over the text already in the box, so the Update that follows stores Hardware
    // without it being typed again.
    click(f, "cmdAdd");
    EXPECT_EQ(box(f, 0)->text(), "Hardware");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [Category] FROM [LIST Item Categories]"), QStringList{"Hardware"});
    EXPECT_EQ(status(f), "Record: 1 of 1");
}

TEST_P(CodeListsTest, ItemCategoriesCloseBoxLeavesTheFlagAsItWas)
{
    setSetupFlag("Item Categories", true);
    insert("LIST Item Categories", "Category", {"Hardware"});
    auto* f = open<frm_LIST_Item_Catagories>();
    // Deleting the only row makes the flag's true outdated. If the close box wrote the flag it
    // would turn false, so finding it still true shows that nothing was written.
    click(f, "cmdDelete");
    closeForm(f); // the window's close box
    EXPECT_EQ(setupFlag("Item Categories"), true);
    // Esc goes the way of Close.
    f = open<frm_LIST_Item_Catagories>();
    // The list is still empty here, so leaving by Esc records false, just as the Close button
    // would.
    UiDriver::press(box(f, 0), Qt::Key_Escape);
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(setupFlag("Item Categories"), false);
}

TEST_P(CodeListsTest, PaymentMethodsHideDeleteAndRefreshWhileAdding)
{
    insert("LIST Payment Methods", "LIST PAY Method", {"Cash", "Check"});
    auto* f = open<frm_LIST_Payment_Methods>();
    EXPECT_EQ(UiDriver::textOf(f, "lblLabels(0)"), "Payment Method");
    click(f, "cmdAdd");
    EXPECT_EQ(usable(f), kAdding);
    // The second click on Add cancels the entry and brings back all nine buttons, Delete and
    // Refresh among them; the third click starts a new entry for the duplicate check.
    click(f, "cmdAdd");
    EXPECT_EQ(usable(f).size(), 9);
    click(f, "cmdAdd");
    type(f, 0, "Check");
    {
        MessageScript script;
        script.expect("Method with that description already exists, enter different description!", "Information!");
        click(f, "cmdUpdate");
    }
    // A refused duplicate must not end the add: the buttons stay as they were and Visa can be
    // typed over the rejected name.
    EXPECT_EQ(usable(f), kAdding);
    type(f, 0, "Visa");
    click(f, "cmdUpdate");
    EXPECT_EQ(usable(f).size(), 9);
    EXPECT_EQ(column("SELECT [LIST PAY Method] FROM [LIST Payment Methods] ORDER BY [Payment Method ID]"),
              (QStringList{"Cash", "Check", "Visa"}));
}

// This window has no duplicate message of its own, so the database's error text is shown under the
// program's title. Unlike the category window, it also leaves the rejected name in the box.
TEST_P(CodeListsTest, ItemTypesReportADuplicateInTheDatabasesWords)
{
    insert("LIST Item Types", "Type", {"Stock"});
    auto* f = open<frm_LIST_Item_Types>();
    EXPECT_EQ(f->windowTitle(), "Maintain ItemTypes");
    click(f, "cmdAdd");
    type(f, 0, "Stock");
    {
        CapturedMessages messages;
        click(f, "cmdUpdate");
        // This is an assertion that stops the test, because the next lines index the first message
        // and would read past the end of an empty list.
        ASSERT_EQ(messages.shown.size(), 1);
        // Only the word "unique" is looked for, in either letter case, since the rest of the
        // sentence is the database's wording.
        EXPECT_TRUE(messages.shown[0].text.contains("unique", Qt::CaseInsensitive));
        EXPECT_EQ(messages.shown[0].title, Messages::programTitle());
    }
    EXPECT_EQ(box(f, 0)->text(), "Stock");
    EXPECT_TRUE(f->isAdding());
}

// The window is held as a function so that it opens inside the loop, when its turn comes, and not
// while the table of cases is being built.
struct EmptyListCase {
    const char* name;
    std::function<RecordForm*()> open;
};

TEST_P(CodeListsTest, ShippingAndVendorListsOpenEmptyWithOnlyAddAndClose)
{
    const EmptyListCase cases[] = {
        {"shipping", [this] { return static_cast<RecordForm*>(open<frm_LIST_Shipping_Methods>()); }},
        {"vendor types", [this] { return static_cast<RecordForm*>(open<frm_LIST_Vendor_Types>()); }},
    };
    for (const auto& c : cases) {
        RecordForm* f = c.open();
        EXPECT_EQ(usable(f), kOnlyAddAndClose) << c.name;
        click(f, "cmdAdd");
        EXPECT_EQ(usable(f), kAdding) << c.name;
        // Esc during an add neither closes the window nor cancels the entry. The next click on Add
        // proves the latter: it returns to the empty-list state, whereas a cancelled entry would
        // have made it begin a new one.
        UiDriver::press(box(f, 0), Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible()) << c.name;
        click(f, "cmdAdd");
        EXPECT_EQ(usable(f), kOnlyAddAndClose) << c.name;
        // Delete is switched off on an empty list but not hidden, so the check asks for visibility
        // apart from the enabled state.
        EXPECT_TRUE(button(f, "cmdDelete")->isVisibleTo(f)) << c.name;
        click(f, "cmdAdd");
        type(f, 0, "Ground");
        click(f, "cmdUpdate");
        // The first saved row turns the navigation, Delete and Refresh buttons on, giving nine
        // usable buttons in all.
        EXPECT_EQ(usable(f).size(), 9) << c.name;
        closeForm(f);
    }
}

TEST_P(CodeListsTest, AddNeverDropsWhatWasTyped)
{
    // On an empty list the typed name goes into the new entry.
    auto* f = open<frm_LIST_Shipping_Methods>();
    type(f, 0, "Courier");
    click(f, "cmdAdd");
    EXPECT_EQ(box(f, 0)->text(), "Courier");
    click(f, "cmdUpdate");
    // The count must be exactly one: the carried-over name was saved, and it was saved once.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [LIST Shipping Methods] WHERE [LIST SHIP Method] = 'Courier'")).toInt(), 1);

    // An edited entry is saved or dropped as the user answers; Cancel keeps the edit and does not add.
    struct Case {
        Messages::Answer answer;
        const char* stored;
        bool adding;
    };
    // Yes has to come last, because it changes the stored name to Courier Air while the two cases
    // before it still expect Courier.
    for (const Case& c : {Case{Messages::Answer::Cancel, "Courier", false}, Case{Messages::Answer::No, "Courier", true},
                          Case{Messages::Answer::Yes, "Courier Air", true}}) {
        // The No case leaves the form adding. Without this cancel the next text would go into the
        // new entry instead of editing the stored row, and Add would not ask about saving.
        if (f->isAdding())
            click(f, "cmdAdd"); // Cancel the new entry
        type(f, 0, "Courier Air");
        {
            MessageScript script;
            script.expect(QStringLiteral("Save changes?"), {}, c.answer);
            click(f, "cmdAdd");
        }
        EXPECT_EQ(f->isAdding(), c.adding);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]")).toString(), c.stored);
    }
    if (f->isAdding())
        click(f, "cmdAdd");
    closeForm(f);
}

// The two windows differ once their last row is deleted: shipping methods keep the four navigation
// buttons usable, vendor types fall back to Add and Close. A shipping list that is empty from the
// start also shows just those two, so the state depends on how the list became empty.
TEST_P(CodeListsTest, DeletingTheLastEntryDisablesNavigationOnlyForVendorTypes)
{
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    insert("LIST Vendor Types", "LIST VENDOR Types", {"Supplier"});
    auto* ship = open<frm_LIST_Shipping_Methods>();
    click(ship, "cmdDelete");
    EXPECT_EQ(usable(ship), (QStringList{"cmdAdd", "cmdClose", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"}));
    auto* vendor = open<frm_LIST_Vendor_Types>();
    EXPECT_EQ(vendor->windowTitle(), "Maintain Vendor Types");
    click(vendor, "cmdDelete");
    EXPECT_EQ(usable(vendor), kOnlyAddAndClose);
}

TEST_P(CodeListsTest, ShippingCloseRecordsTheFlagAndTheCloseBoxDoesNot)
{
    // Starting from false makes the first half meaningful, because Close then has to write true
    // for the list with one row.
    setSetupFlag("Shipping Methods", false);
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = open<frm_LIST_Shipping_Methods>();
    EXPECT_EQ(UiDriver::textOf(f, "lblLabels(0)"), "Ship Method");
    click(f, "cmdClose");
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(setupFlag("Shipping Methods"), true);
    f = open<frm_LIST_Shipping_Methods>();
    // The list is empty when the close box is used, yet the flag stays true, so that way out
    // leaves the checklist alone.
    click(f, "cmdDelete");
    closeForm(f);
    EXPECT_EQ(setupFlag("Shipping Methods"), true);
}

TEST_P(CodeListsTest, ShippingUpdateReportsAFailedSaveAndKeepsTheEdit)
{
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS", "FedEx"});
    auto* f = open<frm_LIST_Shipping_Methods>();
    // The edit is typed before the row disappears, so the save is what discovers the deletion and
    // fails with it.
    type(f, 0, "UPS Ground");
    // Another workstation deletes the row meanwhile.
    company_->openSecondConnection()->exec("DELETE FROM [LIST Shipping Methods] WHERE [LIST SHIP Method] = 'UPS'");
    {
        CapturedMessages messages;
        click(f, "cmdUpdate");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.contains("Row cannot be located")) << messages.shown[0].text.toStdString();
    }
    EXPECT_EQ(box(f, 0)->text(), "UPS Ground");
    // The edit is still pending after the failed save, so the typed name is not lost and the user
    // decides what happens to it.
    EXPECT_EQ(f->adoPrimaryRS()->editMode(), Recordset::EditMode::InProgress);
    // Adding: a refused new row keeps add mode instead of returning to browsing.
    {
        MessageScript script; // it asks before dropping what was typed
        // Refresh asks because of the pending edit. Yes drops it, which the next step needs: Add
        // on an edited row would bring up its own question about saving first.
        script.expect(RecordForm::kRefreshDrops, "Confirmation", Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        click(f, "cmdRefresh");
    }
    click(f, "cmdAdd");
    // FedEx is the row that survived the other connection's delete, so this name is a true
    // duplicate, while UPS would now be accepted.
    type(f, 0, "FedEx");
    {
        MessageScript script;
        script.expect("Item with that description already exists, enter different description!", "Information!");
        click(f, "cmdUpdate");
    }
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(usable(f), kAdding);
}

TEST_P(CodeListsTest, ShippingCloseReportsAFailedFlagWriteAndStillCloses)
{
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = open<frm_LIST_Shipping_Methods>();
    // The guarded pointer turns null when the form is destroyed, so the last check can ask whether
    // it is gone without touching freed memory.
    QPointer<QWidget> alive(f);
    // The view is dropped before the rename because it would follow the table to its new name and
    // could still reach the setup row.
    db().execDdl("DROP VIEW [projSYSShipMethod]");
    db().execDdl("ALTER TABLE [SYS Setup] RENAME TO [SYS Setup Gone]"); // views on it follow the rename
    {
        CapturedMessages messages;
        click(f, "cmdClose");
        // One message is expected and its text is left open; what matters is that the failed flag
        // write is reported and does not keep the window from closing.
        EXPECT_EQ(messages.shown.size(), 1);
    }
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(alive);
}

TEST_P(CodeListsTest, AnEmptyTypeListIsAnnouncedAndOpensAdding)
{
    {
        // The notice appears while the window is opening, so the script has to exist before open()
        // is called. Checking it right after that shows the notice came from opening and not from
        // a later step.
        MessageScript script;
        script.expect("Employee Types is empty. Creating new Employee Types.", "Information");
        auto* f = open<frm_LIST_Employee_Types>();
        script.verify();
        EXPECT_EQ(f->windowTitle(), "Maintain Employee Types");
        // These type lists start a new entry by themselves when empty, unlike the shipping and
        // vendor windows, which wait for a click on Add.
        EXPECT_TRUE(f->isAdding());
        EXPECT_EQ(usable(f), kAdding);
    }
    {
        MessageScript script;
        script.expect("Project Types is empty. Creating new Project Types.", "Information");
        auto* f = open<frm_LIST_Project_Types>();
        script.verify();
        EXPECT_TRUE(f->isAdding());
        EXPECT_EQ(usable(f), kAdding);
    }
}

TEST_P(CodeListsTest, ATypeWithoutDescriptionIsStoredEmpty)
{
    insert("LIST Employee Types", "LIST EMPLOYEE Types", {"FT"});
    auto* f = open<frm_LIST_Employee_Types>();
    // The name box is limited to 20 characters. The description is a multi-line edit, so it is
    // looked up by that widget class.
    EXPECT_EQ(TextLimit::of(box(f, 0)), 20);
    EXPECT_NE(UiDriver::child<QPlainTextEdit>(f, "txtFields(1)"), nullptr);
    click(f, "cmdAdd");
    type(f, 0, "PT");
    click(f, "cmdUpdate");
    // COALESCE makes a null description and an empty one look alike, so the test accepts either
    // form of "nothing entered".
    EXPECT_EQ(column("SELECT COALESCE([LIST EMPLOYEE Description], '') FROM [LIST Employee Types] WHERE [LIST EMPLOYEE Types] = 'PT'"),
              QStringList{""});
    click(f, "cmdAdd");
    type(f, 0, "FT");
    {
        MessageScript script;
        script.expect("Method with that description already exists, enter different description!", "Information!");
        click(f, "cmdUpdate");
    }
    EXPECT_EQ(box(f, 0)->text(), "");
}

// Both forms lose their only row and then gain a new one. Afterwards the employee form has Delete
// and Refresh enabled again, while the project form keeps them visible but disabled.
TEST_P(CodeListsTest, AfterTheLastRowGoesOnlyTheEmployeeFormEnablesDeleteAgain)
{
    insert("LIST Employee Types", "LIST EMPLOYEE Types", {"FT"});
    insert("LIST Project Types", "LIST PROJECT Types", {"Fixed"});
    auto* employee = open<frm_LIST_Employee_Types>();
    auto* project = open<frm_LIST_Project_Types>();
    EXPECT_EQ(project->windowTitle(), "Maintain Project Types");
    // The list holds base pointers, since the two forms are different classes and the steps need
    // only what they share.
    for (RecordForm* f : {static_cast<RecordForm*>(employee), static_cast<RecordForm*>(project)}) {
        click(f, "cmdDelete");
        click(f, "cmdAdd");
        type(f, 0, "New");
        type(f, 1, "described");
        click(f, "cmdUpdate");
        EXPECT_TRUE(button(f, "cmdDelete")->isVisibleTo(f));
    }
    EXPECT_TRUE(button(employee, "cmdDelete")->isEnabled());
    EXPECT_TRUE(button(employee, "cmdRefresh")->isEnabled());
    EXPECT_FALSE(button(project, "cmdDelete")->isEnabled());
    EXPECT_FALSE(button(project, "cmdRefresh")->isEnabled());
    {
        MessageScript script;
        script.expect("Item with that description already exists, enter different description!", "Information!");
        // Add still works on the project form, so a second "New" can be tried. Its refusal, and
        // the single description read back afterwards, show that the first entry was stored once
        // with its text.
        click(project, "cmdAdd");
        type(project, 0, "New");
        click(project, "cmdUpdate");
    }
    EXPECT_EQ(column("SELECT [LIST PROJECT Description] FROM [LIST Project Types]"), QStringList{"described"});
}

// The names are inserted straight into the tables without a window, so the rule is shown to be
// kept by the database itself, whatever program writes the row.
TEST_P(CodeListsTest, EveryCodeListRefusesANameDifferingOnlyInLetterCase)
{
    const std::pair<const char*, const char*> lists[] = {
        {"LIST Item Categories", "Category"},           {"LIST Payment Methods", "LIST PAY Method"},
        {"LIST Customer Types", "Customer Type"},       {"LIST Item Types", "Type"},
        {"LIST Payment Terms", "LIST PAY Description"}, {"LIST Employee Types", "LIST EMPLOYEE Types"},
        {"LIST Project Types", "LIST PROJECT Types"},   {"LIST Shipping Methods", "LIST SHIP Method"},
        {"LIST Vendor Types", "LIST VENDOR Types"},
    };
    for (const auto& [table, name] : lists) {
        // Table and column names cannot be bound as parameters, so they are placed in the text;
        // the name being stored is bound to the question mark.
        const QString insertSql = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(QLatin1String(table), QLatin1String(name));
        db().exec(insertSql, {QStringLiteral("Tools")});
        db().exec(insertSql, {QStringLiteral("école")});
        // TOOLS and tOOLs test plain letters, and ÉCOLE tests that folding also covers accented
        // ones, which a comparison limited to ASCII would let through.
        for (const QString& twin : {QStringLiteral("TOOLS"), QStringLiteral("tOOLs"), QStringLiteral("ÉCOLE")}) {
            try {
                db().exec(insertSql, {twin});
                // This line is reached only if the insert did not throw, meaning that the table
                // accepted the twin.
                ADD_FAILURE() << table << " took " << twin.toStdString();
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation) << table << ": " << e.text().toStdString();
            }
        }
        // Names that only look alike stay apart.
        db().exec(insertSql, {QStringLiteral("Tools ")});
        db().exec(insertSql, {QStringLiteral("ecole")});
    }
}

TEST_P(CodeListsTest, ListWindowsShowTheirDuplicateMessageForANameInOtherLetterCase)
{
    // Each row names a window, its table and column, and a stored and a typed spelling that differ
    // only in letter case. The message is part of the row because the wording changes from window
    // to window.
    struct Case {
        const char* table;
        const char* column;
        const char* stored;
        const char* typed;
        const char* message;
        std::function<RecordForm*()> open;
    };
    const Case cases[] = {
        {"LIST Item Categories", "Category", "Tools", "TOOLS", "Item with that description already exists, enter different description!",
         [this] { return static_cast<RecordForm*>(open<frm_LIST_Item_Catagories>()); }},
        {"LIST Customer Types", "Customer Type", "école", "ÉCOLE",
         "Customer type with that description already exists, enter different description!",
         [this] { return static_cast<RecordForm*>(open<frm_LIST_Customer_Types>()); }},
        {"LIST Employee Types", "LIST EMPLOYEE Types", "Hourly", "hourly",
         "Method with that description already exists, enter different description!",
         [this] { return static_cast<RecordForm*>(open<frm_LIST_Employee_Types>()); }},
    };
    for (const Case& c : cases) {
        // The names are decoded as UTF-8 because of école; table and column names are plain ASCII,
        // for which Latin-1 is enough.
        insert(QString::fromLatin1(c.table), QString::fromLatin1(c.column), {QString::fromUtf8(c.stored)});
        RecordForm* f = c.open();
        click(f, "cmdAdd");
        type(f, 0, QString::fromUtf8(c.typed));
        {
            MessageScript script;
            script.expect(c.message, "Information!");
            click(f, "cmdUpdate");
        }
        // The table must still hold the first spelling alone: the typed one was neither added nor
        // written over it.
        EXPECT_EQ(column(QStringLiteral("SELECT [%1] FROM [%2]").arg(QLatin1String(c.column), QLatin1String(c.table))),
                  QStringList{QString::fromUtf8(c.stored)})
            << c.table;
        closeForm(f);
    }
}

} // namespace

TORVIK_ON_EVERY_BACKEND(CodeListsTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tax authorities and tax groups: a group's rate is the sum of its members' percents; members are
// existing authorities, once per group; an authority in use stays; a group goes with its members.
#include "setup/SetupFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "setup/engine/Tax_Module.h"
#include "setup/frm_SYS_Setup_Tax_Authorities.h"
#include "setup/frm_SYS_Setup_Tax_Group.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Checks the tax rules at three levels: direct calls to Tax_Module, statements sent straight to
// the database, and clicks and keystrokes in the two setup windows. Tests seed rows with the
// helpers below, act, then read the tables back, so a window is judged by what it stored as well
// as by what it shows. Where a message box is due, its text and answer are queued in a
// MessageScript before the action that raises it. Each test starts from its own rows, and several
// depend on a table being empty when the window opens.
class TaxTest : public SetupFormTest {
protected:
    // Writes the row by SQL, past the window's own checks, so a test can store a percent such as
    // 1e20 that the window would not take. An omitted account is bound as NULL, not as an empty
    // string.
    void authority(const QString& id, double percent, const QString& account = {})
    {
        db().exec("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Description], [SYS TAX Percent], [SYS TAX Account]) "
                  "VALUES (?, ?, ?, ?)",
                  {id, id + " tax", percent, account.isEmpty() ? QVariant() : QVariant(account)});
    }
    // The group row goes in first, then each member through Tax_Module::AddMember, which throws
    // DbError for an unknown or repeated authority. Authorities must therefore be inserted before
    // the group that lists them. An empty list gives a group without members.
    void group(const QString& id, const QString& name, const QStringList& members)
    {
        db().exec("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES (?, ?)", {id, name});
        for (const QString& m : members)
            Tax_Module::AddMember(db(), id, m);
    }
    // Reads the stored members, sorted by tax ID, so expected lists are written in that order and
    // not in the order of insertion: ILST then CITY comes back as CITY, ILST. A group without
    // members gives an empty list.
    QStringList members(const QString& groupId)
    {
        QStringList out;
        QSqlQuery q = db().query("SELECT [SYS TAXGRPD Tax ID] FROM [SYS Tax Group Detail] WHERE [SYS TAXGRPD Group ID] = ? "
                                 "ORDER BY [SYS TAXGRPD Tax ID]",
                                 {groupId});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    qlonglong count(const QString& sql) { return db().scalar(sql).toLongLong(); }
};

TEST_P(TaxTest, AGroupsRateIsTheSumOfItsMembersPercents)
{
    authority("CA", 7.25);
    authority("LA", 2.25);
    authority("CITY", 0.5);
    group("G1", "California", {"CA"});
    group("G2", "Los Angeles", {"CA", "LA"});
    group("G3", "Downtown", {"CA", "LA", "CITY"});
    group("G4", "Exempt", {});
    // G3 adds up to 7.25 + 2.25 + 0.5 = 10.0. G4 exists without members and NONE does not exist at
    // all; both must give a rate of 0 instead of an error.
    const struct {
        const char* id;
        double rate;
    } cases[] = {{"G1", 7.25}, {"G2", 9.5}, {"G3", 10.0}, {"G4", 0.0}, {"NONE", 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Tax_Module::GroupRate(db(), c.id), c.rate) << c.id;
    // The stored view the reports read says the same.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [SYS TAXGRP Rate] FROM [projSYSTaxGroupRate] WHERE [SYS TAXGRP ID] = 'G3'").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [SYS TAXGRP Rate] FROM [projSYSTaxGroupRate] WHERE [SYS TAXGRP ID] = 'G4'").toDouble(), 0.0);
}

TEST_P(TaxTest, AMemberIsAnExistingAuthorityListedOncePerGroup)
{
    authority("CA", 7.25);
    authority("LA", 2.25);
    group("G1", "California", {"CA"});
    group("G2", "Other", {"CA"});
    // MemberRefusal only answers the question: it returns the message to show, or nullopt when the
    // member may be added. LA is allowed here, yet G1 still lists CA alone further down, so asking
    // stores nothing.
    EXPECT_EQ(Tax_Module::MemberRefusal(db(), "G1", "NV"), Tax_Module::UnknownAuthorityMessage("NV"));
    // A blank ID counts as an unknown authority; it has no message of its own.
    EXPECT_EQ(Tax_Module::MemberRefusal(db(), "G1", "  "), Tax_Module::UnknownAuthorityMessage("  "));
    EXPECT_EQ(Tax_Module::MemberRefusal(db(), "G1", "CA"), QString("Can't insert the same data"));
    EXPECT_EQ(Tax_Module::MemberRefusal(db(), "G1", "LA"), std::nullopt);
    // AddMember applies the same two rules itself and throws, so a caller that did not ask
    // MemberRefusal first still cannot store a bad member.
    EXPECT_THROW(Tax_Module::AddMember(db(), "G1", "CA"), DbError);
    EXPECT_THROW(Tax_Module::AddMember(db(), "G1", "NV"), DbError);
    EXPECT_EQ(members("G1"), QStringList{"CA"});
    EXPECT_EQ(members("G2"), QStringList{"CA"}); // another group may list the same authority

    // The database holds the same rules for writers that skip the module.
    EXPECT_THROW(db().exec("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('G1', 'CA')"),
                 DbError);
    EXPECT_THROW(db().exec("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('G1', 'NV')"),
                 DbError);
    EXPECT_EQ(members("G1"), QStringList{"CA"});
}

TEST_P(TaxTest, TheGroupWindowRefusesAnUnknownOrRepeatedMember)
{
    authority("CA", 7.25);
    authority("LA", 2.25);
    group("G1", "California", {"CA"});
    auto* f = open<frm_SYS_Setup_Tax_Group>();
    EXPECT_EQ(UiDriver::textOf(f, "txtFields(0)"), "G1");
    // The tax boxes follow the current member: 7.25 is the percent of CA, the only one in G1.
    EXPECT_EQ(UiDriver::textOf(f, "txtTax(2)"), "7.25");
    {
        MessageScript script;
        script.expect("Can't insert the same data", "Error");
        // The window's addMember reports a refusal by its message and a false result, whereas an
        // update of the recordset, below, shows the message and also throws.
        EXPECT_FALSE(f->addMember("CA"));
    }
    EXPECT_TRUE(f->addMember("LA"));
    EXPECT_EQ(members("G1"), (QStringList{"CA", "LA"}));
    EXPECT_EQ(f->members()->recordCount(), 2);

    // Typed straight into the grid's new row, an unknown authority is refused the same way.
    Recordset* rs = f->members();
    {
        MessageScript script;
        script.expect(Tax_Module::UnknownAuthorityMessage("NV"), "Error");
        rs->addNew();
        rs->setValue("SYS TAXGRPD Tax ID", "NV");
        EXPECT_THROW(rs->update(), DbError);
    }
    // The checks wait until deferred deletes and queued events have run. By then the refused new
    // row must be abandoned: the edit mode is back to None and the table holds the same two
    // members.
    UiDriver::processDeferredDeletes();
    QCoreApplication::processEvents();
    EXPECT_EQ(members("G1"), (QStringList{"CA", "LA"}));
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    // A typed authority already listed is refused; changing a member to another authority is not.
    rs->moveFirst();
    {
        MessageScript script;
        script.expect("Can't insert the same data", "Error");
        rs->setValue("SYS TAXGRPD Tax ID", "LA");
        EXPECT_THROW(rs->update(), DbError);
    }
    QCoreApplication::processEvents();
    // NV becomes an authority only now, so the ID refused earlier is accepted. It replaces CA in
    // the first record, which leaves LA and NV: 2.25 + 6.85 = 9.1.
    authority("NV", 6.85);
    rs->moveFirst();
    rs->setValue("SYS TAXGRPD Tax ID", "NV");
    rs->update();
    EXPECT_EQ(members("G1"), (QStringList{"LA", "NV"}));
    EXPECT_DOUBLE_EQ(Tax_Module::GroupRate(db(), "G1"), 9.1);
    closeForm(f);
    EXPECT_EQ(setupFlag("Tax Groups"), true);
}

TEST_P(TaxTest, DeletingAGroupDeletesItsMembersTogether)
{
    authority("CA", 7.25);
    authority("LA", 2.25);
    group("G1", "California", {"CA"});
    group("G2", "Los Angeles", {"CA", "LA"});

    // All or nothing: an unfinished outer transaction takes both deletes back.
    {
        // The outer transaction is never committed, so leaving the block rolls it back. The count
        // inside sees the members gone, and the read after it sees both again, which holds only if
        // DeleteGroup does its work within the caller's transaction.
        Transaction outer(db());
        Tax_Module::DeleteGroup(db(), "G2");
        EXPECT_EQ(count("SELECT COUNT(*) FROM [SYS Tax Group Detail] WHERE [SYS TAXGRPD Group ID] = 'G2'"), 0);
    }
    EXPECT_EQ(members("G2"), (QStringList{"CA", "LA"}));

    auto* f = open<frm_SYS_Setup_Tax_Group>();
    click(f, "cmdLast");
    EXPECT_EQ(UiDriver::textOf(f, "txtFields(0)"), "G2");
    {
        MessageScript script;
        // The scripted Yes is what lets the deletion go ahead.
        script.expect("Are you sure that you want delete current Tax Group?", "", Messages::Answer::Yes);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SYS Tax Group] WHERE [SYS TAXGRP ID] = 'G2'"), 0);
    EXPECT_EQ(members("G2"), QStringList{});
    EXPECT_EQ(members("G1"), QStringList{"CA"});
    // With the last group gone the window falls back to G1, and its member list must follow: one
    // record, not the two that G2 had.
    EXPECT_EQ(UiDriver::textOf(f, "txtFields(0)"), "G1");
    EXPECT_EQ(f->members()->recordCount(), 1);
    closeForm(f);
}

TEST_P(TaxTest, TheGroupWindowAddsAGroupThenItsMembers)
{
    authority("CA", 7.25);
    // The script has to exist before the window does, because the message about the empty table
    // comes up while the window is opening.
    MessageScript script;
    script.expect("Tax Group is empty. Creating new Tax Group.", "Information");
    auto* f = open<frm_SYS_Setup_Tax_Group>();
    script.verify();
    EXPECT_TRUE(f->isAdding());
    // The same button starts a new group and saves it; its caption shows which of the two a click
    // will do.
    EXPECT_EQ(UiDriver::textOf(f, "cmdAdd"), "&Save");
    UiDriver::typeInto(f, "txtFields(0)", "G1", UiDriver::Typing::Replace);
    // Only the ID is filled in, so the save stops at the name and the window stays in add mode
    // with the ID kept. The two spaces after the colon are part of the expected text.
    script.expect("Name:  must be filled", "Error");
    click(f, "cmdAdd");
    script.verify();
    EXPECT_TRUE(f->isAdding());
    UiDriver::typeInto(f, "txtFields(1)", "California", UiDriver::Typing::Replace);
    click(f, "cmdAdd");
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SYS Tax Group] WHERE [SYS TAXGRP Name] = 'California'"), 1);
    // Members come after the save, once the group row they refer to is stored.
    EXPECT_TRUE(f->addMember("CA"));
    EXPECT_DOUBLE_EQ(Tax_Module::GroupRate(db(), "G1"), 7.25);
    closeForm(f);
}

// A member typed into the grid's new row and confirmed by Enter is stored at once, and an unknown one
// is refused once with nothing stored.
TEST_P(TaxTest, AMemberTypedIntoTheGridIsStoredAsItsCellIsLeft)
{
    authority("CA", 7.25);
    group("G1", "California", {});
    auto* f = open<frm_SYS_Setup_Tax_Group>();
    // Keystrokes below go to whichever widget has the focus, so the window must be shown and
    // active first.
    ASSERT_TRUE(UiDriver::showActive(f));
    auto* grid = UiDriver::child<QTableView>(f, "grdDataGrid");
    // The order matters: NV is refused and must leave the list empty, then CA is typed into the
    // same still unused new row and stored.
    const struct {
        const char* typed;
        QString refusal;
        QStringList stored;
    } cases[] = {{"NV", Tax_Module::UnknownAuthorityMessage("NV"), {}}, {"CA", {}, {"CA"}}};
    for (const auto& c : cases) {
        grid->setFocus(Qt::TabFocusReason);
        // The grid's last row is the empty one for a new member. The index is worked out afresh on
        // each pass because the row count may have changed.
        grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
        MessageScript script;
        if (!c.refusal.isEmpty())
            script.expect(c.refusal, "Error");
        // Each key to the control with the focus: the first opens the cell's editor.
        for (const QChar ch : QString::fromLatin1(c.typed))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        // Stops the test here if the focus was lost, since the key press below needs a widget to
        // go to.
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        script.verify();
        EXPECT_EQ(members("G1"), c.stored) << c.typed;
    }
    EXPECT_EQ(UiDriver::textOf(f, "txtTax(2)"), "7.25");
    closeForm(f);
    // Read again after closing, so that closing the window neither drops the member nor stores
    // another.
    EXPECT_EQ(members("G1"), QStringList{"CA"});
}

// Members typed one after another, each ended by Enter, each land on a row of their own: Enter goes on
// to the next row as grids do, and the group's rate is the sum of them all.
TEST_P(TaxTest, EnterTakesEachMemberTypedToARowOfItsOwn)
{
    authority("ILST", 6.25);
    authority("CITY", 1.75);
    group("G8", "Eight percent", {});
    auto* f = open<frm_SYS_Setup_Tax_Group>();
    ASSERT_TRUE(UiDriver::showActive(f));
    auto* grid = UiDriver::child<QTableView>(f, "grdDataGrid");
    grid->setFocus(Qt::TabFocusReason);
    // The cell is chosen once, before the loop. CITY reaches a row of its own only because Enter
    // moves on from ILST; if Enter stayed put, the second ID would be typed over the first.
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
    {
        // Nothing is queued, as both authorities exist and no message is due.
        MessageScript none;
        for (const char* typed : {"ILST", "CITY"}) {
            for (const QChar ch : QString::fromLatin1(typed))
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            ASSERT_TRUE(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        }
    }
    EXPECT_EQ(members("G8"), (QStringList{"CITY", "ILST"}));
    // 6.25 + 1.75 = 8.0, so a lost or overwritten member would show in the rate too.
    EXPECT_DOUBLE_EQ(Tax_Module::GroupRate(db(), "G8"), 8.0);
    closeForm(f);
    EXPECT_EQ(members("G8"), (QStringList{"CITY", "ILST"}));
}

// A box is found by its label through the accessibility bus (screen readers, the desktop suite).
TEST_P(TaxTest, TheGroupWindowsBoxesAreNamedByTheirLabels)
{
    MessageScript script;
    script.expect("Tax Group is empty. Creating new Tax Group.", "Information");
    auto* f = open<frm_SYS_Setup_Tax_Group>();
    script.verify();
    // Each box is paired with the exact caption of its label, including the colon and the trailing
    // space.
    const std::pair<const char*, const char*> boxes[] = {{"txtFields(0)", "Group ID: "}, {"txtFields(1)", "Name: "},
                                                         {"txtTax(0)", "Tax ID: "},      {"txtTax(1)", "Tax Description: "},
                                                         {"txtTax(2)", "Tax Percent: "}, {"txtTax(3)", "Tax Account: "}};
    for (const auto& [box, caption] : boxes) {
        // Qt returns null when a widget has no accessible interface, hence the assertion before
        // the name is read.
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(UiDriver::child<QLineEdit>(f, box));
        ASSERT_TRUE(acc) << box;
        EXPECT_EQ(acc->text(QAccessible::Name), QString::fromLatin1(caption)) << box;
    }
    closeForm(f);
}

// Tabbing from a new group's boxes into its members: a group without its name names the box and puts
// the focus there; a complete one is offered for saving under the window's own title.
TEST_P(TaxTest, TabbingIntoTheMembersAsksToSaveACompleteGroupUnderTheWindowsTitle)
{
    MessageScript script;
    script.expect("Tax Group is empty. Creating new Tax Group.", "Information");
    auto* f = open<frm_SYS_Setup_Tax_Group>();
    script.verify();
    ASSERT_TRUE(UiDriver::showActive(f));
    auto* id = UiDriver::child<QLineEdit>(f, "txtFields(0)");
    // The focus is set by code only this once. From here on the Tab key moves it, so the test
    // follows the real tab order and the checks that run when a box is left.
    id->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "G1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "txtFields(1)");
    script.expect("Name:  must be filled", "Error");
    // This Tab would go from the empty name box into the members. The group is incomplete, so the
    // error comes instead of the offer to save, and the focus returns to the name box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    script.verify();
    EXPECT_TRUE(f->isAdding());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtFields(1)");
    QTest::keyClicks(QApplication::focusWidget(), "California");
    // The icon, the buttons and the title are expected as well as the text. The title is taken
    // from the window itself, so the check for "Tax Group" below is what pins its wording.
    script.expect("This Request will save the data to the database? Are sure to continue", f->windowTitle(), Messages::Icon::None,
                  Messages::Buttons::YesNo, Messages::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    script.verify();
    EXPECT_EQ(f->windowTitle(), "Tax Group");
    // Queued events run before the window is expected to have left add mode.
    QApplication::processEvents();
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SYS Tax Group] WHERE [SYS TAXGRP ID] = 'G1' AND [SYS TAXGRP Name] = 'California'"), 1);
    // Saved on the way in, the group takes a member typed at once into its new row.
    authority("CA", 7.25);
    // The focus must already be in the grid, with no click or chosen cell, for the ID to land in
    // the new row. CA was inserted after the window opened and is still accepted, so the list of
    // authorities is not fixed at opening.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "grdDataGrid");
    for (const QChar ch : QStringLiteral("CA"))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(members("G1"), QStringList{"CA"});
    closeForm(f);
}

TEST_P(TaxTest, AnAuthorityAGroupListsIsNotDeleted)
{
    authority("CA", 7.25);
    authority("LA", 2.25);
    group("G1", "California", {"CA"});
    auto* f = open<frm_SYS_Setup_Tax_Authorities>();
    EXPECT_EQ(box(f, 0)->text(), "CA");
    {
        MessageScript script;
        // The refusal is the only message queued: an authority in use is turned down without first
        // asking for confirmation.
        script.expect(Tax_Module::AuthorityInUseMessage("CA", {"G1"}), "Delete Error.");
        click(f, "cmdDelete");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SYS Tax] WHERE [SYS TAX ID] = 'CA'"), 1);
    // The expected text above comes from the same function the module offers, so this separately
    // makes sure that the message names the group standing in the way.
    EXPECT_NE(Tax_Module::AuthorityInUseMessage("CA", {"G1"}).indexOf("G1"), -1);

    // LA belongs to no group, so the same button now asks for confirmation and deletes it.
    click(f, "cmdNext");
    EXPECT_EQ(box(f, 0)->text(), "LA");
    {
        MessageScript script;
        script.expect("Are you sure that you want to delete current record?", "Confirm Delete", Messages::Answer::Yes);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SYS Tax] WHERE [SYS TAX ID] = 'LA'"), 0);
    closeForm(f);
    EXPECT_EQ(setupFlag("Tax Authorities"), true);
}

// A percent with more digits than the column keeps is refused naming its box, and nothing is stored; a
// large percent that is stored shows in plain digits, never in exponent form.
TEST_P(TaxTest, TheAuthorityWindowRefusesAPercentPastTheColumnAndShowsNoExponent)
{
    // Seeded by SQL because the window takes percents from 0 to 100 only. 1e20 must show as a 1
    // followed by twenty zeros.
    authority("BIG", 1e20);
    MessageScript script;
    auto* f = open<frm_SYS_Setup_Tax_Authorities>();
    EXPECT_EQ(box(f, 7)->text(), "100000000000000000000");
    // Saving 7.5 first gives the refused save below a known value that it must leave in place.
    type(f, 7, "7.5");
    click(f, "cmdUpdate");
    type(f, 7, "99999999999999999999.99");
    script.expect("\"99999999999999999999.99\" has more digits than Percent can hold (15). Nothing was saved.", "Validation Error");
    click(f, "cmdUpdate");
    script.verify();
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [SYS TAX Percent] FROM [SYS Tax] WHERE [SYS TAX ID] = 'BIG'").toDouble(), 7.5);
    // The refused text stays in the box to be corrected, and the valid 8.25 typed over it then
    // saves normally.
    EXPECT_EQ(box(f, 7)->text(), "99999999999999999999.99");
    type(f, 7, "8.25");
    click(f, "cmdUpdate");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [SYS TAX Percent] FROM [SYS Tax] WHERE [SYS TAX ID] = 'BIG'").toDouble(), 8.25);
    closeForm(f);
}

TEST_P(TaxTest, TheAuthorityWindowTestsPercentThenID)
{
    MessageScript script;
    script.expect("Tax Authorities is empty. Creating new Tax Authorities.", "Information");
    auto* f = open<frm_SYS_Setup_Tax_Authorities>();
    script.verify();
    EXPECT_TRUE(f->isAdding());
    // This button is disabled while a record is being added and comes back once it is saved, as
    // checked further down.
    EXPECT_FALSE(button(f, "btItemID")->isEnabled());
    // The percent box keeps what was typed; a text that is no rate is refused when it is left, naming it.
    ASSERT_TRUE(UiDriver::showActive(f));
    // The first two texts are not numbers; 150 is one, but lies outside 0 to 100. Each is refused
    // on leaving the box, with a message such as: The number [150] in "Percent" must be from 0 to
    // 100. The typed text must still be there afterwards.
    for (const auto& [typed, why] : {std::pair{"7a.5", "is not a valid number."}, std::pair{"0x2y.50", "is not a valid number."},
                                     std::pair{"150", "must be from 0 to 100."}}) {
        UiDriver::typeInto(f, "txtFields(7)", typed, UiDriver::Typing::Replace);
        EXPECT_EQ(box(f, 7)->text(), QString::fromLatin1(typed));
        EXPECT_TRUE(UiDriver::tabOutRefused(box(f, 7), QStringLiteral("The number [%1] in \"Percent\" %2").arg(typed, why)));
        EXPECT_EQ(box(f, 7)->text(), QString::fromLatin1(typed));
    }
    UiDriver::typeInto(f, "txtFields(7)", "7.5", UiDriver::Typing::Replace);
    EXPECT_TRUE(box(f, 10)->isReadOnly());

    // The percent is valid at this point, so the missing ID is the only reason for the refusal.
    script.expect("Cannot insert empty TaxID!!!", "WENDREL Team Information!");
    click(f, "cmdUpdate");
    script.verify();
    // Typing one character over the old text and erasing it leaves the box truly empty. With the
    // ID filled in next, the missing percent becomes the only fault.
    UiDriver::typeInto(f, "txtFields(7)", "1", UiDriver::Typing::Replace);
    UiDriver::press(box(f, 7), Qt::Key_Backspace);
    EXPECT_EQ(box(f, 7)->text(), "");
    type(f, 0, "CA");
    script.expect("Please enter number into percent textbox", "Validation Error");
    click(f, "cmdUpdate");
    script.verify();
    type(f, 7, "7.5");
    type(f, 1, "California");
    click(f, "cmdUpdate");
    EXPECT_FALSE(f->isAdding());
    EXPECT_TRUE(button(f, "btItemID")->isEnabled());
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [SYS TAX Percent] FROM [SYS Tax] WHERE [SYS TAX ID] = 'CA'").toDouble(), 7.5);

    // The same ID again is the database's duplicate.
    click(f, "cmdAdd");
    // The percent is valid, so only the repeated ID can stop this save. The refusal clears the ID
    // box and keeps the window in add mode, ready for another ID.
    type(f, 0, "CA");
    type(f, 7, "1");
    script.expect("Method with that description already exists, enter different description!", "Information!");
    click(f, "cmdUpdate");
    script.verify();
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(box(f, 0)->text(), "");
    click(f, "cmdAdd");
    closeForm(f);
    EXPECT_EQ(setupFlag("Tax Authorities"), true);
}

} // namespace

// TEST_P bodies run only for the parameters an instantiation supplies; this line supplies the
// database backends, so every test above must hold on each of them.
TORVIK_ON_EVERY_BACKEND(TaxTest);

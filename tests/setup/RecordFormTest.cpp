// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record-form template's states and messages, on a simple list window (customer types): add and
// cancel, update and its refusals, delete, refresh, navigation by buttons and keys, the status label.
#include "SetupFixture.h"

#include "platform/ui/FormState.h"
#include "setup/frm_LIST_Customer_Types.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace {

const QString kBlank = QStringLiteral("Cannot insert empty row / fill some data!!!");
const QString kBlankTitle = QStringLiteral("WENDREL Team Information!");
// This wording belongs to the customer types window; the generic list and the payment terms have
// their own duplicate messages.
const QString kDuplicate = QStringLiteral("Customer type with that description already exists, enter different description!");

class RecordFormTest : public SetupFormTest {
protected:
    // The rows go in before the window opens, because the form reads them as it loads. An empty
    // list gives a form on an empty table.
    frm_LIST_Customer_Types* openWith(const QStringList& rows)
    {
        insert(QStringLiteral("LIST Customer Types"), QStringLiteral("Customer Type"), rows);
        return open<frm_LIST_Customer_Types>();
    }
    // This reads the table rather than the form, so it shows what was really saved. Ordering by ID
    // keeps an edited row in its old place and puts a new one last.
    QStringList stored() { return column(QStringLiteral("SELECT [Customer Type] FROM [LIST Customer Types] ORDER BY [Customer Type ID]")); }
};

TEST_P(RecordFormTest, AnEmptyTableOffersOnlyAdd)
{
    auto* f = openWith({});
    EXPECT_EQ(f->windowTitle(), "Maintain Customer Types");
    EXPECT_EQ(UiDriver::textOf(f, "lblLabels(0)"), "Customer Type:");
    EXPECT_EQ(status(f), "Record: 0 of 0");
    EXPECT_EQ(box(f, 0)->text(), "");
    // None of these has a row to work on. Each must do nothing, without a message, and leave the
    // label at 0 of 0.
    for (const char* b : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast", "cmdDelete", "cmdRefresh"})
        click(f, b);
    UiDriver::press(box(f, 0), Qt::Key_Down);
    EXPECT_EQ(status(f), "Record: 0 of 0");
    {
        MessageScript script;
        // Update is the exception: it answers with the blank-row message even though no add was
        // started.
        script.expect(kBlank, kBlankTitle, Messages::Icon::Information, Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    // Add on the empty table, then Cancel: still nothing, every button back.
    click(f, "cmdAdd");
    EXPECT_EQ(caption(f), "&Cancel");
    EXPECT_EQ(status(f), "Add record");
    click(f, "cmdAdd");
    EXPECT_EQ(caption(f), "&Add");
    EXPECT_EQ(status(f), "Record: 0 of 0");
    EXPECT_EQ(usable(f).size(), 9);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_P(RecordFormTest, ButtonsAndKeysMoveAndTheLabelFollows)
{
    auto* f = openWith({"Retail", "Wholesale", "Export", "Online"});
    EXPECT_EQ(status(f), "Record: 1 of 4");
    EXPECT_EQ(box(f, 0)->text(), "Retail");
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* label;
    };
    // The keys are sent to the text box, not to the window, so the form has to pick them up while
    // a box has the focus.
    QWidget* key = box(f, 0);
    // This returns a function that presses the key later, when the step's turn comes, so the key
    // and its modifiers are copied into it.
    auto keyPress = [key](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return [key, k, m] { UiDriver::press(key, k, m); }; };
    // The order matters, since each step starts from the row the one before it left. Ctrl+Page Up
    // reaches row 1, for example, so Ctrl+Shift+Down, which counts as plain Down, gives row 2 and
    // not row 4.
    const Step steps[] = {
        {"Next", [f] { click(f, "cmdNext"); }, "Record: 2 of 4"},
        {"Last", [f] { click(f, "cmdLast"); }, "Record: 4 of 4"},
        {"Next on the last row stays", [f] { click(f, "cmdNext"); }, "Record: 4 of 4"},
        {"First", [f] { click(f, "cmdFirst"); }, "Record: 1 of 4"},
        {"Previous on the first row stays", [f] { click(f, "cmdPrevious"); }, "Record: 1 of 4"},
        {"Down", keyPress(Qt::Key_Down), "Record: 2 of 4"},
        {"Page Down", keyPress(Qt::Key_PageDown), "Record: 3 of 4"},
        {"Up", keyPress(Qt::Key_Up), "Record: 2 of 4"},
        {"Ctrl+Down", keyPress(Qt::Key_Down, Qt::ControlModifier), "Record: 4 of 4"},
        {"Ctrl+Page Up", keyPress(Qt::Key_PageUp, Qt::ControlModifier), "Record: 1 of 4"},
        {"Ctrl+Shift+Down is not Ctrl alone", keyPress(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier), "Record: 2 of 4"},
        {"Ctrl+Page Down", keyPress(Qt::Key_PageDown, Qt::ControlModifier), "Record: 4 of 4"},
        {"Home", keyPress(Qt::Key_Home), "Record: 1 of 4"},
        {"End", keyPress(Qt::Key_End), "Record: 4 of 4"},
        {"Page Up", keyPress(Qt::Key_PageUp), "Record: 3 of 4"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(status(f), s.label) << s.what;
    }
    // The last step ends on row 3, so the box must show "Export": the text has to follow the moves
    // as well as the label.
    EXPECT_EQ(box(f, 0)->text(), "Export");
}

TEST_P(RecordFormTest, TheLabelShowsTheNegativePositionsOnTheWayPastTheEnds)
{
    auto* f = openWith({"Retail", "Wholesale"});
    QStringList seen;
    // Connected after the form's own handler, so it reads the label each move wrote.
    QObject::connect(f->adoPrimaryRS(), &Recordset::moveComplete, f, [&] { seen << status(f); });
    click(f, "cmdLast");
    click(f, "cmdNext");
    // Last gives one move. Next then goes past the end, where the label reads 0 of 2, and the form
    // steps back to row 2. Two clicks therefore give three moves.
    EXPECT_EQ(seen, (QStringList{"Record: 2 of 2", "Record: 0 of 2", "Record: 2 of 2"}));
    seen.clear();
    click(f, "cmdFirst");
    click(f, "cmdPrevious");
    // The same happens at the other end: First gives one move, and Previous steps before row 1 and
    // back again.
    EXPECT_EQ(seen, (QStringList{"Record: 1 of 2", "Record: 0 of 2", "Record: 1 of 2"}));
}

TEST_P(RecordFormTest, CancelGoesBackToTheRowCurrentWhenAddWasPressed)
{
    auto* f = openWith({"Retail", "Wholesale", "Export"});
    // Starting from row 2 lets the test tell a return to the earlier row from a plain jump to the
    // first.
    click(f, "cmdNext");
    click(f, "cmdAdd");
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(status(f), "Add record");
    EXPECT_EQ(box(f, 0)->text(), "");
    // While adding, only Delete and Refresh are off; the move buttons stay on, and using one saves
    // the new row.
    EXPECT_EQ(usable(f), (QStringList{"cmdAdd", "cmdUpdate", "cmdClose", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"}));
    type(f, 0, "Mail order");
    click(f, "cmdAdd");
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(caption(f), "&Add");
    EXPECT_EQ(status(f), "Record: 2 of 3");
    EXPECT_EQ(box(f, 0)->text(), "Wholesale");
    EXPECT_EQ(usable(f).size(), 9);
    // "Mail order" was typed but cancelled, so it must not reach the table.
    EXPECT_EQ(stored(), (QStringList{"Retail", "Wholesale", "Export"}));
}

TEST_P(RecordFormTest, UpdateSavesTheNewRowAsTypedAndShowsItLast)
{
    auto* f = openWith({"Retail", "Wholesale"});
    click(f, "cmdAdd");
    // The spaces on both sides must survive: the key is stored as typed, not trimmed.
    type(f, 0, "  Export ");
    click(f, "cmdUpdate");
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(caption(f), "&Add");
    EXPECT_EQ(status(f), "Record: 3 of 3");
    EXPECT_EQ(box(f, 0)->text(), "  Export ");
    EXPECT_EQ(usable(f).size(), 9);
    EXPECT_EQ(stored(), (QStringList{"Retail", "Wholesale", "  Export "}));
}

TEST_P(RecordFormTest, UpdateRefusesABlankOrSpacesOnlyKey)
{
    auto* f = openWith({"Retail"});
    click(f, "cmdAdd");
    // A key of nothing but spaces counts as blank, just like an empty one. The add stays open
    // through both refusals.
    for (const QString& key : {QString(), QStringLiteral("   ")}) {
        type(f, 0, key);
        MessageScript script;
        script.expect(kBlank, kBlankTitle, Messages::Icon::Information, Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(caption(f), "&Cancel");
    EXPECT_EQ(stored(), QStringList{"Retail"});
}

TEST_P(RecordFormTest, ADuplicateKeyEmptiesTheBoxAndKeepsAdding)
{
    auto* f = openWith({"Retail", "Wholesale"});
    click(f, "cmdAdd");
    type(f, 0, "Retail");
    {
        MessageScript script;
        script.expect(kDuplicate, "Information!", Messages::Icon::None, Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    // The form clears the duplicate itself, so the user starts from an empty box, still in add
    // mode.
    EXPECT_EQ(box(f, 0)->text(), "");
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(caption(f), "&Cancel");
    {
        // Update again at once: the box is blank now.
        MessageScript script;
        script.expect(kBlank, kBlankTitle);
        click(f, "cmdUpdate");
    }
    // The same add can still be finished after two refusals, without pressing Add again.
    type(f, 0, "Export");
    click(f, "cmdUpdate");
    EXPECT_EQ(stored(), (QStringList{"Retail", "Wholesale", "Export"}));
    EXPECT_EQ(status(f), "Record: 3 of 3");
}

TEST_P(RecordFormTest, EditingARowAndUpdatingSavesItInPlace)
{
    auto* f = openWith({"Retail", "Wholesale", "Export"});
    click(f, "cmdNext");
    // No add was started, so Update writes to the current row. The row keeps its ID, and "Trade"
    // stays in second place.
    type(f, 0, "Trade");
    click(f, "cmdUpdate");
    EXPECT_EQ(stored(), (QStringList{"Retail", "Trade", "Export"}));
    EXPECT_EQ(status(f), "Record: 2 of 3");
}

TEST_P(RecordFormTest, AMoveSavesThePendingChangeAndAFailedSaveStopsTheMove)
{
    auto* f = openWith({"Retail", "Wholesale", "Export"});
    click(f, "cmdNext");
    type(f, 0, "Trade");
    // Next saves "Trade" before it moves, with no Update in between.
    click(f, "cmdNext");
    EXPECT_EQ(stored(), (QStringList{"Retail", "Trade", "Export"}));
    EXPECT_EQ(status(f), "Record: 3 of 3");

    // "Retail" is already the first row's key, so saving row 3 with it breaks the table's unique
    // rule.
    type(f, 0, "Retail");
    {
        // The messages are captured rather than scripted because this text comes from the
        // database, and its wording may differ between backends. Only the word "unique" is looked
        // for, in either case.
        CapturedMessages messages;
        click(f, "cmdPrevious");
        // The test stops here when there is no message, since the next lines read the first one.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].title, Messages::programTitle());
        EXPECT_TRUE(messages.shown[0].text.contains("unique", Qt::CaseInsensitive)) << messages.shown[0].text.toStdString();
    }
    // A failed save cancels the move: the form stays on row 3 with the typed text still in the box
    // and the table unchanged.
    EXPECT_EQ(status(f), "Record: 3 of 3");
    EXPECT_EQ(box(f, 0)->text(), "Retail");
    EXPECT_EQ(stored(), (QStringList{"Retail", "Trade", "Export"}));
}

TEST_P(RecordFormTest, AddTypeAndMoveSavesTheRowButStaysInAddMode)
{
    auto* f = openWith({"Retail", "Wholesale"});
    click(f, "cmdAdd");
    type(f, 0, "Export");
    // Moving away stores the new row, as it would store an edit, but does not end the add: the
    // button still reads Cancel.
    click(f, "cmdFirst");
    EXPECT_EQ(stored(), (QStringList{"Retail", "Wholesale", "Export"}));
    EXPECT_EQ(caption(f), "&Cancel");
    EXPECT_TRUE(f->isAdding());
    // Keys stay ignored until Cancel, which returns to the row current at Add.
    UiDriver::press(box(f, 0), Qt::Key_Down);
    // First had moved to row 1, and the ignored Down key leaves it there. The count is 3 because
    // the new row is already stored.
    EXPECT_EQ(status(f), "Record: 1 of 3");
    click(f, "cmdAdd");
    EXPECT_EQ(box(f, 0)->text(), "Retail");
}

TEST_P(RecordFormTest, DeleteRemovesTheRowAndTheLastOneLeavesAnEmptyForm)
{
    auto* f = openWith({"Retail", "Wholesale", "Export"});
    click(f, "cmdNext");
    // This window deletes without asking, unlike the payment terms and the generic list. The
    // following row takes the freed place, so "Export" becomes row 2 of 2.
    click(f, "cmdDelete");
    EXPECT_EQ(stored(), (QStringList{"Retail", "Export"}));
    EXPECT_EQ(box(f, 0)->text(), "Export");
    EXPECT_EQ(status(f), "Record: 2 of 2");
    // Deleting the row at the end shows the one before it.
    click(f, "cmdDelete");
    EXPECT_EQ(box(f, 0)->text(), "Retail");
    EXPECT_EQ(status(f), "Record: 1 of 1");
    click(f, "cmdDelete");
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(box(f, 0)->text(), "");
    // Deleting the last row turns off Update, Delete and Refresh. A table that was empty from the
    // start has all nine buttons usable after an Add and a Cancel, so the two empty states differ.
    EXPECT_EQ(usable(f), (QStringList{"cmdAdd", "cmdClose", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"}));
    click(f, "cmdAdd");
    // Add has to turn Update back on, or the first new row could not be saved. After that save all
    // nine buttons are usable again.
    EXPECT_TRUE(button(f, "cmdUpdate")->isEnabled());
    type(f, 0, "Online");
    click(f, "cmdUpdate");
    EXPECT_EQ(usable(f).size(), 9);
    EXPECT_EQ(stored(), QStringList{"Online"});
}

TEST_P(RecordFormTest, DeleteIsRefusedWhileAChangeIsPending)
{
    auto* f = openWith({"Retail", "Wholesale"});
    // The typed text is not saved yet. Delete must neither remove the row nor store "Trade", so
    // the table stays as it was.
    type(f, 0, "Trade");
    {
        MessageScript script;
        script.expect("Must update or refresh record before deleting.", "Delete Error.", Messages::Icon::Critical, Messages::Buttons::Ok);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(stored(), (QStringList{"Retail", "Wholesale"}));
}

TEST_P(RecordFormTest, RefreshDropsThePendingChangeAndReadsOtherUsersChanges)
{
    auto* f = openWith({"Retail", "Wholesale", "Export"});
    click(f, "cmdNext");
    type(f, 0, "Trade");
    auto other = company_->openSecondConnection();
    // The other user changes row 3 while the form has an unsaved change on row 2, and adds a
    // fourth row.
    other->exec("UPDATE [LIST Customer Types] SET [Customer Type] = 'Export Ltd' WHERE [Customer Type] = 'Export'");
    other->exec("INSERT INTO [LIST Customer Types] ([Customer Type]) VALUES ('Online')");
    {
        MessageScript script; // it asks before dropping what was typed
        script.expect(RecordForm::kRefreshDrops, "Confirmation", Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        click(f, "cmdRefresh");
    }
    EXPECT_EQ(box(f, 0)->text(), "Wholesale");
    // The position is kept at row 2 and the count rises to 4, so here Refresh reads the whole list
    // again and not just the current row.
    EXPECT_EQ(status(f), "Record: 2 of 4");
    click(f, "cmdNext");
    EXPECT_EQ(box(f, 0)->text(), "Export Ltd");
    EXPECT_EQ(stored(), (QStringList{"Retail", "Wholesale", "Export Ltd", "Online"}));
}

TEST_P(RecordFormTest, KeysAreIgnoredWhileAddingAndEscClosesOtherwise)
{
    auto* f = openWith({"Retail", "Wholesale"});
    // A QPointer turns null when its object is deleted, so it shows whether the window is really
    // gone without touching freed memory.
    QPointer<QWidget> alive(f);
    click(f, "cmdAdd");
    UiDriver::press(box(f, 0), Qt::Key_Escape);
    // Any deletion still waiting is carried out first; otherwise the window would look alive even
    // if Esc had closed it.
    UiDriver::processDeferredDeletes();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(f->isVisible());
    // Cancelling the add makes the keys work again, so the same Esc now closes the window.
    click(f, "cmdAdd");
    UiDriver::press(box(f, 0), Qt::Key_Escape);
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(alive);
}

// Closing a window with a change asks "Save changes?": Yes saves it as Update does, No drops it, Cancel
// keeps the window open with it. Closing every window at once drops it without a question, and a window
// without changes (or with a new row nobody typed into) closes without one.
TEST_P(RecordFormTest, ClosingWithAChangeAsksToSaveIt)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> change;
        std::optional<Messages::Answer> answer; // none: no question
        // This is the value given to gClosingAllForms for the click on Close.
        bool closingAll;
        bool stays;
        // These are the expected table contents after the click, in ID order.
        QStringList stored;
    };
    const auto edit = [](QWidget* f) { type(f, 0, "Trade"); };
    const auto add = [](QWidget* f) {
        click(f, "cmdAdd");
        type(f, 0, "Export");
    };
    // Both kinds of change meet the question, then come the cases that must close without one.
    // Only the cancelled edit leaves the window open, and only Yes changes the table.
    const QList<Case> cases{
        {"edit, yes", edit, Messages::Answer::Yes, false, false, {"Trade", "Wholesale"}},
        {"edit, no", edit, Messages::Answer::No, false, false, {"Retail", "Wholesale"}},
        {"edit, cancel", edit, Messages::Answer::Cancel, false, true, {"Retail", "Wholesale"}},
        {"new row, yes", add, Messages::Answer::Yes, false, false, {"Retail", "Wholesale", "Export"}},
        {"new row, no", add, Messages::Answer::No, false, false, {"Retail", "Wholesale"}},
        {"edit, closing all", edit, std::nullopt, true, false, {"Retail", "Wholesale"}},
        {"no change", [](QWidget*) {}, std::nullopt, false, false, {"Retail", "Wholesale"}},
        {"empty new row", [](QWidget* f) { click(f, "cmdAdd"); }, std::nullopt, false, false, {"Retail", "Wholesale"}},
    };
    insert(QStringLiteral("LIST Customer Types"), QStringLiteral("Customer Type"), {"Retail", "Wholesale"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two rows. An edited row is renamed back rather than
        // replaced, so "Retail" keeps its ID and stays first; the next statement removes any row a
        // case added.
        db().exec(QStringLiteral("UPDATE [LIST Customer Types] SET [Customer Type] = 'Retail' WHERE [Customer Type] = 'Trade'"));
        db().exec(QStringLiteral("DELETE FROM [LIST Customer Types] WHERE [Customer Type] NOT IN ('Retail', 'Wholesale')"));
        auto* f = open<frm_LIST_Customer_Types>();
        QPointer<QWidget> alive(f);
        c.change(f);
        {
            MessageScript script;
            // With no answer given, nothing is scripted, as no question may appear in that case.
            if (c.answer)
                script.expect(QStringLiteral("Save changes?"), QString(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                              *c.answer);
            // The flag is global, so it is set only around the click. Left on, it would keep the
            // question from appearing in the cases that follow.
            gClosingAllForms = c.closingAll;
            click(f, "cmdClose");
            gClosingAllForms = false;
        }
        UiDriver::processDeferredDeletes();
        EXPECT_EQ(bool(alive), c.stays);
        EXPECT_EQ(stored(), c.stored);
        // Only the cancelled close gets here. The window still holds its change, so it is closed
        // with the flag set, which drops "Trade" without a second question and lets the next case
        // open a new one.
        if (alive) {
            EXPECT_EQ(box(f, 0)->text(), "Trade"); // the change is still there
            gClosingAllForms = true;
            closeForm(f);
            gClosingAllForms = false;
        }
    }
    // The next opening reads afresh.
    auto* again = open<frm_LIST_Customer_Types>();
    EXPECT_EQ(box(again, 0)->text(), "Retail");
    // The last case closed its window in the middle of an add, and the new one must not take over
    // that mode.
    EXPECT_EQ(caption(again), "&Add");
}

// A change the database refuses keeps the window open with it after Yes.
TEST_P(RecordFormTest, AFailedSaveOnClosingKeepsTheWindowOpen)
{
    auto* f = openWith({"Retail", "Wholesale"});
    QPointer<QWidget> alive(f);
    // This gives row 1 the key of row 2, so the save asked for on closing cannot succeed.
    type(f, 0, "Wholesale");
    {
        MessageScript script;
        script.expect(QStringLiteral("Save changes?"), QString(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Yes);
        // The second message follows from the Yes: the save finds the duplicate and reports it as
        // Update would, and the close is called off.
        script.expect(kDuplicate, QStringLiteral("Information!"));
        click(f, "cmdClose");
    }
    UiDriver::processDeferredDeletes();
    ASSERT_TRUE(alive);
    EXPECT_EQ(stored(), (QStringList{"Retail", "Wholesale"}));
}

TEST_P(RecordFormTest, TheKeyBoxTakesTwentyCharacters)
{
    auto* f = openWith({});
    click(f, "cmdAdd");
    // The text goes in as typing rather than being set directly, so the box's limit applies: of 21
    // characters the last is dropped and 20 remain.
    UiDriver::typeInto(box(f, 0), QString(21, QLatin1Char('x')));
    EXPECT_EQ(box(f, 0)->text(), QString(20, QLatin1Char('x')));
}

} // namespace

// Tests written with TEST_P run only for a suite that is instantiated with parameters, so a new
// fixture of this kind needs a line like this too.
TORVIK_ON_EVERY_BACKEND(RecordFormTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/KeyFilters.h"
#include "common/Primary_FunctionForms.h"
#include "support/UiDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Checks which characters reach a line edit or combo box once a character set is installed on it,
// by typing, paste, input method or drop. The first two tests call plain functions with literal
// codes; the others send events to real widgets and compare the text left in them. Within a test
// the expected texts often build on one another, so a step can't be moved or dropped alone. Keys
// sent to the focus widget need an active window, which ComboWindow sets up for the tests that use
// it.
TEST(KeyFiltersTest, FilterKeyAsciiPassesOnlyTheAllowedCharacters)
{
    struct Case {
        int key;
        const char* allowed;
        bool passes;
    };
    // Backspace passes even with no characters allowed, while '0' does not, so an empty set means
    // no characters rather than no filter. Code 0 is refused as well.
    const Case cases[] = {
        {'5', "0123456789.", true},
        {'.', "0123456789.", true},
        {'a', "0123456789.", false},
        {'-', "0123456789.", false},
        {13, "0123456789.", false}, // Enter
        {8, "0123456789.", true},   // Backspace
        {9, "0123456789.", true},   // Tab
        {8, "", true},
        {'0', "", false},
        {0, "0123456789.", false},
        {'a', "ABC", true}, // letters in either case
        {'B', "abc", true},
        {'d', "abc", false},
        {' ', "0123456789./() -", true},
        {'(', "0123456789-)(/.", true},
        {'+', "0123456789./() -", false},
        {'$', "$.1234567890", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Primary_Function::FilterKeyAscii(c.key, QString::fromLatin1(c.allowed)), c.passes)
            << "key " << c.key << " in \"" << c.allowed << "\"";
}

TEST(KeyFiltersTest, IsIgnoredGridErrorKnowsThreeCodes)
{
    for (int code : {6153, 7007, 7011})
        EXPECT_TRUE(Primary_Function::IsIgnoredGridError(code)) << code;
    // The neighbours 6152 and 7008 show that the codes are matched one by one: 7008 lies between
    // 7007 and 7011 and is still not ignored.
    for (int code : {6152, 7008, 0, -1})
        EXPECT_FALSE(Primary_Function::IsIgnoredGridError(code)) << code;
}

TEST(KeyFiltersTest, ABoxTakesOnlyItsCharacters)
{
    QLineEdit box;
    KeyFilters::install(&box, KeyFilters::amount());
    UiDriver::typeInto(&box, QStringLiteral("12a.-5x"));
    // Of "12a.-5x" the a, the minus and the x are dropped one at a time and the rest still goes
    // in.
    EXPECT_EQ(box.text(), "12.5");

    // Keys that move, delete or finish pass.
    UiDriver::press(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12.");
    UiDriver::press(&box, Qt::Key_Home);
    UiDriver::press(&box, Qt::Key_Delete);
    // Home puts the cursor before the 1, so Delete takes that digit and "12." becomes "2.".
    EXPECT_EQ(box.text(), "2.");
    // Return has to get through to the line edit for this signal, although FilterKeyAscii refuses
    // code 13. The spy must exist before the key is pressed.
    QSignalSpy returned(&box, &QLineEdit::returnPressed);
    UiDriver::press(&box, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    // Non-ASCII characters are refused like any other.
    UiDriver::typeInto(&box, QStringLiteral("\u00e97"));
    // The cursor still stands at the start after Home and Delete, so the 7 lands in front of "2.".
    EXPECT_EQ(box.text(), "72.");
}

TEST(KeyFiltersTest, LettersPassInEitherCaseAndPastesAreChecked)
{
    QLineEdit box;
    KeyFilters::install(&box, QStringLiteral("abc"));
    UiDriver::typeInto(&box, QStringLiteral("aBcD"));
    // The D is refused, and the letters that pass keep the case they were typed in.
    EXPECT_EQ(box.text(), "aBc");

    QApplication::clipboard()->setText(QStringLiteral("cab"));
    UiDriver::press(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "aBccab");
    QApplication::clipboard()->setText(QStringLiteral("bad!"));
    UiDriver::press(&box, Qt::Key_V, Qt::ControlModifier);
    // A paste is taken whole or not at all: the b and the a of "bad!" are allowed, but its d and
    // its exclamation mark keep all four characters out.
    EXPECT_EQ(box.text(), "aBccab");

    // Installing again changes the set rather than stacking filters.
    KeyFilters::Filter* f = KeyFilters::install(&box, KeyFilters::wholeNumber());
    EXPECT_EQ(KeyFilters::filterOf(&box), f);
    UiDriver::typeInto(&box, QStringLiteral("a1."));
    // Only the 1 of "a1." goes in. The a passed under the former set, so its refusal shows that
    // set is gone; the 1 would have been refused by it.
    EXPECT_EQ(box.text(), "aBccab1");
    KeyFilters::remove(&box);
    UiDriver::typeInto(&box, QStringLiteral("z"));
    EXPECT_EQ(box.text(), "aBccab1z");
}

TEST(KeyFiltersTest, AnEditableComboBoxIsFilteredInItsLineEdit)
{
    QComboBox combo;
    combo.setEditable(true);
    KeyFilters::install(&combo, KeyFilters::phone());
    UiDriver::typeInto(&combo, QStringLiteral("(555) 12x3-4"));
    EXPECT_EQ(combo.currentText(), "(555) 123-4");
}

namespace {

// A window with a filtered editable combo box and a box after it, shown and active, so that the keys go
// where the keyboard sends them: to the widget that has the focus, the combo box itself.
class ComboWindow {
public:
    // The flag chooses which of the two widgets is handed to install, so that a test can show both
    // ways lead to the same filtering.
    explicit ComboWindow(bool byLineEdit = false)
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")});
        // The first entry added to an empty combo box becomes the current one, so the choice and
        // the text are cleared to let each test start from an empty box.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        next = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(next);
        // This has to follow setEditable, since a combo box has no line edit before it is
        // editable.
        KeyFilters::install(byLineEdit ? static_cast<QWidget*>(combo->lineEdit()) : combo, KeyFilters::wholeNumber());
        // A constructor can't use a fatal assertion, so a failure here is recorded and the test
        // goes on. The window must be active before the focus is set, or keys() would not return
        // the combo box.
        EXPECT_TRUE(UiDriver::showActive(&window));
        combo->setFocus(Qt::TabFocusReason);
    }

    // The widget the keyboard's keys go to.
    static QWidget* keys() { return QApplication::focusWidget(); }

    // Held by value, it owns the combo box and the line edit below, which are its children and are
    // deleted with it.
    QWidget window;
    QComboBox* combo = nullptr;
    QLineEdit* next = nullptr;
};

} // namespace

TEST(KeyFiltersTest, AComboBoxTakesOnlyItsCharactersWhereverTheKeysArrive)
{
    // Two places to install and two targets for the keys make four combinations, each of which
    // must leave the same text.
    for (const bool byLineEdit : {false, true}) {
        SCOPED_TRACE(byLineEdit ? "installed on the line edit" : "installed on the combo box");
        ComboWindow w(byLineEdit);
        ASSERT_EQ(ComboWindow::keys(), w.combo) << "the keyboard's keys go to the combo box";
        EXPECT_EQ(KeyFilters::filterOf(w.combo), KeyFilters::filterOf(w.combo->lineEdit()));
        // As the keyboard sends them, to the combo box, and as a test sends them, to its line edit.
        for (QWidget* target : {static_cast<QWidget*>(w.combo), static_cast<QWidget*>(w.combo->lineEdit())}) {
            // Emptied for each target, as the digits of the one before would otherwise stay in
            // front of "123".
            w.combo->setEditText(QString());
            QTest::keyClicks(target, QStringLiteral("1x2-a.3"));
            EXPECT_EQ(w.combo->currentText(), "123") << target->metaObject()->className();
        }
    }
}

TEST(KeyFiltersTest, AComboBoxStillTakesTheKeysThatTypeNoCharacter)
{
    ComboWindow w;
    QTest::keyClicks(ComboWindow::keys(), QStringLiteral("456"));
    QTest::keyClick(ComboWindow::keys(), Qt::Key_Backspace);
    EXPECT_EQ(w.combo->currentText(), "45");
    QTest::keyClick(ComboWindow::keys(), Qt::Key_Left);
    QTest::keyClick(ComboWindow::keys(), Qt::Key_Delete);
    // Left moves the cursor between the 4 and the 5, so Delete takes the 5.
    EXPECT_EQ(w.combo->currentText(), "4");
    // Select all by its shortcut, then a digit types over it.
    QTest::keyClick(ComboWindow::keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ComboWindow::keys(), QStringLiteral("7"));
    // Without the selection the digit would have been added to the 4, giving "47".
    EXPECT_EQ(w.combo->currentText(), "7");
    // The arrows go through the entries.
    w.combo->setCurrentIndex(0);
    QTest::keyClick(ComboWindow::keys(), Qt::Key_Down);
    EXPECT_EQ(w.combo->currentText(), "20");
    // F4 drops the list; Esc closes it.
    QTest::keyClick(ComboWindow::keys(), Qt::Key_F4);
    // The list may take a moment to appear, so its state is waited for. While it is open, Esc is
    // sent to the list's view rather than to the combo box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.combo->view()->isVisible(); }));
    QTest::keyClick(w.combo->view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.combo->view()->isVisible(); }));
    // Tab leaves it.
    w.combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ComboWindow::keys(), Qt::Key_Tab);
    EXPECT_TRUE(w.next->hasFocus());
}

TEST(KeyFiltersTest, AComboBoxTakesAPasteOnlyOfItsCharacters)
{
    ComboWindow w;
    struct Case {
        const char* clipboard;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    };
    // The rows run in order on one box: "12" goes in, "3a" is refused whole, "45" is added to make
    // "1245", and "-6" changes nothing.
    const Case cases[] = {
        {"12", Qt::Key_V, Qt::ControlModifier, "12"},
        {"3a", Qt::Key_V, Qt::ControlModifier, "12"},
        {"45", Qt::Key_Insert, Qt::ShiftModifier, "1245"},
        {"-6", Qt::Key_Insert, Qt::ShiftModifier, "1245"},
    };
    for (const Case& c : cases) {
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        QTest::keyClick(ComboWindow::keys(), c.key, c.modifiers);
        EXPECT_EQ(w.combo->currentText(), QString::fromLatin1(c.shown)) << "pasting " << c.clipboard;
    }
}

TEST(KeyFiltersTest, AnInputMethodsOrADropsTextIsCheckedToo)
{
    ComboWindow w;
    struct Case {
        const char* text;
        const char* shown;
    };
    // The second commit is refused whole, its 3 included, so the box keeps the "12" of the first.
    for (const Case& c : {Case{"12", "12"}, Case{"3z", "12"}}) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromLatin1(c.text));
        QApplication::sendEvent(ComboWindow::keys(), &commit);
        EXPECT_EQ(w.combo->currentText(), QString::fromLatin1(c.shown)) << "committed " << c.text;
    }
    QLineEdit* edit = w.combo->lineEdit();
    // The refused text must come first: the box still holds "12" from the commits above, and the
    // check on acceptance takes any other text as a sign that the drop went in.
    for (const Case& c : {Case{"b9", "12"}, Case{"9", "129"}}) {
        edit->setCursorPosition(edit->text().size());
        // The drag and drop events only point to this data, so it has to outlive all three of
        // them.
        QMimeData data;
        data.setText(QString::fromLatin1(c.text));
        // A drag over the box's end, then the drop.
        const QPoint at(edit->rect().right() - 2, edit->rect().center().y());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        EXPECT_EQ(w.combo->currentText(), QString::fromLatin1(c.shown)) << "dropped " << c.text;
        // A drop refused is not taken: the place it was dragged from keeps its text.
        EXPECT_EQ(drop.isAccepted(), w.combo->currentText() != QStringLiteral("12")) << "dropped " << c.text;
    }
}

TEST(KeyFiltersTest, AComboBoxJudgedWhenLeftTakesEveryKeyWhereverTheyArrive)
{
    ComboWindow w;
    // Set through the line edit and read through the combo box: both names lead to one filter.
    // While it is set, the minus and the e pass, though the set has neither.
    KeyFilters::setJudgedWhenLeft(w.combo->lineEdit(), true);
    EXPECT_TRUE(KeyFilters::isJudgedWhenLeft(w.combo));
    QTest::keyClicks(ComboWindow::keys(), QStringLiteral("-1e2"));
    EXPECT_EQ(w.combo->currentText(), "-1e2");
    KeyFilters::setJudgedWhenLeft(w.combo, false);
    QTest::keyClicks(ComboWindow::keys(), QStringLiteral("x3"));
    // With the setting off the set applies to each key again: the x is refused and the 3 added.
    // What was let in before stays.
    EXPECT_EQ(w.combo->currentText(), "-1e23");
    KeyFilters::remove(w.combo->lineEdit());
    EXPECT_EQ(KeyFilters::filterOf(w.combo), nullptr);
    QTest::keyClicks(ComboWindow::keys(), QStringLiteral("y"));
    EXPECT_EQ(w.combo->currentText(), "-1e23y");
}

TEST(KeyFiltersTest, AComboBoxMadeEditableAfterItsFilterIsFilteredInItsLineEditToo)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    layout->addWidget(combo);
    KeyFilters::install(combo, KeyFilters::wholeNumber());
    ASSERT_TRUE(UiDriver::showActive(&window));
    combo->setFocus(Qt::TabFocusReason);
    // Not editable, its letters pick entries.
    QTest::keyClicks(combo, QStringLiteral("b"));
    // The b is not in the installed set, yet it chooses "Beta": a box that can't be edited keeps
    // its own use of letters.
    EXPECT_EQ(combo->currentText(), "Beta");
    combo->setEditable(true);
    combo->clearFocus();
    combo->setFocus(Qt::TabFocusReason);
    combo->setEditText(QString());
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("4b"));
    QTest::keyClicks(combo, QStringLiteral("c2"));
    // The line edit gives the 4 and the combo box the 2, while the b and the c are refused, so the
    // filter installed before there was a line edit covers both.
    EXPECT_EQ(combo->currentText(), "42");
}

// A list whose value is chosen, never typed (no characters allowed), takes a key as the toolkit's lists
// do: the next entry the letter begins, the same letter again the one after it, letters typed quickly
// the entry they begin, a pause a new start; what no entry begins chooses nothing. Each choice is a pick,
// as a click in the list is.
TEST(KeyFiltersTest, AListThatTakesNoTypingChoosesTheEntryTheLettersBegin)
{
    struct Case {
        const char* name;
        QStringList bursts; // each typed quickly, with a pause between them
        QString shown;
    };
    // In "ser" the s alone chooses "Sales" and the e moves on to "Service". In "xs" the x is still
    // remembered, so the s does not choose "Sales"; after a pause it is forgotten and the m finds
    // "Misc".
    const Case cases[] = {
        {"a letter", {"s"}, "Sales"},
        {"the same letter again", {"ss"}, "Service"},
        {"the letter after a pause", {"s", "s"}, "Service"},
        {"letters spelling an entry", {"ser"}, "Service"},
        {"a digit", {"2"}, "2/10 Net 30"},
        {"what no entry begins", {"xs"}, ""},
        {"a new start after a pause", {"xs", "m"}, "Misc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QComboBox(&window);
        list->setEditable(true);
        list->addItems({QStringLiteral("Sales"), QStringLiteral("Service"), QStringLiteral("Misc"), QStringLiteral("2/10 Net 30")});
        list->setCurrentIndex(-1);
        list->setEditText(QString());
        layout->addWidget(list);
        KeyFilters::install(list, QString());
        ASSERT_TRUE(UiDriver::showActive(&window));
        list->setFocus(Qt::TabFocusReason);
        QSignalSpy picked(list, &QComboBox::activated);
        for (int i = 0; i < c.bursts.size(); ++i) {
            // The wait is 50 ms longer than the interval within which the toolkit counts keys as
            // typed together, so the next burst is a new start.
            if (i > 0)
                QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClicks(QApplication::focusWidget(), c.bursts[i]);
        }
        EXPECT_EQ(list->currentText(), c.shown);
        EXPECT_EQ(picked.isEmpty(), c.shown.isEmpty());
        if (!picked.isEmpty()) {
            // One burst can pick more than once, as "ss" picks entry 0 and then entry 1, so the
            // last pick is the one that must match the box.
            EXPECT_EQ(picked.last().at(0).toInt(), list->currentIndex());
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/NavigationKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

using NavigationKeys::Move;

// Pins how keys turn into moves between records and from where they may do so. A key with its
// modifiers becomes a Move through moveFor, run calls the action for that move, and windowKey adds
// Escape for closing and heeds the widget that has the focus. rowFor turns a move into a row
// number, and the last test builds the button bar in both looks. Each test sets up its own data,
// and several run a table of cases whose failure text identifies the case.
TEST(NavigationKeysTest, KeysAndModifiersOnATable)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Empty for a key that is no move at all, which differs from a move that leads nowhere.
        std::optional<Move> move;
    } cases[] = {
        {Qt::Key_Home, none, Move::First},
        {Qt::Key_End, none, Move::Last},
        {Qt::Key_Up, none, Move::Previous},
        {Qt::Key_PageUp, none, Move::Previous},
        {Qt::Key_Down, none, Move::Next},
        {Qt::Key_PageDown, none, Move::Next},
        {Qt::Key_Up, Qt::ControlModifier, Move::First},
        {Qt::Key_PageDown, Qt::ControlModifier, Move::Last},
        // Arrow keys carry the keypad flag on some platforms: Ctrl still counts alone.
        {Qt::Key_Down, Qt::ControlModifier | Qt::KeypadModifier, Move::Last},
        {Qt::Key_Up, Qt::KeypadModifier, Move::Previous},
        // Ctrl with another modifier is no Ctrl move.
        {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, Move::Previous},
        {Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, Move::Next},
        {Qt::Key_Escape, none, std::nullopt},
        {Qt::Key_Left, none, std::nullopt},
        {Qt::Key_A, Qt::ControlModifier, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationKeys::moveFor(c.key, c.modifiers), c.move) << "key " << c.key << " modifiers " << int(c.modifiers);
}

TEST(NavigationKeysTest, RunCallsTheActionOfTheMoveOnly)
{
    QStringList calls;
    // The callbacks are given by position: first, previous, next, last. Reordering the members
    // would still compile and show only in the names recorded.
    const NavigationKeys::Actions actions{[&] { calls << "first"; }, [&] { calls << "previous"; }, [&] { calls << "next"; },
                                          [&] { calls << "last"; }};
    EXPECT_TRUE(NavigationKeys::run(Qt::Key_End, Qt::NoModifier, actions));
    EXPECT_TRUE(NavigationKeys::run(Qt::Key_PageUp, Qt::NoModifier, actions));
    // False tells the caller that the key was not taken, and no action runs for it.
    EXPECT_FALSE(NavigationKeys::run(Qt::Key_Return, Qt::NoModifier, actions));
    // Comparing the whole list also rules out a second action being called for one key.
    EXPECT_EQ(calls, (QStringList{"last", "previous"}));
    // A window without an action for a move takes the key and does nothing.
    EXPECT_TRUE(NavigationKeys::run(Qt::Key_Home, Qt::NoModifier, {}));
}

TEST(NavigationKeysTest, EscapeClosesAndTheMoveKeysMoveInARecordWindow)
{
    QStringList calls;
    // actionsFor spreads one function over the four actions, each passing its own Move; the number
    // is recorded as text so that it fits in one list with "close".
    const NavigationKeys::Actions actions = NavigationKeys::actionsFor([&](Move m) { calls << QString::number(int(m)); });
    const auto close = [&] { calls << "close"; };
    // The null focus stands for the window itself, a place from which the move keys work.
    EXPECT_TRUE(NavigationKeys::windowKey(Qt::Key_Escape, Qt::NoModifier, nullptr, close, actions));
    EXPECT_TRUE(NavigationKeys::windowKey(Qt::Key_Down, Qt::ControlModifier, nullptr, close, actions));
    EXPECT_TRUE(NavigationKeys::windowKey(Qt::Key_Up, Qt::NoModifier, nullptr, close, actions));
    EXPECT_FALSE(NavigationKeys::windowKey(Qt::Key_Tab, Qt::NoModifier, nullptr, close, actions));
    EXPECT_EQ(calls, (QStringList{"close", QString::number(int(Move::Last)), QString::number(int(Move::Previous))}));
}

// The move keys move records only from a place where nothing is typed; a box or a cell that takes typing
// keeps them, and Escape still closes from there.
TEST(NavigationKeysTest, TheMoveKeysMoveRecordsOnlyFromAPlaceWhereNothingIsTyped)
{
    QWidget window;
    auto* readOnly = new QLineEdit(&window);
    // The same class appears below without this setting and with the opposite result, so it is the
    // read-only state that decides, not the type of the box.
    readOnly->setReadOnly(true);
    auto* readOnlyDate = new QDateEdit(&window);
    readOnlyDate->setReadOnly(true);
    auto* editable = new QComboBox(&window);
    editable->setEditable(true);
    // Both tables share this model, so they differ only in their edit triggers: one keeps the
    // defaults of QTableView, which let a cell open, and the other has none.
    QStandardItemModel model(2, 2);
    auto* lines = new QTableView(&window);
    lines->setModel(&model);
    auto* list = new QTableView(&window);
    list->setModel(&model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A check box lets the keys move records when it stands in the window, but not when it is a
    // child of the grid's viewport, as a cell's editor is. This case fails if only the widget's
    // class is looked at.
    auto* cellCheck = new QCheckBox(lines->viewport());
    const struct {
        const char* place;
        QWidget* focus;
        bool moves;
    } cases[] = {
        {"the window itself", nullptr, true},
        {"a button", new QPushButton(&window), true},
        {"a check box", new QCheckBox(&window), true},
        {"a read-only box", readOnly, true},
        {"a read-only date", readOnlyDate, true},
        {"a grid whose cells do not open", list, true},
        {"a text box", new QLineEdit(&window), false},
        {"a list", new QComboBox(&window), false},
        {"a list typed into", editable, false},
        {"its line edit", editable->lineEdit(), false},
        {"a number box", new QSpinBox(&window), false},
        {"a date box", new QDateEdit(&window), false},
        {"a box of several lines", new QPlainTextEdit(&window), false},
        {"a grid of lines", lines, false},
        {"a cell's editor", cellCheck, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NavigationKeys::movesRecordsFrom(c.focus), c.moves) << c.place;
        // Fresh for each case, so the counts below belong to one place only.
        QStringList calls;
        const NavigationKeys::Actions actions = NavigationKeys::actionsFor([&](Move) { calls << "move"; });
        const auto close = [&] { calls << "close"; };
        for (const int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
            EXPECT_EQ(NavigationKeys::windowKey(key, Qt::NoModifier, c.focus, close, actions), c.moves) << c.place << " key " << key;
        EXPECT_TRUE(NavigationKeys::windowKey(Qt::Key_Escape, Qt::NoModifier, c.focus, close, actions)) << c.place;
        // Six move keys were sent, so a place that moves records gives 6 calls and one that keeps
        // its keys gives 0. Escape must not add to them.
        EXPECT_EQ(calls.count(QStringLiteral("move")), c.moves ? 6 : 0) << c.place;
        EXPECT_EQ(calls.count(QStringLiteral("close")), 1) << c.place;
    }
}

TEST(NavigationKeysTest, RowMovesStayInsideTheList)
{
    const struct {
        Move move;
        // Rows count from 0 and a current of -1 means no row is current. With 5 rows, Last gives 4
        // and Next from 4 stays at 4, while both Next and Previous from -1 give 0 and not a row
        // outside the list.
        int current, count, row;
    } cases[] = {
        {Move::First, 3, 5, 0},    {Move::Last, 0, 5, 4},  {Move::Next, 1, 5, 2},      {Move::Previous, 3, 5, 2}, {Move::Next, 4, 5, 4},
        {Move::Previous, 0, 5, 0}, {Move::Next, -1, 5, 0}, {Move::Previous, -1, 5, 0}, {Move::Next, 0, 1, 0},     {Move::Last, -1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationKeys::rowFor(c.move, c.current, c.count), c.row)
            << "move " << int(c.move) << " from " << c.current << " of " << c.count;
}

TEST(NavigationKeysTest, TheBarKeepsItsNamesAndCaptionsInEitherLook)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    // Built without naming a look or a status, the bar has captions and the status label.
    const NavigationKeys::Bar captions = NavigationKeys::Bar::build(&window, row);
    QStringList names, texts;
    // Walking the layout checks the order of the widgets as well as their presence. Each item is
    // used as a widget without a null check, so the bar may put no spacer or nested layout in this
    // row.
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        names << w->objectName();
        if (auto* b = qobject_cast<QPushButton*>(w))
            texts << b->text();
    }
    EXPECT_EQ(names, (QStringList{"cmdFirst", "cmdPrevious", "lblStatus", "cmdNext", "cmdLast"}));
    // Four captions for five names, since the status label is no button and is skipped above.
    EXPECT_EQ(texts, (QStringList{"|<", "<", ">", ">|"}));
    EXPECT_EQ(captions.status->objectName(), "lblStatus");
    // An auto-default button in a dialog can be pressed by Enter, which would then move to another
    // record.
    for (QPushButton* b : captions.buttons())
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();

    QWidget other;
    auto* otherRow = new QHBoxLayout(&other);
    const NavigationKeys::Bar arrows = NavigationKeys::Bar::build(&other, otherRow, NavigationKeys::Bar::Look::Arrows,
                                                                  NavigationKeys::Bar::Status::None);
    // Four items, not five: the label is left out of the layout, not merely hidden, and the status
    // pointer is null, so callers must check it before use.
    EXPECT_EQ(otherRow->count(), 4);
    EXPECT_EQ(arrows.status, nullptr);
    for (QPushButton* b : arrows.buttons()) {
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
    }

    QStringList clicked;
    // Previous and last are left empty. All four buttons are clicked below, and those two must do
    // nothing, leaving only "first" and "next" recorded.
    arrows.connect(&other, {[&] { clicked << "first"; }, {}, [&] { clicked << "next"; }, {}});
    for (QPushButton* b : arrows.buttons())
        b->click();
    EXPECT_EQ(clicked, (QStringList{"first", "next"}));
}

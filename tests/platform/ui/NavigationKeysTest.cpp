#include "platform/ui/NavigationKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

using NavigationKeys::Move;

TEST(NavigationKeysTest, KeysAndModifiersOnATable)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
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
    const NavigationKeys::Actions actions{[&] { calls << "first"; }, [&] { calls << "previous"; }, [&] { calls << "next"; },
                                          [&] { calls << "last"; }};
    EXPECT_TRUE(NavigationKeys::run(Qt::Key_End, Qt::NoModifier, actions));
    EXPECT_TRUE(NavigationKeys::run(Qt::Key_PageUp, Qt::NoModifier, actions));
    EXPECT_FALSE(NavigationKeys::run(Qt::Key_Return, Qt::NoModifier, actions));
    EXPECT_EQ(calls, (QStringList{"last", "previous"}));
    // A window without an action for a move takes the key and does nothing.
    EXPECT_TRUE(NavigationKeys::run(Qt::Key_Home, Qt::NoModifier, {}));
}

TEST(NavigationKeysTest, EscapeClosesAndTheMoveKeysMoveInARecordWindow)
{
    QStringList calls;
    const NavigationKeys::Actions actions = NavigationKeys::actionsFor([&](Move m) { calls << QString::number(int(m)); });
    const auto close = [&] { calls << "close"; };
    EXPECT_TRUE(NavigationKeys::windowKey(Qt::Key_Escape, Qt::NoModifier, close, actions));
    EXPECT_TRUE(NavigationKeys::windowKey(Qt::Key_Down, Qt::ControlModifier, close, actions));
    EXPECT_TRUE(NavigationKeys::windowKey(Qt::Key_Up, Qt::NoModifier, close, actions));
    EXPECT_FALSE(NavigationKeys::windowKey(Qt::Key_Tab, Qt::NoModifier, close, actions));
    EXPECT_EQ(calls, (QStringList{"close", QString::number(int(Move::Last)), QString::number(int(Move::Previous))}));
}

TEST(NavigationKeysTest, RowMovesStayInsideTheList)
{
    const struct {
        Move move;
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
    const NavigationKeys::Bar captions = NavigationKeys::Bar::build(&window, row);
    QStringList names, texts;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        names << w->objectName();
        if (auto* b = qobject_cast<QPushButton*>(w))
            texts << b->text();
    }
    EXPECT_EQ(names, (QStringList{"cmdFirst", "cmdPrevious", "lblStatus", "cmdNext", "cmdLast"}));
    EXPECT_EQ(texts, (QStringList{"|<", "<", ">", ">|"}));
    EXPECT_EQ(captions.status->objectName(), "lblStatus");
    for (QPushButton* b : captions.buttons())
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();

    QWidget other;
    auto* otherRow = new QHBoxLayout(&other);
    const NavigationKeys::Bar arrows = NavigationKeys::Bar::build(&other, otherRow, NavigationKeys::Bar::Look::Arrows,
                                                                  NavigationKeys::Bar::Status::None);
    EXPECT_EQ(otherRow->count(), 4);
    EXPECT_EQ(arrows.status, nullptr);
    for (QPushButton* b : arrows.buttons()) {
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
    }

    QStringList clicked;
    arrows.connect(&other, {[&] { clicked << "first"; }, {}, [&] { clicked << "next"; }, {}});
    for (QPushButton* b : arrows.buttons())
        b->click();
    EXPECT_EQ(clicked, (QStringList{"first", "next"}));
}

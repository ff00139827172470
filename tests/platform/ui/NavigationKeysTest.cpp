#include "platform/ui/NavigationKeys.h"

#include <QStringList>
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

#pragma once
#include <Qt>
#include <functional>
#include <optional>

// The record windows' navigation keys: Home and End go to the first and last row; Up and Page Up to the
// previous, Down and Page Down to the next, with Ctrl (and no other modifier) to the first or last.
namespace NavigationKeys {

enum class Move { First, Previous, Next, Last };

// The move a key asks for; nothing for any other key.
std::optional<Move> moveFor(int key, Qt::KeyboardModifiers modifiers);

// What a window does for each move.
struct Actions {
    std::function<void()> first, previous, next, last;
};
// Runs the action of a navigation key; false, with nothing run, for any other key.
bool run(int key, Qt::KeyboardModifiers modifiers, const Actions& actions);

} // namespace NavigationKeys

#include "platform/ui/NavigationKeys.h"

namespace NavigationKeys {

std::optional<Move> moveFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag that arrow keys carry on some platforms does not count as a modifier.
    const bool ctrlAlone = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Home: return Move::First;
    case Qt::Key_End: return Move::Last;
    case Qt::Key_Up:
    case Qt::Key_PageUp: return ctrlAlone ? Move::First : Move::Previous;
    case Qt::Key_Down:
    case Qt::Key_PageDown: return ctrlAlone ? Move::Last : Move::Next;
    default: return std::nullopt;
    }
}

bool run(int key, Qt::KeyboardModifiers modifiers, const Actions& actions)
{
    const std::optional<Move> m = moveFor(key, modifiers);
    if (!m)
        return false;
    const std::function<void()>& action = *m == Move::First      ? actions.first
                                          : *m == Move::Previous ? actions.previous
                                          : *m == Move::Next     ? actions.next
                                                                 : actions.last;
    if (action)
        action();
    return true;
}

} // namespace NavigationKeys

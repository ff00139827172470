#pragma once
#include <functional>

class Recordset;
class QWidget;

// The four record moves of the ledger's windows: First and Last; Next and Previous that beep and stay on
// the last or first row at the ends. A pending change of the row is saved by the move (DbError when the
// database refuses it; the cursor then stays). Nothing happens on an empty recordset.
namespace LedgerNavigation {

enum class Move { First, Previous, Next, Last };
void move(Recordset& rs, Move m);

// The move a key of the window asks for (Home, End, the arrows and Page keys, Ctrl for the ends);
// false for any other key.
bool moveForKey(int key, bool ctrlAlone, Move* m);

// A key of a record window: Escape runs close, a move key runs move with its move. False for any other key.
bool windowKey(int key, bool ctrlAlone, const std::function<void()>& close, const std::function<void(Move)>& move);

} // namespace LedgerNavigation

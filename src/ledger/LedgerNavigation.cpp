/*
 * Translates window keys into record moves and carries the moves out on a recordset. windowKey
 * handles Escape itself and asks moveForKey about the rest, then hands the move to a callback, so
 * the window decides which recordset it applies to.
 */
#include "ledger/LedgerNavigation.h"

#include "platform/db/Recordset.h"

#include <QApplication>

namespace LedgerNavigation {

void move(Recordset& rs, Move m)
{
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    if (rs.editMode() != Recordset::EditMode::None)
        rs.update();
    switch (m) {
    case Move::First: rs.moveFirst(); break;
    case Move::Last: rs.moveLast(); break;
    case Move::Next:
        if (!rs.eof())
            rs.moveNext();
        // Stepping past the last row leaves the cursor on no record, so it is brought back;
        // Previous does the same at the other end.
        if (rs.eof()) {
            QApplication::beep();
            rs.moveLast();
        }
        break;
    case Move::Previous:
        if (!rs.bof())
            rs.movePrevious();
        if (rs.bof()) {
            QApplication::beep();
            rs.moveFirst();
        }
        break;
    }
}

// When it answers false, *m is left unset, so check the result before reading it.
bool moveForKey(int key, bool ctrlAlone, Move* m)
{
    switch (key) {
    case Qt::Key_Home: *m = Move::First; return true;
    case Qt::Key_End: *m = Move::Last; return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp: *m = ctrlAlone ? Move::First : Move::Previous; return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown: *m = ctrlAlone ? Move::Last : Move::Next; return true;
    default: return false;
    }
}

bool windowKey(int key, bool ctrlAlone, const std::function<void()>& close, const std::function<void(Move)>& move)
{
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    Move m;
    if (!moveForKey(key, ctrlAlone, &m))
        return false;
    move(m);
    return true;
}

} // namespace LedgerNavigation

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <Qt>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QObject;
class QPushButton;
class QWidget;
class Recordset;

// The record navigation of the windows: the keys, the moves on a recordset or a list of rows, and the
// First / Previous / status / Next / Last row of buttons.
// Keys: Home and End go to the first and last row; Up and Page Up to the previous, Down and Page Down to the
// next, with Ctrl (and no other modifier) to the first or last. They move between records only from a place
// where nothing is typed: in a box or a line cell they act on that box or cell (movesRecordsFrom).
namespace NavigationKeys {

enum class Move { First, Previous, Next, Last };

// The move a key asks for; nothing for any other key.
std::optional<Move> moveFor(int key, Qt::KeyboardModifiers modifiers);

// What a window does for each move.
struct Actions {
    std::function<void()> first, previous, next, last;
};
// The actions that run move with their move.
Actions actionsFor(const std::function<void(Move)>& move);
// Runs the action of a navigation key; false, with nothing run, for any other key.
bool run(int key, Qt::KeyboardModifiers modifiers, const Actions& actions);
// Whether a navigation key pressed with the focus on `focus` (null: the window itself) moves between records:
// from a button, a read-only box or a grid whose cells do not open. A box that takes typing (a text, number or
// date box, a list) and a grid of cells that open keep the key: the next typing goes where the user looks.
bool movesRecordsFrom(const QWidget* focus);
// A key of a record window whose focus is on `focus`: Escape runs close, a navigation key its action where it
// moves records. False for any other key, and for a navigation key the focused box or cell keeps.
bool windowKey(int key, Qt::KeyboardModifiers modifiers, const QWidget* focus, const std::function<void()>& close, const Actions& actions);

// Moves the cursor: First and Last; Next and Previous that beep and come back to the last or first row when
// they pass an end (the cursor is past the end in between, as the window's move handler sees it). Nothing
// happens on a closed or empty recordset. A pending change of the row is saved by the move (DbError when
// the database refuses it; the cursor then stays). True when the move beeped.
bool move(Recordset& rs, Move m);

// The row a move goes to among count rows (count > 0) from current (-1 for none); Next and Previous beep at
// the ends and stay there.
int rowFor(Move m, int current, int count);

// The status label's text, "Record: 3 of 12": a cursor on no row (an empty list, or past an end) is at 0,
// never at the recordset's negative position codes ("Record: -1 of 0").
QString statusText(int position, int count);

// The buttons cmdFirst, cmdPrevious, cmdNext and cmdLast around the status label lblStatus.
struct Bar {
    QPushButton* first = nullptr;
    QPushButton* previous = nullptr;
    QLabel* status = nullptr; // none in a bar made without one
    QPushButton* next = nullptr;
    QPushButton* last = nullptr;

    // Captions "|<", "<", ">", ">|"; or narrow buttons with the style's arrows.
    enum class Look { Captions, Arrows };
    enum class Status { Shown, None };
    // Made on parent and laid into row, the status label taking the width left.
    static Bar build(QWidget* parent, QBoxLayout* row, Look look = Look::Captions, Status status = Status::Shown);

    // The buttons' clicks run the actions while context lives.
    void connect(QObject* context, const Actions& actions) const;
    QList<QPushButton*> buttons() const { return {first, previous, next, last}; }
    void setEnabled(bool enabled) const;
};

} // namespace NavigationKeys

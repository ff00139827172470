// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/NavigationKeys.h"

#include "platform/db/Recordset.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

namespace NavigationKeys {

// Ctrl changes the result only for the arrow and page keys; Home and End give the same move under
// any modifier. The test wants Ctrl exactly, so Ctrl+Down gives Last while Ctrl+Shift+Down and
// Shift+Down both give Next.
std::optional<Move> moveFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag that arrow keys carry on some platforms does not count as a modifier.
    const bool ctrlAlone = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
                           == Qt::ControlModifier;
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

// Each lambda keeps its own copy of the function, so the result may outlive the argument. The four
// actions are never empty, so run's test for a missing action does not cover an empty function
// passed in here: it must be callable.
Actions actionsFor(const std::function<void(Move)>& move)
{
    return {[move] { move(Move::First); }, [move] { move(Move::Previous); }, [move] { move(Move::Next); }, [move] { move(Move::Last); }};
}

bool run(int key, Qt::KeyboardModifiers modifiers, const Actions& actions)
{
    const std::optional<Move> m = moveFor(key, modifiers);
    if (!m)
        return false;
    // All four operands are members of the same const struct, so the reference binds to the chosen
    // one without copying the function.
    const std::function<void()>& action = *m == Move::First      ? actions.first
                                          : *m == Move::Previous ? actions.previous
                                          : *m == Move::Next     ? actions.next
                                                                 : actions.last;
    if (action)
        action();
    // A navigation key counts as handled even when its action is empty.
    return true;
}

// The first type that matches decides, so a read-only line edit inside a grid answers true here
// and never reaches the walk up the parents.
bool movesRecordsFrom(const QWidget* focus)
{
    if (!focus)
        return true;
    if (const auto* e = qobject_cast<const QLineEdit*>(focus))
        return e->isReadOnly();
    // Date and time boxes are covered here too, since QDateTimeEdit derives from QAbstractSpinBox.
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(focus))
        return s->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(focus))
        return t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(focus))
        return t->isReadOnly();
    // A combo box keeps its keys whether or not it can be typed in, because Up and Down change its
    // choice.
    if (qobject_cast<const QComboBox*>(focus))
        return false;
    // Any edit trigger at all makes the view keep the key, even while no cell is open.
    if (const auto* v = qobject_cast<const QAbstractItemView*>(focus))
        return v->editTriggers() == QAbstractItemView::NoEditTriggers;
    // Any other editor of an open cell belongs to its grid's line.
    for (const QWidget* p = focus->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return false;
    return true;
}

// Escape is handled before the focus is looked at, so it closes from inside a text box as well,
// and it counts as handled even with an empty close.
bool windowKey(int key, Qt::KeyboardModifiers modifiers, const QWidget* focus, const std::function<void()>& close, const Actions& actions)
{
    if (key == Qt::Key_Escape) {
        if (close)
            close();
        return true;
    }
    // Only a navigation key is held back here; other keys go on to run, which answers false for
    // them.
    if (moveFor(key, modifiers) && !movesRecordsFrom(focus))
        return false;
    return run(key, modifiers, actions);
}

bool move(Recordset& rs, Move m)
{
    if (!rs.isOpen() || rs.recordCount() == 0)
        return false;
    switch (m) {
    case Move::First: rs.moveFirst(); break;
    case Move::Last: rs.moveLast(); break;
    case Move::Next:
        // A cursor already past the end is not stepped again; it goes straight to the beep and
        // back to the last row.
        if (!rs.eof())
            rs.moveNext();
        // The end shows only after the step: on row 3 of 3 eof() is still false, moveNext makes it
        // true, and moveLast returns to row 3.
        if (rs.eof()) {
            QApplication::beep();
            rs.moveLast();
            return true;
        }
        break;
    case Move::Previous:
        if (!rs.bof())
            rs.movePrevious();
        if (rs.bof()) {
            QApplication::beep();
            rs.moveFirst();
            return true;
        }
        break;
    }
    return false;
}

// With 5 rows, Next from 4 beeps and stays at 4, and Next from -1 gives 0 without a beep. A
// current row beyond the list is brought back to the last one by Next.
int rowFor(Move m, int current, int count)
{
    switch (m) {
    case Move::First: return 0;
    case Move::Last: return count - 1;
    case Move::Next:
        if (current >= count - 1) {
            QApplication::beep();
            return count - 1;
        }
        return current + 1;
    case Move::Previous:
        if (current <= 0) {
            QApplication::beep();
            return 0;
        }
        return current - 1;
    }
    return current;
}

// The widgets are added in the order they are created, which sets their place in the row. They
// belong to parent; the returned Bar only points at them and can be copied freely.
Bar Bar::build(QWidget* parent, QBoxLayout* row, Look look, Status status)
{
    auto button = [&](const char* name, const char* caption, QStyle::StandardPixmap arrow) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        // Enter belongs to the box being typed in.
        b->setAutoDefault(false);
        if (look == Look::Arrows) {
            b->setIcon(parent->style()->standardIcon(arrow));
            b->setFixedWidth(28);
        } else {
            b->setText(QString::fromLatin1(caption));
        }
        row->addWidget(b);
        return b;
    };
    Bar bar;
    bar.first = button("cmdFirst", "|<", QStyle::SP_MediaSkipBackward);
    bar.previous = button("cmdPrevious", "<", QStyle::SP_MediaSeekBackward);
    if (status == Status::Shown) {
        bar.status = new QLabel(parent);
        bar.status->setObjectName(QStringLiteral("lblStatus"));
        bar.status->setAlignment(Qt::AlignCenter);
        row->addWidget(bar.status, 1);
    }
    bar.next = button("cmdNext", ">", QStyle::SP_MediaSeekForward);
    bar.last = button("cmdLast", ">|", QStyle::SP_MediaSkipForward);
    return bar;
}

// Each connection holds a copy of its action, so the Actions passed in need not live on. A button
// with an empty action gets no connection, and a second call adds connections rather than
// replacing the first ones.
void Bar::connect(QObject* context, const Actions& actions) const
{
    const std::pair<QPushButton*, std::function<void()>> clicks[] = {{first, actions.first},
                                                                     {previous, actions.previous},
                                                                     {next, actions.next},
                                                                     {last, actions.last}};
    for (const auto& click : clicks)
        if (click.second)
            QObject::connect(click.first, &QPushButton::clicked, context, [action = click.second] { action(); });
}

void Bar::setEnabled(bool enabled) const
{
    for (QPushButton* b : buttons())
        b->setEnabled(enabled);
}

// Position -1 of 0 gives "Record: 0 of 0", and -1 of 12 gives "Record: 0 of 12". A position above
// count is shown as it is.
QString statusText(int position, int count)
{
    return QStringLiteral("Record: %1 of %2").arg(position < 1 || count < 1 ? 0 : position).arg(count);
}

} // namespace NavigationKeys

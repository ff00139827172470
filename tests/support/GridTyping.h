// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/UiDriver.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// Typing into a grid as the user does: a click on the cell, the keys, and a key to leave it.
namespace GridTyping {

// The window gets the keys again, as a desktop gives them back once a pick list it opened has closed.
inline void activate(QTableView* view)
{
    if (QApplication::activeWindow() != view->window())
        UiDriver::showActive(view->window());
}

inline void clickCell(QTableView* view, int row, int column)
{
    activate(view);
    const QModelIndex cell = view->model()->index(row, column);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// A click on the "..." button a cell of the current row shows at its right edge.
inline void clickCellButton(QTableView* view, int row, int column)
{
    activate(view);
    const QModelIndex cell = view->model()->index(row, column);
    view->setCurrentIndex(cell);
    const QRect r = view->visualRect(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
}

// Types into the current cell (when no editor is open, its first key opens one) and leaves it with the
// key. False, with a failure, when no editor takes the keys (a cell that cannot be typed in).
inline bool typeKeys(QTableView* view, const QString& text, Qt::Key leave = Qt::Key_Tab)
{
    QString rest = text;
    if (QApplication::focusWidget() == view) {
        QTest::keyClicks(view, rest.left(1));
        rest = rest.mid(1);
    }
    QWidget* editor = QApplication::focusWidget();
    if (!editor || editor == view) {
        ADD_FAILURE() << "no cell editor has the keys";
        return false;
    }
    QTest::keyClicks(editor, rest);
    QTest::keyClick(editor, leave);
    QCoreApplication::processEvents(); // Return commits from the event loop
    return true;
}

// Whether a key typed into the cell opens an editor on it; the editor, if any, is closed unchanged.
inline bool opensEditor(QTableView* view, int row, int column, const QString& key)
{
    clickCell(view, row, column);
    QTest::keyClicks(view, key);
    QWidget* editor = QApplication::focusWidget();
    const bool opened = editor && editor != view && view->isAncestorOf(editor);
    if (opened)
        QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    return opened;
}

} // namespace GridTyping

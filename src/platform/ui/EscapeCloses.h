// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <functional>

class QWidget;

// The keys that close a window: Esc, and Ctrl+F4 or Ctrl+W, pressed in any of its controls (a grid
// included, and controls made after it was installed). They close it by close(), so its closeEvent asks
// about unsaved work as its Close button does, once. Esc in a grid cell being edited cancels that edit
// and nothing else, and Esc in an open list closes the list; the window stays.
class EscapeCloses : public QObject {
    Q_OBJECT
public:
    // Watches the window for as long as it lives. `close` runs in close()'s place when the window's Close
    // button does more (or closes only in some states); it ends in close() when it closes.
    static void install(QWidget* window, std::function<void()> close = {});
    // The same keys for every child window of the main window (once, for the whole program): a key that
    // no control and not the window itself took closes it by its child window's close(), which asks
    // the window as its Close button does.
    static void installForEveryWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EscapeCloses(QWidget* window, std::function<void()> close);
    void watch(QObject* object);

    QWidget* window_;
    std::function<void()> close_;
};

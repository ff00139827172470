// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <functional>

class QFrame;
class QLabel;

// The two bars under the account windows (balances, history): Refresh and Close, and the record moves
// around the status text. Escape closes the window and the navigation keys make the moves, in the
// widgets it watches and in whatever key the window passes to handleKey.
class AccountWindowBars : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> refresh, close, first, previous, next, last;
    };

    // Builds both bars in window; the buttons call the actions.
    AccountWindowBars(QWidget* window, Actions actions);

    QFrame* buttons() const { return buttons_; }
    QFrame* statBox() const { return statBox_; }
    QLabel* status() const { return status_; }

    // Sends the keys pressed in w to handleKey first.
    void watch(QWidget* w);
    // True when the key was the window's (Escape or a move) and has been acted on; focus is where it was pressed.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QWidget* focus) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions actions_;
    QFrame* buttons_ = nullptr;
    QFrame* statBox_ = nullptr;
    QLabel* status_ = nullptr;
};

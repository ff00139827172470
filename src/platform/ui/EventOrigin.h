// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QEvent>
#include <QtGlobal>

// What the event being handled now came from: the user's own key or click, or the window system moving
// the focus or activating a window by itself (as it does when a message box closes and gives the focus
// back). A message shown from the second kind, with nothing done by the user since the same message was
// answered, is the message asking itself again: Messages says it once.
namespace EventOrigin {

// Marks an event as being delivered while it lives (GuardedApplication::notify makes one per event).
class Delivering {
public:
    explicit Delivering(QEvent::Type type);
    ~Delivering();
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;

private:
    QEvent::Type type_;
    bool marked_;
};

// True when the innermost event being handled that is either the user's or a change of focus or of the
// active window is a change of focus or of the active window.
bool fromFocusChange();

// How many keys and clicks the user has given the program so far.
quint64 userActions();
// Counts an action of the user's that comes without a key or click event (a test driving a window in
// the user's place, typing into a box by setting its text).
void userActed();

} // namespace EventOrigin

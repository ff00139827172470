// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPointer>
#include <QWidget>

class QMdiSubWindow;

// Windows of their own (record windows, settings, pick lists) belong to the main window: they stay
// above it instead of vanishing behind it, and open centred over it rather than at a corner of the screen.
namespace WindowPlacement {

// The main window: the window of the registered MDI area, or none.
QWidget* mainWindow();

// Makes the window a window of the owner (the main window when none is given), keeping its flags, and
// centres it over the owner the first time it is placed. Windows inside the MDI area, windows that have
// an owner already and windows without a main window are left where they are.
void keepOver(QWidget* window, QWidget* owner = nullptr);

// The window a modal window is shown over: the active window, else the main window.
QWidget* caller();

// Puts the user back where they were: the control that had the focus (or the given one) gets it again
// when the guard ends, its child window becoming the active one of the MDI area and its window the active
// window, so a form never falls behind the main window once a pick list or a question is answered.
// The child window the program has just made active (a form opened or shown again): it is the active one
// still once the main window is active again, though a message box was up meanwhile.
void cameBackTo(QMdiSubWindow* sub);

class FocusReturn {
public:
    explicit FocusReturn(QWidget* to = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // Gives the focus back now.
    static void giveBack(QWidget* to);
    // Gives the focus back to a window: to `to` when it is the window's and still takes the focus, else
    // to the window's first box (its first stop of Tab that is no command button).
    static void giveBackWithin(QWidget* window, QWidget* to = nullptr);

private:
    QPointer<QWidget> to_;
};

} // namespace WindowPlacement

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDialog>
#include <QPointer>

class QCalendarWidget;

// The pop-up calendar: the program's one date picker. A caller registers its code with WhoCallMe and
// shows the calendar modally; a pick writes "MM/dd/yyyy" into the control the code names and closes the
// calendar. Opened from the toolbar no caller waits, and a pick only moves the selection.
class Menu_Calendar : public QDialog {
    Q_OBJECT
public:
    explicit Menu_Calendar(QWidget* parent = nullptr);
    ~Menu_Calendar() override;

    // The one calendar window, created when none is open.
    static Menu_Calendar* instance();
    // A caller's whole protocol: register the code and show the calendar modally; returns when it closed.
    static void PickFor(int callerCode);
    // The toolbar's desk calendar: modeless, to the front, no caller.
    static void ShowDesk();

    void WhoCallMe(bool gotCall, int callerCode);
    // The user's pick of a day.
    void Calendar1_Click();

    QCalendarWidget* calendar() const { return Calendar1; }
    bool waiting() const { return gotCall_; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Selects today and marks it.
    void showToday();

    QCalendarWidget* Calendar1 = nullptr;
    QDate markedToday_;
    bool gotCall_ = false;
    int callerCode_ = 0;
    // The window that was active when the caller registered: the target of codes that name a control of
    // the active form when that form is not an MDI child.
    QPointer<QWidget> callerWindow_;
};

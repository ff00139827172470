// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>
#include <functional>

class QWidget;

// Runs a window's event handler; an error it did not expect (a database failure, say) is shown with its
// text and swallowed, so the window stays usable and the user knows the command did not finish.
void RunGuarded(const std::function<void()>& handler, QWidget* parent = nullptr);

// The program's application object: every event is delivered as RunGuarded runs a handler, so that no
// failure a handler let through (a database failure met where nothing expected one) ends the program.
// Handlers that know better words keep their own guards; this is the backstop for all the others.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

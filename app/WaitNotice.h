// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

// A statement of the main thread that waits long (a row held at another workstation, a network path
// that stopped answering) leaves the windows unable to repaint until it returns. The wait is shown
// meanwhile in a small window of a process of its own, started by the program from itself.
namespace WaitNotice {

// In the process started to show a wait (first argument "--wait-notice"): shows it until it is ended
// or the program that started it is gone, and answers the exit code. Otherwise nothing.
std::optional<int> runIfAsked(int argc, char* argv[]);

// Has the program's long waits shown; stop() before the program ends.
void install();
void stop();

} // namespace WaitNotice

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

// The questions a command line asks that need no window: `--help` and `--version` are answered on
// the standard output before the window system starts, so they work without a display.
namespace CommandLine {

// The exit code when the arguments ask for help or the version (printed), otherwise nothing.
std::optional<int> answerIfAsked(int argc, char* argv[]);

// Exit code 2, said on the standard error, when the program cannot start as asked: an option it does
// not know, or no display to open on (the window system would otherwise abort with words of its own
// about reinstalling). Otherwise nothing.
std::optional<int> refusalIfUnable(int argc, char* argv[]);

} // namespace CommandLine

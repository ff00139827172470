#pragma once
#include <optional>

// The questions a command line asks that need no window: `--help` and `--version` are answered on
// the standard output before the window system starts, so they work without a display.
namespace CommandLine {

// The exit code when the arguments ask for help or the version (printed), otherwise nothing.
std::optional<int> answerIfAsked(int argc, char* argv[]);

} // namespace CommandLine

#pragma once

// Help > Contents and Help > Search: the program's HTML help.
namespace HelpCommands {
// Points the help-file setting at the program's help and opens it in the system's browser; a failure
// shows its description.
void ShowHelp();
} // namespace HelpCommands

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Help > Contents and Help > Search: the program's HTML help.
namespace HelpCommands {
// Points the help-file setting at the program's help and opens it in the system's browser; a failure
// shows its description.
void ShowHelp();
} // namespace HelpCommands

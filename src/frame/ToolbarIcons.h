// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QIcon>
#include <QString>

// The pictures of the main window's toolbar buttons and the program's icon, drawn (no image files to ship).
namespace ToolbarIcons {
QIcon forKey(const QString& key);
// The program's own icon, on the main window and every window and message box of the program.
QIcon programIcon();
} // namespace ToolbarIcons

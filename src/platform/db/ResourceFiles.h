// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Files the program ships: new.sql, Reports/, help/. They are looked for beside the program, then in
// ../share/torvik (an installed program); $TORVIK_RESOURCE_DIR overrides both.
namespace ResourceFiles {
QString folder();
// The full path of a shipped file (which may not exist).
QString path(const QString& relative);
bool exists(const QString& relative);
} // namespace ResourceFiles

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace CompanyFile {

// Whether a file can be an SQLite database: it begins with SQLite's header. An empty file cannot (SQLite
// would take it for a new database and write into it).
bool looksLikeDatabase(const QString& path);

} // namespace CompanyFile

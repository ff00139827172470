// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QSqlDatabase;

// Functions the program's SQL needs on SQLite beyond SQLite's own: torvik_fold(text), a Unicode lower case
// (SQLite's lower() folds ASCII letters only, PostgreSQL's every letter). Registered on each connection;
// a unique index on torvik_fold(...) can only be written through the program's connections.
namespace SqliteFunctions {
// Throws DbError when the connection is no SQLite connection or refuses the functions.
void registerOn(QSqlDatabase& db);
}

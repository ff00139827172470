// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>

class Database;

// A schema script: batches separated by lines that are exactly "GO".
namespace SqlScript {
// Splits the text into batches. Text after the last "GO" that is not blank is an error (DbError Syntax):
// a script cut short must not pass for a complete one.
QStringList splitBatches(const QString& text);
// Runs each batch through the DDL adaptation of the connection's dialect.
void run(Database& db, const QString& text);
// Reads a script file as UTF-8. Throws DbError (NotFound) when it cannot be read.
QString readFile(const QString& path);
} // namespace SqlScript

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <optional>

// Statements sent to a PostgreSQL server together and answered one by one (libpq's pipeline), on the
// connection Qt's driver opened: a level's savepoint commands and the statement that follows them go in
// one round trip. The driver sends several statements in one request only as one text, and answers with
// the first one's outcome alone.
namespace ServerPipeline {

struct Answer {
    QSqlError error;        // the first statement's failure, as the driver words one; none on success
    QList<QSqlRecord> rows; // the statement's rows: whole numbers and dates as such, anything else as its text
    bool prepared = false;  // prepared in this round trip: it stays on the server though the statement failed
    bool ok() const { return !error.isValid(); }
};

// A value as the driver takes it (Database::toDb) as text, as the server reads a parameter of unknown
// type; no value for NULL.
std::optional<QByteArray> parameterText(const QVariant& v);

// Whether the connection can take a pipeline (the driver's handle is libpq's).
bool available(QSqlDatabase& db);

// Runs each of `commands` (without parameters; their rows are not read), then the statement prepared on the server as
// `name` with `params` (values as the driver takes them, Database::toDb); prepares it first from
// `prepareText` when that is not empty. A failure stops the rest, and the connection is left as it was
// before (out of pipeline mode) unless it was lost.
Answer run(QSqlDatabase& db, const QStringList& commands, const QString& name, const QString& prepareText, const QVariantList& params);

} // namespace ServerPipeline

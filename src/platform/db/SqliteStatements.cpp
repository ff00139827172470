// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqliteStatements.h"

#include "platform/db/Database.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

namespace {

// Runs SQL directly on a SQLite connection, keeps the compiled statements for reuse, and returns
// values and errors in the form of Qt's SQLite driver. run() finds a statement by the caller's key
// or compiles it, binds the parameters through bindValue(), steps it and leaves it reset for the
// next run; columnValue() reads the one value it returns. The statements belong to the connection
// given to attach(), which must be set before run().
QSqlError errorOf(sqlite3* connection, const char* what, QSqlError::ErrorType type, int code)
{
    return QSqlError(QCoreApplication::translate("QSQLiteResult", what),
                     QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(connection))), type, QString::number(code));
}

int bindText(sqlite3_stmt* s, int i, const QString& text)
{
    // SQLite counts bytes here: five QChars are ten. It has to copy them, as callers pass
    // temporaries that are gone before the statement is stepped.
    return sqlite3_bind_text16(s, i, text.utf16(), int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
}

// One value as the driver binds it: whole numbers by their width, a double as one, text and bytes as
// they are, a timestamp or time as its ISO text, anything else as its text.
int bindValue(sqlite3_stmt* s, int i, const QVariant& v)
{
    // Tested before the type, since a null QVariant of an integer type would otherwise be bound as
    // 0.
    if (DbValue::bindsAsNull(v))
        return sqlite3_bind_null(s, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(s, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(s, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(s, i, v.toDouble());
    // An unsigned value such as 3000000000 does not fit a 32-bit int, so it is bound with 64 bits.
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::QDateTime: return bindText(s, i, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return bindText(s, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString: return bindText(s, i, *static_cast<const QString*>(v.constData()));
    // A QDate comes here, and its text is the ISO form, such as 2024-01-31.
    default: return bindText(s, i, v.toString());
    }
}

// A column of the current row as the driver reads it: by the value's own storage class, NULL as a
// null text.
QVariant columnValue(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
    default:
        return QVariant(
            QString(static_cast<const QChar*>(sqlite3_column_text16(s, i)), sqlite3_column_bytes16(s, i) / qsizetype(sizeof(QChar))));
    }
}

} // namespace

SqliteStatements::~SqliteStatements()
{
    clear();
}

// A compiled statement works only on the connection it was compiled for, so a new connection
// empties the cache, while the same one keeps it.
void SqliteStatements::attach(sqlite3* connection)
{
    if (connection == connection_)
        return;
    clear();
    connection_ = connection;
}

// Needed before the connection is closed: sqlite3_close() refuses while statements are left on it.
void SqliteStatements::clear()
{
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
}

// The key alone picks the statement and textOf() is called only when none is kept, so one key must
// always stand for the same text. With `readFirst` the run stops at the first row; otherwise it
// goes on to the end, and still only the first row's first column is returned.
SqliteStatements::Result SqliteStatements::run(const QString& key, const std::function<QString()>& textOf, const QVariantList& params,
                                               bool readFirst)
{
    Result out;
    sqlite3_stmt* s = statements_.value(key);
    if (!s) {
        out.prepared = true;
        const QString text = textOf();
        const void* tail = nullptr;
        const int rc = sqlite3_prepare16_v3(connection_, text.utf16(), int(text.size() * qsizetype(sizeof(QChar))),
                                            SQLITE_PREPARE_PERSISTENT, &s, &tail);
        if (rc != SQLITE_OK) {
            out.error = errorOf(connection_, "Unable to execute statement", QSqlError::StatementError, rc);
            sqlite3_finalize(s);
            return out;
        }
        // SQLite compiles the first statement of a text only; the driver refuses a second one rather
        // than leave it unrun, and so does this.
        const qsizetype used = (static_cast<const QChar*>(tail) - reinterpret_cast<const QChar*>(text.utf16()));
        // "SELECT 1; " uses nine characters and leaves a blank, which passes. Anything else after
        // the first statement is refused, even a comment.
        if (!QStringView(text).mid(used).trimmed().isEmpty()) {
            sqlite3_finalize(s);
            out.error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to execute multiple statements at a time"),
                                  QCoreApplication::translate("QSQLiteResult", "Only one sql statement can be executed at a time"),
                                  QSqlError::StatementError, QString::number(SQLITE_MISUSE));
            return out;
        }
        // Kept only after both checks, so a text that failed is compiled again next time.
        statements_.insert(key, s);
    }
    // Reset however the run ends, so no statement holds the file between runs.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset()
        {
            sqlite3_reset(s);
            // A reset alone keeps the bound values, and with them SQLite's copies of long texts
            // and blobs.
            sqlite3_clear_bindings(s);
        }
    } reset{s};

    // SQLite would silently read an unbound parameter as NULL, so the counts must agree.
    if (sqlite3_bind_parameter_count(s) != params.size()) {
        out.error = QSqlError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"), QString(),
                              QSqlError::StatementError);
        return out;
    }
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        if (const int rc = bindValue(s, i + 1, params[i]); rc != SQLITE_OK) {
            out.error = errorOf(connection_, "Unable to bind parameters", QSqlError::StatementError, rc);
            return out;
        }
    }
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            // A NULL is returned as a null but valid QVariant, so a NULL in the first row is not
            // replaced by a later row's value.
            if (!out.first.isValid())
                out.first = columnValue(s, 0);
            if (readFirst)
                break;
            continue;
        }
        if (rc != SQLITE_DONE) {
            out.error = errorOf(connection_, "Unable to fetch row", QSqlError::ConnectionError, rc);
            return out;
        }
        break;
    }
    // SQLite leaves this count alone when a statement only reads, so after a SELECT it is still
    // that of the last write on the connection.
    out.changes = sqlite3_changes(connection_);
    return out;
}

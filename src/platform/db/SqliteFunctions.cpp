// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqliteFunctions.h"

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace {

// Gives a SQLite connection the lower-case function that Dialect::kFoldFunction names.
// registerOn() takes the sqlite3 handle from Qt's driver and registers fold(), which SQLite then
// calls while it runs statements; NULL stays NULL. Registration must come before any SQL on that
// connection that uses the function.
void fold(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    // Asked after the text, since the conversion to UTF-8 can change the length.
    const int bytes = sqlite3_value_bytes(args[0]);
    const QByteArray folded = QString::fromUtf8(text, bytes).toLower().toUtf8();
    // SQLite must copy the text, because `folded` is gone when this returns.
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace SqliteFunctions {

void registerOn(QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The cast below trusts the type name alone, so any other driver's handle has to be turned
    // away first.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("The connection is no SQLite connection."));
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    // Deterministic (and harmless): SQLite then allows it in indexes and in the schema.
    const int rc = sqlite3_create_function_v2(h, Dialect::kFoldFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              fold, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot register %1: %2")
                                                .arg(QLatin1String(Dialect::kFoldFunction), QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace SqliteFunctions

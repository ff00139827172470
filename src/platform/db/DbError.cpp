#include "platform/db/DbError.h"

#include <QSqlError>

DbError::DbError(Kind kind, const QString& text, const QString& nativeCode)
    : std::runtime_error(text.toStdString()), kind_(kind), text_(text), nativeCode_(nativeCode)
{
}

DbError::DbError(Kind kind, const QString& text, const QString& nativeCode, const QString& statement)
    : std::runtime_error((statement + QLatin1String(": ") + text).toStdString()), kind_(kind), text_(text),
      nativeCode_(nativeCode), statement_(statement)
{
}

DbError DbError::fromSql(const QSqlError& error, const QString& context)
{
    const QString code = error.nativeErrorCode();
    const QString db = error.databaseText();
    const QString text = (db.isEmpty() ? error.text() : db).trimmed();
    const QString lower = text.toLower();
    Kind kind = Kind::Other;
    // PostgreSQL reports SQLSTATE codes; SQLite reports (extended) result codes and a plain text.
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555")
        || lower.contains(QLatin1String("unique constraint")))
        kind = Kind::UniqueViolation;
    else if (code == QLatin1String("23503") || code == QLatin1String("787")
             || lower.contains(QLatin1String("foreign key constraint")))
        kind = Kind::ForeignKey;
    else if (code == QLatin1String("22001") || lower.contains(QLatin1String("value too long"))
             || (lower.contains(QLatin1String("check constraint failed")) && lower.contains(QLatin1String("length"))))
        kind = Kind::TooLong;
    else if (code == QLatin1String("28P01") || code == QLatin1String("28000")
             || lower.contains(QLatin1String("password authentication failed")))
        kind = Kind::LoginFailed;
    else if (code == QLatin1String("42601") || code.startsWith(QLatin1String("42"))
             || lower.contains(QLatin1String("syntax error")) || lower.contains(QLatin1String("no such table"))
             || lower.contains(QLatin1String("no such column")))
        kind = Kind::Syntax;
    return DbError(kind, context.isEmpty() ? text : context + QLatin1String(": ") + text, code);
}

DbError DbError::fromStatement(const QSqlError& error, const QString& statement)
{
    const DbError plain = fromSql(error);
    const QString shown = statement.simplified().left(200);
    DbError e(plain.kind(), plain.text(), plain.nativeCode(), shown);
    return e;
}

const char* DbError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::UniqueViolation: return "unique violation";
    case Kind::ForeignKey: return "foreign key";
    case Kind::Conflict: return "conflict";
    case Kind::LoginFailed: return "login failed";
    case Kind::Syntax: return "syntax";
    case Kind::TooLong: return "value too long";
    case Kind::NotFound: return "not found";
    case Kind::InvalidName: return "invalid name";
    case Kind::ReadOnly: return "read only";
    case Kind::Other: break;
    }
    return "other";
}

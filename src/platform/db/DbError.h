#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

// A failure of the data layer. The kind lets callers tell a duplicate from a refused login; the text is
// the provider's own, never containing a password, and is what a user may be shown. The failed statement
// is kept apart for the error log: what() carries both.
class DbError : public std::runtime_error {
public:
    enum class Kind { UniqueViolation, ForeignKey, Conflict, LoginFailed, Syntax, TooLong, NotFound, InvalidName, ReadOnly, Other };

    DbError(Kind kind, const QString& text, const QString& nativeCode = {});
    // context, when given, is a user-facing lead-in ("Cannot connect to server").
    static DbError fromSql(const QSqlError& error, const QString& context = {});
    // The failure of a statement: the statement goes to statement() and what(), never to text().
    static DbError fromStatement(const QSqlError& error, const QString& statement);

    Kind kind() const { return kind_; }
    QString text() const { return text_; }
    QString nativeCode() const { return nativeCode_; }
    QString statement() const { return statement_; }
    static const char* kindName(Kind kind);

private:
    DbError(Kind kind, const QString& text, const QString& nativeCode, const QString& statement);

    Kind kind_;
    QString text_;
    QString nativeCode_;
    QString statement_;
};

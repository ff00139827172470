#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

// A failure of the data layer. The kind lets callers tell a duplicate from a refused login; the text is
// the provider's own, never containing a password.
class DbError : public std::runtime_error {
public:
    enum class Kind { UniqueViolation, ForeignKey, Conflict, LoginFailed, Syntax, TooLong, NotFound, InvalidName, ReadOnly, Other };

    DbError(Kind kind, const QString& text, const QString& nativeCode = {});
    static DbError fromSql(const QSqlError& error, const QString& context = {});

    Kind kind() const { return kind_; }
    QString text() const { return text_; }
    QString nativeCode() const { return nativeCode_; }
    static const char* kindName(Kind kind);

private:
    Kind kind_;
    QString text_;
    QString nativeCode_;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

// A failure of the data layer. The kind lets callers tell a duplicate from a refused login; the text is
// what a user may be shown and never contains a password. For a failure of the surroundings (a lost
// server, a full disk, a company held by another program, a read-only file, a file that holds no company,
// a company file deleted or replaced while open, a damaged one)
// the text is the program's own words and the provider's text is kept as detail(). The failed statement
// is kept apart for the error log: what() carries statement, text and detail.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        UniqueViolation,
        ForeignKey,
        Conflict,
        LoginFailed,
        Syntax,
        TooLong,
        NotFound,
        InvalidName,
        ReadOnly,
        ConnectionLost,
        DiskFull,
        CompanyBusy,
        FileReadOnly,
        NotACompany,
        FileGone,
        FileDamaged,
        Other
    };

    DbError(Kind kind, const QString& text, const QString& nativeCode = {});
    // context, when given, is a user-facing lead-in ("Cannot connect to server").
    static DbError fromSql(const QSqlError& error, const QString& context = {});
    // The failure of a statement: the statement goes to statement() and what(), never to text().
    static DbError fromStatement(const QSqlError& error, const QString& statement);

    Kind kind() const { return kind_; }
    QString text() const { return text_; }
    QString nativeCode() const { return nativeCode_; }
    QString statement() const { return statement_; }
    // The provider's own text where text() is in the program's words; empty otherwise.
    QString detail() const { return detail_; }
    // A failure of the surroundings rather than of what was asked: nothing of the failed work was kept,
    // and the same work may succeed unchanged once the cause is gone, so a window keeps what was typed
    // and says text() as it stands, never turning it into a message of its own.
    bool isEnvironmental() const { return isEnvironmental(kind_); }
    static bool isEnvironmental(Kind kind);
    static const char* kindName(Kind kind);

    // text() as a posting that met the failure says it: what the window stored before the posting (and,
    // in a run, what the run posted before it) stays, so a failure of the surroundings says that nothing
    // (more) was posted rather than that nothing was saved; a run, which keeps nothing typed, says
    // nothing of it.
    QString postingText(bool inRun = false) const;
    // text() where what was typed is gone (its dialog has closed): without the words that say it is still there.
    QString textWithoutTypedKept() const;
    // The cause alone of a failure of the surroundings (what failed and what to do), without the words of
    // what was saved or kept, for work that says those itself; other failures as text().
    QString causeText() const;
    // text() as a report that met the failure says it: a report keeps nothing typed and saves nothing,
    // so it says that the report cannot be made, and the cause.
    QString reportText() const;
    // A failure of the surroundings in the program's words, naming where it happened (the server, the
    // company file) when that is known.
    static QString environmentalText(Kind kind, const QString& where = {});
    // The same failure, its text naming where it happened; other failures as they are.
    DbError located(const QString& where) const;
    // A failure whose shown text is the program's and whose provider's text is kept as detail.
    static DbError withDetail(Kind kind, const QString& text, const QString& detail, const QString& nativeCode = {},
                              const QString& statement = {});

private:
    DbError(Kind kind, const QString& text, const QString& nativeCode, const QString& statement);

    Kind kind_;
    QString text_;
    QString nativeCode_;
    QString statement_;
    QString detail_;
};

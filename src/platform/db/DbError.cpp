// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DbError.h"

#include <QSqlError>

namespace {

// Turns a Qt SQL error into a DbError whose kind callers can branch on and whose text can be shown
// to a user. The provider's code and message are first tested for failures of the surroundings,
// which get the program's own sentence and keep the provider's text as detail; otherwise they are
// tested for failures of the statement, which keep the provider's wording. The later methods
// derive variants of that sentence for postings, closed dialogs and reports by replacing exact
// phrases in it, so the sentences and the phrases searched for must change together.
bool containsAny(const QString& lower, std::initializer_list<const char*> needles)
{
    // The comparison is case-sensitive, so both the text and the needles must be in lower case
    // already.
    for (const char* n : needles)
        if (lower.contains(QLatin1String(n)))
            return true;
    return false;
}

// Failures of the surroundings, told by the provider's codes and, where a driver gives none (QPSQL keeps
// libpq's connection messages without a SQLSTATE), by its words.
DbError::Kind environmentalKind(const QString& code, const QString& lower)
{
    // PostgreSQL: class 08 (connection exception), 57P01-57P03 (the server shuts down or restarts).
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
        || code == QLatin1String("57P03")
        || containsAny(lower, {"server closed the connection", "no connection to the server", "connection to server",
                               "could not connect to server", "terminating connection", "could not receive data", "could not send data",
                               "connection timed out", "timeout expired", "ssl syscall", "connection not open", "connection is bad",
                               "server conn crashed", "the database system is shutting down", "the database system is starting up",
                               "the database system is in recovery mode"}))
        return DbError::Kind::ConnectionLost;
    // PostgreSQL 53100 (disk full); SQLite 13 (SQLITE_FULL).
    if (code == QLatin1String("53100") || code == QLatin1String("13")
        || containsAny(lower, {"database or disk is full", "no space left on device", "could not extend file"}))
        return DbError::Kind::DiskFull;
    // SQLite 5/6 (SQLITE_BUSY, SQLITE_LOCKED and their extended codes); PostgreSQL 55P03 (lock_timeout).
    if (code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("517") || code == QLatin1String("261")
        || code == QLatin1String("262") || code == QLatin1String("773") || code == QLatin1String("55P03")
        || containsAny(lower, {"database is locked", "database table is locked", "canceling statement due to lock timeout"}))
        return DbError::Kind::CompanyBusy;
    // SQLite 8 (SQLITE_READONLY and its extended codes); PostgreSQL 25006 (read-only transaction).
    if (code == QLatin1String("8") || code == QLatin1String("264") || code == QLatin1String("520") || code == QLatin1String("776")
        || code == QLatin1String("1032") || code == QLatin1String("25006")
        || containsAny(lower, {"attempt to write a readonly database", "read-only transaction"}))
        return DbError::Kind::FileReadOnly;
    // SQLite 11 (SQLITE_CORRUPT and its extended codes): the file was written over while open, or broken.
    if (code == QLatin1String("11") || code == QLatin1String("267") || code == QLatin1String("523") || code == QLatin1String("779")
        || lower.contains(QLatin1String("database disk image is malformed")))
        return DbError::Kind::FileDamaged;
    // SQLite 26 (SQLITE_NOTADB).
    if (code == QLatin1String("26") || lower.contains(QLatin1String("file is not a database")))
        return DbError::Kind::NotACompany;
    // Other tells fromSql() to go on with its own tests for failures of the statement. FileGone is
    // never answered here, as no code or message above maps to it.
    return DbError::Kind::Other;
}

// A text of the company file, naming it in quotes where it is known.
QString namingTheFile(const QString& text, const QString& where)
{
    // With no path the placeholder becomes nothing and leaves two spaces, "The company file  is
    // read-only", which the last replacement closes to one.
    return QString(text)
        .arg(where.isEmpty() ? QString() : QLatin1Char('"') + where + QLatin1Char('"'))
        .replace(QLatin1String("  "), QLatin1String(" "));
}

} // namespace

// what() carries the text alone here; statement() and detail() stay empty.
DbError::DbError(Kind kind, const QString& text, const QString& nativeCode)
    : std::runtime_error(text.toStdString()), kind_(kind), text_(text), nativeCode_(nativeCode)
{
}

// Used by withDetail(), which then rebuilds what(), since the message made here has no detail and
// would start with a bare colon if the statement were empty.
DbError::DbError(Kind kind, const QString& text, const QString& nativeCode, const QString& statement)
    : std::runtime_error((statement + QLatin1String(": ") + text).toStdString()), kind_(kind), text_(text), nativeCode_(nativeCode),
      statement_(statement)
{
}

// Builds the error in two steps: the constructor fills the fields, then what() is composed again
// from the parts that are present. Statement S, text T and detail D give "S: T [D]"; without
// statement and detail it is just "T".
DbError DbError::withDetail(Kind kind, const QString& text, const QString& detail, const QString& nativeCode, const QString& statement)
{
    DbError e(kind, text, nativeCode, statement);
    e.detail_ = detail;
    QString full = statement.isEmpty() ? text : statement + QLatin1String(": ") + text;
    if (!detail.isEmpty())
        full += QLatin1String(" [") + detail + QLatin1Char(']');
    // std::runtime_error takes its message only at construction or by assignment, so the base part
    // alone is assigned anew; the fields of DbError are untouched.
    static_cast<std::runtime_error&>(e) = std::runtime_error(full.toStdString());
    return e;
}

// The phrases about what was saved and what was typed are matched literally by postingText(),
// textWithoutTypedKept() and causeText(). A sentence worded differently here would pass through
// them unchanged, without an error.
QString DbError::environmentalText(Kind kind, const QString& where)
{
    switch (kind) {
    case Kind::ConnectionLost:
        return QStringLiteral("The connection to the server %1 was lost. Nothing was saved; what you typed is still here. "
                              "The next action connects again.")
            .arg(where.isEmpty() ? QStringLiteral("of the company") : where);
    // Neither this text nor the busy one below has a place for the location, so located() leaves
    // their wording as it was.
    case Kind::DiskFull:
        return QStringLiteral("The disk that holds the company is full. Nothing was saved; what you typed is still here. "
                              "Free some space on the disk and try again.");
    case Kind::CompanyBusy:
        return QStringLiteral("The company is busy: another program or workstation is writing to it. Nothing was saved; "
                              "what you typed is still here. Try again in a moment.");
    // Here "What you typed is still here." is a sentence of its own with a capital, which is why
    // the methods that remove it search for a second phrase.
    case Kind::FileReadOnly:
        return namingTheFile(QStringLiteral(
                                 "The company file %1 is read-only, so nothing can be saved in it. What you typed is still here."),
                             where);
    case Kind::NotACompany:
        return QStringLiteral("%1 holds no company: it is not a company database.")
            .arg(where.isEmpty() ? QStringLiteral("The file") : QLatin1Char('"') + where + QLatin1Char('"'));
    case Kind::FileGone:
        return namingTheFile(QStringLiteral("The company file %1 is no longer there: it was deleted, moved or replaced by "
                                            "another file while the company was open. Nothing was saved; what you typed is "
                                            "still here. Close the company, then open it where it is now or restore it from "
                                            "a backup."),
                             where);
    case Kind::FileDamaged:
        return namingTheFile(QStringLiteral("The company file %1 is damaged: what it holds is no longer a sound company "
                                            "database (another program may have written over it). Nothing was saved; what "
                                            "you typed is still here. Close the company and restore the file from a backup."),
                             where);
    // Kinds that are not of the surroundings have no sentence. fromSql() and located() check the
    // kind before they ask, so neither puts this empty text into an error.
    default: return {};
    }
}

// This list must match the cases of environmentalText(): a kind added only here would make
// located() replace its text with an empty one.
bool DbError::isEnvironmental(Kind kind)
{
    return kind == Kind::ConnectionLost || kind == Kind::DiskFull || kind == Kind::CompanyBusy || kind == Kind::FileReadOnly
           || kind == Kind::NotACompany || kind == Kind::FileGone || kind == Kind::FileDamaged;
}

DbError DbError::fromSql(const QSqlError& error, const QString& context)
{
    const QString code = error.nativeErrorCode();
    const QString db = error.databaseText();
    // The database's own message is preferred; the combined text of the error is used only when
    // the database gave none.
    const QString text = (db.isEmpty() ? error.text() : db).trimmed();
    // The driver's text is searched too, but it is not added to what is shown.
    const QString lower = (text + QLatin1Char(' ') + error.driverText()).toLower();
    Kind kind = environmentalKind(code, lower);
    // Failures of the surroundings are settled before the tests below and drop the context,
    // because their sentence stands on its own. The provider's text moves to detail().
    if (kind != Kind::Other)
        return withDetail(kind, environmentalText(kind), text, code);
    // PostgreSQL reports SQLSTATE codes; SQLite reports (extended) result codes and a plain text.
    if (code == QLatin1String("23505") || code == QLatin1String("2067") || code == QLatin1String("1555")
        || lower.contains(QLatin1String("unique constraint")))
        kind = Kind::UniqueViolation;
    else if (code == QLatin1String("23503") || code == QLatin1String("787") || lower.contains(QLatin1String("foreign key constraint")))
        kind = Kind::ForeignKey;
    else if (code == QLatin1String("22001") || lower.contains(QLatin1String("value too long"))
             || (lower.contains(QLatin1String("check constraint failed")) && lower.contains(QLatin1String("length"))))
        kind = Kind::TooLong;
    else if (code == QLatin1String("28P01") || code == QLatin1String("28000")
             || lower.contains(QLatin1String("password authentication failed")))
        kind = Kind::LoginFailed;
    else if (code == QLatin1String("42601") || code.startsWith(QLatin1String("42")) || lower.contains(QLatin1String("syntax error"))
             || lower.contains(QLatin1String("no such table")) || lower.contains(QLatin1String("no such column")))
        kind = Kind::Syntax;
    // The lead-in goes before the provider's text, as in "Cannot connect to server: " and then the
    // message. The code is kept even when the kind stayed Other.
    return DbError(kind, context.isEmpty() ? text : context + QLatin1String(": ") + text, code);
}

DbError DbError::fromStatement(const QSqlError& error, const QString& statement)
{
    // No context is passed, so the text stays free of a lead-in and the statement goes only where
    // withDetail() puts it.
    const DbError plain = fromSql(error);
    // Runs of white space are collapsed before the cut, so that the 200 characters are not spent
    // on the indentation of a statement written over several lines.
    const QString shown = statement.simplified().left(200);
    return withDetail(plain.kind(), plain.text(), plain.detail(), plain.nativeCode(), shown);
}

QString DbError::postingText(bool inRun) const
{
    if (!isEnvironmental())
        return text_;
    // Works on a copy, and the semicolon is part of the match: "Nothing was saved; what you typed
    // is still here." becomes "Nothing was posted; what you typed is still here." Texts without
    // the phrase, such as the read-only one, come back unchanged.
    if (!inRun)
        return QString(text_).replace(QLatin1String("Nothing was saved;"), QLatin1String("Nothing was posted;"));
    // A run keeps nothing typed: what it posted stays posted, the rest is left.
    return textWithoutTypedKept().replace(QLatin1String("Nothing was saved."), QLatin1String("Nothing more was posted."));
}

QString DbError::textWithoutTypedKept() const
{
    QString said = text_;
    // The replacement puts the full stop back, leaving "Nothing was saved." as a whole sentence.
    said.replace(QLatin1String("; what you typed is still here."), QLatin1String("."));
    said.replace(QLatin1String(" What you typed is still here."), QString());
    return said;
}

QString DbError::causeText() const
{
    if (!isEnvironmental())
        return text_;
    QString said = text_;
    // Removes the whole sentence with its leading space, so a full disk reads "The disk that holds
    // the company is full. Free some space on the disk and try again."
    said.replace(QLatin1String(" Nothing was saved; what you typed is still here."), QString());
    said.replace(QLatin1String(" What you typed is still here."), QString());
    return said;
}

QString DbError::reportText() const
{
    // The lead-in is put only before failures of the surroundings; others are told in their own
    // text.
    return isEnvironmental() ? QStringLiteral("The report cannot be made. ") + causeText() : text_;
}

DbError DbError::located(const QString& where) const
{
    if (!isEnvironmental())
        return *this;
    // The sentence is made afresh from the kind, so any other wording the text had is replaced,
    // while detail, code and statement carry over.
    return withDetail(kind_, environmentalText(kind_, where), detail_, nativeCode_, statement_);
}

const char* DbError::kindName(Kind kind)
{
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point out a kind added without a name. The results are string literals, which the caller
    // must not free.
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
    case Kind::ConnectionLost: return "connection lost";
    case Kind::DiskFull: return "disk full";
    case Kind::CompanyBusy: return "company busy";
    case Kind::FileReadOnly: return "file read-only";
    case Kind::NotACompany: return "not a company";
    case Kind::FileGone: return "file gone";
    case Kind::FileDamaged: return "file damaged";
    case Kind::Other: break;
    }
    return "other";
}

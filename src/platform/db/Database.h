// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/ConnectionString.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteStatements.h"
#include "platform/db/StatementWatch.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

// Column facts read from the database catalog.
struct ColumnInfo {
    enum class Kind { Text, Integer, Money, Real, Date, DateTime, Flag, Blob, Other };
    QString name; // as the catalog spells it
    Kind kind = Kind::Other;
    int definedSize = 0; // declared length of text columns, 0 when unlimited
    bool primaryKey = false;
    bool identity = false;
    bool nullable = true;
};

// One open connection to a company database (or a server's maintenance database). Every value is a bound
// parameter; SQL goes through the dialect. Failures throw DbError.
struct CompanyFileWait;
struct ReportConnection;

class Database {
public:
    // Opens the connection the string names. Throws DbError (NotFound, LoginFailed, Other).
    static std::unique_ptr<Database> open(const ConnectionString& cs, bool createIfMissing = false);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Backend backend() const { return dialect_.backend(); }
    const Dialect& dialect() const { return dialect_; }
    const ConnectionString& connectionString() const { return cs_; }
    QString databaseName() const;
    // Names this connection among all that work on the company (another workstation, another run).
    const QString& sessionId() const { return sessionId_; }

    // Runs one statement; returns the number of rows it touched.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs one statement exactly as written, without the dialect (server commands such as CREATE DATABASE).
    void execRaw(const QString& sql);
    // Runs a schema statement through the DDL adaptation (identity columns, column lengths).
    void execDdl(const QString& ddl);
    // Runs a query; the result is positioned before its first row.
    QSqlQuery query(const QString& sql, const QVariantList& params = {});
    // The same, forward-only on every backend: rows are fetched as they are read. On PostgreSQL the
    // result is lost (next() fails with an error) if another statement runs on the connection first.
    QSqlQuery queryForwardOnly(const QString& sql, const QVariantList& params = {});
    // All rows of a query, through the statement cache.
    QList<QSqlRecord> rows(const QString& sql, const QVariantList& params = {});
    // The same rows given to `row` one at a time, to read by value: on a server's driver a record made for
    // every row costs more than the row's values. `row` runs no statement on this connection.
    void eachRow(const QString& sql, const QVariantList& params, const std::function<void(const QSqlQuery&)>& row);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement through the statement cache and leaves its result for the caller to read; the
    // caller must finish() the query before running the same statement again.
    QSqlQuery& execCached(const QString& sql, const QVariantList& params = {});
    // All rows of a statement that writes and answers whole numbers and texts (a posting's one statement),
    // through the statement cache. On a server a level's start not yet sent goes with it, in one round trip.
    QList<QSqlRecord> rowsOfWrite(const QString& sql, const QVariantList& params = {});
    // A write of many values (many rows a statement). On a server the values go as the protocol's
    // parameters, read as they are; the driver writes each into the statement's text instead, which the
    // server parses again value by value (tens of milliseconds for a thousand rows).
    void execValues(const QString& sql, const QVariantList& params);
    // All rows of a query of whole numbers and texts run after `first` (a statement of no values whose
    // answer is not wanted, a lock say), through the statement cache. On a server the two go in one
    // round trip, with a transaction's start not yet sent; each reads what was committed before it ran.
    QList<QSqlRecord> rowsAfter(const QString& first, const QString& sql);
    // The first row of a query as a record (empty when there is none), through the statement cache.
    QSqlRecord recordOf(const QString& sql, const QVariantList& params = {});
    // Runs "INSERT ... RETURNING <col>" and answers the returned value.
    QVariant insertReturning(const QString& sql, const QVariantList& params = {});

    bool relationExists(const QString& name);
    // (Re)creates a work table private to this connection.
    void createTempTable(const QString& name, const QString& columns, TempTableLayout layout = {});
    void dropTempTable(const QString& name);
    // Whether a statement may name a work table of this connection, which no other connection sees.
    bool namesWorkTable(const QString& sql) const;
    // Empties a work table of this connection. The server never vacuums a session's own tables: a table
    // that held many rows is given back empty (TRUNCATE, which costs a flush of the server's log), so
    // that its next rows are not written and read through the pages of the last ones. Answers the rows
    // it held.
    int emptyWorkTable(const QString& name);

    // Catalog facts of a table or view, in column order; cached per connection. Throws NotFound.
    const QList<ColumnInfo>& columns(const QString& table);
    void forgetCatalog() { catalog_.clear(); }

    // Converts a C++ value into what the driver binds (money as ten-thousandths, flags as 1/0, dates ISO).
    QVariant toDb(const QVariant& v) const;
    // Converts a database value of a column kind into the C++ value the program uses.
    static QVariant fromDb(const QVariant& v, ColumnInfo::Kind kind);

    // Runs work once no transaction is open on this connection: at once when none is, else after the
    // outermost one has committed or rolled back. For what a rollback must not take with it (a row of
    // the error log that tells why the work failed). A failure of the work is its own to handle.
    void whenNoTransaction(std::function<void()> work);

    // Something worked out from the company row, kept for the rest of the running transaction so that a
    // batch of postings reads it once. It is forgotten when the outermost transaction ends, when any
    // level rolls back (what the level held may have gone with it), and when this connection runs a
    // statement other than a SELECT that names the company table ([SYS Company], as the schema spells it). Outside a transaction nothing is
    // kept.
    template <class T> const T* transactionMemo() const
    {
        const auto it = memos_.find(std::type_index(typeid(T)));
        return it == memos_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    template <class T> void keepTransactionMemo(T value)
    {
        if (depth_ > 0)
            memos_[std::type_index(typeid(T))] = std::move(value);
    }

    // Used by Transaction.
    int transactionDepth() const { return depth_; }
    void beginLevel(bool immediate);
    void commitLevel();
    void rollbackLevel();

    QSqlDatabase& handle() { return db_; }

    // On a server: the read-only connection that long reports read on (ReportRead), opened on first use
    // and closed with this one.
    std::unique_ptr<ReportConnection>& reportConnection() { return reportConnection_; }

    // Where this connection leads, as a message names it: the server (host and port) or the company file.
    QString location() const;
    // Whether the connection was lost and is to be opened again before the next statement. A lost
    // connection is opened again by the first statement outside a transaction; inside one, every
    // statement fails until the transaction is rolled back.
    bool isLost() const { return lost_; }
    // Opens a lost connection again now. Throws DbError (ConnectionLost) while the server is unreachable.
    void reconnect();
    // On SQLite: throws FileGone when the company file open is no longer the file its path names (deleted,
    // moved away, replaced): what would be written into it would be lost with it.
    void ensureSameCompanyFile() const;

    // The requests sent to the database so far: each statement run, each statement prepared and each
    // one deallocated again (on a server every one is a round trip). For the benchmarks.
    quint64 requestsSent() const { return requests_; }
    // On SQLite: the times this connection's statements have paused for the company file another program
    // held, so far.
    quint64 companyFileWaits() const;

private:
    Database(const ConnectionString& cs, Backend backend);
    QSqlQuery& prepared(const QString& sql);
    QString translatedText(const QString& sql);
    // On SQLite: a statement run through SQLite's own interface (SqliteStatements); throws its failure.
    SqliteStatements::Result runNative(const QString& sql, const QVariantList& params, bool readFirst);
    void bindAll(QSqlQuery& q, const QVariantList& params) const;
    QVariantList toDbAll(const QVariantList& params) const;
    void run(QSqlQuery& q, const QString& sql);
    void loadColumns(const QString& table, QList<ColumnInfo>& out);
    void savepointStatement(const QString& sql);
    // Throws the failure of a statement, told in the program's words where it is one of the surroundings;
    // a lost connection is marked to be opened again.
    [[noreturn]] void fail(const QSqlError& error, const QString& sql);
    // Before a statement: opens a lost connection again when no transaction is open; before a write
    // that starts a transaction of its own, makes sure the company file is still there.
    void ensureConnected(const QString& sql);
    void noteCompanyFile();
    // Reads run once more on a connection opened again when the first try found it lost outside a
    // transaction (a server restarted while the program was idle): nothing was written by the first.
    template <typename F> auto readingAgainIfLost(const QString& sql, F&& read) -> decltype(read());
    QSqlQuery queryOnce(const QString& sql, const QVariantList& params, bool forwardOnly);
    void openSession();
    void startSession();

    ConnectionString cs_;
    Dialect dialect_;
    QString connName_;
    QString sessionId_;
    QSqlDatabase db_;
    QHash<QString, QSqlQuery> statements_;
    // On SQLite, the statements run past the driver: keyed writes and values read back.
    std::unique_ptr<SqliteStatements> native_;
    QHash<QString, QString> translated_;
    QHash<QString, QList<ColumnInfo>> catalog_;
    int depth_ = 0;
    // On a server: the number of a savepoint released by its level's commit but not yet told the
    // server (0: none); it is always the savepoint the next level at depth_ would open.
    int unsentRelease_ = 0;
    // On a server: the number of a level's savepoint not yet sent (0: none), sent with the next statement.
    int unsentStart_ = 0;
    // On a server: the transaction's BEGIN not yet sent, sent with its first statement; only ever with
    // depth_ 1 (a nested level sends it first).
    bool unsentBegin_ = false;
    QStringList unsentLevels() const;
    void sendUnsentLevels();
    void beginOnServer();
    QList<QSqlRecord> inOneTrip(const QStringList& before, const QString& sql, const QVariantList& params, bool again = false);
    // The program's statements prepared on the server for rowsOfWrite(), by their names there.
    QHash<QString, QString> serverStatements_;
    bool lost_ = false;
    // On a server: the session's own bound on waiting for a held row (lock_timeout, ms) while a wait that
    // has waited gives its statements only what is left of it (0: the bound is the session's own), and
    // the bound put back inside a transaction, which its rollback would take back again (0: none).
    int lockBoundOwn_ = 0;
    int lockBoundBackInTransaction_ = 0;
    // Before a statement that may wait for a row another workstation holds: in a wait that has waited,
    // the session's bound becomes what is left of it for the wait as a whole; the next wait has it whole.
    void boundTheLockWait();
    // What a statement that waits long on this connection waits on: shown, and on a server its path tried.
    StatementWatch::Target waitTarget_;
    // Work tables made on this connection, by name: made again, empty, on a connection opened again.
    QHash<QString, QString> tempTables_;
    std::vector<std::function<void()>> afterTransaction_;
    std::map<std::type_index, std::any> memos_;
    void forgetMemosIfWritten(const QString& sql);
    void runAfterTransaction();
    quint64 requests_ = 0;
    // On SQLite: the company file opened, as the file system knows it (0, 0: not known).
    quint64 fileDevice_ = 0;
    quint64 fileInode_ = 0;
    // On SQLite: how long a wait for the company file may last, and the wait of the statement now held.
    std::unique_ptr<CompanyFileWait> fileWait_;
    std::unique_ptr<ReportConnection> reportConnection_;
};

// Reading typed values from a query row.
namespace DbValue {
// A text column's value, empty for NULL.
QString text(const QVariant& v);
// A date to bind: NULL of the date type when it is no date.
QVariant dateOrNull(const QDate& d);
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);
bool toFlag(const QVariant& v);
// Whether a value binds as NULL, as the drivers take it: besides an empty variant, a null text or
// bytes, an invalid date, time or timestamp, a null id.
bool bindsAsNull(const QVariant& v);
// The characters of a text as both databases count them against a declared length: code points, so
// that an emoji (two UTF-16 units) is one.
qsizetype characterCount(QStringView text);
// Whether a value (or a driver's column type) is a whole number of any width, or a binary fraction.
bool isWholeNumberType(QMetaType type);
bool isFractionType(QMetaType type);
}

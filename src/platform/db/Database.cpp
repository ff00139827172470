// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Database.h"

#include "platform/db/CompanyFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/ReportRead.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerPipeline.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StatementWatch.h"

#include <QAtomicInt>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QUuid>

#include <algorithm>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

QAtomicInt connectionCounter;

// The statement journal of a savepoint (each entry of a batch posting has one) stays in memory up to
// this size and only then spills to a temporary file, as work tables do. With temp_store=FILE SQLite's
// own threshold (64 KB) sent the journal of an ordinary entry (about 100 KB) to a file, entry after
// entry: a fifth of a batch's time. No larger: a journal spills in writes of this size, and SQLite's
// unix layer writes at most 128 KB less a byte at a time (a larger one fails as "disk is full").
// A process-wide setting that SQLite takes only before its first connection (Qt's driver uses the
// system's SQLite and opens it no sooner); if it came too late, journals spill as before.
constexpr int kStatementJournalInMemory = 128 * 1024 - 1;

// How long the statements of one wait may wait, together, for a company file that another program is
// writing to. TORVIK_SQLITE_BUSY_MS, when set, shortens it (tests of a held file).
int busyTimeoutMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TORVIK_SQLITE_BUSY_MS", &ok);
    return ok && ms > 0 ? ms : 10000;
}

void keepStatementJournalsInMemory()
{
    static const int rc = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory);
    (void)rc;
}

ColumnInfo::Kind kindFromDeclaredType(const QString& declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(QLatin1String("BIGINT")))
        return ColumnInfo::Kind::Money; // money columns are counts of ten-thousandths
    if (t.startsWith(QLatin1String("SMALLINT")))
        return ColumnInfo::Kind::Flag;
    if (t.startsWith(QLatin1String("INT")) || t == QLatin1String("INTEGER"))
        return ColumnInfo::Kind::Integer;
    if (t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("FLOAT")))
        return ColumnInfo::Kind::Real;
    if (t == QLatin1String("DATE"))
        return ColumnInfo::Kind::Date;
    if (t.startsWith(QLatin1String("TIMESTAMP")) || t.startsWith(QLatin1String("DATETIME")))
        return ColumnInfo::Kind::DateTime;
    if (t.contains(QLatin1String("CHAR")) || t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("CHARACTER")))
        return ColumnInfo::Kind::Text;
    if (t.startsWith(QLatin1String("BLOB")) || t.startsWith(QLatin1String("BYTEA")))
        return ColumnInfo::Kind::Blob;
    return ColumnInfo::Kind::Other;
}

bool isReadStatement(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

int sizeFromDeclaredType(const QString& declared)
{
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = re.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

struct CompanyFileWait {
    std::chrono::milliseconds bound{0};
    std::chrono::steady_clock::time_point heldSince;
    quint64 paused = 0;
};

namespace {

// SQLite's busy handler: another connection holds the company file. Waits in short pauses, as SQLite's
// own timeout does, while the wait as a whole is within its bound.
int waitForTheCompanyFile(void* context, int tries)
{
    auto* w = static_cast<CompanyFileWait*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        w->heldSince = now;
    if (!StatementWatch::mayWaitLonger(w->bound, w->heldSince))
        return 0;
    static constexpr int kPausesMs[] = {1, 2, 5, 10, 15, 20, 25};
    const int pause = kPausesMs[qMin<int>(tries, int(std::size(kPausesMs)) - 1)];
    ++w->paused;
    sqlite3_sleep(pause);
    return 1;
}

} // namespace

Database::Database(const ConnectionString& cs, Backend backend)
    : cs_(cs), dialect_(backend), connName_(QStringLiteral("torvik-%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      sessionId_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

std::unique_ptr<Database> Database::open(const ConnectionString& cs, bool createIfMissing)
{
    const QString provider = cs.value(ConnKeys::Provider);
    const bool pg = provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
    if (!pg && provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("Unknown database provider \"%1\".").arg(provider));

    std::unique_ptr<Database> d(new Database(cs, pg ? Backend::PostgreSQL : Backend::SQLite));
    if (pg) {
        d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->connName_);
        const QString source = cs.value(ConnKeys::DataSource);
        const qsizetype colon = source.lastIndexOf(QLatin1Char(':'));
        QString host = source;
        if (colon > 0) {
            host = source.left(colon);
            d->db_.setPort(source.mid(colon + 1).toInt());
        }
        d->db_.setHostName(host.isEmpty() ? QStringLiteral("127.0.0.1") : host);
        const QString catalog = cs.value(ConnKeys::InitialCatalog);
        d->db_.setDatabaseName(catalog.isEmpty() ? QStringLiteral("postgres") : catalog);
        d->db_.setUserName(cs.value(ConnKeys::UserId));
        d->db_.setPassword(cs.value(ConnKeys::Password));
        d->db_.setConnectOptions(ServerConnection::connectOptions());
        d->db_.setNumericalPrecisionPolicy(QSql::HighPrecision);
        d->waitTarget_.text = ServerConnection::waitText(d->location());
        d->openSession();
    } else {
        const QString file = cs.value(ConnKeys::DataSource);
        if (file.isEmpty())
            throw DbError(DbError::Kind::NotFound, QStringLiteral("No company file was named."));
        if (!createIfMissing && !QFileInfo::exists(file))
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Company file \"%1\" does not exist.").arg(file));
        // SQLite takes an empty file, or any file before it reads a page, for a new database and writes
        // its header into it: a file that is no database is refused before the driver touches it.
        if (!createIfMissing && !CompanyFile::looksLikeDatabase(file))
            throw DbError(DbError::Kind::NotACompany, DbError::environmentalText(DbError::Kind::NotACompany, file));
        keepStatementJournalsInMemory();
        d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connName_);
        d->db_.setDatabaseName(file);
        const int busyMs = busyTimeoutMs();
        d->db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
        d->waitTarget_.text = QStringLiteral("Waiting for the company file \"%1\", which another program is writing to. "
                                             "The wait ends by itself within %2 seconds.")
                                  .arg(file)
                                  .arg((busyMs + 999) / 1000);
        if (!d->db_.open())
            throw DbError::fromSql(d->db_.lastError(), QStringLiteral("Cannot open company file")).located(file);
        d->noteCompanyFile();
        const QVariant handle = d->db_.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            sqlite3* native = *static_cast<sqlite3* const*>(handle.constData());
            d->native_ = std::make_unique<SqliteStatements>();
            d->native_->attach(native);
            // In place of the driver's timeout, which each statement would wait out anew.
            d->fileWait_ = std::make_unique<CompanyFileWait>();
            d->fileWait_->bound = std::chrono::milliseconds(busyMs);
            sqlite3_busy_handler(native, &waitForTheCompanyFile, d->fileWait_.get());
        }
        try {
            // Reading the schema fails at once on a file that is no database.
            d->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            SqliteFunctions::registerOn(d->db_);
            d->query(QStringLiteral("PRAGMA journal_mode=WAL"));
            d->exec(QStringLiteral("PRAGMA synchronous=FULL"));
            d->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
            // Reports build work tables of a whole ledger: a page cache of 64 MB for the company file,
            // and work tables (TEMP) and sorts that spill to a temporary file past their own 64 MB cache,
            // so a large report does not hold its rows in memory.
            d->exec(QStringLiteral("PRAGMA cache_size=-65536"));
            d->exec(QStringLiteral("PRAGMA temp_store=FILE"));
            // Work tables of a million rows build and sort a quarter faster on larger pages (before the
            // first work table, which fixes the size).
            d->exec(QStringLiteral("PRAGMA temp.page_size=16384"));
            d->exec(QStringLiteral("PRAGMA temp.cache_size=-65536"));
        } catch (const DbError& e) {
            // A read-only file, a full disk or a file held by another program is said as such.
            if (e.isEnvironmental())
                throw;
            throw DbError::withDetail(DbError::Kind::NotACompany, DbError::environmentalText(DbError::Kind::NotACompany, file), e.text(),
                                      e.nativeCode());
        }
    }
    return d;
}

void Database::openSession()
{
    // A server waited for in vain a moment ago, in the same wait, is not tried again: the try would wait
    // its whole bound for the same answer, and the wait's notice would promise what it cannot keep.
    if (StatementWatch::unreachableInThisWait(location()))
        throw DbError(DbError::Kind::ConnectionLost, ServerConnection::unreachableText(location()));
    bool opened = false;
    {
        const StatementWatch::Scope watched(waitTarget_);
        opened = db_.open();
    }
    if (!opened) {
        const QSqlError e = db_.lastError();
        const QString text = e.text();
        const QString catalog = db_.databaseName();
        if (text.contains(QLatin1String("does not exist")) && text.contains(QLatin1String("database")))
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Database \"%1\" does not exist.").arg(catalog));
        // A login sent without the password the server asks for is refused as a wrong one is, though
        // libpq says so before the server does.
        if (text.contains(QLatin1String("authentication failed")) || text.contains(QLatin1String("role"))
            || text.contains(QLatin1String("no password supplied")))
            throw DbError(DbError::Kind::LoginFailed, QStringLiteral("Login failed for user \"%1\".").arg(db_.userName()));
        const DbError failure = DbError::fromSql(e, QStringLiteral("Cannot connect to server"));
        // A server that cannot be reached is a lost connection: said in the program's words, whatever
        // libpq's words for it were.
        if (failure.isEnvironmental() || failure.kind() == DbError::Kind::Other) {
            // Only a try that waited out its bound would wait again; a refusal comes at once.
            if (text.contains(QLatin1String("timeout expired")))
                StatementWatch::noteUnreachable(location());
            throw DbError::withDetail(DbError::Kind::ConnectionLost, ServerConnection::unreachableText(location()), e.text().trimmed(),
                                      failure.nativeCode());
        }
        throw failure;
    }
    startSession();
}

void Database::startSession()
{
    lost_ = false;
    // A statement that waits for a row another workstation holds gives up after a while, in the
    // program's words, rather than freezing the window for as long as the other transaction lasts. The
    // settings and the session the server knows this connection by (for the probe of its path) come in
    // one round trip: every connection opened, the company's and each listed company's, pays it.
    const QString sql = QStringLiteral("SELECT set_config('client_min_messages', 'warning', false), "
                                       "set_config('lock_timeout', '%1', false), pg_backend_pid()")
                            .arg(ServerConnection::lockTimeoutMs());
    QSqlQuery q(db_);
    ++requests_;
    if (!q.exec(sql) || !q.next())
        fail(q.lastError(), sql);
    waitTarget_.probe = ServerConnection::probeOf(db_, q.value(2).toLongLong());
    lockBoundOwn_ = 0;
    lockBoundBackInTransaction_ = 0;
}

void Database::boundTheLockWait()
{
    if (backend() != Backend::PostgreSQL)
        return;
    // The server bounds each statement's wait on its own; the action's bound is one for all of them.
    const std::optional<std::chrono::milliseconds> waited = StatementWatch::lockWaited();
    if (!waited && lockBoundOwn_ == 0)
        return;
    QSqlQuery q(db_);
    ++requests_;
    const bool inTransaction = depth_ > 0 && !unsentBegin_;
    // A refusal comes only where the statement itself is refused too (a transaction already failed, a
    // lost session), which then says why.
    if (!waited) {
        if (q.exec(QStringLiteral("SELECT set_config('lock_timeout', '%1', false)").arg(lockBoundOwn_))) {
            lockBoundBackInTransaction_ = inTransaction ? lockBoundOwn_ : 0;
            lockBoundOwn_ = 0;
        }
        return;
    }
    const qint64 ms = waited->count();
    if (lockBoundOwn_ != 0) {
        q.exec(QStringLiteral("SELECT set_config('lock_timeout', '%1', false)").arg(qMax<qint64>(1, lockBoundOwn_ - ms)));
        return;
    }
    // The session's own bound is read as it is cut (none, 0, stays none), in one round trip.
    if (q.exec(QStringLiteral("SELECT s.own, set_config('lock_timeout', CASE WHEN s.own = 0 THEN '0' ELSE "
                              "CAST(GREATEST(1, s.own - %1) AS TEXT) END, false) "
                              "FROM (SELECT CAST(setting AS BIGINT) AS own FROM pg_settings WHERE name = 'lock_timeout') s")
                   .arg(ms))
        && q.next())
        lockBoundOwn_ = q.value(0).toInt();
}

QString Database::location() const
{
    if (backend() == Backend::PostgreSQL)
        return db_.port() > 0 ? QStringLiteral("%1:%2").arg(db_.hostName()).arg(db_.port()) : db_.hostName();
    return db_.databaseName();
}

void Database::fail(const QSqlError& error, const QString& sql)
{
    DbError e = DbError::fromStatement(error, sql);
    // QPSQL leaves some failures of a broken connection without words or code (it may even have closed
    // the connection itself, leaving an empty error); libpq knows the connection's state.
    if (!e.isEnvironmental() && backend() == Backend::PostgreSQL && (!db_.isOpen() || ServerConnection::isBroken(db_)))
        e = DbError::withDetail(DbError::Kind::ConnectionLost, {}, e.text(), e.nativeCode(), e.statement());
    if (e.kind() == DbError::Kind::ConnectionLost)
        lost_ = true;
    // The statement waited its bound out for a row another workstation holds.
    if (e.kind() == DbError::Kind::CompanyBusy && backend() == Backend::PostgreSQL)
        StatementWatch::noteLockWaited();
    if (e.isEnvironmental())
        e = e.located(location());
    throw e;
}

void Database::ensureConnected(const QString& sql)
{
    // Nothing of a transaction whose start is unsent has reached the server: it begins on a new session.
    if (lost_ && (depth_ == 0 || unsentBegin_))
        reconnect();
    sendUnsentLevels();
    // A write inside a transaction was checked for at the transaction's start.
    if (depth_ == 0 && !isReadStatement(sql))
        ensureSameCompanyFile();
}

void Database::noteCompanyFile()
{
    struct stat st {};
    if (::stat(QFile::encodeName(db_.databaseName()).constData(), &st) != 0)
        return;
    fileDevice_ = st.st_dev;
    fileInode_ = st.st_ino;
}

void Database::ensureSameCompanyFile() const
{
    if (fileInode_ == 0)
        return;
    // The path naming the same file shows that the file open still has a link: nothing else keeps it.
    struct stat st {};
    const bool same = ::stat(QFile::encodeName(db_.databaseName()).constData(), &st) == 0 && static_cast<quint64>(st.st_dev) == fileDevice_
                      && static_cast<quint64>(st.st_ino) == fileInode_ && st.st_nlink > 0;
    if (!same)
        throw DbError(DbError::Kind::FileGone, DbError::environmentalText(DbError::Kind::FileGone, location()));
}

QStringList Database::unsentLevels() const
{
    QStringList commands;
    if (unsentBegin_)
        commands << QStringLiteral("BEGIN");
    if (unsentRelease_ > 0)
        commands << QStringLiteral("RELEASE SAVEPOINT torvik_sp%1").arg(unsentRelease_);
    if (unsentStart_ > 0)
        commands << QStringLiteral("SAVEPOINT torvik_sp%1").arg(unsentStart_);
    return commands;
}

void Database::beginOnServer()
{
    unsentBegin_ = false;
    const auto begin = [&] {
        QSqlQuery q(db_);
        ++requests_;
        const StatementWatch::Scope watched(waitTarget_);
        if (!q.exec(QStringLiteral("BEGIN")))
            fail(q.lastError(), QStringLiteral("BEGIN"));
    };
    // A transaction's start writes nothing: on a connection found lost it is simply tried again.
    try {
        begin();
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::ConnectionLost)
            throw;
        reconnect();
        begin();
    }
}

void Database::sendUnsentLevels()
{
    if (unsentBegin_)
        beginOnServer();
    // Only a level's start must reach the server before the next statement; a release alone waits on.
    if (unsentStart_ == 0)
        return;
    const QStringList commands = unsentLevels();
    unsentRelease_ = unsentStart_ = 0;
    for (const QString& sql : commands) {
        QSqlQuery q(db_);
        ++requests_;
        const StatementWatch::Scope watched(waitTarget_);
        if (!q.exec(sql))
            fail(q.lastError(), sql);
    }
}

void Database::reconnect()
{
    if (backend() != Backend::PostgreSQL) {
        lost_ = false;
        return;
    }
    // The prepared statements and work tables went with the old session.
    memos_.clear();
    unsentRelease_ = unsentStart_ = 0;
    statements_.clear();
    serverStatements_.clear();
    catalog_.clear();
    db_.close();
    // The probe knew the old session's socket, whose number a new one may take.
    waitTarget_.probe.reset();
    openSession();
    for (auto it = tempTables_.cbegin(); it != tempTables_.cend(); ++it) {
        QSqlQuery q(db_);
        ++requests_;
        if (!q.exec(it.value()))
            fail(q.lastError(), it.key());
    }
}

template <typename F> auto Database::readingAgainIfLost(const QString& sql, F&& read) -> decltype(read())
{
    ensureConnected(sql);
    try {
        return read();
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::ConnectionLost || depth_ != 0 || !isReadStatement(sql))
            throw;
        reconnect();
        return read();
    }
}

quint64 Database::companyFileWaits() const
{
    return fileWait_ ? fileWait_->paused : 0;
}

Database::~Database()
{
    // The reports' connection goes with the company's.
    reportConnection_.reset();
    // Work waiting for a transaction that never ended has no connection left to run on.
    afterTransaction_.clear();
    statements_.clear();
    // SQLite keeps a connection with live statements of its own open.
    native_.reset();
    if (db_.isOpen()) {
        if (depth_ > 0)
            db_.rollback();
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName_);
}

QString Database::databaseName() const
{
    if (backend() == Backend::PostgreSQL)
        return db_.databaseName();
    return QFileInfo(db_.databaseName()).completeBaseName();
}

QVariant Database::toDb(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return v;
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<Money>())
        return QVariant::fromValue<qlonglong>(v.value<Money>().units());
    switch (t.id()) {
    case QMetaType::Bool: return QVariant(v.toBool() ? 1 : 0);
    case QMetaType::QDate: return QVariant(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime: return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default: return v;
    }
}

QVariant Database::fromDb(const QVariant& v, ColumnInfo::Kind kind)
{
    if (v.isNull())
        return QVariant();
    switch (kind) {
    case ColumnInfo::Kind::Money: return QVariant::fromValue(Money::fromVariant(v));
    case ColumnInfo::Kind::Flag: return QVariant(DbValue::toFlag(v));
    case ColumnInfo::Kind::Integer: return QVariant(v.toLongLong());
    case ColumnInfo::Kind::Real: return QVariant(v.toDouble());
    case ColumnInfo::Kind::Date: return QVariant(DbValue::toDate(v));
    case ColumnInfo::Kind::DateTime: return QVariant(DbValue::toDateTime(v));
    case ColumnInfo::Kind::Text: return QVariant(v.toString());
    default: return v;
    }
}

QVariantList Database::toDbAll(const QVariantList& params) const
{
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& p : params)
        values.append(toDb(p));
    return values;
}

void Database::bindAll(QSqlQuery& q, const QVariantList& params) const
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, toDb(params[i]));
}

void Database::forgetMemosIfWritten(const QString& sql)
{
    if (memos_.empty())
        return;
    // The program names its tables as the schema spells them; a search that ignores case would cost a
    // batch posting a tenth of its time.
    const QStringView text = QStringView(sql).trimmed();
    if (text.startsWith(u"SELECT", Qt::CaseInsensitive) || !text.contains(u"SYS Company"))
        return;
    memos_.clear();
}

void Database::run(QSqlQuery& q, const QString& sql)
{
    forgetMemosIfWritten(sql);
    boundTheLockWait();
    ++requests_;
    const StatementWatch::Scope watched(waitTarget_);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        fail(e, sql);
    }
}

QString Database::translatedText(const QString& sql)
{
    QString text = translated_.value(sql);
    if (text.isEmpty()) {
        text = dialect_.translate(sql);
        translated_.insert(sql, text);
    }
    return text;
}

SqliteStatements::Result Database::runNative(const QString& sql, const QVariantList& params, bool readFirst)
{
    forgetMemosIfWritten(sql);
    const QVariantList values = toDbAll(params);
    ++requests_;
    const StatementWatch::Scope watched(waitTarget_);
    SqliteStatements::Result r = native_->run(
        sql, [&] { return translatedText(sql); }, values, readFirst);
    if (r.prepared)
        ++requests_;
    if (!r.ok())
        fail(r.error, sql);
    return r;
}

QSqlQuery& Database::prepared(const QString& sql)
{
    auto it = statements_.find(sql);
    if (it != statements_.end())
        return *it;
    const QString text = translatedText(sql);
    QSqlQuery q(db_);
    ++requests_;
    const StatementWatch::Scope watched(waitTarget_);
    if (!q.prepare(text))
        fail(q.lastError(), sql);
    return *statements_.insert(sql, q);
}

int Database::exec(const QString& sql, const QVariantList& params)
{
    ensureConnected(sql);
    if (params.isEmpty()) {
        forgetMemosIfWritten(sql);
        boundTheLockWait();
        QSqlQuery q(db_);
        ++requests_;
        const StatementWatch::Scope watched(waitTarget_);
        if (!q.exec(dialect_.translate(sql)))
            fail(q.lastError(), sql);
        return q.numRowsAffected();
    }
    if (native_)
        return runNative(sql, params, false).changes;
    QSqlQuery& q = prepared(sql);
    bindAll(q, params);
    run(q, sql);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void Database::execRaw(const QString& sql)
{
    ensureConnected(sql);
    forgetMemosIfWritten(sql);
    boundTheLockWait();
    QSqlQuery q(db_);
    ++requests_;
    const StatementWatch::Scope watched(waitTarget_);
    if (!q.exec(sql))
        fail(q.lastError(), sql);
}

void Database::execDdl(const QString& ddl)
{
    ensureConnected(ddl);
    forgetMemosIfWritten(ddl);
    QSqlQuery q(db_);
    ++requests_;
    if (!q.exec(dialect_.adaptDdl(ddl)))
        fail(q.lastError(), ddl);
    forgetCatalog();
}

QSqlQuery Database::query(const QString& sql, const QVariantList& params)
{
    return readingAgainIfLost(sql, [&] { return queryOnce(sql, params, backend() == Backend::SQLite); });
}

QSqlQuery Database::queryOnce(const QString& sql, const QVariantList& params, bool forwardOnly)
{
    QSqlQuery q(db_);
    // QPSQL streams forward-only results row by row and loses them when another statement runs on the
    // connection meanwhile; callers do run statements while they walk a result, so PostgreSQL results
    // are fetched whole.
    q.setForwardOnly(forwardOnly);
    requests_ += 2; // prepared here, deallocated when the caller lets the query go
    {
        const StatementWatch::Scope watched(waitTarget_);
        if (!q.prepare(dialect_.translate(sql)))
            fail(q.lastError(), sql);
    }
    bindAll(q, params);
    run(q, sql);
    return q;
}

QSqlQuery Database::queryForwardOnly(const QString& sql, const QVariantList& params)
{
    return readingAgainIfLost(sql, [&] { return queryOnce(sql, params, true); });
}

namespace {

// A cached statement read once from its first row to its last (rows, eachRow). On SQLite the driver
// otherwise makes room for 128 rows of every column at each run and clears it again, which for a wide
// row (the company's, read by every posting) costs more than the statement itself; forward only it keeps
// one row. The statement is left scrollable for the callers that move about in its result. On a server
// a forward-only statement is fetched a row at a time, which a long result pays for: left as it is.
class ForwardRead {
public:
    ForwardRead() = default;
    ~ForwardRead() { release(); }
    ForwardRead(const ForwardRead&) = delete;
    ForwardRead& operator=(const ForwardRead&) = delete;

    // Before the statement runs. Run again on a connection opened again, it is a statement prepared
    // afresh: the one before went with the old connection, and is not touched.
    void read(QSqlQuery& q, Backend backend)
    {
        if (&q == q_)
            return;
        q_ = nullptr;
        if (backend != Backend::SQLite || q.isForwardOnly())
            return;
        q_ = &q;
        q_->setForwardOnly(true);
    }

private:
    void release()
    {
        if (!q_)
            return;
        q_->finish();
        q_->setForwardOnly(false);
        q_ = nullptr;
    }
    QSqlQuery* q_ = nullptr;
};

} // namespace

QList<QSqlRecord> Database::rows(const QString& sql, const QVariantList& params)
{
    // Read whole before returning, so the statement can be kept prepared: on PostgreSQL a fresh
    // statement costs a prepare and a deallocate besides its execution.
    ForwardRead forward;
    return readingAgainIfLost(sql, [&] {
        QSqlQuery& q = prepared(sql);
        forward.read(q, backend());
        bindAll(q, params);
        run(q, sql);
        QList<QSqlRecord> out;
        while (q.next())
            out << q.record();
        q.finish();
        return out;
    });
}

void Database::eachRow(const QString& sql, const QVariantList& params, const std::function<void(const QSqlQuery&)>& row)
{
    ForwardRead forward;
    QSqlQuery& q = readingAgainIfLost(sql, [&]() -> QSqlQuery& {
        QSqlQuery& prepared = this->prepared(sql);
        forward.read(prepared, backend());
        bindAll(prepared, params);
        run(prepared, sql);
        return prepared;
    });
    const auto done = qScopeGuard([&q] { q.finish(); });
    while (q.next())
        row(q);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    return readingAgainIfLost(sql, [&] {
        if (native_)
            return runNative(sql, params, true).first;
        QSqlQuery& q = prepared(sql);
        bindAll(q, params);
        run(q, sql);
        QVariant v;
        if (q.next())
            v = q.value(0);
        q.finish();
        return v;
    });
}

QSqlQuery& Database::execCached(const QString& sql, const QVariantList& params)
{
    ensureConnected(sql);
    QSqlQuery& q = prepared(sql);
    bindAll(q, params);
    run(q, sql);
    return q;
}

QList<QSqlRecord> Database::rowsOfWrite(const QString& sql, const QVariantList& params)
{
    if ((unsentStart_ == 0 && !unsentBegin_) || !ServerPipeline::available(db_))
        return rows(sql, params);
    // The level's start (and the release before it) and the statement in one round trip.
    return inOneTrip({}, sql, params);
}

void Database::execValues(const QString& sql, const QVariantList& params)
{
    if (params.isEmpty() || !ServerPipeline::available(db_)) {
        exec(sql, params);
        return;
    }
    inOneTrip({}, sql, params);
}

QList<QSqlRecord> Database::rowsAfter(const QString& first, const QString& sql)
{
    if (!ServerPipeline::available(db_)) {
        execCached(first).finish();
        return rows(sql);
    }
    return inOneTrip({first}, sql, {});
}

QList<QSqlRecord> Database::inOneTrip(const QStringList& before, const QString& sql, const QVariantList& params, bool again)
{
    if (lost_ && (depth_ == 0 || unsentBegin_))
        reconnect();
    const bool begins = unsentBegin_;
    // Reads outside a transaction wrote nothing either: on a session found lost they run again, as
    // plain reads do.
    const bool readsAlone = depth_ == 0 && isReadStatement(sql) && std::all_of(before.cbegin(), before.cend(), isReadStatement);
    QString prepare;
    auto it = serverStatements_.constFind(sql);
    if (it == serverStatements_.cend()) {
        prepare = Dialect::numberedPlaceholders(translatedText(sql));
        it = serverStatements_.insert(sql, QStringLiteral("torvik_stmt_%1").arg(serverStatements_.size() + 1));
    }
    const QString name = *it;
    const QVariantList values = toDbAll(params);
    boundTheLockWait();
    const QStringList commands = unsentLevels() + before;
    unsentBegin_ = false;
    unsentRelease_ = unsentStart_ = 0;
    forgetMemosIfWritten(sql);
    ++requests_;
    ServerPipeline::Answer a;
    {
        const StatementWatch::Scope watched(waitTarget_);
        a = ServerPipeline::run(db_, commands, name, prepare, values);
    }
    if (a.ok())
        return a.rows;
    // A statement whose preparing failed (or was never reached) is prepared again next time; one
    // prepared before the failure stays on the server, whatever became of the transaction.
    if (!prepare.isEmpty() && !a.prepared)
        serverStatements_.remove(sql);
    try {
        fail(a.error, sql);
    } catch (const DbError& e) {
        // The transaction began with this request, so nothing of it outlived the lost session: it
        // begins again on a new one, once.
        if ((!begins && !readsAlone) || again || e.kind() != DbError::Kind::ConnectionLost)
            throw;
    }
    reconnect();
    unsentBegin_ = begins;
    return inOneTrip(before, sql, params, true);
}

QSqlRecord Database::recordOf(const QString& sql, const QVariantList& params)
{
    return readingAgainIfLost(sql, [&] {
        QSqlQuery& q = prepared(sql);
        bindAll(q, params);
        run(q, sql);
        QSqlRecord rec;
        if (q.next())
            rec = q.record();
        q.finish();
        return rec;
    });
}

QVariant Database::insertReturning(const QString& sql, const QVariantList& params)
{
    return scalar(sql, params);
}

bool Database::relationExists(const QString& name)
{
    return scalar(dialect_.relationExistsSql(), {name}).isValid();
}

void Database::createTempTable(const QString& name, const QString& columns, TempTableLayout layout)
{
    dropTempTable(name); // sends a level's start still unsent, as any statement does
    QSqlQuery q(db_);
    ++requests_;
    const QString create = dialect_.createTempTable(name, columns, layout);
    if (!q.exec(create))
        fail(q.lastError(), name);
    catalog_.remove(name.toLower());
    tempTables_.insert(name.toLower(), create);
}

void Database::dropTempTable(const QString& name)
{
    exec(dialect_.dropTempTable(name));
    catalog_.remove(name.toLower());
    tempTables_.remove(name.toLower());
}

bool Database::namesWorkTable(const QString& sql) const
{
    // By name anywhere in the text: a column or a literal that spells one only sends the read here.
    for (auto it = tempTables_.cbegin(); it != tempTables_.cend(); ++it)
        if (sql.contains(it.key(), Qt::CaseInsensitive))
            return true;
    return false;
}

int Database::emptyWorkTable(const QString& name)
{
    constexpr int kManyRows = 1000;
    const QString table = dialect_.quoteIdentifier(name);
    const int rows = exec(QStringLiteral("DELETE FROM %1").arg(table));
    if (rows > kManyRows && backend() == Backend::PostgreSQL)
        exec(QStringLiteral("TRUNCATE %1").arg(table));
    return rows;
}

const QList<ColumnInfo>& Database::columns(const QString& table)
{
    const QString key = table.toLower();
    auto it = catalog_.find(key);
    if (it != catalog_.end())
        return *it;
    QList<ColumnInfo> cols;
    loadColumns(table, cols);
    if (cols.isEmpty())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Table or view \"%1\" does not exist.").arg(table));
    return *catalog_.insert(key, cols);
}

void Database::loadColumns(const QString& table, QList<ColumnInfo>& out)
{
    if (backend() == Backend::SQLite) {
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(dialect_.quoteIdentifier(table))))
            fail(q.lastError(), table);
        QString createSql = scalar(QStringLiteral("SELECT sql FROM (SELECT name, sql FROM sqlite_master UNION ALL "
                                                  "SELECT name, sql FROM sqlite_temp_master) WHERE lower(name) = lower(?)"),
                                   {table})
                                .toString();
        const bool autoInc = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        while (q.next()) {
            ColumnInfo c;
            c.name = q.value(1).toString();
            const QString type = q.value(2).toString();
            c.kind = kindFromDeclaredType(type);
            c.definedSize = c.kind == ColumnInfo::Kind::Text ? sizeFromDeclaredType(type) : 0;
            c.nullable = q.value(3).toInt() == 0;
            c.primaryKey = q.value(5).toInt() > 0;
            c.identity = c.primaryKey && autoInc && c.kind == ColumnInfo::Kind::Integer;
            out << c;
        }
        return;
    }
    const auto rowsOf = rows(
        QStringLiteral(
            "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.attidentity <> '', "
            "COALESCE((SELECT true FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY(i.indkey)), false), "
            "CASE WHEN a.atttypid IN (1043, 1042) AND a.atttypmod > 4 THEN a.atttypmod - 4 ELSE 0 END "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid "
            "WHERE c.relname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped "
            "AND (n.nspname = current_schema() OR n.oid = pg_my_temp_schema()) ORDER BY a.attnum"),
        {table});
    for (const QSqlRecord& r : rowsOf) {
        ColumnInfo c;
        c.name = r.value(0).toString();
        QString type = r.value(1).toString();
        if (type.startsWith(QLatin1String("character varying")))
            type = QStringLiteral("VARCHAR");
        else if (type.startsWith(QLatin1String("timestamp")))
            type = QStringLiteral("TIMESTAMP");
        else if (type == QLatin1String("double precision"))
            type = QStringLiteral("DOUBLE");
        else if (type == QLatin1String("text"))
            type = QStringLiteral("TEXT");
        c.kind = kindFromDeclaredType(type);
        c.definedSize = r.value(5).toInt();
        c.nullable = !r.value(2).toBool();
        c.identity = r.value(3).toBool();
        c.primaryKey = r.value(4).toBool();
        out << c;
    }
}

void Database::beginLevel(bool immediate)
{
    if (depth_ == 0 && backend() == Backend::PostgreSQL) {
        // On a server the start goes with the transaction's first statement when that can share its
        // round trip (rowsOfWrite(), rowsAfter()), else just before it. A transaction that runs
        // nothing costs nothing.
        unsentBegin_ = true;
    } else if (depth_ == 0) {
        ensureSameCompanyFile();
        const QString sql = immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
        // A transaction's start writes nothing: on a connection found lost it is simply tried again.
        readingAgainIfLost(QStringLiteral("SELECT"), [&] {
            QSqlQuery q(db_);
            ++requests_;
            const StatementWatch::Scope watched(waitTarget_);
            if (!q.exec(sql))
                fail(q.lastError(), sql);
        });
    } else if (backend() == Backend::PostgreSQL) {
        // On a server a level's start is sent with the next statement: before it (ensureConnected()), or
        // in one round trip with it (rowsOfWrite()), after the release of the level before at this
        // depth when that is unsent too. A level that runs nothing costs nothing.
        sendUnsentLevels();
        unsentStart_ = depth_;
    } else {
        savepointStatement(QStringLiteral("SAVEPOINT torvik_sp%1").arg(depth_));
    }
    ++depth_;
}

void Database::commitLevel()
{
    if (depth_ <= 0)
        return;
    if (depth_ == 1 && unsentBegin_) {
        unsentBegin_ = false; // it ran nothing: there is nothing to commit
    } else if (depth_ == 1) {
        QSqlQuery q(db_);
        ++requests_;
        const StatementWatch::Scope watched(waitTarget_);
        if (!q.exec(QStringLiteral("COMMIT")))
            fail(q.lastError(), QStringLiteral("COMMIT"));
        lockBoundBackInTransaction_ = 0;
    } else if (backend() == Backend::PostgreSQL) {
        // On a server the release waits for the next level's start at this depth (a batch posting opens
        // one per entry), which goes with it. Till then the enclosing level's statements run inside the
        // released savepoint, which changes nothing: the enclosing level's commit or rollback ends it
        // with them, and a release of an enclosing savepoint releases it too. A level whose start was
        // never sent ran nothing: there is nothing to release.
        if (unsentStart_ == depth_ - 1)
            unsentStart_ = 0;
        else
            unsentRelease_ = depth_ - 1;
    } else {
        savepointStatement(QStringLiteral("RELEASE SAVEPOINT torvik_sp%1").arg(depth_ - 1));
    }
    --depth_;
    if (depth_ == 0) {
        unsentRelease_ = unsentStart_ = 0;
        memos_.clear();
        runAfterTransaction();
    }
}

void Database::whenNoTransaction(std::function<void()> work)
{
    if (depth_ == 0)
        work();
    else
        afterTransaction_.push_back(std::move(work));
}

void Database::runAfterTransaction()
{
    // Work may open a transaction of its own and queue more: each batch runs once, in order.
    while (!afterTransaction_.empty() && depth_ == 0) {
        std::vector<std::function<void()>> batch;
        batch.swap(afterTransaction_);
        for (auto& work : batch)
            work();
    }
}

void Database::savepointStatement(const QString& sql)
{
    // A posting inside a caller's transaction opens and releases one per entry: the prepared statement
    // is kept, as preparing it again costs more than running it.
    runNative(sql, {}, false);
}

void Database::rollbackLevel()
{
    if (depth_ <= 0)
        return;
    --depth_;
    memos_.clear();
    if (depth_ > 0 && unsentStart_ == depth_) {
        // The level's start was never sent: it ran nothing, so there is nothing to take back.
        unsentStart_ = 0;
        return;
    }
    if (depth_ == 0 && unsentBegin_) {
        unsentBegin_ = false;
        unsentRelease_ = unsentStart_ = 0;
        runAfterTransaction();
        return;
    }
    // Rolling back to a savepoint takes the released ones after it with it.
    unsentRelease_ = unsentStart_ = 0;
    // The session's bound put back in the transaction goes with it: it is put back again.
    if (lockBoundBackInTransaction_ != 0) {
        lockBoundOwn_ = lockBoundBackInTransaction_;
        lockBoundBackInTransaction_ = 0;
    }
    QSqlQuery q(db_);
    if (depth_ == 0) {
        ++requests_;
        q.exec(QStringLiteral("ROLLBACK"));
    } else if (backend() == Backend::PostgreSQL) {
        ++requests_;
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT torvik_sp%1; RELEASE SAVEPOINT torvik_sp%1").arg(depth_));
    } else {
        requests_ += 2;
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT torvik_sp%1").arg(depth_));
        q.exec(QStringLiteral("RELEASE SAVEPOINT torvik_sp%1").arg(depth_));
    }
    // Cached catalog facts may describe tables the rollback took away.
    catalog_.clear();
    if (depth_ == 0)
        runAfterTransaction();
}

namespace DbValue {

bool bindsAsNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QDate toDate(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QString s = v.toString();
    s.replace(QLatin1Char(' '), QLatin1Char('T'));
    return QDateTime::fromString(s.left(19), Qt::ISODate);
}

bool toFlag(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("t"))
        return true;
    return v.toLongLong() != 0;
}

qsizetype characterCount(QStringView text)
{
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

bool isWholeNumberType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

bool isFractionType(QMetaType type)
{
    return type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

} // namespace DbValue

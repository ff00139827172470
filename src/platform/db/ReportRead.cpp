// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ReportRead.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerPipeline.h"

#include <QSqlError>

#include <libpq-fe.h>

namespace {

// The first batch is about a first page's rows; the later ones are larger, for fewer round trips.
constexpr int kFirstBatch = 500;
constexpr int kLaterBatch = 5000;
const char* const kCursor = "torvik_report";

// The report connection, opened on first use; null where the read stays on the company's.
Database* reportConnectionOf(Database& company)
{
    std::unique_ptr<ReportConnection>& slot = company.reportConnection();
    if (!slot)
        slot = std::make_unique<ReportConnection>();
    if (slot->db && (slot->db->isLost() || ServerConnection::isBroken(slot->db->handle())))
        slot->db.reset();
    if (slot->db || slot->refused)
        return slot->db.get();
    try {
        FaultSeam::reach(company, QStringLiteral("ReportRead.open"), 1);
        // The same connection string, so the same connect options and session settings the company
        // connection opened with; its name tells the server's list what it is.
        std::unique_ptr<Database> db = Database::open(company.connectionString());
        db->exec(QStringLiteral("SELECT set_config('default_transaction_read_only', 'on', false), "
                                "set_config('application_name', 'Torvik reports', false)"));
        slot->db = std::move(db);
    } catch (const DbError&) {
        // Not tried again in this session: each report would wait for the same refusal.
        slot->refused = true;
    }
    return slot->db.get();
}

bool readsOnReportConnection(Database& company, const QString& sql)
{
    return company.backend() == Backend::PostgreSQL && company.transactionDepth() == 0 && !company.namesWorkTable(sql);
}

// Runs a command of no rows with its values bound; false when the server refused it.
bool command(PGconn* conn, const QByteArray& sql, const QVariantList& values = {})
{
    std::vector<std::optional<QByteArray>> texts;
    std::vector<const char*> params;
    texts.reserve(size_t(values.size()));
    params.reserve(size_t(values.size()));
    for (const QVariant& v : values) {
        texts.push_back(ServerPipeline::parameterText(v));
        params.push_back(texts.back() ? texts.back()->constData() : nullptr);
    }
    // The extended protocol takes one statement, as the company connection's prepared read does.
    PGresult* r = PQexecParams(conn, sql.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return ok;
}

bool idle(Database& db)
{
    PGconn* conn = ServerConnection::connectionOf(db.handle());
    return conn && PQtransactionStatus(conn) == PQTRANS_IDLE;
}

} // namespace

ReportRead::ReportRead(Database& company, const QString& sql, const QVariantList& params) : company_(company)
{
    if (readsOnReportConnection(company, sql)) {
        own_ = reportConnectionOf(company);
        // Another report still being written holds it (its transaction and cursor): this one reads on
        // the company connection rather than end that read.
        if (own_ && !idle(*own_))
            own_ = nullptr;
        if (own_ && open(sql, params))
            return;
        // Said, where it is the statement's fault, by the company connection's read below.
        end();
    }
    q_ = company.queryForwardOnly(sql, params);
}

ReportRead::~ReportRead()
{
    end();
}

bool ReportRead::open(const QString& sql, const QVariantList& params)
{
    PGconn* conn = ServerConnection::connectionOf(own_->handle());
    if (!conn || !command(conn, "BEGIN READ ONLY"))
        return false;
    // A cursor is planned for its first rows (a fast start over a sort of every row), and its
    // statement's snapshot is the report's one moment.
    const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(QLatin1String(kCursor))
                            + Dialect::numberedPlaceholders(own_->dialect().translate(sql));
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& p : params)
        values << own_->toDb(p);
    if (!command(conn, declare.toUtf8(), values))
        return false;
    try {
        fetch(kFirstBatch);
    } catch (const DbError&) {
        return false;
    }
    return true;
}

void ReportRead::fetch(int rows)
{
    const QString sql = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(QLatin1String(kCursor));
    // Through the driver, so the values are what the company connection's read gives.
    q_ = QSqlQuery(own_->handle());
    if (!q_.exec(sql))
        throw DbError::fromStatement(q_.lastError(), sql);
    more_ = q_.size() == rows;
}

bool ReportRead::nextBatch()
{
    if (!own_ || !more_)
        return false;
    fetch(kLaterBatch);
    return true;
}

void ReportRead::end()
{
    if (!own_)
        return;
    q_ = QSqlQuery();
    more_ = false;
    PGconn* conn = ServerConnection::connectionOf(own_->handle());
    // The transaction, and the cursor with it, ends with the read: nothing is left held or running.
    if (conn && PQtransactionStatus(conn) != PQTRANS_IDLE)
        command(conn, "ROLLBACK");
    // A connection that broke under the read is opened afresh by the next.
    if (ServerConnection::isBroken(own_->handle()) || !own_->handle().isOpen()) {
        std::unique_ptr<ReportConnection>& slot = company_.reportConnection();
        if (slot && slot->db.get() == own_)
            slot->db.reset();
    }
    own_ = nullptr;
}

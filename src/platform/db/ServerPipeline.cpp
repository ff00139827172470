// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ServerPipeline.h"

#include "platform/db/Database.h"
#include "platform/db/ServerConnection.h"

#include <QDate>
#include <QSqlField>

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <vector>

namespace ServerPipeline {

namespace {

// Sends commands, an optional prepare and one prepared statement through libpq's pipeline on the
// connection Qt's driver opened, and turns the answers into Qt records and a QSqlError. run()
// queues everything first, puts one sync point behind it and then reads, so an answer is matched
// to its statement by position alone. parameterText() supplies the parameters as text, rowsOf()
// converts the last answer's rows, and errorOf() words a failure. The driver can use the
// connection again only after run() has taken it out of pipeline mode.
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// A failure worded as the driver words one: its text, the server's message and the SQLSTATE code.
QSqlError errorOf(PGconn* conn, const PGresult* r)
{
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = r ? PQresultErrorMessage(r) : nullptr;
    // Without a result, or with one that has no message, the text comes from the connection. libpq
    // accepts a null connection here and returns a fixed message, which run() relies on when there
    // is no handle.
    if (!message || !*message)
        message = PQerrorMessage(conn);
    return QSqlError(QStringLiteral("QPSQL: Unable to create query"), QString::fromUtf8(message), QSqlError::StatementError,
                     state ? QString::fromLatin1(state) : QString());
}

// Builds one empty record from the column names and types and copies it for each row, so all rows
// share the same fields. A numeric, floating or boolean column stays the text the server sent.
QList<QSqlRecord> rowsOf(const PGresult* r)
{
    QList<QSqlRecord> rows;
    const int columns = PQnfields(r);
    QSqlRecord shape;
    for (int c = 0; c < columns; ++c) {
        const Oid type = PQftype(r, c);
        const bool whole = type == 20 || type == 21 || type == 23; // int8, int2, int4
        const QMetaType kind = whole          ? QMetaType::fromType<qlonglong>()
                               : type == 1082 ? QMetaType::fromType<QDate>() // date
                                              : QMetaType::fromType<QString>();
        shape.append(QSqlField(QString::fromUtf8(PQfname(r, c)), kind));
    }
    for (int i = 0; i < PQntuples(r); ++i) {
        QSqlRecord row = shape;
        for (int c = 0; c < columns; ++c) {
            // A skipped cell keeps the null of its column's type that the shape gave it.
            if (PQgetisnull(r, i, c))
                continue;
            const QByteArray text(PQgetvalue(r, i, c), PQgetlength(r, i, c));
            const QMetaType kind = row.field(c).metaType();
            if (kind == QMetaType::fromType<qlonglong>())
                row.setValue(c, text.toLongLong());
            else if (kind == QMetaType::fromType<QDate>())
                row.setValue(c, QDate::fromString(QString::fromLatin1(text), Qt::ISODate)); // the driver sets the ISO date style
            else
                row.setValue(c, QString::fromUtf8(text));
        }
        rows << row;
    }
    return rows;
}

} // namespace

std::optional<QByteArray> parameterText(const QVariant& v)
{
    if (DbValue::bindsAsNull(v))
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool: return QByteArray(v.toBool() ? "true" : "false");
    // Seventeen significant digits bring any finite double back unchanged: 0.1 goes out as
    // 0.10000000000000001.
    case QMetaType::Double: return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong: return QByteArray::number(v.toLongLong()); // no text in between: a posting sends dozens
    default: return v.toString().toUtf8();
    }
}

bool available(QSqlDatabase& db)
{
    return ServerConnection::connectionOf(db) != nullptr;
}

Answer run(QSqlDatabase& db, const QStringList& commands, const QString& name, const QString& prepareText, const QVariantList& params)
{
    Answer out;
    PGconn* conn = ServerConnection::connectionOf(db);
    // libpq enters pipeline mode only on an idle connection; a refusal returns before anything is
    // sent.
    if (!conn || PQstatus(conn) != CONNECTION_OK || !PQenterPipelineMode(conn)) {
        out.error = errorOf(conn, nullptr);
        return out;
    }
    // Sent, then read in order: one answer per statement, the failure of the first that fails.
    int sent = 0;
    bool sending = true;
    // `sent` counts only what libpq accepted, and after the first refusal nothing more is queued.
    // Each string must hold a single command, as the extended protocol takes no more.
    for (const QString& c : commands)
        sending = sending && PQsendQueryParams(conn, c.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) && ++sent;
    const QByteArray statement = name.toUtf8();
    int prepareAnswer = -1;
    if (!prepareText.isEmpty()) {
        // The prepare's place among the answers: after two commands it is 2, and the statement's
        // own answer is 3.
        prepareAnswer = sent;
        sending = sending && PQsendPrepare(conn, statement.constData(), prepareText.toUtf8().constData(), 0, nullptr) && ++sent;
    }
    // `values` only points into these byte arrays, so they must live until the statement is sent.
    // A null pointer is how libpq takes NULL.
    std::vector<std::optional<QByteArray>> texts;
    texts.reserve(size_t(params.size()));
    std::vector<const char*> values;
    values.reserve(size_t(params.size()));
    for (const QVariant& p : params) {
        texts.push_back(parameterText(p));
        values.push_back(texts.back() ? texts.back()->constData() : nullptr);
    }
    sending = sending && PQsendQueryPrepared(conn, statement.constData(), int(values.size()), values.data(), nullptr, nullptr, 0) && ++sent;
    // The sync comes first in the expression so that it is sent even when an earlier send failed;
    // the answers to what was accepted still have to be read.
    sending = PQpipelineSync(conn) && sending;

    for (int i = 0; i < sent; ++i) {
        const Result r(PQgetResult(conn));
        if (!r) {
            if (!out.error.isValid())
                out.error = errorOf(conn, nullptr);
            break;
        }
        const ExecStatusType status = PQresultStatus(r.get());
        if (i == prepareAnswer && status == PGRES_COMMAND_OK)
            out.prepared = true;
        // Rows are taken from the last answer only: with two commands and a prepare, `sent` is 4
        // and just answer 3 counts. After a failure the server skips the rest up to the sync, and
        // the check on `error` keeps the first failure.
        if (status == PGRES_TUPLES_OK && i == sent - 1)
            out.rows = rowsOf(r.get());
        else if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !out.error.isValid())
            out.error = errorOf(conn, status == PGRES_PIPELINE_ABORTED ? nullptr : r.get());
        // Each statement's answer ends with an empty one.
        while (PGresult* rest = PQgetResult(conn))
            PQclear(rest);
    }
    if (!sending && !out.error.isValid())
        out.error = errorOf(conn, nullptr);
    // The sync point's answer, then the connection is the driver's again. A lost connection stays in
    // pipeline mode: the driver's next statement fails on it, and the connection is opened again.
    for (int tries = 0; tries < 8 && PQpipelineStatus(conn) != PQ_PIPELINE_OFF; ++tries) {
        // Leaving is refused while results are unread, so each turn takes one more. A null result
        // is only a separator unless the connection is lost, and the bound on the tries keeps this
        // from looping for ever.
        if (PQexitPipelineMode(conn))
            break;
        const Result r(PQgetResult(conn));
        if (!r && PQstatus(conn) != CONNECTION_OK)
            break;
    }
    return out;
}

} // namespace ServerPipeline

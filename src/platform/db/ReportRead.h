// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

class Database;

// The company's read-only connection that long reports read on (see ReportRead).
struct ReportConnection {
    std::unique_ptr<Database> db;
    // It could not be opened: the company's session reads its reports on its own connection.
    bool refused = false;
};

// One read of a report's rows, forward only, from the first row to the last or till it is let go.
//
// On a server the company connection cannot hand a report its first rows before the last: its driver
// fetches a prepared statement's whole result first, and a result read a row at a time there is lost as
// soon as another statement runs on it (the windows work on while the report is written behind its first
// page). So a read that names no work table of the company connection (which no other session sees) and
// is not made inside that connection's transaction (whose writes no other session sees either) goes to a
// second connection of the same server, database and login: the one exception to one
// company connection per run, read-only, opened on first use with the company connection's own session
// settings and closed with it. There the rows come from a cursor a batch at a time, planned to give its
// first rows soon, all of one snapshot: what is posted meanwhile does not reach the report half way. Its
// read-only transaction lasts as long as the read and no longer; nothing runs on the server between
// batches, and its values are bound as the company connection binds them. Whatever fails there (it cannot be opened, it was lost) leaves
// the read to the company connection, as every read on SQLite and every other read goes, with nothing said.
class ReportRead {
public:
    // Runs the query. Throws DbError as the company connection's read does.
    ReportRead(Database& company, const QString& sql, const QVariantList& params = {});
    // Ends the read where it stands, with the transaction it held.
    ~ReportRead();
    ReportRead(const ReportRead&) = delete;
    ReportRead& operator=(const ReportRead&) = delete;

    // The rows, or on the report connection the rows of the batch read last.
    QSqlQuery& query() { return q_; }
    // After the last row of query(): puts the next batch's rows in it. False at the end of the rows, and
    // on the company connection, whose query holds them all. Throws DbError.
    bool nextBatch();
    // Whether the rows come from the report's own connection.
    bool onReportConnection() const { return own_ != nullptr; }

private:
    bool open(const QString& sql, const QVariantList& params);
    void fetch(int rows);
    void end();

    Database& company_;
    Database* own_ = nullptr;
    QSqlQuery q_;
    bool more_ = false; // the cursor may hold rows not yet fetched
};

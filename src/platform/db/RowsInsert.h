// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVariantList>

class Database;

// Rows written by INSERTs of many rows each, a part of them a statement: on a server a statement a row
// would be a round trip a row. The rows added since the last flush() are written by it; flush() before
// the writer goes (a destructor cannot report a failure, so it writes nothing).
class RowsInsert {
public:
    // `head` names the table and columns ("INSERT INTO [T] ([a], [b])"); `row` is one row's values
    // ("(?, ?)", constants allowed), whose placeholders every add() fills. A statement takes as many
    // rows as the backend's limit of bound values allows, up to `mostRows`.
    RowsInsert(Database& db, QString head, QString row, int mostRows = 1000);
    void add(const QVariantList& values);
    void flush();

private:
    Database& db_;
    QString head_, row_;
    int perStatement_;
    QVariantList params_;
    int rows_ = 0;
};

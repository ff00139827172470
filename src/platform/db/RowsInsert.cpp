// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/RowsInsert.h"

#include "platform/db/Database.h"

#include <algorithm>
#include <utility>

namespace {

// The bound values a statement may carry: SQLite's smallest limit (999, of the builds before 3.32), and
// half of PostgreSQL's 65,535, whose larger statements take no fewer round trips worth the parse.
int valuesAllowed(Backend backend)
{
    return backend == Backend::PostgreSQL ? 32767 : 999;
}

} // namespace

RowsInsert::RowsInsert(Database& db, QString head, QString row, int mostRows) : db_(db), head_(std::move(head)), row_(std::move(row))
{
    const int values = std::max<int>(1, int(row_.count(QLatin1Char('?'))));
    perStatement_ = std::clamp(valuesAllowed(db.backend()) / values, 1, std::max(1, mostRows));
}

void RowsInsert::add(const QVariantList& values)
{
    params_ << values;
    if (++rows_ == perStatement_)
        flush();
}

void RowsInsert::flush()
{
    if (rows_ == 0)
        return;
    QString sql = head_ + QStringLiteral(" VALUES ") + row_;
    for (int i = 1; i < rows_; ++i)
        sql += QStringLiteral(", ") + row_;
    // Emptied first: a failed statement's rows are not written again by a later flush.
    const QVariantList params = std::exchange(params_, {});
    rows_ = 0;
    db_.execValues(sql, params);
}

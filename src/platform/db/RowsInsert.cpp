#include "platform/db/RowsInsert.h"

#include "platform/db/Database.h"

#include <algorithm>
#include <utility>

RowsInsert::RowsInsert(Database& db, QString head, QString row, int perStatement)
    : db_(db), head_(std::move(head)), row_(std::move(row)), perStatement_(std::max(1, perStatement))
{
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
    db_.exec(sql, params);
}

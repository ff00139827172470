// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportData.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "reports/ReportError.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>

namespace {

// Holds a query's rows in memory and reads them back through a cursor, an optional filter and a
// grouping. load() keeps open_ false until the last row is in, so a failed fetch leaves a closed
// recordset. pos_ counts visible rows, and rowIndex() turns it into an index of rows_, through
// visible_ while a filter is on. groupsBy() answers with indexes of rows_, which showRows() takes
// back to narrow the view to one group. replaceRows() and every change of the filter put the
// cursor back on the first row.
bool isNumeric(const QVariant& v)
{
    return DbValue::isWholeNumberType(v.metaType()) || DbValue::isFractionType(v.metaType()) || v.metaType().id() == QMetaType::Bool;
}

bool isIntegral(const QVariant& v)
{
    return isNumeric(v) && v.metaType().id() != QMetaType::Double && v.metaType().id() != QMetaType::Float;
}

bool isDate(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
}

} // namespace

void ReportData::open(Database& db, const QString& sql, const QVariantList& params)
{
    // Closed before the query runs, so that a query that throws does not leave the previous rows
    // answering in place of the new ones.
    open_ = false;
    QSqlQuery q = db.query(sql, params);
    load(q);
}

void ReportData::openColumns(QSqlQuery& q)
{
    open_ = false;
    columns_.clear();
    byName_.clear();
    rows_.clear();
    filtered_ = false;
    visible_.clear();
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i) {
        columns_ << rec.fieldName(i);
        const QString key = rec.fieldName(i).toLower();
        // Of two columns whose names match without regard to case, the first keeps the name; the
        // later one can be reached by its index only.
        if (!byName_.contains(key))
            byName_.insert(key, i);
    }
    open_ = true;
    pos_ = 0;
}

bool ReportData::readRow(QSqlQuery& q, std::vector<QVariant>& row) const
{
    if (!q.next()) {
        // The end of the rows, or a failure while they were fetched: a short page must not pass for the report.
        if (q.lastError().isValid())
            throw DbError::fromStatement(q.lastError(), q.lastQuery());
        return false;
    }
    const int n = int(columns_.size());
    // load() moves the row away after each call, so the size has to be set anew every time.
    row.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        row[size_t(i)] = q.value(i);
    return true;
}

void ReportData::load(QSqlQuery& q)
{
    openColumns(q);
    // openColumns() has just opened the recordset. It is closed again for the fetch because
    // readRow() may throw midway, with only part of the rows held.
    open_ = false;
    std::vector<QVariant> row;
    while (readRow(q, row))
        rows_.push_back(std::move(row));
    open_ = true;
    pos_ = 0;
}

void ReportData::replaceRows(std::vector<std::vector<QVariant>> rows)
{
    requireOpen();
    rows_ = std::move(rows);
    filtered_ = false;
    visible_.clear();
    pos_ = 0;
}

void ReportData::requireOpen() const
{
    if (!open_)
        throw ReportError{ReportErrors::closed()};
}

int ReportData::recordCount() const
{
    requireOpen();
    return filtered_ ? int(visible_.size()) : int(rows_.size());
}

bool ReportData::bof() const
{
    // An empty recordset is at BOF and EOF at once, although pos_ is 0.
    return recordCount() == 0 || pos_ < 0;
}

bool ReportData::eof() const
{
    const int n = recordCount();
    return n == 0 || pos_ >= n;
}

void ReportData::moveFirst()
{
    requireOpen();
    pos_ = 0;
}

void ReportData::moveLast()
{
    pos_ = recordCount() - 1;
    if (pos_ < 0)
        pos_ = 0;
}

void ReportData::moveNext()
{
    // From the last of three rows pos_ goes from 2 to 3, which is EOF; only the call after that
    // throws.
    if (eof())
        throw ReportError{ReportErrors::noCurrentRow()};
    ++pos_;
}

void ReportData::setPosition(int visibleRow)
{
    requireOpen();
    pos_ = visibleRow;
}

int ReportData::columnIndex(const QString& column) const
{
    requireOpen();
    return byName_.value(column.toLower(), -1);
}

QVariant ReportData::value(const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw ReportError{ReportErrors::noItem()};
    if (bof() || eof())
        throw ReportError{ReportErrors::noCurrentRow()};
    return rows_[size_t(rowIndex(pos_))][size_t(c)];
}

const QVariant& ReportData::valueAt(int visibleRow, int column) const
{
    return rows_[size_t(rowIndex(visibleRow))][size_t(column)];
}

int ReportData::compare(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // Whole numbers are compared as 64-bit integers, since a double cannot tell 9007199254740993
    // from 9007199254740992. Booleans count as 0 and 1.
    if (isIntegral(a) && isIntegral(b)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        // A date without a time counts as midnight, so 1 May comes before 1 May 08:00.
        const QDateTime x = a.metaType().id() == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = b.metaType().id() == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Values of different kinds are compared as text too: the number 10 comes before the text "9".
    // Case only breaks a tie, so "apple" comes before "Banana", and "ABC" before "abc".
    const QString x = a.toString(), y = b.toString();
    const int ci = QString::compare(x, y, Qt::CaseInsensitive);
    if (ci != 0)
        return ci < 0 ? -1 : 1;
    const int cs = QString::compare(x, y, Qt::CaseSensitive);
    return cs < 0 ? -1 : (cs > 0 ? 1 : 0);
}

std::vector<std::vector<int>> ReportData::groupsBy(int column) const
{
    const int n = recordCount();
    // Holds indexes of rows_, not visible positions, so the groups stay valid when the filter
    // changes. The sort below is stable, which keeps the rows of a group in their visible order.
    std::vector<int> order;
    order.reserve(size_t(n));
    bool allText = true, allWhole = true;
    for (int i = 0; i < n; ++i) {
        const int row = rowIndex(i);
        const QVariant& v = rows_[size_t(row)][size_t(column)];
        if (v.isNull())
            continue;
        order.push_back(row);
        // The text comparison below casts the raw data to QString, which is valid only if every
        // value kept here is exactly that type.
        allText = allText && v.metaType().id() == QMetaType::QString;
        allWhole = allWhole && isIntegral(v);
    }
    const auto cell = [&](int row) -> const QVariant& { return rows_[size_t(row)][size_t(column)]; };
    // The same order as compare(), without its conversions when the column holds one kind of value.
    std::function<bool(int, int)> less;
    if (allText)
        less = [&](int a, int b) {
            const QString& x = *static_cast<const QString*>(cell(a).constData());
            const QString& y = *static_cast<const QString*>(cell(b).constData());
            const int ci = QString::compare(x, y, Qt::CaseInsensitive);
            return ci != 0 ? ci < 0 : QString::compare(x, y, Qt::CaseSensitive) < 0;
        };
    else if (allWhole)
        less = [&](int a, int b) { return cell(a).toLongLong() < cell(b).toLongLong(); };
    else
        less = [&](int a, int b) { return compare(cell(a), cell(b)) < 0; };
    // A data source usually comes ordered by the group column already.
    if (!std::is_sorted(order.begin(), order.end(), less))
        std::stable_sort(order.begin(), order.end(), less);

    std::vector<std::vector<int>> groups;
    size_t first = 0;
    // Runs one step past the end to close the last group. Values 3, 3, 5 in rows 0, 1, 2 give {0,
    // 1} at i = 2 and {2} at i = 3; with no rows the loop does not run.
    for (size_t i = 1; i <= order.size(); ++i) {
        if (i < order.size() && !less(order[first], order[i]))
            continue;
        groups.emplace_back(order.begin() + qsizetype(first), order.begin() + qsizetype(i));
        first = i;
    }
    return groups;
}

void ReportData::showRows(std::vector<int> rows)
{
    requireOpen();
    // These must be valid indexes of rows_; they are not checked here. An empty list shows no rows
    // at all, which is why filtered_ is kept apart from visible_.
    visible_ = std::move(rows);
    filtered_ = true;
    pos_ = 0;
}

void ReportData::clearFilter()
{
    requireOpen();
    filtered_ = false;
    visible_.clear();
    pos_ = 0;
}

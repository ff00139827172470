// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Database;
class QSqlQuery;

// The report recordset: a snapshot of the data source's rows with a cursor and a filter. It behaves as
// the template format expects of a static client-side recordset: after opening (and after every
// requery) it stands on its first row; past the last row it is at EOF; a closed recordset refuses
// every question with the provider's message.
class ReportData {
public:
    // Runs the query and keeps its rows. Throws DbError when the database refuses it.
    void open(Database& db, const QString& sql, const QVariantList& params);
    bool isOpen() const { return open_; }
    // The same from a query already run: its columns, then every row it has left.
    void load(QSqlQuery& query);

    // Opens the recordset on a query's columns and no rows; rows come through replaceRows.
    void openColumns(QSqlQuery& query);
    // Reads the query's next row into `row` (sized to the columns); false at its end.
    bool readRow(QSqlQuery& query, std::vector<QVariant>& row) const;
    // The rows become exactly these, unfiltered, standing on the first.
    void replaceRows(std::vector<std::vector<QVariant>> rows);
    int columnCount() const { return int(columns_.size()); }
    // Exchanges the only row's values with `row` (the recordset holds one row).
    void swapOnlyRow(std::vector<QVariant>& row) { rows_[0].swap(row); }
    // A column of the current row; the caller knows there is one.
    const QVariant& current(int column) const { return rows_[size_t(rowIndex(pos_))][size_t(column)]; }

    // Visible rows (the filter's). The cursor questions throw ReportError on a closed recordset.
    int recordCount() const;
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    // Stands on a visible row (0-based); recordCount() is past the last.
    void setPosition(int visibleRow);

    // A column of the current row, by name in any letter case. Throws ReportError when there is no such
    // column or no current row.
    QVariant value(const QString& column) const;
    int columnIndex(const QString& column) const; // -1 when there is none; throws when closed
    // A column of a visible row.
    const QVariant& valueAt(int visibleRow, int column) const;

    // A column of a row by its number in the unfiltered data (as groupsBy answers them).
    const QVariant& cell(int row, int column) const { return rows_[size_t(row)][size_t(column)]; }

    // The visible rows grouped by a column's value, groups in ascending order of the value: each group
    // holds the row numbers (in their order) whose value compares equal to its first; Null values belong
    // to no group. One sort, so a report's group pass is not rows times groups.
    std::vector<std::vector<int>> groupsBy(int column) const;
    // Shows only the given rows (row numbers as groupsBy answers them), and stands on the first of them.
    void showRows(std::vector<int> rows);
    void clearFilter();

    // Orders two column values: numbers as numbers, dates as dates, text by letters then by case.
    static int compare(const QVariant& a, const QVariant& b);

private:
    void requireOpen() const;
    int rowIndex(int visibleRow) const { return filtered_ ? visible_[size_t(visibleRow)] : visibleRow; }

    bool open_ = false;
    QStringList columns_;
    QHash<QString, int> byName_;
    std::vector<std::vector<QVariant>> rows_;
    bool filtered_ = false;
    std::vector<int> visible_;
    int pos_ = 0; // -1 before the first visible row, recordCount() after the last
};

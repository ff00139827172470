// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/ItemHistory.h"

#include "platform/db/Database.h"

#include <QSqlQuery>

namespace ItemHistory {

namespace {

// Gathers posted stock movements from the document tables into one UNION ALL query and reads them
// back for a single item. parts() holds one SELECT per table pair or table, selectSql joins those
// whose tables exist and adds the item test and the filter, and rowsOf runs the result. The parts,
// the outer SELECT and rowsOf share one column order, so a column added or moved in one has to
// change in the others too.
struct Part {
    Source source;
    QStringList tables; // all must exist
    // [Source] and [Seq] follow [ID]. UNION ALL pairs columns by position, so each part has to
    // list them in the same order.
    QString select;     // [Date], [Type], [Qty], [Cost], [Doc #], [Memo], [ID]; ends before its item test
    QString itemColumn;
};

// Every part ends with a WHERE of its own, so the item test is appended with AND.
const QList<Part>& parts()
{
    // Signs are set here because the stored quantities don't tell the direction: an invoice line
    // of 5 at cost 20 becomes -5 and -20, and an RMA is turned round the same way, while a
    // Receiving counts the received quantity instead of the ordered one. The three Inventory parts
    // share a [Source], so [Seq] is what keeps them apart in the order. [INV History] has no
    // posted test, and its 1 = 1 is there so that the item test can still follow with AND.
    static const QList<Part> p{
        {Source::Sales,
         {QStringLiteral("AR Sales"), QStringLiteral("AR Sales Detail")},
         QStringLiteral(
             "SELECT s.[AR SALE Date] AS [Date], s.[AR SALE Document Type] AS [Type], "
             "CASE s.[AR SALE Document Type] WHEN 'Invoice' THEN -d.[AR SALED Qty] ELSE d.[AR SALED Qty] END AS [Qty], "
             "CASE s.[AR SALE Document Type] WHEN 'Invoice' THEN -d.[AR SALED Item Cost] ELSE d.[AR SALED Item Cost] END AS [Cost], "
             "s.[AR SALE Ext Document #] AS [Doc #], s.[AR SALE Description] AS [Memo], d.[AR SALED Item Id] AS [ID], "
             "'Sales' AS [Source], 1 AS [Seq] "
             "FROM [AR Sales] s INNER JOIN [AR Sales Detail] d ON s.[AR SALE Document #] = d.[AR SALED Document #] "
             "WHERE s.[AR SALE Posted YN] = 1"),
         QStringLiteral("d.[AR SALED Item Id]")},
        // A document without a type belongs to no purchase filter.
        {Source::Purchases,
         {QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail")},
         QStringLiteral("SELECT p.[AP PO Date] AS [Date], p.[AP PO Document Type] AS [Type], "
                        "CASE p.[AP PO Document Type] WHEN 'Receiving' THEN d.[AP POD Total Qty Received] "
                        "WHEN 'RMA' THEN -d.[AP POD Qty] ELSE d.[AP POD Qty] END AS [Qty], "
                        "CASE p.[AP PO Document Type] WHEN 'RMA' THEN -d.[AP POD Unit Cost] ELSE d.[AP POD Unit Cost] END AS [Cost], "
                        "p.[AP PO Ext Document No] AS [Doc #], p.[AP PO Description] AS [Memo], d.[AP POD Item ID] AS [ID], "
                        "'Purchases' AS [Source], 2 AS [Seq] "
                        "FROM [AP Purchase] p INNER JOIN [AP Purchase Detail] d ON p.[AP PO Document No] = d.[AP POD Document No] "
                        "WHERE p.[AP PO Posted YN] = 1 AND p.[AP PO Document Type] IS NOT NULL"),
         QStringLiteral("d.[AP POD Item ID]")},
        {Source::Inventory,
         {QStringLiteral("INV Adjustment"), QStringLiteral("INV Adjustment Detail")},
         QStringLiteral(
             "SELECT a.[INV ADJ Date] AS [Date], a.[INV ADJ Type] AS [Type], d.[INV ADJD Adjusted Qty] AS [Qty], "
             "d.[INV ADJD Cost] AS [Cost], a.[INV ADJ Ext Document No] AS [Doc #], a.[INV ADJ Reason] AS [Memo], "
             "d.[INV ADJD Item ID] AS [ID], 'Inventory' AS [Source], 3 AS [Seq] "
             "FROM [INV Adjustment] a INNER JOIN [INV Adjustment Detail] d ON a.[INV ADJ Document No] = d.[INV ADJD Document No] "
             "WHERE a.[INV ADJ Posted YN] = 1"),
         QStringLiteral("d.[INV ADJD Item ID]")},
        {Source::Inventory,
         {QStringLiteral("INV Production"), QStringLiteral("INV Production Detail")},
         QStringLiteral(
             "SELECT p.[INV PRO Date] AS [Date], 'Production' AS [Type], d.[INV PROD Quantity] AS [Qty], "
             "d.[INV PROD Cost] AS [Cost], p.[INV PRO Ext Document No] AS [Doc #], p.[INV PRO Memo] AS [Memo], "
             "d.[INV PROD Item ID] AS [ID], 'Inventory' AS [Source], 4 AS [Seq] "
             "FROM [INV Production] p INNER JOIN [INV Production Detail] d ON p.[INV PRO Document No] = d.[INV PROD Document No] "
             "WHERE p.[INV PRO Posted YN] = 1"),
         QStringLiteral("d.[INV PROD Item ID]")},
        {Source::Inventory,
         {QStringLiteral("INV History")},
         QStringLiteral("SELECT h.[INV HIST Date] AS [Date], h.[INV HIST Type] AS [Type], h.[INV HIST Quantity] AS [Qty], "
                        "h.[INV HIST Cost] AS [Cost], h.[INV HIST Document No] AS [Doc #], h.[INV HIST Memo] AS [Memo], "
                        "h.[INV HIST Item ID] AS [ID], 'Inventory' AS [Source], 5 AS [Seq] FROM [INV History] h WHERE 1 = 1"),
         QStringLiteral("h.[INV HIST Item ID]")},
    };
    return p;
}

// Builds the inside of an SQL IN list, doubling quotes within a value: PO and O'Neil give
// 'PO','O''Neil'. An empty list gives empty text, which would leave IN () behind, so callers pass
// at least one value.
QString quotedList(const QStringList& values)
{
    QStringList q;
    // The value is copied first because replace() changes the string it is called on.
    for (const QString& v : values)
        q << QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    return q.join(QLatin1Char(','));
}

} // namespace

// These strings are compared with [Type] in the SQL, so they must match the stored types, and
// 'Production' the literal of the production part. A type missing here is hidden as soon as a
// filter is given, yet still appears when selectSql gets none.
QStringList typesOf(Source source)
{
    switch (source) {
    case Source::Sales:
        return {QStringLiteral("Invoice"), QStringLiteral("Sales Memo"), QStringLiteral("Return"), QStringLiteral("Credit Memo")};
    case Source::Purchases:
        return {QStringLiteral("Receiving"), QStringLiteral("PO"), QStringLiteral("Voucher"), QStringLiteral("Credit Memo"),
                QStringLiteral("RMA")};
    case Source::Inventory: return {QStringLiteral("Increase"), QStringLiteral("Decrease"), QStringLiteral("Production")};
    }
    return {};
}

// Has to return the same words as the [Source] literals in parts(); otherwise the filter's
// comparison would match no row of that side.
QString sourceName(Source source)
{
    switch (source) {
    case Source::Sales: return QStringLiteral("Sales");
    case Source::Purchases: return QStringLiteral("Purchases");
    case Source::Inventory: return QStringLiteral("Inventory");
    }
    return {};
}

// Each part that is kept adds one placeholder and one value in the same pass, so `params` lines up
// with the question marks from left to right. Without an item there are no placeholders. A caller
// that passes an item but no `params` has to bind the values itself, one per kept part.
QString selectSql(Database& db, const QString* itemId, const Filter* filter, QVariantList* params)
{
    QStringList selects;
    for (const Part& p : parts()) {
        bool present = true;
        for (const QString& t : p.tables)
            present = present && db.relationExists(t);
        // A missing table would make the whole statement fail, so the part is dropped before its
        // value is appended, which keeps placeholders and values in step.
        if (!present)
            continue;
        QString s = p.select;
        if (itemId) {
            s += QStringLiteral(" AND LOWER(%1) = LOWER(?)").arg(p.itemColumn);
            if (params)
                params->append(*itemId);
        }
        selects << s;
    }
    // The wrapping SELECT lets the filter and the sort use the common column names, and leaves
    // [Seq] out of the result while still sorting by it.
    QString sql = QStringLiteral("SELECT h.[Date], h.[Type], h.[Qty], h.[Cost], h.[Doc #], h.[Memo], h.[ID], h.[Source] FROM (")
                  + selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") h");
    if (filter) {
        // The type lists are the program's own; nothing typed reaches this text.
        QStringList shown;
        for (Source s : {Source::Sales, Source::Purchases, Source::Inventory}) {
            const bool on = s == Source::Sales ? filter->sales : s == Source::Purchases ? filter->purchases : filter->inventory;
            // Source and type are tested together because 'Credit Memo' is a type of both sales
            // and purchases: with only sales on, a vendor's credit memo must stay out.
            if (on)
                shown << QStringLiteral("(h.[Source] = '%1' AND h.[Type] IN (%2))").arg(sourceName(s), quotedList(typesOf(s)));
        }
        // With every side off, 1 = 0 keeps the statement valid and lets it return no rows.
        sql += QStringLiteral(" WHERE ") + (shown.isEmpty() ? QStringLiteral("1 = 0") : shown.join(QStringLiteral(" OR ")));
    }
    // [Seq] comes first, so dates run in order within one part and start again with the next; the
    // list is not chronological as a whole.
    return sql + QStringLiteral(" ORDER BY h.[Seq], h.[Date], h.[Doc #]");
}

// Returns the rows in query order, or an empty list when the filter shows nothing.
QList<Row> rowsOf(Database& db, const QString& itemId, const Filter& filter)
{
    QList<Row> rows;
    // Nothing could match, so the database is not asked at all.
    if (filter.none())
        return rows;
    QVariantList params;
    const QString sql = selectSql(db, &itemId, &filter, &params);
    QSqlQuery q = db.query(sql, params);
    while (q.next()) {
        Row r;
        // Values are read by position, 0 to 7, in the order of the outer SELECT. A NULL text
        // becomes an empty string and a NULL quantity 0.
        r.date = DbValue::toDate(q.value(0));
        r.type = q.value(1).toString();
        r.qty = q.value(2).toDouble();
        r.cost = Money::fromStored(q.value(3));
        r.docNumber = q.value(4).toString();
        r.memo = q.value(5).toString();
        r.itemId = q.value(6).toString();
        r.source = q.value(7).toString();
        rows << r;
    }
    return rows;
}

} // namespace ItemHistory

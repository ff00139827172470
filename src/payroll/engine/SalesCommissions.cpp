// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/SalesCommissions.h"

#include "payroll/engine/PayrollCommissions.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace SalesCommissions {

namespace {
// Keeps the amount typed as Money inside the QVariant, so that it can stand in the value list of
// the INSERT in Fill without passing through a double.
QVariant money(Money m)
{
    return QVariant::fromValue(m);
}
} // namespace

// The name holds spaces, so statements must take it through quoteIdentifier, as Fill and ListSql
// do.
QString WorkTable()
{
    return QStringLiteral("Pyrl - Commission Lines Work");
}

// Fill must have run on this connection first, as it creates the table. A flag of 1 shows "Yes"
// and 0 shows "No"; a NULL or any other value shows "N/A". Sorting by [Line ID] gives back the
// order in which Fill numbered the lines.
QString ListSql(Database& db)
{
    return QStringLiteral("SELECT CASE WHEN [AR SALE Select To Pay] = 1 THEN 'Yes' WHEN [AR SALE Select To Pay] = 0 THEN 'No' "
                          "ELSE 'N/A' END AS [PAYSHOWN], * FROM %1 ORDER BY [Line ID]")
        .arg(db.dialect().quoteIdentifier(WorkTable()));
}

// The lines are read from the books, worked out here and written as a copy. The select and clear
// functions below change [AR Sales] and not this copy, so the list shows their effect only after
// another Fill.
int Fill(Database& db)
{
    if (!db.relationExists(WorkTable())) {
        // The INSERT below names no columns, so its 23 values must follow exactly this order; a
        // column added or moved here has to be added or moved there too.
        db.createTempTable(WorkTable(),
                           QStringLiteral(
                               "[Line ID] INTEGER NOT NULL PRIMARY KEY, [EMP ID] TEXT, [EMP Name] TEXT, [EMP Salesperson YN] SMALLINT, "
                               "[COMMPERCENT] DOUBLE PRECISION, [Method] TEXT, [AR SALE Ext Document #] TEXT, "
                               "[AR SALE Document Type] TEXT, [AR SALE Total] BIGINT, [AR SALE Customer ID] TEXT, "
                               "[AR SALE Date] DATE, [AR SALE Posted YN] SMALLINT, [AR SALED Qty] DOUBLE PRECISION, "
                               "[AR SALED Item Id] TEXT, [AR SALED Item Cost] BIGINT, [AR SALED Unit Price] BIGINT, "
                               "[INV ITEM Commissionable YN] SMALLINT, [Price] BIGINT, [Cost] BIGINT, [Commission] BIGINT, "
                               "[AR SALE Commission Paid] SMALLINT, [AR SALE Select To Pay] SMALLINT, [Profit] BIGINT"));
        db.forgetCatalog();
    }
    const QString table = db.dialect().quoteIdentifier(WorkTable());
    // UnpaidLinesSql supplies everything after the select list, including the aliases e, p, s, d
    // and i. The loop reads the fields by position, 0 to 17, so a change in this list shifts the
    // indexes used below.
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT e.[EMP ID], e.[EMP Name], e.[EMP Salesperson YN], p.[COMMPERCENT], e.[EMP Method], "
                       "s.[AR SALE Ext Document #], s.[AR SALE Document Type], s.[AR SALE Total], s.[AR SALE Customer ID], "
                       "s.[AR SALE Date], s.[AR SALE Posted YN], d.[AR SALED Qty], d.[AR SALED Item Id], d.[AR SALED Item Cost], "
                       "d.[AR SALED Unit Price], i.[INV ITEM Commissionable YN], s.[AR SALE Commission Paid], "
                       "s.[AR SALE Select To Pay] ")
        + PayrollCommissions::UnpaidLinesSql() + QStringLiteral(" ORDER BY e.[EMP ID], s.[AR SALE Document #], d.[AR SALED ID]"));
    // Emptying and refilling are committed together after the last insert. When there are no
    // unpaid lines, the table ends up empty and the result is 0.
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    int line = 0;
    for (const QSqlRecord& r : rows) {
        const bool isReturn = r.value(6).toString() == QLatin1String("Return");
        const double qty = r.value(11).toDouble();
        const Money unitCost = Money::fromStored(r.value(13));
        const Money unitPrice = Money::fromStored(r.value(14));
        // Method 1 is listed as "Profit" and every other value as "Sale", including a NULL, which
        // toInt turns into 0.
        const int method = r.value(4).toInt();
        const double percent = r.value(3).toDouble();
        // Returns count against the salesperson's lines: 2 pieces returned at a price of 10.00 and
        // a cost of 6.00 give a price of -20.00, a cost of -12.00 and a profit of -8.00.
        const double sign = isReturn ? -1.0 : 1.0;
        const Money price = unitPrice.times(sign * qty);
        const Money cost = unitCost.times(sign * qty);
        // LineCommission gets the quantity without the sign, together with the return flag, and
        // not the signed price and cost worked out above.
        const Money commission = PayrollCommissions::LineCommission(isReturn, qty, unitPrice, unitCost, method, percent);
        db.exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table),
                {++line,
                 r.value(0),
                 r.value(1),
                 r.value(2),
                 r.value(3),
                 method == 1 ? QStringLiteral("Profit") : QStringLiteral("Sale"),
                 r.value(5),
                 r.value(6),
                 money(Money::fromStored(r.value(7))),
                 r.value(8),
                 r.value(9),
                 r.value(10),
                 qty,
                 r.value(12),
                 money(unitCost),
                 money(unitPrice),
                 r.value(15),
                 money(price),
                 money(cost),
                 money(commission),
                 r.value(16),
                 r.value(17),
                 money(price - cost)});
    }
    t.commit();
    return line;
}

// No row changes when the document belongs to another salesperson, is already paid, has no date or
// is dated after the cut-off. The salesperson is compared without regard to case.
int SelectDocument(Database& db, const QString& extDocNo, const QString& employeeId, const QDate& cutOff)
{
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select To Pay] = 1 WHERE [AR SALE Ext Document #] = ? "
                                  "AND LOWER([AR SALE Salesperson]) = LOWER(?) AND [AR SALE Commission Paid] = 0 "
                                  "AND [AR SALE Date] <= ?"),
                   {extDocNo, employeeId, cutOff});
}

// There is no date condition here, so a document can be cleared whatever cut-off it was selected
// with. Paid documents keep their flag.
int ClearDocument(Database& db, const QString& extDocNo, const QString& employeeId)
{
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select To Pay] = 0 WHERE [AR SALE Ext Document #] = ? "
                                  "AND LOWER([AR SALE Salesperson]) = LOWER(?) AND [AR SALE Commission Paid] = 0"),
                   {extDocNo, employeeId});
}

// This only adds to the selection, for all salespeople: after a run with June 30, a run with May
// 31 leaves the June documents selected. Call ClearAll first to narrow it.
int SelectAll(Database& db, const QDate& cutOff)
{
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select To Pay] = 1 WHERE [AR SALE Date] <= ? "
                                  "AND [AR SALE Commission Paid] = 0"),
                   {cutOff});
}

// Unpaid documents whose flag was NULL get 0 as well, so after the next Fill they are listed as
// "No" and no longer as "N/A".
int ClearAll(Database& db)
{
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select To Pay] = 0 WHERE [AR SALE Commission Paid] = 0"));
}

} // namespace SalesCommissions

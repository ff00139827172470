// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/AccountHistory.h"

#include "platform/db/Database.h"

#include <QSqlRecord>

namespace AccountHistory {

const QStringList& Columns()
{
    // The order is shared by three places: the select list in Lines, the positions read from each
    // row, and the sortColumn index. Change them together.
    static const QStringList cols{QStringLiteral("GL TRANSD Account"),      QStringLiteral("GL TRANS Document #"),
                                  QStringLiteral("GL TRANS Source"),        QStringLiteral("GL TRANS Reference"),
                                  QStringLiteral("GL TRANS Date"),          QStringLiteral("GL TRANSD Debit Amount"),
                                  QStringLiteral("GL TRANSD Credit Amount")};
    return cols;
}

QList<Line> Lines(Database& db, const QString& accountNo, int sortColumn)
{
    // No DISTINCT: two equal lines of one entry are two lines of the account.
    QString sql = QStringLiteral(
        "select [GL Transaction Detail].[GL TRANSD Account], [GL Transaction].[GL TRANS Document #], "
        "[GL Transaction].[GL TRANS Source], [GL Transaction].[GL TRANS Reference], [GL Transaction].[GL TRANS Date], "
        "[GL Transaction Detail].[GL TRANSD Debit Amount], [GL Transaction Detail].[GL TRANSD Credit Amount] "
        "from [GL Transaction] inner join [GL Transaction Detail] "
        "on [GL Transaction].[GL TRANS Number] = [GL Transaction Detail].[GL TRANSD Number] "
        "where [GL Transaction].[GL TRANS Posted YN] = 1 and [GL Transaction Detail].[GL TRANSD Account] = ? Order by ");
    // Any index outside the list, the default -1 included, adds no sort column and leaves only the
    // line ID to order by.
    if (sortColumn >= 0 && sortColumn < Columns().size()) {
        // The prefix tells the two tables apart: "GL TRANSD Account" belongs to the detail table,
        // while "GL TRANS Date" has a blank after TRANS and belongs to the header. So sortColumn 4
        // orders by the entry's date, then by the line ID.
        const bool line = Columns()[sortColumn].startsWith(QLatin1String("GL TRANSD"));
        sql += QStringLiteral("[%1].[%2], ")
                   .arg(line ? QStringLiteral("GL Transaction Detail") : QStringLiteral("GL Transaction"), Columns()[sortColumn]);
    }
    // Always appended: it completes the open "Order by" when no column was chosen, and otherwise
    // settles ties between equal values.
    sql += QStringLiteral("[GL Transaction Detail].[GL TRANSD ID]");

    QList<Line> out;
    for (const QSqlRecord& r : db.rows(sql, {accountNo})) {
        Line l;
        l.account = r.value(0).toString();
        l.documentNo = r.value(1).toString();
        l.source = r.value(2).toString();
        l.reference = r.value(3).toString();
        l.date = DbValue::toDate(r.value(4));
        l.debit = Money::fromStored(r.value(5));
        l.credit = Money::fromStored(r.value(6));
        out << l;
    }
    return out;
}

} // namespace AccountHistory

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/TransactionHistoryReport.h"

#include "inventory/engine/ItemHistory.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace TransactionHistoryReport {

// Fills a temporary table with the movements of ItemHistory, for all items and types, since
// neither an item nor a filter is passed. Drop() removes the table again.
void Build(Database& db)
{
    Transaction tx(db);
    // Text columns without a length: every source's values fit.
    db.createTempTable(kTable, QStringLiteral("[Date] DATE, [Type] TEXT, [Qty] DOUBLE PRECISION, [Cost] BIGINT, [Doc #] TEXT, "
                                              "[Memo] TEXT, [ID] TEXT, [Source] TEXT"));
    // Stays empty, as placeholders arise only with an item.
    QVariantList params;
    const QString select = ItemHistory::selectSql(db, nullptr, nullptr, &params);
    // The column list follows selectSql's output order, because INSERT pairs them by position.
    db.exec(QStringLiteral("INSERT INTO [qryInventoryTransactions] ([Date], [Type], [Qty], [Cost], [Doc #], [Memo], [ID], [Source]) ")
                + select,
            params);
    tx.commit();
}

void Drop(Database& db)
{
    db.dropTempTable(kTable);
}

} // namespace TransactionHistoryReport

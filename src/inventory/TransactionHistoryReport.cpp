/*
 * Gathers item movements into a temporary table, hands the template name to the caller's runner
 * and then drops the table. Run drives the sequence: a failed Build is logged and skips the
 * report, but the drop is still tried and its own errors are swallowed.
 */
#include "inventory/TransactionHistoryReport.h"

#include "inventory/ItemHistory.h"
#include "posting/Utility_Module.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "common/PostingShown.h"

namespace TransactionHistoryReport {

void Build(Database& db)
{
    Transaction tx(db);
    // Text columns without a length: every source's values fit.
    db.createTempTable(kTable, QStringLiteral("[Date] DATE, [Type] TEXT, [Qty] DOUBLE PRECISION, [Cost] BIGINT, [Doc #] TEXT, "
                                              "[Memo] TEXT, [ID] TEXT, [Source] TEXT"));
    QVariantList params;
    // The select fills params to match its placeholders, so both go to exec unchanged. Its columns
    // must come in the order of the insert list, which pairs them by position.
    const QString select = ItemHistory::selectSql(db, nullptr, nullptr, &params);
    db.exec(QStringLiteral("INSERT INTO [qryInventoryTransactions] ([Date], [Type], [Qty], [Cost], [Doc #], [Memo], [ID], [Source]) ")
                + select,
            params);
    tx.commit();
}

void Drop(Database& db)
{
    db.dropTempTable(kTable);
}

bool Run(Database& db, const ReportRunner& runReport)
{
    bool ran = false;
    try {
        Build(db);
        ran = true;
    } catch (const std::exception& e) {
        Utility_Module::LogError(QStringLiteral("Reporting Module"), QStringLiteral("mnuTransactionHistory"), e, false);
    }
    if (ran)
        runReport(kTemplate);
    // The template has been expanded by now; nothing stays behind, even after a failed build.
    try {
        Drop(db);
    } catch (...) {
    }
    return ran;
}

} // namespace TransactionHistoryReport

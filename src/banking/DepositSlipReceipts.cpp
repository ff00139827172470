/*
 * Gathers customer receipts onto a bank deposit slip. load() reads the receipts open for one
 * account, toggle() ticks them in memory, and total() and tickedIds() report on the ticked ones.
 * save() works from the ids it is given and not from the loaded list, and checks them again in the
 * database, because the list may be out of date by then. It answers with an empty text on success
 * and otherwise with the message to show.
 */
#include "banking/DepositSlipReceipts.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>

void DepositSlipReceipts::load(Database& db, const QString& receiptAccount)
{
    // Loading again drops the ticks along with the old rows.
    receipts_.clear();
    // COALESCE makes a flag that was never filled count as not set, so such receipts are still
    // offered.
    for (const QSqlRecord& r : db.rows(
             QStringLiteral("SELECT [AR PAY ID], [AR PAY Type], [AR PAY Customer No], [AR PAY Check No], [AR PAY Transaction Date], "
                            "COALESCE([AR PAY Amount], 0), COALESCE([AR PAY NSF], 0) FROM [AR Payment Header] "
                            "WHERE [AR PAY Bank Account] = ? AND [AR PAY Type] = 'Payment' AND COALESCE([AR PAY Reconciled], 0) = 0 "
                            "AND [AR PAY Posted YN] = 1 AND COALESCE([AR PAY Deposited YN], 0) = 0 "
                            "ORDER BY [AR PAY Transaction Date], [AR PAY ID]"),
             {receiptAccount})) {
        Receipt x;
        x.id = r.value(0).toInt();
        x.type = r.value(1).toString();
        x.customerNo = r.value(2).toString();
        x.checkNo = r.value(3).toString();
        x.date = DbValue::toDate(r.value(4));
        x.amount = Money::fromVariant(r.value(5));
        x.nsf = r.value(6).toLongLong() != 0;
        receipts_ << x;
    }
}

void DepositSlipReceipts::toggle(int row)
{
    if (row >= 0 && row < receipts_.size())
        receipts_[row].ticked = !receipts_[row].ticked;
}

Money DepositSlipReceipts::total() const
{
    Money sum;
    for (const Receipt& r : receipts_)
        if (r.ticked)
            sum += r.amount;
    return sum;
}

QList<int> DepositSlipReceipts::tickedIds() const
{
    QList<int> ids;
    for (const Receipt& r : receipts_)
        if (r.ticked)
            ids << r.id;
    return ids;
}

QString DepositSlipReceipts::save(Database& db, int slipId, const QString& receiptAccount, const QList<int>& receiptIds,
                                  bool begBalance)
{
    // A slip without receipts is accepted only as a beginning balance.
    if (receiptIds.isEmpty() && !begBalance)
        return QStringLiteral("Tick the receipts that go on this deposit slip.");
    Transaction tx(db, Transaction::Mode::Immediate);
    Money sum;
    for (int id : receiptIds) {
        // The WHERE clause repeats the conditions a receipt must still meet, so marking and
        // checking are one statement. Zero rows means it no longer qualifies; an id listed twice
        // also ends here, as its first pass has already set the flag.
        const int touched = db.exec(
            QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Reconciled] = 1 WHERE [AR PAY ID] = ? AND [AR PAY Bank Account] = ? "
                           "AND [AR PAY Type] = 'Payment' AND [AR PAY Posted YN] = 1 AND COALESCE([AR PAY Reconciled], 0) = 0"),
            {id, receiptAccount});
        if (touched != 1)
            return QStringLiteral("A receipt ticked on this slip has been deposited or reconciled meanwhile. "
                                  "Nothing was saved; tick the receipts again.");
        // The amount is read from the stored row inside the transaction, so receipts of 100.00 and
        // 50.00 put 150.00 on the slip whatever the window showed.
        sum += Money::fromVariant(db.scalar(QStringLiteral("SELECT [AR PAY Amount] FROM [AR Payment Header] WHERE [AR PAY ID] = ?"), {id}));
    }
    QString sql = QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Posted YN] = 1");
    QVariantList params;
    // With no receipts, the beginning balance keeps the amount already stored on the slip instead
    // of being set to zero.
    if (!receiptIds.isEmpty()) {
        sql += QStringLiteral(", [BANK TRANS Amount] = ?");
        params << QVariant::fromValue(sum);
    }
    sql += QStringLiteral(" WHERE [BANK TRANS ID] = ? AND COALESCE([BANK TRANS Posted YN], 0) = 0");
    params << slipId;
    // Zero rows means the slip is already posted or does not exist. The return comes before
    // commit(), so the receipts marked above are not committed either.
    if (db.exec(sql, params) != 1)
        return QStringLiteral("Duplicate Posting is not allowed");
    tx.commit();
    return {};
}

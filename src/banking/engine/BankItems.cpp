// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/BankItems.h"

#include "banking/engine/BankTypes.h"
#include "platform/db/Database.h"
#include "platform/db/RowHold.h"

#include <QSqlQuery>

namespace BankItems {

const QStringList& CreditTypes()
{
    static const QStringList t{BankTypes::Deposit, BankTypes::DepositSlip, QStringLiteral("Cash Receipt"), BankTypes::TransferTo,
                               QStringLiteral("Refund")};
    return t;
}

const QStringList& DebitTypes()
{
    static const QStringList t{QStringLiteral("Payment"), QStringLiteral("Payroll"), BankTypes::Withdrawal, BankTypes::TransferFrom,
                               ReturnedCheckType};
    return t;
}

const QStringList& CountingDebitTypes()
{
    static const QStringList t{QStringLiteral("Payment"), BankTypes::TransferFrom, BankTypes::Withdrawal, ReturnedCheckType};
    return t;
}

bool isCredit(const QString& type)
{
    return CreditTypes().contains(type);
}
bool isDebit(const QString& type)
{
    return DebitTypes().contains(type);
}
bool counts(const QString& type)
{
    return isCredit(type) || CountingDebitTypes().contains(type);
}
bool inLedger(const QString& type)
{
    return counts(type) && type != BankTypes::DepositSlip;
}

namespace {

struct Query {
    Source source;
    const char* sql;
    const char* bankColumn; // compared with the bank asked for, when one is: through the column's index
    bool storedDate = true; // [d] is a column of the source's, beside the bank in an index of its
};

// Each statement answers: key, doc #, date, description, type, amount, bank, cleared, under the names
// [k], [doc], [d], [descr], [typ], [amt], [bank], [clr].
const Query kQueries[] = {
    {Source::BankTransaction,
     "SELECT [BANK TRANS ID] AS [k], [BANK TRANS Ext Document No] AS [doc], [BANK TRANS Date] AS [d], [BANK TRANS Reference] AS [descr], "
     "[BANK TRANS Type] AS [typ], [BANK TRANS Amount] AS [amt], [BANK TRANS Bank Acct 1] AS [bank], [BANK TRANS Cleared YN] AS [clr] "
     "FROM [BANK Transaction] "
     "WHERE [BANK TRANS Posted YN] = 1",
     "[BANK TRANS Bank Acct 1]"},
    {Source::CustomerReceipt,
     "SELECT [AR PAY ID] AS [k], [AR PAY Check No] AS [doc], [AR PAY Transaction Date] AS [d], [AR PAY Customer No] AS [descr], "
     "'Cash Receipt' AS [typ], [AR PAY Amount] AS [amt], [AR PAY Bank Account] AS [bank], [AR PAY Reconciled] AS [clr] "
     "FROM [AR Payment Header] WHERE [AR PAY Posted YN] = 1 AND COALESCE([AR PAY Type], '') <> 'Beg Balance Receipt'",
     "[AR PAY Bank Account]"},
    // Dated as the reversal's ledger entry ("NSF <check>"), which may be a later month's than the receipt.
    {Source::ReturnedCheck,
     "SELECT p.[AR PAY ID] AS [k], p.[AR PAY Check No] AS [doc], "
     "COALESCE((SELECT MIN(t.[GL TRANS Date]) FROM [GL Transaction] t WHERE t.[GL TRANS Document #] = 'NSF ' || p.[AR PAY Check No]), "
     "p.[AR PAY Transaction Date]) AS [d], p.[AR PAY Customer No] AS [descr], 'NSF Check' AS [typ], p.[AR PAY Amount] AS [amt], "
     "p.[AR PAY Bank Account] AS [bank], "
     "CASE WHEN EXISTS (SELECT 1 FROM [BANK Reconciliation Detail] d WHERE d.[BANK RECD Bank Acct] = p.[AR PAY Bank Account] "
     "AND d.[BANK RECD Type] = 'NSF Check' AND d.[BANK RECD Source ID] = p.[AR PAY ID]) THEN 1 ELSE 0 END AS [clr] "
     "FROM [AR Payment Header] p WHERE p.[AR PAY Posted YN] = 1 AND COALESCE(p.[AR PAY NSF], 0) = 1 "
     "AND COALESCE(p.[AR PAY Type], '') <> 'Beg Balance Receipt'",
     "p.[AR PAY Bank Account]", false},
    {Source::VendorPayment,
     "SELECT [AP PAY ID] AS [k], [AP PAY Check No] AS [doc], [AP PAY Transaction Date] AS [d], [AP PAY Vendor No] AS [descr], "
     "'Payment' AS [typ], [AP PAY Amount] AS [amt], [AP PAY Bank Account] AS [bank], [AP PAY Reconciled] AS [clr] "
     "FROM [AP Payment Header] WHERE [AP PAY Posted YN] = 1 AND COALESCE([AP PAY Type], '') NOT IN ('Beg Balance Payment', 'Credit Memo') "
     "AND COALESCE([AP PAY Void], 0) = 0",
     "[AP PAY Bank Account]"},
    {Source::VendorPayment,
     "SELECT [AP PAY ID] AS [k], [AP PAY Check No] AS [doc], [AP PAY Transaction Date] AS [d], [AP PAY Vendor No] AS [descr], "
     "'Refund' AS [typ], [AP PAY Amount] AS [amt], [AP PAY Bank Account] AS [bank], [AP PAY Reconciled] AS [clr] "
     "FROM [AP Payment Header] WHERE [AP PAY Posted YN] = 1 AND [AP PAY Type] = 'Credit Memo' AND COALESCE([AP PAY Credit YN], 0) = 0 "
     "AND COALESCE([AP PAY Void], 0) = 0",
     "[AP PAY Bank Account]"},
};

} // namespace

namespace {

// A source's statement, of the bank asked for when one is.
QString sourceSql(const Query& q, const QString& bank)
{
    QString sql = QString::fromLatin1(q.sql);
    if (!bank.isNull())
        sql += QStringLiteral(" AND %1 = CAST(? AS VARCHAR(20))").arg(QLatin1String(q.bankColumn));
    return sql;
}

} // namespace

QString Statement(const QString& bank, const std::optional<Window>& window, QVariantList& params, const std::optional<QDate>& before)
{
    // A bank asked for is one more condition, not a test of a parameter for NULL, which would keep the
    // database from reading the bank's rows through its index.
    QVariantList one;
    if (!bank.isNull())
        one << bank;
    // The window is widened by a day each way: a stored date is compared as the database holds it (on
    // SQLite as text, which a time of day would carry past the day), and the caller judges each item by
    // its date as read.
    QString within;
    if (window) {
        within = QStringLiteral(" WHERE ((COALESCE(q.[clr], 0) = 0 AND q.[d] <= ?) OR q.[d] >= ?)");
        one << window->cutoff.addDays(1) << window->start.addDays(-1);
    }
    // Every source's statement in one request: each keeps its own conditions (and so its own plan
    // through its bank's index).
    QStringList branches;
    int n = 0;
    for (const Query& q : kQueries) {
        QString where = within;
        QVariantList values = one;
        if (before && q.storedDate) {
            where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("q.[d] < ?");
            values << *before;
        }
        branches << QStringLiteral("SELECT %1 AS [src], q.* FROM (%2) q%3").arg(n++).arg(sourceSql(q, bank), where);
        params << values;
    }
    return branches.join(QStringLiteral(" UNION ALL "));
}

QString NthDateStatement(const QString& bank, qint64 n, QVariantList& params)
{
    QStringList each;
    for (const Query& q : kQueries) {
        if (!q.storedDate)
            continue;
        each << QStringLiteral("SELECT (SELECT q.[d] FROM (%1) q WHERE q.[d] IS NOT NULL ORDER BY q.[d] LIMIT 1 OFFSET ?) AS [x]")
                    .arg(sourceSql(q, bank));
        params << bank << n - 1;
    }
    return QStringLiteral("SELECT MIN(m.[x]) FROM (%1) m").arg(each.join(QStringLiteral(" UNION ALL ")));
}

QList<Item> Gather(Database& db, const QString& bank, const std::optional<Window>& window)
{
    QVariantList all;
    const QString sql = Statement(bank, window, all);
    // Read value by value: a record made for each of a bank's tens of thousands of items costs more
    // than the statement.
    QList<Item> items;
    // Source by source in key order, as the statements one after another gave them.
    db.eachRow(QStringLiteral("SELECT * FROM (%1) u ORDER BY u.[src], u.[k]").arg(sql), all, [&items](const QSqlQuery& r) {
        Item i;
        i.source = kQueries[r.value(0).toInt()].source;
        i.sourceId = r.value(1).toInt();
        i.docNo = r.value(2).toString();
        i.date = DbValue::toDate(r.value(3));
        i.description = r.value(4).toString();
        i.type = r.value(5).toString();
        i.amount = Money::fromStored(r.value(6));
        i.bankId = r.value(7).toString();
        i.cleared = r.value(8).toLongLong() != 0;
        items << i;
    });
    return items;
}

namespace {

// A reversal is cleared by its row of [BANK Reconciliation Detail]; its receipt's row is held meanwhile,
// so of two reconciliations that clear it at once the second waits and then finds it recorded.
Marked markReturnedCheck(Database& db, const Item& item)
{
    RowHold::hold(db, QStringLiteral("AR Payment Header"), QStringLiteral("[AR PAY NSF]"),
                  QStringLiteral("[AR PAY ID] = ? AND [AR PAY NSF] = 1"), {item.sourceId});
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [AR Payment Header] WHERE [AR PAY ID] = ? AND [AR PAY NSF] = 1"), {item.sourceId})
             .isValid())
        return Marked::Gone;
    const bool recorded = db.scalar(QStringLiteral("SELECT 1 FROM [BANK Reconciliation Detail] WHERE [BANK RECD Bank Acct] = ? "
                                                   "AND [BANK RECD Type] = ? AND [BANK RECD Source ID] = ?"),
                                    {item.bankId, ReturnedCheckType, item.sourceId})
                              .isValid();
    return recorded ? Marked::ClearedAlready : Marked::Done;
}

} // namespace

Marked MarkCleared(Database& db, const Item& item)
{
    if (item.source == Source::ReturnedCheck)
        return markReturnedCheck(db, item);
    struct Target {
        const char* table;
        const char* flag;
        const char* key;
    };
    const Target t = [&]() -> Target {
        switch (item.source) {
        case Source::CustomerReceipt: return {"AR Payment Header", "AR PAY Reconciled", "AR PAY ID"};
        case Source::VendorPayment: return {"AP Payment Header", "AP PAY Reconciled", "AP PAY ID"};
        case Source::BankTransaction:
        case Source::ReturnedCheck: break;
        }
        return {"BANK Transaction", "BANK TRANS Cleared YN", "BANK TRANS ID"};
    }();
    // The update takes the row only while its flag is clear; a second reconciliation waits for the first
    // and then touches nothing.
    if (db.exec(QStringLiteral("UPDATE [%1] SET [%2] = 1 WHERE [%3] = ? AND COALESCE([%2], 0) = 0")
                    .arg(QLatin1String(t.table), QLatin1String(t.flag), QLatin1String(t.key)),
                {item.sourceId})
        == 1)
        return Marked::Done;
    const bool exists = db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = ?").arg(QLatin1String(t.table), QLatin1String(t.key)),
                                  {item.sourceId})
                            .isValid();
    return exists ? Marked::ClearedAlready : Marked::Gone;
}

} // namespace BankItems

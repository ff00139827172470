// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/SalesPostingWrite.h"

#include "platform/db/Database.h"
#include "platform/db/FaultSeam.h"
#include "posting/AccountBalances.h"
#include "posting/ItemRows.h"
#include "posting/LedgerMessages.h"
#include "posting/PaymentPosting.h"
#include "sales/engine/SalesPostingDocument.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace SalesPosting {

namespace {

using WriteCounter = FaultSeam::Writes;

// A money value for a column that may hold ten-thousandths or a fraction.
QVariant moneyFor(Database& db, const QString& table, const QString& column, Money amount)
{
    for (const ColumnInfo& c : db.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0 && c.kind == ColumnInfo::Kind::Real)
            return amount.toDouble();
    return QVariant::fromValue(amount);
}

using DbValue::dateOrNull;

// The balance due is written with the posted flag: a document made by another road (from an order, by
// batch) may carry a balance its window never computed.
bool claimDocument(Database& db, const Plan& plan)
{
    const QVariant balance = plan.balanceDue.toVariant();
    if (plan.nextRecur) {
        return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1, [AR SALE Balance Due] = ?, [AR SALE Next Recur] = ? "
                                      "WHERE [AR SALE Document #] = ? AND COALESCE([AR SALE Posted YN], 0) = 0"),
                       {balance, *plan.nextRecur, plan.documentNumber})
               == 1;
    }
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1, [AR SALE Balance Due] = ? "
                                  "WHERE [AR SALE Document #] = ? AND COALESCE([AR SALE Posted YN], 0) = 0"),
                   {balance, plan.documentNumber})
           == 1;
}

enum class CustomerWrite { Done, NoCustomer, OutOfRange };

const QString kCustomerKey = QStringLiteral("LOWER([AR CUST Customer ID]) = LOWER(?)");

// One statement adds to the customer's figures as they are stored (the update holds the row while it
// adds), and only when every sum stays within the range of an amount: a sum beyond it is refused instead
// of being stored wrapped or failing. No value when a change itself is beyond that range.
std::optional<std::pair<QString, QVariantList>> customerUpdate(const CustomerChange& c)
{
    static const QString sql = [] {
        const QString cols[] = {QStringLiteral("[AR CUST Payments YTD]"), QStringLiteral("[AR CUST Payments Lifetime]"),
                                QStringLiteral("[AR CUST Sales YTD]"), QStringLiteral("[AR CUST Sales Lifetime]"),
                                QStringLiteral("[AR CUST Financial Period 1]")};
        QStringList sets, inRange;
        for (const QString& col : cols) {
            sets << QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(col);
            inRange << QStringLiteral("COALESCE(%1, 0) BETWEEN ? AND ?").arg(col);
        }
        const QString balance = QStringLiteral("COALESCE([AR CUST Financial Period 1], 0) + ?");
        sets << QStringLiteral("[AR CUST Highest Balance] = CASE WHEN ? = 1 AND %1 > COALESCE([AR CUST Highest Balance], 0) THEN %1 "
                               "ELSE COALESCE([AR CUST Highest Balance], 0) END")
                    .arg(balance)
             << QStringLiteral("[AR CUST Invoices YTD] = COALESCE([AR CUST Invoices YTD], 0) + ?")
             << QStringLiteral("[AR CUST Invoices Lifetime] = COALESCE([AR CUST Invoices Lifetime], 0) + ?");
        return QStringLiteral("UPDATE [AR Customer] SET %1 WHERE %2 AND %3")
            .arg(sets.join(QStringLiteral(", ")), kCustomerKey, inRange.join(QStringLiteral(" AND ")));
    }();
    const Money change[] = {c.payments, c.payments, c.sales, c.sales, c.balance};
    QVariantList params, bounds;
    for (const Money& m : change) {
        if (!m.inRange())
            return std::nullopt;
        params << QVariant::fromValue(m);
        const auto [low, high] = AccountBalances::roomFor(m);
        bounds << QVariant::fromValue(low) << QVariant::fromValue(high);
    }
    params << (c.raiseHighest ? 1 : 0) << QVariant::fromValue(c.balance) << QVariant::fromValue(c.balance) << c.invoices << c.invoices
           << c.customerId;
    return std::make_pair(sql, params + bounds);
}

// What an update of the customer that touched `touched` rows means.
CustomerWrite customerWritten(Database& db, const CustomerChange& c, int touched)
{
    if (touched == 1)
        return CustomerWrite::Done;
    return db.scalar(QStringLiteral("SELECT 1 FROM [AR Customer] WHERE ") + kCustomerKey, {c.customerId}).isValid()
               ? CustomerWrite::OutOfRange
               : CustomerWrite::NoCustomer;
}

const QString kPaymentHeader = QStringLiteral(
    "INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
    "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Bank Account], "
    "[AR PAY Status], [AR PAY Posted YN], [AR PAY NSF], [AR PAY Cleared]) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, 'Posted', 1, 0, 0) RETURNING [AR PAY ID]");
const QString kPaymentApplication = QStringLiteral(
    "INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], "
    "[AR CROSS Discount Taken], [AR CROSS Write Off Amount], [AR CROSS Applied Amount], [AR CROSS Cleared]) ");

QVariantList paymentValues(const PaymentRecord& p)
{
    return {p.type,       p.checkNo, p.customerId, dateOrNull(p.date), QVariant::fromValue(p.amount), QVariant::fromValue(p.unapplied),
            p.bankAccount};
}

// On a server: the payment and its application as statements of a WITH (p and pa), with their values.
std::pair<QString, QVariantList> paymentCtes(const Plan& plan, const PaymentRecord& p)
{
    QString ctes = QStringLiteral("p AS (%1)").arg(kPaymentHeader);
    QVariantList params = paymentValues(p);
    if (p.applied) {
        ctes += QStringLiteral(", pa AS (%1SELECT [AR PAY ID], ?, 0, 0, ?, 0 FROM p)").arg(kPaymentApplication);
        params << plan.documentNumber << QVariant::fromValue(*p.applied);
    }
    return {ctes, params};
}

void writePayment(Database& db, const Plan& plan, const PaymentRecord& p, WriteCounter& writes)
{
    writes.next();
    if (p.applied && db.backend() == Backend::PostgreSQL) {
        // On a server the payment and its application go in one statement: one round trip.
        const auto [ctes, params] = paymentCtes(plan, p);
        db.exec(QStringLiteral("WITH %1 SELECT 1").arg(ctes), params);
        return;
    }
    const QVariant id = db.insertReturning(kPaymentHeader, paymentValues(p));
    if (!p.applied)
        return;
    writes.next();
    db.exec(kPaymentApplication + QStringLiteral("VALUES (?, ?, 0, 0, ?, 0)"),
            {id.toInt(), plan.documentNumber, QVariant::fromValue(*p.applied)});
}

// The customer's figures, and on a server the payment with them in one statement. Answers whether the
// payment was written.
std::pair<CustomerWrite, bool> writeCustomer(Database& db, const Plan& plan, WriteCounter& writes)
{
    const CustomerChange& c = *plan.customer;
    writes.next();
    const auto update = customerUpdate(c);
    if (!update)
        return {CustomerWrite::OutOfRange, false};
    if (plan.payment && db.backend() == Backend::PostgreSQL) {
        writes.next();
        const auto [ctes, params] = paymentCtes(plan, *plan.payment);
        QSqlQuery& q = db.execCached(QStringLiteral("WITH c AS (%1 RETURNING 1), %2 SELECT COUNT(*) FROM c").arg(update->first, ctes),
                                     update->second + params);
        const int touched = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        return {customerWritten(db, c, touched), true};
    }
    return {customerWritten(db, c, db.exec(update->first, update->second)), false};
}

// The lines' costs and the items' stock. On a server in one statement, as each is a round trip: the stock
// changes are summed per item first, as an update joined to its values changes a row once.
void writeLineCosts(Database& db, const QList<LineCost>& costs, WriteCounter& writes)
{
    if (costs.isEmpty())
        return;
    const QVariant sample = moneyFor(db, QStringLiteral("AR Sales Detail"), QStringLiteral("AR SALED Item Cost"), Money());
    if (db.backend() == Backend::SQLite) {
        for (const LineCost& m : costs) {
            writes.next();
            db.exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Cost] = ? WHERE [AR SALED ID] = ?"),
                    {moneyFor(db, QStringLiteral("AR Sales Detail"), QStringLiteral("AR SALED Item Cost"), m.unitCost), m.lineId});
            writes.next();
            db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = COALESCE([INV ITEM Qty On Hand], 0) + ? "
                                   "WHERE [INV ITEM Id] = ? AND ")
                        + ItemRows::kKeepsStock,
                    {m.stockChange, m.itemId});
        }
        return;
    }
    const QString costType = sample.metaType() == QMetaType::fromType<double>() ? QStringLiteral("DOUBLE PRECISION")
                                                                                : QStringLiteral("BIGINT");
    QStringList lineRows, itemRows;
    QVariantList params;
    QMap<QString, double> stock;
    for (const LineCost& m : costs) {
        lineRows << QStringLiteral("(CAST(? AS BIGINT), CAST(? AS %1))").arg(costType);
        params << m.lineId << moneyFor(db, QStringLiteral("AR Sales Detail"), QStringLiteral("AR SALED Item Cost"), m.unitCost);
        stock[m.itemId] += m.stockChange;
    }
    for (auto it = stock.cbegin(); it != stock.cend(); ++it) {
        itemRows << QStringLiteral("(CAST(? AS VARCHAR), CAST(? AS DOUBLE PRECISION))");
        params << it.key() << it.value();
    }
    writes.next();
    db.exec(QStringLiteral(
                "WITH c AS (UPDATE [AR Sales Detail] SET [AR SALED Item Cost] = v.unit_cost FROM (VALUES %1) AS v (line_id, unit_cost) "
                "WHERE [AR SALED ID] = v.line_id RETURNING 1) "
                "UPDATE [INV Items] SET [INV ITEM Qty On Hand] = COALESCE([INV ITEM Qty On Hand], 0) + s.stock_change "
                "FROM (VALUES %2) AS s (item_id, stock_change) WHERE [INV ITEM Id] = s.item_id AND %3")
                .arg(lineRows.join(QStringLiteral(", ")), itemRows.join(QStringLiteral(", ")), ItemRows::kKeepsStock),
            params);
}

WriteResult refused(const QString& message)
{
    WriteResult r;
    r.message = message;
    return r;
}

} // namespace

QString customerNotListed(const QString& customerId)
{
    return QStringLiteral("The customer \"%1\" of this document is not in the customer list.").arg(customerId);
}

QString checkPlan(Database& db, const Plan& plan)
{
    if (QString why = DocumentPosting::checkLines(db, plan.lines); !why.isEmpty())
        return why;
    // What was paid at sale is a receipt: it goes only where a receipt may be kept.
    if (plan.payment && plan.payment->applied)
        return PaymentPosting::ReceiptAccountRefusal(db, plan.payment->bankAccount);
    return {};
}

WriteResult writePlan(Database& db, const Plan& plan, const FiscalPeriods* periods)
{
    WriteCounter writes(db, kFaultPoint);
    bool paymentWritten = false;
    if (plan.customer) {
        const auto [customer, withPayment] = writeCustomer(db, plan, writes);
        paymentWritten = withPayment;
        switch (customer) {
        case CustomerWrite::Done: break;
        case CustomerWrite::NoCustomer: return refused(customerNotListed(plan.customer->customerId));
        case CustomerWrite::OutOfRange: return refused(LedgerMessages::kAmountOutOfRange);
        }
    }
    if (plan.payment && !paymentWritten)
        writePayment(db, plan, *plan.payment, writes);
    writeLineCosts(db, plan.lineCosts, writes);

    writes.next();
    WriteResult entry = DocumentPosting::postEntry(db, plan.lines, plan.header, plan.postingDate, periods);
    if (!entry.ok)
        return entry;
    // Marking the document posted comes last: a second posting of it that ran alongside finds it posted
    // here, once this one has committed, and takes everything of its own back.
    writes.next();
    if (!claimDocument(db, plan))
        return refused(LedgerMessages::kDuplicatePosting);
    return entry;
}

} // namespace SalesPosting

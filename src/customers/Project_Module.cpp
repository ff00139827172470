/*
 * Adds up a project's actual amounts by running a fixed list of SUM queries, each labelled with
 * the tables it needs, its sign and the side it belongs to. One loop runs the list, skips queries
 * whose tables are absent, and turns each result into Money before adding it to cost or revenue.
 * Recalculate() puts that reading and the update of the project row into one transaction. A new
 * source of cost or revenue is therefore a new entry in the list, and the loop stays as it is.
 */
#include "customers/Project_Module.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <cmath>

namespace Project_Module {

namespace {

// One entry of the calculation. The sign is applied after the query, so the SQL itself sums the
// amounts as they are stored.
struct Sum {
    QStringList tables;  // every table the statement reads
    QString sql;         // one "?" for the project ID
    int sign;
    bool revenue;
};

// The text stops after IN so that each entry can append its own list of document types. The join
// is needed because the project and amount stand on the line, while the posted flag and type stand
// on the header.
const QString kPurchases = QStringLiteral(
    "SELECT SUM(d.[AP POD Item Total]) FROM [AP Purchase] h INNER JOIN [AP Purchase Detail] d "
    "ON h.[AP PO Document No] = d.[AP POD Document No] WHERE LOWER(d.[AP POD Project ID]) = LOWER(?) "
    "AND h.[AP PO Posted YN] = 1 AND h.[AP PO Document Type] IN ");
const QString kSales = QStringLiteral(
    "SELECT SUM(d.[AR SALED Item Total]) FROM [AR Sales] h INNER JOIN [AR Sales Detail] d "
    "ON h.[AR SALE Document #] = d.[AR SALED Document #] WHERE LOWER(d.[AR SALED Project]) = LOWER(?) "
    "AND h.[AR SALE Posted YN] = 1 AND h.[AR SALE Document Type] IN ");
// Cost times quantity is in ten-thousandths of a currency unit; it is rounded to that scale once, per sum.
const QString kAdjustments = QStringLiteral(
    "SELECT SUM(d.[INV ADJD Cost] * d.[INV ADJD Adjusted Qty]) FROM [INV Adjustment] h INNER JOIN "
    "[INV Adjustment Detail] d ON h.[INV ADJ Document No] = d.[INV ADJD Document No] "
    "WHERE LOWER(d.[INV ADJD Project]) = LOWER(?) AND h.[INV ADJ Posted YN] = 1 AND h.[INV ADJ Type] = ");

const QList<Sum>& sums()
{
    const QStringList purchases{QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail")};
    const QStringList sales{QStringLiteral("AR Sales"), QStringLiteral("AR Sales Detail")};
    const QStringList adjustments{QStringLiteral("INV Adjustment"), QStringLiteral("INV Adjustment Detail")};
    const QStringList history{QStringLiteral("PROJ History")};
    // Built once and then shared by reference. The same purchase or sales text appears twice with
    // different types and opposite signs: vouchers of 500.00 and a vendor credit memo of 120.00
    // give a cost of 380.00.
    static const QList<Sum> s{
        {purchases, kPurchases + QStringLiteral("('Receiving', 'Voucher')"), 1, false},
        {history, QStringLiteral("SELECT SUM([PROJ HIST Cost]) FROM [PROJ History] WHERE LOWER([PROJ HIST Project ID]) = LOWER(?)"), 1, false},
        {adjustments, kAdjustments + QStringLiteral("'Decrease'"), 1, false},
        {purchases, kPurchases + QStringLiteral("('Credit Memo')"), -1, false},
        {sales, kSales + QStringLiteral("('Invoice', 'Sales Memo')"), 1, true},
        {history, QStringLiteral("SELECT SUM([PROJ HIST Revenue]) FROM [PROJ History] WHERE LOWER([PROJ HIST Project ID]) = LOWER(?)"), 1, true},
        {adjustments, kAdjustments + QStringLiteral("'Increase'"), 1, true},
        {sales, kSales + QStringLiteral("('Return', 'Credit Memo')"), -1, true},
    };
    return s;
}

Money moneyOf(const QVariant& v)
{
    // SUM over no matching rows yields NULL, which counts as zero here.
    if (v.isNull() || !v.isValid())
        return {};
    // A product with a quantity comes back as a floating-point number of ten-thousandths (whole or
    // not): rounded to the money scale. Sums of money columns alone come back whole and exact.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Money::fromUnits(std::int64_t(std::llround(v.toDouble())));
    return Money::fromVariant(v);
}

} // namespace

Actuals ActualCostAndRevenue(Database& db, const QString& projectId)
{
    Actuals a;
    for (const Sum& s : sums()) {
        bool present = true;
        // All the tables of a join must exist, as the query would fail on a missing one. After the
        // first missing table the remaining ones are not looked up.
        for (const QString& t : s.tables)
            present = present && db.relationExists(t);
        if (!present)
            continue;
        const Money m = moneyOf(db.scalar(s.sql, {projectId}));
        Money& target = s.revenue ? a.revenue : a.cost;
        // The reference picks the side, so one statement serves both totals; a sign of -1
        // subtracts the sum.
        target += s.sign > 0 ? m : -m;
    }
    return a;
}

bool Recalculate(Database& db, const QString& projectId)
{
    // Opened before the sums are read, so that reading and storing belong to the same transaction.
    Transaction t(db);
    const Actuals a = ActualCostAndRevenue(db, projectId);
    // The number of updated rows doubles as the test for the project's existence: an unknown ID
    // updates nothing, and the function returns false.
    const int n = db.exec(QStringLiteral("UPDATE [PROJ Projects] SET [PROJ Actual Cost] = ?, [PROJ Actual Revenue] = ? "
                                         "WHERE LOWER([PROJ ID]) = LOWER(?)"),
                          {a.cost.toVariant(), a.revenue.toVariant(), projectId});
    t.commit();
    return n > 0;
}

} // namespace Project_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/engine/VendorStatistics.h"

#include "companydata/StatisticsPeriod.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"
#include "posting/LedgerMessages.h"

#include <QSqlRecord>
#include <limits>
#include <vector>

namespace VendorStatistics {

namespace {

// Keeps the purchase and payment figures on a vendor's row in two ways: apply adds the change of
// one event to the stored columns, and recalculate overwrites them with a fresh count. That count
// comes from compute, which runs figuresOf once for each period, while stored reads the saved
// columns back for comparison. The three Columns constants tie the figures to their column names
// for reading and writing alike. The two ways agree only while apply sorts dates into periods as
// StatisticsPeriod does.
const QString kVendorById = QStringLiteral("LOWER([AP VEN ID]) = LOWER(?)");
// The total of the four aging columns as the row holds them (an UPDATE reads the values before it).
const QString kAgingSum = QStringLiteral("COALESCE([AP VEN Financial Period 1], 0) + COALESCE([AP VEN Financial Period 2], 0) + "
                                         "COALESCE([AP VEN Financial Period 3], 0) + COALESCE([AP VEN Financial Period 4], 0)");

PeriodFigures figuresOf(Database& db, const QString& vendorId, const StatisticsPeriod& period)
{
    PeriodFigures f;
    {
        QVariantList params{vendorId};
        // The period's condition is given params along with the column, so it must be built before
        // the queries run; both purchase queries then share the same text and values.
        const QString where = QStringLiteral(" FROM [AP Purchase] WHERE LOWER([AP PO Vendor ID]) = LOWER(?) AND [AP PO Posted YN] = 1")
                              + period.condition(QStringLiteral("[AP PO Date]"), params);
        const QSqlRecord purchases = db.recordOf(QStringLiteral("SELECT SUM([AP PO Total Amount]), COUNT(*)") + where
                                                     + QStringLiteral(
                                                         " AND [AP PO Document Type] IN ('Receiving', 'Voucher', 'Beginning Balance')"),
                                                 params);
        const QSqlRecord returns = db.recordOf(
            QStringLiteral("SELECT SUM([AP PO Total Amount]), "
                           "SUM(CASE WHEN [AP PO Document Type] = 'RMA' AND [AP PO Amount Paid] > 0 THEN [AP PO Amount Paid] ELSE 0 END)")
                + where + QStringLiteral(" AND [AP PO Document Type] IN ('Credit Memo', 'RMA')"),
            params);
        // A SUM over no rows is Null and reads as 0. With purchases of 1000 and returns of 200,
        // among them an RMA with 50 paid, purchases come to 800 and payments start at -50;
        // payments of 600 found below then make 550.
        f.purchases = Money::fromStored(purchases.value(0)) - Money::fromStored(returns.value(0));
        f.purchaseCount = purchases.value(1).toLongLong();
        f.payments = -Money::fromStored(returns.value(1));
    }
    {
        QVariantList params{vendorId};
        // The COALESCE calls keep rows whose void flag or type is Null; a bare comparison with
        // Null is not true and would drop them from the sum and the count.
        const QSqlRecord payments = db.recordOf(
            QStringLiteral("SELECT SUM([AP PAY Amount]), COUNT(*) FROM [AP Payment Header] WHERE LOWER([AP PAY Vendor No]) = LOWER(?) "
                           "AND [AP PAY Posted YN] = 1 AND COALESCE([AP PAY Void], 0) = 0 "
                           "AND COALESCE([AP PAY Type], '') <> 'Credit Memo'")
                + period.condition(QStringLiteral("[AP PAY Transaction Date]"), params),
            params);
        f.payments += Money::fromStored(payments.value(0));
        f.paymentCount = payments.value(1).toLongLong();
    }
    return f;
}

// The statistics columns of one period, in the order of PeriodFigures.
struct Columns {
    const char* purchases;
    const char* payments;
    const char* purchaseCount;
    const char* paymentCount;
};
constexpr Columns kYtd{"AP VEN Purchase YTD", "AP VEN Payments YTD", "AP VEN Purchase Number YTD", "AP VEN Payment Number YTD"};
constexpr Columns kLastYear{"AP VEN Purchase Last Year", "AP VEN Payments Last Year", "AP VEN Purchase Number Last Year",
                            "AP VEN Payment Number Last Year"};
constexpr Columns kLifetime{"AP VEN Purchase Lifetime", "AP VEN Payments Lifetime", "AP VEN Purchase Number Lifetime",
                            "AP VEN Payment Number Lifetime"};

} // namespace

OutOfRange::OutOfRange() : std::overflow_error(LedgerMessages::kAmountOutOfRange.toStdString()) {}

// Puts the whole change into one UPDATE whose WHERE clause names the vendor and also demands room
// for every sum. Either all columns change or none do, and the number of rows changed tells
// whether it went through.
void apply(Database& db, const QString& vendorId, const QDate& date, const Change& change)
{
    if (!change.purchases.inRange() || !change.payments.inRange() || !change.owed.inRange())
        throw OutOfRange();
    const QDate today = Clock::today();
    std::vector<const Columns*> periods{&kLifetime};
    // With today in 2026, a date in 2026 or 2027 adds to year to date, one in 2025 to last year,
    // and one in 2024 or an invalid date to the lifetime alone.
    if (date.isValid() && date >= QDate(today.year(), 1, 1))
        periods.push_back(&kYtd);
    else if (date.isValid() && date.year() == today.year() - 1)
        periods.push_back(&kLastYear);

    // Each figure is added only where the sum stays in range: the bounds of what it may hold now come
    // from the amount added, so a sum is refused rather than stored wrapped, as a float, or failing.
    QStringList sets, inRange;
    // Placeholders are filled by position: the SET values come first, then the vendor ID, then the
    // range limits. The limits are therefore gathered in their own list and appended only when the
    // statement runs.
    QVariantList params, bounds;
    // Null is read as 0 in the sum and in the range test alike; without the COALESCE in the test,
    // a row with a Null figure would match nothing and be refused.
    auto add = [&](const char* column, const QVariant& by, const std::pair<QVariant, QVariant>& room) {
        sets << QStringLiteral("[%1] = COALESCE([%1], 0) + ?").arg(QLatin1String(column));
        params << by;
        inRange << QStringLiteral("COALESCE([%1], 0) BETWEEN ? AND ?").arg(QLatin1String(column));
        bounds << room.first << room.second;
    };
    auto addMoney = [&](const char* column, Money by) {
        const auto [low, high] = AccountBalances::roomFor(by);
        add(column, by.toVariant(), {low.toVariant(), high.toVariant()});
    };
    // Only the end the change moves towards is narrowed. With a 32-bit int, adding 1 requires a
    // stored count of at most 2147483646, and taking 1 away requires at least -2147483647. The
    // limits are qlonglong so that working them out cannot overflow an int.
    auto addCount = [&](const char* column, int by) {
        const qlonglong low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
        add(column, by, by >= 0 ? std::pair<QVariant, QVariant>{low, high - by} : std::pair<QVariant, QVariant>{low - by, high});
    };
    for (const Columns* c : periods) {
        addMoney(c->purchases, change.purchases);
        addMoney(c->payments, change.payments);
        addCount(c->purchaseCount, change.purchaseCount);
        addCount(c->paymentCount, change.paymentCount);
    }
    addMoney("AP VEN Financial Period 1", change.owed);
    // The total moves with the period, and so also comes right on a row whose total was never kept.
    sets << QStringLiteral("[AP VEN Financial Total] = ") + kAgingSum + QStringLiteral(" + ?");
    // The summed columns do not yet contain the change, so it is added once more here: periods of
    // 100, 50, 0 and 0 with 25 owed give a first period of 125 and a total of 175.
    params << change.owed.toVariant();
    const auto [totalLow, totalHigh] = AccountBalances::roomFor(change.owed);
    inRange << QStringLiteral("(") + kAgingSum + QStringLiteral(") BETWEEN ? AND ?");
    bounds << totalLow.toVariant() << totalHigh.toVariant();
    params << vendorId;
    // The one statement holds the row and adds to what it holds, so two postings at once both count.
    const int n = db.exec(QStringLiteral("UPDATE [AP Vendor] SET %1 WHERE %2 AND %3")
                              .arg(sets.join(QStringLiteral(", ")), kVendorById, inRange.join(QStringLiteral(" AND "))),
                          params + bounds);
    if (n == 1)
        return;
    // No row changed means either a sum without room or an unknown vendor; this lookup tells the
    // two apart so that the right exception is thrown.
    if (db.scalar(QStringLiteral("SELECT 1 FROM [AP Vendor] WHERE ") + kVendorById, {vendorId}).isValid())
        throw OutOfRange();
    throw DbError(DbError::Kind::NotFound, QStringLiteral("The vendor %1 does not exist.").arg(vendorId));
}

Figures compute(Database& db, const QString& vendorId, const QDate& today)
{
    Figures f;
    f.ytd = figuresOf(db, vendorId, StatisticsPeriod::yearToDate(today));
    f.lastYear = figuresOf(db, vendorId, StatisticsPeriod::lastYear(today));
    // A default period sets no date limits, so documents without a date are counted here and in
    // neither of the other two.
    f.lifetime = figuresOf(db, vendorId, StatisticsPeriod{});
    return f;
}

std::optional<Figures> stored(Database& db, const QString& vendorId)
{
    QStringList columns;
    for (const Columns* c : {&kYtd, &kLastYear, &kLifetime})
        for (const char* name : {c->purchases, c->payments, c->purchaseCount, c->paymentCount})
            columns << QStringLiteral("[%1]").arg(QLatin1String(name));
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT %1 FROM [AP Vendor] WHERE ").arg(columns.join(QStringLiteral(", ")))
                                         + kVendorById,
                                     {vendorId});
    if (r.isEmpty())
        return std::nullopt;
    Figures f;
    // Values are read by position in the order the columns were selected: 0 to 3 are year to date,
    // 4 to 7 last year, 8 to 11 lifetime. A change to either loop must be made in the other.
    int i = 0;
    for (PeriodFigures* p : {&f.ytd, &f.lastYear, &f.lifetime}) {
        p->purchases = Money::fromStored(r.value(i++));
        p->payments = Money::fromStored(r.value(i++));
        p->purchaseCount = r.value(i++).toLongLong();
        p->paymentCount = r.value(i++).toLongLong();
    }
    return f;
}

bool recalculate(Database& db, const QString& vendorId, const QDate& today)
{
    // The first UPDATE sets a column to itself, so it alters no figure, yet its row count shows
    // whether the vendor exists.
    Transaction t(db);
    // Held first, so that a posting on another connection waits instead of being overwritten.
    if (db.exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Purchase YTD] = [AP VEN Purchase YTD] WHERE ") + kVendorById, {vendorId})
        == 0)
        return false;
    const Figures f = compute(db, vendorId, today);
    QStringList sets;
    QVariantList params;
    const std::pair<const Columns*, const PeriodFigures*> periods[] = {{&kYtd, &f.ytd},
                                                                       {&kLastYear, &f.lastYear},
                                                                       {&kLifetime, &f.lifetime}};
    for (const auto& [c, p] : periods) {
        for (const char* name : {c->purchases, c->payments, c->purchaseCount, c->paymentCount})
            sets << QStringLiteral("[%1] = ?").arg(QLatin1String(name));
        // The same order as the names in the loop above, since each value fills the placeholder at
        // its position.
        params << p->purchases.toVariant() << p->payments.toVariant() << p->purchaseCount << p->paymentCount;
    }
    // The aging columns are not recounted here; the total is only brought into line with what they
    // hold.
    sets << QStringLiteral("[AP VEN Financial Total] = ") + kAgingSum;
    params << vendorId;
    db.exec(QStringLiteral("UPDATE [AP Vendor] SET %1 WHERE ").arg(sets.join(QStringLiteral(", "))) + kVendorById, params);
    t.commit();
    return true;
}

} // namespace VendorStatistics

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/FiscalPeriods.h"

#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

FiscalPeriods::FiscalPeriods(const std::array<QDate, 13>& starts, const std::array<bool, 13>& closed, const QDate& fiscalEnd)
    : starts_(starts), closed_(closed), fiscalEnd_(fiscalEnd)
{
}

namespace {

// The layout's columns: each period's start and closed flag, then the fiscal year's end.
QStringList layoutColumns()
{
    QStringList cols;
    for (int n = 1; n <= 13; ++n)
        cols << QStringLiteral("[SYS COM P%1 Date]").arg(n) << QStringLiteral("[SYS COM P%1 Closed]").arg(n);
    cols << QStringLiteral("[SYS COM Fiscal End Date]");
    return cols;
}

constexpr int kLayoutValues = 27;

FiscalPeriods fromLayout(const std::array<QVariant, kLayoutValues>& values)
{
    std::array<QDate, 13> starts;
    std::array<bool, 13> closed{};
    for (int n = 0; n < 13; ++n) {
        starts[size_t(n)] = DbValue::toDate(values[2 * size_t(n)]);
        closed[size_t(n)] = DbValue::toFlag(values[2 * size_t(n) + 1]);
    }
    return FiscalPeriods(starts, closed, DbValue::toDate(values[26]));
}

} // namespace

FiscalPeriods FiscalPeriods::of(const CompanySettings& company)
{
    static const QStringList columns = [] {
        QStringList cols;
        for (const QString& c : layoutColumns())
            cols << c.mid(1, c.size() - 2);
        return cols;
    }();
    std::array<QVariant, kLayoutValues> values;
    for (int i = 0; i < kLayoutValues; ++i)
        values[size_t(i)] = company.value(columns[i]);
    return fromLayout(values);
}

namespace {

const QString kHoldKey = QStringLiteral("hashtext('SYS Company'), hashtext('fiscal periods')");

const QString& holdSql()
{
    static const QString sql = QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1)").arg(kHoldKey);
    return sql;
}

} // namespace

void FiscalPeriods::hold(Database& db)
{
    if (db.backend() != Backend::PostgreSQL)
        return;
    db.execCached(holdSql()).finish();
}

void FiscalPeriods::holdForChange(Database& db)
{
    if (db.backend() != Backend::PostgreSQL)
        return;
    static const QString sql = QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kHoldKey);
    db.execCached(sql).finish();
}

std::optional<FiscalPeriods> FiscalPeriods::load(Database& db)
{
    // Read once a transaction: the hold taken with the first read lasts till the transaction ends (a
    // change of the periods waits for it), and the connection forgets the layout when it writes the
    // company row itself or a level rolls back and may have taken the hold with it.
    if (const FiscalPeriods* kept = db.transactionMemo<FiscalPeriods>())
        return *kept;
    // Every posting asks. The SQLite driver describes each column of a result anew on every run, which
    // costs more than reading the values, so there the layout comes as one text of the values in their
    // stored form, separated by '|'. The server's dates are read typed.
    static const QString packedSql = [] {
        QStringList parts;
        for (const QString& c : layoutColumns())
            parts << QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(c);
        return QStringLiteral("SELECT %1 FROM [SYS Company] ORDER BY [SYS COM ID] LIMIT 1").arg(parts.join(QStringLiteral(" || '|' || ")));
    }();
    static const QString typedSql = QStringLiteral("SELECT %1 FROM [SYS Company] ORDER BY [SYS COM ID] LIMIT 1")
                                        .arg(layoutColumns().join(QStringLiteral(", ")));

    std::array<QVariant, kLayoutValues> values;
    bool packed = db.backend() == Backend::SQLite;
    if (packed) {
        QSqlQuery& q = db.execCached(packedSql);
        if (!q.next()) {
            q.finish();
            return std::nullopt;
        }
        const QStringList texts = q.value(0).toString().split(QLatin1Char('|'));
        q.finish();
        // A stored value with a '|' of its own cannot be told apart: such a row is read typed.
        packed = texts.size() == kLayoutValues;
        for (int i = 0; packed && i < kLayoutValues; ++i)
            values[size_t(i)] = texts[i];
    }
    if (db.backend() == Backend::PostgreSQL) {
        // Held before the read, in the same round trip: the read then sees a change committed while the
        // hold waited.
        const QList<QSqlRecord> rows = db.rowsAfter(holdSql(), typedSql);
        if (rows.isEmpty())
            return std::nullopt;
        for (int i = 0; i < kLayoutValues; ++i)
            values[size_t(i)] = rows.first().value(i);
    } else if (!packed) {
        QSqlQuery& q = db.execCached(typedSql);
        if (!q.next()) {
            q.finish();
            return std::nullopt;
        }
        for (int i = 0; i < kLayoutValues; ++i)
            values[size_t(i)] = q.value(i);
        q.finish();
    }
    const FiscalPeriods periods = fromLayout(values);
    db.keepTransactionMemo(periods);
    return periods;
}

int FiscalPeriods::periodsInUse() const
{
    for (int k = 2; k <= 13; ++k)
        if (!starts_[size_t(k - 1)].isValid())
            return k - 1;
    return 13;
}

QString FiscalPeriods::pastBeginningSql(const QString& dateExpr, QVariantList& params) const
{
    if (periodsInUse() == 1)
        return QStringLiteral("1 = 1");
    QStringList keep;
    if (starts_[0].isValid()) {
        keep << dateExpr + QStringLiteral(" >= ?");
        params << starts_[0];
    }
    if (fiscalEnd_.isValid()) {
        keep << dateExpr + QStringLiteral(" > ?");
        params << fiscalEnd_;
    }
    return keep.isEmpty() ? QStringLiteral("1 = 0") : QLatin1Char('(') + keep.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

FiscalPeriods::Placement FiscalPeriods::place(const QDate& date) const
{
    Placement p;
    if (fiscalEnd_.isValid() && date > fiscalEnd_) {
        p.period = 13;
        p.pastFiscalEnd = true;
        p.fiscalBound = fiscalEnd_.addDays(1);
    } else {
        const int n = periodsInUse();
        const QDate& first = starts_[0];
        if (n == 1) {
            // A single period in use takes every date up to the fiscal end, also one before its start.
            p.period = 1;
        } else if (!first.isValid() || date < first) {
            p.period = 0;
        } else {
            p.period = short(n);
            for (int k = 1; k < n; ++k) {
                if (starts_[size_t(k - 1)] <= date && date < starts_[size_t(k)]) {
                    p.period = short(k);
                    break;
                }
            }
        }
    }
    p.closed = p.period > 0 && closed_[size_t(p.period - 1)];
    return p;
}

std::optional<QDate> FiscalPeriods::readDate(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    QDate d;
    switch (value.metaType().id()) {
    case QMetaType::QDate: d = value.toDate(); break;
    case QMetaType::QDateTime: d = value.toDateTime().date(); break;
    default: {
        static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s.*)?$"));
        static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ].*)?$"));
        const QString s = value.toString().trimmed();
        if (const auto m = us.match(s); m.hasMatch()) {
            int year = m.captured(3).toInt();
            if (m.captured(3).size() == 2)
                year += year < 30 ? 2000 : 1900; // the customary window for two-digit years
            d = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
        } else if (const auto m2 = iso.match(s); m2.hasMatch()) {
            d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
        }
    }
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString FiscalPeriods::amountColumn(int period)
{
    static const std::array<QString, 14> names = [] {
        std::array<QString, 14> a;
        a[0] = QStringLiteral("GL COA CY Beginning Amt");
        for (int n = 1; n <= 13; ++n)
            a[size_t(n)] = QStringLiteral("GL COA CY Period %1 Amt").arg(n);
        return a;
    }();
    return names.at(size_t(period));
}

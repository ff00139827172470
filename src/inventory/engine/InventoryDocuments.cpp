// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/InventoryDocuments.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <cmath>
#include <stdexcept>

namespace InventoryDocuments {

// Maps the two kinds of inventory document to their tables and columns, so that totals and number
// lists are written once for both. Adjustment() and Production() each answer a constant built on
// first use, and callers pass it to StoredTotals or RebuildNumbers, which put its names into their
// SQL. Names go in as text between brackets, while the document key is bound as a parameter.
// QuantityText stands apart and only formats a number.
const Tables& Adjustment()
{
    static const Tables t{QStringLiteral("INV Adjustment"),          QStringLiteral("INV ADJ Document No"),
                          QStringLiteral("INV ADJ Ext Document No"), QStringLiteral("INV ADJ Posted YN"),
                          QStringLiteral("INV Adjustment Detail"),   QStringLiteral("INV ADJD ID"),
                          QStringLiteral("INV ADJD Document No"),    QStringLiteral("INV ADJD Adjusted Qty"),
                          QStringLiteral("INV ADJD Cost"),           QStringLiteral("Adjustment Numbers")};
    return t;
}

const Tables& Production()
{
    // The order must match the members of Tables: all are strings, so a swapped pair would compile
    // and query the wrong column.
    static const Tables t{QStringLiteral("INV Production"),          QStringLiteral("INV PRO Document No"),
                          QStringLiteral("INV PRO Ext Document No"), QStringLiteral("INV PRO Posted YN"),
                          QStringLiteral("INV Production Detail"),   QStringLiteral("INV PROD ID"),
                          QStringLiteral("INV PROD Document No"),    QStringLiteral("INV PROD Quantity"),
                          QStringLiteral("INV PROD Cost"),           QStringLiteral("Production Numbers")};
    return t;
}

Totals StoredTotals(Database& db, const Tables& t, const QVariant& key)
{
    Totals out;
    // A null key has no stored lines, so the totals stay at zero without a query.
    if (key.isNull())
        return out;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [%1], [%2] FROM [%3] WHERE [%4] = ?").arg(t.lineQty, t.lineCost, t.lines, t.lineParent), {key})) {
        const double qty = r.isNull(0) ? 0.0 : r.value(0).toDouble();
        ++out.lines;
        out.quantity += qty;
        // Kept apart from the sum because lines of 5 and -5 add up to 0 although both carry a
        // quantity.
        out.anyQuantity = out.anyQuantity || qty != 0;
        const Money value = Money::fromStored(r.value(1)).times(qty);
        // The product is checked before it is added, then the sum itself; either one out of range
        // ends in the exception rather than a wrong total.
        const std::optional<Money> sum = value.inRange() ? out.cost.plus(value) : std::nullopt;
        if (!sum)
            throw std::overflow_error("amount out of range");
        out.cost = *sum;
    }
    // Binary fractions add up to near misses (0.1 + 0.2): the quantities are shown to 8 places.
    out.quantity = std::round(out.quantity * 1e8) / 1e8;
    return out;
}

QString QuantityText(double quantity)
{
    // Negative zero is replaced first, so it does not show as "-0". Eight fixed decimals guarantee
    // a point, which shields the zeros of whole numbers: 120 becomes "120.00000000" and then
    // "120".
    return QString::number(quantity == 0 ? 0.0 : quantity, 'f', 8).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

void RebuildNumbers(Database& db, const Tables& t)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM [%1]").arg(t.numbers));
    // A document without a visible number still gets its row, with empty text.
    db.exec(QStringLiteral("INSERT INTO [%1] ([Document ID]) SELECT COALESCE([%2], '') FROM [%3] ORDER BY [%4]")
                .arg(t.numbers, t.extNumber, t.header, t.key));
    tx.commit();
}

} // namespace InventoryDocuments

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/PaymentWorkTable.h"

#include "platform/db/Database.h"
#include "platform/db/RowsInsert.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>
#include <algorithm>

namespace PaymentWork {

namespace {

// Keeps the documents a payment can settle in a temporary table and works out what each receives,
// discount included. Clear, AddAll and Rows create the table when it is absent, and Restore does
// so through Clear. AutoApply reads the rows, changes them in memory with ApplyUpTo and writes the
// list back through Restore, while EditRow changes one row in memory and stores it only once the
// checks accept it. DiscountFor is the shared rule for the discount an applied amount earns.
const QString kWorkColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Document #] INTEGER, [Reference] VARCHAR(50), [Date] DATE, "
    "[Original Amount] BIGINT DEFAULT 0, [Amount Paid] BIGINT DEFAULT 0, [Balance Due] BIGINT DEFAULT 0, "
    "[Discount] BIGINT DEFAULT 0, [Write Off] BIGINT DEFAULT 0, [Applied Amount] BIGINT DEFAULT 0, "
    "[Balance] BIGINT DEFAULT 0, [Terms Discount] BIGINT DEFAULT 0");

using DbValue::dateOrNull;

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

void ensureTable(Database& db, const Table& t)
{
    if (!db.relationExists(t.name))
        db.createTempTable(t.name, kWorkColumns);
}

// Writes just the five amounts that an edit can change. It does not create the table; EditRow has
// read it through Rows by then.
void storeAmounts(Database& db, const Table& t, const PaymentWorkRow& w)
{
    db.exec(QStringLiteral("UPDATE [%1] SET [Discount] = ?, [Write Off] = ?, [Applied Amount] = ?, [Balance] = ?, [Terms Discount] = ? "
                           "WHERE [Row ID] = ?")
                .arg(t.name),
            {money(w.discount), money(w.writeOff), money(w.applied), money(w.balance), money(w.termsDiscount), w.rowId});
}

// The sign test is needed beside the sum: on a balance due of 100.00, a discount of -10.00 with
// 105.00 applied comes to 95.00 and would pass the second test.
QString refusalOf(const PaymentWorkRow& w)
{
    if (w.discount < Money() || w.writeOff < Money() || w.applied < Money())
        return QStringLiteral("The discount, write-off and applied amount of a document cannot be negative.");
    if (w.taken() > w.balanceDue)
        return QStringLiteral("The discount, write-off and applied amount of document %1 come to %2, more than its "
                              "balance due of %3.")
            .arg(w.reference, w.taken().toCurrencyString(), w.balanceDue.toCurrencyString());
    return {};
}

QString totalRefusal(const Table& t, Money applied, Money paymentAmount)
{
    if (applied > paymentAmount)
        return QStringLiteral("The applied amounts come to %1, more than the %2 amount of %3.")
            .arg(applied.toCurrencyString(), t.payment, paymentAmount.toCurrencyString());
    return {};
}

// [Row ID] comes last in each order to settle ties, so that AutoApply pays documents of equal date
// or reference in a repeatable order.
QString orderBy(Order order)
{
    switch (order) {
    case Order::ByDocumentNo: return QStringLiteral("[Document #], [Row ID]");
    case Order::ByDate: return QStringLiteral("[Date], [Document #], [Row ID]");
    case Order::ByReference: break;
    }
    return QStringLiteral("[Reference], [Row ID]");
}

} // namespace

void Clear(Database& db, const Table& t)
{
    ensureTable(db, t);
    db.exec(QStringLiteral("DELETE FROM [%1]").arg(t.name));
}

namespace {

// Rows written as they are, with their own [Row ID]s when `keepIds`, many a statement.
void insertRows(Database& db, const Table& t, const QList<PaymentWorkRow>& rows, bool keepIds)
{
    RowsInsert insert(db,
                      QStringLiteral("INSERT INTO [%1] (%2[Document #], [Reference], [Date], [Original Amount], [Amount Paid], "
                                     "[Balance Due], [Discount], [Write Off], [Applied Amount], [Balance], [Terms Discount])")
                          .arg(t.name, keepIds ? QStringLiteral("[Row ID], ") : QString()),
                      QStringLiteral("(%1?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(keepIds ? QStringLiteral("?, ") : QString()));
    // The values follow the column list of the statement above; the row id goes in front because
    // [Row ID] heads that list when ids are kept.
    for (const PaymentWorkRow& w : rows) {
        QVariantList values{w.documentNo,        w.reference,         dateOrNull(w.date),    money(w.originalAmount),
                            money(w.amountPaid), money(w.balanceDue), money(w.discount),     money(w.writeOff),
                            money(w.applied),    money(w.balance),    money(w.termsDiscount)};
        if (keepIds)
            values.prepend(w.rowId);
        insert.add(values);
    }
    insert.flush();
}

} // namespace

// Adds to whatever the table already holds. The rowId in the given rows is ignored and the table
// numbers them itself.
void AddAll(Database& db, const Table& t, const QList<PaymentWorkRow>& rows)
{
    ensureTable(db, t);
    Transaction tx(db); // all the rows or none
    insertRows(db, t, rows, false);
    tx.commit();
}

// Row ids are kept because EditRow finds its row by id, so a caller's ids still hold after the
// rewrite. Two rows with the same id break the primary key and the write fails.
void Restore(Database& db, const Table& t, const QList<PaymentWorkRow>& rows)
{
    Transaction tx(db); // all the rows or those of before
    Clear(db, t);
    insertRows(db, t, rows, true);
    tx.commit();
}

QList<PaymentWorkRow> Rows(Database& db, const Table& t, Order order)
{
    ensureTable(db, t);
    QList<PaymentWorkRow> out;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT [Row ID], [Document #], [Reference], [Date], [Original Amount], [Amount Paid], [Balance Due], "
                       "[Discount], [Write Off], [Applied Amount], [Balance], [Terms Discount] FROM [%1] ORDER BY %2")
            .arg(t.name, orderBy(order)));
    // Fields are read by position, so this order must stay that of the SELECT list.
    for (const QSqlRecord& r : rows) {
        PaymentWorkRow w;
        w.rowId = r.value(0).toInt();
        w.documentNo = r.value(1).toInt();
        w.reference = r.isNull(2) ? QString() : r.value(2).toString();
        w.date = DbValue::toDate(r.value(3));
        w.originalAmount = Money::fromStored(r.value(4));
        w.amountPaid = Money::fromStored(r.value(5));
        w.balanceDue = Money::fromStored(r.value(6));
        w.discount = Money::fromStored(r.value(7));
        w.writeOff = Money::fromStored(r.value(8));
        w.applied = Money::fromStored(r.value(9));
        w.balance = Money::fromStored(r.value(10));
        w.termsDiscount = Money::fromStored(r.value(11));
        out << w;
    }
    return out;
}

Money DiscountFor(const PaymentWorkRow& w, Money applied)
{
    const Money full = w.termsDiscount;
    if (full <= Money())
        return w.discount;
    if (applied <= Money())
        return full;
    const Money rest = w.balanceDue - w.writeOff - applied; // what is left for the discount to settle
    if (rest <= full)
        return std::max(Money(), rest);
    // The part settled is to the balance net of the discount as the part's discount is to the whole:
    // full x applied / (balance due - full), half up to the cent.
    const __int128 num = __int128(full.units()) * applied.units();
    // The factor 100 turns money units into cents. Both products are 128 bits wide because two
    // amounts in units multiplied together can pass 64 bits.
    const __int128 den = __int128((w.balanceDue - full).units()) * 100;
    // With a write-off of zero or more the divisor is positive here, since the rest is larger than
    // the discount; the test keeps a negative write-off from leading to a division by zero.
    if (den <= 0)
        return full;
    return std::min(full, Money::fromCents(qint64((2 * num + den) / (2 * den))));
}

Money ApplyUpTo(PaymentWorkRow& w, Money available)
{
    const Money full = w.termsDiscount > Money() ? w.termsDiscount : w.discount;
    // What cash must cover once the whole discount is taken: 98.00 for 100.00 due under 2.00. If
    // 49.00 is available, that is applied, the discount drops to 1.00 and 50.00 stays as balance.
    const Money open = std::max(Money(), w.balanceDue - full - w.writeOff);
    w.applied = std::max(Money(), std::min(open, available));
    w.discount = DiscountFor(w, w.applied);
    w.balance = std::max(Money(), w.balanceDue - w.writeOff - w.discount) - w.applied;
    return w.applied;
}

// The amount left runs down the list, so rows after it is used up get 0 applied, replacing
// whatever they had. 150.00 over two documents of 100.00 without discount gives 100.00 and 50.00.
Money AutoApply(Database& db, const Table& t, Money amount, Order order)
{
    Money left = amount;
    Money applied;
    QList<PaymentWorkRow> rows = Rows(db, t, order);
    bool changed = false;
    for (PaymentWorkRow& w : rows) {
        const PaymentWorkRow before = w;
        const Money paid = ApplyUpTo(w, left);
        left -= paid;
        applied += paid;
        // These are the three fields ApplyUpTo sets; if none differs, the table is not rewritten.
        changed = changed || w.discount != before.discount || w.applied != before.applied || w.balance != before.balance;
    }
    // The list written again whole, ids and all, in a few statements rather than one a row.
    if (changed)
        Restore(db, t, rows);
    return applied;
}

QString EditRow(Database& db, const Table& t, int rowId, Column column, Money value, Money paymentAmount)
{
    // The whole list is read because the total check needs the other rows too. The iterator points
    // into this list, so TotalsOf below already counts the new value.
    QList<PaymentWorkRow> rows = Rows(db, t);
    auto it = std::find_if(rows.begin(), rows.end(), [rowId](const PaymentWorkRow& w) { return w.rowId == rowId; });
    if (it == rows.end())
        return QStringLiteral("The document is no longer in the list.");
    switch (column) {
    case Column::Discount:
        it->discount = value;
        // Zero terms make DiscountFor return the row's own discount, so later applied amounts
        // leave the typed one alone.
        it->termsDiscount = Money();
        break;
    // The discount is not worked out again: a write-off of 99.00 beside a 2.00 discount on 100.00
    // due comes to 101.00 and is refused.
    case Column::WriteOff: it->writeOff = value; break;
    case Column::Applied:
        it->applied = value;
        it->discount = DiscountFor(*it, value);
        break;
    }
    it->balance = it->balanceDue - it->taken();
    // Up to here only the copy in memory has changed, so returning a reason leaves the table as it
    // was.
    if (QString why = refusalOf(*it); !why.isEmpty())
        return why;
    // Edits of the discount or write-off leave the applied total as it was, so they are not held
    // against the payment amount.
    if (column == Column::Applied)
        if (QString why = totalRefusal(t, TotalsOf(rows).applied, paymentAmount); !why.isEmpty())
            return why;
    storeAmounts(db, t, *it);
    return {};
}

// Checks the list it is given without reading the table, and answers the first refusal: rows in
// list order, then the total.
QString CheckRows(const Table& t, const QList<PaymentWorkRow>& rows, Money paymentAmount)
{
    for (const PaymentWorkRow& w : rows)
        if (QString why = refusalOf(w); !why.isEmpty())
            return why;
    return totalRefusal(t, TotalsOf(rows).applied, paymentAmount);
}

Totals TotalsOf(const QList<PaymentWorkRow>& rows)
{
    Totals t;
    for (const PaymentWorkRow& w : rows) {
        // Sums the balance left after this payment, not the balance due before it.
        t.totalDue += w.balance;
        t.applied += w.applied;
    }
    return t;
}

} // namespace PaymentWork

/*
 * Turns a purchase document into a plain value that can be compared with ==, whether it comes from
 * a window's recordsets or from the database. stored() opens the two tables and hands them to
 * of(), so both sides go through the same conversions. Differences of form, such as null against
 * empty text or the order of lines, are levelled out on the way.
 */
#include "purchasing/engine/PurchaseFigures.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <tuple>

namespace PurchaseFigures {

namespace {

// An amount as a recordset holds it: a count, a Money, or a fraction a grid cell was given.
Money amountIn(const QVariant& v)
{
    // A grid cell may hold a floating-point number where the database gives another type; both
    // must end as the same Money, or an unchanged document would look changed.
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Money::fromDouble(v.toDouble());
    return Money::fromVariant(v);
}

QString textIn(const QVariant& v)
{
    // Null, empty and blank texts come out equal, and outer spaces do not count as a change.
    return v.isNull() ? QString() : v.toString().trimmed();
}

auto orderOf(const Line& l)
{
    // Covers all seven fields of Line, so lines that tie here are equal and their order cannot
    // affect the comparison. A field added to Line belongs here too.
    return std::tuple(l.itemId, l.units, l.account, l.qty, l.received, l.unitCost.units(), l.itemTotal.units());
}

} // namespace

Figures of(const Recordset& header, const Recordset& lines)
{
    Figures f;
    // Without a current header row the lines are not read either; the result equals a default
    // Figures.
    if (!header.hasCurrent())
        return f;
    const auto money = [&](const char* column) { return amountIn(header.value(QString::fromLatin1(column))); };
    const auto text = [&](const char* column) { return textIn(header.value(QString::fromLatin1(column))); };
    f.date = DbValue::toDate(header.value(QStringLiteral("AP PO Date")));
    f.vendorId = text("AP PO Vendor ID");
    f.vendorInvoiceNo = text("AP PO Vendor Invoice No");
    f.paymentMethod = text("AP PO Payment Method");
    f.checkNumber = text("AP PO Check Number");
    f.checkAccount = text("AP PO Check Acct ID");
    f.subtotal = money("AP PO Subtotal");
    f.discount = money("AP PO Discount Amt");
    f.misc = money("AP PO Misc Charges");
    f.shipping = money("AP PO Shipping");
    f.total = money("AP PO Total Amount");
    f.paid = money("AP PO Amount Paid");
    const auto field = [&](const char* column) { return lines.fieldIndex(QString::fromLatin1(column)); };
    const int item = field("AP POD Item ID"), units = field("AP POD Units"), account = field("AP POD Posting Account"),
              qty = field("AP POD Qty"), received = field("AP POD Total Qty Received"), cost = field("AP POD Unit Cost"),
              total = field("AP POD Item Total");
    // A column the recordset does not have gives a null value, hence an empty text or a zero.
    const auto at = [&](int row, int column) { return column < 0 ? QVariant() : lines.valueAt(row, column); };
    for (int row = 0; lines.isOpen() && row < lines.recordCount(); ++row)
        f.lines << Line{textIn(at(row, item)),        textIn(at(row, units)),  textIn(at(row, account)), at(row, qty).toDouble(),
                        at(row, received).toDouble(), amountIn(at(row, cost)), amountIn(at(row, total))};
    // A window showing items B, A and a table returning A, B both end as A, B.
    std::sort(f.lines.begin(), f.lines.end(), [](const Line& a, const Line& b) { return orderOf(a) < orderOf(b); });
    return f;
}

Figures stored(Database& db, int documentNo)
{
    Recordset header(db);
    header.open(QStringLiteral("SELECT * FROM [AP Purchase] WHERE [AP PO Document No] = ?"), Recordset::Lock::ReadOnly, {documentNo});
    Recordset lines(db);
    lines.open(QStringLiteral("SELECT * FROM [AP Purchase Detail] WHERE [AP POD Document No] = ?"), Recordset::Lock::ReadOnly,
               {documentNo});
    return of(header, lines);
}

} // namespace PurchaseFigures

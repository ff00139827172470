/*
 * Reads a sales document, its lines, its items and its customer's sales account from the database
 * into plain structures for posting. moneyValue and textValue turn raw column values into amounts
 * and text, with NULL becoming zero or empty text, and the readers pass most columns through them.
 * Nullopt means the row does not exist, which callers must keep apart from a row with empty
 * fields.
 */
#include "posting/SalesPostingDocument.h"

#include "posting/ItemRows.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace SalesPosting {

// The type of the value decides how it is read, not the column it came from. A fraction such as
// 12.5 in a double must be caught before the last line and goes through fromDouble. moneyFor in
// SalesPostingWrite.cpp is the counterpart for writing.
Money moneyValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (DbValue::isFractionType(v.metaType()))
        return Money::fromDouble(v.toDouble());
    return Money::fromVariant(v);
}

QString textValue(const QVariant& v)
{
    // Trimming makes a field of blanks equal to an empty one, so an account holding only spaces is
    // later reported as not set.
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Values are taken by position, so the SELECT list and the indexes below must change together.
std::optional<Document> readDocument(Database& db, int documentNumber)
{
    const QSqlRecord r = db.recordOf(
        QStringLiteral("SELECT [AR SALE Document #], [AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Posted YN], "
                       "[AR SALE Date], [AR SALE Customer ID], [AR SALE Bill To], [AR SALE Description], [AR SALE Tax Group], "
                       "[AR SALE Check Number], [AR SALE Check Acct ID], [AR SALE Recur Type], [AR SALE Payment Terms], "
                       "[AR SALE Subtotal], [AR SALE Discount Amount], [AR SALE Taxable Subtotal], [AR SALE Sales Tax], "
                       "[AR SALE Freight], [AR SALE Total], [AR SALE Amount Paid] "
                       "FROM [AR Sales] WHERE [AR SALE Document #] = ?"),
        {documentNumber});
    if (r.isEmpty())
        return std::nullopt;
    Document d;
    d.number = r.value(0).toInt();
    d.extNumber = textValue(r.value(1));
    d.type = textValue(r.value(2));
    d.posted = DbValue::toFlag(r.value(3));
    d.date = DbValue::toDate(r.value(4));
    d.customerId = textValue(r.value(5));
    // Bill-to, recurrence type and payment terms keep their blanks, unlike the fields read through
    // textValue.
    d.billTo = r.isNull(6) ? QString() : r.value(6).toString();
    // Kept as a QVariant, so a NULL description stays distinct from an empty one.
    d.description = r.value(7);
    d.taxGroup = textValue(r.value(8));
    d.checkNumber = textValue(r.value(9));
    d.checkAccount = textValue(r.value(10));
    d.recurType = r.isNull(11) ? QString() : r.value(11).toString();
    // paymentTerms alone cannot tell NULL from empty text, as both give an empty string; this flag
    // keeps the difference.
    d.paymentTermsNull = r.isNull(12);
    d.paymentTerms = r.isNull(12) ? QString() : r.value(12).toString();
    d.subtotal = moneyValue(r.value(13));
    d.discount = moneyValue(r.value(14));
    d.taxableSubtotal = moneyValue(r.value(15));
    d.salesTax = moneyValue(r.value(16));
    d.freight = moneyValue(r.value(17));
    d.total = moneyValue(r.value(18));
    d.amountPaid = moneyValue(r.value(19));
    return d;
}

// Lines come in the order of their IDs. A document without lines gives an empty list, not an
// error.
QList<DocumentLine> readLines(Database& db, int documentNumber)
{
    QList<DocumentLine> out;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT [AR SALED ID], [AR SALED Item ID], [AR SALED Units], [AR SALED Row Type], "
                       "[AR SALED Posting Account], [AR SALED Qty], [AR SALED Item Total], [AR SALED Item Cost] "
                       "FROM [AR Sales Detail] WHERE [AR SALED Document #] = ? ORDER BY [AR SALED ID]"),
        {documentNumber});
    for (const QSqlRecord& r : rows) {
        DocumentLine l;
        l.id = r.value(0).toLongLong();
        l.itemId = textValue(r.value(1));
        l.units = textValue(r.value(2));
        l.rowType = textValue(r.value(3));
        l.postingAccount = textValue(r.value(4));
        // A NULL quantity counts as 0.
        l.qty = r.isNull(5) ? 0.0 : r.value(5).toDouble();
        l.itemTotal = moneyValue(r.value(6));
        l.itemCost = moneyValue(r.value(7));
        out << l;
    }
    return out;
}

QHash<QString, std::optional<Item>> readItems(Database& db, const QStringList& itemIds)
{
    // The costs read here are written into the lines and the ledger: no other posting may change them
    // before this one ends.
    return ItemRows::readHeldAs<Item>(db, itemIds,
                                      QStringLiteral("[INV ITEM Id], [INV ITEM Average Cost], [INV ITEM Standard Cost], [INV ITEM Sales Account], "
                                                     "[INV ITEM Inventory Account], [INV ITEM Cost Of Sales Account]"),
                                      [](const QSqlRecord& r) {
                                          // The six columns named above start at index 1, because
                                          // ItemRows puts a column of its own in front of them. A
                                          // column added to the list must go at the end or shift
                                          // these indexes.
                                          Item it;
                                          it.id = r.value(1).toString();
                                          it.averageCost = moneyValue(r.value(2));
                                          it.standardCost = moneyValue(r.value(3));
                                          it.salesAccount = textValue(r.value(4));
                                          it.inventoryAccount = textValue(r.value(5));
                                          it.costOfSalesAccount = textValue(r.value(6));
                                          return it;
                                      });
}

// Upper and lower case are treated alike when the customer is looked up. Nullopt means there is no
// such customer; empty text means the customer exists but has no sales account.
std::optional<QString> readCustomerSalesAccount(Database& db, const QString& customerId)
{
    const QSqlRecord r = db.recordOf(
        QStringLiteral("SELECT [AR CUST Customer ID], [AR CUST Sales Account] FROM [AR Customer] WHERE LOWER([AR CUST Customer ID]) = LOWER(?)"),
        {customerId});
    if (r.isEmpty())
        return std::nullopt;
    return textValue(r.value(1));
}

} // namespace SalesPosting

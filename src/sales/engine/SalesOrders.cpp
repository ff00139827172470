// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/SalesOrders.h"

#include "companydata/ErrorLog.h"
#include "companydata/SessionValues.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/NumberRetry.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QDate>
#include <QSqlRecord>

namespace {
// What a conversion of a document changed since the window read it throws; the window says it in its words.
const QString kSourceChangedMeanwhile = QStringLiteral("The document was changed since it was read.");
} // namespace

namespace Sales_Module {

namespace {

// The area under which this file's routines write to the error log.
const QString kOrderTransactions = QStringLiteral("Order Transactions");

// Zero and false are values here; only NULL, an invalid variant and an empty string count as
// empty.
bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// An INSERT naming its columns, with the values bound.
struct Row {
    // The two lists run in parallel: the value at an index belongs to the column at that index,
    // and insertSql relies on it for the order of its marks.
    QStringList columns;
    QVariantList values;
    // A name already present gets its value replaced, not added again. CreateBackorder overrides
    // copied columns this way, and insertNumbered puts a new number into the same row on each
    // attempt.
    void set(const QString& column, const QVariant& value)
    {
        // Catalogs may spell a name in another case (PostgreSQL folds it).
        for (qsizetype at = 0; at < columns.size(); ++at) {
            if (columns[at].compare(column, Qt::CaseInsensitive) == 0) {
                values[at] = value;
                return;
            }
        }
        columns << column;
        values << value;
    }
    // Columns Qty and Units for table T give INSERT INTO [T] ([Qty], [Units]) VALUES (?, ?). The
    // values themselves are bound by the caller from the same row.
    QString insertSql(const QString& table) const
    {
        QStringList quoted, marks;
        for (const QString& c : columns) {
            quoted << QLatin1Char('[') + c + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        // The three texts go in with one arg call, which replaces in a single pass, so a percent
        // sign in a column name such as Discount % is not taken for a place mark.
        return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
            .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
};

// Every column of a table but its key, which the database assigns, each copied from the source row when it
// holds a value.
Row copyOf(Database& db, const QString& table, const QString& key, const QSqlRecord& source)
{
    Row row;
    for (const ColumnInfo& c : db.columns(table)) {
        // The key is left out by name as well as by the catalog's flags; copied along, it would
        // clash with the source row's own.
        if (c.identity || c.primaryKey || c.name.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        // An empty column is left out of the INSERT altogether, so the new row gets the table's
        // default there.
        const QVariant v = source.value(c.name);
        if (!isEmptyValue(v))
            row.set(c.name, v);
    }
    return row;
}

// [AR ORDER X] -> [AR SALE X], for the header columns an invoice takes from its order.
const QStringList& storedHeaderColumns()
{
    // Copied as they stand, NULL included, without a change of type.
    static const QStringList c = {QStringLiteral("Date"),
                                  QStringLiteral("Due Date"),
                                  QStringLiteral("Ship Date"),
                                  QStringLiteral("Check Date"),
                                  QStringLiteral("Discount Percent"),
                                  QStringLiteral("Tax Percent"),
                                  QStringLiteral("Freight"),
                                  QStringLiteral("Amount Paid"),
                                  QStringLiteral("Undistributed Amt"),
                                  QStringLiteral("Commission"),
                                  QStringLiteral("Commissionable Sales"),
                                  QStringLiteral("Quote Document #"),
                                  QStringLiteral("Taxable Subtotal"),
                                  QStringLiteral("Tax Freight")};
    return c;
}
// The header columns copied as text and only when filled; an empty one is left out of the
// invoice's INSERT. Each suffix has to exist in both tables, apart from the spelling saleColumn
// changes.
const QStringList& textHeaderColumns()
{
    static const QStringList c = {QStringLiteral("PO ID"),
                                  QStringLiteral("Tax Exempt ID"),
                                  QStringLiteral("Tax Group"),
                                  QStringLiteral("Customer ID"),
                                  QStringLiteral("Bill To"),
                                  QStringLiteral("Billing Customer"),
                                  QStringLiteral("Billing Address 1"),
                                  QStringLiteral("Billing Address 2"),
                                  QStringLiteral("Billing City"),
                                  QStringLiteral("Billing State"),
                                  QStringLiteral("Billing Postal"),
                                  QStringLiteral("Billing Country"),
                                  QStringLiteral("Shipping Method"),
                                  QStringLiteral("Shipping ID"),
                                  QStringLiteral("Ship To"),
                                  QStringLiteral("Shipping Customer"),
                                  QStringLiteral("Shipping Address 1"),
                                  QStringLiteral("Shipping Address 2"),
                                  QStringLiteral("Shipping City"),
                                  QStringLiteral("Shipping State"),
                                  QStringLiteral("Shipping Postal"),
                                  QStringLiteral("Shipping Country"),
                                  QStringLiteral("Salesperson"),
                                  QStringLiteral("Payment Terms"),
                                  QStringLiteral("Payment Method"),
                                  QStringLiteral("Description"),
                                  QStringLiteral("Message"),
                                  QStringLiteral("Apply To Number"),
                                  QStringLiteral("Check Number"),
                                  QStringLiteral("Check Acct ID"),
                                  QStringLiteral("Notes"),
                                  QStringLiteral("Department")};
    return c;
}
// [AR Sales] spells one of them differently.
QString saleColumn(const QString& suffix)
{
    return QStringLiteral("AR SALE ") + (suffix == QLatin1String("Apply To Number") ? QStringLiteral("Apply to Number") : suffix);
}

// The line columns taken over as stored, NULL included. Item Total is copied and not worked out
// again, so it has to be made on the quantity to invoice already (LineTotalQty).
const QStringList& storedLineColumns()
{
    static const QStringList c = {QStringLiteral("Date"),     QStringLiteral("Discount %"), QStringLiteral("Tax"),
                                  QStringLiteral("Tax Rate"), QStringLiteral("Unit Price"), QStringLiteral("Item Total")};
    return c;
}
// The line columns copied as text, and only when they hold something. The item ID is not among
// them, because the invoice line also needs it to look up the cost.
const QStringList& textLineColumns()
{
    static const QStringList c = {QStringLiteral("Units"),           QStringLiteral("Description"), QStringLiteral("Row Type"),
                                  QStringLiteral("Posting Account"), QStringLiteral("Department"),  QStringLiteral("Project"),
                                  QStringLiteral("Account Type")};
    return c;
}

// Inserts a row whose number another workstation may take at the same moment: the number is chosen
// again while it is taken. Answers the new row's key.
QVariant insertNumbered(Database& db, Row& row, const QString& table, const QString& numberColumn, const QString& keyColumn,
                        const std::function<QString()>& chooseNumber)
{
    QVariant key;
    NumberRetry::storeUntilFree([&](int) {
        // Chosen inside the attempt, so a number refused as taken is looked up afresh and not
        // tried again from an old answer.
        row.set(numberColumn, chooseNumber());
        Transaction attemptTx(db); // a savepoint: a refused insert leaves the outer transaction usable
        key = db.insertReturning(row.insertSql(table) + QStringLiteral(" RETURNING [%1]").arg(keyColumn), row.values);
        attemptTx.commit();
    });
    return key;
}

// Tells only how things stand now and reserves nothing: another workstation can take the number
// before the insert, which is why insertNumbered tries again.
bool numberTaken(Database& db, const QString& table, const QString& column, const QString& number)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(table, column), {number}).toInt() > 0;
}

} // namespace

// ---------------------------------------------------------------- lines and totals

double QtyToInvoiceAfterQtyEdit(OrderKind kind, double qty, double qtyToInvoice)
{
    if (kind == OrderKind::Quote)
        return qty;
    return qtyToInvoice == 0 ? qty : qtyToInvoice;
}

// The quantity a line's total is made on: with 10 ordered and 4 to invoice, a quote counts 10 and
// the other kinds count 4.
double LineTotalQty(OrderKind kind, double qty, double qtyToInvoice)
{
    return kind == OrderKind::Quote ? qty : qtyToInvoice;
}

OrderTotals CalcOrderTotals(OrderKind kind, const OrderTotalsInput& in)
{
    OrderTotals t;
    t.subtotal = in.subtotal.roundedHalfUp(2);
    t.freight = in.freight.roundedHalfUp(2);
    // Only an order carries a payment; for the other kinds the input's amount is ignored and zero
    // is given back.
    t.amountPaid = kind == OrderKind::Order ? in.amountPaid.roundedHalfUp(2) : Money();
    // An order whose lines sum to zero stops here: discount, tax, total and balance stay at their
    // initial values, while the freight and the amount paid are already set. The other kinds go on
    // and total their freight.
    if (kind == OrderKind::Order && t.subtotal.isZero()) {
        t.zeroSubtotal = true;
        return t;
    }
    // One rule of discount and tax with the invoice the order is made into.
    t.discount = Sales_Entry_Module::DocumentDiscount(t.subtotal, in.discountPercent);
    // The discount above is worked on the rounded subtotal, but the tax base starts from the
    // taxable lines as given and the freight as stored.
    t.taxable = Sales_Entry_Module::TaxableSubtotal(in.taxableLines, in.discountPercent, in.taxFreight ? in.storedFreight : Money());
    t.salesTax = Sales_Entry_Module::SalesTaxOn(t.taxable, in.taxPercent);
    // Subtotal 200.00 less discount 20.00 plus freight 15.00 and tax 14.40 makes 209.40; an order
    // with 50.00 paid then owes 159.40.
    t.total = t.subtotal - t.discount + t.freight + t.salesTax;
    if (kind == OrderKind::Order)
        t.balanceDue = t.total - t.amountPaid;
    return t;
}

// ---------------------------------------------------------------- numbers

QString NextBackorderNumber(Database& db, const QString& orderNumber)
{
    // Counts from 1 each time, so a number that has become free is used again. With SO-5-1 taken,
    // SO-5 gives SO-5-2; a backorder of SO-5-1 itself starts at SO-5-1-1.
    for (int k = 1;; ++k) {
        QString candidate = orderNumber + QLatin1Char('-') + QString::number(k);
        if (!numberTaken(db, QStringLiteral("AR Order"), QStringLiteral("AR ORDER Ext Document #"), candidate))
            return candidate;
    }
}

QString NextOrderInvoiceNumber(Database& db, int orderDocumentNumber, const QString& orderNumber)
{
    // Starts from the count of invoices already tracked for the order. Order 1001 gives 1001 for
    // its first invoice and 1001-1 when one is tracked; a number some other document holds is
    // passed over.
    int n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Order Tracking] WHERE [Order ID] = ?"), {orderDocumentNumber}).toInt();
    for (;; ++n) {
        QString candidate = n == 0 ? orderNumber : orderNumber + QLatin1Char('-') + QString::number(n);
        if (!numberTaken(db, QStringLiteral("AR Sales"), QStringLiteral("AR SALE Ext Document #"), candidate))
            return candidate;
    }
}

void RedoSalesNumbers(Database& db)
{
    // The two steps have a handler each: an error is logged, the next step still runs, and the
    // caller gets no DbError from either.
    try {
        db.exec(QStringLiteral("DELETE FROM [Order Numbers]"));
    } catch (const DbError& e) {
        ErrorLog::record(kOrderTransactions, QStringLiteral("RedoSalesNumbers"), e, true);
    }
    try {
        // DISTINCT gives one row per number even when several orders share it.
        db.exec(QStringLiteral("INSERT INTO [Order Numbers] ([Document ID]) SELECT DISTINCT [AR ORDER Ext Document #] FROM [AR Order]"));
    } catch (const DbError& e) {
        ErrorLog::record(kOrderTransactions, QStringLiteral("RedoSalesNumbers"), e, true);
    }
}

// ---------------------------------------------------------------- quote to order

bool CreateOrderFromQuote(Database& db, int documentNumber, const std::function<bool(Database&)>& asShown)
{
    // Opened before asShown is called, so the comparison with what the window showed and the
    // change itself belong to one transaction. A mismatch throws before anything is written.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (asShown && !asShown(db))
        throw DbError(DbError::Kind::Conflict, kSourceChangedMeanwhile);
    // A quote has no recurrence: the order starts with the one a new order is given. Nor does it keep a
    // balance: the order owes its total less what was paid.
    const bool made = db.exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Document Type] = 'Order', "
                                             "[AR ORDER Recur Type] = COALESCE(NULLIF([AR ORDER Recur Type], ''), 'Never'), "
                                             "[AR ORDER Balance Due] = COALESCE([AR ORDER Total], 0) - COALESCE([AR ORDER Amount Paid], 0) "
                                             "WHERE [AR ORDER Document #] = ? AND [AR ORDER Document Type] = 'Quote'"),
                              {documentNumber})
                      > 0;
    // Reached also when no row matched. False then tells the caller that the number belongs to no
    // quote, for instance because it has already become an order.
    tx.commit();
    return made;
}

// ---------------------------------------------------------------- backorder

Backorder CreateBackorder(Database& db, int orderDocumentNumber, const std::function<QString()>& askNumber)
{
    Backorder result;
    try {
        // Read before the transaction opens; the header copied below is the order as it stood at
        // this point.
        const QSqlRecord order = db.recordOf(QStringLiteral("SELECT * FROM [AR Order] WHERE [AR ORDER Document #] = ?"),
                                             {orderDocumentNumber});
        if (order.isEmpty()) {
            result.notices.add(QStringLiteral("Data Not Found"), QStringLiteral("Error"), Notice::Severity::Critical);
            return result;
        }
        // Asked before anything is written: no transaction waits on the answer.
        QString typed;
        if (askNumber) {
            typed = askNumber();
            // A cancelled box and an empty answer look the same here, and both end the routine
            // with nothing written.
            if (typed.isEmpty()) {
                result.outcome = BackorderOutcome::NoNumber;
                return result;
            }
        }
        Transaction tx(db, Transaction::Mode::Immediate);
        // The copy has to come first: the sets below replace what came over from the order, and a
        // copy made later would bring the old type, flags and amounts back.
        Row header = copyOf(db, QStringLiteral("AR Order"), QStringLiteral("AR ORDER Document #"), order);
        header.set(QStringLiteral("AR ORDER Document Type"), QStringLiteral("Backorder"));
        header.set(QStringLiteral("AR ORDER Invoiced"), 0);
        header.set(QStringLiteral("AR ORDER Date"), Clock::today());
        header.set(QStringLiteral("AR ORDER Recurring YN"), 0);
        header.set(QStringLiteral("AR ORDER Recur Type"), QStringLiteral("Never"));
        header.set(QStringLiteral("AR ORDER Posted YN"), 0);
        // The payment and its check number stay with the original order and are not counted a
        // second time on the backorder.
        header.set(QStringLiteral("AR ORDER Amount Paid"), Money().toVariant());
        header.set(QStringLiteral("AR ORDER Check Number"), QString(""));
        // The stored totals start at zero to agree with the lines, which have nothing to invoice
        // yet and so an item total of zero.
        for (const char* column : {"AR ORDER Subtotal", "AR ORDER Sales Tax", "AR ORDER Discount Amount", "AR ORDER Total"})
            header.set(QString::fromLatin1(column), Money().toVariant());
        const QString orderNumber = order.value(QStringLiteral("AR ORDER Ext Document #")).toString();
        const int key = insertNumbered(db, header, QStringLiteral("AR Order"), QStringLiteral("AR ORDER Ext Document #"),
                                       QStringLiteral("AR ORDER Document #"),
                                       [&] {
                                           // Set again on each attempt, so after success it holds
                                           // the number that was stored. A typed number stays the
                                           // same however often the insert is tried; a computed
                                           // one moves on.
                                           gNewDocNumber = askNumber ? typed : NextBackorderNumber(db, orderNumber);
                                           return gNewDocNumber;
                                       })
                            .toInt();
        const QList<QSqlRecord> lines = db.rows(
            QStringLiteral("SELECT * FROM [AR Order Detail] WHERE [AR ORDERD Document #] = ? ORDER BY [AR ORDERD ID]"),
            {orderDocumentNumber});
        for (const QSqlRecord& l : lines) {
            const QVariant qty = l.value(QStringLiteral("AR ORDERD Qty"));
            const QVariant toInvoice = l.value(QStringLiteral("AR ORDERD Qty To Invoice"));
            // Without both quantities there is no remainder to work out, so the line is left
            // behind.
            if (qty.isNull() || toInvoice.isNull())
                continue;
            // The backorder takes what the order does not invoice now: 10 ordered with 4 to
            // invoice leaves 6. A line to be invoiced in full leaves 0 and is skipped.
            const double left = qty.toDouble() - toInvoice.toDouble();
            if (!(left > 0))
                continue;
            Row line = copyOf(db, QStringLiteral("AR Order Detail"), QStringLiteral("AR ORDERD ID"), l);
            // Ties the copied line to the new header; the copy still carries the original order's
            // number.
            line.set(QStringLiteral("AR ORDERD Document #"), key);
            line.set(QStringLiteral("AR ORDERD Qty"), left);
            line.set(QStringLiteral("AR ORDERD Qty To Invoice"), 0.0);
            line.set(QStringLiteral("AR ORDERD Item Total"), Money().toVariant());
            db.exec(line.insertSql(QStringLiteral("AR Order Detail")), line.values);
        }
        tx.commit();
        // Set only after the commit, so Created is not reported for a backorder that failed to
        // store.
        result.outcome = BackorderOutcome::Created;
        result.document = key;
        return result;
    } catch (const DbError& e) {
        // By the time this runs, tx has gone out of scope uncommitted, so neither the header nor
        // any line of it remains. The caller learns of the error from the outcome and not from an
        // exception.
        ErrorLog::record(kOrderTransactions, QStringLiteral("CreateBackorder"), e, true);
        result.outcome = BackorderOutcome::Failed;
        return result;
    }
}

// ---------------------------------------------------------------- invoice from an order

std::optional<OrderInvoice> CreateInvoiceFromOrder(Database& db, int orderDocumentNumber, const std::function<bool(Database&)>& asShown)
{
    // In contrast to CreateBackorder, errors are not caught here: a DbError leaves the transaction
    // uncommitted and reaches the caller.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (asShown && !asShown(db))
        throw DbError(DbError::Kind::Conflict, kSourceChangedMeanwhile);
    const QSqlRecord order = db.recordOf(QStringLiteral("SELECT * FROM [AR Order] WHERE [AR ORDER Document #] = ?"), {orderDocumentNumber});
    if (order.isEmpty())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Data Not Found"));
    // The flag is set at the end of this routine in the same transaction as the invoice, so an
    // order that has been through here once is refused the next time.
    if (DbValue::toFlag(order.value(QStringLiteral("AR ORDER Invoiced"))))
        throw DbError(DbError::Kind::Conflict, QStringLiteral("Duplicate Invoice is not allowed"));
    const QList<QSqlRecord> taken = db.rows(QStringLiteral("SELECT * FROM [AR Order Detail] WHERE [AR ORDERD Qty To Invoice] > 0 "
                                                           "AND [AR ORDERD Document #] = ? ORDER BY [AR ORDERD ID]"),
                                            {orderDocumentNumber});
    // Nothing to invoice is not an error: the caller gets an empty answer, and nothing has been
    // written yet.
    if (taken.isEmpty())
        return std::nullopt;

    OrderInvoice result;
    Row header;
    header.set(QStringLiteral("AR SALE Document Type"), QStringLiteral("Invoice"));
    // The invoice starts with its flags at 0 whatever the order carried; it still has to go
    // through the posting of its own.
    for (const char* flag : {"AR SALE Saved YN", "AR SALE Posted YN", "AR SALE Service YN", "AR SALE Recurring YN", "AR SALE Cleared"})
        header.set(QString::fromLatin1(flag), 0);
    header.set(QStringLiteral("AR SALE Recur Type"), QStringLiteral("Never"));
    // Taken from the order's stored totals and not worked out again from the lines, so the order
    // has to be saved with current totals before it is converted.
    for (const char* amount : {"Subtotal", "Discount Amount", "Sales Tax", "Total"})
        header.set(QStringLiteral("AR SALE ") + QString::fromLatin1(amount),
                   Money::fromStored(order.value(QStringLiteral("AR ORDER ") + QString::fromLatin1(amount))).toVariant());
    for (const QString& suffix : storedHeaderColumns())
        header.set(saleColumn(suffix), order.value(QStringLiteral("AR ORDER ") + suffix));
    // What the invoice owes is its total less what was paid with the order, not the order's stored
    // balance (a quote made an order carries none).
    header.set(QStringLiteral("AR SALE Balance Due"), (Money::fromStored(order.value(QStringLiteral("AR ORDER Total")))
                                                       - Money::fromStored(order.value(QStringLiteral("AR ORDER Amount Paid"))))
                                                          .toVariant());
    // Empty columns are left out of the row here, where the stored ones above are written even
    // when NULL.
    for (const QString& suffix : textHeaderColumns()) {
        const QVariant v = order.value(QStringLiteral("AR ORDER ") + suffix);
        if (!isEmptyValue(v))
            header.set(saleColumn(suffix), v.toString());
    }
    const QString orderNumber = order.value(QStringLiteral("AR ORDER Ext Document #")).toString();
    // The header goes in first because the lines and the tracking row need its key. The number is
    // written into the result on each attempt, so the last one is the one stored.
    result.invoiceDocument = insertNumbered(db, header, QStringLiteral("AR Sales"), QStringLiteral("AR SALE Ext Document #"),
                                            QStringLiteral("AR SALE Document #"),
                                            [&] {
                                                result.invoiceNumber = NextOrderInvoiceNumber(db, orderDocumentNumber, orderNumber);
                                                return result.invoiceNumber;
                                            })
                                 .toInt();

    for (const QSqlRecord& l : taken) {
        Row line;
        line.set(QStringLiteral("AR SALED Document #"), result.invoiceDocument);
        // The invoice's quantity is the order's quantity to invoice, not the ordered one: 10
        // ordered with 4 to invoice sells 4.
        line.set(QStringLiteral("AR SALED Qty"), l.value(QStringLiteral("AR ORDERD Qty To Invoice")).toDouble());
        const QString item = l.value(QStringLiteral("AR ORDERD Item ID")).toString();
        // Read from the item's record at this moment, not from the order line. The ID is matched
        // without regard to case; without a match or a price, the cost column is left out.
        const QVariant cost = db.scalar(QStringLiteral(
                                            "SELECT [INV ITEM New Price] FROM [INV Items] WHERE LOWER([INV ITEM Id]) = LOWER(?)"),
                                        {item});
        if (cost.isValid() && !cost.isNull())
            line.set(QStringLiteral("AR SALED Item Cost"), cost);
        for (const QString& suffix : storedLineColumns())
            line.set(QStringLiteral("AR SALED ") + suffix, l.value(QStringLiteral("AR ORDERD ") + suffix));
        if (!item.isEmpty())
            line.set(QStringLiteral("AR SALED Item Id"), item);
        for (const QString& suffix : textLineColumns()) {
            const QVariant v = l.value(QStringLiteral("AR ORDERD ") + suffix);
            if (!isEmptyValue(v))
                line.set(QStringLiteral("AR SALED ") + suffix, v.toString());
        }
        db.exec(line.insertSql(QStringLiteral("AR Sales Detail")), line.values);
        // One line that orders more than it invoices is enough, say 10 against 4.
        if (l.value(QStringLiteral("AR ORDERD Qty")).toDouble() > l.value(QStringLiteral("AR ORDERD Qty To Invoice")).toDouble())
            result.leftOver = true;
    }
    // This row is what NextOrderInvoiceNumber counts when it chooses the number of a further
    // invoice.
    db.exec(QStringLiteral("INSERT INTO [AR Order Tracking] ([Order ID], [Invoice ID]) VALUES (?, ?)"),
            {orderDocumentNumber, result.invoiceDocument});
    db.exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Invoiced] = 1 WHERE [AR ORDER Document #] = ?"), {orderDocumentNumber});
    tx.commit();
    return result;
}

// Gives the first reason against posting, in the order of the checks below, or an empty string
// when there is none. It only reads and changes nothing.
QString OrderInvoicePostRefusal(Database& db, const QVariant& orderDocumentNumber, Money amountPaid, const QString& bankAccount,
                                Money balanceDue, const QString& checkNumber)
{
    if (amountPaid > Money() && bankAccount.isEmpty())
        return QStringLiteral("Please enter a bank account!");
    // COUNT of a column passes over NULL, so lines without an item ID do not count as inventory
    // items.
    const qlonglong items = db.scalar(QStringLiteral(
                                          "SELECT COUNT([AR ORDERD Item ID]) FROM [AR Order Detail] WHERE [AR ORDERD Document #] = ?"),
                                      {orderDocumentNumber})
                                .toLongLong();
    if (items <= 0)
        return QStringLiteral("Must have at least one inventory item!");
    // The checks below concern the payment alone and do not apply when nothing was paid.
    if (!(amountPaid > Money()))
        return {};
    // The balance is the total less the payment, so below zero means too much was paid: 120.00 on
    // a total of 100.00 leaves -20.00.
    if (balanceDue < Money())
        return QStringLiteral("Amount paid cannot exceed invoice total!");
    // A number made only of blanks counts as none.
    if (checkNumber.trimmed().isEmpty())
        return QStringLiteral("You must enter a check number!");
    return {};
}

} // namespace Sales_Module

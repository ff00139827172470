/*
 * Reads and saves customer receipts, and keeps a temporary work table in which a receipt's amount
 * is spread over the customer's documents. RebuildTable fills the table from the posted sales
 * documents; AutoApply and EditRow then change the amounts, and Rows reads them back for display.
 * CheckRows tests a whole list by the same rules that EditRow applies to a single change. The
 * functions share no state but the database, so the work table has to be rebuilt whenever the
 * customer or receipt changes.
 */
#include "receivables/CashReceipts.h"

#include "platform/db/Database.h"
#include "posting/Sales_Module.h"

#include <QSqlQuery>
#include <algorithm>
#include <QSqlRecord>

namespace CashReceipts {

namespace {

// Several statements below spell this table name out, so a new name has to be changed there too.
const QString kWork = QStringLiteral("Cash Receipts Work");

const QString kWorkColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Document #] INTEGER, [Reference] VARCHAR(50), [Date] DATE, "
    "[Original Amount] BIGINT DEFAULT 0, [Amount Paid] BIGINT DEFAULT 0, [Balance Due] BIGINT DEFAULT 0, "
    "[Discount] BIGINT DEFAULT 0, [Write Off] BIGINT DEFAULT 0, [Applied Amount] BIGINT DEFAULT 0, "
    "[Balance] BIGINT DEFAULT 0");

// The kinds of document a receipt pays.
const QString kPayableTypes = QStringLiteral(
    "[AR SALE Document Type] IN ('Invoice', 'Sales Memo', 'Beginning Balance', 'Finance Charge')");

// receiptOf reads these columns by position, 0 to 14. A column added or moved here must be matched
// there.
const QString kHeaderColumns = QStringLiteral(
    "[AR PAY ID], [AR PAY Type], [AR PAY Check No], [AR PAY Customer No], [AR PAY Transaction Date], [AR PAY Amount], "
    "[AR PAY UnApplied Amount], [AR PAY Bank Account], [AR PAY Status], [AR PAY Notes], [AR PAY Posted YN], "
    "[AR PAY NSF], [AR PAY Cleared], [AR PAY Reconciled], [AR PAY Deposited YN]");

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

Receipt receiptOf(const QSqlRecord& r)
{
    Receipt p;
    p.id = r.value(0).toInt();
    p.type = text(r.value(1));
    p.checkNo = text(r.value(2));
    p.customerId = text(r.value(3));
    p.date = DbValue::toDate(r.value(4));
    p.amount = Money::fromVariant(r.value(5));
    p.unapplied = Money::fromVariant(r.value(6));
    p.bankAccount = text(r.value(7));
    p.status = text(r.value(8));
    p.notes = text(r.value(9));
    p.posted = DbValue::toFlag(r.value(10));
    p.nsf = DbValue::toFlag(r.value(11));
    p.cleared = DbValue::toFlag(r.value(12));
    p.reconciled = DbValue::toFlag(r.value(13));
    p.deposited = DbValue::toFlag(r.value(14));
    return p;
}

// An invalid date is bound as a null that still has the date type, not as an invalid date value.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// The table is made on first use, so Rows called before any rebuild returns an empty list instead
// of failing.
void ensureTable(Database& db)
{
    if (!db.relationExists(kWork))
        db.createTempTable(kWork, kWorkColumns);
}

void addRow(Database& db, const ReceiptWorkRow& w)
{
    db.exec(QStringLiteral("INSERT INTO [Cash Receipts Work] ([Document #], [Reference], [Date], [Original Amount], "
                           "[Amount Paid], [Balance Due], [Discount], [Write Off], [Applied Amount], [Balance]) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {w.documentNo, w.reference, dateOrNull(w.date), money(w.originalAmount), money(w.amountPaid),
             money(w.balanceDue), money(w.discount), money(w.writeOff), money(w.applied), money(w.balance)});
}

// Stores just the amounts that distribution and editing change. The document's own figures, among
// them the balance due, stay as the rebuild wrote them.
void storeAmounts(Database& db, const ReceiptWorkRow& w)
{
    db.exec(QStringLiteral("UPDATE [Cash Receipts Work] SET [Discount] = ?, [Write Off] = ?, [Applied Amount] = ?, "
                           "[Balance] = ? WHERE [Row ID] = ?"),
            {money(w.discount), money(w.writeOff), money(w.applied), money(w.balance), w.rowId});
}

// Returns the first rule the row breaks, or an empty text if it is acceptable. With a balance due
// of 100.00 and a discount of 2.00, an applied amount of 98.00 passes because equality is allowed,
// while 99.00 comes to 101.00 and is refused.
QString refusalOf(const ReceiptWorkRow& w)
{
    if (w.discount < Money() || w.writeOff < Money() || w.applied < Money())
        return QStringLiteral("The discount, write-off and applied amount of a document cannot be negative.");
    if (w.taken() > w.balanceDue)
        return QStringLiteral("The discount, write-off and applied amount of document %1 come to %2, more than its "
                              "balance due of %3.")
            .arg(w.reference, w.taken().toCurrencyString(), w.balanceDue.toCurrencyString());
    return {};
}

// Only applied amounts draw on the receipt. Discounts and write-offs reduce what a document owes
// without using up the money received.
QString totalRefusal(Money applied, Money receiptAmount)
{
    if (applied > receiptAmount)
        return QStringLiteral("The applied amounts come to %1, more than the receipt amount of %2.")
            .arg(applied.toCurrencyString(), receiptAmount.toCurrencyString());
    return {};
}

} // namespace

// Customer and check number are compared without regard to case. If several records match, the
// order puts the lowest id first.
std::optional<Receipt> Find(Database& db, const QString& customerId, const QString& checkNo)
{
    const QSqlRecord r = db.recordOf(
        QStringLiteral("SELECT %1 FROM [AR Payment Header] WHERE LOWER([AR PAY Customer No]) = LOWER(?) "
                       "AND LOWER([AR PAY Check No]) = LOWER(?) ORDER BY [AR PAY ID]")
            .arg(kHeaderColumns),
        {customerId, checkNo});
    if (r.isEmpty())
        return std::nullopt;
    return receiptOf(r);
}

std::optional<Receipt> Read(Database& db, int paymentId)
{
    const QSqlRecord r = db.recordOf(
        QStringLiteral("SELECT %1 FROM [AR Payment Header] WHERE [AR PAY ID] = ?").arg(kHeaderColumns), {paymentId});
    if (r.isEmpty())
        return std::nullopt;
    return receiptOf(r);
}

// Looks across all customers, unlike Find, and ignores case.
bool CheckNoInUse(Database& db, const QString& checkNo)
{
    return db.scalar(QStringLiteral("SELECT [AR PAY ID] FROM [AR Payment Header] WHERE LOWER([AR PAY Check No]) = LOWER(?)"),
                     {checkNo})
        .isValid();
}

// An id of 0 means a new receipt: it is inserted with its flags at 0, and the new id is written
// back into p so that the next Save updates the same record. An existing receipt is updated, with
// fewer fields open to change once it is posted.
int Save(Database& db, Receipt& p)
{
    if (p.id == 0) {
        p.id = db.insertReturning(
                     QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                                    "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], "
                                    "[AR PAY Bank Account], [AR PAY Status], [AR PAY Notes], [AR PAY Posted YN], [AR PAY NSF], "
                                    "[AR PAY Cleared], [AR PAY Reconciled], [AR PAY Deposited YN]) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0) RETURNING [AR PAY ID]"),
                     {p.type, p.checkNo, p.customerId, dateOrNull(p.date), money(p.amount), money(p.unapplied),
                      p.bankAccount, p.status, p.notes})
                   .toInt();
        return p.id;
    }
    // Of a posted receipt only the notes may still change; its amounts and date stay as they were
    // posted.
    if (p.posted) {
        db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Notes] = ? WHERE [AR PAY ID] = ?"), {p.notes, p.id});
        return p.id;
    }
    // The type, check number and customer are not updated after the insert. The condition on the
    // posted flag protects a receipt that was posted after p was read: it matches no row.
    db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Transaction Date] = ?, [AR PAY Amount] = ?, "
                           "[AR PAY UnApplied Amount] = ?, [AR PAY Bank Account] = ?, [AR PAY Notes] = ? "
                           "WHERE [AR PAY ID] = ? AND COALESCE([AR PAY Posted YN], 0) = 0"),
            {dateOrNull(p.date), money(p.amount), money(p.unapplied), p.bankAccount, p.notes, p.id});
    return p.id;
}

// The rows are deleted and the table is kept. Row ids are AUTOINCREMENT, so rows added later get
// new ids, and EditRow does not mistake an id from an earlier list for a new row.
void ClearTable(Database& db)
{
    ensureTable(db);
    db.exec(QStringLiteral("DELETE FROM [Cash Receipts Work]"));
}

// Has two modes. Without a receipt, or with an unposted one, it lists what the customer still owes
// and proposes discounts; for a posted receipt it reconstructs what that receipt paid. It returns
// the number of rows added, which can be less than the number of documents read.
int RebuildTable(Database& db, const QString& customerId, const std::optional<Receipt>& receipt, const QDate& paymentDate)
{
    ClearTable(db);
    const bool posted = receipt && receipt->posted;
    // The limit on the balance due applies only to unposted receipts. A posted receipt may have
    // paid a document in full, and the limit would then hide that document.
    const QString sql =
        QStringLiteral("SELECT [AR SALE Document #], [AR SALE Ext Document #], [AR SALE Date], [AR SALE Total], "
                       "[AR SALE Amount Paid], [AR SALE Balance Due] FROM [AR Sales] WHERE [AR SALE Posted YN] = 1 "
                       "AND LOWER([AR SALE Customer ID]) = LOWER(?) AND %1%2 ORDER BY [AR SALE Document #]")
            .arg(kPayableTypes, posted ? QString() : QStringLiteral(" AND [AR SALE Balance Due] >= 100"));
    const QList<QSqlRecord> docs = db.rows(sql, {customerId});
    int count = 0;
    for (const QSqlRecord& d : docs) {
        ReceiptWorkRow w;
        w.documentNo = d.value(0).toInt();
        w.reference = text(d.value(1));
        w.date = DbValue::toDate(d.value(2));
        w.originalAmount = Money::fromVariant(d.value(3));
        w.amountPaid = Money::fromVariant(d.value(4));
        const Money due = Money::fromVariant(d.value(5));
        if (!posted) {
            w.balanceDue = due;
            // A discount is proposed only while nothing has been paid on the document, and never
            // exceeds what is due: a discount of 60.00 on 50.00 due becomes 50.00 and leaves a
            // balance of zero.
            if (w.amountPaid <= Money())
                w.discount = std::min(Sales_Module::GetARInvoiceDiscount(db, w.documentNo, dateOrNull(paymentDate)), due);
            w.balance = due - w.discount;
        } else {
            const QSqlRecord x = db.recordOf(
                QStringLiteral("SELECT [AR CROSS Applied Amount], [AR CROSS Discount Taken], [AR CROSS Write Off Amount] "
                               "FROM [AR Payment Invoice Cross Reference] WHERE [AR CROSS Payment ID] = ? "
                               "AND [AR CROSS Payed ID] = ? ORDER BY [AR CROSS ID]"),
                {receipt->id, w.documentNo});
            // A settled document that this receipt did not touch is left out. One that still has a
            // balance is listed even without a cross reference.
            if (x.isEmpty() && due.isZero())
                continue;
            if (!x.isEmpty()) {
                w.applied = Money::fromVariant(x.value(0));
                w.discount = Money::fromVariant(x.value(1));
                w.writeOff = Money::fromVariant(x.value(2));
                // Takes this receipt's share out of the paid total, leaving what was paid apart
                // from it.
                w.amountPaid = w.amountPaid - w.taken();
            }
            // Restores the balance from before the receipt. If it applied 98.00 with a discount of
            // 2.00 and the document now owes nothing, the balance due shows 100.00 and the balance
            // 0.00. For an NSF receipt nothing is added back and the present balance is used as it
            // is.
            w.balanceDue = due + (receipt->nsf ? Money() : w.taken());
            w.balance = due;
        }
        addRow(db, w);
        ++count;
    }
    return count;
}

// The row id breaks ties, which keeps the order stable. References are text, so "10" sorts before
// "9"; document numbers sort as numbers.
QList<ReceiptWorkRow> Rows(Database& db, bool byDocumentNo)
{
    ensureTable(db);
    QList<ReceiptWorkRow> out;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT [Row ID], [Document #], [Reference], [Date], [Original Amount], [Amount Paid], [Balance Due], "
                       "[Discount], [Write Off], [Applied Amount], [Balance] FROM [Cash Receipts Work] ORDER BY %1")
            .arg(byDocumentNo ? QStringLiteral("[Document #], [Row ID]") : QStringLiteral("[Reference], [Row ID]")));
    for (const QSqlRecord& r : rows) {
        ReceiptWorkRow w;
        w.rowId = r.value(0).toInt();
        w.documentNo = r.value(1).toInt();
        w.reference = text(r.value(2));
        w.date = DbValue::toDate(r.value(3));
        w.originalAmount = Money::fromVariant(r.value(4));
        w.amountPaid = Money::fromVariant(r.value(5));
        w.balanceDue = Money::fromVariant(r.value(6));
        w.discount = Money::fromVariant(r.value(7));
        w.writeOff = Money::fromVariant(r.value(8));
        w.applied = Money::fromVariant(r.value(9));
        w.balance = Money::fromVariant(r.value(10));
        out << w;
    }
    return out;
}

// Pays documents in order of their number until the amount runs out, keeping each row's discount
// and write-off. With 150.00 and open balances of 100.00 and 80.00, the rows get 100.00 and 50.00,
// the second keeps a balance of 30.00, and 150.00 is returned. With 200.00 only 180.00 is applied,
// so the caller can see from the result that 20.00 is left over.
Money AutoApply(Database& db, Money amount)
{
    Money left = amount;
    Money applied;
    // Every row is distributed afresh, so amounts typed earlier never add to more than the amount.
    for (ReceiptWorkRow w : Rows(db, true)) {
        // If the discount and write-off exceed the balance due, the row counts as having nothing
        // open rather than a negative amount.
        const Money open = std::max(Money(), w.balanceDue - w.discount - w.writeOff);
        // The outer limit matters for a negative amount, which would otherwise be applied as a
        // negative payment.
        w.applied = std::max(Money(), std::min(open, left));
        w.balance = open - w.applied;
        left -= w.applied;
        applied += w.applied;
        storeAmounts(db, w);
    }
    return applied;
}

// The change is made in a copy of the rows and stored only after it passes the checks, so a
// refused value leaves the table untouched. An empty text means the change was stored.
QString EditRow(Database& db, int rowId, Column column, Money value, Money receiptAmount)
{
    QList<ReceiptWorkRow> rows = Rows(db);
    auto it = std::find_if(rows.begin(), rows.end(), [rowId](const ReceiptWorkRow& w) { return w.rowId == rowId; });
    if (it == rows.end())
        return QStringLiteral("The document is no longer in the list.");
    switch (column) {
    case Column::Discount: it->discount = value; break;
    case Column::WriteOff: it->writeOff = value; break;
    case Column::Applied: it->applied = value; break;
    }
    // The balance is worked out anew from the balance due, not adjusted from its old value, so
    // repeated edits cannot make it drift.
    it->balance = it->balanceDue - it->taken();
    if (QString why = refusalOf(*it); !why.isEmpty())
        return why;
    // Only a change to the applied column can raise the applied total. The iterator points into
    // rows, so the total already includes the new value.
    if (column == Column::Applied)
        if (QString why = totalRefusal(TotalsOf(rows).applied, receiptAmount); !why.isEmpty())
            return why;
    storeAmounts(db, *it);
    return {};
}

// Checks each row first and then the total against the receipt amount, and returns the first
// refusal found. An empty list passes unless the receipt amount is negative.
QString CheckRows(const QList<ReceiptWorkRow>& rows, Money receiptAmount)
{
    for (const ReceiptWorkRow& w : rows)
        if (QString why = refusalOf(w); !why.isEmpty())
            return why;
    return totalRefusal(TotalsOf(rows).applied, receiptAmount);
}

Totals TotalsOf(const QList<ReceiptWorkRow>& rows)
{
    Totals t;
    for (const ReceiptWorkRow& w : rows) {
        // This sums what remains after the row's amounts, not the balance due: a document with
        // 100.00 due and 60.00 applied adds 40.00.
        t.totalDue += w.balance;
        t.applied += w.applied;
    }
    return t;
}

} // namespace CashReceipts

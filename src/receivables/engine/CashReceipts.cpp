// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/engine/CashReceipts.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/EarlyPaymentDiscount.h"
#include "posting/FiscalPeriods.h"
#include "posting/PaymentPosting.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace CashReceipts {

namespace {

// The kinds of document a receipt pays.
const QString kPayableTypes = QStringLiteral("[AR SALE Document Type] IN ('Invoice', 'Sales Memo', 'Beginning Balance', 'Finance Charge')");

// The order of these columns is a contract with receiptOf, which reads them by position from 0
// (the id) to 14 (the deposited flag). A column added, removed or moved here has to be matched
// there, because no name is checked when the record is read.
const QString kHeaderColumns = QStringLiteral(
    "[AR PAY ID], [AR PAY Type], [AR PAY Check No], [AR PAY Customer No], [AR PAY Transaction Date], [AR PAY Amount], "
    "[AR PAY UnApplied Amount], [AR PAY Bank Account], [AR PAY Status], [AR PAY Notes], [AR PAY Posted YN], "
    "[AR PAY NSF], [AR PAY Cleared], [AR PAY Reconciled], [AR PAY Deposited YN]");

using DbValue::text;

// Turns one row selected through kHeaderColumns into a Receipt. It fits only a query whose select
// list is exactly that constant, as in Find and Read.
Receipt receiptOf(const QSqlRecord& r)
{
    Receipt p;
    p.id = r.value(0).toInt();
    p.type = text(r.value(1));
    p.checkNo = text(r.value(2));
    p.customerId = text(r.value(3));
    p.date = DbValue::toDate(r.value(4));
    p.amount = Money::fromStored(r.value(5));
    p.unapplied = Money::fromStored(r.value(6));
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

using DbValue::dateOrNull;

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

} // namespace

const PaymentWork::Table& WorkTable()
{
    static const PaymentWork::Table t{QStringLiteral("Cash Receipts Work"), QStringLiteral("receipt")};
    return t;
}

// Both parts of the key are folded to lower case, so "ab12" finds "AB12". Should several records
// match, the ordering puts the lowest id first.
std::optional<Receipt> Find(Database& db, const QString& customerId, const QString& checkNo)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT %1 FROM [AR Payment Header] WHERE LOWER([AR PAY Customer No]) = LOWER(?) "
                                                    "AND LOWER([AR PAY Check No]) = LOWER(?) ORDER BY [AR PAY ID]")
                                         .arg(kHeaderColumns),
                                     {customerId, checkNo});
    if (r.isEmpty())
        return std::nullopt;
    return receiptOf(r);
}

std::optional<Receipt> Read(Database& db, int paymentId)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT %1 FROM [AR Payment Header] WHERE [AR PAY ID] = ?").arg(kHeaderColumns),
                                     {paymentId});
    if (r.isEmpty())
        return std::nullopt;
    return receiptOf(r);
}

// Looks at every payment record without regard to customer, posted flag or reversal, so a number
// once stored stays taken. Only the presence of a row counts: a scalar that is not valid means
// none matched.
bool CheckNoInUse(Database& db, const QString& checkNo)
{
    return db.scalar(QStringLiteral("SELECT [AR PAY ID] FROM [AR Payment Header] WHERE LOWER([AR PAY Check No]) = LOWER(?)"), {checkNo})
        .isValid();
}

// Takes one of three paths: id 0 inserts, a posted receipt updates its notes only, and any other
// updates its editable figures. The choice rests on the id and posted flag in the struct passed
// in, not on a fresh read of the record.
int Save(Database& db, Receipt& receipt)
{
    if (receipt.id == 0) {
        // The number is tested and given in one transaction: of two workstations creating a receipt of one
        // check number at once, the second waits for the first and is refused.
        Transaction tx(db, Transaction::Mode::Immediate);
        // The hold must come before the test below; taken after it, two workstations could both
        // find the number free. The name is lowered to agree with CheckNoInUse, so that "ab12" and
        // "AB12" compete for the same hold.
        RowHold::holdName(db, QStringLiteral("AR PAY Check No"), receipt.checkNo.toLower());
        if (CheckNoInUse(db, receipt.checkNo))
            throw DbError(DbError::Kind::UniqueViolation,
                          QStringLiteral("Check number %1 has been given to another receipt meanwhile. Nothing was saved; "
                                         "enter the receipt under another check number.")
                              .arg(receipt.checkNo));
        // The posted, NSF, cleared, reconciled and deposited flags are written as 0 whatever the
        // struct holds: a receipt always starts with none of them set.
        const int id = db.insertReturning(QStringLiteral(
                                              "INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                                              "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], "
                                              "[AR PAY Bank Account], [AR PAY Status], [AR PAY Notes], [AR PAY Posted YN], [AR PAY NSF], "
                                              "[AR PAY Cleared], [AR PAY Reconciled], [AR PAY Deposited YN]) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0) RETURNING [AR PAY ID]"),
                                          {receipt.type, receipt.checkNo, receipt.customerId, dateOrNull(receipt.date),
                                           money(receipt.amount), money(receipt.unapplied), receipt.bankAccount, receipt.status,
                                           receipt.notes})
                           .toInt();
        tx.commit();
        // Set only after the commit. If the insert or the commit throws, the id is still 0 and
        // another Save takes the insert path again.
        receipt.id = id;
        return receipt.id;
    }
    if (receipt.posted) {
        db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Notes] = ? WHERE [AR PAY ID] = ?"), {receipt.notes, receipt.id});
        return receipt.id;
    }
    // The posted flag is tested again in the WHERE clause, so a receipt posted since it was read
    // into the struct keeps its figures. Type, check number, customer and status are not updated
    // on this path.
    db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Transaction Date] = ?, [AR PAY Amount] = ?, "
                           "[AR PAY UnApplied Amount] = ?, [AR PAY Bank Account] = ?, [AR PAY Notes] = ? "
                           "WHERE [AR PAY ID] = ? AND COALESCE([AR PAY Posted YN], 0) = 0"),
            {dateOrNull(receipt.date), money(receipt.amount), money(receipt.unapplied), receipt.bankAccount, receipt.notes, receipt.id});
    return receipt.id;
}

int SaveApplied(Database& db, Receipt& receipt)
{
    // Only the applied amounts count against the receipt, since discounts and write-offs are not
    // money received. A receipt of 500.00 with 300.00 and 150.00 applied leaves 50.00, whatever
    // discounts the rows carry. The rows come from this connection's work table, so the list must
    // belong to this receipt.
    receipt.unapplied = receipt.amount - TotalsOf(Rows(db)).applied;
    return Save(db, receipt);
}

namespace {

const QString kNotABankAccount = QStringLiteral("Not a valid Bank Account!");

} // namespace

// Answers the first reason found. The tests that need no database come first, except the amount,
// which is tested last; an amount of exactly 0 is refused like a negative one.
QString EntryRefusal(Database& db, const QString& bankAccount, const QString& checkNo, Money amount)
{
    if (bankAccount.isEmpty() || bankAccount == QLatin1String("None"))
        return kNotABankAccount;
    if (checkNo.isEmpty())
        return QStringLiteral("Please enter chech number!");
    if (QString why = PaymentPosting::ReceiptAccountRefusal(db, bankAccount); !why.isEmpty())
        return why;
    if (amount <= Money())
        return QStringLiteral("Nothing to pay!");
    return {};
}

void ClearTable(Database& db)
{
    PaymentWork::Clear(db, WorkTable());
}

// Empties the list, reads the documents, works out each row in memory and stores them together at
// the end. No receipt and an unposted receipt are treated alike; amounts applied earlier in the
// list are lost, so it must be saved or posted before a rebuild.
int RebuildTable(Database& db, const QString& customerId, const std::optional<Receipt>& receipt, const QDate& paymentDate)
{
    ClearTable(db);
    const bool posted = receipt && receipt->posted;
    // For a posted receipt the balance condition is dropped, because documents it paid in full now
    // owe nothing and would otherwise be missing. The loop below leaves out the settled ones it
    // never touched.
    const QString sql =
        QStringLiteral(
            "SELECT [AR SALE Document #], [AR SALE Ext Document #], [AR SALE Date], [AR SALE Total], "
            "[AR SALE Amount Paid], [AR SALE Balance Due], [AR SALE Payment Terms] FROM [AR Sales] WHERE [AR SALE Posted YN] = 1 "
            "AND LOWER([AR SALE Customer ID]) = LOWER(?) AND %1%2 ORDER BY [AR SALE Document #]")
            .arg(kPayableTypes, posted ? QString() : QStringLiteral(" AND [AR SALE Balance Due] >= 100"));
    const QList<QSqlRecord> docs = db.rows(sql, {customerId});
    // What a posted receipt applied to each document: its first cross reference to it, read at once.
    struct Taken {
        Money applied, discount, writeOff;
    };
    // Keyed by document number. The query runs in cross reference order and a number already
    // present is passed over, which is what keeps the first reference.
    QHash<int, Taken> taken;
    if (posted && !docs.isEmpty())
        for (const QSqlRecord& x :
             db.rows(QStringLiteral("SELECT [AR CROSS Payed ID], [AR CROSS Applied Amount], [AR CROSS Discount Taken], "
                                    "[AR CROSS Write Off Amount] FROM [AR Payment Invoice Cross Reference] "
                                    "WHERE [AR CROSS Payment ID] = ? ORDER BY [AR CROSS ID]"),
                     {receipt->id}))
            if (const int doc = x.value(0).toInt(); !taken.contains(doc))
                taken.insert(doc, {Money::fromStored(x.value(1)), Money::fromStored(x.value(2)), Money::fromStored(x.value(3))});
    // The terms and the day of payment the early-payment discounts are reckoned by, read once.
    std::optional<EarlyPaymentDiscount::TermsList> terms;
    // A payment date that gives no readable date falls back to today, so discounts are always
    // reckoned for some day.
    const QDate paidOn = FiscalPeriods::readDate(dateOrNull(paymentDate)).value_or(Clock::today());
    QList<PaymentWorkRow> rows;
    for (const QSqlRecord& d : docs) {
        ReceiptWorkRow w;
        w.documentNo = d.value(0).toInt();
        w.reference = text(d.value(1));
        w.date = DbValue::toDate(d.value(2));
        w.originalAmount = Money::fromStored(d.value(3));
        w.amountPaid = Money::fromStored(d.value(4));
        const Money due = Money::fromStored(d.value(5));
        if (!posted) {
            w.balanceDue = due;
            // Any earlier payment rules out the terms discount, and the row keeps a discount of
            // zero. The terms are loaded at the first document that needs them, so a list without
            // one never reads them.
            if (w.amountPaid <= Money()) {
                if (!terms)
                    terms = EarlyPaymentDiscount::AllTerms(db);
                // A document without terms looks for terms described "0", as the system always has.
                const QString termsName = d.isNull(6) ? QStringLiteral("0") : d.value(6).toString();
                // The discount is capped at what is still due: with 20.00 earned and 15.00 due it
                // becomes 15.00, and the balance below comes to 0 instead of going negative.
                w.discount = std::min(EarlyPaymentDiscount::of(*terms, termsName, w.date, w.originalAmount, paidOn), due);
            }
            w.termsDiscount = w.discount;
            w.balance = due - w.discount;
        } else {
            const auto x = taken.constFind(w.documentNo);
            // Settled, and not by this receipt: the document has no place in its list. One still
            // open is listed even without a cross reference, with nothing applied.
            if (x == taken.constEnd() && due.isZero())
                continue;
            if (x != taken.constEnd()) {
                w.applied = x->applied;
                w.discount = x->discount;
                w.writeOff = x->writeOff;
            }
            // A posted receipt's documents show what they had paid and owed before it; a reversed one gave
            // its amounts back, so its documents show their stored figures.
            if (!receipt->nsf) {
                // The stored figures already include this receipt, so its share is taken back out.
                // With 100.00 paid, 0 due and 85.00 taken by this receipt, the row shows 15.00
                // paid before and 85.00 owed.
                w.amountPaid = w.amountPaid - w.taken();
                w.balanceDue = due + w.taken();
            } else {
                w.balanceDue = due;
            }
            // The balance is what the document owes now, with this receipt's share already in it;
            // subtracting that share here would count it twice.
            w.balance = due;
        }
        rows << w;
    }
    PaymentWork::AddAll(db, WorkTable(), rows);
    return int(rows.size());
}

QList<ReceiptWorkRow> Rows(Database& db, bool byDocumentNo)
{
    return PaymentWork::Rows(db, WorkTable(), byDocumentNo ? PaymentWork::Order::ByDocumentNo : PaymentWork::Order::ByReference);
}

// Works in document number order whatever order the grid shows, so the oldest numbers are paid
// first.
Money AutoApply(Database& db, Money amount)
{
    return PaymentWork::AutoApply(db, WorkTable(), amount, PaymentWork::Order::ByDocumentNo);
}

QString EditRow(Database& db, int rowId, Column column, Money value, Money receiptAmount)
{
    return PaymentWork::EditRow(db, WorkTable(), rowId, column, value, receiptAmount);
}

// Takes the rows as an argument and reads no table, so the caller has to fetch them with Rows just
// before for the check to cover the current list.
QString CheckRows(const QList<ReceiptWorkRow>& rows, Money receiptAmount)
{
    return PaymentWork::CheckRows(WorkTable(), rows, receiptAmount);
}

Totals TotalsOf(const QList<ReceiptWorkRow>& rows)
{
    return PaymentWork::TotalsOf(rows);
}

} // namespace CashReceipts

/*
 * Checks a finished posting plan and carries it out. checkPlan and checkLines only read, and
 * return the first problem as text, or empty text when there is none. writePlan then writes in a
 * fixed order: customer, payment, line costs and stock, ledger entry, and last the posted flag. No
 * transaction is opened here, and a refusal can come after earlier steps have written, so the
 * caller must hold one and roll it back whenever ok is false or an exception passes through.
 */
#include "posting/SalesPostingWrite.h"

#include "posting/AccountBalances.h"
#include "posting/LedgerMessages.h"
#include "platform/db/Database.h"
#include "platform/db/FaultSeam.h"
#include "posting/SalesPostingDocument.h"

#include <QSet>
#include <QSqlRecord>

namespace SalesPosting {

namespace {

using WriteCounter = FaultSeam::Writes;

const QString kDuplicatePosting = QStringLiteral("Duplicate Posting is not allowed");

// A money value for a column that may hold ten-thousandths or a fraction.
QVariant moneyFor(Database& db, const QString& table, const QString& column, Money amount)
{
    // Chooses the form by the column's declared kind: a Real column gets a double, any other the
    // Money itself. A column that is not found is treated as the latter.
    for (const ColumnInfo& c : db.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0 && c.kind == ColumnInfo::Kind::Real)
            return amount.toDouble();
    return QVariant::fromValue(amount);
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// Test and change are one statement: the WHERE matches only an unposted document, with NULL
// counting as unposted. One changed row means the claim succeeded; none means it was already
// posted or does not exist. The next recurrence date goes into the same statement, so it is never
// moved on without the flag.
bool claimDocument(Database& db, const Plan& plan)
{
    if (plan.nextRecur) {
        return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1, [AR SALE Next Recur] = ? "
                                      "WHERE [AR SALE Document #] = ? AND COALESCE([AR SALE Posted YN], 0) = 0"),
                       {*plan.nextRecur, plan.documentNumber}) == 1;
    }
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1 "
                                  "WHERE [AR SALE Document #] = ? AND COALESCE([AR SALE Posted YN], 0) = 0"),
                   {plan.documentNumber}) == 1;
}

enum class CustomerWrite { Done, NoCustomer, OutOfRange };

// The customer's figures are worked out here from the held row, so a sum beyond the largest amount is
// refused instead of being stored wrapped or as a fraction.
CustomerWrite updateCustomer(Database& db, const CustomerChange& c)
{
    static const QString key = QStringLiteral(" WHERE LOWER([AR CUST Customer ID]) = LOWER(?)");
    // Sets a column to itself just to hold the row before its figures are read. Reading first
    // would let another posting change them in between, and the sums written below would erase
    // that change. For an unknown customer this changes nothing, and the read that follows finds
    // no row.
    db.exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = [AR CUST Financial Period 1]") + key, {c.customerId});
    const QSqlRecord r = db.recordOf(
        QStringLiteral("SELECT [AR CUST Payments YTD], [AR CUST Payments Lifetime], [AR CUST Sales YTD], [AR CUST Sales Lifetime], "
                       "[AR CUST Financial Period 1], [AR CUST Highest Balance], [AR CUST Invoices YTD], [AR CUST Invoices Lifetime] "
                       "FROM [AR Customer]") + key,
        {c.customerId});
    if (r.isEmpty())
        return CustomerWrite::NoCustomer;
    // Lines up with the first five selected columns and the first five placeholders of the UPDATE.
    // With payments 30, sales 100 and balance 70, stored figures of 200, 900, 500, 4000 and 50
    // become 230, 930, 600, 4100 and 120.
    const Money change[] = {c.payments, c.payments, c.sales, c.sales, c.balance};
    QVariantList params;
    // The figures are all worked out before the UPDATE, so an overflow in any of them returns with
    // none of them changed.
    for (int i = 0; i < 5; ++i) {
        const std::optional<Money> sum = moneyValue(r.value(i)).plus(change[i]);
        if (!sum)
            return CustomerWrite::OutOfRange;
        params << QVariant::fromValue(*sum);
    }
    // The last value so far is the new balance, the fifth sum. It must be taken before anything
    // else is appended.
    const Money balance = params.last().value<Money>();
    const Money highest = moneyValue(r.value(5));
    // The highest balance can rise but never falls here. A new balance of 120 against a highest of
    // 100 stores 120 when raiseHighest is set, and otherwise leaves 100.
    params << QVariant::fromValue(c.raiseHighest && balance > highest ? balance : highest);
    // The customer ID goes last because its placeholder stands in the WHERE clause at the end.
    params << r.value(6).toLongLong() + c.invoices << r.value(7).toLongLong() + c.invoices << c.customerId;
    db.exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Payments YTD] = ?, [AR CUST Payments Lifetime] = ?, "
                           "[AR CUST Sales YTD] = ?, [AR CUST Sales Lifetime] = ?, [AR CUST Financial Period 1] = ?, "
                           "[AR CUST Highest Balance] = ?, [AR CUST Invoices YTD] = ?, [AR CUST Invoices Lifetime] = ?")
                + key,
            params);
    return CustomerWrite::Done;
}

void writePayment(Database& db, const Plan& plan, const PaymentRecord& p, WriteCounter& writes)
{
    writes.next();
    // The new payment's ID is needed at once, to link the payment to the document in the cross
    // reference below.
    const QVariant id = db.insertReturning(
        QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                       "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Bank Account], "
                       "[AR PAY Status], [AR PAY Posted YN], [AR PAY NSF], [AR PAY Cleared]) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 'Posted', 1, 0, 0) RETURNING [AR PAY ID]"),
        {p.type, p.checkNo, p.customerId, dateOrNull(p.date), QVariant::fromValue(p.amount),
         QVariant::fromValue(p.unapplied), p.bankAccount});
    // Without an applied amount the payment stands alone and gets no cross reference row.
    if (!p.applied)
        return;
    writes.next();
    db.exec(QStringLiteral("INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], "
                           "[AR CROSS Discount Taken], [AR CROSS Write Off Amount], [AR CROSS Applied Amount], "
                           "[AR CROSS Cleared]) VALUES (?, ?, 0, 0, ?, 0)"),
            {id.toInt(), plan.documentNumber, QVariant::fromValue(*p.applied)});
}

// Stores the unit cost on the document line and moves the item's stock, once per LineCost.
void writeLineCost(Database& db, const LineCost& m, WriteCounter& writes)
{
    writes.next();
    db.exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Cost] = ? WHERE [AR SALED ID] = ?"),
            {moneyFor(db, QStringLiteral("AR Sales Detail"), QStringLiteral("AR SALED Item Cost"), m.unitCost), m.lineId});
    writes.next();
    // stockChange carries its own sign and is added inside the database, so the quantity is not
    // read here first. A NULL quantity counts as 0: a change of -3 then gives -3.
    db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = COALESCE([INV ITEM Qty On Hand], 0) + ? "
                           "WHERE [INV ITEM Id] = ?"),
            {m.stockChange, m.itemId});
}

WriteResult refused(const QString& message)
{
    WriteResult r;
    r.message = message;
    return r;
}

} // namespace

QString checkPlan(Database& db, const Plan& plan)
{
    return checkLines(db, plan.lines);
}

// Tests the accounts first and the totals after, so a missing account is reported before an
// imbalance.
QString checkLines(Database& db, const QList<StagedLine>& lines)
{
    QSet<QString> seen;
    for (const StagedLine& l : lines) {
        if (l.account.isEmpty())
            return QStringLiteral("No account is set in %1.").arg(l.accountField);
        // Each account is looked up once, so a message about it names the field of the first line
        // that uses it.
        if (seen.contains(l.account))
            continue;
        seen.insert(l.account);
        // COALESCE turns a NULL type into empty text, so an invalid result can only mean that the
        // account is not in the chart.
        const QVariant type = db.scalar(
            QStringLiteral("SELECT COALESCE([GL COA Asset Type], '') FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
            {l.account});
        if (!type.isValid())
            return QStringLiteral("Account \"%1\" in %2 is not in the chart of accounts.").arg(l.account, l.accountField);
        if (type.toString() == AccountBalances::kReportTitle)
            return QStringLiteral("Account \"%1\" in %2 is a heading (Report Title) and takes no postings.")
                .arg(l.account, l.accountField);
    }
    // A sum without a value means the total went out of range; it has to be ruled out before the
    // two are compared.
    const std::optional<Money> debits = sumOf(lines, &StagedLine::debit), credits = sumOf(lines, &StagedLine::credit);
    if (!debits || !credits)
        return LedgerMessages::kAmountOutOfRange;
    // Compared exactly, with no tolerance for rounding: the smallest difference refuses the plan.
    if (*debits != *credits)
        return LedgerMessages::unbalanced(*debits, *credits);
    return {};
}

WriteResult writePlan(Database& db, const Plan& plan)
{
    // writes.next() stands before each step, twice per line cost and twice for an applied payment.
    // A step added here needs its own call.
    WriteCounter writes(db, kFaultPoint);
    // A plan without a customer change or a payment skips that step; the ledger entry and the
    // posted flag are always attempted.
    if (plan.customer) {
        writes.next();
        switch (updateCustomer(db, *plan.customer)) {
        case CustomerWrite::Done: break;
        case CustomerWrite::NoCustomer:
            return refused(QStringLiteral("The customer \"%1\" of this document is not in the customer list.")
                               .arg(plan.customer->customerId));
        case CustomerWrite::OutOfRange: return refused(LedgerMessages::kAmountOutOfRange);
        }
    }
    if (plan.payment)
        writePayment(db, plan, *plan.payment, writes);
    for (const LineCost& m : plan.lineCosts)
        writeLineCost(db, m, writes);

    writes.next();
    // A refusal by the ledger is returned as it is, so its message and its database error flag
    // reach the caller.
    const WriteResult entry = postEntry(db, plan.lines, plan.header, plan.postingDate);
    if (!entry.ok)
        return entry;
    // Marking the document posted comes last: a second posting of it that ran alongside finds it posted
    // here, once this one has committed, and takes everything of its own back.
    writes.next();
    if (!claimDocument(db, plan))
        return refused(kDuplicatePosting);
    return entry;
}

// Stages the lines without a project and translates GLPosting's outcome into a WriteResult. It
// does not run checkLines, so a caller who wants messages that name the account's field must call
// that first.
WriteResult postEntry(Database& db, const QList<StagedLine>& lines, const GLPosting::Header& header, const QDate& postingDate)
{
    GLPosting entry;
    for (const StagedLine& l : lines)
        entry.stage(l.account, l.debit, l.credit);
    const GLPosting::Outcome out = entry.post(db, header, postingDate);
    WriteResult r;
    r.ok = out.ok;
    // Lets the caller tell a refusal by the ledger from one made in writePlan, such as a missing
    // customer.
    r.fromLedger = !out.ok;
    r.message = out.message;
    r.databaseError = out.databaseError;
    r.entryNo = out.entryNo;
    return r;
}

} // namespace SalesPosting

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/Sales_Entry_Module.h"

#include "posting/Utility_Module.h"

#include "platform/db/Database.h"
#include "platform/db/RowHold.h"
#include "sales/engine/SalesPostingBuild.h"

#include <QSqlRecord>

namespace Sales_Entry_Module {

// Computes sales document amounts to the cent and decides whether a posting may start. The line
// sums feed TotalsInput, and InvoiceTotals and MemoTotals run the same chain over it: discount,
// taxable subtotal, tax, total, balance due. The two validators take the balance due as given and
// do not work it out again. The credit limit is tested by CheckCreditLimit for the question, then
// by CreditLimitRefusal, which needs the accepted result and the posting's transaction. Nothing is
// kept between calls: every result comes from the arguments and the database.
QString SalesMoney(Money amount)
{
    return Utility_Module::DocumentMoney(amount);
}

Money LineTotal(double qty, Money unitPrice, double discountPercent)
{
    // The price is rounded before it is multiplied, so the line agrees with the price on screen:
    // 100 at 1.005 is 100 x 1.01 = 101.00, not 100.50.
    const Money gross = unitPrice.roundedHalfUp(2).times(qty);
    // The negated percent turns the addition into a reduction: 101.00 at 10 percent gives 90.90.
    return gross.plusPercentOf(gross, -discountPercent, 2, Money::Rounding::HalfAwayFromZero);
}

namespace {

// Table and column prefix come from the two calls below, never from input.
LineSums sumDetailLines(Database& db, const QString& table, const QString& prefix, const QVariant& documentNumber)
{
    LineSums s;
    // Only the table and column names are put into the text; the document number is bound as a
    // parameter.
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT COUNT(*) AS [n], SUM([%2 Item Total]) AS [total], "
                                                    "SUM(CASE WHEN [%2 Tax] = 1 THEN [%2 Item Total] ELSE 0 END) AS [taxable] "
                                                    "FROM [%1] WHERE [%2 Document #] = ?")
                                         .arg(table, prefix),
                                     {documentNumber});
    if (r.isEmpty())
        return s;
    s.lines = r.value(0).toInt();
    // With no lines the SUMs are NULL, which toLongLong reads as 0, so an empty document gets zero
    // sums.
    s.subtotal = Money::fromUnits(r.value(1).toLongLong());
    s.taxable = Money::fromUnits(r.value(2).toLongLong());
    return s;
}

} // namespace

LineSums SumLines(Database& db, const QVariant& documentNumber)
{
    return sumDetailLines(db, QStringLiteral("AR Sales Detail"), QStringLiteral("AR SALED"), documentNumber);
}

LineSums SumOrderLines(Database& db, const QVariant& documentNumber)
{
    return sumDetailLines(db, QStringLiteral("AR Order Detail"), QStringLiteral("AR ORDERD"), documentNumber);
}

double GetTaxRate(Database& db, const QString& taxGroupId)
{
    // The LEFT JOIN keeps a group's row whose tax no longer exists; its percent is NULL and SUM
    // skips it, so the other taxes still count.
    const QVariant v = db.scalar(QStringLiteral("SELECT SUM(t.[SYS TAX Percent]) FROM [SYS Tax Group Detail] d "
                                                "LEFT JOIN [SYS Tax] t ON t.[SYS TAX ID] = d.[SYS TAXGRPD Tax ID] "
                                                "WHERE d.[SYS TAXGRPD Group ID] = ?"),
                                 {taxGroupId});
    // SUM gives NULL, not 0, when the group has no percent to add.
    return v.isNull() ? 0.0 : v.toDouble();
}

Money DocumentDiscount(Money subtotal, double discountPercent)
{
    // The percent is taken of the rounded subtotal: 2.5 percent of 44.10 is 1.1025, stored as
    // 1.10.
    return discountPercent == 0 ? Money() : subtotal.roundedHalfUp(2).timesPercent(discountPercent, 2, Money::Rounding::HalfAwayFromZero);
}

Money TaxableSubtotal(Money taxableLines, double discountPercent, Money taxedFreight)
{
    const Money lines = taxableLines.roundedHalfUp(2);
    // Taxable lines of 100.00 at a 10 percent discount with 5.00 of taxed freight give 100.00 -
    // 10.00 + 5.00 = 95.00. The last rounding is there for the freight, which arrives unrounded.
    return (lines - DocumentDiscount(lines, discountPercent) + taxedFreight).roundedHalfUp(2);
}

Money SalesTaxOn(Money taxable, double taxPercent)
{
    // A tax of 8.25 percent on 95.00 is 7.8375 at four places, then 7.84.
    return taxPercent == 0 ? Money() : taxable.timesPercent(taxPercent, 4, Money::Rounding::HalfEven).roundedHalfUp(2);
}

Totals InvoiceTotals(const TotalsInput& in)
{
    Totals t;
    t.subtotal = in.lines.subtotal.roundedHalfUp(2);
    // The stop comes before freight and payment are copied, so an invoice with freight alone
    // returns zero amounts. A caller must look at zeroSubtotal before it stores them.
    if (t.subtotal.isZero()) {
        t.zeroSubtotal = true;
        return t;
    }
    t.freight = in.freight.roundedHalfUp(2);
    t.amountPaid = in.amountPaid.roundedHalfUp(2);
    // Every amount is stored as the window shows it, to the cent, and the total is the sum of the
    // amounts shown: the document balances, and its ledger entry, to the cent.
    t.discount = DocumentDiscount(t.subtotal, in.discountPercent);
    // The tax follows the record's freight while the total below takes the box's, so the two agree
    // only when the box and the record do.
    t.taxable = TaxableSubtotal(in.lines.taxable, in.discountPercent, in.taxFreight ? in.storedFreight : Money());
    t.salesTax = SalesTaxOn(t.taxable, in.taxPercent);
    // With a subtotal of 100.00, all taxable, a 10 percent discount, 5.00 of taxed freight and
    // 8.25 percent tax: 5.00 + 7.84 + 100.00 - 10.00 = 102.84.
    t.total = t.freight + t.salesTax + t.subtotal - t.discount;
    t.balanceDue = t.total - t.amountPaid;
    return t;
}

Totals MemoTotals(const TotalsInput& in)
{
    Totals t;
    t.subtotal = in.lines.subtotal.roundedHalfUp(2);
    t.freight = in.freight.roundedHalfUp(2);
    t.amountPaid = in.amountPaid.roundedHalfUp(2);
    t.discount = DocumentDiscount(t.subtotal, in.discountPercent);
    // Passes the whole subtotal where an invoice passes its taxable lines; in.lines.taxable is not
    // read for a memo.
    t.taxable = TaxableSubtotal(t.subtotal, in.discountPercent, in.taxFreight ? in.storedFreight : Money());
    t.salesTax = SalesTaxOn(t.taxable, in.taxPercent);
    // The total is the sum of the amounts shown, the balance that total less the Amount Paid box (which
    // is stored with it): to the cent, as the ledger takes them.
    t.total = t.freight + t.salesTax + t.subtotal - t.discount;
    t.balanceDue = t.total - t.amountPaid;
    return t;
}

std::optional<QDate> NextRecur(const QString& recurType, const QDate& documentDate)
{
    return SalesPosting::nextRecurrence(recurType, documentDate);
}

std::optional<CreditCheck> CheckCreditLimit(Database& db, const QString& customerId, Money request)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT [AR CUST Credit Limit], [AR CUST Financial Period 1] FROM [AR Customer] "
                                                    "WHERE LOWER([AR CUST Customer ID]) = LOWER(?)"),
                                     {customerId});
    // A customer who is not in the table raises no question either; this test does not report a
    // missing customer.
    if (r.isEmpty() || r.value(0).isNull())
        return std::nullopt;
    CreditCheck c;
    c.limit = Money::fromStored(r.value(0));
    if (c.limit <= Money())
        return std::nullopt;
    c.previousBalance = Money::fromStored(r.value(1));
    c.request = request;
    c.newBalance = c.previousBalance + request;
    // Reaching the limit exactly is allowed: with a limit of 1000.00 and a balance of 900.00, a
    // request of 100.00 passes and 100.01 raises the question.
    if (c.newBalance <= c.limit)
        return std::nullopt;
    return c;
}

namespace {

// An amount as a plain number: no currency sign or separators, no trailing zero decimals ("150", "44.1").
QString plainNumber(Money amount)
{
    QString n = amount.roundedHalfUp(2).toPlainString(2);
    // Zeros are cut only behind a decimal point, so 150.00 becomes "150" and does not go on to
    // "15".
    if (n.contains(QLatin1Char('.'))) {
        while (n.endsWith(QLatin1Char('0')))
            n.chop(1);
        if (n.endsWith(QLatin1Char('.')))
            n.chop(1);
    }
    return n;
}

} // namespace

QString CreditLimitQuestion(const CreditCheck& c, RequestShown shown)
{
    const QString request = shown == RequestShown::Plain ? plainNumber(c.request) : SalesMoney(c.request);
    return QStringLiteral("New balance will exceed customers credit limit!\r") + QStringLiteral("Credit Limit            : ")
           + SalesMoney(c.limit) + QStringLiteral("\rPrevious Balance : ") + SalesMoney(c.newBalance - c.request)
           + QStringLiteral("\rNew Request       : ") + request + QStringLiteral("\rCurrent Balance   : ") + SalesMoney(c.newBalance)
           + QStringLiteral("\r\rWould you like to Continue?");
}

QString CreditLimitRefusal(Database& db, const QString& customerId, Money request, const std::optional<CreditCheck>& accepted)
{
    // The hold must come before the balance is read; taken after it, another posting could change
    // the balance between the test and the update.
    RowHold::hold(db, QStringLiteral("AR Customer"), QStringLiteral("[AR CUST Financial Period 1]"),
                  QStringLiteral("LOWER([AR CUST Customer ID]) = LOWER(?)"), {customerId});
    const std::optional<CreditCheck> now = CheckCreditLimit(db, customerId, request);
    // Suppose 1200.00 was accepted over a limit of 1000.00. A new balance of 1150.00 now passes
    // and 1250.00 is refused. A changed limit voids the acceptance, even a raised one, if the new
    // balance is still over it.
    if (!now || (accepted && now->limit == accepted->limit && now->newBalance <= accepted->newBalance))
        return {};
    return QStringLiteral("The customer's balance was changed at another workstation since the credit limit was tested: with this "
                          "document it comes to %1, over the credit limit of %2. Post again to be asked with the balance as it is now.")
        .arg(SalesMoney(now->newBalance), SalesMoney(now->limit));
}

QString ValidateInvoicePost(Database& db, const QVariant& documentNumber, Money amountPaid, const QString& bankAccount, Money balanceDue,
                            const QString& checkNumber)
{
    if (amountPaid > Money() && bankAccount.isEmpty())
        return QStringLiteral("Please enter a bank account!");
    // COUNT of a column skips NULLs, so a line without an item id does not count as an item.
    const qlonglong items = db.scalar(QStringLiteral(
                                          "SELECT COUNT([AR SALED Item Id]) FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"),
                                      {documentNumber})
                                .toLongLong();
    if (items <= 0)
        return QStringLiteral("Must have at least one inventory item! This notification will end the process");
    if (amountPaid <= Money())
        return {};
    // A negative balance due means overpayment: 110.00 paid on 102.84 leaves -7.16 and falls
    // through to the refusal. Payment in full leaves 0 and needs only the check number.
    if (balanceDue >= Money())
        return checkNumber.trimmed().isEmpty() ? QStringLiteral("You must enter a check number!") : QString();
    return QStringLiteral("Amount paid cannot exceed invoice total!");
}

QString ValidateMemoPost(Money amountPaid, const QString& bankAccount, Money balanceDue, const QString& checkNumber)
{
    // Without a payment, neither a bank account nor a check number is asked for.
    if (amountPaid > Money()) {
        if (bankAccount.isEmpty())
            return QStringLiteral("Please enter a bank account!");
        if (checkNumber.trimmed().isEmpty())
            return QStringLiteral("You must enter a check number!");
    }
    if (balanceDue > Money())
        return {};
    return QStringLiteral("Must have at least one inventory item! This notification will end the Posting process");
}

} // namespace Sales_Entry_Module

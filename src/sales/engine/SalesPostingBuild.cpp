// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/SalesPostingBuild.h"

#include "platform/db/Clock.h"
#include "posting/LedgerSources.h"

namespace SalesPosting {

namespace {

// Turns the stored content of one sales document into a Plan: the ledger header and lines, the
// change to the customer's figures, the payment or credit record and the next recurrence date.
// buildPlan first runs the checks that can refuse, then fills the part common to all kinds and
// passes the plan by value to the builder of the document's kind. A builder returns either the
// finished plan or the text of a refusal, so a half-staged plan does not get out. Beside its
// account a staged line carries a text naming the box that account comes from, such as the ones
// below.
const QString kARAcct = DocumentPosting::salesSetupBox("GL Sales AR Account");
const QString kDiscountAcct = DocumentPosting::salesSetupBox("GL Sales Discount Account");
const QString kFreightAcct = DocumentPosting::salesSetupBox("Gl Sales Freight Account");
const QString kSalesAcct = DocumentPosting::salesSetupBox("GL Sales Sales Account");
const QString kReturnAcct = DocumentPosting::salesSetupBox("GL Sales Returns Account");
const QString kCheckAcct = QStringLiteral("the box \"Bank Account\" of the document");

StagedLine debit(const QString& account, Money amount, const QString& field)
{
    return StagedLine{account, amount, Money(), field};
}

StagedLine credit(const QString& account, Money amount, const QString& field)
{
    return StagedLine{account, Money(), amount, field};
}

QString lineField(qsizetype index)
{
    return QStringLiteral("the account of line %1 of the document").arg(index + 1);
}

const LedgerSources::Source& sourceOf(Kind kind)
{
    switch (kind) {
    case Kind::Invoice: return LedgerSources::Invoice;
    case Kind::SalesMemo: return LedgerSources::SalesMemo;
    case Kind::CreditMemo: return LedgerSources::CreditMemo;
    case Kind::Return: return LedgerSources::Return;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new kind is not handled.
    return LedgerSources::Invoice;
}

GLPosting::Header headerOf(const Inputs& in)
{
    const Document& d = in.doc;
    const LedgerSources::Source& src = sourceOf(in.kind);
    const QString description = d.description.isNull() ? QString() : d.description.toString();
    // A null or blank description is replaced by the source's own text for the document number; a
    // description that is kept goes in untrimmed.
    GLPosting::Header h = src.header(d.extNumber, d.billTo, description.trimmed().isEmpty() ? src.documentNo(d.extNumber) : description);
    // A service invoice shares the invoice source and builder; just the type in its header
    // differs.
    if (in.kind == Kind::Invoice && d.type == QLatin1String("Service Invoice"))
        h.type = LedgerSources::kServiceInvoiceType;
    h.systemGenerated = in.kind != Kind::Return;
    return h;
}

// A sale raises the customer's figures; what is left open raises the current balance.
CustomerChange saleChange(const Document& d)
{
    // For a total of 100.00 with 30.00 paid, sales rise by 100.00, payments by 30.00 and the
    // balance by 70.00. When nothing is left open, the balance and the highest-balance flag keep
    // their defaults.
    CustomerChange c;
    c.customerId = d.customerId;
    c.payments = d.amountPaid;
    c.sales = d.total;
    c.invoices = 1;
    const Money open = d.total - d.amountPaid;
    if (open > Money()) {
        c.balance = open;
        c.raiseHighest = true;
    }
    return c;
}

// A payment taken with an invoice or sales memo: born posted and applied whole to the document.
std::optional<PaymentRecord> paymentAtEntry(const Document& d, const QString& type)
{
    // A zero or negative amount paid makes no payment record.
    if (d.amountPaid <= Money())
        return std::nullopt;
    return PaymentRecord{type, d.checkNumber, d.customerId, d.date, d.amountPaid, Money(), d.checkAccount, d.amountPaid};
}

// An unapplied credit of the customer.
PaymentRecord creditRecord(const Document& d, const QString& type, const QString& checkPrefix, const QString& bank)
{
    // The total is given twice and the last member stays empty, where paymentAtEntry puts zero and
    // the amount applied: nothing of this credit has been used yet.
    return PaymentRecord{type, checkPrefix + d.extNumber, d.customerId, d.date, d.total, d.total, bank, std::nullopt};
}

// The sales account of an invoice line: its own, else the miscellaneous, the item's or the company's.
StagedLine invoiceSalesLine(const Inputs& in, qsizetype index)
{
    const DocumentLine& line = in.lines[index];
    const CompanySettings& c = in.company;
    // The order of these tests is the precedence: an account on the line wins even for a
    // miscellaneous line, and an item that is not found or has no sales account falls through to
    // the company's.
    if (!line.postingAccount.isEmpty())
        return credit(line.postingAccount, line.itemTotal, lineField(index));
    if (line.isMisc())
        return credit(c.salesMiscAcct(), line.itemTotal, kMiscAcct);
    const Item* item = in.item(line);
    if (item && !item->salesAccount.isEmpty())
        return credit(item->salesAccount, line.itemTotal, DocumentPosting::itemBox("GL Sales Account", item->id));
    return credit(c.salesSalesAcct(), line.itemTotal, kSalesAcct);
}

using Built = std::variant<Plan, QString>;

// What a sale debits: receivables with what is left open, the bank with what was paid, the discount.
void stageSaleDebits(const Inputs& in, Plan& p)
{
    // With a subtotal of 100.00, discount 10.00, tax 7.20 and freight 5.00 the total is 102.20. If
    // 50.00 was paid, the debits are 52.20 receivables, 50.00 bank and 10.00 discount, 112.20 in
    // all, which equals the credits for subtotal, tax and freight. A change to one side needs its
    // match on the other.
    const Document& d = in.doc;
    const Money open = d.total - d.amountPaid;
    if (open > Money())
        p.lines << debit(in.company.salesARAcct(), open, kARAcct);
    if (d.amountPaid > Money())
        p.lines << debit(d.checkAccount, d.amountPaid, kCheckAcct);
    if (d.discount > Money())
        p.lines << debit(in.company.salesDiscountAcct(), d.discount, kDiscountAcct);
}

// The tax lines on the given side; why not, when the document's tax has no taxes to go to.
std::optional<QString> stageTax(const Inputs& in, Plan& p, bool debitSide)
{
    // The result holds either the lines or a reason. A reason leaves the plan's lines untouched,
    // and the builders return it at once.
    auto tax = taxLines(in, debitSide);
    if (const QString* why = std::get_if<QString>(&tax))
        return *why;
    p.lines << std::get<QList<StagedLine>>(tax);
    return std::nullopt;
}

Built invoice(const Inputs& in, Plan p)
{
    const Document& d = in.doc;
    const CompanySettings& c = in.company;
    p.customer = saleChange(d);
    p.payment = paymentAtEntry(d, QStringLiteral("Payment"));
    p.lineCosts = stockMovements(in);

    stageSaleDebits(in, p);
    // With the setting at 1 the whole subtotal goes to a single account, the customer's own or
    // else the company's, and the accounts of the lines are not consulted. With other values each
    // line is credited by itself.
    if (c.integer(CompanySettings::Col::SalesAcctDefault) == 1) {
        const QString own = in.customerSalesAccount.value_or(QString());
        p.lines << (own.isEmpty() ? credit(c.salesSalesAcct(), d.subtotal, kSalesAcct)
                                  : credit(own, d.subtotal,
                                           DocumentPosting::boxOf(QStringLiteral("GL Sales Account"),
                                                                  QStringLiteral("customer %1 in Maintain Customer Data").arg(d.customerId),
                                                                  QStringLiteral("Setup > Customers > Customers"))));
    } else {
        for (qsizetype i = 0; i < in.lines.size(); ++i)
            p.lines << invoiceSalesLine(in, i);
    }
    // A sale credits its tax; credit memos and returns pass true to put the same tax on the debit
    // side.
    if (auto why = stageTax(in, p, false))
        return *why;
    if (d.freight > Money())
        p.lines << credit(c.salesFreightAcct(), d.freight, kFreightAcct);
    p.lines << costLines(in);
    return p;
}

Built salesMemo(const Inputs& in, Plan p)
{
    const Document& d = in.doc;
    const CompanySettings& c = in.company;
    p.customer = saleChange(d);
    p.payment = paymentAtEntry(d, QStringLiteral("Payment Invoice"));

    stageSaleDebits(in, p);
    if (auto why = stageTax(in, p, false))
        return *why;
    if (d.freight > Money())
        p.lines << credit(c.salesFreightAcct(), d.freight, kFreightAcct);
    // Memo lines post to the account they carry, without the fallbacks invoiceSalesLine has for
    // invoices.
    for (qsizetype i = 0; i < in.lines.size(); ++i)
        p.lines << credit(in.lines[i].postingAccount, in.lines[i].itemTotal, lineField(i));
    // An overpaid memo has no open part to debit, so the excess is credited to receivables. With a
    // total of 100.00 and 120.00 paid, the bank is debited 120.00 and receivables credited 20.00,
    // which balances the 100.00 of the other lines.
    if (d.amountPaid > d.total)
        p.lines << credit(c.salesARAcct(), d.amountPaid - d.total, kARAcct);
    return p;
}

Built creditMemo(const Inputs& in, Plan p)
{
    const Document& d = in.doc;
    const CompanySettings& c = in.company;
    if (d.total > Money())
        p.payment = creditRecord(d, QStringLiteral("Credit Memo"), QStringLiteral("CM "), d.checkAccount);

    // A discount that eats up the whole subtotal leaves a total of zero: neither a credit record
    // nor a receivables line is made, yet the discount credit still meets the debits of the lines.
    if (d.total > Money())
        p.lines << credit(c.salesARAcct(), d.total, kARAcct);
    if (d.discount > Money())
        p.lines << credit(c.salesDiscountAcct(), d.discount, kDiscountAcct);
    if (auto why = stageTax(in, p, true))
        return *why;
    if (d.freight > Money())
        p.lines << debit(c.salesFreightAcct(), d.freight, kFreightAcct);
    for (qsizetype i = 0; i < in.lines.size(); ++i)
        p.lines << debit(in.lines[i].postingAccount, in.lines[i].itemTotal, lineField(i));
    return p;
}

Built salesReturn(const Inputs& in, Plan p)
{
    const Document& d = in.doc;
    const CompanySettings& c = in.company;
    CustomerChange cust;
    cust.customerId = d.customerId;
    // The mirror of a sale: both figures go down by the full total, while the unapplied credit
    // recorded below stays available to the customer.
    cust.sales = -d.total;
    cust.balance = -d.total;
    p.customer = cust;
    p.lineCosts = stockMovements(in);
    p.payment = creditRecord(d, QStringLiteral("Return"), QStringLiteral("RET "), QStringLiteral("None"));

    // The subtotal goes to the company's returns account in one line; the accounts of the
    // document's lines are not used.
    p.lines << debit(c.salesReturnAcct(), d.subtotal, kReturnAcct);
    if (auto why = stageTax(in, p, true))
        return *why;
    if (d.freight > Money())
        p.lines << debit(c.salesFreightAcct(), d.freight, kFreightAcct);
    if (d.total > Money())
        p.lines << credit(c.salesARAcct(), d.total, kARAcct);
    if (d.discount > Money())
        p.lines << credit(c.salesDiscountAcct(), d.discount, kDiscountAcct);
    p.lines << costLines(in);
    return p;
}

} // namespace

std::optional<Money> Plan::debits() const
{
    return sumOf(lines, &StagedLine::debit);
}

std::optional<Money> Plan::credits() const
{
    // The sum is optional, as in debits(), so test both for a value before comparing them.
    return sumOf(lines, &StagedLine::credit);
}

void setToday(std::optional<QDate> date)
{
    Clock::setToday(date);
}

QDate postingDateOf(const CompanySettings& company, const Document& doc)
{
    // With the setting at 1 postings are dated by the Clock, which setToday can fix; otherwise by
    // the document. buildPlan does not call this: it takes the date already in its Inputs.
    return company.glPostByDate() == 1 ? Clock::today() : doc.date;
}

std::optional<QDate> nextRecurrence(const QString& recurType, const QDate& documentDate)
{
    if (!documentDate.isValid())
        return std::nullopt;
    // QDate clamps to the end of a shorter month: monthly from 31 January gives 28 February, or 29
    // in a leap year, and the step after that starts from the clamped day.
    if (recurType == QLatin1String("Monthly"))
        return documentDate.addMonths(1);
    // Both spellings must stay accepted, here and for the yearly type; an unrecognised text,
    // "Never" among them, means no next date.
    if (recurType == QLatin1String("Quarterly") || recurType == QLatin1String("Quartely"))
        return documentDate.addMonths(3);
    if (recurType == QLatin1String("Annually") || recurType == QLatin1String("Anually"))
        return documentDate.addYears(1);
    return std::nullopt;
}

std::variant<Plan, QString> buildPlan(const Inputs& in)
{
    QList<Money> lineTotals;
    for (const DocumentLine& l : in.lines)
        lineTotals << l.itemTotal;
    if (QString why = DocumentPosting::linesRefusal(in.doc.type + QLatin1Char(' ') + in.doc.extNumber, in.doc.subtotal, lineTotals);
        !why.isEmpty())
        return why;
    // A credit memo plans no change to the customer's figures, so it alone goes on without the
    // customer's sales account having been found. An account that is found but empty is no
    // refusal; invoice() then uses the company's.
    if (in.kind != Kind::CreditMemo && !in.customerSalesAccount)
        return QStringLiteral("The customer \"%1\" of this document is not in the customer list.").arg(in.doc.customerId);
    Plan p;
    p.kind = in.kind;
    p.documentNumber = in.doc.number;
    p.postingDate = in.postingDate;
    p.header = headerOf(in);
    p.nextRecur = nextRecurrence(in.doc.recurType, in.doc.date);
    // Goes below zero when more was paid than the total: 100.00 less 120.00 gives -20.00.
    p.balanceDue = in.doc.total - in.doc.amountPaid;
    switch (in.kind) {
    case Kind::Invoice: return invoice(in, std::move(p));
    case Kind::SalesMemo: return salesMemo(in, std::move(p));
    case Kind::CreditMemo: return creditMemo(in, std::move(p));
    case Kind::Return: return salesReturn(in, std::move(p));
    }
    return p;
}

} // namespace SalesPosting

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/engine/FinanceCharges.h"

#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerSources.h"
#include "posting/PostingCore.h"
#include "posting/Validation_Module.h"
#include "sales/engine/SalesPostingBuild.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace FinanceCharges {

namespace {

const QString kWork = QStringLiteral("Finance Charge Work");
const QString kWorkColumns = QStringLiteral(
    "[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Customer] VARCHAR(20), [Period 1] BIGINT DEFAULT 0, "
    "[Period 2] BIGINT DEFAULT 0, [Period 3] BIGINT DEFAULT 0, [Period 4] BIGINT DEFAULT 0, "
    "[Finance Charge] BIGINT DEFAULT 0, [Posted] SMALLINT DEFAULT 0, [Assessed] DATE");

const QString kLabel = QStringLiteral("Finance Charges");
const QString kPostTitle = QStringLiteral("Post Invoice Error");
const QString kClosedPeriod = QStringLiteral("Unable to post transaction to a Closed Period.");
const QString kReference = QStringLiteral("Monthly Finance Charges");
// An empty due date or receipt date ages from here.
const QDate kNoDate(1990, 1, 1);

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

void ensureTable(Database& db)
{
    if (!db.relationExists(kWork))
        db.createTempTable(kWork, kWorkColumns);
}

int daysPastDue(const QVariant& date, const QDate& today)
{
    const QDate d = DbValue::toDate(date);
    return int((d.isValid() ? d : kNoDate).daysTo(today));
}

Outcome refusal(const QString& message, const QString& title = QStringLiteral("Error"))
{
    Outcome o;
    o.message = message;
    o.title = title;
    return o;
}

// What ends a posting before it commits: the transaction is rolled back with everything it wrote.
struct Refused : std::runtime_error {
    explicit Refused(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};

// The ledger entry's header, "FC <its number>".
int writeHeader(Database& db, const QDate& postingDate, Money total)
{
    const LedgerSources::Source& fc = LedgerSources::FinanceCharges;
    const int entryNo = db.insertReturning(QStringLiteral(
                                               "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                               "[GL TRANS Reference], [GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], "
                                               "[GL TRANS Recurring YN], [GL TRANS Source], [GL TRANS System Generated]) "
                                               "VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, 1) RETURNING [GL TRANS Number]"),
                                           {fc.prefix, fc.type, postingDate, kReference, kReference, money(total), fc.prefix})
                            .toInt();
    const QString number = fc.documentNo(QString::number(entryNo));
    db.exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Document #] = ?, [GL TRANS Source] = ? WHERE [GL TRANS Number] = ?"),
            {number, number, entryNo});
    return entryNo;
}

// Raises the customer's first-period balance by the charge, and its highest balance when passed. The
// sum is made here from the row the posting holds, so none is stored beyond the books' range.
void chargeCustomer(Database& db, const WorkRow& row)
{
    const QString key = QStringLiteral(" WHERE LOWER([AR CUST Customer ID]) = LOWER(?)");
    const QList<QSqlRecord> found = db.rows(
        QStringLiteral("SELECT [AR CUST Financial Period 1], [AR CUST Highest Balance] FROM [AR Customer]") + key, {row.customer});
    if (found.size() != 1)
        throw Refused(QStringLiteral("The customer \"%1\" of the finance charges is not in the customer list. Nothing was posted.")
                          .arg(row.customer));
    const std::optional<Money> balance = Money::fromStored(found[0].value(0)).plus(row.charge);
    if (!balance)
        throw Refused(QStringLiteral("The balance of customer \"%1\" would be too large for the books to hold. Nothing was posted.")
                          .arg(row.customer));
    const Money highest = std::max(*balance, Money::fromStored(found[0].value(1)));
    db.exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = ?, [AR CUST Highest Balance] = ?") + key,
            {money(*balance), money(highest), row.customer});
}

// The customer's posted "Finance Charge" document "FC <its number>", without lines.
void writeDocument(Database& db, const WorkRow& row, const QDate& documentDate)
{
    // Written without a number first: the external numbers are unique, and the final one needs the id.
    const int docNo = db.insertReturning(QStringLiteral(
                                             "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Customer ID], [AR SALE Date], "
                                             "[AR SALE Due Date], [AR SALE Total], [AR SALE Amount Paid], [AR SALE Posted YN], "
                                             "[AR SALE Balance Due]) VALUES ('Finance Charge', ?, ?, ?, ?, 0, 1, ?) "
                                             "RETURNING [AR SALE Document #]"),
                                         {row.customer, documentDate, documentDate, money(row.charge), money(row.charge)})
                          .toInt();
    db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Ext Document #] = ? WHERE [AR SALE Document #] = ?"),
            {LedgerSources::FinanceCharges.documentNo(QString::number(docNo)), docNo});
}

} // namespace

QDate today()
{
    return Clock::today();
}

Money Charge(Money balance, double monthlyPercent)
{
    // Half a cent goes up, as Utility_Module::Round does.
    const Money charge = balance.timesPercent(monthlyPercent, 2, Money::Rounding::HalfUpward);
    if (!charge.inRange())
        throw std::overflow_error("The finance charge is too large for the books to hold.");
    return charge;
}

int PeriodOf(int daysPastDue, const CompanySettings& company)
{
    if (daysPastDue < 0)
        return 0;
    for (int p = 1; p <= 3; ++p)
        if (daysPastDue <= qint16(company.salesPeriod(p)))
            return p;
    return 4;
}

std::optional<Money> Aging::total() const
{
    std::optional<Money> sum = Money();
    for (Money p : period)
        if (sum)
            sum = sum->plus(p);
    return sum;
}

namespace {

[[noreturn]] void balanceTooLarge(const QString& customerId)
{
    throw std::overflow_error(
        QStringLiteral("The past-due balance of customer \"%1\" is too large for the books to hold.").arg(customerId).toStdString());
}

// Adds an amount to one period of the customer's aging; a sum beyond the books' range is refused.
void addTo(Aging& a, int period, Money amount, const QString& customerId)
{
    Money& p = a.period[size_t(period - 1)];
    const std::optional<Money> sum = p.plus(amount);
    if (!sum)
        balanceTooLarge(customerId);
    p = *sum;
}

// One open document of the customer's in its aging: credit memos and returns count through their
// payment records instead.
void addDocument(Aging& a, const QString& customerId, const CompanySettings& company, const QVariant& balance, const QVariant& documentType,
                 const QVariant& dueDate, const QDate& today)
{
    const QString type = documentType.toString();
    const bool counts = type == QLatin1String("Invoice") || type == QLatin1String("Sales Memo")
                        || type == QLatin1String("Beginning Balance")
                        || (type == QLatin1String("Finance Charge") && company.chargeInterest());
    if (!counts)
        return;
    if (const int p = PeriodOf(daysPastDue(dueDate, today), company))
        addTo(a, p, Money::fromStored(balance), customerId);
}

// One posted receipt's unapplied amount: an NSF record's raises the balance.
void addReceipt(Aging& a, const QString& customerId, const CompanySettings& company, const QVariant& unapplied, const QVariant& receiptType,
                const QVariant& date, const QDate& today)
{
    const Money amount = Money::fromStored(unapplied);
    if (const int p = PeriodOf(daysPastDue(date, today), company))
        addTo(a, p, receiptType.toString() == QLatin1String("NSF") ? amount : -amount, customerId);
}

// The columns addDocument and addReceipt read, and the filters; the NSF flag is tested without COALESCE
// so that the planner can estimate how many rows match.
const QString kDocumentColumns = QStringLiteral("s.[AR SALE Balance Due], s.[AR SALE Document Type], s.[AR SALE Due Date]");
const QString kOpenDocuments = QStringLiteral("s.[AR SALE Balance Due] > 0 AND s.[AR SALE Posted YN] = 1");
const QString kReceiptColumns = QStringLiteral("p.[AR PAY UnApplied Amount], p.[AR PAY Type], p.[AR PAY Transaction Date]");
const QString kPostedReceipts = QStringLiteral("(p.[AR PAY NSF] IS NULL OR p.[AR PAY NSF] = 0) AND p.[AR PAY Posted YN] = 1");

// Whom a list ages: the rows of `table` (alias c) that `filter` picks, by the customer ID in `id`.
struct Customers {
    QString table, id, filter;
};
const Customers kMarked{QStringLiteral("[AR Customer] c"), QStringLiteral("c.[AR CUST Customer ID]"),
                        QStringLiteral("c.[AR CUST Finance Charge YN] = 1")};
const Customers kListed{QStringLiteral("[Finance Charge Work] c"), QStringLiteral("c.[Customer]"),
                        QStringLiteral("c.[Finance Charge] > 0 AND c.[Posted] = 0")};

// Every such customer's documents and receipts in two queries, keyed by the ID as `who` spells it: a few
// round trips for the whole list, not two per customer. A customer with nothing open has no entry.
QHash<QString, Aging> agingOf(Database& db, const CompanySettings& company, const Customers& who, const QDate& today)
{
    const QString from = QStringLiteral("FROM %1 JOIN %2 ON LOWER(%3) = LOWER(%4) WHERE %5 AND ");
    QHash<QString, Aging> aging;
    // Each result is read to its end before the next query runs.
    for (QSqlQuery q = db.queryForwardOnly(
             QStringLiteral("SELECT %1, %2 ").arg(kDocumentColumns, who.id)
             + from.arg(who.table, QStringLiteral("[AR Sales] s"), QStringLiteral("s.[AR SALE Customer ID]"), who.id, who.filter)
             + kOpenDocuments);
         q.next();) {
        const QString id = q.value(3).toString();
        addDocument(aging[id], id, company, q.value(0), q.value(1), q.value(2), today);
    }
    for (QSqlQuery q = db.queryForwardOnly(
             QStringLiteral("SELECT %1, %2 ").arg(kReceiptColumns, who.id)
             + from.arg(who.table, QStringLiteral("[AR Payment Header] p"), QStringLiteral("p.[AR PAY Customer No]"), who.id, who.filter)
             + kPostedReceipts);
         q.next();) {
        const QString id = q.value(3).toString();
        addReceipt(aging[id], id, company, q.value(0), q.value(1), q.value(2), today);
    }
    return aging;
}

// The customers of the unposted list whose balances, aged again now as of the assessment's day, are no
// longer the list's, or who were charged for that day meanwhile (at another workstation). The caller
// holds their rows, so a receipt or a charge posted elsewhere has either committed and is counted here,
// or waits until the posting ends.
QStringList changedSince(Database& db, const CompanySettings& company, const QList<WorkRow>& listed)
{
    const QDate assessed = listed.first().assessed.isValid() ? listed.first().assessed : today();
    const QHash<QString, Aging> now = agingOf(db, company, kListed, assessed);
    QSet<QString> charged;
    for (const QString& id : ChargedOn(db, assessed))
        charged.insert(id.toLower());
    QStringList changed;
    for (const WorkRow& w : listed)
        if (now.value(w.customer).period != w.period || charged.contains(w.customer.toLower()))
            changed << w.customer;
    return changed;
}

Outcome staleList(const QStringList& customers)
{
    constexpr qsizetype kNamed = 10;
    QString names = customers.mid(0, kNamed).join(QStringLiteral(", "));
    if (customers.size() > kNamed)
        names += QStringLiteral(" and %1 more").arg(customers.size() - kNamed);
    Outcome o = refusal(QStringLiteral("The balances of %1 have changed since the finance charges were assessed. Nothing was "
                                       "posted. Assess them again.")
                            .arg(names),
                        QStringLiteral("Warning"));
    o.reassess = true;
    return o;
}

} // namespace

bool CompanyAssesses(Database& db)
{
    const QVariant use = db.scalar(QStringLiteral("SELECT [SYS COM Finance Charges YN] FROM [SYS Company]"));
    return !use.isValid() || use.isNull() || DbValue::toFlag(use);
}

QStringList ChargedOn(Database& db, const QDate& day)
{
    QStringList ids;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT DISTINCT [AR SALE Customer ID] FROM [AR Sales] WHERE [AR SALE Document Type] = "
                                "'Finance Charge' AND [AR SALE Posted YN] = 1 AND [AR SALE Date] = ? "
                                "ORDER BY [AR SALE Customer ID]"),
                 {day}))
        ids << r.value(0).toString();
    return ids;
}

int BuildTable(Database& db, const QDate& today)
{
    Transaction tx(db);
    ensureTable(db);
    db.exec(QStringLiteral("DELETE FROM [Finance Charge Work]"));
    const QList<QSqlRecord> customers = db.rows(QStringLiteral(
        "SELECT [AR CUST Customer ID] FROM [AR Customer] WHERE [AR CUST Finance Charge YN] = 1 ORDER BY [AR CUST Customer ID]"));
    if (customers.isEmpty()) {
        tx.commit();
        return -1;
    }
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    const QHash<QString, Aging> aging = agingOf(db, company, kMarked, today);
    // A customer charged for this day already is not charged again by a second assessment of it.
    QSet<QString> chargedAlready;
    for (const QString& id : ChargedOn(db, today))
        chargedAlready.insert(id.toLower());

    const double rate = company.monthlyChargePercent();
    const Money minimumBalance = company.minimumBalance();
    const Money minimumCharge = company.minimumFinanceCharge();
    constexpr int kRowsPerStatement = 500;
    QVariantList pending;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        QStringList values;
        for (qsizetype i = 0; i < pending.size() / 7; ++i)
            values << QStringLiteral("(?, ?, ?, ?, ?, ?, 0, ?)");
        db.exec(QStringLiteral("INSERT INTO [Finance Charge Work] ([Customer], [Period 1], [Period 2], [Period 3], [Period 4], "
                               "[Finance Charge], [Posted], [Assessed]) VALUES ")
                    + values.join(QStringLiteral(", ")),
                pending);
        pending.clear();
    };
    int written = 0;
    for (const QSqlRecord& c : customers) {
        const QString id = c.value(0).toString();
        if (chargedAlready.contains(id.toLower()))
            continue;
        const Aging a = aging.value(id);
        const std::optional<Money> total = a.total();
        if (!total)
            balanceTooLarge(id);
        if (*total <= minimumBalance)
            continue;
        const Money charge = Charge(*total, rate);
        if (charge <= minimumCharge)
            continue;
        pending << id << money(a.period[0]) << money(a.period[1]) << money(a.period[2]) << money(a.period[3]) << money(charge) << today;
        if (++written % kRowsPerStatement == 0)
            flush();
    }
    flush();
    tx.commit();
    return written;
}

QList<WorkRow> Rows(Database& db)
{
    QList<WorkRow> out;
    if (!db.relationExists(kWork))
        return out;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [Customer], [Period 1], [Period 2], [Period 3], [Period 4], [Finance Charge], [Posted], [Assessed] "
                                "FROM [Finance Charge Work] ORDER BY [Row ID]"))) {
        WorkRow w;
        w.customer = r.value(0).toString();
        for (int p = 0; p < 4; ++p)
            w.period[size_t(p)] = Money::fromStored(r.value(p + 1));
        w.charge = Money::fromStored(r.value(5));
        w.posted = DbValue::toFlag(r.value(6));
        w.assessed = DbValue::toDate(r.value(7));
        out << w;
    }
    return out;
}

namespace {

// The posting itself; what it has to tell on the way goes to `said`. A refusal that undoes what was
// written throws Refused.
Outcome postList(Database& db, const QString& dateBoxText, const QString& proc, Notices& said)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    // The documents take the box's date even when the entry is dated today: a box without a date is
    // refused first (the period test says so).
    const std::optional<QDate> boxDate = FiscalPeriods::readDate(dateBoxText);
    if (!boxDate) {
        said.add(Validation_Module::PeriodOf(db, dateBoxText).notices);
        return refusal({}, {});
    }
    const QDate postingDate = company.glPostByDate() == 1 ? today() : *boxDate;
    const Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db, postingDate);
    said.add(period.notices);
    if (!period.ok)
        return refusal({}, {});
    if (period.closed != 0) {
        said.add(ErrorLog::record(kLabel, proc, QDateTime::currentDateTime(), 0, kClosedPeriod, true));
        return refusal(kClosedPeriod, kPostTitle);
    }

    Transaction tx(db, Transaction::Mode::Immediate);
    ensureTable(db);
    QList<WorkRow> charged;
    bool postedBefore = false;
    for (const WorkRow& w : Rows(db)) {
        if (w.charge <= Money())
            continue;
        if (w.posted)
            postedBefore = true;
        else
            charged << w;
    }
    // The list's balances were aged to its day: charges posted for another day would count days the
    // figures shown did not.
    if (!charged.isEmpty() && charged.first().assessed.isValid() && charged.first().assessed != *boxDate) {
        Outcome o = refusal(QStringLiteral("The finance charges were assessed as of %1, not as of the posting date %2. Nothing "
                                           "was posted. Assess them again as of the posting date.")
                                .arg(charged.first().assessed.toString(QStringLiteral("MM/dd/yyyy")),
                                     boxDate->toString(QStringLiteral("MM/dd/yyyy"))),
                            QStringLiteral("Warning"));
        o.reassess = true;
        return o;
    }
    if (charged.isEmpty()) {
        if (postedBefore)
            return refusal(QStringLiteral("These finance charges were posted already. Assess the finance charges again "
                                          "for a new list."),
                           QStringLiteral("Information"));
        return refusal(QString()); // nothing to charge
    }
    // The list's customers are held first: balances are then compared as they stand, and a receipt
    // at another workstation either came before and is seen, or waits for this posting.
    RowHold::hold(db, QStringLiteral("AR Customer"), QStringLiteral("[AR CUST Financial Period 1]"),
                  QStringLiteral("LOWER([AR CUST Customer ID]) IN (SELECT LOWER([Customer]) FROM [Finance Charge Work] "
                                 "WHERE [Finance Charge] > 0 AND [Posted] = 0)"),
                  {});
    if (const QStringList changed = changedSince(db, company, charged); !changed.isEmpty())
        return staleList(changed);
    // The claim comes first: the list is posted once, with everything below, or not at all.
    if (db.exec(QStringLiteral("UPDATE [Finance Charge Work] SET [Posted] = 1 WHERE [Finance Charge] > 0 AND [Posted] = 0"))
        != charged.size())
        return refusal(QString());

    Money total;
    for (const WorkRow& w : charged) {
        const std::optional<Money> sum = total.plus(w.charge);
        if (!sum)
            throw Refused(QStringLiteral("The finance charges together are too large for the books to hold. Nothing was posted."));
        total = *sum;
    }
    const int entryNo = writeHeader(db, postingDate, total);
    Utility_Module::StageGLWorkDetail(db, entryNo, company.salesARAcct(), total, Money());
    const QString incomeAccount = company.financeChargeAcct().isEmpty() ? QStringLiteral(" ") : company.financeChargeAcct();
    for (const WorkRow& w : charged) {
        chargeCustomer(db, w);
        writeDocument(db, w, *boxDate);
        Utility_Module::StageGLWorkDetail(db, entryNo, incomeAccount, Money(), w.charge);
    }
    // Every staged row is a line of its own: one debit for the total, one credit per customer.
    const GLPosting::Outcome ledger = Utility_Module::PostWorkDetail(db, postingDate, entryNo, GLPosting::Condense::None);
    if (!ledger) {
        said.add(ledger.message, QStringLiteral("Error"), Notice::Severity::Critical);
        return refusal(QStringLiteral("An error occurred writing GL Transaction!"));
    }
    tx.commit();
    Outcome ok;
    ok.ok = true;
    ok.message = QStringLiteral("Finance charges were posted!");
    ok.title = QStringLiteral("Done");
    ok.entryNo = entryNo;
    ok.total = total;
    ok.documents = int(charged.size());
    return ok;
}

} // namespace

Outcome Post(Database& db, const QString& dateBoxText)
{
    const QString proc = QStringLiteral("PostFinanceCharges");
    Notices said;
    Outcome out;
    try {
        out = postList(db, dateBoxText, proc, said);
    } catch (const Refused& r) {
        said.add(ErrorLog::record(kLabel, proc, QDateTime::currentDateTime(), 0, r.message, true));
        out = refusal(r.message);
    } catch (const DbError& e) {
        said.add(ErrorLog::record(kLabel, proc, e, true));
        out = refusal(e.text());
    } catch (const std::exception& e) {
        said.add(ErrorLog::record(kLabel, proc, e, true));
        out = refusal(QString::fromStdString(e.what()));
    }
    out.notices = said;
    return out;
}

} // namespace FinanceCharges

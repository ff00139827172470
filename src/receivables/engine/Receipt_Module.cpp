// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/engine/Receipt_Module.h"

#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/PaymentPosting.h"
#include "posting/Validation_Module.h"
#include "sales/engine/SalesPostingBuild.h"
#include "sales/engine/SalesPostingDocument.h"

#include <QDateTime>
#include <QSqlRecord>
#include <stdexcept>

namespace Receipt_Module {

namespace {

// Posts a customer receipt and books it back when its check is returned, each as one transaction
// that only writeEntry commits, so leaving a routine any earlier drops its writes. Both routines
// first flag the receipt with an UPDATE that matches only while it is still unflagged, then move
// the documents and the customer's figures, and stage the ledger entry last. They share one table
// description and one set of amount formulas with the signs turned round, so a change to one
// direction needs its mirror in the other. Both run inside guarded, which turns thrown refusals
// and errors into an Outcome and logs them.
const QString kLabel = QStringLiteral("Cash Receipts");
const QString kPostTitle = QStringLiteral("Post Payment Error");
const QString kClosedPeriod = QStringLiteral("Unable to post transaction to a Closed Period.");

using PaymentPosting::Application;
using PaymentPosting::sumApplied;
using PaymentPosting::sumTaken;

// A receipt debits the bank (and the discount and write-off accounts) and credits receivables.
const PaymentPosting::Side& receipts()
{
    // Built once and used in both directions, so a reversal reaches the same tables and columns as
    // the posting did; the direction comes from the sign or flag each call passes. The values are
    // matched by position, so their order must follow the declaration of Side. The two document
    // messages are templates and must keep their %1 and %2 places.
    static const PaymentPosting::Side side{
        QStringLiteral("AR Payment Invoice Cross Reference"),
        QStringLiteral("AR CROSS"),
        true,
        PaymentPosting::StagingOrder::DebitFirst,
        true,
        {
            QStringLiteral("AR Sales"),
            QStringLiteral("AR SALE Document #"),
            QStringLiteral("AR SALE Ext Document #"),
            QStringLiteral("AR SALE Amount Paid"),
            QStringLiteral("AR SALE Balance Due"),
            QStringLiteral("AR SALE Posted YN"),
            QStringLiteral("AR SALE Customer ID"),
            QString(),
            QStringLiteral("Document %1 that this receipt paid is no longer a posted document of the customer. Nothing was posted."),
            QStringLiteral("Document %1 no longer has %2 open for this receipt: it was changed or paid meanwhile. Nothing was posted."),
            true,
            true,
            QStringLiteral("AR SALE Cleared"),
        },
    };
    return side;
}

// What both routines refuse on before they write.
struct Refused : std::runtime_error {
    // The base class gets the text for code that catches std::exception; the QString copies keep
    // the text and title for the Outcome.
    Refused(const QString& text, const QString& title = QStringLiteral("Error"))
        : std::runtime_error(text.toStdString()), message(text), heading(title)
    {
    }
    QString message;
    QString heading;
    bool documentsChanged = false;
};

// A document the receipt cannot move, as the receipt refuses it.
[[noreturn]] void refuse(const QString& text, bool documentsChanged)
{
    // MoveDocuments gets this function as its callback. The throw unwinds through it and out of
    // the transaction, so documents already moved in the same pass are undone with the rest.
    Refused r(text);
    r.documentsChanged = documentsChanged;
    throw r;
}

Outcome refusal(const QString& message, const QString& title = QStringLiteral("Error"))
{
    // `ok` stays false. A refusal returned this way does not pass through the catch blocks of
    // guarded, so unlike a thrown Refused it is not written to the error log.
    Outcome o;
    o.message = message;
    o.title = title;
    return o;
}

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// The posting date of the receipt, refused when it is no date or falls in a closed period. The period
// test places it as every posting's: a date past the fiscal end goes to period 13 with its warning (in
// `notices`). Read in the posting's transaction, the periods are held until it ends.
QDate postingDate(Database& db, const CompanySettings& company, const Receipt& r, Notices& notices)
{
    const QDate date = PaymentPosting::LedgerDate(company, r.date);
    if (const QString why = PaymentPosting::PeriodRefusal(db, date, kClosedPeriod, notices); !why.isEmpty())
        throw Refused(why, kPostTitle);
    return date;
}

// When the reversal is booked, and why it cannot be when it is not (`refusal`).
struct Dating {
    QDate date;
    bool movedToToday = false;
    QString refusal;
    Notices notices;
};

Dating nsfDating(Database& db, const CompanySettings& company, const Receipt& r)
{
    Dating d;
    // Read once, so that each comparison below uses the same day even when the clock passes
    // midnight.
    const QDate today = Clock::today();
    const bool byToday = company.glPostByDate() == 1;
    // The date the reversal takes if its period is open. For a receipt of March 30 reversed on
    // April 3 this is April 3 when the company posts by today's date, else March 30.
    const QDate own = byToday ? today : r.date;
    if (!own.isValid()) {
        d.refusal = LedgerMessages::kBadDate;
        return d;
    }
    Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db, own);
    if (!period.ok) {
        d.refusal = LedgerMessages::kNoCompany;
        return d;
    }
    if (period.closed != -1) {
        d.date = own;
        d.notices = period.notices;
        return d;
    }
    // A check that comes back after its month was closed is booked back on the day that is recorded,
    // never before the receipt itself.
    if (byToday || today <= own) {
        // Moving to today helps only when today is later than the date just tried. When posting by
        // today's date the same closed day would be tried again, and a receipt dated today or
        // later would get a reversal no later than itself.
        d.refusal = kClosedPeriod;
        return d;
    }
    period = Validation_Module::PeriodOf(db, today);
    if (!period.ok) {
        d.refusal = LedgerMessages::kNoCompany;
        return d;
    }
    if (period.closed == -1) {
        d.refusal = kClosedPeriod;
        return d;
    }
    // Reached only with the receipt's own period closed and today's open: the March 30 receipt is
    // now booked back on April 3. The notices are those of today's period, since the first period
    // is not the one used.
    d.date = today;
    d.movedToToday = true;
    d.notices = period.notices;
    return d;
}

QString requiredAccount(const QString& account, const QString& what)
{
    if (account.isEmpty())
        throw Refused(QStringLiteral("No %1 account is set in the sales setup. Nothing was posted.").arg(what));
    return account;
}

QString customerName(Database& db, const QString& customerId)
{
    // The scalar is invalid when no row matches and null when the name is empty in the table; both
    // give "Unknown". Both routines run moveCustomer before this, which refuses a missing
    // customer, so the fallback mainly serves a null name.
    const QVariant name = db.scalar(QStringLiteral(
                                        "SELECT [AR CUST Name] FROM [AR Customer] WHERE LOWER([AR CUST Customer ID]) = LOWER(?)"),
                                    {customerId});
    return name.isValid() && !name.isNull() ? name.toString() : QStringLiteral("Unknown");
}

// A running figure moved by an amount; refused when the sum leaves the range of an amount.
QVariant moved(const QVariant& stored, Money by)
{
    const std::optional<Money> sum = Money::fromStored(stored).plus(by);
    if (!sum)
        throw Refused(LedgerMessages::kAmountOutOfRange);
    return money(*sum);
}

// Moves the customer's figures: payments by `payments`, the open balance by `balance`. The sums are made
// here from the held row, so none is stored wrapped or as a fraction.
void moveCustomer(Database& db, const QString& customerId, Money payments, Money balance)
{
    const QString key = QStringLiteral(" WHERE LOWER([AR CUST Customer ID]) = LOWER(?)");
    // Sets the column to itself: no value changes, but the write takes hold of the row before it
    // is read. Without it another connection could change the figures between the SELECT and the
    // final UPDATE, and its change would be overwritten.
    db.exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = [AR CUST Financial Period 1]") + key, {customerId});
    const QSqlRecord c = db.recordOf(QStringLiteral("SELECT [AR CUST Payments YTD], [AR CUST Payments Lifetime], "
                                                    "[AR CUST Financial Period 1] FROM [AR Customer]")
                                         + key,
                                     {customerId});
    // The UPDATE above raises no error when it matches no row, so a missing customer shows only
    // here. Throwing undoes the claim and the document changes made before it.
    if (c.isEmpty())
        throw Refused(
            QStringLiteral("The customer \"%1\" of this receipt is not in the customer list. Nothing was posted.").arg(customerId));
    // The three sums are computed while the parameter list is built, so one that is out of range
    // throws before this statement is sent. Their order must match both the SELECT and the
    // placeholders.
    db.exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Payments YTD] = ?, [AR CUST Payments Lifetime] = ?, "
                           "[AR CUST Financial Period 1] = ?")
                + key,
            {moved(c.value(0), payments), moved(c.value(1), payments), moved(c.value(2), balance), customerId});
}

PaymentPosting::Accounts accountsFor(const CompanySettings& company, const Receipt& r, const QList<Application>& apps)
{
    PaymentPosting::Accounts a;
    if (r.bankAccount.trimmed().isEmpty() || r.bankAccount == QLatin1String("None"))
        throw Refused(QStringLiteral("Not a valid Bank Account!"));
    a.cash = r.bankAccount;
    a.party = requiredAccount(company.salesARAcct(), QStringLiteral("receivables (AR)"));
    // The discount and write-off accounts are asked for only when some application carries such an
    // amount, so a company without a write-off account can still post receipts that write nothing
    // off.
    for (const Application& x : apps) {
        if (x.discount > Money())
            a.discount = requiredAccount(company.salesDiscountAcct(), QStringLiteral("sales discount"));
        if (x.writeOff > Money())
            a.writeOff = requiredAccount(company.salesWriteOffAcct(), QStringLiteral("write-off"));
    }
    return a;
}

// The receipt was posted before this posting claimed it (at another workstation, the window showing it
// unposted): nothing more is written.
Outcome postedAlready()
{
    Outcome o = refusal(QStringLiteral("This receipt has been posted meanwhile, at another workstation. Nothing was posted again."),
                        QStringLiteral("Information"));
    o.postedMeanwhile = true;
    return o;
}

Outcome ledgerFailure(const GLPosting::Outcome& out)
{
    return refusal(out.message.isEmpty() ? QStringLiteral("An error occurred writing GL Transaction!") : out.message);
}

// Writes the entry's header (the customer's name as its reference) and lines, and commits the whole
// posting when the ledger took them.
Outcome writeEntry(Database& db, Transaction& tx, const Receipt& r, const QString& documentNo, const QString& type,
                   const QString& description, const GLPosting& entry, const QDate& date, const Notices& said)
{
    // Must be the last step, as it ends in the commit. When the ledger refuses the entry, the
    // function returns without committing, and the flag, document and customer changes made before
    // it go too.
    GLPosting::Header h;
    h.documentNo = documentNo;
    h.type = type;
    h.reference = customerName(db, r.customerId);
    h.description = description;
    h.source = description;
    const GLPosting::Outcome out = entry.post(db, h, date);
    if (!out) {
        Outcome failed = ledgerFailure(out);
        failed.notices = said;
        return failed;
    }
    tx.commit();
    Outcome ok;
    ok.ok = true;
    ok.entryNo = out.entryNo;
    ok.notices = said;
    return ok;
}

template <class Body> Outcome guarded(const QString& procName, Body&& body)
{
    // The body owns its transaction, so that has ended before a catch block runs, and the log
    // record is not undone along with the failed posting. Refused must be caught before
    // std::exception, its base, or its title and documentsChanged would be lost.
    try {
        return body();
    } catch (const Refused& r) {
        Outcome o = refusal(r.message, r.heading);
        o.notices = ErrorLog::record(kLabel, procName, QDateTime::currentDateTime(), 0, r.message, true);
        o.documentsChanged = r.documentsChanged;
        return o;
    } catch (const DbError& e) {
        Outcome o = refusal(e.text());
        o.notices = ErrorLog::record(kLabel, procName, e, true);
        return o;
    } catch (const std::exception& e) {
        Outcome o = refusal(QString::fromStdString(e.what()));
        o.notices = ErrorLog::record(kLabel, procName, e, true);
        return o;
    }
}

} // namespace

QString ReceiptDocumentNo(const Receipt& r)
{
    // Check 1042 of customer ACME gives "CASH REC 1042-ACME".
    return QStringLiteral("CASH REC ") + r.checkNo + QLatin1Char('-') + r.customerId;
}

QString NSFDocumentNo(const Receipt& r)
{
    return QStringLiteral("NSF ") + r.checkNo;
}

Outcome PostReceipt(Database& db, int paymentId)
{
    return guarded(QStringLiteral("PostReceipt"), [&]() -> Outcome {
        // This first read is made outside the transaction, so the plain refusals need no write
        // lock. Its answers can be out of date by the time the claim is made, which is why the
        // amount is tested again below.
        const std::optional<Receipt> saved = CashReceipts::Read(db, paymentId);
        if (!saved)
            return refusal(QString()); // nothing saved to post
        if (saved->posted)
            return postedAlready();
        if (saved->amount <= Money())
            throw Refused(QStringLiteral("Nothing to pay!"));
        const CompanySettings company = CompanySettings::readOrEmpty(db);

        Transaction tx(db, Transaction::Mode::Immediate);
        FaultSeam::Writes writes(db, kFaultPoint);
        // Each next() stands before one write step and gives it its number: here the claim is 1
        // and the ledger entry 6, in PostNSF the flag is 1 and the entry 4. A step added in
        // between renumbers those after it.
        writes.next();
        // The claim comes first: a second posting of the same receipt waits here and then finds it posted.
        if (db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Posted YN] = 1, [AR PAY Status] = 'Posted' "
                                   "WHERE [AR PAY ID] = ? AND COALESCE([AR PAY Posted YN], 0) = 0"),
                    {paymentId})
            != 1)
            return postedAlready();
        // Read again under the claim: another workstation may have changed the receipt since the first read.
        const std::optional<Receipt> stored = CashReceipts::Read(db, paymentId);
        if (!stored)
            return refusal(QString());
        // From here on only the row read under the claim counts; `saved` may hold an older amount,
        // customer or bank account.
        const Receipt& r = *stored;
        if (r.amount <= Money())
            throw Refused(QStringLiteral("Nothing to pay!"));
        Notices said;
        const QDate date = postingDate(db, company, r, said);
        const QList<ReceiptWorkRow> rows = CashReceipts::Rows(db, true);
        if (const QString why = CashReceipts::CheckRows(rows, r.amount); !why.isEmpty())
            throw Refused(why);
        QList<Application> apps;
        for (const ReceiptWorkRow& w : rows)
            if (w.applied > Money())
                apps << Application{w.documentNo, w.reference, w.applied, w.discount, w.writeOff};
        // Only the applied amounts use up the check; discounts and write-offs do not. A receipt of
        // 100.00 with 80.00 applied, 2.00 discount and 1.00 written off leaves 20.00 unapplied.
        const Money unapplied = r.amount - sumApplied(apps);
        const PaymentPosting::Accounts acc = accountsFor(company, r, apps);
        if (const QString why = PaymentPosting::ReceiptAccountRefusal(db, r.bankAccount); !why.isEmpty())
            throw Refused(why);

        writes.next();
        // The month close reads this column: a posted receipt that is not NSF is marked cleared
        // once less than one cent is left here.
        db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY UnApplied Amount] = ? WHERE [AR PAY ID] = ?"),
                {money(unapplied), paymentId});
        writes.next();
        // PostNSF later reads these rows back to learn what to reverse, so they must hold exactly
        // what is posted here.
        PaymentPosting::ReplaceApplications(db, receipts(), paymentId, apps);
        writes.next();
        PaymentPosting::MoveDocuments(db, receipts(), r.customerId, apps, +1, refuse);
        writes.next();
        // sumTaken less sumApplied leaves the discounts and write-offs. With 100.00 received,
        // 80.00 applied, 2.00 discount and 1.00 written off, payments rise by 100.00 and the
        // balance falls by 100.00 + 83.00 - 80.00 = 103.00, the same amount the entry credits to
        // receivables.
        moveCustomer(db, r.customerId, r.amount, -(r.amount + sumTaken(apps) - sumApplied(apps)));
        writes.next();

        return writeEntry(db, tx, r, ReceiptDocumentNo(r), QStringLiteral("Cash Receipt"), QStringLiteral("CASH REC ") + r.checkNo,
                          PaymentPosting::StageLines(receipts(), acc, apps, unapplied, false), date, said);
    });
}

Outcome NSFRefusal(const Receipt& r)
{
    // Tested first so that a credit memo gets its own message whether posted or not; the type test
    // at the end would refuse it in general words.
    if (r.type == QLatin1String("Credit Memo"))
        return refusal(QStringLiteral("Can't mark a credit memo NSF!"));
    if (!r.posted)
        return refusal(QStringLiteral("This is not a posted transaction"), QStringLiteral("Information"));
    if (r.nsf)
        return refusal(QStringLiteral("This receipt is marked NSF already."), QStringLiteral("Information"));
    if (r.type != QLatin1String("Payment") && r.type != QLatin1String("Payment Invoice"))
        return refusal(QStringLiteral("Only a customer's check can be marked NSF; this record is a \"%1\".").arg(r.type));
    Outcome fine;
    fine.ok = true;
    return fine;
}

NSFDating NSFDate(Database& db, const Receipt& r)
{
    // Uses the same rule as PostNSF, so the date shown in the question is the one the reversal
    // takes unless a period or the day changes in between. The reason for a refusal is dropped
    // here; the caller sees only an invalid date.
    const Dating d = nsfDating(db, CompanySettings::readOrEmpty(db), r);
    return {d.date, d.movedToToday};
}

Outcome PostNSF(Database& db, int paymentId, const QDate& agreedDate)
{
    return guarded(QStringLiteral("PostNSF"), [&]() -> Outcome {
        const std::optional<Receipt> stored = CashReceipts::Read(db, paymentId);
        if (!stored)
            return refusal(QStringLiteral("This is not a posted transaction"), QStringLiteral("Information"));
        const Receipt& r = *stored;
        if (Outcome why = NSFRefusal(r); !why)
            return why;
        const CompanySettings company = CompanySettings::readOrEmpty(db);

        Transaction tx(db, Transaction::Mode::Immediate);
        FaultSeam::Writes writes(db, kFaultPoint);
        // Worked out again inside the transaction, because the periods may have changed since the
        // user was asked.
        const Dating dating = nsfDating(db, company, r);
        if (!dating.refusal.isEmpty())
            throw Refused(dating.refusal, kPostTitle);
        // An invalid agreedDate, the default, skips this test. If the user agreed to March 30 and
        // that period has been closed since, the date is now April 3 and the reversal is refused
        // rather than quietly moved.
        if (agreedDate.isValid() && dating.date != agreedDate)
            throw Refused(QStringLiteral("The reversal would now be dated %1, not %2 as asked: a period was closed or opened "
                                         "meanwhile. Nothing was marked NSF; mark it again to see its date.")
                              .arg(dating.date.toString(QStringLiteral("MM/dd/yyyy")), agreedDate.toString(QStringLiteral("MM/dd/yyyy"))),
                          QStringLiteral("NSF"));
        const QDate date = dating.date;
        Notices said = dating.notices;
        // Two workstations can both pass NSFRefusal on the row they read earlier. The conditions
        // in the UPDATE let one of them change the row; the other changes none and is told so,
        // which keeps the amounts from being given back twice.
        writes.next();
        // The returned check settles nothing: its cleared mark goes with it.
        if (db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY NSF] = 1, [AR PAY Cleared] = 0 WHERE [AR PAY ID] = ? "
                                   "AND [AR PAY Posted YN] = 1 AND COALESCE([AR PAY NSF], 0) = 0"),
                    {paymentId})
            != 1)
            return refusal(QStringLiteral("This receipt is marked NSF already."), QStringLiteral("Information"));
        const QList<Application> apps = PaymentPosting::ReadApplications(db, receipts(), paymentId);
        const Money unapplied = r.amount - sumApplied(apps);
        // Stored applications of 120.00 on a receipt of 100.00 would leave -20.00 unapplied, which
        // the reversing entry cannot book.
        if (unapplied < Money())
            throw Refused(QStringLiteral("The receipt's applications come to more than its amount; it cannot be reversed."));
        const PaymentPosting::Accounts acc = accountsFor(company, r, apps);
        // A row that took nothing has nothing to give back, so its document is left out of the
        // move. The sums and ledger lines still use the full list, where such a row adds zero.
        QList<Application> given;
        for (const Application& a : apps)
            if (a.taken() > Money())
                given << a;
        writes.next();
        PaymentPosting::MoveDocuments(db, receipts(), r.customerId, given, -1, refuse);
        writes.next();
        // The exact opposite of the posting: in the example above payments fall by 100.00 and the
        // balance rises by 103.00.
        moveCustomer(db, r.customerId, -r.amount, r.amount + sumTaken(apps) - sumApplied(apps));
        writes.next();

        return writeEntry(db, tx, r, NSFDocumentNo(r), QStringLiteral("NSF "), NSFDocumentNo(r),
                          PaymentPosting::StageLines(receipts(), acc, apps, unapplied, true), date, said);
    });
}

} // namespace Receipt_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchasePayments.h"

#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"
#include "posting/CheckNumbers.h"
#include "posting/EarlyPaymentDiscount.h"
#include "posting/FiscalPeriods.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/Utility_Module.h"
#include "posting/Validation_Module.h"
#include "vendors/engine/VendorStatistics.h"

#include <QDateTime>
#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Purchasing_Module {

namespace {

const QString kLabel = QStringLiteral("Purchase Module");
const QString kPostTitle = QStringLiteral("Post Payment Error");

// The kinds of purchase document a payment pays.
const QString kPayableTypes = QStringLiteral("('Receiving', 'Voucher', 'Beginning Balance')");

using PaymentPosting::sumApplied;
using PaymentPosting::sumDiscounts;

// A vendor payment credits the bank (and the discount account) and debits payables.
const PaymentPosting::Side& payments()
{
    // The values are positional and must follow PaymentPosting::Side. The type condition starts
    // with " AND" because it is appended to a WHERE; it keeps a payment from being applied to a
    // document outside kPayableTypes, such as a vendor credit memo.
    static const PaymentPosting::Side side{
        QStringLiteral("AP Payment Invoice Cross Reference"),
        QStringLiteral("AP CROSS"),
        false,
        PaymentPosting::StagingOrder::CashAccountFirst,
        false,
        {
            QStringLiteral("AP Purchase"),
            QStringLiteral("AP PO Document No"),
            QStringLiteral("AP PO Ext Document No"),
            QStringLiteral("AP PO Amount Paid"),
            QStringLiteral("AP PO Balance Due"),
            QStringLiteral("AP PO Posted YN"),
            QStringLiteral("AP PO Vendor ID"),
            QStringLiteral(" AND [AP PO Document Type] IN ") + kPayableTypes,
            QStringLiteral("Document %1 is not a posted document of this vendor. Nothing was posted."),
            QStringLiteral("Document %1 no longer has %2 open for this payment: it was changed or paid meanwhile. "
                           "Choose the vendor again to list its documents afresh. Nothing was posted."),
            false,
            false, // a void may give back any amount
            QStringLiteral("AP PO Cleared YN"),
        },
    };
    return side;
}

// paymentOf reads these by position, so the order is part of its contract. foundOf relies on the
// key being first.
const QString kPaymentColumns = QStringLiteral(
    "[AP PAY ID], [AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], [AP PAY Transaction Date], [AP PAY Type], "
    "[AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Class], [AP PAY Status], [AP PAY Notes], [AP PAY Posted YN], "
    "[AP PAY Void], [AP PAY Credit YN], [AP PAY Recurring YN], [AP PAY Cleared], [AP PAY Reconciled]");

// A refusal by a rule, raised anywhere inside a routine's transaction.
struct Refused : std::runtime_error {
    // The message is kept as a QString beside the base's text, so the notice shows it without
    // converting back. The title travels with it and becomes the notice's heading.
    explicit Refused(const QString& text, const QString& title = QStringLiteral("Error"))
        : std::runtime_error(text.toStdString()), message(text), heading(title)
    {
    }
    QString message;
    QString heading;
};

// A document the payment cannot move, as this side refuses it.
[[noreturn]] void refuse(const QString& text, bool)
{
    // PaymentPosting calls this from the middle of its work. Throwing ends the routine, and the
    // documents already moved go back with the transaction.
    throw Refused(text);
}

using DbValue::text;

using DbValue::dateOrNull;

// Positions follow kPaymentColumns: 0 is the key, 11 the posted flag, 16 the reconciled flag. A
// column inserted in the middle there shifts every index after it here.
VendorPayment paymentOf(const QSqlRecord& r)
{
    VendorPayment p;
    p.id = r.value(0).toInt();
    p.vendorId = text(r.value(1));
    p.checkNo = text(r.value(2));
    p.bankAccount = text(r.value(3));
    p.date = DbValue::toDate(r.value(4));
    p.type = text(r.value(5));
    p.amount = Money::fromStored(r.value(6));
    p.unapplied = Money::fromStored(r.value(7));
    p.payClass = r.value(8).toInt();
    p.status = text(r.value(9));
    p.notes = text(r.value(10));
    p.posted = DbValue::toFlag(r.value(11));
    p.isVoid = DbValue::toFlag(r.value(12));
    p.credit = DbValue::toFlag(r.value(13));
    p.recurring = DbValue::toFlag(r.value(14));
    p.cleared = DbValue::toFlag(r.value(15));
    p.reconciled = DbValue::toFlag(r.value(16));
    return p;
}

// Begins at FROM so that it can follow different select lists, including the subselect of
// holdPayment's UPDATE. Two rows are enough to tell a single match from several. The three
// placeholders are vendor, check number and bank account, in that order.
const QString kPaymentKey = QStringLiteral(" FROM [AP Payment Header] WHERE LOWER([AP PAY Vendor No]) = LOWER(?) AND [AP PAY Check No] = ? "
                                           "AND [AP PAY Bank Account] = ? ORDER BY [AP PAY ID] LIMIT 2");

// The payment of vendor, check number and bank among the rows that match (at most two read): the one
// row, or why there is none to take.
Found foundOf(const QList<QSqlRecord>& rows, const QString& vendorId, const QString& checkNo, const QString& bankAccount)
{
    // Several matches are refused instead of taking the first, since picking one could post or
    // void the wrong payment.
    Found f;
    if (rows.isEmpty())
        f.refusal = QStringLiteral("There is no payment to vendor %1 with check number %2 on bank account %3.")
                        .arg(vendorId, checkNo, bankAccount);
    else if (rows.size() > 1)
        f.refusal = QStringLiteral("More than one payment to vendor %1 carries check number %2 on bank account %3; "
                                   "nothing was done with either.")
                        .arg(vendorId, checkNo, bankAccount);
    else
        f.id = rows.first().value(0).toInt();
    return f;
}

// Holds the payment's row for the transaction and reads it as it stands now.
VendorPayment holdPayment(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount)
{
    // The same three values serve the locking UPDATE and the read, so both address the same rows.
    const QVariantList key{vendorId, checkNo, bankAccount};
    QString read = QStringLiteral("SELECT ") + kPaymentColumns + kPaymentKey;
    if (db.backend() == Backend::SQLite) {
        // Touching the rows takes the write lock; the values stay as they are.
        db.exec(QStringLiteral(
                    "UPDATE [AP Payment Header] SET [AP PAY Posted YN] = [AP PAY Posted YN] WHERE [AP PAY ID] IN (SELECT [AP PAY ID]")
                    + kPaymentKey + QLatin1Char(')'),
                key);
    } else {
        // The read takes the row lock itself and leaves no new version of the row behind.
        read += QStringLiteral(" FOR UPDATE");
    }
    // Read after the lock on SQLite and with it otherwise, so the flags the callers test stay true
    // until their transaction ends. Reading first and locking later would let another desk post in
    // between.
    const QList<QSqlRecord> rows = db.rows(read, key);
    if (const Found f = foundOf(rows, vendorId, checkNo, bankAccount); !f)
        throw Refused(f.refusal);
    return paymentOf(rows.first());
}

QDate postingDate(Database& db, const CompanySettings& company, const VendorPayment& p, Notices& notices)
{
    // An empty answer means the period takes the entry. Notices gathered on the way land in the
    // caller's list, so they are still shown when the posting is refused afterwards.
    const QDate date = PaymentPosting::LedgerDate(company, p.date);
    if (const QString why = PaymentPosting::PeriodRefusal(db, date, LedgerMessages::kClosedPeriod, notices); !why.isEmpty())
        throw Refused(why, kPostTitle);
    return date;
}

QString requiredAccount(const QString& account, const QString& what)
{
    // The callers ask for the discount account only when there is a discount, so a company without
    // one can still post plain payments.
    if (account.isEmpty())
        throw Refused(QStringLiteral("No %1 account is set in the purchase setup. Nothing was posted.").arg(what));
    return account;
}

std::optional<QString> vendorName(Database& db, const QString& vendorId)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT [AP VEN Name] FROM [AP Vendor] WHERE LOWER([AP VEN ID]) = LOWER(?)"),
                                     {vendorId});
    // No vendor and a vendor without a name are different answers: PostPayments refuses the first
    // and accepts the second.
    if (r.isEmpty())
        return std::nullopt;
    return text(r.value(0));
}

// Posts the entry and, when the ledger took it, commits the whole posting.
PaymentOutcome postEntry(Database& db, Transaction& tx, const GLPosting& entry, const GLPosting::Header& header, const QDate& date,
                         int paymentId, const Notices& notices)
{
    // A refusal or failure of the ledger rolls the whole posting back, so it needs no savepoint of its own.
    const GLPosting::Outcome posted = entry.postInCallersTransaction(db, header, date);
    // By now the flags, documents and statistics have been written; the throw is what takes them
    // back when the ledger refuses.
    if (!posted)
        throw Refused(posted.message.isEmpty() ? QStringLiteral("An error occurred writing GL Transaction!") : posted.message, kPostTitle);
    // The one commit of a posting or a void, and its last step. Inside VoidAndReissue it ends only
    // the inner level, and the outer commit still decides.
    tx.commit();
    PaymentOutcome ok;
    ok.ok = true;
    ok.notices = notices;
    ok.entryNo = posted.entryNo;
    ok.paymentId = paymentId;
    return ok;
}

PaymentOutcome refusal(Notices notices, const QString& message, const QString& title)
{
    PaymentOutcome o;
    o.notices = std::move(notices);
    // An empty message adds nothing, yet the notices collected before the refusal are still
    // returned.
    if (!message.isEmpty())
        o.notices.add(message, title, Notice::Severity::Warning);
    return o;
}

// Runs a routine's body; a refusal or failure has rolled its transaction back (the Transaction of the
// body ends with it) and is logged once that has happened, on the routine's own connection.
// `posting`: the routine posts, and a failure of the surroundings says that nothing was posted.
template <class Body> PaymentOutcome guarded(Database& db, const QString& procName, Notices& notices, Body&& body, bool posting = false)
{
    const ErrorLog::Connection logOn(db);
    // The order of the handlers matters: Refused derives from std::exception and must be caught
    // before it, or a plain refusal would be logged and reported as a database failure.
    try {
        return body();
    } catch (const Refused& r) {
        return refusal(notices, r.message, r.heading);
    } catch (const VendorStatistics::OutOfRange&) {
        return refusal(notices, LedgerMessages::kAmountOutOfRange, QStringLiteral("Error"));
    } catch (const DbError& e) {
        // Refusals by a rule are not logged, failures are. By this point the body's stack is gone
        // and its transaction rolled back.
        ErrorLog::record(kLabel, procName, e, true);
        const QString told = posting ? e.postingText() : e.text();
        // A unique violation is told in the ledger's wording for a duplicate and without a
        // heading; other failures carry the database's own text.
        PaymentOutcome o = refusal(notices, e.kind() == DbError::Kind::UniqueViolation ? LedgerMessages::kDuplicate : told,
                                   e.kind() == DbError::Kind::UniqueViolation ? QString() : QStringLiteral("Error"));
        o.databaseError = true;
        return o;
    } catch (const std::exception& e) {
        ErrorLog::record(kLabel, procName, e, true);
        PaymentOutcome o = refusal(notices, QString::fromUtf8(e.what()), QStringLiteral("Error"));
        // Also set for failures that did not come from the database, so a caller can tell a
        // breakdown from a refusal, which leaves the flag untouched.
        o.databaseError = true;
        return o;
    }
}

} // namespace

// A read without a lock, fit for showing. What it returns may be out of date by the time of a
// posting, which is why the posting routines read again through holdPayment.
std::optional<VendorPayment> ReadPayment(Database& db, int paymentId)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT %1 FROM [AP Payment Header] WHERE [AP PAY ID] = ?").arg(kPaymentColumns),
                                     {paymentId});
    if (r.isEmpty())
        return std::nullopt;
    return paymentOf(r);
}

// Wider than FindPayment: it covers every bank account and ignores the case of the check number,
// and returns all matches in key order.
QList<VendorPayment> PaymentsOf(Database& db, const QString& vendorId, const QString& checkNo)
{
    QList<VendorPayment> out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT %1 FROM [AP Payment Header] WHERE LOWER([AP PAY Vendor No]) = LOWER(?) "
                                                      "AND LOWER([AP PAY Check No]) = LOWER(?) ORDER BY [AP PAY ID]")
                                           .arg(kPaymentColumns),
                                       {vendorId, checkNo}))
        out << paymentOf(r);
    return out;
}

// Uses the same condition as holdPayment, so the payment found here is the one PostPayments and
// PostVoid will address, or is refused for the same reason.
Found FindPayment(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount)
{
    return foundOf(db.rows(QStringLiteral("SELECT [AP PAY ID]") + kPaymentKey, {vendorId, checkNo, bankAccount}), vendorId, checkNo,
                   bankAccount);
}

int SavePayment(Database& db, VendorPayment& p)
{
    // Key 0 marks a new payment. It is stored unposted, not void and not cleared whatever the
    // flags in p say, and p receives the key so that the next save updates it instead of inserting
    // a second one.
    if (p.id == 0) {
        p.id = db.insertReturning(
                     QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], "
                                    "[AP PAY Transaction Date], [AP PAY Type], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Class], "
                                    "[AP PAY Status], [AP PAY Notes], [AP PAY Posted YN], [AP PAY Void], [AP PAY Credit YN], "
                                    "[AP PAY Recurring YN], [AP PAY Cleared], [AP PAY Reconciled]) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 0, 0) RETURNING [AP PAY ID]"),
                     {p.vendorId, p.checkNo, p.bankAccount, dateOrNull(p.date), p.type, p.amount.toVariant(), p.unapplied.toVariant(),
                      p.payClass, p.status.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(p.status), p.notes,
                      p.recurring ? 1 : 0})
                   .toInt();
        return p.id;
    }
    // Vendor, check number, type and status are not rewritten for a stored payment. The condition
    // tests the flags in the statement itself, so a payment posted a moment ago keeps its amount,
    // date and bank account.
    const int n = db.exec(QStringLiteral(
                              "UPDATE [AP Payment Header] SET [AP PAY Transaction Date] = ?, [AP PAY Amount] = ?, "
                              "[AP PAY UnApplied Amount] = ?, [AP PAY Bank Account] = ?, [AP PAY Class] = ?, [AP PAY Notes] = ?, "
                              "[AP PAY Recurring YN] = ? WHERE [AP PAY ID] = ? AND COALESCE([AP PAY Posted YN], 0) = 0 "
                              "AND COALESCE([AP PAY Void], 0) = 0"),
                          {dateOrNull(p.date), p.amount.toVariant(), p.unapplied.toVariant(), p.bankAccount, p.payClass, p.notes,
                           p.recurring ? 1 : 0, p.id});
    // No row matched, so the payment is posted or void, or gone. Notes and the recurring mark do
    // not touch the books and may still change; the key is returned either way.
    if (n == 0)
        db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Notes] = ?, [AP PAY Recurring YN] = ? WHERE [AP PAY ID] = ?"),
                {p.notes, p.recurring ? 1 : 0, p.id});
    return p.id;
}

QList<Application> ApplicationsOf(Database& db, int paymentId)
{
    return PaymentPosting::ReadApplications(db, payments(), paymentId);
}

PayFromAccount PayFromAccountOf(Database& db, const QString& bankAccount)
{
    PayFromAccount out;
    const std::optional<Money> balance = AccountBalances::balanceOf(db, bankAccount.trimmed());
    // An account without a balance ends here. One that exists but may not pay still gets its
    // balance below, together with the reason.
    if (!balance) {
        out.refusal = QStringLiteral("Not a valid GL Account!");
        return out;
    }
    out.refusal = PaymentPosting::CashAccountRefusal(db, bankAccount);
    out.balance = *balance;
    return out;
}

QString PaymentPeriodRefusal(Database& db, const QDate& paymentDate, Notices& notices)
{
    // Derives the ledger date the way postingDate does, so a window can hear about a closed period
    // before the posting is tried.
    return PaymentPosting::PeriodRefusal(db, PaymentPosting::LedgerDate(CompanySettings::readOrEmpty(db), paymentDate),
                                         LedgerMessages::kClosedPeriod, notices);
}

Money GetAPInvoiceDiscount(Database& db, int documentNo, const QVariant& paymentDate)
{
    const QSqlRecord d = db.recordOf(QStringLiteral("SELECT [AP PO Date], [AP PO Payment Terms], [AP PO Total Amount] FROM [AP Purchase] "
                                                    "WHERE [AP PO Document No] = ?"),
                                     {documentNo});
    // Without a document or without terms there is nothing to reckon from, so the discount is
    // zero.
    if (d.isEmpty() || d.isNull(1) || text(d.value(1)).trimmed().isEmpty())
        return Money();
    // An unreadable or missing payment date counts as today. The discount is then reckoned on the
    // document's total amount, not on what is still open.
    const QDate paid = FiscalPeriods::readDate(paymentDate).value_or(Clock::today());
    return EarlyPaymentDiscount::of(db, text(d.value(1)), DbValue::toDate(d.value(0)), Money::fromStored(d.value(2)), paid);
}

PaymentOutcome PostPayments(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount,
                            const QList<Application>& applications, const CompanySettings* settings, bool takeCheckNumber)
{
    // Lives outside the body so that guarded can still return what was noted before a refusal.
    Notices notices;
    return guarded(
        db, QStringLiteral("PostPayments"), notices,
        [&]() -> PaymentOutcome {
            // A caller posting several payments can hand in settings it has read; otherwise they
            // are read here.
            const CompanySettings company = settings ? *settings : CompanySettings::readOrEmpty(db);
            Transaction tx(db, Transaction::Mode::Immediate);
            // Holds the row first; each test below then speaks of the payment as it will be
            // posted, not as a window last showed it.
            const VendorPayment p = holdPayment(db, vendorId, checkNo, bankAccount);
            // Tested before the posted flag because voiding an unposted check sets both: in the
            // other order a void check would be reported as posted.
            if (p.isVoid)
                throw Refused(QStringLiteral("Check %1 is void; a void check is not posted.").arg(p.checkNo));
            if (p.posted)
                throw Refused(QStringLiteral("Check %1 is posted already.").arg(p.checkNo));
            if (p.type == QLatin1String("Credit Memo"))
                throw Refused(QStringLiteral("A credit memo is not posted as a payment."));
            if (p.amount <= Money())
                throw Refused(QStringLiteral("Nothing to pay!"));
            if (const QString why = PaymentPosting::CashAccountRefusal(db, p.bankAccount); !why.isEmpty())
                throw Refused(why);
            const QDate date = postingDate(db, company, p, notices);

            QList<Application> apps;
            // A negative figure refuses the whole payment. Documents with neither amount nor
            // discount are dropped, while one settled by a discount alone is kept.
            for (const Application& a : applications) {
                if (a.applied < Money() || a.discount < Money())
                    throw Refused(QStringLiteral("The applied amount and discount of a document cannot be negative."));
                if (a.applied > Money() || a.discount > Money())
                    apps << a;
            }
            // Discounts are left out of this limit, since they are not paid from the check: a
            // payment of 500 may apply 480 and grant 40 in discounts besides.
            const Money applied = sumApplied(apps);
            if (applied > p.amount)
                throw Refused(QStringLiteral("The applied amounts come to %1, more than the payment amount of %2.")
                                  .arg(applied.toCurrencyString(), p.amount.toCurrencyString()));
            const Money discounts = sumDiscounts(apps);
            const QString payables = requiredAccount(company.purchaseAPAcct(), QStringLiteral("payables (AP)"));
            // Stays empty without discounts, and a missing setting then does no harm.
            const QString discount = discounts > Money()
                                         ? requiredAccount(company.purchaseDiscountAcct(), QStringLiteral("purchase discount"))
                                         : QString();
            // The last test before anything is written; the name also goes into the ledger entry's
            // header.
            const std::optional<QString> name = vendorName(db, p.vendorId);
            if (!name)
                throw Refused(
                    QStringLiteral("The vendor \"%1\" of this payment is not in the vendor list. Nothing was posted.").arg(p.vendorId));

            // The claim comes first: a second posting of the same payment waits here and then finds it posted.
            if (db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Posted YN] = 1, [AP PAY Status] = 'Posted', "
                                       "[AP PAY UnApplied Amount] = ? WHERE [AP PAY ID] = ? AND COALESCE([AP PAY Posted YN], 0) = 0 "
                                       "AND COALESCE([AP PAY Void], 0) = 0"),
                        {(p.amount - applied).toVariant(), p.id})
                != 1)
                throw Refused(QStringLiteral("Check %1 is posted already.").arg(p.checkNo));
            // With +1 the amounts are applied to the documents, with -1 voidPayment gives them
            // back. A document that was changed or paid meanwhile calls refuse, which ends the
            // posting.
            PaymentPosting::MoveDocuments(db, payments(), p.vendorId, apps, +1, refuse);
            // The stored applications become exactly those posted. A later void reads them back
            // from the table, so they must match what moved the documents.
            PaymentPosting::ReplaceApplications(db, payments(), p.id, apps);
            // Payables fall by the whole debit: the amount and the discounts the vendor granted.
            VendorStatistics::apply(db, p.vendorId, p.date, VendorStatistics::Change{Money(), 0, p.amount, 1, -(p.amount + discounts)});
            // Part of the same transaction: if the ledger refuses below, the bank's next number
            // goes back as well.
            if (takeCheckNumber)
                CheckNumbers::Advance(db, p.bankAccount, p.checkNo);

            // The bank account is part of the ledger number because two banks can use the same
            // check number: check 1042 on account 10100 gives "1042-10100".
            GLPosting::Header header = LedgerSources::CashPayment.header(p.checkNo + QLatin1Char('-') + p.bankAccount, *name,
                                                                         LedgerSources::CashPayment.prefix + p.checkNo);
            header.source = header.description;
            const PaymentPosting::Accounts accounts{p.bankAccount, payables, discount, {}};
            // For an amount of 500 with 480 applied and 10 in discounts, 20 stays unapplied, the
            // bank is credited 500 and the discount account 10, and payables are debited 510. That
            // is the figure the vendor's statistics were lowered by above.
            return postEntry(db, tx, PaymentPosting::StageLines(payments(), accounts, apps, p.amount - applied, false), header, date, p.id,
                             notices);
        },
        true);
}

namespace {

// The void of a posted payment in a transaction of its own (a savepoint of the caller's); a refusal
// throws Refused and a failure DbError, so that only the outermost routine logs, once every
// transaction it opened has ended.
PaymentOutcome voidPayment(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount, Notices& notices)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    Transaction tx(db, Transaction::Mode::Immediate);
    const VendorPayment p = holdPayment(db, vendorId, checkNo, bankAccount);
    // The three tests go from type to flags. Void comes before posted because a void payment
    // carries both flags and would otherwise pass as posted.
    if (p.type == QLatin1String("Credit Memo"))
        throw Refused(QStringLiteral("Can't void a credit memo!"));
    if (p.isVoid)
        throw Refused(QStringLiteral("Check %1 is void already.").arg(p.checkNo), QStringLiteral("Information"));
    if (!p.posted)
        throw Refused(QStringLiteral("This is not a posted transaction"), QStringLiteral("Information"));
    // Starts from the payment's own date, as the posting did, so a void is refused once that
    // ledger date falls in a closed period.
    const QDate date = postingDate(db, company, p, notices);
    // Taken from the table rather than from the caller, so that the void gives back what the
    // posting recorded.
    const QList<Application> apps = ApplicationsOf(db, p.id);
    const Money applied = sumApplied(apps);
    // The rest, amount minus applied, is staged below as the unapplied part and must not be
    // negative.
    if (applied > p.amount)
        throw Refused(QStringLiteral("The payment's applications come to more than its amount; it cannot be reversed."));
    const Money discounts = sumDiscounts(apps);
    const QString payables = requiredAccount(company.purchaseAPAcct(), QStringLiteral("payables (AP)"));
    const QString discount = discounts > Money() ? requiredAccount(company.purchaseDiscountAcct(), QStringLiteral("purchase discount"))
                                                 : QString();

    // A void check settles nothing: its cleared mark goes with it.
    if (db.exec(QStringLiteral(
                    "UPDATE [AP Payment Header] SET [AP PAY Void] = 1, [AP PAY Posted YN] = 1, [AP PAY Cleared] = 0 WHERE [AP PAY ID] = ? "
                    "AND [AP PAY Posted YN] = 1 AND COALESCE([AP PAY Void], 0) = 0"),
                {p.id})
        != 1)
        throw Refused(QStringLiteral("Check %1 is void already.").arg(p.checkNo), QStringLiteral("Information"));
    // Leaves out rows with no amount and no discount, as PostPayments does, so that MoveDocuments
    // is not asked about documents that got nothing.
    QList<Application> given;
    for (const Application& a : apps)
        if (a.applied > Money() || a.discount > Money())
            given << a;
    // The documents get their amounts back, but the cross reference rows stay under the void
    // payment. VoidAndReissue depends on that when it moves them to the new check.
    PaymentPosting::MoveDocuments(db, payments(), p.vendorId, given, -1, refuse);
    // The exact opposite of the posting: for 500 with 10 in discounts, paid falls by 500, the
    // count by one, and payables rise by 510. Change one side and the other must follow.
    VendorStatistics::apply(db, p.vendorId, p.date, VendorStatistics::Change{Money(), 0, -p.amount, -1, p.amount + discounts});

    // Unlike a posting, a void goes ahead when the vendor's record is gone; the entry then says
    // "Unknown". The description is built from the same prefix and number as the payment's.
    const GLPosting::Header header = LedgerSources::VoidVendorCheck.header(p.checkNo,
                                                                           vendorName(db, p.vendorId).value_or(QStringLiteral("Unknown")),
                                                                           LedgerSources::CashPayment.prefix + p.checkNo);
    const PaymentPosting::Accounts accounts{p.bankAccount, payables, discount, {}};
    // Accounts and amounts are put together as in PostPayments; the last argument, true here,
    // marks the void.
    return postEntry(db, tx, PaymentPosting::StageLines(payments(), accounts, apps, p.amount - applied, true), header, date, p.id, notices);
}

} // namespace

PaymentOutcome PostVoid(Database& db, const QString& vendorId, const QString& checkNo, const QString& bankAccount)
{
    Notices notices;
    // Leaves `posting` at its default, so a database failure is told with its plain text and not
    // with the wording meant for postings.
    return guarded(db, QStringLiteral("PostVoid"), notices,
                   [&]() -> PaymentOutcome { return voidPayment(db, vendorId, checkNo, bankAccount, notices); });
}

// Copies a payment under a new check number without posting it. `ask` supplies the number; without
// it the number after the highest of the bank is taken. A payment that is not found or an empty
// number returns a result that is not ok and has no notice, so the caller has to explain it.
Reissue RecurCashPayment(Database& db, int paymentId, const std::function<std::optional<QString>()>& ask)
{
    const ErrorLog::Connection logOn(db);
    Reissue out;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        const QSqlRecord source = db.recordOf(QStringLiteral("SELECT * FROM [AP Payment Header] WHERE [AP PAY ID] = ?"), {paymentId});
        if (source.isEmpty())
            return out;
        const QString bank = text(source.value(QStringLiteral("AP PAY Bank Account")));
        QString number;
        if (ask) {
            // No answer, an empty one and a blank one are treated alike: the user gave no number.
            number = ask().value_or(QString()).trimmed();
        } else {
            number = CheckNumbers::AfterHighest(db, bank);
        }
        if (number.isEmpty())
            return out;
        // Tested inside the transaction, before the first write, so returning here leaves nothing
        // behind.
        if (CheckNumbers::IsSpent(db, bank, number)) {
            out.notices.add(QStringLiteral("The value is already in used!"), QStringLiteral("Error"), Notice::Severity::Critical);
            return out;
        }
        // Every column is copied as it stands, but the copy is a new check: unposted and open.
        const QHash<QString, QVariant> fresh{
            {QStringLiteral("ap pay check no"), number},
            {QStringLiteral("ap pay transaction date"), Clock::today()},
            {QStringLiteral("ap pay status"), QStringLiteral("Open")},
            {QStringLiteral("ap pay posted yn"), 0},
            {QStringLiteral("ap pay void"), 0},
            {QStringLiteral("ap pay recurring yn"), 0},
            {QStringLiteral("ap pay cleared"), 0},
            {QStringLiteral("ap pay reconciled"), 0},
        };
        QStringList columns, marks;
        QVariantList values;
        // The column list comes from the database, so columns this code does not name are copied
        // too.
        for (const ColumnInfo& c : db.columns(QStringLiteral("AP Payment Header"))) {
            // The keys of `fresh` are in lower case; without this a differently written column
            // name would miss its new value, and the copy would keep the old flag.
            const QString key = c.name.toLower();
            // Left out so that the database gives the copy a key of its own.
            if (key == QLatin1String("ap pay id"))
                continue;
            const QVariant v = fresh.contains(key) ? fresh.value(key) : source.value(c.name);
            // A null is left out, so the column's default applies if it has one.
            if (!fresh.contains(key) && v.isNull())
                continue;
            columns << QLatin1Char('[') + c.name + QLatin1Char(']');
            marks << QStringLiteral("?");
            values << v;
        }
        // Written in the same transaction as the copy, so the record of it and the copy stand or
        // fall together.
        db.exec(QStringLiteral(
                    "INSERT INTO [SYS Recurred] ([Document Type], [Document Number], [Reference], [Amount]) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("Cash Payment"), number, source.value(QStringLiteral("AP PAY Vendor No")),
                 Money::fromStored(source.value(QStringLiteral("AP PAY Amount"))).toVariant()});
        out.paymentId = db.insertReturning(QStringLiteral("INSERT INTO [AP Payment Header] (%1) VALUES (%2) RETURNING [AP PAY ID]")
                                               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                           values)
                            .toInt();
        out.checkNo = number;
        CheckNumbers::BuildRegister(db);
        tx.commit();
        // Set after the commit: a commit that throws must not leave a result that looks
        // successful.
        out.ok = true;
    } catch (const DbError& e) {
        ErrorLog::record(kLabel, QStringLiteral("RecurCashPayment"), e, true);
        // Starts from an empty result, because a key or number filled in before the failure
        // belongs to a row that was rolled back.
        out = Reissue();
        out.notices.add(e.kind() == DbError::Kind::UniqueViolation ? LedgerMessages::kDuplicate : e.text(), QStringLiteral("Error"),
                        Notice::Severity::Critical);
    }
    return out;
}

Reissue VoidAndReissue(Database& db, int paymentId)
{
    Reissue out;
    Notices notices;
    // Declared outside the body because the question for the new number and the warning below both
    // need the payment's bank account.
    std::optional<VendorPayment> p;
    const PaymentOutcome done = guarded(db, QStringLiteral("VoidAndReissue"), notices, [&]() -> PaymentOutcome {
        // Spans void, copy and the move of the applications. If the void is refused, or a
        // statement of this body fails, the payment is left as it was.
        Transaction tx(db, Transaction::Mode::Immediate);
        p = ReadPayment(db, paymentId);
        if (!p)
            throw Refused(QStringLiteral("The printed payment is no longer there."));
        // Joins this transaction and lets its refusals through to guarded here, so that a failure
        // is logged once and under this routine's name.
        PaymentOutcome voided = voidPayment(db, p->vendorId, p->checkNo, p->bankAccount, notices);
        // The copy takes the bank's next check number, as the check run would have printed it.
        // Two desks re-issuing at once do not both take one number.
        CheckNumbers::HoldBank(db, p->bankAccount);
        // The number is asked for after the bank is held, otherwise two desks could read the same
        // next number. RecurCashPayment turns its own database errors into notices, so a failed
        // copy comes back as a result, not as an exception.
        Reissue copy = RecurCashPayment(db, paymentId, [&] { return std::optional<QString>(CheckNumbers::Next(db, p->bankAccount)); });
        notices.add(copy.notices);
        if (copy) {
            // The void gave the documents back; the copy pays them when it is posted.
            db.exec(QStringLiteral(
                        "UPDATE [AP Payment Invoice Cross Reference] SET [AP CROSS Payment ID] = ? WHERE [AP CROSS Payment ID] = ?"),
                    {copy.paymentId, paymentId});
            out.paymentId = copy.paymentId;
            out.checkNo = copy.checkNo;
        } else {
            // The void is kept in this case: the commit below also runs without a copy, and the
            // notice tells the user what is left to do.
            notices.add(QStringLiteral("The check is void, but no new check number could be found for bank account %1: "
                                       "enter the payment again under a new check number.")
                            .arg(p->bankAccount),
                        QStringLiteral("Warning"), Notice::Severity::Warning);
        }
        tx.commit();
        // ok tells whether a new check exists, voided whether the old one is void; a void without
        // a copy gives false and true.
        out.ok = copy.ok;
        return voided;
    });
    // On success the void's and the copy's notices (a copy that found no number among them) are all in
    // the list; a refusal or failure answers with its own.
    out.notices = done.ok ? notices : done.notices;
    out.voided = done.ok;
    // The fields were filled inside the body and may name a copy that a failed commit has undone,
    // so they are cleared.
    if (!done) {
        out.ok = false;
        out.paymentId = 0;
        out.checkNo.clear();
    }
    return out;
}

namespace {

void voidUnposted(Database& db, int paymentId, Found& out)
{
    // Returning below without a commit drops the transaction, which has changed no row by then.
    Transaction tx(db, Transaction::Mode::Immediate);
    // The claim holds the row and tests it in one statement: a posting on another desk either came first
    // (nothing is voided) or waits and then finds the check void.
    if (db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Void] = 1, [AP PAY Posted YN] = 1, [AP PAY Status] = 'Posted', "
                               "[AP PAY UnApplied Amount] = 0 WHERE [AP PAY ID] = ? AND COALESCE([AP PAY Posted YN], 0) = 0 "
                               "AND COALESCE([AP PAY Void], 0) = 0 AND COALESCE([AP PAY Type], '') <> 'Credit Memo'"),
                {paymentId})
        != 1) {
        out.refusal = QStringLiteral("This check is posted or void already; nothing was changed.");
        return;
    }
    // An unposted payment has not yet moved its documents, as PostPayments does that, so its
    // applications are simply deleted. No amounts are given back and no ledger entry is written.
    db.exec(QStringLiteral("DELETE FROM [AP Payment Invoice Cross Reference] WHERE [AP CROSS Payment ID] = ?"), {paymentId});
    tx.commit();
    // Filled in after the commit, so a key in the result means that the void is stored.
    out.id = paymentId;
}

} // namespace

Found VoidUnpostedPayment(Database& db, int paymentId)
{
    const ErrorLog::Connection logOn(db);
    Found out;
    try {
        voidUnposted(db, paymentId, out);
    } catch (const DbError& e) {
        ErrorLog::record(kLabel, QStringLiteral("VoidUnpostedPayment"), e, true);
        // Drops whatever the attempt had set, so the answer carries the database's reason and no
        // key.
        out = Found();
        out.refusal = e.text();
    }
    return out;
}

} // namespace Purchasing_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/Sales_Module.h"

#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/EarlyPaymentDiscount.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"
#include "posting/Validation_Module.h"
#include "sales/engine/SalesPostingBuild.h"
#include "sales/engine/SalesPostingWrite.h"

#include <QDateTime>
#include <QSqlRecord>

namespace Sales_Module {

namespace {

using SalesPosting::Kind;

// Posts one sales document, given its number, to stock, customer and ledger. The four public Post
// functions share post(), which takes what differs by kind from the table in routineOf. In a
// single transaction it reads settings, periods and document, runs precheck, builds the plan,
// checks it and writes it, and commits only when the write is ok. A failure is carried out of that
// transaction as a Stop or a WriteResult and becomes notices and log rows only afterwards. Two
// smaller services stand beside this: a test of the default sales accounts and the early payment
// discount of an invoice.
const QString kLabel = QStringLiteral("Sales Module");
const QString kGLWriteError = QStringLiteral("An error occurred writing GL Transaction!");

// A default account that must be set, with the two halves of its message.
struct RequiredAccount {
    QString (CompanySettings::*account)() const; // a member, not a column name: no order of static setup to rely on
    QString first;
    QString second;
};

// Asked for both by the posting of a return and by CheckSalesGLAccounts.
const RequiredAccount kReturnAcct{&CompanySettings::salesReturnAcct,
                                  QStringLiteral("Field   [SYS Com Sales Return Acct]   in   the   table   [SYS Company]   is   empty."),
                                  QStringLiteral("Please,   set   [GL Sales Return]   in   Sales Setup")};
// This account, like the freight and COGS ones, is asked for by CheckSalesGLAccounts only; no
// routine in the table below requires it.
const RequiredAccount kDiscountAcct{&CompanySettings::salesDiscountAcct,
                                    QStringLiteral(
                                        "Field   [SYS Com Sales Discount Acct]   in   the   table   [SYS Company]   is   empty."),
                                    QStringLiteral("Please,   set   [GL Sales Discount]   in   Sales Setup")};
const RequiredAccount kFreightAcct{&CompanySettings::salesFreightAcct,
                                   QStringLiteral("Field   [SYS Com Sales Freight Acct]   in   the   table   [SYS Company]   is   empty."),
                                   QStringLiteral("Please,   set   [GL Sales Freight]   in   Sales Setup")};
const RequiredAccount kCogsAcct{&CompanySettings::salesCOGSAcct,
                                QStringLiteral("Field   [SYS Com Sales COGS Acct]   in   the   table   [SYS Company]   is   empty."),
                                QStringLiteral("Please,   set   [GL Sales COGS]   in   Sales Setup")};
// Required for posting a credit memo; CheckSalesGLAccounts does not test it.
const RequiredAccount kARAcct{&CompanySettings::salesARAcct,
                              QStringLiteral("Field   [SYS Com Sales AR Acct]   in   the   table   [SYS Company]   is   empty."),
                              QStringLiteral("Please,   set   [GL Sales AR Account]   in   Sales Setup")};

// The message of the first required account that is not set; empty when all are.
QString missingAccount(const CompanySettings& company, std::initializer_list<const RequiredAccount*> accounts)
{
    // The order of the list decides what is reported: with several accounts empty, the user hears
    // of the first and meets the next one on the following try.
    for (const RequiredAccount* a : accounts)
        if ((company.*(a->account))().isEmpty())
            return a->first + QStringLiteral("\n\n") + a->second;
    return {};
}

// Adds the notice but writes no log row. precheck hands the same text on in Stop::logged, so that
// it is logged after the transaction.
void tellMissingAccount(Outcome& out, const QString& message)
{
    out.notices.add(message, QString(), Notice::Severity::Warning);
}

// What differs from one kind of posting to another, so that post() needs no branch on the kind.
struct Routine {
    Kind kind;
    QString procName;
    QString title;     // of its refusals
    QStringList types; // the document types it posts
    QString typeName;
    // Null when the kind has no account to test before its plan, as for invoices and sales memos.
    const RequiredAccount* required;
};

const Routine& routineOf(Kind kind)
{
    static const Routine routines[] = {
        {Kind::Invoice,
         QStringLiteral("PostInvoice"),
         QStringLiteral("Post Invoice Error"),
         {QStringLiteral("Invoice"), QStringLiteral("Service Invoice")},
         QStringLiteral("Invoice"),
         nullptr},
        {Kind::SalesMemo,
         QStringLiteral("PostSalesMemo"),
         QStringLiteral("Post Invoice Error"),
         {QStringLiteral("Sales Memo")},
         QStringLiteral("Sales Memo"),
         nullptr},
        {Kind::CreditMemo,
         QStringLiteral("PostCreditMemo"),
         QStringLiteral("Post Invoice Error"),
         {QStringLiteral("Credit Memo")},
         QStringLiteral("Credit Memo"),
         &kARAcct},
        {Kind::Return,
         QStringLiteral("PostReturn"),
         QStringLiteral("Post Return Error"),
         {QStringLiteral("Return")},
         QStringLiteral("Return"),
         &kReturnAcct},
    };
    // The kind's number is the index, and the row's own kind field is not compared. The rows must
    // therefore stand in the order of Kind's values, counted from 0, and a new kind needs its row
    // in the matching place.
    return routines[int(kind)];
}

void logSilently(const Routine& r, const QString& text)
{
    ErrorLog::record(kLabel, r.procName, QDateTime::currentDateTime(), 0, text, true);
}

// Takes the outcome over with the notices gathered so far, such as a fiscal-end warning, and adds
// the refusal after them. It writes a log row, so post() calls it only once the transaction has
// ended.
Outcome refuse(Outcome out, const Routine& r, const QString& message)
{
    out.ok = false;
    out.notices.add(message, r.title, Notice::Severity::Warning);
    logSilently(r, message);
    return out;
}

Outcome databaseFailure(Outcome out, const Routine& r, const DbError& e, bool quiet)
{
    out.ok = false;
    if (e.isEnvironmental()) {
        // A full disk or a lost server is not the document's fault, and its text says that nothing was
        // written: it goes to the caller as it stands, to be said once, not turned into a posting error.
        Notices logged;
        // The notices go into a local list that is dropped, because the exception itself carries
        // the message to the caller.
        Utility_Module::LogError(kLabel, r.procName, e, true, logged);
        // Thrown from within a handler of post(), this is not caught by the std::exception handler
        // next to it, so it leaves the public Post function. Callers must be ready for a DbError
        // as well as a failed Outcome.
        throw e;
    }
    if (e.kind() == DbError::Kind::UniqueViolation) {
        // The duplicate message is added here, so the logging below is asked to be quiet whatever
        // the caller chose; otherwise the same failure could be told twice.
        out.notices.add(LedgerMessages::kDuplicate);
        Utility_Module::LogError(kLabel, r.procName, e, true, out.notices);
    } else {
        Utility_Module::LogError(kLabel, r.procName, e, quiet, out.notices);
    }
    return out;
}

QString notFound(int documentNumber)
{
    return QStringLiteral("Sales document # %1 was not found.").arg(documentNumber);
}

// Why a document may not be posted, found before anything is written.
struct Stop {
    // Each Stop fills one of the two texts. post() looks at this one first and turns to the other
    // when it is empty.
    QString refusal; // shown and logged
    QString logged;  // logged only: what was said is in the outcome's notices already
};

// The checks before the plan: the document, its type and posted flag, the required account and the
// period of the posting date. What is said on the way (the fiscal-end warning) goes into `out`.
std::optional<Stop> precheck(const Routine& r, const SalesPosting::Inputs* in, int documentNumber, const CompanySettings& company,
                             const std::optional<FiscalPeriods>& periods, Outcome& out)
{
    // A null pointer stands for a document that could not be read; the tests below rely on it
    // being there.
    if (!in)
        return Stop{notFound(documentNumber), {}};
    const SalesPosting::Document& doc = in->doc;
    // The stored type must match a listed name exactly, case included. The invoice routine accepts
    // two names, so a "Service Invoice" is posted as an invoice.
    if (!r.types.contains(doc.type))
        return Stop{
            QStringLiteral("Document %1 is of type \"%2\" and cannot be posted as \"%3\".").arg(doc.extNumber, doc.type, r.typeName), {}};
    if (doc.posted)
        return Stop{LedgerMessages::kDuplicatePosting, {}};
    if (r.required) {
        if (const QString why = missingAccount(company, {r.required}); !why.isEmpty()) {
            tellMissingAccount(out, why);
            // The refusal stays empty because the notice was added just above; filling it would
            // show the message a second time.
            return Stop{{}, why};
        }
    }
    // An invalid posting date is passed as a null QVariant, not as an invalid QDate inside one.
    const Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(periods, in->postingDate.isValid()
                                                                                             ? QVariant(in->postingDate)
                                                                                             : QVariant());
    // Added before the result is tested, so that a warning reaches the user when the posting goes
    // on, and the reason when it does not.
    out.notices.add(period.notices);
    if (!period.ok)
        return Stop{{}, QStringLiteral("No fiscal period for the posting date of document %1.").arg(doc.extNumber)};
    // A period that was found but is closed adds no text of its own here, so this Stop carries a
    // refusal to be shown.
    if (period.closed == -1)
        return Stop{LedgerMessages::kClosedPeriod, {}};
    return std::nullopt;
}

Outcome post(Database& db, Kind kind, int documentNumber, bool quiet)
{
    const Routine& r = routineOf(kind);
    // Declared outside the try block so that it still exists in the catch handlers, which write to
    // the log too.
    const ErrorLog::Connection logOn(db);
    Outcome out;
    try {
        // This and the write result are declared outside the inner block because they are read
        // after the transaction has ended.
        std::optional<Stop> stop;
        SalesPosting::WriteResult written;
        {
            // Everything is read in the transaction, once: the company row (settings and periods), the
            // document and what it names, the items held. The plan is made of what is stored now.
            Transaction tx(db, Transaction::Mode::Immediate);
            // Comes before the company row is read, since the periods are made from that row and
            // must not change between this reading and the write.
            FiscalPeriods::hold(db);
            const std::optional<CompanySettings> companyRow = CompanySettings::read(db);
            // Without a company row the settings are default ones and there are no periods;
            // precheck still runs and gets both as they are.
            const CompanySettings company = companyRow.value_or(CompanySettings());
            const std::optional<FiscalPeriods> periods = companyRow ? std::optional<FiscalPeriods>(FiscalPeriods::of(*companyRow))
                                                                    : std::nullopt;
            const std::optional<SalesPosting::Inputs> in = SalesPosting::readPosting(db, kind, documentNumber, company);
            stop = precheck(r, in ? &*in : nullptr, documentNumber, company, periods, out);
            if (!stop) {
                // The result holds either a text, the reason no plan could be made, or the plan
                // itself.
                auto built = SalesPosting::buildPlan(*in);
                if (const QString* why = std::get_if<QString>(&built)) {
                    stop = Stop{*why, {}};
                } else {
                    const SalesPosting::Plan& plan = std::get<SalesPosting::Plan>(built);
                    // Must stay before writePlan: it only reads, so a plan that fails here has
                    // written nothing.
                    if (const QString why = SalesPosting::checkPlan(db, plan); !why.isEmpty()) {
                        stop = Stop{why, {}};
                    } else {
                        written = SalesPosting::writePlan(db, plan, periods ? &*periods : nullptr);
                        // When the write is not ok the block ends without a commit, and what
                        // writePlan had already written is rolled back.
                        if (written.ok)
                            tx.commit();
                    }
                }
            }
        }
        // Logged once the transaction is over: a refusal's rollback does not take its log row back.
        if (stop) {
            if (!stop->refusal.isEmpty())
                return refuse(std::move(out), r, stop->refusal);
            logSilently(r, stop->logged);
            return out;
        }
        if (written.ok) {
            // The one place where post() reports success, reached only after the commit.
            out.ok = true;
            return out;
        }
        // A refusal from a step other than the ledger entry is shown under the routine's own
        // title, like those found before the plan.
        if (!written.fromLedger)
            return refuse(std::move(out), r, written.message);
        // Here the ledger reported a database failure as a result, not as an exception, so it is
        // logged the way databaseFailure does it. A duplicate gets its notice first and is then
        // logged quietly.
        if (written.databaseError) {
            const bool duplicate = written.message == LedgerMessages::kDuplicate;
            if (duplicate)
                out.notices.add(LedgerMessages::kDuplicate);
            Utility_Module::LogError(kLabel, r.procName, QDateTime::currentDateTime(), 0, written.message, quiet || duplicate, out.notices);
            return out;
        }
        // The ledger refused the entry itself. The user gets its reason and then the general
        // message; only the reason goes to the log.
        out.notices.add(written.message, QStringLiteral("Error"), Notice::Severity::Critical);
        out.notices.add(kGLWriteError, QStringLiteral("Error"));
        logSilently(r, written.message);
        return out;
    } catch (const DbError& e) {
        // The transaction object is already destroyed when a handler runs, so the log row written
        // here is not rolled back with the posting.
        return databaseFailure(std::move(out), r, e, quiet);
    } catch (const std::exception& e) {
        out.ok = false;
        Utility_Module::LogError(kLabel, r.procName, e, quiet, out.notices);
        return out;
    }
}

} // namespace

Outcome PostInvoice(Database& db, int documentNumber, bool quiet)
{
    return post(db, Kind::Invoice, documentNumber, quiet);
}

Outcome PostSalesMemo(Database& db, int documentNumber, bool quiet)
{
    return post(db, Kind::SalesMemo, documentNumber, quiet);
}

// Refused before a plan is made when the company has no sales AR account.
Outcome PostCreditMemo(Database& db, int documentNumber, bool quiet)
{
    return post(db, Kind::CreditMemo, documentNumber, quiet);
}

// Refused before a plan is made when the company has no sales return account.
Outcome PostReturn(Database& db, int documentNumber, bool quiet)
{
    return post(db, Kind::Return, documentNumber, quiet);
}

Outcome CheckSalesGLAccounts(Database& db, bool checkCOGS)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    // The accounts are tested in the order listed, so the COGS account is reported only when the
    // other three are set.
    const QString why = checkCOGS ? missingAccount(company, {&kReturnAcct, &kDiscountAcct, &kFreightAcct, &kCogsAcct})
                                  : missingAccount(company, {&kReturnAcct, &kDiscountAcct, &kFreightAcct});
    Outcome out(why.isEmpty());
    if (!out)
        tellMissingAccount(out, why);
    return out;
}

Money GetARInvoiceDiscount(Database& db, int documentNumber, const QVariant& paymentDate)
{
    const std::optional<SalesPosting::Document> doc = SalesPosting::readDocument(db, documentNumber);
    // A missing document, or one without a valid date to count the terms from, earns no discount;
    // this is not reported as an error.
    if (!doc || !doc->date.isValid())
        return Money();
    // A payment date that is missing or cannot be read counts as today.
    const QDate paid = FiscalPeriods::readDate(paymentDate).value_or(Clock::today());
    // A document without terms looks for terms described "0", as the system always has.
    const QString terms = doc->paymentTermsNull ? QStringLiteral("0") : doc->paymentTerms;
    return EarlyPaymentDiscount::of(db, terms, doc->date, doc->total, paid);
}

// Works on the current company database. The unnamed flag is accepted and has no effect.
Money GetARInvoiceDiscount(int documentNumber, const QVariant& paymentDate, bool)
{
    return GetARInvoiceDiscount(CompanyDb::db(), documentNumber, paymentDate);
}

} // namespace Sales_Module

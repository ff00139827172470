// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/Purchasing_Module.h"

#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/DocumentPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/Utility_Module.h"
#include "posting/Validation_Module.h"
#include "purchasing/engine/PurchasePosting.h"

#include <QDateTime>
#include <algorithm>

namespace Purchasing_Module {

namespace {

// Posts receivings, credit memos, vouchers and RMAs to the ledger, and checks that the default
// purchase accounts are set. The public functions all lead to postDocument, which runs attempt and
// turns exceptions into an Outcome. Inside one transaction attempt reads the document, applies the
// rules, has a plan built from the stored data and writes it; only a complete write is committed.
// Text for the error log travels back in Attempt and is recorded after the transaction has ended.
const QString kLabel = QStringLiteral("Purchase Module");
const QString kTitle = QStringLiteral("Post Invoice Error");
const QString kGLWriteError = QStringLiteral("An error occurred writing GL Transaction!");

// Ties a kind to the procedure name used in the error log and to the type text stored with the
// document.
struct Routine {
    Kind kind;
    QString procName;
    QString type;
};

// The table is indexed by the enum's value, so its entries must stand in the order of Kind's
// values; a new kind needs its row at the matching place.
const Routine& routineOf(Kind kind)
{
    static const Routine routines[] = {
        {Kind::Receiving, QStringLiteral("PostReceiving"), QStringLiteral("Receiving")},
        {Kind::CreditMemo, QStringLiteral("PostPOCreditMemo"), QStringLiteral("Credit Memo")},
        {Kind::Voucher, QStringLiteral("PostVoucher"), QStringLiteral("Voucher")},
        {Kind::RMA, QStringLiteral("PostRMA"), QStringLiteral("RMA")},
    };
    return routines[int(kind)];
}

// What a posting attempt answers, and what it leaves for the error log once its transaction has ended
// (a log row written inside it would be taken back with it).
struct Attempt {
    Outcome out;
    QString logText;
};

// A refusal by a rule: the reason, to be shown by the caller. Only failures are logged.
Attempt refusal(Outcome out, const QString& message, const QString& title = kTitle, Notice::Severity icon = Notice::Severity::Warning)
{
    // The outcome is taken as it stands, so notices gathered earlier, such as those of the period
    // check, stay ahead of the reason. The empty log text is what keeps a refusal out of the error
    // log.
    out.posted = false;
    out.notices.add(message, title, icon);
    return Attempt{std::move(out), {}};
}

// Called from the handlers of postDocument, when attempt has been left and its transaction is
// over, so the log row is not taken back with it. A duplicate is told even to a quiet caller; for
// other errors a quiet caller has only the databaseError flag to go by.
Outcome databaseFailure(const Routine& r, Outcome out, const std::exception& e, const QString& text, bool duplicate, bool quiet)
{
    out.posted = false;
    out.databaseError = true;
    ErrorLog::record(kLabel, r.procName, e, true);
    if (duplicate)
        out.notices.add(LedgerMessages::kDuplicate);
    else if (!quiet)
        out.notices.add(QStringLiteral("The following unexpected error has occurred:\n") + text
                            + QStringLiteral("\n\nPlease check data and setup parameters."),
                        QStringLiteral("Error"), Notice::Severity::Critical);
    return out;
}

QString notFound(int documentNumber)
{
    return QStringLiteral("Purchase document # %1 was not found.").arg(documentNumber);
}

// The checks run from the document itself to the period, the vendor, the ledger and the planned
// lines, and the first that fails ends the attempt. Each return before the commit leaves the books
// unchanged.
Attempt attempt(Database& db, Kind kind, int documentNumber, bool quiet)
{
    const Routine& r = routineOf(kind);
    Outcome out;
    {
        const CompanySettings company = CompanySettings::readOrEmpty(db);
        Transaction tx(db, Transaction::Mode::Immediate);
        // Read under the transaction, the document's row held: the plan is made of what is stored now.
        const std::optional<PurchasePosting::Document> doc = PurchasePosting::readDocument(db, documentNumber);
        if (!doc)
            return refusal(out, notFound(documentNumber));
        // The number alone does not say what a document is, so a receiving's number handed to
        // PostVoucher is stopped here and not posted under another kind's rules.
        if (doc->type != r.type)
            return refusal(out, QStringLiteral("Document %1 is of type \"%2\" and cannot be posted as \"%3\".")
                                    .arg(doc->extNumber, doc->type, r.type));
        if (doc->posted)
            return refusal(out, LedgerMessages::kDuplicatePosting);

        const QDate postingDate = PurchasePosting::postingDateOf(company, *doc);
        // A date that is not valid is passed on as a null value, which leaves the judgement to the
        // period check.
        Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db,
                                                                              postingDate.isValid() ? QVariant(postingDate) : QVariant());
        // Added before the result is tested, so the period's notices reach the caller whether or
        // not the posting goes on.
        out.notices.add(period.notices);
        // Unlike the refusals around it, this one carries log text and is therefore recorded.
        if (!period.ok)
            return Attempt{out, QStringLiteral("No fiscal period for the posting date of document %1.").arg(doc->extNumber)};
        if (period.closed == -1)
            return refusal(out, LedgerMessages::kClosedPeriod);
        // A receiving is not posted into the beginning balance; the other kinds are.
        if (kind == Kind::Receiving && period.period == 0)
            return refusal(out,
                           QStringLiteral("The transaction date %1 is not within the Accounting Periods")
                               .arg(postingDate.toString(QStringLiteral("MM/dd/yyyy"))),
                           QStringLiteral("Error"), Notice::Severity::Critical);

        const std::optional<PurchasePosting::Vendor> vendor = PurchasePosting::readVendor(db, doc->vendorId);
        if (!vendor)
            return refusal(out, doc->vendorId.isEmpty() ? QStringLiteral("Document %1 has no vendor.").arg(doc->extNumber)
                                                        : QStringLiteral("The vendor \"%1\" of document %2 is not in the vendor list.")
                                                              .arg(doc->vendorId, doc->extNumber));

        const GLPosting::Header header = LedgerSources::Voucher.header(doc->extNumber);
        // Another voucher of the same number posting at this moment (another vendor's, say) finishes
        // first, and its entry is then seen here.
        if (kind == Kind::Voucher)
            RowHold::holdName(db, QStringLiteral("GL TRANS Document #"), header.documentNo);
        if (kind == Kind::Voucher
            && db.scalar(QStringLiteral("SELECT 1 FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"), {header.documentNo}).isValid())
            return refusal(out, QStringLiteral("The ledger already holds an entry \"%1\": a voucher of this number was "
                                               "posted before. Give the voucher another number to post it.")
                                    .arg(header.documentNo));

        // readInputs does the reading and buildPlan works from its result without a database
        // handle. The answer is either a plan or the text of why none can be made.
        auto built = PurchasePosting::buildPlan(PurchasePosting::readInputs(db, kind, *doc, company, postingDate, vendor));
        if (const QString* why = std::get_if<QString>(&built))
            return refusal(out, *why);
        PurchasePosting::Plan& plan = std::get<PurchasePosting::Plan>(built);
        // Set before the lines are checked, so that a refusal from that check already names the
        // ledger document.
        out.ledgerDocumentNo = plan.header.documentNo;
        if (const QString why = DocumentPosting::checkLines(db, plan.lines); !why.isEmpty())
            return refusal(out, why);

        const PurchasePosting::WriteResult written = PurchasePosting::writePlan(db, plan);
        if (written.ok) {
            // The commit comes before posted is set: should it throw, postDocument answers with a
            // fresh Outcome and nothing is reported as posted.
            tx.commit();
            out.posted = true;
            out.entryNo = written.entryNo;
            out.paymentId = written.paymentId;
            out.creditId = written.creditId;
            // The plan is moved out last, after its final use here; the caller shares it read
            // only.
            out.plan = std::make_shared<const PurchasePosting::Plan>(std::move(plan));
            return Attempt{out, {}};
        }
        // A failed write may have stored some of its rows already, so they are taken back before
        // the reason is sorted out.
        tx.rollback();
        // A reason that does not come from the ledger is an ordinary refusal: shown but not
        // logged.
        if (!written.fromLedger)
            return refusal(out, written.message);
        if (written.databaseError) {
            out.databaseError = true;
            const bool duplicate = written.message == LedgerMessages::kDuplicate;
            // As in databaseFailure, quiet hides a database error unless it is a duplicate. The
            // message goes to the log in either case.
            if (duplicate || !quiet)
                out.notices.add(written.message, duplicate ? QString() : QStringLiteral("Error"),
                                duplicate ? Notice::Severity::None : Notice::Severity::Critical);
            return Attempt{out, written.message};
        }
        // The ledger turned the entry down without a database error. Both notices are added even
        // for a quiet caller, the specific reason first.
        out.notices.add(written.message, QStringLiteral("Error"), Notice::Severity::Critical);
        out.notices.add(kGLWriteError, QStringLiteral("Error"));
        return Attempt{out, written.message};
    }
}

Outcome postDocument(Database& db, Kind kind, int documentNumber, bool quiet)
{
    const Routine& r = routineOf(kind);
    // Declared outside the try block, so it is still in place when the handlers write to the log.
    const ErrorLog::Connection logOn(db);
    try {
        Attempt a = attempt(db, kind, documentNumber, quiet);
        // attempt has returned and its transaction has ended, so this row stays even when the
        // posting was rolled back.
        if (!a.logText.isEmpty())
            ErrorLog::record(kLabel, r.procName, QDateTime::currentDateTime(), 0, a.logText, true);
        return a.out;
    } catch (const DbError& e) {
        // DbError has to be caught ahead of std::exception, as the general handler would take it
        // too and the kind would be lost. The kind is what tells a duplicate key from other
        // failures. The new Outcome drops any notices collected before the error.
        return databaseFailure(r, Outcome(), e, e.text(), e.kind() == DbError::Kind::UniqueViolation, quiet);
    } catch (const std::exception& e) {
        return databaseFailure(r, Outcome(), e, QString::fromUtf8(e.what()), false, quiet);
    }
}

// A default purchase account that must be set, with its message.
struct RequiredAccount {
    // A pointer to the getter lets one loop test any of the accounts; column and word serve only
    // the message.
    QString (CompanySettings::*account)() const;
    QString column;
    QString word;
};

QString missingMessage(const RequiredAccount& a)
{
    return QStringLiteral(
               "Field   [%1]   in   the   table   [SYS Company]   is   empty.\n\nPlease,   set   [GL Purchase %2]   in   Purchase Setup")
        .arg(a.column, a.word);
}

} // namespace

QString documentType(Kind kind)
{
    return routineOf(kind).type;
}

// The text must match exactly, letter case included. A purchase order's type, PO, has no entry and
// gives nothing, as orders are not posted themselves.
std::optional<Kind> kindOfType(const QString& type)
{
    for (Kind k : {Kind::Receiving, Kind::CreditMemo, Kind::Voucher, Kind::RMA})
        if (routineOf(k).type == type)
            return k;
    return std::nullopt;
}

Outcome Post(Database& db, Kind kind, int documentNumber, bool quiet)
{
    return postDocument(db, kind, documentNumber, quiet);
}

Outcome PostReceiving(Database& db, int documentNumber, bool quiet)
{
    return Post(db, Kind::Receiving, documentNumber, quiet);
}

// The overloads without a database work on the one that CompanyDb::db() returns and are otherwise
// the same.
Outcome PostReceiving(int documentNumber, bool quiet)
{
    return PostReceiving(CompanyDb::db(), documentNumber, quiet);
}

Outcome PostPOCreditMemo(Database& db, int documentNumber, bool quiet)
{
    return Post(db, Kind::CreditMemo, documentNumber, quiet);
}

Outcome PostPOCreditMemo(int documentNumber, bool quiet)
{
    return PostPOCreditMemo(CompanyDb::db(), documentNumber, quiet);
}

Outcome PostVoucher(Database& db, int documentNumber, bool quiet)
{
    return Post(db, Kind::Voucher, documentNumber, quiet);
}

Outcome PostVoucher(int documentNumber, bool quiet)
{
    return PostVoucher(CompanyDb::db(), documentNumber, quiet);
}

Outcome PostRMA(Database& db, int documentNumber, bool quiet)
{
    return Post(db, Kind::RMA, documentNumber, quiet);
}

Outcome PostRMA(int documentNumber, bool quiet)
{
    return PostRMA(CompanyDb::db(), documentNumber, quiet);
}

// Stops at the first empty account, so the user is told of one at a time and a further one shows
// up at the next check. With payablesOnly two accounts are tested, with skipInventory alone four,
// with neither five; skipInventory makes no difference once payablesOnly is set.
AccountCheck CheckPurchaseGLAccounts(Database& db, bool payablesOnly, bool skipInventory)
{
    static const RequiredAccount ap{&CompanySettings::purchaseAPAcct, QStringLiteral("SYS Com Purchase AP Acct"), QStringLiteral("AP")};
    static const RequiredAccount discount{&CompanySettings::purchaseDiscountAcct, QStringLiteral("SYS Com Purchase Discount Acct"),
                                          QStringLiteral("Discount")};
    static const RequiredAccount inventory{&CompanySettings::purchaseInventoryAcct, QStringLiteral("SYS Com Purchase Inventory Acct"),
                                           QStringLiteral("Inventory")};
    static const RequiredAccount freight{&CompanySettings::purchaseFreightAcct, QStringLiteral("SYS Com Purchase Freight Acct"),
                                         QStringLiteral("Freight")};
    static const RequiredAccount misc{&CompanySettings::purchaseMiscAcct, QStringLiteral("SYS Com Purchase Misc Acct"),
                                      QStringLiteral("Misc")};

    // The order of this list decides which missing account is reported first.
    QList<const RequiredAccount*> tested{&ap, &discount};
    if (!payablesOnly) {
        if (!skipInventory)
            tested << &inventory;
        tested << &freight << &misc;
    }
    // Read anew at each call, so an account filled in since the last check is seen.
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    AccountCheck out;
    for (const RequiredAccount* a : std::as_const(tested)) {
        if ((company.*(a->account))().isEmpty()) {
            out.notices.add(missingMessage(*a), QString(), Notice::Severity::Warning);
            return out;
        }
    }
    out.ok = true;
    return out;
}

AccountCheck CheckPurchaseGLAccounts(bool payablesOnly, bool skipInventory)
{
    return CheckPurchaseGLAccounts(CompanyDb::db(), payablesOnly, skipInventory);
}

} // namespace Purchasing_Module

/*
 * Pays the vendors selected in Pay Many in one check run. Run() tests the inputs, numbers the
 * checks and asks for the printer before anything is written; it then stores the payments as
 * unposted, makes the checks and shows them. If they printed correctly each check is posted,
 * otherwise the run is voided. The list of Check records carries the state through these steps:
 * vendor and amount first, then number, payment ID and posted flag. Storing, printing, voiding and
 * posting use separate transactions, so what one step committed stays when a later one fails.
 */
#include "payments/PayManyRun.h"

#include "companydata/CompanySettings.h"
#include "payments/PayManySelection.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"
#include "posting/PurchasePayments.h"
#include "posting/Utility_Module.h"
#include "posting/VendorCheck.h"
#include "common/PostingShown.h"

#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace PayManyRun {

namespace {

const QString kError = QStringLiteral("Error");
// Check numbers stay within what the bank's next check number can hold.
constexpr qlonglong kLargestCheckNo = 2147483646;

using DbValue::text;

// Takes ASCII digits with blanks around them and nothing else, so "-5", "1.0" and an empty text
// give nullopt. Zero passes, and 2147483646 is the last number accepted; digits too many for 64
// bits fail in toLongLong.
std::optional<qlonglong> checkNumber(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > kLargestCheckNo)
        return std::nullopt;
    return n;
}

// Voided payments count as well, since a number once written on the account is not to be given
// again. The numbers are compared as trimmed text.
QSet<QString> usedNumbers(Database& db, const QString& bankAccount)
{
    QSet<QString> used;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [AP PAY Check No] FROM [AP Payment Header] WHERE [AP PAY Bank Account] = ?"),
                                       {bankAccount}))
        used.insert(text(r.value(0)).trimmed());
    return used;
}

// Lists the selected vendors with a payment above zero, in printing order; the vendor ID settles
// equal names or postal codes. The join leaves out a selection row whose vendor no longer exists.
// Number and payment ID are filled in by later steps.
QList<Check> runVendors(Database& db, Order order)
{
    // A column name cannot be bound as a parameter, so the sort column is one of two fixed texts.
    const QString sortBy = order == Order::ZipCode ? QStringLiteral("v.[AP VEN Postal]") : QStringLiteral("v.[AP VEN Name]");
    QList<Check> out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT h.[PH Vendor ID], h.[PH Payment Total] FROM [AP Pay Many Header] h "
                                                      "JOIN [AP Vendor] v ON LOWER(v.[AP VEN ID]) = LOWER(h.[PH Vendor ID]) "
                                                      "WHERE h.[PH Selected] = 1 AND h.[PH Payment Total] > 0 ORDER BY %1, h.[PH Vendor ID]")
                                           .arg(sortBy))) {
        Check c;
        c.vendorId = text(r.value(0));
        c.amount = Money::fromVariant(r.value(1));
        out << c;
    }
    return out;
}

// Compares as numbers, because as text "99" would come after "100". The last check need not have
// the highest number: the user may have answered with a lower one, so 100, 105, 101 gives "105".
// An empty list gives an empty string.
QString highestNumber(const QList<Check>& checks)
{
    qlonglong highest = -1;
    for (const Check& c : checks)
        highest = std::max(highest, checkNumber(c.checkNo).value_or(-1));
    return highest < 0 ? QString() : QString::number(highest);
}

QString nextCheckNo(Database& db, const QString& bankAccount)
{
    return text(db.scalar(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = ?"), {bankAccount}));
}

// The payments and their applications, with each vendor's check number in the selection. Refused (and
// nothing written) when another workstation took one of the numbers since they were settled.
bool createPayments(Database& db, const Inputs& in, QList<Check>& checks, Notices& notices)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // Holding the bank's row makes a second workstation's run wait here until this one is written.
    db.exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = [BANK ACCT Next Check No] WHERE [BANK ACCT ID] = ?"),
            {in.bankAccount});
    // Read again under the lock: NumberChecks looked before the user was asked about numbers and
    // the printer, and others could write checks in that time.
    const QSet<QString> used = usedNumbers(db, in.bankAccount);
    for (const Check& c : checks) {
        // All the numbers are tested before the first insert. Returning without a commit leaves
        // nothing of this run behind.
        if (used.contains(c.checkNo)) {
            notices.add(QStringLiteral("Check %1 was written on this bank account meanwhile. Nothing was printed or saved; start the run again.")
                            .arg(c.checkNo),
                        kError, Notice::Severity::Critical);
            return false;
        }
    }
    for (Check& c : checks) {
        db.exec(QStringLiteral("UPDATE [AP Pay Many Header] SET [PH Check Number] = ? WHERE [PH Vendor ID] = ?"), {c.checkNo, c.vendorId});
        // The payment starts unposted, not void and with nothing unapplied. Its new ID ties the
        // applications below to it and is how voidRun and postCheck find it later.
        c.paymentId = db.insertReturning(
                            QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], "
                                           "[AP PAY Transaction Date], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], "
                                           "[AP PAY Void], [AP PAY Notes], [AP PAY Credit Amount], [AP PAY Class], [AP PAY Cleared], "
                                           "[AP PAY Posted YN], [AP PAY Recurring YN], [AP PAY Status]) "
                                           "VALUES ('Payment', ?, ?, ?, ?, 0, ?, 0, 'Paid through pay many.', 0, 0, 0, 0, 0, 'Open') "
                                           "RETURNING [AP PAY ID]"),
                            {c.checkNo, c.vendorId, in.checkDate, c.amount.toVariant(), in.bankAccount})
                          .toInt();
        // Documents are found by their key; a row that pays nothing applies nothing.
        db.exec(QStringLiteral("INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID], "
                               "[AP CROSS Discount Taken], [AP CROSS Write Off Amount], [AP CROSS Applied Amount], [AP CROSS Cleared]) "
                               "SELECT ?, d.[Document #], d.[Discount], d.[Write Off], d.[Applied Amount], 0 FROM [AP Pay Many Detail] d "
                               "JOIN [AP Purchase] p ON p.[AP PO Document No] = d.[Document #] "
                               "WHERE d.[Vendor] = ? AND d.[Applied Amount] > 0 ORDER BY d.[Row ID]"),
                {c.paymentId, c.vendorId});
    }
    tx.commit();
    return true;
}

// True means the checks may be posted. A database error or a "no" from the user gives false, and
// Run() then voids the stored payments.
bool printChecks(Database& db, const Inputs& in, const QList<Check>& checks, const Hooks& hooks, Notices& notices)
{
    try {
        // One transaction for the whole run's stubs: a commit for each check would cost a write to disk each.
        Transaction tx(db);
        // The work of an earlier run is cleared first, so the report is built from this run's
        // checks alone.
        VendorCheck::ClearCheckWork(db);
        for (const Check& c : checks)
            VendorCheck::PrintCheck(db, c.vendorId, c.checkNo, in.bankAccount, in.checkDate, false);
        VendorCheck::BuildCheckReport(db);
        tx.commit();
    } catch (const DbError& e) {
        // Checks that could not be made have not printed.
        Utility_Module::LogError(kLabel, QStringLiteral("PrintCheck"), e, true);
        // The transaction went out of scope before this handler was entered, so the log entry is
        // not part of it.
        notices.add(e.text(), kError, Notice::Severity::Critical);
        return false;
    }
    // The transaction has ended by now, so none is held open while the user looks at the checks
    // and answers.
    if (hooks.showChecks)
        hooks.showChecks();
    // Without a hook to ask, the checks count as printed correctly.
    return !hooks.printedCorrectly || hooks.printedCorrectly();
}

// Marks the run's payments void and removes their applications, all in one transaction. The
// payment rows stay, so their numbers remain used.
void voidRun(Database& db, const Inputs& in, const QList<Check>& checks, Outcome& out)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // The update itself tests that the check is neither posted nor void, with null read as 0. An
    // affected count other than 1 therefore means the check changed in the meantime, and it is
    // skipped with its applications kept.
    for (const Check& c : checks) {
        // A check posted meanwhile (from Cash Payments on another workstation) keeps its posting and its
        // applications: it is voided there, with a reversing entry.
        if (db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Void] = 1 WHERE [AP PAY ID] = ? "
                                   "AND COALESCE([AP PAY Posted YN], 0) = 0 AND COALESCE([AP PAY Void], 0) = 0"),
                    {c.paymentId})
            != 1) {
            out.notices.add(QStringLiteral("Check %1 was posted meanwhile and is not voided here; void it in Cash Payments.").arg(c.checkNo),
                            kError, Notice::Severity::Warning);
            continue;
        }
        // The void checks paid nothing: no application claims a document for them.
        db.exec(QStringLiteral("DELETE FROM [AP Payment Invoice Cross Reference] WHERE [AP CROSS Payment ID] = ?"), {c.paymentId});
    }
    // Void checks use up their numbers too, so the bank is given the highest of the run.
    VendorCheck::TakeCheckNumber(db, in.bankAccount, highestNumber(checks));
    tx.commit();
    out.result = Result::Voided;
    out.notices.add(QStringLiteral("Your Checks have been Voided"));
}

// One check's posting and the bank's number, in a transaction of their own.
bool postCheck(Database& db, const Inputs& in, const CompanySettings& company, const Check& c, int n, Notices& notices)
{
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        const Purchasing_Module::PaymentOutcome posted = Purchasing_Module::PostPayments(
            db, c.vendorId, c.checkNo, in.bankAccount, Purchasing_Module::ApplicationsOf(db, c.paymentId), &company);
        // Added before the outcome is tested, so that the reasons for a refusal reach the user.
        notices.add(posted.notices);
        if (!posted)
            return false;
        FaultSeam::reach(db, kFaultPoint, n);
        // In the same transaction as the posting, so the bank's number and the posting are kept or
        // undone together.
        VendorCheck::TakeCheckNumber(db, in.bankAccount, c.checkNo);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        Utility_Module::LogError(kLabel, QStringLiteral("cmdPost_Click"), e, true);
        notices.add(e.text(), kError, Notice::Severity::Critical);
        return false;
    }
}

// Posts the checks one by one and goes on after a failure, since the paper checks exist either
// way. Each check's posted flag records how it went.
void postRun(Database& db, const Inputs& in, QList<Check>& checks, Outcome& out)
{
    QStringList failed;
    int n = 0;
    // Read once and shared, so every check of the run is posted under the same settings.
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    for (Check& c : checks) {
        c.posted = postCheck(db, in, company, c, ++n, out.notices);
        if (!c.posted) {
            out.notices.add(QStringLiteral("Error in Postpayments"), kError, Notice::Severity::Critical);
            failed << QStringLiteral("%1 (check %2)").arg(c.vendorId, c.checkNo);
        }
    }
    // The printed checks are spent, the ones that did not post too.
    Transaction tx(db, Transaction::Mode::Immediate);
    // A check that failed has undone its own number update. With checks 100 to 102 where 102 does
    // not post, the single postings reached 101 and this call passes on 102.
    VendorCheck::TakeCheckNumber(db, in.bankAccount, highestNumber(checks));
    tx.commit();
    out.result = Result::Posted;
    if (!failed.isEmpty())
        out.notices.add(QStringLiteral("These checks were printed but not posted: %1. Each stays an open payment, to be posted or voided in "
                                       "Cash Payments.")
                            .arg(failed.join(QStringLiteral(", "))),
                        kError, Notice::Severity::Warning);
    // Reported when at least one check posted, so a run with some failures gives both this notice
    // and the warning above.
    if (failed.size() < checks.size())
        out.notices.add(QStringLiteral("Transaction Posted!"));
}

} // namespace

// Gives the first reason the run cannot start, or a notice with empty text when there is none;
// Run() tests that text. It goes from the plain inputs to the account and period rules.
Notice Refusal(Database& db, const Inputs& in)
{
    auto refused = [](const QString& text, Notice::Severity icon = Notice::Severity::None) {
        return Notice{text, kError, icon};
    };
    if (in.firstCheckNo.trimmed().isEmpty())
        return refused(QStringLiteral("Transaction cancel! Please Enter Check Number"), Notice::Severity::Critical);
    if (!PayMany::AnyCheckToPrint(db))
        return refused(QStringLiteral("There are no checks to print!"));
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [BANK Accounts] WHERE [BANK ACCT ID] = ?"), {in.bankAccount}).isValid())
        return refused(QStringLiteral("Bank account is not valid!"));
    if (!checkNumber(in.firstCheckNo))
        return refused(QStringLiteral("Please enter a valid check number!"));
    if (const QString why = Purchasing_Module::CashAccountRefusal(db, in.bankAccount); !why.isEmpty())
        return refused(why);
    // PaymentPeriodRefusal needs a place for its notices; here just its refusal counts and the
    // rest is dropped.
    Notices ignored;
    if (const QString why = Purchasing_Module::PaymentPeriodRefusal(db, in.checkDate, ignored); !why.isEmpty())
        return refused(why, Notice::Severity::Critical);
    return {};
}

// Numbers the checks upward from the first number and asks the user whenever the next one cannot
// be used. Nothing is written, so a nullopt, meaning the user gave up or there is no hook to ask,
// cancels without a trace.
std::optional<QList<Check>> NumberChecks(Database& db, const Inputs& in, const Hooks& hooks)
{
    QList<Check> checks = runVendors(db, in.order);
    const QSet<QString> used = usedNumbers(db, in.bankAccount);
    QSet<QString> given;
    // Refusal() has already turned away a first number that cannot be read, so in a run the 0 does
    // not come into play.
    qlonglong n = checkNumber(in.firstCheckNo).value_or(0);
    for (Check& c : checks) {
        for (;;) {
            const QString number = QString::number(n);
            // With 100 as first number and 101 already used, the first check gets 100 and the user
            // is asked about 101; the answer 105 gives the next two checks 105 and 106. The given
            // set matters when an answer goes back: after 99 the count would reach 100 a second
            // time.
            if (!used.contains(number) && !given.contains(number) && n <= kLargestCheckNo)
                break;
            // An answer that is no check number is asked for again.
            std::optional<qlonglong> answer;
            while (!answer) {
                const std::optional<QString> typed = hooks.askNumber ? hooks.askNumber(number) : std::nullopt;
                if (!typed)
                    return std::nullopt;
                answer = checkNumber(*typed);
            }
            // The answer goes through the same test again, so a number that is taken is asked
            // about in its turn.
            n = *answer;
        }
        c.checkNo = QString::number(n);
        given.insert(c.checkNo);
        ++n;
    }
    return checks;
}

// Errors from the database do not leave this function; they are logged and added to the notices
// already gathered.
Outcome Run(Database& db, const Inputs& in, const Hooks& hooks)
{
    Outcome out;
    try {
        if (const Notice why = Refusal(db, in); !why.text.isEmpty()) {
            out.notices.add(why);
            return out;
        }
        std::optional<QList<Check>> numbered = NumberChecks(db, in, hooks);
        // The last point at which the run can be cancelled with nothing stored, which is why the
        // printer is asked for here, after the numbering.
        if (!numbered || (hooks.printerReady && !hooks.printerReady())) {
            out.result = Result::Cancelled;
            return out;
        }
        out.checks = *numbered;
        if (!createPayments(db, in, out.checks, out.notices))
            return out;
        if (printChecks(db, in, out.checks, hooks, out.notices))
            postRun(db, in, out.checks, out);
        else
            voidRun(db, in, out.checks, out);
        // Read after the posting or voiding has passed on the run's numbers, so the caller gets
        // the value as it stands now.
        out.nextCheckNo = nextCheckNo(db, in.bankAccount);
    } catch (const DbError& e) {
        Utility_Module::LogError(kLabel, QStringLiteral("cmdPost_Click"), e, true);
        out.notices.add(e.text(), kError, Notice::Severity::Critical);
    }
    return out;
}

} // namespace PayManyRun

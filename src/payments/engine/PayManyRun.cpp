// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/engine/PayManyRun.h"

#include "companydata/CompanySettings.h"
#include "companydata/DocumentLeases.h"
#include "payments/engine/PayManySelection.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/CheckNumbers.h"
#include "posting/Utility_Module.h"
#include "purchasing/engine/PurchasePayments.h"
#include "purchasing/engine/VendorCheck.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <utility>

namespace PayManyRun {

namespace {

const QString kError = QStringLiteral("Error");
using CheckNumbers::Parse;
using DbValue::text;

QList<Check> runVendors(Database& db, Order order)
{
    const QString sortBy = order == Order::ZipCode ? QStringLiteral("v.[AP VEN Postal]") : QStringLiteral("v.[AP VEN Name]");
    QList<Check> out;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT h.[PH Vendor ID], h.[PH Payment Total] FROM [AP Pay Many Header] h "
                                "JOIN [AP Vendor] v ON LOWER(v.[AP VEN ID]) = LOWER(h.[PH Vendor ID]) "
                                "WHERE h.[PH Selected] = 1 AND h.[PH Payment Total] > 0 ORDER BY %1, h.[PH Vendor ID]")
                     .arg(sortBy))) {
        Check c;
        c.vendorId = text(r.value(0));
        c.amount = Money::fromStored(r.value(1));
        out << c;
    }
    return out;
}

QString highestNumber(const QList<Check>& checks)
{
    qlonglong highest = -1;
    for (const Check& c : checks)
        highest = std::max(highest, Parse(c.checkNo).value_or(-1));
    return highest < 0 ? QString() : QString::number(highest);
}

// The hold of a run at its question: taken with the run's payments, renewed while the question waits
// (by the caller's keepHeld), let go of once the answer is carried out. The hold is the connection's own,
// so that a run this workstation could not let go of (the server gone meanwhile) is found cut off here at
// once; at other workstations it lapses by itself.
class CheckRunHold {
public:
    CheckRunHold(Database& db, const Hooks& hooks) : db_(db), keepHeld_(hooks.keepHeld) {}
    ~CheckRunHold() { release(); }
    CheckRunHold(const CheckRunHold&) = delete;
    CheckRunHold& operator=(const CheckRunHold&) = delete;

    // Takes (or renews) the hold on the run: the workstation that holds it instead, if another does.
    std::optional<DocumentLeases::Holder> take(int runId)
    {
        runId_ = runId;
        std::optional<DocumentLeases::Holder> other = DocumentLeases::take(db_, kRunTable, runId);
        if (other)
            runId_ = 0;
        return other;
    }
    void keepWhileWaiting()
    {
        if (!keepHeld_)
            return;
        waiting_ = true;
        keepHeld_([this] { renew(); });
    }
    void release()
    {
        if (std::exchange(waiting_, false))
            keepHeld_(nullptr);
        if (runId_ == 0)
            return;
        try {
            DocumentLeases::release(db_, kRunTable, runId_);
        } catch (const DbError&) {
        }
        runId_ = 0;
    }

private:
    void renew()
    {
        try {
            if (runId_ != 0)
                DocumentLeases::take(db_, kRunTable, runId_);
        } catch (const DbError&) {
        }
    }
    Database& db_;
    std::function<void(std::function<void()>)> keepHeld_;
    bool waiting_ = false;
    int runId_ = 0;
};

QString takenOverText(const QString& workstation)
{
    return QStringLiteral("This check run is being answered at another workstation (%1); nothing was done with its checks here.")
        .arg(workstation);
}

// The listed documents this run would pay that were paid meanwhile, or that a run awaiting its answer
// pays: by vendor, "vendor (document, ...)".
QStringList takenDocuments(Database& db)
{
    QStringList out;
    QString vendor;
    QStringList documents;
    auto flush = [&] {
        if (!vendor.isEmpty())
            out << QStringLiteral("%1 (%2)").arg(vendor, documents.join(QStringLiteral(", ")));
        documents.clear();
    };
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT d.[Vendor], p.[AP PO Ext Document No] FROM [AP Pay Many Detail] d "
                                                      "JOIN [AP Pay Many Header] h ON h.[PH Vendor ID] = d.[Vendor] "
                                                      "JOIN [AP Purchase] p ON p.[AP PO Document No] = d.[Document #] "
                                                      "WHERE h.[PH Selected] = 1 AND h.[PH Payment Total] > 0 AND d.[Applied Amount] > 0 "
                                                      "AND (COALESCE(p.[AP PO Balance Due], 0) < d.[Applied Amount] + d.[Discount] "
                                                      "OR d.[Document #] IN (%1)) ORDER BY d.[Vendor], d.[Row ID]")
                                           .arg(PayMany::kDocumentsOfWaitingRuns))) {
        if (text(r.value(0)) != vendor) {
            flush();
            vendor = text(r.value(0));
        }
        documents << text(r.value(1));
    }
    flush();
    return out;
}

// Whether the selection still holds these checks, each paying its amount over its listed documents. A
// connection to the server opened again meanwhile has made the selection's tables again, empty: a run
// from the numbers alone would write checks that pay no document.
bool selectionHolds(Database& db, const QList<Check>& checks)
{
    QHash<QString, std::pair<Money, Money>> listed; // vendor: payment, applied
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT h.[PH Vendor ID], h.[PH Payment Total], (SELECT SUM(d.[Applied Amount]) "
                                "FROM [AP Pay Many Detail] d JOIN [AP Purchase] p ON p.[AP PO Document No] = d.[Document #] "
                                "WHERE d.[Vendor] = h.[PH Vendor ID] AND d.[Applied Amount] > 0) FROM [AP Pay Many Header] h "
                                "WHERE h.[PH Selected] = 1 AND h.[PH Payment Total] > 0")))
        listed.insert(text(r.value(0)), {Money::fromStored(r.value(1)), Money::fromStored(r.value(2))});
    if (listed.size() != checks.size())
        return false;
    for (const Check& c : checks) {
        const auto it = listed.constFind(c.vendorId);
        if (it == listed.constEnd() || it->first != c.amount || it->second != c.amount)
            return false;
    }
    return true;
}

// The run's checks in [AP Check Run], under the run's first payment; statements of a bounded number of values.
void addRunChecks(Database& db, const QList<Check>& checks)
{
    constexpr qsizetype kPerStatement = 200;
    const int runId = checks.first().paymentId;
    for (qsizetype first = 0; first < checks.size(); first += kPerStatement) {
        const qsizetype n = std::min(kPerStatement, checks.size() - first);
        QString sql = QStringLiteral("INSERT INTO [AP Check Run] ([AP CR Payment ID], [AP CR Run]) VALUES (?, ?)");
        QVariantList params;
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                sql += QStringLiteral(", (?, ?)");
            params << checks[first + i].paymentId << runId;
        }
        db.exec(sql, params);
    }
}

// What a step of the run is on, for its progress window.
QString checkOn(const QString& doing, const Check& c)
{
    return QStringLiteral("%1 check %2 to %3").arg(doing, c.checkNo, c.vendorId);
}

// The payments and their applications, with each vendor's check number in the selection, and the run
// held for its question. Refused (and nothing written) when another workstation took one of the numbers
// since they were settled, or paid a listed document or took it into a run of its own.
bool createPayments(Database& db, const Inputs& in, QList<Check>& checks, const Hooks& hooks, CheckRunHold& hold, Outcome& out)
{
    Notices& notices = out.notices;
    Transaction tx(db, Transaction::Mode::Immediate);
    // Two runs test and claim their documents one after the other, whichever banks they pay from.
    RowHold::holdName(db, QStringLiteral("pay many"), QStringLiteral("check run"));
    // Holding the bank's row makes a second workstation's run wait here until this one is written.
    CheckNumbers::HoldBank(db, in.bankAccount);
    const CheckNumbers::Spent used = CheckNumbers::Spent::Of(db, in.bankAccount);
    for (const Check& c : checks) {
        if (used.contains(c.checkNo)) {
            notices.add(QStringLiteral(
                            "Check %1 was written on this bank account meanwhile. Nothing was printed or saved; start the run again.")
                            .arg(c.checkNo),
                        kError, Notice::Severity::Critical);
            return false;
        }
    }
    if (!selectionHolds(db, checks)) {
        notices.add(QStringLiteral("The list this run was made from is gone: the connection to the company was opened again meanwhile. "
                                   "Nothing was printed or saved; the list now shows what is left to pay."),
                    kError, Notice::Severity::Warning);
        out.listStale = true;
        return false;
    }
    if (const QStringList taken = takenDocuments(db); !taken.isEmpty()) {
        notices.add(QStringLiteral(
                        "Documents of this run were paid at another workstation since the list was made, or are in a check run "
                        "that waits for its answer there: %1. Nothing was printed or saved; the list now shows what is left to pay.")
                        .arg(taken.join(QStringLiteral("; "))),
                    kError, Notice::Severity::Warning);
        out.listStale = true;
        return false;
    }
    int n = 0;
    for (Check& c : checks) {
        ReportOn(hooks.on, checkOn(QStringLiteral("Writing"), c));
        // Stopped: the transaction ends unkept, and nothing of the run is written or printed.
        if (!ReportProgress(hooks.writing, n++, int(checks.size()))) {
            out.result = Result::Cancelled;
            out.notices.add(QStringLiteral("The check run was stopped before its checks were printed; nothing was printed or saved."),
                            QStringLiteral("Information"), Notice::Severity::Information);
            return false;
        }
        db.exec(QStringLiteral("UPDATE [AP Pay Many Header] SET [PH Check Number] = ? WHERE [PH Vendor ID] = ?"), {c.checkNo, c.vendorId});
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
    addRunChecks(db, checks);
    // Committed with the payments: from now until the answer is carried out other runs leave the documents alone.
    hold.take(checks.first().paymentId);
    tx.commit();
    return true;
}

// Each text once: a server gone fails every check that follows with the same words.
void addOnce(Notices& to, const Notices& more)
{
    for (const Notice& n : more.list)
        if (!to.list.contains(n))
            to.add(n);
}

// A failure logged and told in its own words, once. With the server gone the log cannot be written
// either, which is no news to tell.
// inWords, when given, is said of a failure that is not of the surroundings instead of the database's
// own text, which the log keeps.
void tellFailure(const QString& procName, const DbError& e, Notices& notices, const QString& inWords = {})
{
    Notices logged;
    Utility_Module::LogError(kLabel, procName, e, true, logged);
    if (!e.isEnvironmental())
        addOnce(notices, logged);
    const QString told = e.isEnvironmental() || inWords.isEmpty() ? e.text() : inWords;
    addOnce(notices, Notices{{Notice{told, kError, Notice::Severity::Critical}}});
}

const QString kVoidRefused = QStringLiteral(
    "The company's database refused to void the checks; nothing was voided. The error log has the details.");

bool printChecks(Database& db, const Inputs& in, const QList<Check>& checks, const Hooks& hooks, Notices& notices)
{
    try {
        // One transaction for the whole run's stubs: a commit for each check would cost a write to disk each.
        Transaction tx(db);
        VendorCheck::ClearCheckWork(db);
        int n = 0;
        for (const Check& c : checks) {
            ReportOn(hooks.on, checkOn(QStringLiteral("Making"), c));
            ReportProgress(hooks.making, n++, int(checks.size()));
            VendorCheck::PrintCheck(db, c.vendorId, c.checkNo, in.bankAccount, in.checkDate, false);
        }
        VendorCheck::BuildCheckReport(db);
        tx.commit();
    } catch (const DbError& e) {
        // Checks that could not be made have not printed.
        tellFailure(QStringLiteral("PrintCheck"), e, notices);
        return false;
    }
    if (hooks.showChecks)
        hooks.showChecks();
    return !hooks.printedCorrectly || hooks.printedCorrectly();
}

QString checkList(const QList<Check>& checks)
{
    QStringList names;
    for (const Check& c : checks)
        names << QStringLiteral("%1 (check %2)").arg(c.vendorId, c.checkNo);
    return names.join(QStringLiteral(", "));
}

// What stays of a run whose answer could not be carried out to the end.
QString keptInRunText(const QString& what, const QList<Check>& checks)
{
    return QStringLiteral("These checks were printed but could not be %1: %2. They stay in the check run, and Pay Many Vendors names "
                          "them and asks about them again when it is next opened or Post is pressed; each can also be posted or voided "
                          "in Cash Payments by its vendor and check number.")
        .arg(what, checkList(checks));
}

void forgetRun(Database& db, int runId)
{
    db.exec(QStringLiteral("DELETE FROM [AP Check Run] WHERE [AP CR Run] = ?"), {runId});
}

void voidRun(Database& db, const Inputs& in, int runId, QList<Check>& checks, Outcome& out)
{
    QList<Check> voided, postedElsewhere, voidedElsewhere;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        for (Check& c : checks) {
            // A check posted meanwhile (from Cash Payments on another workstation) keeps its posting and its
            // applications: it is voided there, with a reversing entry.
            if (db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Void] = 1 WHERE [AP PAY ID] = ? "
                                       "AND COALESCE([AP PAY Posted YN], 0) = 0 AND COALESCE([AP PAY Void], 0) = 0"),
                        {c.paymentId})
                != 1) {
                const bool isVoid = DbValue::toFlag(
                    db.scalar(QStringLiteral("SELECT [AP PAY Void] FROM [AP Payment Header] WHERE [AP PAY ID] = ?"), {c.paymentId}));
                c.posted = !isVoid;
                (isVoid ? voidedElsewhere : postedElsewhere) << c;
                continue;
            }
            voided << c;
            // The void checks paid nothing: no application claims a document for them.
            db.exec(QStringLiteral("DELETE FROM [AP Payment Invoice Cross Reference] WHERE [AP CROSS Payment ID] = ?"), {c.paymentId});
        }
        CheckNumbers::Advance(db, in.bankAccount, highestNumber(checks));
        forgetRun(db, runId);
        tx.commit();
    } catch (const DbError& e) {
        // Nothing of the void was kept; what was read inside it was rolled back with it.
        for (Check& c : checks)
            c.posted = false;
        tellFailure(QStringLiteral("cmdPost_Click"), e, out.notices, kVoidRefused);
        out.notices.add(keptInRunText(QStringLiteral("voided"), checks), kError, Notice::Severity::Warning);
        out.result = Result::Refused;
        return;
    }
    // One message for many checks: a run of hundreds would otherwise be a box for each.
    if (postedElsewhere.size() == 1)
        out.notices.add(QStringLiteral("Check %1 was posted meanwhile and is not voided here; void it in Cash Payments.")
                            .arg(postedElsewhere.first().checkNo),
                        kError, Notice::Severity::Warning);
    else if (!postedElsewhere.isEmpty())
        out.notices.add(QStringLiteral("These checks were posted meanwhile and are not voided here: %1. Void them in Cash Payments.")
                            .arg(checkList(postedElsewhere)),
                        kError, Notice::Severity::Warning);
    if (!voidedElsewhere.isEmpty())
        out.notices.add(QStringLiteral("These checks were voided at another workstation meanwhile: %1.").arg(checkList(voidedElsewhere)),
                        QStringLiteral("Information"), Notice::Severity::Information);
    // The documents of a check posted meanwhile are paid: the list that still offers them is out of date.
    out.listStale = !postedElsewhere.isEmpty();
    if (voided.isEmpty()) {
        out.result = Result::Refused;
        return;
    }
    out.result = Result::Voided;
    if (voided.size() == checks.size())
        out.notices.add(QStringLiteral("Your Checks have been Voided"));
    else
        out.notices.add(QStringLiteral("These checks were voided: %1.").arg(checkList(voided)), QString(), Notice::Severity::Information);
}

enum class CheckPosting { Posted, Refused, Failed };

// The posting's refusal of one check of the run, said of that check: what the posting calls nothing
// posted is this check not posted.
Notices refusalOf(const Check& c, const Notices& refusal)
{
    Notices out;
    const QString nothing = QStringLiteral("Nothing was posted.");
    for (Notice n : refusal.list) {
        if (n.severity == Notice::Severity::Information) {
            out.add(n);
            continue;
        }
        QString why = n.text.trimmed();
        if (why.endsWith(nothing))
            why = why.chopped(nothing.size()).trimmed();
        n.text = QStringLiteral("Check %1 to %2 was not posted: %3").arg(c.checkNo, c.vendorId, why);
        out.add(n);
    }
    return out;
}

// One check's posting and the bank's number, in a transaction of their own.
CheckPosting postCheck(Database& db, const Inputs& in, const CompanySettings& company, const Check& c, int n, Notices& notices)
{
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        const Purchasing_Module::PaymentOutcome posted = Purchasing_Module::PostPayments(db, c.vendorId, c.checkNo, in.bankAccount,
                                                                                         Purchasing_Module::ApplicationsOf(db, c.paymentId),
                                                                                         &company);
        if (!posted && !posted.databaseError) {
            // A refusal is of this check alone: the run's other checks post.
            addOnce(notices, refusalOf(c, posted.notices));
            return CheckPosting::Refused;
        }
        addOnce(notices, posted.notices);
        if (!posted)
            return CheckPosting::Failed;
        FaultSeam::reach(db, kFaultPoint, n);
        CheckNumbers::Advance(db, in.bankAccount, c.checkNo);
        tx.commit();
        return CheckPosting::Posted;
    } catch (const DbError& e) {
        tellFailure(QStringLiteral("cmdPost_Click"), e, notices);
        return CheckPosting::Failed;
    }
}

void postRun(Database& db, const Inputs& in, int runId, QList<Check>& checks, Outcome& out, const ProgressFn& progress,
             const ProgressOnFn& on)
{
    QList<Check> posted, refused, failed;
    int n = 0;
    Notices notices;
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    for (Check& c : checks) {
        // Told only: the printed checks are all posted (a stop midway would leave printed checks unposted).
        ReportOn(on, checkOn(QStringLiteral("Posting"), c));
        ReportProgress(progress, n, int(checks.size()));
        const CheckPosting result = postCheck(db, in, company, c, ++n, notices);
        c.posted = result == CheckPosting::Posted;
        if (!c.posted)
            addOnce(notices, Notices{{Notice{QStringLiteral("Error in Postpayments"), kError, Notice::Severity::Critical}}});
        (result == CheckPosting::Posted ? posted : result == CheckPosting::Refused ? refused : failed) << c;
    }
    out.notices.add(notices);
    // The printed checks are spent, the ones that did not post too. A run with a check that failed
    // (rather than was refused) stays as it is, to be asked about again with what posted named.
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        CheckNumbers::Advance(db, in.bankAccount, highestNumber(checks));
        if (failed.isEmpty())
            forgetRun(db, runId);
        tx.commit();
    } catch (const DbError& e) {
        tellFailure(QStringLiteral("cmdPost_Click"), e, out.notices);
        failed += refused;
        refused.clear();
    }
    out.result = Result::Posted;
    if (!refused.isEmpty())
        out.notices.add(QStringLiteral(
                            "These checks were printed but not posted: %1. Each stays an open payment, to be posted or voided in "
                            "Cash Payments.")
                            .arg(checkList(refused)),
                        kError, Notice::Severity::Warning);
    if (!failed.isEmpty())
        out.notices.add(keptInRunText(QStringLiteral("posted"), failed), kError, Notice::Severity::Warning);
    if (!posted.isEmpty() && posted.size() < checks.size())
        out.notices.add(QStringLiteral("These checks were posted: %1.").arg(checkList(posted)), QString(), Notice::Severity::Information);
    if (!posted.isEmpty())
        out.notices.add(QStringLiteral("Transaction Posted!"));
}

// Carries out the answer to a run's question, the run held.
void answer(Database& db, const Inputs& in, int runId, bool printed, CheckRunHold& hold, Outcome& out, const Hooks& hooks)
{
    try {
        // A workstation that found this run cut off (this one's hold lapsed) may have answered it already.
        if (const std::optional<DocumentLeases::Holder> other = hold.take(runId)) {
            out.notices.add(takenOverText(other->workstation), QStringLiteral("Information"), Notice::Severity::Information);
            return;
        }
        // Held here now, a run no longer waiting was answered by a workstation that found it cut off: its
        // answer stands, and the window shows what it left.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM [AP Check Run] WHERE [AP CR Run] = ?"), {runId}).isValid()) {
            hold.release();
            out.result = Result::Refused;
            out.written = true;
            out.notices.add(QStringLiteral(
                                "This check run was answered at another workstation meanwhile; nothing was done with its checks here."),
                            QStringLiteral("Information"), Notice::Severity::Information);
            return;
        }
    } catch (const DbError& e) {
        tellFailure(QStringLiteral("cmdPost_Click"), e, out.notices, printed ? QString() : kVoidRefused);
        out.notices.add(keptInRunText(printed ? QStringLiteral("posted") : QStringLiteral("voided"), out.checks), kError,
                        Notice::Severity::Warning);
        return;
    }
    if (printed)
        postRun(db, in, runId, out.checks, out, hooks.posting, hooks.on);
    else
        voidRun(db, in, runId, out.checks, out);
    hold.release();
}

QString readNextCheckNo(Database& db, const QString& bankAccount)
{
    try {
        return CheckNumbers::Next(db, bankAccount);
    } catch (const DbError&) {
        return {};
    }
}

const QString kRunChecks = QStringLiteral(
    "SELECT r.[AP CR Run], h.[AP PAY ID], h.[AP PAY Vendor No], h.[AP PAY Check No], h.[AP PAY Amount], h.[AP PAY Posted YN], "
    "h.[AP PAY Void], h.[AP PAY Bank Account], h.[AP PAY Transaction Date] FROM [AP Check Run] r "
    "JOIN [AP Payment Header] h ON h.[AP PAY ID] = r.[AP CR Payment ID] ");

QList<WaitingRun> runsOf(const QList<QSqlRecord>& rows)
{
    QList<WaitingRun> runs;
    for (const QSqlRecord& r : rows) {
        const int runId = r.value(0).toInt();
        if (runs.isEmpty() || runs.last().runId != runId) {
            WaitingRun w;
            w.runId = runId;
            w.bankAccount = text(r.value(7));
            w.checkDate = DbValue::toDate(r.value(8));
            runs << w;
        }
        RunCheck c;
        c.paymentId = r.value(1).toInt();
        c.vendorId = text(r.value(2));
        c.checkNo = text(r.value(3));
        c.amount = Money::fromStored(r.value(4));
        c.posted = DbValue::toFlag(r.value(5));
        c.isVoid = DbValue::toFlag(r.value(6));
        runs.last().checks << c;
    }
    return runs;
}

QList<WaitingRun> allRuns(Database& db)
{
    return runsOf(db.rows(kRunChecks + QStringLiteral("ORDER BY r.[AP CR Run], h.[AP PAY ID]")));
}

QString runCheckList(const QList<RunCheck>& checks)
{
    constexpr qsizetype kNamed = 12;
    QStringList names;
    for (qsizetype i = 0; i < checks.size() && i < kNamed; ++i)
        names << QStringLiteral("%1 to %2 (%3)").arg(checks[i].checkNo, checks[i].vendorId, checks[i].amount.toCurrencyString());
    if (checks.size() > kNamed)
        names << QStringLiteral("and %1 more").arg(checks.size() - kNamed);
    return names.join(QStringLiteral(", "));
}

} // namespace

Notice Refusal(Database& db, const Inputs& in)
{
    auto refused = [](const QString& text, Notice::Severity icon = Notice::Severity::None) { return Notice{text, kError, icon}; };
    if (in.firstCheckNo.trimmed().isEmpty())
        return refused(QStringLiteral("Transaction cancel! Please Enter Check Number"), Notice::Severity::Critical);
    if (!PayMany::AnyCheckToPrint(db))
        return refused(QStringLiteral("There are no checks to print!"));
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [BANK Accounts] WHERE [BANK ACCT ID] = ?"), {in.bankAccount}).isValid())
        return refused(QStringLiteral("Bank account is not valid!"));
    if (!Parse(in.firstCheckNo))
        return refused(QStringLiteral("Please enter a valid check number!"));
    if (const QString why = PaymentPosting::CashAccountRefusal(db, in.bankAccount); !why.isEmpty())
        return refused(why);
    Notices ignored;
    if (const QString why = Purchasing_Module::PaymentPeriodRefusal(db, in.checkDate, ignored); !why.isEmpty())
        return refused(why, Notice::Severity::Critical);
    return {};
}

std::optional<QList<Check>> NumberChecks(Database& db, const Inputs& in, const Hooks& hooks)
{
    QList<Check> checks = runVendors(db, in.order);
    const CheckNumbers::Spent used = CheckNumbers::Spent::Of(db, in.bankAccount);
    QSet<QString> given;
    qlonglong n = Parse(in.firstCheckNo).value_or(0);
    for (Check& c : checks) {
        for (;;) {
            const QString number = QString::number(n);
            if (!used.contains(number) && !given.contains(number) && n <= CheckNumbers::kLargest)
                break;
            // An answer that is no check number is asked for again.
            std::optional<qlonglong> answer;
            while (!answer) {
                const std::optional<QString> typed = hooks.askNumber ? hooks.askNumber(number) : std::nullopt;
                if (!typed)
                    return std::nullopt;
                answer = Parse(*typed);
            }
            n = *answer;
        }
        c.checkNo = QString::number(n);
        given.insert(c.checkNo);
        ++n;
    }
    return checks;
}

Outcome Run(Database& db, const Inputs& in, const Hooks& hooks)
{
    Outcome out;
    try {
        if (const Notice why = Refusal(db, in); !why.text.isEmpty()) {
            out.notices.add(why);
            return out;
        }
        std::optional<QList<Check>> numbered = NumberChecks(db, in, hooks);
        if (!numbered || (hooks.printerReady && !hooks.printerReady())) {
            out.result = Result::Cancelled;
            return out;
        }
        out.checks = *numbered;
        CheckRunHold hold(db, hooks);
        if (out.checks.isEmpty() || !createPayments(db, in, out.checks, hooks, hold, out))
            return out;
        out.written = true;
        const int runId = out.checks.first().paymentId;
        // Committed: the question waits outside any transaction, the run held meanwhile.
        hold.keepWhileWaiting();
        const bool printed = printChecks(db, in, out.checks, hooks, out.notices);
        answer(db, in, runId, printed, hold, out, hooks);
        out.nextCheckNo = readNextCheckNo(db, in.bankAccount);
    } catch (const DbError& e) {
        tellFailure(QStringLiteral("cmdPost_Click"), e, out.notices);
    }
    return out;
}

QList<RunCheck> WaitingRun::openChecks() const
{
    QList<RunCheck> out;
    for (const RunCheck& c : checks)
        if (c.open())
            out << c;
    return out;
}

QList<RunCheck> WaitingRun::postedChecks() const
{
    QList<RunCheck> out;
    for (const RunCheck& c : checks)
        if (c.posted && !c.isVoid)
            out << c;
    return out;
}

QList<WaitingRun> CutOffRuns(Database& db)
{
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [AP Check Run] LIMIT 1")).isValid())
        return {};
    // A run whose checks were all posted or voided (in Cash Payments, say) waits for nothing.
    // Only tidying: a company that cannot be written to still has its waiting runs listed.
    try {
        db.exec(QStringLiteral("DELETE FROM [AP Check Run] WHERE [AP CR Run] NOT IN (SELECT r.[AP CR Run] FROM [AP Check Run] r "
                               "JOIN [AP Payment Header] h ON h.[AP PAY ID] = r.[AP CR Payment ID] "
                               "WHERE COALESCE(h.[AP PAY Posted YN], 0) = 0 AND COALESCE(h.[AP PAY Void], 0) = 0)"));
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::ConnectionLost)
            throw;
    }
    const QHash<qlonglong, QString> held = DocumentLeases::heldElsewhere(db, kRunTable);
    QList<WaitingRun> out;
    for (const WaitingRun& w : allRuns(db))
        if (!held.contains(w.runId) && !w.openChecks().isEmpty())
            out << w;
    return out;
}

QList<WaitingRun> RunsWaitingElsewhere(Database& db)
{
    const QHash<qlonglong, QString> held = DocumentLeases::heldElsewhere(db, kRunTable);
    QList<WaitingRun> out;
    if (held.isEmpty())
        return out;
    for (WaitingRun w : allRuns(db)) {
        if (!held.contains(w.runId) || w.openChecks().isEmpty())
            continue;
        w.workstation = held.value(w.runId);
        out << w;
    }
    return out;
}

Outcome Resume(Database& db, int runId, const Hooks& hooks)
{
    Outcome out;
    out.result = Result::Cancelled;
    try {
        CheckRunHold hold(db, hooks);
        if (const std::optional<DocumentLeases::Holder> other = hold.take(runId)) {
            out.notices.add(takenOverText(other->workstation), QStringLiteral("Information"), Notice::Severity::Information);
            return out;
        }
        const QList<WaitingRun> runs = runsOf(
            db.rows(kRunChecks + QStringLiteral("WHERE r.[AP CR Run] = ? ORDER BY h.[AP PAY ID]"), {runId}));
        if (runs.isEmpty() || runs.first().openChecks().isEmpty()) {
            forgetRun(db, runId);
            return out;
        }
        const WaitingRun& run = runs.first();
        hold.keepWhileWaiting();
        const Answer a = hooks.askAgain ? hooks.askAgain(run) : Answer::Later;
        if (a == Answer::Later)
            return out;
        Inputs in;
        in.bankAccount = run.bankAccount;
        in.checkDate = run.checkDate;
        for (const RunCheck& c : run.openChecks())
            out.checks << Check{c.vendorId, c.checkNo, c.amount, c.paymentId, false};
        out.written = true;
        answer(db, in, runId, a == Answer::Post, hold, out, hooks);
        out.nextCheckNo = readNextCheckNo(db, in.bankAccount);
    } catch (const DbError& e) {
        tellFailure(QStringLiteral("Form_Load"), e, out.notices);
    }
    return out;
}

namespace {

// What a run cut off is and which of its checks are posted and which are open.
QString cutOffSummary(const WaitingRun& run)
{
    QString text = QStringLiteral("A check run on bank account %1 dated %2 was cut off before all its checks were posted or voided.")
                       .arg(run.bankAccount, run.checkDate.toString(QStringLiteral("MM/dd/yyyy")));
    if (const QList<RunCheck> posted = run.postedChecks(); !posted.isEmpty())
        text += QStringLiteral("\rPosted already: %1.").arg(runCheckList(posted));
    text += QStringLiteral("\rNeither posted nor voided: %1.").arg(runCheckList(run.openChecks()));
    return text;
}

} // namespace

Notices OpeningNotices(Database& db)
{
    Notices out;
    for (const WaitingRun& run : CutOffRuns(db))
        out.add(cutOffSummary(run)
                    + QStringLiteral("\rOpen Pay Many Vendors to say whether they printed correctly: it posts or voids them. "
                                     "Until then the documents they pay are left out of every check run."),
                QStringLiteral("Information"), Notice::Severity::Information);
    return out;
}

QString CutOffQuestion(const WaitingRun& run)
{
    QString text = cutOffSummary(run);
    text += QStringLiteral(
        "\rDid these checks print correctly? Yes posts them, No voids them, Cancel leaves them for later: until then the "
        "documents they pay are left out of every check run, and each check can be posted or voided in Cash Payments "
        "by its vendor and check number.");
    return text;
}

QString WaitingElsewhereText(const WaitingRun& run)
{
    return QStringLiteral("A check run on bank account %1 waits at another workstation (%2) for the answer whether its checks printed "
                          "correctly: %3. The documents they pay are not listed here until that answer is carried out.")
        .arg(run.bankAccount, run.workstation, runCheckList(run.openChecks()));
}

} // namespace PayManyRun

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayrollCheckRun.h"

#include "companydata/DocumentLeases.h"
#include "companydata/Primary_Function.h"
#include "payroll/engine/PaycheckValues.h"
#include "payroll/engine/PayrollLedgerEntry.h"
#include "payroll/engine/YearToDate.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/StatementWatch.h"
#include "platform/db/Transaction.h"
#include "posting/CheckNumbers.h"
#include "posting/LedgerMessages.h"
#include "posting/Validation_Module.h"
#include "posting/WaitingChecks.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QTimer>
#include <QUuid>
#include <limits>

namespace PayrollCheckRun {

namespace {

using PaycheckValues::bind;
using PaycheckValues::money;
using PaycheckValues::text;

const QString kError = QStringLiteral("Error");
// A run waiting for its answer holds its first register row under a name of its own.
const QString kWaitingTable = QStringLiteral("Pyrl - Register");
const Notice kUsedNumber{QStringLiteral("A check in the desired range has already been used!"), kError};
const Notice kBadNumber{QStringLiteral("Please enter a valid check number!"), kError};

Notice noNextNumber(const QString& bank, const QString& stored)
{
    return {QStringLiteral("Bank account %1 has no valid Next Check No (\"%2\"). Set it in Setup > Accounting > Banks, then print "
                           "the checks again.")
                .arg(bank, stored.trimmed()),
            kError};
}

Notice notPosted()
{
    return {NotPostedText(), kError, Notice::Severity::Warning};
}

Outcome ended(Result result, QList<Notice> notices)
{
    return {result, Notices{std::move(notices)}};
}

// A refusal of the ledger or of the run itself, told before "not posted".
Outcome failed(const QString& why = {})
{
    QList<Notice> notices;
    if (!why.isEmpty())
        notices << Notice{why, kError, Notice::Severity::Warning};
    notices << notPosted();
    return ended(Result::Failed, notices);
}

Outcome changedSinceShown()
{
    return ended(Result::NothingDone, {Notice{ChangedSinceShownText(), {}, Notice::Severity::Warning}});
}

QList<ShownCheck> shownOf(const QList<QSqlRecord>& rows)
{
    QList<ShownCheck> checks;
    for (const QSqlRecord& r : rows)
        checks << ShownCheck{r.value(QStringLiteral("ID")).toLongLong(), money(r, QStringLiteral("NETPAY"))};
    return checks;
}

// The first number as a check number: a whole number above 0 whose run of checks stays a number.
std::optional<int> checkNumber(const QString& text, qsizetype checks)
{
    const std::optional<qlonglong> n = CheckNumbers::Parse(text);
    if (!n || *n <= 0 || *n + checks > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

QString joined(const QSqlRecord& r, std::initializer_list<const char*> columns)
{
    QStringList parts;
    for (const char* c : columns)
        parts << text(r, QString::fromLatin1(c));
    return parts.join(QLatin1Char(' '));
}

void fillReportTable(Database& db, const QString& bank, const QList<QSqlRecord>& runRows, const QHash<qlonglong, int>& numbers)
{
    db.createTempTable(kReportTable,
                       QStringLiteral(
                           "[CHECKNUMBER] INTEGER, [NAME] VARCHAR(50), [NETPAY] BIGINT, [GROSS] BIGINT, [PRETAXDED] BIGINT, "
                           "[FICA] BIGINT, [CHECKDATE] DATE, [FIT] BIGINT, [STATETAX] BIGINT, [LOCAL] BIGINT, [ADDITIONS] BIGINT, "
                           "[DEDUCTIONS] BIGINT, [AGI] BIGINT, [STARTDATE] DATE, [DATE] DATE, [YTDGROSS] BIGINT, [YTDFIT] BIGINT, "
                           "[YTDFICA] BIGINT, [YTDLOCAL] BIGINT, [YTDSTATETAX] BIGINT, [SS#] VARCHAR(20), [BankName] VARCHAR(255), "
                           "[BankAddress] VARCHAR(255), [CompName] VARCHAR(255), [CompAddress] VARCHAR(255), "
                           "[EMPAddress] VARCHAR(255), [TextPay] VARCHAR(255)"));
    const QSqlRecord bankRow = db.recordOf(QStringLiteral("SELECT * FROM [BANK Accounts] WHERE LOWER([BANK ACCT ID]) = LOWER(?)"), {bank});
    const QSqlRecord company = db.recordOf(QStringLiteral("SELECT * FROM [SYS Company] LIMIT 1"));
    const QString bankAddress = joined(bankRow, {"BANK ACCT Address 1", "BANK ACCT City", "BANK ACCT State", "BANK ACCT Postal",
                                                 "BANK ACCT Country"});
    const QString companyAddress = company.isEmpty() ? QStringLiteral("    ")
                                                     : joined(company, {"SYS COM Address 1", "SYS COM City", "SYS COM State",
                                                                        "SYS COM Postal", "SYS COM Country"});
    QList<QSqlRecord> ordered = runRows;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QSqlRecord& a, const QSqlRecord& b) {
        return numbers.value(a.value(QStringLiteral("ID")).toLongLong()) < numbers.value(b.value(QStringLiteral("ID")).toLongLong());
    });
    for (const QSqlRecord& r : ordered) {
        const QString employee = text(r, QStringLiteral("EMP ID"));
        const QSqlRecord data = db.recordOf(QStringLiteral("SELECT * FROM [Pyrl - Employee Data] WHERE LOWER([EMP ID]) = LOWER(?)"),
                                            {employee});
        if (data.isEmpty())
            continue;
        const QSqlRecord emp = db.recordOf(QStringLiteral("SELECT * FROM [EMP Employees] WHERE LOWER([EMP ID]) = LOWER(?)"), {employee});
        const QString empAddress = emp.isEmpty() ? QStringLiteral("    ")
                                                 : joined(emp, {"EMP Address 1", "EMP City", "EMP State", "EMP Postal", "EMP Country"});
        const Money net = money(r, QStringLiteral("NETPAY"));
        QVariantList values{numbers.value(r.value(QStringLiteral("ID")).toLongLong()), r.value(QStringLiteral("NAME"))};
        for (const char* c : {"NETPAY", "GROSS", "PRETAXDED", "FICA"})
            values << bind(money(r, QString::fromLatin1(c)));
        values << r.value(QStringLiteral("CHECKDATE"));
        for (const char* c : {"FIT", "STATETAX", "LOCAL", "ADDITIONS", "DEDUCTIONS", "AGI"})
            values << bind(money(r, QString::fromLatin1(c)));
        values << r.value(QStringLiteral("STARTDATE")) << r.value(QStringLiteral("DATE"));
        // The year-to-date of the check's own year as it stood at its date, this check included: a
        // replacement of a voided check leaves out the checks dated after it, one of January the year
        // before, whenever the stored totals were started afresh.
        const YearToDate::Figures year = YearToDate::OfCheckYear(db, employee, DbValue::toDate(r.value(QStringLiteral("DATE"))));
        for (const Money m : {year.gross, year.fit, year.fica, year.localTax, year.stateTax})
            values << bind(m);
        values << data.value(QStringLiteral("SS#")) << text(bankRow, QStringLiteral("BANK ACCT Name")) << bankAddress
               << (company.isEmpty() ? QString() : text(company, QStringLiteral("SYS COM Company Name"))) << companyAddress << empAddress
               << Primary_Function::AmountInWords(net);
        db.exec(
            QStringLiteral(
                "INSERT INTO [rptManualCheck] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    }
}

void addPayment(Database& db, const QSqlRecord& r, int number, const QString& bank, const QDate& checkDate, QList<qlonglong>& ids)
{
    ids << db.insertReturning(QStringLiteral(
                                  "INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], "
                                  "[AP PAY Transaction Date], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], "
                                  "[AP PAY Status], [AP PAY Void], [AP PAY Notes], [AP PAY Credit Amount], [AP PAY Class], "
                                  "[AP PAY Cleared], [AP PAY Posted YN], [AP PAY Recurring YN]) "
                                  "VALUES ('Payroll', ?, ?, ?, ?, 0, ?, 'Posted', 0, 'Paid through payroll.', 0, 0, 0, 1, 0) "
                                  "RETURNING [AP PAY ID]"),
                              {QString::number(number), r.value(QStringLiteral("EMP ID")), checkDate,
                               bind(money(r, QStringLiteral("NETPAY"))), bank})
               .toLongLong();
}

// What a committed run wrote, for its undo.
struct Written {
    QList<QSqlRecord> rows;                        // the run rows as they were before the run
    QList<qlonglong> payments;                     // the payment of each row, in row order
    QList<std::pair<QString, QVariant>> lastDates; // each employee's last check date before the run
    QStringList paidSales;                         // the sales the run marked commission paid
    int entryNo = 0;
    QDate postingDate; // the entry's
    QVariant waitKey;  // the run's hold while it waits for its answer
    QString waitOwner;
};

void letGo(Database& db, const Written& w)
{
    DocumentLeases::release(db, kWaitingTable, w.waitKey, w.waitOwner);
}

// Lets go of the hold outside a transaction; a hold it cannot let go of lapses by itself.
void letGoQuietly(Database& db, const Written& w)
{
    try {
        letGo(db, w);
    } catch (const DbError&) {
    }
}

// Renews the hold of a run waiting for its answer, every DocumentLeases::kRenewSeconds while it lives.
// The window asks in its event loop (the checks shown and the question stay open beside the other
// windows), and that loop runs the timer: without the renewal the hold would lapse while the user reads
// the checks, and a year end elsewhere would reset totals that the answer No still takes the checks off.
class WaitingHoldRenewal {
public:
    WaitingHoldRenewal(Database& db, const Written& w)
    {
        timer_.setInterval(DocumentLeases::kRenewSeconds * 1000);
        QObject::connect(&timer_, &QTimer::timeout, [&db, &w] {
            if (!DocumentLeases::mayRenewNow(db))
                return;
            // Nobody asked for the renewal: a wait of it puts up no notice.
            const StatementWatch::Unshown background;
            try {
                DocumentLeases::take(db, kWaitingTable, w.waitKey, w.waitOwner);
            } catch (const DbError&) {
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

void dropReport(Database& db)
{
    try {
        db.dropTempTable(kReportTable);
    } catch (const DbError&) {
    }
}

// Takes a committed run back in a transaction of its own; the reason when it cannot be, empty when the
// database failed without words of the program's to tell.
std::optional<QString> undo(Database& db, const Written& w)
{
    try {
        FaultSeam::Writes writes(db, kVoidFaultPoint);
        Transaction tx(db, Transaction::Mode::Immediate);
        writes.next();
        HoldYearToDateTotals(db);
        for (const QSqlRecord& r : w.rows) {
            writes.next();
            // A check of the run voided meanwhile has been taken back already.
            if (db.exec(QStringLiteral("UPDATE [Pyrl - Register] SET [CHECKNUMBER] = ?, [CHECKTYPE] = ?, [CHECKDATE] = ?, [PRINTED] = 0 "
                                       "WHERE [ID] = ? AND [PRINTED] = 1 AND COALESCE([VOIDED], 0) = 0"),
                        {r.value(QStringLiteral("CHECKNUMBER")), r.value(QStringLiteral("CHECKTYPE")), r.value(QStringLiteral("CHECKDATE")),
                         r.value(QStringLiteral("ID"))})
                == 0)
                return QStringLiteral("A check of this run has been voided since it was printed.");
            // Totals reset since the run was written hold none of it: nothing goes below zero.
            const QString employee = text(r, QStringLiteral("EMP ID"));
            switch (YearToDate::Change(db, employee, YearToDate::OfRegisterRow(r), DbValue::toDate(r.value(QStringLiteral("DATE"))),
                                       YearToDate::Direction::TakeBack, true)) {
            case YearToDate::Outcome::TooLarge: return LedgerMessages::kAmountOutOfRange;
            case YearToDate::Outcome::BelowZero: return YearToDate::BelowZeroText(employee);
            default: break;
            }
        }
        writes.next();
        for (const auto& [employee, lastDate] : w.lastDates)
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [LASTDATE] = ? WHERE LOWER([EMP ID]) = LOWER(?)"),
                    {lastDate, employee});
        // The printed numbers stay spent: each payment becomes the void payment of its number, shown as void.
        writes.next();
        for (qsizetype i = 0; i < w.rows.size(); ++i)
            db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Status] = 'Void', [AP PAY Void] = 1, [AP PAY Posted YN] = 0, "
                                   "[AP PAY Amount] = ?, [AP PAY Transaction Date] = ? WHERE [AP PAY ID] = ?"),
                    {bind(money(w.rows[i], QStringLiteral("GROSS"))), w.rows[i].value(QStringLiteral("DATE")), w.payments[i]});
        writes.next();
        for (const QString& sale : w.paidSales)
            db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Commission Paid] = 0 WHERE [AR SALE Ext Document #] = ?"), {sale});
        writes.next();
        const GLPosting::Outcome reversed = PayrollLedgerEntry::Reverse(db, w.entryNo, w.postingDate);
        if (!reversed)
            return PayrollNotices::LedgerFailure(db, reversed, QString());
        writes.next();
        letGo(db, w);
        tx.commit();
    } catch (const DbError& e) {
        return PayrollNotices::DatabaseFailure(db, e, Notice{}).text;
    }
    return std::nullopt;
}

Outcome notVoided(Database& db, const Written& w, const QString& why)
{
    // The checks stay posted and printed: nothing waits any more.
    letGoQuietly(db, w);
    QList<Notice> notices;
    if (!why.isEmpty())
        notices << Notice{why, kError, Notice::Severity::Warning};
    notices << Notice{NotVoidedText(), kError, Notice::Severity::Warning};
    return ended(Result::Failed, notices);
}

} // namespace

QList<ShownCheck> ChecksToPrint(Database& db)
{
    return shownOf(db.rows(QStringLiteral("SELECT [ID], [NETPAY] FROM [Pyrl - Register] WHERE [PRINTED] = 0 ORDER BY [ID]")));
}

bool AddYearToDate(Database& db, const QSqlRecord& r, int sign)
{
    return YearToDate::Change(db, text(r, QStringLiteral("EMP ID")), YearToDate::OfRegisterRow(r),
                              DbValue::toDate(r.value(QStringLiteral("DATE"))),
                              sign > 0 ? YearToDate::Direction::Add : YearToDate::Direction::TakeBack)
           != YearToDate::Outcome::TooLarge;
}

std::optional<QString> ChecksAwaitingAnswerAt(Database& db)
{
    const QHash<qlonglong, QString> waiting = DocumentLeases::heldElsewhere(db, kWaitingTable);
    if (waiting.isEmpty())
        return std::nullopt;
    return waiting.begin().value();
}

void HoldYearToDateTotals(Database& db)
{
    RowHold::holdName(db, QStringLiteral("payroll"), QStringLiteral("year-to-date totals"));
}

QString BeingPrintedElsewhereText(const QString& workstation)
{
    return QStringLiteral("The checks to print are being printed at another workstation (%1), which has not yet answered whether "
                          "they printed correctly. Print Checks again once that workstation has answered.")
        .arg(workstation);
}

QString ChangedSinceShownText()
{
    return QStringLiteral("Another workstation has changed the checks to print since this window showed them, so no checks were "
                          "printed. The window now shows them as they are: check them and press Print Checks again.");
}

QString NotPostedText()
{
    return QStringLiteral("An error occurred; Transaction not posted!");
}

QString PostedText(CheckKind kind)
{
    return kind == CheckKind::Computer ? QStringLiteral(" Payroll Transactions Posted.") : QStringLiteral("Payroll Transactions Posted.");
}

QString VoidedText()
{
    return QStringLiteral("Your Checks have been Voided");
}

QString NotVoidedText()
{
    return QStringLiteral("The checks could not be voided: they stay posted and printed. Void them one at a time.");
}

namespace {

Outcome runChecks(Database& db, const Inputs& in, const Hooks& hooks, const std::optional<QList<ShownCheck>>& shown)
{
    auto tell = [&](const Notice& n) {
        if (hooks.tell)
            hooks.tell(n);
    };
    // The checks carry their date; the entry is booked by the company's posting rule, as their void is.
    const QDate postingDate = PayrollNotices::PostingDate(db, in.checkDate);
    const PayrollNotices::PlacedDate placed = PayrollNotices::PlaceDate(db, postingDate);
    if (placed.warning)
        tell(*placed.warning);
    if (placed.refusal)
        return ended(Result::NothingDone, {*placed.refusal});
    const QDate checkDate = in.checkDate;

    const QList<QSqlRecord> runRows = db.rows(QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE [PRINTED] = 0 ORDER BY [ID]"));
    if (runRows.isEmpty()) {
        if (const std::optional<QString> at = ChecksAwaitingAnswerAt(db))
            return ended(Result::NothingDone,
                         {{BeingPrintedElsewhereText(*at), QStringLiteral("Information"), Notice::Severity::Information}});
        return ended(Result::NothingDone, {{QStringLiteral("There are no checks to print"), kError, Notice::Severity::Information}});
    }
    // Before the number is asked: the run prints what the window showed or nothing.
    if (shown && shownOf(runRows) != *shown)
        return changedSinceShown();
    const std::optional<CheckNumbers::Bank> bankRow = CheckNumbers::BankOf(db, in.bankAccountId);
    if (!bankRow)
        return ended(Result::NothingDone, {{QStringLiteral("Bank account is not valid!"), kError, Notice::Severity::Information}});
    const QString bank = bankRow->id;

    // The first number, tried until the whole range is free.
    int first = 0;
    for (;;) {
        const QString stored = bankRow->next ? QString::number(*bankRow->next) : QString();
        QString firstText = stored;
        if (in.kind == CheckKind::Manual) {
            // The bank's next number is the one still unused: it is the one to propose.
            const QString proposed = stored.trimmed().isEmpty() ? QStringLiteral("1") : stored.trimmed();
            firstText = hooks.askFirstNumber ? hooks.askFirstNumber(proposed).value_or(QString()) : QString();
        }
        if (firstText.isEmpty())
            return ended(Result::NothingDone, {});
        const std::optional<int> n = checkNumber(firstText, runRows.size());
        const bool used = n && CheckNumbers::Spent::Of(db, bank).anyOf(*n, runRows.size());
        if (!n || used) {
            // Computer checks take the bank's number: a bad one is mended where it is set.
            if (in.kind != CheckKind::Manual)
                return ended(Result::NothingDone, {used ? kUsedNumber : noNextNumber(bank, stored)});
            tell(used ? kUsedNumber : kBadNumber);
            continue;
        }
        first = *n;
        break;
    }

    // Every account of the entry, before anything is written.
    PayrollLedgerEntry::Lines lines = PayrollLedgerEntry::Build(db, bank);
    if (!lines.missing.isEmpty())
        return ended(Result::Failed, {Notice{lines.missing, {}}, notPosted()});
    for (const PayrollLedgerEntry::Check& c : lines.checks)
        for (const PayrollLedgerEntry::Line& l : c.lines)
            if (!Validation_Module::ValidAccount(db, l.account))
                return failed(QStringLiteral("Account %1 is not a posting account of the chart of accounts.").arg(l.account));

    const QString checkType = in.kind == CheckKind::Computer ? QStringLiteral("Computer") : QStringLiteral("Manual");
    Written written;
    written.rows = runRows;
    written.postingDate = postingDate;
    written.waitKey = runRows.first().value(QStringLiteral("ID"));
    written.waitOwner = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Until the answer is carried out.
    std::optional<WaitingChecks::Wait> waitingEntry;
    try {
        FaultSeam::Writes writes(db, kRunFaultPoint);
        Transaction tx(db, Transaction::Mode::Immediate);
        writes.next();
        HoldYearToDateTotals(db);
        // Holds the bank's numbers: a run on another workstation waits here and then finds them used.
        CheckNumbers::HoldBank(db, bank);
        // Held from this test to the commit: the checks printed are the ones the window showed.
        if (shown) {
            RowHold::hold(db, QStringLiteral("Pyrl - Register"), QStringLiteral("[PRINTED]"), QStringLiteral("[PRINTED] = 0"), {});
            if (ChecksToPrint(db) != *shown)
                return changedSinceShown();
        }
        if (CheckNumbers::Spent::Of(db, bank).anyOf(first, runRows.size()))
            return ended(Result::NothingDone, {kUsedNumber});
        QHash<qlonglong, int> numbers;
        int current = first;
        writes.next();
        for (const QSqlRecord& r : runRows) {
            const qlonglong id = r.value(QStringLiteral("ID")).toLongLong();
            numbers.insert(id, current);
            // A row another run printed meanwhile is not this run's any more.
            if (db.exec(QStringLiteral("UPDATE [Pyrl - Register] SET [CHECKNUMBER] = ?, [CHECKTYPE] = ?, [CHECKDATE] = ? WHERE [ID] = ? "
                                       "AND [PRINTED] = 0"),
                        {current, checkType, checkDate, id})
                == 0)
                return failed();
            ++current;
        }
        writes.next();
        for (const QSqlRecord& r : runRows)
            if (!AddYearToDate(db, r, 1))
                return failed(LedgerMessages::kAmountOutOfRange);
        writes.next();
        CheckNumbers::Advance(db, bank, QString::number(current - 1));
        writes.next();
        for (const QSqlRecord& r : runRows)
            addPayment(db, r, numbers.value(r.value(QStringLiteral("ID")).toLongLong()), bank, checkDate, written.payments);
        writes.next();
        QSet<QString> seen;
        for (const QSqlRecord& r : runRows) {
            const QString employee = text(r, QStringLiteral("EMP ID"));
            const QVariant lastDate = db.scalar(QStringLiteral(
                                                    "SELECT [LASTDATE] FROM [Pyrl - Employee Data] WHERE LOWER([EMP ID]) = LOWER(?)"),
                                                {employee});
            if (lastDate.isValid() && !seen.contains(employee.toLower())) {
                seen.insert(employee.toLower());
                written.lastDates.append({employee, lastDate});
            }
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [LASTDATE] = ? WHERE LOWER([EMP ID]) = LOWER(?) "
                                   "AND ([LASTDATE] IS NULL OR [LASTDATE] < ?)"),
                    {r.value(QStringLiteral("DATE")), employee, r.value(QStringLiteral("DATE"))});
        }
        // The entry books the run's checks only, not one written since the run began.
        lines.checks.removeIf([&](const PayrollLedgerEntry::Check& c) { return !numbers.contains(c.id); });
        writes.next();
        const GLPosting::Outcome posted = PayrollLedgerEntry::Post(db, lines, numbers, bank, postingDate);
        if (!posted) {
            if (!posted.environmentalText.isEmpty())
                return ended(Result::Failed, {Notice{posted.environmentalText, kError, Notice::Severity::Warning}});
            return failed(PayrollNotices::LedgerFailure(db, posted, QString()));
        }
        written.entryNo = posted.entryNo;
        const QString paidSales = QStringLiteral(
            "FROM [AR Sales] WHERE [AR SALE Ext Document #] IN (SELECT [ExtDocNo] FROM [Pyrl - Register Detail Commissions])");
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [AR SALE Ext Document #] ") + paidSales
                                           + QStringLiteral(" AND COALESCE([AR SALE Commission Paid], 0) <> 1")))
            written.paidSales << r.value(0).toString();
        writes.next();
        db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Commission Paid] = 1 WHERE [AR SALE Ext Document #] IN "
                               "(SELECT [ExtDocNo] FROM [Pyrl - Register Detail Commissions])"));
        // The report reads the run's rows with their new numbers and year-to-date totals.
        QList<QSqlRecord> numbered;
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE [PRINTED] = 0 ORDER BY [ID]")))
            if (numbers.contains(r.value(QStringLiteral("ID")).toLongLong()))
                numbered << r;
        writes.next();
        fillReportTable(db, bank, numbered, numbers);
        writes.next();
        for (const QSqlRecord& r : runRows)
            db.exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 1 WHERE [ID] = ?"), {r.value(QStringLiteral("ID"))});
        // Committed with the run: from now until the answer the year end sees that the checks wait, and
        // the periods' close that the run's entry waits in its period.
        writes.next();
        DocumentLeases::take(db, kWaitingTable, written.waitKey, written.waitOwner);
        if (written.entryNo > 0)
            waitingEntry.emplace(db, written.entryNo);
        tx.commit();
    } catch (const DbError& e) {
        // Nothing of the run was kept, its report table included.
        return ended(Result::Failed, {PayrollNotices::DatabaseFailure(db, e, notPosted())});
    }

    // Committed: nothing waits for the user inside a transaction.
    bool yes = false;
    try {
        const WaitingHoldRenewal renewal(db, written);
        if (hooks.showChecks)
            hooks.showChecks();
        yes = hooks.printedCorrectly && hooks.printedCorrectly();
    } catch (const DbError& e) {
        dropReport(db);
        if (const std::optional<QString> why = undo(db, written))
            return notVoided(db, written, *why);
        return ended(Result::Failed, {PayrollNotices::DatabaseFailure(db, e, notPosted())});
    }
    dropReport(db);
    if (yes) {
        letGoQuietly(db, written);
        // The register of used check numbers takes the run's checks; it is a snapshot, so a rebuild that
        // fails leaves the run as it is.
        try {
            CheckNumbers::BuildRegister(db);
        } catch (const DbError&) {
        }
        return ended(Result::Posted, {{PostedText(in.kind), {}, Notice::Severity::Information}});
    }
    if (const std::optional<QString> why = undo(db, written))
        return notVoided(db, written, *why);
    return ended(Result::Voided, {{VoidedText(), {}, Notice::Severity::Information}});
}

} // namespace

Outcome Run(Database& db, const Inputs& in, const Hooks& hooks, const std::optional<QList<ShownCheck>>& shown)
{
    try {
        return runChecks(db, in, hooks, shown);
    } catch (const DbError& e) {
        // A read before the run's transaction: nothing was written.
        return ended(Result::Failed, {PayrollNotices::DatabaseFailure(db, e, notPosted())});
    }
}

} // namespace PayrollCheckRun

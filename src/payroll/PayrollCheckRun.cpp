/*
 * Turns the unprinted register rows into numbered, posted checks. Run first settles the period,
 * the bank, the number range and the ledger lines, then makes its writes inside one transaction
 * that stays open while the user looks at the checks. The rows read at the start drive the later
 * steps, and a map from register ID to check number ties together the payments, the ledger entry
 * and the report. The report is filled after the numbers and year-to-date totals are written,
 * because it reads them back.
 */
#include "payroll/PayrollCheckRun.h"

#include "common/Primary_Function.h"
#include "posting/Validation_Module.h"
#include "payroll/PaycheckValues.h"
#include "payroll/PayrollLedgerEntry.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <limits>

namespace PayrollCheckRun {

namespace {

using PaycheckValues::bind;
using PaycheckValues::money;
using PaycheckValues::real;
using PaycheckValues::text;

const QString kError = QStringLiteral("Error");
const QString kNotPosted = QStringLiteral("An error occurred; Transaction not posted!");
const QString kUsedNumber = QStringLiteral("A check in the desired range has already been used!");
const QString kBadNumber = QStringLiteral("Please enter a valid check number!");

// Closes each path that returns Result::Failed, after a more exact message where there is one.
void notPosted()
{
    Messages::show(kNotPosted, kError, Messages::Icon::Warning);
}

// The first number as a check number: a whole number above 0 whose run of checks stays a number.
std::optional<int> checkNumber(const QString& text, qsizetype checks)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    // The sum is the number after the run's last check, which is stored as the bank's next one, so
    // it must fit an int too. From 2147483640, 7 checks are accepted and 8 are not.
    if (!ok || n <= 0 || n + checks > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

// The bank's check numbers that a run starting at `first` would reuse.
bool rangeUsed(Database& db, const QString& bank, int first, qsizetype checks)
{
    // Numbers are compared as text, the form addPayment stores them in. The query takes the bank's
    // payments of whatever type or status, so a voided payment still blocks its number.
    QSet<QString> used;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [AP PAY Check No] FROM [AP Payment Header] WHERE LOWER([AP PAY Bank Account]) = LOWER(?)"),
                                       {bank}))
        used.insert(r.value(0).toString());
    for (qsizetype i = 0; i < checks; ++i)
        if (used.contains(QString::number(first + i)))
            return true;
    return false;
}

// Joins the columns with single blanks. Five empty parts still give four blanks, the same text the
// callers use when the whole record is absent.
QString joined(const QSqlRecord& r, std::initializer_list<const char*> columns)
{
    QStringList parts;
    for (const char* c : columns)
        parts << text(r, QString::fromLatin1(c));
    return parts.join(QLatin1Char(' '));
}

// Builds the table the check report reads, one row per check, with bank, company and employee
// details repeated in each. It expects register rows that already carry the new check date.
void fillReportTable(Database& db, const QString& bank, const QList<QSqlRecord>& runRows, const QHash<qlonglong, int>& numbers)
{
    // The insert below names no columns, so its values must follow this order exactly; a column
    // added or moved here has to be added or moved there as well.
    db.createTempTable(kReportTable,
                       QStringLiteral("[CHECKNUMBER] INTEGER, [NAME] VARCHAR(50), [NETPAY] BIGINT, [GROSS] BIGINT, [PRETAXDED] BIGINT, "
                                      "[FICA] BIGINT, [CHECKDATE] DATE, [FIT] BIGINT, [STATETAX] BIGINT, [LOCAL] BIGINT, [ADDITIONS] BIGINT, "
                                      "[DEDUCTIONS] BIGINT, [AGI] BIGINT, [STARTDATE] DATE, [DATE] DATE, [YTDGROSS] BIGINT, [YTDFIT] BIGINT, "
                                      "[YTDFICA] BIGINT, [YTDLOCAL] BIGINT, [YTDSTATETAX] BIGINT, [SS#] VARCHAR(20), [BankName] VARCHAR(255), "
                                      "[BankAddress] VARCHAR(255), [CompName] VARCHAR(255), [CompAddress] VARCHAR(255), "
                                      "[EMPAddress] VARCHAR(255), [TextPay] VARCHAR(255)"));
    // The bank and company records are the same for the whole run and are read once, outside the
    // loop.
    const QSqlRecord bankRow = db.recordOf(QStringLiteral("SELECT * FROM [BANK Accounts] WHERE LOWER([BANK ACCT ID]) = LOWER(?)"), {bank});
    const QSqlRecord company = db.recordOf(QStringLiteral("SELECT * FROM [SYS Company] LIMIT 1"));
    const QString bankAddress = joined(bankRow, {"BANK ACCT Address 1", "BANK ACCT City", "BANK ACCT State", "BANK ACCT Postal", "BANK ACCT Country"});
    const QString companyAddress = company.isEmpty() ? QStringLiteral("    ")
                                                     : joined(company, {"SYS COM Address 1", "SYS COM City", "SYS COM State", "SYS COM Postal", "SYS COM Country"});
    QList<QSqlRecord> ordered = runRows;
    // Puts the rows in check number order, so that the report follows the sequence of the checks.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QSqlRecord& a, const QSqlRecord& b) {
        return numbers.value(a.value(QStringLiteral("ID")).toLongLong()) < numbers.value(b.value(QStringLiteral("ID")).toLongLong());
    });
    for (const QSqlRecord& r : ordered) {
        const QString employee = text(r, QStringLiteral("EMP ID"));
        const QSqlRecord data = db.recordOf(QStringLiteral("SELECT * FROM [Pyrl - Employee Data] WHERE LOWER([EMP ID]) = LOWER(?)"), {employee});
        // The year-to-date figures and the SS# come from the pay row; without one, the check gets
        // no report row.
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
        // These come from the employee's pay row, not the register, and already include this check
        // because addYearToDate ran earlier in the transaction.
        for (const char* c : {"YTDGROSS", "YTDFIT", "YTDFICA", "YTDLOCAL", "YTDSTATETAX"})
            values << bind(money(data, QString::fromLatin1(c)));
        values << data.value(QStringLiteral("SS#")) << text(bankRow, QStringLiteral("BANK ACCT Name")) << bankAddress
               << (company.isEmpty() ? QString() : text(company, QStringLiteral("SYS COM Company Name"))) << companyAddress << empAddress
               << Primary_Function::AmountInWords(net);
        db.exec(QStringLiteral("INSERT INTO [rptManualCheck] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
    }
}

// Adds a check's figures to its employee's year-to-date totals: exactly the register amounts.
void addYearToDate(Database& db, const QSqlRecord& r)
{
    // COALESCE lets a total that is still null start from 0; in SQL, null plus an amount would
    // stay null and the check would be lost from the year.
    db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = COALESCE([YTDGROSS], 0) + ?, [YTDREGHOURS] = COALESCE([YTDREGHOURS], 0) + ?, "
                           "[YTDOTHOURS] = COALESCE([YTDOTHOURS], 0) + ?, [YTDFIT] = COALESCE([YTDFIT], 0) + ?, "
                           "[YTDSTATETAX] = COALESCE([YTDSTATETAX], 0) + ?, [YTDLOCAL] = COALESCE([YTDLOCAL], 0) + ?, "
                           "[YTDFICA] = COALESCE([YTDFICA], 0) + ? WHERE LOWER([EMP ID]) = LOWER(?)"),
            {bind(money(r, QStringLiteral("GROSS"))), real(r, QStringLiteral("REGHOURS")), real(r, QStringLiteral("OTHOURS")),
             bind(money(r, QStringLiteral("FIT"))), bind(money(r, QStringLiteral("STATETAX"))), bind(money(r, QStringLiteral("LOCAL"))),
             bind(money(r, QStringLiteral("FICA"))), r.value(QStringLiteral("EMP ID"))});
}

// Records the check as a posted payment with nothing unapplied, with the employee's id in the
// vendor column. The number is written as text, so rangeUsed finds it when a later run asks for
// the same one.
void addPayment(Database& db, const QSqlRecord& r, int number, const QString& bank, const QDate& checkDate)
{
    db.exec(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], [AP PAY Transaction Date], "
                           "[AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], [AP PAY Status], [AP PAY Void], [AP PAY Notes], "
                           "[AP PAY Credit Amount], [AP PAY Class], [AP PAY Cleared], [AP PAY Posted YN], [AP PAY Recurring YN]) "
                           "VALUES ('Payroll', ?, ?, ?, ?, 0, ?, 'Posted', 0, 'Paid through payroll.', 0, 0, 0, 1, 0)"),
            {QString::number(number), r.value(QStringLiteral("EMP ID")), checkDate, bind(money(r, QStringLiteral("NETPAY"))), bank});
}

} // namespace

// NothingDone covers the stops before posting is attempted: a bad date or closed period, no
// checks, an unknown bank, or no usable number. Failed means an account or posting error, and
// Voided that the user did not confirm the printing.
Result Run(Database& db, const Inputs& in, const Hooks& hooks)
{
    short period = 0, closed = 0;
    if (!Validation_Module::GetPeriod(db, in.checkDateText, period, closed))
        return Result::NothingDone;
    if (closed == -1) {
        Messages::show(QStringLiteral("Unable to post transaction to a closed period."), QStringLiteral("Post Payment Error"));
        return Result::NothingDone;
    }
    // The text is turned into a date after GetPeriod has accepted it; this date goes on the
    // checks, the payments and the ledger entry.
    const QDate checkDate = PaycheckValues::dateFromBox(in.checkDateText);

    // This list is read once and reused by the steps below, so they handle the same checks in the
    // same ID order.
    const QList<QSqlRecord> runRows = db.rows(QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE [PRINTED] = 0 ORDER BY [ID]"));
    if (runRows.isEmpty()) {
        Messages::show(QStringLiteral("There are no checks to print"), kError, Messages::Icon::Information);
        return Result::NothingDone;
    }
    const QSqlRecord bankRow = db.recordOf(QStringLiteral("SELECT [BANK ACCT ID], [BANK ACCT Next Check No] FROM [BANK Accounts] "
                                                          "WHERE LOWER([BANK ACCT ID]) = LOWER(?)"),
                                           {in.bankAccountId});
    if (bankRow.isEmpty()) {
        Messages::show(QStringLiteral("Bank account is not valid!"), kError, Messages::Icon::Information);
        return Result::NothingDone;
    }
    // From here on the bank's stored spelling replaces the typed one. The update of the next check
    // number compares the id without LOWER and relies on this.
    const QString bank = bankRow.value(0).toString();

    // The first number, tried until the whole range is free.
    int first = 0;
    // A manual run asks again after a bad or used number until one fits or the user cancels. A
    // computer run takes its number from the bank row, so trying again would meet the same value,
    // and it stops instead.
    for (;;) {
        const QString stored = bankRow.value(1).isNull() ? QString() : bankRow.value(1).toString();
        QString firstText = stored;
        if (in.kind == CheckKind::Manual) {
            // A bank without a stored number reads as 0 here, so 1 is proposed.
            const QString proposed = QString::number(stored.toLongLong() + 1);
            firstText = hooks.askFirstNumber ? hooks.askFirstNumber(proposed).value_or(QString()) : QString();
        }
        // An empty text stands for a cancelled question, a hook that is not set or, in a computer
        // run, a bank with no next number.
        if (firstText.isEmpty())
            return Result::NothingDone;
        const std::optional<int> n = checkNumber(firstText, runRows.size());
        if (!n) {
            Messages::show(kBadNumber, kError);
            if (in.kind == CheckKind::Manual)
                continue;
            return Result::NothingDone;
        }
        if (rangeUsed(db, bank, *n, runRows.size())) {
            Messages::show(kUsedNumber, kError);
            if (in.kind == CheckKind::Manual)
                continue;
            return Result::NothingDone;
        }
        first = *n;
        break;
    }

    // Every account of the entry, before anything is written.
    const PayrollLedgerEntry::Lines lines = PayrollLedgerEntry::Build(db, bank);
    // Build reports what it could not find as text; a run with such gaps ends before the
    // transaction is opened.
    if (!lines.missing.isEmpty()) {
        Messages::show(lines.missing);
        notPosted();
        return Result::Failed;
    }
    // The lines are tested one by one, and the first account that cannot be posted to stops the
    // whole run, not just its own check.
    for (const PayrollLedgerEntry::Check& c : lines.checks) {
        for (const PayrollLedgerEntry::Line& l : c.lines) {
            if (!Validation_Module::ValidAccount(db, l.account)) {
                Messages::show(QStringLiteral("Account %1 is not a posting account of the chart of accounts.").arg(l.account), kError,
                               Messages::Icon::Warning);
                notPosted();
                return Result::Failed;
            }
        }
    }

    const QString checkType = in.kind == CheckKind::Computer ? QStringLiteral("Computer") : QStringLiteral("Manual");
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        // Numbers are given in ID order. With 105 as the first number, register IDs 12, 15 and 19
        // get 105, 106 and 107, and current ends at 108.
        QHash<qlonglong, int> numbers;
        int current = first;
        for (const QSqlRecord& r : runRows) {
            const qlonglong id = r.value(QStringLiteral("ID")).toLongLong();
            numbers.insert(id, current);
            db.exec(QStringLiteral("UPDATE [Pyrl - Register] SET [CHECKNUMBER] = ?, [CHECKTYPE] = ?, [CHECKDATE] = ? WHERE [ID] = ?"),
                    {current, checkType, checkDate, id});
            ++current;
        }
        for (const QSqlRecord& r : runRows)
            addYearToDate(db, r);
        // The loop has left current one past the last number used, which is just what the next run
        // should start from.
        db.exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = ? WHERE [BANK ACCT ID] = ?"), {current, bank});
        for (const QSqlRecord& r : runRows)
            addPayment(db, r, numbers.value(r.value(QStringLiteral("ID")).toLongLong()), bank, checkDate);
        // The last date moves forward but not back: a check dated earlier than the stored date
        // leaves it alone, and a null date takes the check's.
        for (const QSqlRecord& r : runRows)
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [LASTDATE] = ? WHERE LOWER([EMP ID]) = LOWER(?) "
                                   "AND ([LASTDATE] IS NULL OR [LASTDATE] < ?)"),
                    {r.value(QStringLiteral("DATE")), r.value(QStringLiteral("EMP ID")), r.value(QStringLiteral("DATE"))});
        // Posts the lines built and tested before the transaction; the map supplies the check
        // numbers, which were not known to Build.
        const GLPosting::Outcome posted = PayrollLedgerEntry::Post(db, lines, numbers, bank, checkDate);
        // A refused posting comes back as an outcome, not as a DbError, so this branch has to undo
        // the earlier writes itself.
        if (!posted) {
            if (!posted.message.isEmpty())
                Messages::show(posted.message, kError, Messages::Icon::Warning);
            tx.rollback();
            notPosted();
            return Result::Failed;
        }
        db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Commission Paid] = 1 WHERE [AR SALE Ext Document #] IN "
                               "(SELECT [ExtDocNo] FROM [Pyrl - Register Detail Commissions])"));
        // The report reads the run's rows with their new numbers and year-to-date totals.
        fillReportTable(db, bank, db.rows(QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE [PRINTED] = 0 ORDER BY [ID]")), numbers);

        if (in.kind == CheckKind::Computer)
            Messages::show(QStringLiteral("Make sure checks are ascending order in the printer and press OK."));
        // The transaction is still open here, so the report has to read through the same
        // connection to see the rows.
        if (hooks.showChecks)
            hooks.showChecks();
        // A missing confirmation hook counts as a no, and the run is then voided.
        const bool yes = hooks.printedCorrectly && hooks.printedCorrectly();
        // The table is dropped before the answer is acted on, so it is gone whether the run is
        // kept or voided.
        db.dropTempTable(kReportTable);
        if (!yes) {
            tx.rollback();
            Messages::show(QStringLiteral("Your Checks have been Voided"), {}, Messages::Icon::Information);
            return Result::Voided;
        }
        // The mark comes last because PRINTED = 0 is how the report query above picks the run's
        // rows. After a voided run the rows still have 0, so the next run takes them up again.
        for (const QSqlRecord& r : runRows)
            db.exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 1 WHERE [ID] = ?"), {r.value(QStringLiteral("ID"))});
        tx.commit();
    } catch (const DbError&) {
        // The transaction object belongs to the try block and is already destroyed, without a
        // commit, when the message appears.
        notPosted();
        return Result::Failed;
    }
    Messages::show(in.kind == CheckKind::Computer ? QStringLiteral(" Payroll Transactions Posted.") : QStringLiteral("Payroll Transactions Posted."),
                   {}, Messages::Icon::Information);
    return Result::Posted;
}

} // namespace PayrollCheckRun

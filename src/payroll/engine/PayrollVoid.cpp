// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayrollVoid.h"

#include "companydata/CompanySettings.h"
#include "payroll/engine/PaycheckValues.h"
#include "payroll/engine/PayrollCheckRun.h"
#include "payroll/engine/PayrollLedgerEntry.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"

#include <QSqlRecord>

namespace PayrollVoid {

namespace {

using PaycheckValues::bind;
using PaycheckValues::money;

// Works on a copy of the notices: those said earlier come first, the refusal last, and the
// caller's own list stays as it was.
Outcome refused(Notices notices, const QString& text, const QString& title, Notice::Severity icon = Notice::Severity::Warning)
{
    notices.add(text, title, icon);
    return {false, notices};
}

// The check's net debit or credit on each account of the print run's entry.
QList<PayrollLedgerEntry::Line> checkLines(Database& db, int checkNumber, const QString& bank)
{
    // Reads the work rows of the print run and sums them per transaction number and account. An
    // account that stands under two transaction numbers therefore gives two lines. Sorting by the
    // lowest work id keeps the order in which the rows were written.
    QList<PayrollLedgerEntry::Line> out;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [GL TRANSD Number], [GL TRANSD Account], SUM([GL TRANSD Debit Amount]) AS [Dr], "
                                "SUM([GL TRANSD Credit Amount]) AS [Cr] FROM [Pyrl - GL Trans Detail Work] "
                                "WHERE [CheckNumber] = ? AND LOWER([BankAcctNumber]) = LOWER(?) "
                                "GROUP BY [GL TRANSD Number], [GL TRANSD Account] ORDER BY MIN([GL TRANSD Work ID])"),
                 {checkNumber, bank})) {
        // Each line ends up with one side only: debits of 1,500.00 and credits of 200.00 become a
        // debit of 1,300.00 and a credit of zero. Sums that cancel out give a line with zero on
        // both sides.
        const Money net = money(r, QStringLiteral("Dr")) - money(r, QStringLiteral("Cr"));
        out.append({r.value(1).toString(), net > Money() ? net : Money(), net < Money() ? -net : Money()});
    }
    return out;
}

} // namespace

// Makes its tests first and its writes afterwards, all in one transaction. A refusal is returned,
// and a DbError is caught and returned the same way, so the caller looks at the outcome alone.
// After the first write, every way out but the commit must leave the transaction undone.
Outcome VoidPayrollCheck(Database& db, const Check& c)
{
    const QString appTitle;
    Notices said;
    // Passes on what was said so far, so a warning about the posting date is still shown when a
    // later test refuses the void.
    auto refuse = [&](const QString& text, const QString& title, Notice::Severity icon = Notice::Severity::Warning) {
        // A failure without words of the program's own is told by the window's "not posted" alone.
        if (text.trimmed().isEmpty())
            return Outcome{false, said};
        return refused(said, text, title, icon);
    };
    try {
        // The tests and the void are one transaction, and the void takes the check's payment only while it
        // is not void: two workstations voiding one check reverse it once.
        Transaction tx(db, Transaction::Mode::Immediate);
        // When several payments match, the one with the lowest id is taken. The fields are read by
        // position further down (0 the id, 1 the date, 3 the void mark), so the order of the
        // columns matters.
        const QSqlRecord payment = db.recordOf(
            QStringLiteral("SELECT [AP PAY ID], [AP PAY Transaction Date], [AP PAY Amount], [AP PAY Void] FROM [AP Payment Header] "
                           "WHERE LOWER([AP PAY Vendor No]) = LOWER(?) AND [AP PAY Check No] = ? AND [AP PAY Type] = 'Payroll' "
                           "AND LOWER([AP PAY Bank Account]) = LOWER(?) ORDER BY [AP PAY ID] LIMIT 1"),
            {c.employeeId, c.checkNo, c.bankAccountId});
        if (payment.isEmpty())
            return refuse(QStringLiteral(" This check number may be invalid."), QStringLiteral("Error"));
        if (DbValue::toFlag(payment.value(3)))
            return refuse(kAlreadyVoided, QStringLiteral("Error"));

        const std::optional<CompanySettings> company = CompanySettings::read(db);
        if (!company)
            return refuse(QStringLiteral(" SYS Company is empty . "), appTitle);
        // The reversal can fall in another period than the check itself, depending on the
        // company's posting rule. It is this date, not the check's, that is tested for a closed
        // period.
        const QDate postingDate = PayrollNotices::PostingDate(db, DbValue::toDate(payment.value(1)));
        const PayrollNotices::PlacedDate placed = PayrollNotices::PlaceDate(db, postingDate);
        // A warning does not stop the void; it goes out with the outcome, on success too.
        if (placed.warning)
            said.add(*placed.warning);
        if (placed.refusal) {
            said.add(*placed.refusal);
            return Outcome{false, said};
        }

        // The payment keeps the check number as text, while the work rows and the register are
        // searched by a number. "1042" becomes 1042; "10A" does not convert, so no lines are
        // looked up and the void is refused below.
        bool numeric = false;
        const int number = c.checkNo.trimmed().toInt(&numeric);
        const QList<PayrollLedgerEntry::Line> lines = numeric ? checkLines(db, number, c.bankAccountId) : QList<PayrollLedgerEntry::Line>();
        if (lines.isEmpty())
            return refuse(QStringLiteral("There are no data For GL Transaction Detail"), QStringLiteral("Post Payment Error"));

        // Exactly one register row must match. With none there is nothing to reverse, and with two
        // the program cannot tell which check was meant.
        const QList<QSqlRecord> registerRows = db.rows(QStringLiteral("SELECT * FROM [Pyrl - Register] WHERE LOWER([EMP ID]) = LOWER(?) "
                                                                      "AND [CHECKDATE] = ? AND [CHECKNUMBER] = ?"),
                                                       {c.employeeId, c.checkDate, number});
        if (registerRows.isEmpty())
            return refuse(QStringLiteral("Check not found in table 'Pyrl - Register'"), appTitle, Notice::Severity::None);
        if (registerRows.size() > 1)
            return refuse(QStringLiteral("Duplicate Checks in Table 'Pyrl - Register'"), appTitle, Notice::Severity::None);
        const QSqlRecord& check = registerRows.first();
        // The register has a void mark of its own, tested besides the payment's; the two are
        // stored in different tables.
        if (DbValue::toFlag(check.value(QStringLiteral("VOIDED"))))
            return refuse(kAlreadyVoided, QStringLiteral("Error"));
        // Asked before the first write, since an update of a missing employee would change no row
        // and raise no error, and the year's totals would stay too high.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM [Pyrl - Employee Data] WHERE LOWER([EMP ID]) = LOWER(?)"), {c.employeeId}).isValid())
            return refuse(
                QStringLiteral(
                    "Employee %1 could not be found in table 'Pyrl - Employee Data'.\nYear-to-Date Gross Pay could not be reduced.")
                    .arg(c.employeeId),
                appTitle, Notice::Severity::None);

        // Shown as void wherever the payment's status shows, as well as marked.
        if (db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Void] = 1, [AP PAY Status] = 'Void' WHERE [AP PAY ID] = ? "
                                   "AND COALESCE([AP PAY Void], 0) = 0"),
                    {payment.value(0)})
            == 0)
            return refuse(kAlreadyVoided, QStringLiteral("Error"));
        // The reversal mirrors the check's share of the entry, account by account.
        GLPosting posting(GLPosting::Condense::None);
        // The sides are swapped: a net debit of 1,300.00 in the check's entry is staged as a
        // credit of 1,300.00 on the same account.
        for (const PayrollLedgerEntry::Line& l : lines)
            posting.stage(l.account, l.credit, l.debit);
        GLPosting::Header header;
        header.documentNo = QStringLiteral("Payroll Void ") + c.checkNo;
        header.type = QStringLiteral("Void Check");
        header.reference = c.checkNo;
        header.description = QStringLiteral("Payroll Entry ") + c.checkNo;
        header.source = QStringLiteral("Payroll");
        const GLPosting::Outcome posted = posting.post(db, header, postingDate);
        // A failed posting is told by its outcome here, and by then the payment is already marked
        // void, so that mark has to be rolled back. If the ledger gives no words, the empty
        // fallback makes `refuse` answer without a notice.
        if (!posted) {
            tx.rollback();
            return refuse(PayrollNotices::LedgerFailure(db, posted, QString()), QStringLiteral("Error"));
        }
        // The entry's header carries the amount of the payment. It is set after the posting
        // because the entry number is known only then.
        db.exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Amount] = ? WHERE [GL TRANS Number] = ?"),
                {bind(money(payment, QStringLiteral("AP PAY Amount"))), posted.entryNo});
        // The factor -1 takes the check's amounts off the year-to-date totals again. If that
        // fails, the rollback also removes the ledger entry just posted.
        if (!PayrollCheckRun::AddYearToDate(db, check, -1)) {
            tx.rollback();
            return refuse(LedgerMessages::kAmountOutOfRange, QStringLiteral("Error"));
        }
        const QVariant id = check.value(QStringLiteral("ID"));
        // Must come before the next statement, which looks for the last check not void and would
        // otherwise find this one. With checks on day 15 and day 31, voiding the later sets
        // LASTDATE back to day 15; voiding the earlier leaves day 31, since that lies after the
        // voided check. With no check left, LASTDATE becomes empty.
        db.exec(QStringLiteral("UPDATE [Pyrl - Register] SET [VOIDED] = 1 WHERE [ID] = ?"), {id});
        // Paid through the last check (or opening balance) that still stands, when the voided one was the last.
        db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [LASTDATE] = (SELECT MAX(r.[DATE]) FROM [Pyrl - Register] r "
                               "WHERE LOWER(r.[EMP ID]) = LOWER(?) AND COALESCE(r.[VOIDED], 0) = 0 AND COALESCE(r.[CHECKNUMBER], 0) > 0) "
                               "WHERE LOWER([EMP ID]) = LOWER(?) AND [LASTDATE] <= ?"),
                {c.employeeId, c.employeeId, check.value(QStringLiteral("DATE"))});
        // The sales this check paid commission on are unpaid again, unless another live check pays them.
        db.exec(QStringLiteral(
                    "UPDATE [AR Sales] SET [AR SALE Commission Paid] = 0 WHERE [AR SALE Ext Document #] IN "
                    "(SELECT [ExtDocNo] FROM [Pyrl - Register Detail Commissions] WHERE [ID] = ?) "
                    "AND NOT EXISTS (SELECT 1 FROM [Pyrl - Register Detail Commissions] o JOIN [Pyrl - Register] r ON r.[ID] = o.[ID] "
                    "WHERE o.[ID] <> ? AND COALESCE(r.[VOIDED], 0) = 0 AND o.[ExtDocNo] = [AR Sales].[AR SALE Ext Document #])"),
                {id, id});
        // Only after the sales were updated, because that statement finds them through these rows.
        db.exec(QStringLiteral("DELETE FROM [Pyrl - Register Detail Commissions] WHERE [ID] = ?"), {id});
        tx.commit();
        return Outcome{true, said};
    } catch (const DbError& e) {
        // The transaction has gone out of scope uncommitted by now, so nothing of the void
        // remains. The empty Notice means that a failure without words of the program's own gives
        // blank text, which `refuse` returns without adding a notice.
        return refuse(PayrollNotices::DatabaseFailure(db, e, Notice{}).text, appTitle);
    }
}

} // namespace PayrollVoid

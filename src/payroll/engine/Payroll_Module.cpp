// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/Payroll_Module.h"

#include "payroll/engine/PayrollCheckRun.h"
#include "payroll/engine/YearToDate.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"

#include <QSqlRecord>

namespace Payroll_Module {

int SelectUnpaidCommissions(Database& db)
{
    if (!db.relationExists(QStringLiteral("AR Sales")))
        return 0;
    // A document selected already is left as it is: rewriting every unpaid document of a large book at
    // each pay run screen would cost seconds on a server for no change. The condition is the index's
    // ([AR Sales Commission Unselected]), which holds only the documents still to select.
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select To Pay] = 1 WHERE [AR SALE Commission Paid] = 0 "
                                  "AND ([AR SALE Select To Pay] <> 1 OR [AR SALE Select To Pay] IS NULL)"));
}

QString ChecksAwaitingAnswerText(const QString& workstation)
{
    return QStringLiteral("The year-to-date totals cannot be reset now: payroll checks printed at workstation %1 are waiting for the "
                          "answer whether they printed correctly, and the answer No takes them off the totals again. Answer there "
                          "first, then reset the totals.")
        .arg(workstation);
}

YearEnd ResetYearToDate(Database& db, const QDate& today)
{
    Transaction t(db, Transaction::Mode::Immediate);
    PayrollCheckRun::HoldYearToDateTotals(db);
    if (const std::optional<QString> at = PayrollCheckRun::ChecksAwaitingAnswerAt(db)) {
        YearEnd refused;
        refused.refusal = ChecksAwaitingAnswerText(*at);
        return refused;
    }
    YearEnd done;
    done.year = today.month() >= 7 ? today.year() + 1 : today.year();
    const QDate first(done.year, 1, 1), last(done.year, 12, 31);
    done.employees = db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 0, [YTDFIT] = 0, [YTDSTATETAX] = 0, "
                                            "[YTDLOCAL] = 0, [YTDFICA] = 0, [YTDREGHOURS] = 0, [YTDOTHOURS] = 0, [YTD YEAR] = ?"),
                             {done.year});
    // The checks already printed with a date in the new year stay counted: a check printed for January
    // before the year end keeps its place in the year's totals. One not yet printed adds to them when it
    // is printed.
    const QList<QSqlRecord> checks = db.rows(QStringLiteral("SELECT [EMP ID], [CHECKNUMBER], [DATE] FROM [Pyrl - Register] "
                                                            "WHERE [DATE] BETWEEN ? AND ? AND COALESCE([VOIDED], 0) = 0 "
                                                            "AND COALESCE([PRINTED], 0) <> 0 ORDER BY [DATE], [ID]"),
                                             {first, last});
    QStringList employees;
    for (const QSqlRecord& r : checks) {
        const QString employee = r.value(0).toString();
        const QString date = DbValue::toDate(r.value(2)).toString(QStringLiteral("MM/dd/yyyy"));
        done.kept << QStringLiteral("check %1 of %2 dated %3").arg(r.value(1).toString(), employee, date);
        if (!employees.contains(employee, Qt::CaseInsensitive))
            employees << employee;
    }
    for (const QString& employee : std::as_const(employees)) {
        const YearToDate::Figures year = YearToDate::PrintedOfYear(db, employee, last);
        if (YearToDate::Change(db, employee, year, last, YearToDate::Direction::Add) == YearToDate::Outcome::TooLarge)
            throw DbError(DbError::Kind::Other, LedgerMessages::kAmountOutOfRange);
    }
    FaultSeam::reach(db, kYearEndFaultPoint, 1);
    t.commit();
    return done;
}

std::optional<int> PayrollYear(Database& db)
{
    const QVariant year = db.scalar(QStringLiteral("SELECT MAX([YTD YEAR]) FROM [Pyrl - Employee Data]"));
    if (!year.isValid() || year.isNull())
        return std::nullopt;
    return year.toInt();
}

void GivePayrollYear(Database& db, const QString& employeeId)
{
    // A year end running meanwhile would reset the others past the year read here.
    PayrollCheckRun::HoldYearToDateTotals(db);
    if (const std::optional<int> year = PayrollYear(db))
        db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTD YEAR] = ? WHERE LOWER([EMP ID]) = LOWER(?) AND [YTD YEAR] IS NULL"),
                {*year, employeeId});
}

QString KeptChecksText(const YearEnd& done)
{
    if (done.kept.isEmpty())
        return {};
    return QStringLiteral("The year-to-date totals now start afresh for %1. They keep the checks already dated in %1:\n\n%2")
        .arg(done.year)
        .arg(done.kept.join(QLatin1Char('\n')));
}

} // namespace Payroll_Module

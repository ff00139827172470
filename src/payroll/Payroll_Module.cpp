/*
 * Seeds payroll tables that are still empty, builds the queries for the two halves of the
 * withholding table and zeroes the year-to-date totals. The Ensure functions share one pattern:
 * inside a transaction they probe for one qualifying row, return false when it exists, and
 * otherwise insert and commit. [OneAllowance] splits the withholding table, above 0 for an
 * allowance and null or 0 for a bracket, and the queries and the seeding must keep to the same
 * split. The year end consults PayrollCheckRun before it touches a total.
 */
#include "payroll/Payroll_Module.h"

#include "common/CompanyCreator.h"
#include "payroll/PayrollCheckRun.h"
#include "platform/db/Database.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"

namespace Payroll_Module {

namespace {
bool isEmpty(Database& db, const QString& sql)
{
    // The probes select the constant 1, so a row that is found gives a valid value whatever its
    // own columns hold.
    return !db.scalar(sql).isValid();
}
} // namespace

bool EnsureSetupRow(Database& db)
{
    Transaction t(db);
    // Nothing has been written at this point, so leaving without a commit loses nothing.
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Setup] LIMIT 1")))
        return false;
    CompanyCreator::seedPayrollSetup(db);
    t.commit();
    return true;
}

int SelectUnpaidCommissions(Database& db)
{
    if (!db.relationExists(QStringLiteral("AR Sales")))
        return 0;
    // Rows already selected match as well, so running this again changes nothing further.
    return db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Select to Pay] = 1 WHERE [AR SALE Commission Paid] = 0"));
}

bool EnsureCatalogue(Database& db)
{
    Transaction t(db);
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Payroll Items] LIMIT 1")))
        return false;
    CompanyCreator::seedPayrollItems(db, 8);
    t.commit();
    return true;
}

QString BracketRowsSql(const QString& period, const QString& status, QVariantList& params)
{
    QString sql = QStringLiteral("SELECT * FROM [Pyrl - Withholding] WHERE ([OneAllowance] IS NULL OR [OneAllowance] = 0)");
    params.clear();
    // Each condition appends its placeholder and its value together, which keeps both in step:
    // "Monthly" with "All" gives one placeholder and one value.
    if (period != QLatin1String("All")) {
        sql += QStringLiteral(" AND [Period] = ?");
        params << period;
    }
    if (status != QLatin1String("All")) {
        sql += QStringLiteral(" AND [Status] = ?");
        params << status;
    }
    return sql + QStringLiteral(" ORDER BY [Year], [Period], [Status], [Withholding ID]");
}

QString AllowanceRowsSql()
{
    return QStringLiteral("SELECT * FROM [Pyrl - Withholding] WHERE [OneAllowance] > 0 ORDER BY [Year], [Period], [Status], "
                          "[Withholding ID]");
}

bool EnsureBracketRow(Database& db, int year)
{
    Transaction t(db);
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Withholding] WHERE [OneAllowance] IS NULL OR [OneAllowance] = 0 LIMIT 1")))
        return false;
    // PayCalculation's IsBracketRow rejects this row, since a [NotOver] of 0 counts as an open top
    // only with a rate above 0. It therefore never taxes a wage.
    db.exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Over], [NotOver], [Bracket], [Cumulative], [Year]) "
                           "VALUES (0, 0, 0, 0, ?)"),
            {QString::number(year)});
    t.commit();
    return true;
}

bool EnsureAllowances(Database& db, int year)
{
    Transaction t(db);
    if (!isEmpty(db, QStringLiteral("SELECT 1 FROM [Pyrl - Withholding] WHERE [OneAllowance] > 0 LIMIT 1")))
        return false;
    // The amounts are 2700.00 a year spread over the periods and rounded to cents: 2700 / 52 =
    // 51.92, 2700 / 26 = 103.85, 2700 / 24 = 112.50.
    static const std::pair<const char*, const char*> allowances[] = {
        {"Weekly", "51.92"},      {"Biweekly", "103.85"},    {"Semimonthly", "112.50"}, {"Monthly", "225.00"},
        {"Quarterly", "675.00"},  {"Semiannually", "1350.00"}, {"Annually", "2700.00"}, {"Daily", "10.38"},
    };
    for (const auto& [period, amount] : allowances)
        db.exec(QStringLiteral("INSERT INTO [Pyrl - Withholding] ([Period], [Over], [NotOver], [Bracket], [Cumulative], "
                               "[Status], [OneAllowance], [Year]) VALUES (?, 0, 0, 0, 0, '', ?, ?)"),
                {QString::fromLatin1(period), QVariant::fromValue(*Money::parse(QString::fromLatin1(amount))),
                 QString::number(year)});
    t.commit();
    return true;
}

QString ChecksAwaitingAnswerText(const QString& workstation)
{
    return QStringLiteral("The year-to-date totals cannot be reset now: payroll checks printed at workstation %1 are waiting for the "
                          "answer whether they printed correctly, and the answer No takes them off the totals again. Answer there "
                          "first, then reset the totals.")
        .arg(workstation);
}

YearEnd ResetYearToDate(Database& db)
{
    Transaction t(db, Transaction::Mode::Immediate);
    // The hold must come before the question. Asked first, a print run could add its checks
    // between the answer and the UPDATE.
    PayrollCheckRun::HoldYearToDateTotals(db);
    if (const std::optional<QString> at = PayrollCheckRun::ChecksAwaitingAnswerAt(db))
        return YearEnd{0, ChecksAwaitingAnswerText(*at)};
    const int n = db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 0, [YTDFIT] = 0, [YTDSTATETAX] = 0, "
                                         "[YTDLOCAL] = 0, [YTDFICA] = 0, [YTDREGHOURS] = 0, [YTDOTHOURS] = 0"));
    FaultSeam::reach(db, kYearEndFaultPoint, 1);
    t.commit();
    return YearEnd{n, {}};
}

} // namespace Payroll_Module

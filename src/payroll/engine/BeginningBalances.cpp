// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/BeginningBalances.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"

namespace BeginningBalances {

namespace {

// quarterRows spells out this type and the number below as literals. Change them together, or Post
// writes rows that PostedRegisterId no longer finds.
const QString kCheckType = QStringLiteral("Beginning Balance");
constexpr int kCheckNumber = 9999;

// The employee's beginning-balance register rows of the quarter: the conditions after "WHERE".
QString quarterRows(const QString& alias)
{
    // Takes three values in the order of quarterParams: employee, first day, last day. BETWEEN
    // includes both ends, so a check dated on either boundary day belongs to the quarter.
    return QStringLiteral("%1.[EMP ID] = ? AND %1.[CHECKNUMBER] = 9999 AND %1.[CHECKTYPE] = 'Beginning Balance' "
                          "AND %1.[CHECKDATE] BETWEEN ? AND ?")
        .arg(alias);
}

QVariantList quarterParams(const QString& employeeId, const Quarter& q)
{
    return {employeeId, q.first, q.last};
}

} // namespace

const QStringList& QuarterEntries()
{
    // QuarterOf reads only the leading digit of an entry; the rest is display text.
    static const QStringList l{QStringLiteral("1  -  Jan1/ Mar31"), QStringLiteral("2  -  Apr1/Jun30"), QStringLiteral("3  -  Jul1/Sep30"),
                               QStringLiteral("4  -  Oct1/ Dec 31 ")};
    return l;
}

std::optional<Quarter> QuarterOf(const QString& entry, int year)
{
    if (entry.isEmpty())
        return std::nullopt;
    // digitValue answers -1 for a character that is no digit, so the range test below turns away
    // letters as well as 0 and 5 to 9.
    const int digit = entry.at(0).digitValue();
    if (digit < 1 || digit > 4)
        return std::nullopt;
    // Digit 4 gives month 3 * 3 + 1 = 10, so October 1. Three months on is January 1 of the next
    // year, and one day back is December 31, which spares a table of month lengths.
    const QDate first(year, 3 * (digit - 1) + 1, 1);
    return Quarter{digit, first, first.addMonths(3).addDays(-1)};
}

QString PostedRowsSql(const QString& employeeId, const Quarter& q, QVariantList& params)
{
    params = quarterParams(employeeId, q);
    return QStringLiteral("SELECT r.[GROSS], r.[FICA], r.[FIT], r.[STATETAX], r.[LOCAL], r.[REGHOURS], r.[OTHOURS], r.[DATE], "
                          "r.[CHECKNUMBER], r.[CHECKDATE], r.[EMP ID], r.[NAME], r.[STARTDATE], r.[CHECKTYPE], r.[ID], "
                          "r.[PRINTED], d.[PyrlItemID], d.[Description], d.[TotalAmount] "
                          "FROM [Pyrl - Register] r LEFT JOIN [Pyrl - Register Detail] d ON d.[ID] = r.[ID] WHERE ")
           + quarterRows(QStringLiteral("r")) + QStringLiteral(" ORDER BY r.[EMP ID], d.[PyrlItemID], r.[ID]");
}

std::optional<qlonglong> PostedRegisterId(Database& db, const QString& employeeId, const Quarter& q)
{
    // Post stores its row with [PRINTED] set, so this test finds it again. Should several rows
    // match, the lowest [ID] is taken, which keeps the answer the same from call to call.
    const QVariant id = db.scalar(QStringLiteral("SELECT r.[ID] FROM [Pyrl - Register] r WHERE ") + quarterRows(QStringLiteral("r"))
                                      + QStringLiteral(" AND r.[PRINTED] = 1 ORDER BY r.[ID] LIMIT 1"),
                                  quarterParams(employeeId, q));
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

QString WorkTable()
{
    return QStringLiteral("Pyrl - ItemsBegBalWork");
}

void FillUnposted(Database& db, const QString& employeeId, const QString& employeeName, const Quarter& q)
{
    // The table is created once per connection and afterwards only emptied and refilled, so a list
    // left from another employee or quarter must be deleted below.
    if (!db.relationExists(WorkTable()))
        db.createTempTable(WorkTable(), QStringLiteral("[ItemID] VARCHAR(20) NOT NULL PRIMARY KEY, [Description] VARCHAR(50), "
                                                       "[TotalAmount] BIGINT, [Basis] VARCHAR(20), [Type] VARCHAR(20), "
                                                       "[EmployeeID] VARCHAR(20), [EmployeeName] VARCHAR(50)"));
    const QString t = db.dialect().quoteIdentifier(WorkTable());
    // Emptying and refilling belong together: a failed insert must not leave the list committed as
    // empty, which would read as everything posted.
    Transaction tr(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(t));
    // The order follows the statement text: the two CAST values of the select list come first,
    // then the three of the quarter condition.
    QVariantList params{employeeId, employeeName};
    params << quarterParams(employeeId, q);
    // The list is the catalogue less the items that already have a detail row in the quarter, with
    // the catalogue's amounts to start from. The IS NOT NULL test is essential: NOT IN against a
    // set holding a null is true for no row, so a single detail row without an item id would empty
    // the whole list.
    db.exec(
        QStringLiteral(
            "INSERT INTO %1 ([ItemID], [Description], [TotalAmount], [Basis], [Type], [EmployeeID], [EmployeeName]) "
            "SELECT c.[PyrlItemID], c.[Description], c.[TotalAmount], c.[Basis], c.[Type], CAST(? AS VARCHAR(20)), CAST(? AS VARCHAR(50)) "
            "FROM [Pyrl - Payroll Items] c WHERE c.[PyrlItemID] NOT IN (SELECT d.[PyrlItemID] "
            "FROM [Pyrl - Register] r JOIN [Pyrl - Register Detail] d ON d.[ID] = r.[ID] WHERE ")
                .arg(t)
            + quarterRows(QStringLiteral("r")) + QStringLiteral(" AND d.[PyrlItemID] IS NOT NULL) ORDER BY c.[PyrlItemID]"),
        params);
    tr.commit();
}

int UnpostedCount(Database& db)
{
    // Before the first FillUnposted on this connection there is no table to count, which answers 0
    // instead of a database error.
    if (!db.relationExists(WorkTable()))
        return 0;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db.dialect().quoteIdentifier(WorkTable()))).toInt();
}

PostResult Post(Database& db, const QString& employeeId, const QString& employeeName, const Quarter& q, const Totals& totals,
                bool shownPosted)
{
    const QString work = db.dialect().quoteIdentifier(WorkTable());
    // The count goes first because it copes with a missing work table, which the query after it
    // does not. A null amount fails the test just as 0 does.
    const bool anyItem = UnpostedCount(db) > 0
                         && db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE [TotalAmount] > 0 LIMIT 1").arg(work)).isValid();
    Transaction t(db, Transaction::Mode::Immediate);
    // Held before the posted test: the same quarter posted at another workstation meanwhile is seen
    // posted, not posted twice.
    RowHold::hold(db, QStringLiteral("Pyrl - Employee Data"), QStringLiteral("[YTDGROSS]"), QStringLiteral("LOWER([EMP ID]) = LOWER(?)"),
                  {employeeId});
    std::optional<qlonglong> id = PostedRegisterId(db, employeeId, q);
    // The window offered a first post, but the quarter has a register row by now. Going on would
    // attach the items to that row and silently drop the totals typed here.
    if (id && !shownPosted)
        return PostResult::PostedElsewhere;
    // The quarter was known to be posted, so only the items can clash: one listed with an amount
    // that has since gained a detail row would be entered twice.
    if (id && anyItem
        && db.scalar(QStringLiteral("SELECT 1 FROM %1 w WHERE w.[TotalAmount] > 0 AND EXISTS (SELECT 1 FROM [Pyrl - Register Detail] d "
                                    "WHERE d.[ID] = ? AND d.[PyrlItemID] = w.[ItemID]) LIMIT 1")
                         .arg(work),
                     {*id})
               .isValid())
        return PostResult::PostedElsewhere;
    // Totals count only for a first post. A gross of 500.00 without item amounts is posted when
    // the quarter has no register row, but is nothing to post once it has one.
    if (!anyItem && (id || totals.isZero()))
        return PostResult::NothingToPost;
    // A later post skips this block, so the totals reach the year-to-date columns once per quarter
    // and only detail rows are added.
    if (!id) {
        // The totals are changed before the register row is inserted, and each failure leaves
        // before the commit, so neither is kept without the other.
        switch (YearToDate::Change(db, employeeId, totals, q.first, YearToDate::Direction::Add)) {
        case YearToDate::Outcome::TooLarge: return PostResult::TooLarge;
        case YearToDate::Outcome::NoPayData:
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Employee \"%1\" has no payroll data.").arg(employeeId));
        default: break;
        }
        // The values stand in the order of the column list below. The quarter's first day serves
        // as check date, start date and date, and lies inside the range by which quarterRows finds
        // the row again.
        QVariantList params{kCheckType,
                            employeeId,
                            employeeName,
                            q.first,
                            q.first,
                            q.first,
                            kCheckNumber,
                            true,
                            QVariant::fromValue(totals.gross),
                            QVariant::fromValue(totals.fica),
                            QVariant::fromValue(totals.fit),
                            QVariant::fromValue(totals.stateTax),
                            QVariant::fromValue(totals.localTax),
                            totals.regHours,
                            totals.otHours};
        id = db.insertReturning(QStringLiteral("INSERT INTO [Pyrl - Register] ([CHECKTYPE], [EMP ID], [NAME], [CHECKDATE], "
                                               "[STARTDATE], [DATE], [CHECKNUMBER], [PRINTED], [GROSS], [FICA], [FIT], "
                                               "[STATETAX], [LOCAL], [REGHOURS], [OTHOURS]) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING [ID]"),
                                params)
                 .toLongLong();
    }
    // Serves first and later posts alike, with the new or the existing register id linking the
    // rows. The condition on the amount is the one behind anyItem, so listed items left at 0 stay
    // unposted and can be posted later.
    db.exec(QStringLiteral("INSERT INTO [Pyrl - Register Detail] ([ID], [EMP ID], [PyrlItemID], [Description], [TotalAmount], "
                           "[Basis], [Type], [ApplyItem]) SELECT CAST(? AS INTEGER), CAST(? AS VARCHAR(20)), [ItemID], [Description], "
                           "[TotalAmount], [Basis], [Type], 1 "
                           "FROM %1 WHERE [TotalAmount] > 0 ORDER BY [ItemID]")
                .arg(work),
            {*id, employeeId});
    t.commit();
    return PostResult::Posted;
}

QString PostedElsewhereText()
{
    return QStringLiteral("These beginning balances were posted at another workstation after this window showed the quarter, so "
                          "nothing was posted here. The window now shows them as posted: post what is still missing with Update.");
}

} // namespace BeginningBalances

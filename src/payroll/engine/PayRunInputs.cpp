// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayRunInputs.h"

#include "payroll/engine/YearToDate.h"
#include "platform/db/Database.h"

namespace PayRunInputs {

using namespace PayCalculation;

namespace {

// Blank or whitespace-only text counts as empty just like NULL, while a stored 0 does not. The
// readers below rely on this to tell a column nobody filled in from one that holds zero.
bool isEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Keeps an empty column apart from a stored 0, a difference MoneyOf gives up. The withholding
// bounds need it, because an empty bound and a bound of 0 are treated differently when a wage is
// placed.
std::optional<Money> optionalMoney(const QSqlRecord& r, const QString& column)
{
    const QVariant v = r.value(column);
    if (isEmpty(v))
        return std::nullopt;
    return Money::fromStored(v);
}

// Goes through text so that a number column and a text column read alike: 2026 and " 2026 " both
// give 2026. Empty or non-numeric text gives none, and a withholding row without a year serves
// every year.
std::optional<int> optionalYear(const QVariant& v)
{
    bool ok = false;
    const int year = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

} // namespace

// An empty column becomes zero. So does a column the record does not have, since QSqlRecord then
// returns an invalid value: a misspelt name shows up as a zero amount, not as an error.
Money MoneyOf(const QSqlRecord& r, const QString& column)
{
    return optionalMoney(r, column).value_or(Money());
}

double NumberOf(const QSqlRecord& r, const QString& column)
{
    const QVariant v = r.value(column);
    return isEmpty(v) ? 0.0 : v.toDouble();
}

// Takes the row with the lowest setup ID and ignores further ones. None means the table has no row
// at all; a row with empty columns still gives a Setup, with zeros in their place.
std::optional<Setup> LoadSetup(Database& db)
{
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT * FROM [Pyrl - Setup] ORDER BY [PYRL Setup ID] LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord& r = rows.first();
    Setup s;
    // Not read through NumberOf, which would turn an empty setting into a threshold of 0 hours. A
    // stored 0 stays 0, an empty column leaves otAfter unset.
    if (!isEmpty(r.value(QStringLiteral("OTAfter"))))
        s.otAfter = r.value(QStringLiteral("OTAfter")).toDouble();
    s.ficaSS = NumberOf(r, QStringLiteral("FICASS"));
    s.ficaMed = NumberOf(r, QStringLiteral("FICAMED"));
    s.ficaEmployerPercent = NumberOf(r, QStringLiteral("FICA EMPL PERCENT"));
    s.futaRate = NumberOf(r, QStringLiteral("FUTARATE"));
    s.suiRate = NumberOf(r, QStringLiteral("SUIRATE"));
    s.ssWageBase = MoneyOf(r, QStringLiteral("SSWAGEBASE"));
    s.mediWageBase = MoneyOf(r, QStringLiteral("MEDIWAGEBASE"));
    s.futaWageBase = MoneyOf(r, QStringLiteral("FUTAWAGEBASE"));
    s.suiWageBase = MoneyOf(r, QStringLiteral("SUIWAGEBASE"));
    return s;
}

// Returns the rows of all years in ID order. The calculation expects them narrowed to the check's
// year, so they have to pass through RowsOfYear first.
std::vector<WithholdingRow> LoadWithholding(Database& db)
{
    std::vector<WithholdingRow> out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [Period], [Over], [NotOver], [Bracket], [Cumulative], [Status], "
                                                      "[OneAllowance], [Year] FROM [Pyrl - Withholding] ORDER BY [Withholding ID]"))) {
        WithholdingRow w;
        // Period, Status and Year are read by position (0, 5 and 7), so a change to the column
        // order of the SELECT must be carried over here.
        w.period = r.value(0).toString();
        w.over = optionalMoney(r, QStringLiteral("Over"));
        w.notOver = optionalMoney(r, QStringLiteral("NotOver"));
        w.bracket = NumberOf(r, QStringLiteral("Bracket"));
        w.cumulative = MoneyOf(r, QStringLiteral("Cumulative"));
        w.status = r.value(5).toString();
        w.oneAllowance = MoneyOf(r, QStringLiteral("OneAllowance"));
        w.year = optionalYear(r.value(7));
        out.push_back(w);
    }
    return out;
}

// The two dates are passed on unchecked; ItemsOf tests both for validity before it uses them.
std::optional<FiscalYear> LoadFiscalYear(Database& db)
{
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT [SYS COM Fiscal Start Date], [SYS COM Fiscal End Date] FROM [SYS Company] LIMIT 1"));
    if (rows.isEmpty())
        return std::nullopt;
    return FiscalYear{DbValue::toDate(rows.first().value(0)), DbValue::toDate(rows.first().value(1))};
}

// The inner join leaves out employees without a payroll data row. IDs are compared in lower case,
// so the template record is skipped however its ID is spelled.
QStringList SelectedEmployees(Database& db)
{
    QStringList ids;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT e.[EMP ID] FROM [EMP Employees] e JOIN [Pyrl - Employee Data] d "
                                                      "ON LOWER(d.[EMP ID]) = LOWER(e.[EMP ID]) "
                                                      "WHERE d.[PAY] = 1 AND LOWER(e.[EMP ID]) <> 'template' ORDER BY e.[EMP ID]")))
        ids << r.value(0).toString();
    return ids;
}

// Apart from the name, the columns come from the payroll data table, so the EMP ID that EmployeeOf
// reads is that table's spelling.
QSqlRecord EmployeeRow(Database& db, const QString& employeeId)
{
    return db.recordOf(QStringLiteral("SELECT e.[EMP Name], d.* FROM [EMP Employees] e JOIN [Pyrl - Employee Data] d "
                                      "ON LOWER(d.[EMP ID]) = LOWER(e.[EMP ID]) WHERE LOWER(e.[EMP ID]) = LOWER(?)"),
                       {employeeId});
}

// The mode decides which pay columns are read; the fields of the other mode stay zero.
// Year-to-date gross comes from the register when the check date is valid, otherwise from the
// stored total plus the unprinted checks.
Employee EmployeeOf(Database& db, const QSqlRecord& r, Mode mode, const QDate& checkDate)
{
    Employee e;
    e.id = r.value(QStringLiteral("EMP ID")).toString();
    e.payFrequency = r.value(QStringLiteral("PAYFREQUENCY")).toString();
    e.hours = NumberOf(r, QStringLiteral("LASTHOURS"));
    e.ytdGross = MoneyOf(r, QStringLiteral("YTDGROSS"));
    e.fitYN = NumberOf(r, QStringLiteral("FITYN")) != 0;
    e.ficaYN = NumberOf(r, QStringLiteral("FICAYN")) != 0;
    e.fedAllowances = NumberOf(r, QStringLiteral("FEDALLOW"));
    e.fedFilingStatus = r.value(QStringLiteral("FEDFILINGSTATUS")).toString();
    e.fedWithholdAmount = MoneyOf(r, QStringLiteral("FEDWITHHOLDAMT"));
    if (mode == Mode::PayRun) {
        e.salary = MoneyOf(r, QStringLiteral("SALARY"));
        e.hourlyRate = MoneyOf(r, QStringLiteral("HOURLYRATE"));
        e.otRate = MoneyOf(r, QStringLiteral("OTRATE"));
    } else {
        e.fixedPay = MoneyOf(r, QStringLiteral("AMOUNT"));
        e.hourlyRate = MoneyOf(r, QStringLiteral("BlankCheckHourlyRate"));
        e.otRate = MoneyOf(r, QStringLiteral("BlankCheckOTRate"));
        e.typedFit = MoneyOf(r, QStringLiteral("LASTFIT"));
        e.typedFica = MoneyOf(r, QStringLiteral("LASTFICA"));
    }
    // The early return leaves unprintedGross at zero because the register figure already holds the
    // waiting checks. With 5,000 printed and 800 waiting, this path gives 5,800 and 0, the path
    // below 5,000 and 800; filling both here would count the 800 twice.
    if (checkDate.isValid()) {
        // The year of the check's own date, from the register: the checks of that year dated on or
        // before it, printed or waiting to be, whatever day the stored totals were started afresh.
        e.ytdGross = YearToDate::OfCheckYear(db, e.id, checkDate).gross;
        return e;
    }
    // Wage bases count the checks already written and waiting to be printed.
    e.unprintedGross = Money::fromStored(db.scalar(QStringLiteral("SELECT COALESCE(SUM([GROSS]), 0) FROM [Pyrl - Register] "
                                                                  "WHERE LOWER([EMP ID]) = LOWER(?) AND [PRINTED] = 0 "
                                                                  "AND COALESCE([VOIDED], 0) = 0"),
                                                   {e.id}));
    return e;
}

// Sorted by type because the calculation expects its items in that order; the item ID settles the
// order within a type.
std::vector<Item> EmployeeItems(Database& db, const QString& employeeId, const std::optional<FiscalYear>& year, const QDate& checkDate)
{
    return ItemsOf(db,
                   QStringLiteral("SELECT * FROM [Pyrl - Empl Payroll Items] WHERE LOWER([EMP ID]) = LOWER(?) "
                                  "AND [ApplyItem] = 1 ORDER BY [Type], [PyrlItemID]"),
                   {employeeId}, employeeId, year, checkDate);
}

// The caller's query chooses the items and their order, and params belong to that query alone. The
// year-to-date sums are looked up separately for employeeId, so both must mean the same employee.
std::vector<Item> ItemsOf(Database& db, const QString& itemsSql, const QVariantList& params, const QString& employeeId,
                          const std::optional<FiscalYear>& year, const QDate& checkDate)
{
    QHash<QString, Money> sums;
    // A check of a known date counts its own calendar year; else the fiscal year of the settings.
    std::optional<FiscalYear> span = year;
    // Replaces the fiscal year passed in. A check of 15 March counts from 1 January to 15 March,
    // even if the fiscal year starts in July.
    if (checkDate.isValid())
        span = FiscalYear{QDate(checkDate.year(), 1, 1), checkDate};
    // Without a usable span the sums stay empty, and every item starts with a year-to-date of zero
    // against its annual maximum.
    if (span && span->first.isValid() && span->last.isValid()) {
        const QDate last = checkDate.isValid() ? std::min(span->last, checkDate) : span->last;
        // BETWEEN includes both ends, so other checks dated on the last day count too. Voided
        // checks are left out, and the sums are grouped by lower-case item ID.
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT LOWER(d.[PyrlItemID]), SUM(d.[TotalAmount]) "
                                                          "FROM [Pyrl - Register Detail] d JOIN [Pyrl - Register] r ON r.[ID] = d.[ID] "
                                                          "WHERE LOWER(d.[EMP ID]) = LOWER(?) AND r.[DATE] BETWEEN ? AND ? "
                                                          "AND COALESCE(r.[VOIDED], 0) = 0 GROUP BY LOWER(d.[PyrlItemID])"),
                                           {employeeId, span->first, last}))
            sums.insert(r.value(0).toString(), Money::fromStored(r.value(1)));
    }
    std::vector<Item> items;
    for (const QSqlRecord& r : db.rows(itemsSql, params)) {
        Item it;
        it.id = r.value(QStringLiteral("PyrlItemID")).toString();
        it.basis = r.value(QStringLiteral("Basis")).toString();
        it.type = r.value(QStringLiteral("Type")).toString();
        it.itemAmount = MoneyOf(r, QStringLiteral("ItemAmount"));
        it.itemPercent = NumberOf(r, QStringLiteral("ItemPercent"));
        it.wageLow = MoneyOf(r, QStringLiteral("WageLow"));
        it.wageHigh = MoneyOf(r, QStringLiteral("WageHigh"));
        it.ytdMax = MoneyOf(r, QStringLiteral("YTDMax"));
        it.employerItemAmount = MoneyOf(r, QStringLiteral("EmployerItemAmount"));
        it.employerItemPercent = NumberOf(r, QStringLiteral("EmployerItemPercent"));
        // Lower-cased to match the keys of the sums. An item without earlier checks in the span
        // gets a zero amount.
        it.yearToDate = sums.value(it.id.toLower());
        items.push_back(it);
    }
    return items;
}

} // namespace PayRunInputs

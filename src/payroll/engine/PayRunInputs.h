// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayCalculation.h"

#include <QDate>
#include <QSqlRecord>
#include <optional>
#include <vector>

class Database;

// What the pay calculation is fed from the company database: the payroll settings, the withholding
// table, the employees selected for payment with their pay data, and their payroll items with what the
// year's checks already carried of each.
namespace PayRunInputs {

// The first settings row; none when payroll has not been set up.
std::optional<PayCalculation::Setup> LoadSetup(Database& db);
// Every withholding row, in the table's order.
std::vector<PayCalculation::WithholdingRow> LoadWithholding(Database& db);

// The current fiscal year of the company settings. No value when the company has no settings row; a
// value with empty days when the year is not set.
struct FiscalYear {
    QDate first, last;
};
std::optional<FiscalYear> LoadFiscalYear(Database& db);

// The ids of the employees marked for payment (never the template employee), by id.
QStringList SelectedEmployees(Database& db);

// The employee's pay data and personal row, joined; empty when the employee has no pay data.
QSqlRecord EmployeeRow(Database& db, const QString& employeeId);
// The calculation's view of that row. The manual check takes the rates and amount typed for it.
// With a check date, the year-to-date is that of the check's calendar year (YearToDate::OfCheckYear): a
// check dated before the employee's later ones (a replacement for a voided one) is figured on the year
// as it stood then, one of January on nothing of December. Without one, the stored totals and the
// checks waiting to be printed.
PayCalculation::Employee EmployeeOf(Database& db, const QSqlRecord& row, PayCalculation::Mode mode, const QDate& checkDate = {});

// The employee's applied items, ordered by type, each with what the non-void checks of the check's
// calendar year up to its date carried of it; without a check date, of the fiscal year (nothing when the
// year is not set).
std::vector<PayCalculation::Item> EmployeeItems(Database& db, const QString& employeeId, const std::optional<FiscalYear>& year,
                                                const QDate& checkDate = {});
// The item rows a statement selects (every column of an item table), each with what the employee's
// non-void checks of the fiscal year carried of it.
std::vector<PayCalculation::Item> ItemsOf(Database& db, const QString& itemsSql, const QVariantList& params, const QString& employeeId,
                                          const std::optional<FiscalYear>& year, const QDate& checkDate = {});

// Money and numbers of a row; an empty column counts as 0.
Money MoneyOf(const QSqlRecord& r, const QString& column);
double NumberOf(const QSqlRecord& r, const QString& column);

} // namespace PayRunInputs

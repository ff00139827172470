// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVariantList>

class Database;

// The payroll settings, withholding table and catalogue rows the set-up windows start from (the
// commission switch and the year end are the engine's: payroll/engine/Payroll_Module.h).
namespace Payroll_Module {

// [Pyrl - Setup] gets its one row with the defaults when it has none; true when the row was added.
bool EnsureSetupRow(Database& db);

// An empty catalogue gets the eight default items; true when they were added.
bool EnsureCatalogue(Database& db);

// The bracket rows of the tax table (OneAllowance empty or 0), narrowed to one period and one filing
// status unless the word is "All". The words go in `params`.
QString BracketRowsSql(const QString& period, const QString& status, QVariantList& params);
QString AllowanceRowsSql();
// A table without bracket rows gets one empty row of the given year; true when it was added.
bool EnsureBracketRow(Database& db, int year);
// A table without allowance rows gets the eight default allowances of the given year.
bool EnsureAllowances(Database& db, int year);

} // namespace Payroll_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/YearToDate.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Database;

// An employee's beginning balances by calendar quarter of the current year: one register row per
// quarter with its totals, a detail row per payroll item with a balance, and the totals added to the
// employee's year-to-date columns.
namespace BeginningBalances {

// The quarter list's four entries, in order.
const QStringList& QuarterEntries();

struct Quarter {
    int digit = 0;
    QDate first, last;
};
// The quarter an entry names (by its first character) in the given year; none for another text.
std::optional<Quarter> QuarterOf(const QString& entry, int year);

// The beginning-balance register rows of the employee and quarter with their item rows (one row per
// item, a register row without items once), ordered by item id. Values go in `params`.
QString PostedRowsSql(const QString& employeeId, const Quarter& q, QVariantList& params);
// The register row of the quarter, when it is posted.
std::optional<qlonglong> PostedRegisterId(Database& db, const QString& employeeId, const Quarter& q);

// The work list of the items not yet posted in the quarter: one table per connection, refilled from
// the catalogue for each quarter chosen.
QString WorkTable();
void FillUnposted(Database& db, const QString& employeeId, const QString& employeeName, const Quarter& q);
int UnpostedCount(Database& db);

// The seven totals of a quarter.
using Totals = YearToDate::Figures;

enum class PostResult { Posted, NothingToPost, TooLarge, PostedElsewhere };
// Posts the quarter, all or nothing: a first post writes the register row with the totals and adds
// them to the employee's year-to-date columns; every post adds a detail row per listed item whose
// amount is above zero. Nothing to post: no item amount above zero and, for a first post, all totals
// zero. Too large: a year-to-date total would leave the range of an amount (nothing written). Posted
// elsewhere (nothing written): another workstation posted the quarter, or an item listed with an
// amount, since the list was shown with the quarter posted as `shownPosted` says; what was typed for
// them would count twice or go unseen. The employee's pay row is held from the posted test to the
// end, so two workstations posting the same quarter at once post it once. Throws DbError (the employee
// has no pay row, the database refused a write).
PostResult Post(Database& db, const QString& employeeId, const QString& employeeName, const Quarter& q, const Totals& totals,
                bool shownPosted = false);
// What the window says of a post refused as posted elsewhere.
QString PostedElsewhereText();

} // namespace BeginningBalances

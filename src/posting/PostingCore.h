// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "posting/GLPosting.h"

#include <QString>
#include <QVariant>
#include <optional>

class Database;

// The posting core's routines under their system names. New code stages with GLPosting directly; these
// serve routines that stage their lines in [GL Work Detail] and routines that write their own lines.
// Every one of them runs on the company connection (or the one given), inside the caller's transaction
// when it holds one, and writes everything or nothing.
namespace Utility_Module {

// Stages one line of an entry in [GL Work Detail]. The rows are the entry's own: a posting reads only
// the rows of its entry number, so postings of several workstations never mix.
void StageGLWorkDetail(Database& db, int entryNo, const QString& account, Money debit, Money credit,
                       const std::optional<QString>& project = QString(QLatin1String("")));

// Posts the rows staged for the entry, sets the entry's amount and every account balance, and removes
// the staged rows; Condense::PerProjectAndAccount (PostGLWorkDetail) condenses them per project and
// account (see GLPosting), Condense::None (PostFinanceChargeGL) gives every staged row its own line or
// pair of lines (the finance charges: one debit for the total, one credit per customer charged). Shows
// nothing: a refusal or failure writes nothing, keeps the staged rows and carries its reason (a database
// error is logged). The forms that show it are in common/PostingShown.h.
GLPosting::Outcome PostWorkDetail(Database& db, const QVariant& postingDate, int entryNo, GLPosting::Condense condense);

// Adds one ledger line to its account: debit minus credit to the running balance and to the period
// column of the date (0: the beginning amount). True when done, or when both amounts are 0 (nothing is
// looked up then); false, with nothing changed, when the account is missing or a heading row, the date
// cannot be read, the company settings are missing or the balance would be out of range. Shows no message.
bool UpdateAccountBalance(Database& db, const QString& account, const QVariant& postingDate, Money debit, Money credit);
bool UpdateAccountBalance(const QString& account, const QVariant& postingDate, Money debit, Money credit);

} // namespace Utility_Module

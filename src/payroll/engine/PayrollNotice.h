// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "posting/GLPosting.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;
class DbError;

namespace PayrollNotices {

// The fiscal period a payroll posting dated `date` goes to. A refusal when the date is no date, the
// company settings are missing or the period is closed; a warning (the posting goes on) when the date
// lies past the fiscal end.
struct PlacedDate {
    short period = 0;
    std::optional<Notice> refusal;
    std::optional<Notice> warning;
};
PlacedDate PlaceDate(Database& db, const QDate& date);
// The date a payroll posting (a pay run's entry, a check's void) is booked on: today when the company
// posts by today's date (General Ledger Setup's "GL Post By Date" 1), else the check's own date. A company
// that never set the rule posts on the check's date, as its pay runs always did.
QDate PostingDate(Database& db, const QDate& checkDate);

// A failure's text as shown: one that brought no words of its own says "An unexpected error has
// occurred.", since a box without text tells nothing.
QString FailureText(const QString& text);
// A database failure of a payroll posting told in the program's words: a failure of the surroundings (a
// lost server, a full disk) by its own text as a posting says it (nothing was posted), any other as `told`, the database's text kept in the
// error log.
Notice DatabaseFailure(Database& db, const DbError& e, const Notice& told);
// What a refused or failed ledger posting has to say in the program's words; `fallback` when the database
// failed without any (its text kept in the error log) or the refusal gave none.
QString LedgerFailure(Database& db, const GLPosting::Outcome& outcome, const QString& fallback);

} // namespace PayrollNotices

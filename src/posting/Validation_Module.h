// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "posting/FiscalPeriods.h"

#include <QString>
#include <QVariant>

class Database;

// The checks a posting makes against the ledger's setup. Both read the open company afresh on every call.
namespace Validation_Module {

// The fiscal period of a posting date (a date, or the text of a date box such as "02/15/2024") and
// whether it is closed: Period 0 before the first period, 1 to 13, and 13 past the fiscal end date
// (after the warning "The input date [...] value is exceed the FISCAL END DATE, ..."); Closed -1 when
// the period is closed, else 0 (always 0 for period 0).
// A date that cannot be read, or a company without its settings row, gives no period: a message says
// so, Closed is -1 (so a caller that tests it refuses to post) and the result is false.

// GetPeriod's answer without showing anything: its messages (the refusal, or the fiscal-end warning of
// a period it found) are in `notices`, for the caller's window to show.
struct PeriodOutcome {
    bool ok = false;
    short period = 0;
    short closed = -1;
    Notices notices;
};
// Called in a posting's transaction it holds the periods against a close until that transaction ends
// (FiscalPeriods::load).
PeriodOutcome PeriodOf(Database& db, const QVariant& postDate);
// The same with the periods already read (no value: the company has no settings row).
PeriodOutcome PeriodOf(const std::optional<FiscalPeriods>& periods, const QVariant& postDate);

// True when the account is in the chart of accounts and is not a heading ("Report Title") row.
bool ValidAccount(const QString& accountNo);
bool ValidAccount(Database& db, const QString& accountNo);

} // namespace Validation_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/Validation_Module.h"

#include "companydata/ErrorLog.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "posting/AccountBalances.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"

namespace Validation_Module {

namespace {

// Answers two questions of a posting: which fiscal period a date falls in and whether it is
// closed, and whether an account can be posted to. PeriodOf with a connection loads the periods
// and leaves the decision to the overload that takes them already read, so both give the same
// messages. Environmental database errors are thrown on to the caller; other DbErrors are logged
// silently under this label and end in a refusal.
const QString kLabel = QStringLiteral("Validation Routines");
const QString kShortDate = QStringLiteral("MM/dd/yyyy");

// The date as the caller gave it: a date value in the short date form, a text unchanged.
QString shownAsGiven(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(kShortDate);
    case QMetaType::QDateTime: return v.toDateTime().date().toString(kShortDate);
    default: return v.toString();
    }
}

} // namespace

PeriodOutcome PeriodOf(Database& db, const QVariant& postDate)
{
    // An unreadable date is answered before any database read. The empty periods passed here do
    // not matter, since the other overload tests the date first.
    if (!FiscalPeriods::readDate(postDate))
        return PeriodOf(std::nullopt, postDate);
    std::optional<FiscalPeriods> periods;
    try {
        periods = FiscalPeriods::load(db);
    } catch (const DbError& e) {
        // A lost server or a full disk is no missing company row: the posting says what happened.
        if (e.isEnvironmental())
            throw;
        // The periods stay empty after this, so the caller gets the no-company refusal.
        ErrorLog::record(kLabel, QStringLiteral("GetPeriod"), e, true);
    }
    return PeriodOf(periods, postDate);
}

PeriodOutcome PeriodOf(const std::optional<FiscalPeriods>& periods, const QVariant& postDate)
{
    // The defaults already refuse (ok false, period 0, closed -1), so the early returns below only
    // add their message.
    PeriodOutcome out;
    const std::optional<QDate> date = FiscalPeriods::readDate(postDate);
    if (!date) {
        out.notices.add(QStringLiteral("The date [%1] is not a valid date.").arg(shownAsGiven(postDate)), QStringLiteral("Error"),
                        Notice::Severity::Critical);
        return out;
    }
    if (!periods) {
        out.notices.add(LedgerMessages::kNoCompany, QStringLiteral("Error"), Notice::Severity::Critical);
        return out;
    }
    const FiscalPeriods::Placement p = periods->place(*date);
    // This warning does not stop the posting, although its severity is Critical like that of the
    // refusals: callers must go by ok, not by the presence of notices.
    if (p.pastFiscalEnd) {
        out.notices.add(QStringLiteral("The input date [%1] value is exceed the FISCAL END DATE,\n"
                                       " it will be posted to the end of period [%2]")
                            .arg(shownAsGiven(postDate), p.fiscalBound.toString(kShortDate)),
                        QStringLiteral("Warning"), Notice::Severity::Critical);
    }
    out.ok = true;
    out.period = p.period;
    // A date in a closed period 3 gives ok true, period 3 and closed -1: ok only says that a
    // period was found, so closed must be tested as well.
    out.closed = p.closed ? -1 : 0;
    return out;
}

bool ValidAccount(Database& db, const QString& accountNo)
{
    try {
        // COALESCE keeps an account with an empty type apart from a missing one: the first gives a
        // valid empty text and passes, the second gives no value and fails.
        const QVariant type = db.scalar(
            QStringLiteral("SELECT COALESCE([GL COA Asset Type], '') FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
            {accountNo});
        return type.isValid() && type.toString() != AccountBalances::kReportTitle;
    } catch (const DbError& e) {
        // An account that could not be read for a lost server is no invalid account.
        if (e.isEnvironmental())
            throw;
        ErrorLog::record(kLabel, QStringLiteral("ValidAccount"), e, true);
        return false;
    }
}

bool ValidAccount(const QString& accountNo)
{
    if (!CompanyDb::isOpen())
        return false;
    return ValidAccount(CompanyDb::db(), accountNo);
}

} // namespace Validation_Module

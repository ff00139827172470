// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayrollNotice.h"

#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"

namespace PayrollNotices {

namespace {
const QString kLogLabel = QStringLiteral("Payroll Module");
}

PlacedDate PlaceDate(Database& db, const QDate& date)
{
    const QString error = QStringLiteral("Error");
    PlacedDate out;
    if (!date.isValid()) {
        out.refusal = Notice{QStringLiteral("The date [] is not a valid date."), error, Notice::Severity::Critical};
        return out;
    }
    const std::optional<FiscalPeriods> periods = FiscalPeriods::load(db);
    if (!periods) {
        out.refusal = Notice{LedgerMessages::kNoCompany, error, Notice::Severity::Critical};
        return out;
    }
    const FiscalPeriods::Placement p = periods->place(date);
    if (p.pastFiscalEnd) {
        const QString shortDate = QStringLiteral("MM/dd/yyyy");
        out.warning = Notice{QStringLiteral("The input date [%1] value is exceed the FISCAL END DATE,\n"
                                            " it will be posted to the end of period [%2]")
                                 .arg(date.toString(shortDate), p.fiscalBound.toString(shortDate)),
                             QStringLiteral("Warning"), Notice::Severity::Critical};
    }
    if (p.closed)
        out.refusal = Notice{LedgerMessages::kClosedPeriod, QStringLiteral("Post Payment Error"), Notice::Severity::None};
    out.period = p.period;
    return out;
}

QDate PostingDate(Database& db, const QDate& checkDate)
{
    const std::optional<CompanySettings> company = CompanySettings::read(db);
    return company && company->glPostByDate() == 1 ? Clock::today() : checkDate;
}

QString FailureText(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("An unexpected error has occurred.") : text;
}

Notice DatabaseFailure(Database& db, const DbError& e, const Notice& told)
{
    if (e.isEnvironmental())
        return Notice{e.postingText(), QStringLiteral("Error"), Notice::Severity::Warning};
    const ErrorLog::Connection logOn(db);
    ErrorLog::record(kLogLabel, QStringLiteral("Posting"), e, true);
    return told;
}

QString LedgerFailure(Database& db, const GLPosting::Outcome& outcome, const QString& fallback)
{
    if (!outcome.environmentalText.isEmpty())
        return outcome.environmentalText;
    if (outcome.databaseError) {
        const ErrorLog::Connection logOn(db);
        ErrorLog::record(kLogLabel, QStringLiteral("Posting"), QDateTime::currentDateTime(), 0, outcome.message, true);
        return fallback;
    }
    return outcome.message.trimmed().isEmpty() ? fallback : outcome.message;
}

} // namespace PayrollNotices

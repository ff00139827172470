// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PostingShown.h"

#include "common/ErrorLogMessages.h"
#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/Messages.h"
#include "posting/LedgerMessages.h"
#include "posting/PostingCore.h"
#include "posting/Validation_Module.h"

namespace {

// Both ledger postings below return through here, so a refused outcome shows its message once, at
// this point, and the caller gets only the false.
bool shownLedger(const GLPosting::Outcome& out)
{
    if (!out)
        Messages::show(out.message, QStringLiteral("Error"), Messages::Icon::Critical);
    return out.ok;
}

} // namespace

namespace Utility_Module {

void LogError(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText,
              bool silent)
{
    ErrorLog::write(moduleLabel, procName, when, errNumber, errText, silent);
}

void LogError(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent)
{
    ErrorLog::write(moduleLabel, procName, error, silent);
}

void LogReportError(const QString& moduleLabel, const QString& procName, const std::exception& error)
{
    // The cast gives null for an exception that is not a DbError, so the pointer has to be tested
    // before isEnvironmental is asked.
    const auto* db = dynamic_cast<const DbError*>(&error);
    const bool surroundings = db && db->isEnvironmental();
    // The flag goes in as the log's silent argument: a failure of the surroundings is logged
    // without a message because the report's own text follows, while any other failure leaves the
    // showing to the log.
    ErrorLog::write(moduleLabel, procName, error, surroundings);
    if (surroundings)
        Messages::show(db->reportText(), QStringLiteral("Error"), Messages::Icon::Critical);
}

void LogPostingError(const QString& moduleLabel, const QString& procName, const std::exception& error)
{
    // Silent in both cases, so the posting text below is not a second message about the same
    // failure.
    ErrorLog::write(moduleLabel, procName, error, true);
    if (const auto* db = dynamic_cast<const DbError*>(&error); db && db->isEnvironmental())
        Messages::show(db->postingText(), QStringLiteral("Error"), Messages::Icon::Critical);
}

bool PostGLWorkDetail(Database& db, const QVariant& postingDate, int entryNo)
{
    return shownLedger(PostWorkDetail(db, postingDate, entryNo, GLPosting::Condense::PerProjectAndAccount));
}

bool PostGLWorkDetail(const QVariant& postingDate, int entryNo)
{
    return PostGLWorkDetail(CompanyDb::db(), postingDate, entryNo);
}

bool PostFinanceChargeGL(Database& db, const QVariant& postingDate, int entryNo)
{
    return shownLedger(PostWorkDetail(db, postingDate, entryNo, GLPosting::Condense::None));
}

bool PostFinanceChargeGL(const QVariant& postingDate, int entryNo)
{
    return PostFinanceChargeGL(CompanyDb::db(), postingDate, entryNo);
}

} // namespace Utility_Module

namespace Validation_Module {

bool GetPeriod(Database& db, const QVariant& postDate, short& period, short& closed)
{
    // The notices are shown whether or not a period was found, and both references are overwritten
    // even when the result is false.
    const PeriodOutcome out = PeriodOf(db, postDate);
    NoticeBox::show(out.notices);
    period = out.period;
    closed = out.closed;
    return out.ok;
}

bool GetPeriod(const QVariant& postDate, short& period, short& closed)
{
    // Tested before CompanyDb::db() is asked for a connection. The references are still filled,
    // with period 0 and closed -1, so a caller that looks only at closed sees a closed period.
    if (!CompanyDb::isOpen()) {
        period = 0;
        closed = -1;
        Messages::show(LedgerMessages::kNoCompany, QStringLiteral("Error"), Messages::Icon::Critical);
        return false;
    }
    return GetPeriod(CompanyDb::db(), postDate, period, closed);
}

} // namespace Validation_Module

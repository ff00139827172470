// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/PostingCore.h"

#include "companydata/ErrorLog.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"
#include "posting/FiscalPeriods.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"

#include <QDateTime>
#include <QSqlRecord>

namespace Utility_Module {

namespace {

const QString kLabel = QStringLiteral("Utility Module");

// Reads the rows staged for the entry, passes them to GLPosting, posts, and deletes them, all in
// one transaction. With an entry number of 0 or below, or a date that cannot be read, no rows are
// read. post() is still called then, so GLPosting decides the outcome and words the message.
GLPosting::Outcome postStaged(Database& db, const QVariant& postingDate, int entryNo, GLPosting::Condense condense)
{
    const std::optional<QDate> date = FiscalPeriods::readDate(postingDate);
    GLPosting posting(condense);
    GLPosting::Outcome out;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        if (entryNo > 0 && date) {
            const QList<QSqlRecord> rows = db.rows(
                QStringLiteral("SELECT [GW TRANSD Account], [GW TRANSD Debit Amount], [GW TRANSD Credit Amount], "
                               "[GW TRANSD Project] FROM [GL Work Detail] WHERE [GW TRANSD Number] = ? ORDER BY [GW TRANSD ID]"),
                {entryNo});
            for (const QSqlRecord& r : rows) {
                // A NULL project stays nullopt and an empty one stays empty text, the same
                // distinction StageGLWorkDetail makes when it writes the row.
                posting.stage(r.value(0).toString(), Money::fromStored(r.value(1)), Money::fromStored(r.value(2)),
                              r.isNull(3) ? std::nullopt : std::optional<QString>(r.value(3).toString()));
            }
        }
        out = posting.post(db, entryNo, date.value_or(QDate()));
        // Only a successful posting deletes the staged rows and commits. On a refusal tx goes out
        // of scope uncommitted, which leaves them in place.
        if (out) {
            db.exec(QStringLiteral("DELETE FROM [GL Work Detail] WHERE [GW TRANSD Number] = ?"), {entryNo});
            tx.commit();
        }
    } catch (const DbError& e) {
        // The delete or the commit can throw after post() has already answered yes. Resetting the
        // outcome keeps that yes and its entry number from reaching the caller.
        out = GLPosting::Outcome();
        out.message = LedgerMessages::postingFailed(e);
        out.databaseError = true;
    }
    // Also catches a database error that post() reports in its outcome without throwing. Plain
    // refusals are not logged. The transaction has ended by now, so its rollback cannot take the
    // log record with it.
    if (!out && out.databaseError) {
        ErrorLog::record(kLabel,
                         condense == GLPosting::Condense::None ? QStringLiteral("PostFinanceChargeGL") : QStringLiteral("PostGLWorkDetail"),
                         QDateTime::currentDateTime(), 0, out.message, true);
    }
    return out;
}

} // namespace

void StageGLWorkDetail(Database& db, int entryNo, const QString& account, Money debit, Money credit, const std::optional<QString>& project)
{
    // Only a missing project is stored as NULL. A null QString is turned into empty text first.
    db.exec(QStringLiteral("INSERT INTO [GL Work Detail] ([GW TRANSD Number], [GW TRANSD Account], [GW TRANSD Debit Amount], "
                           "[GW TRANSD Credit Amount], [GW TRANSD Project]) VALUES (?, ?, ?, ?, ?)"),
            {entryNo, account, QVariant::fromValue(debit), QVariant::fromValue(credit),
             project ? QVariant(project->isNull() ? QStringLiteral("") : *project) : QVariant(QMetaType::fromType<QString>())});
}

GLPosting::Outcome PostWorkDetail(Database& db, const QVariant& postingDate, int entryNo, GLPosting::Condense condense)
{
    return postStaged(db, postingDate, entryNo, condense);
}

bool UpdateAccountBalance(Database& db, const QString& account, const QVariant& postingDate, Money debit, Money credit)
{
    // Tested before the date is read, so a line of two zeros succeeds even with an unreadable
    // date.
    if (debit.isZero() && credit.isZero())
        return true;
    const std::optional<QDate> date = FiscalPeriods::readDate(postingDate);
    if (!date)
        return false;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        const auto periods = FiscalPeriods::load(db);
        // The order of the tests matters: the period can be worked out only once the settings are
        // loaded. Returning here leaves the transaction uncommitted.
        if (!periods || AccountBalances::add(db, account, periods->place(*date).period, debit, credit) != AccountBalances::Added::Done)
            return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        // Only database errors are caught and logged here; the other failures return the same
        // false without a log record.
        ErrorLog::record(kLabel, QStringLiteral("UpdateAccountBalance"), e, true);
        return false;
    }
}

bool UpdateAccountBalance(const QString& account, const QVariant& postingDate, Money debit, Money credit)
{
    return UpdateAccountBalance(CompanyDb::db(), account, postingDate, debit, credit);
}

} // namespace Utility_Module

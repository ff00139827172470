// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/GL_Entry_Module.h"

#include "companydata/ErrorLog.h"
#include "companydata/SessionValues.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/Validation_Module.h"

#include <QDateTime>
#include <QSqlRecord>

namespace GL_Entry_Module {

QString NextNumber(Database& db)
{
    const QVariant max = db.scalar(QStringLiteral("select max([GL TRANS Number]) As max_ID from [GL Transaction]"));
    if (max.isNull() || !max.isValid())
        return QStringLiteral("0");
    return QString::number(max.toLongLong() + 1);
}

QString CreatedByReference(const QString& user)
{
    return createdByMark(user);
}

bool IsPosted(Database& db, const QVariant& entryNo)
{
    if (entryNo.isNull() || !entryNo.isValid())
        return false;
    const QVariant v = db.scalar(QStringLiteral("SELECT [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"),
                                 {entryNo.toLongLong()});
    return DbValue::toFlag(v);
}

Totals EntryTotals(Database& db, const QVariant& entryNo)
{
    Totals t;
    if (entryNo.isNull() || !entryNo.isValid())
        return t;
    const QList<QSqlRecord> rows = db.rows(QStringLiteral(
                                               "SELECT [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] FROM [GL Transaction Detail] "
                                               "WHERE [GL TRANSD Number] = ?"),
                                           {entryNo.toLongLong()});
    for (const QSqlRecord& r : rows) {
        t.debit += Money::fromStored(r.value(0));
        t.credit += Money::fromStored(r.value(1));
        ++t.lines;
    }
    return t;
}

Check DataValidate(Database& db, const QString& dateText, const QString& description, const QString& debitTotalText)
{
    Check check;
    auto refused = [&check](const QString& text) {
        check.ok = false;
        check.refusal = text;
        return check;
    };
    if (dateText.trimmed().isEmpty())
        return refused(kNoDate);
    if (description.trimmed().isEmpty())
        return refused(kNoReason);
    // A total past the range of an amount shows as such: it is refused as too large, not as no total.
    if (debitTotalText.trimmed() == Money::kOutOfRangeText)
        return refused(LedgerMessages::kAmountOutOfRange);
    const std::optional<Money> debit = Money::parse(debitTotalText);
    if (!debit)
        check.notices.add(ErrorLog::record(QStringLiteral("GL Entry"), QStringLiteral("DataValidate"), QDateTime::currentDateTime(), 13,
                                           QStringLiteral("Type mismatch: \"%1\"").arg(debitTotalText), true));
    if (!debit || debit->isZero())
        return refused(kNoItem);
    const Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db, dateText);
    check.notices.add(period.notices);
    // A date without a period has its message: a second one would send the user looking for a closed period.
    if (!period.ok)
        return refused(QString());
    if (period.closed != 0)
        return refused(kClosedPeriod);
    return check;
}

LineAccount CheckLineAccount(Database& db, const QString& typed)
{
    LineAccount out;
    const QString wanted = typed.trimmed();
    out.account = wanted;
    try {
        // The chart's own spelling of the number: typed in another case it is the same account.
        const QVariant stored = db.scalar(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] "
                                                         "WHERE LOWER([GL COA Account No]) = LOWER(?) "
                                                         "ORDER BY CASE WHEN [GL COA Account No] = ? THEN 0 ELSE 1 END LIMIT 1"),
                                          {wanted, wanted});
        if (stored.isValid() && !stored.isNull())
            out.account = stored.toString();
        out.refusal = AccountBalances::refusal(db, out.account);
    } catch (const DbError& e) {
        out.refusal = e.text();
    }
    return out;
}

PostOutcome PostEntry(Database& db, int entryNo, const QDate& postingDate, const QString& extDocumentNo)
{
    PostOutcome out;
    out.title = kUnableToPost;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        if (IsPosted(db, entryNo)) {
            out.message = kLocked;
            return out;
        }
        if (EntryTotals(db, entryNo).lines == 0) {
            out.message = LedgerMessages::kNoDetail;
            return out;
        }
        // The lines, the balances and the posted mark, all checked before anything is written.
        const GLPosting::Outcome posted = GLPosting::postStoredLines(db, entryNo, postingDate);
        if (!posted) {
            out.message = posted.message;
            out.databaseError = posted.databaseError;
            if (posted.databaseError)
                out.title = QStringLiteral("Error");
            return out;
        }
        FaultSeam::reach(db, kFaultPoint, 1);
        db.exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Type] = ?, [GL TRANS Source] = ?, [GL TRANS Posted YN] = 1 "
                               "WHERE [GL TRANS Number] = ?"),
                {LedgerSources::JournalEntry.type, LedgerSources::JournalEntry.prefix + extDocumentNo, entryNo});
        tx.commit();
        out.ok = true;
        out.title.clear();
        return out;
    } catch (const DbError& e) {
        out.notices.add(ErrorLog::record(QStringLiteral("GL Entry"), QStringLiteral("cmdPost_Click"), e, true));
        // A failure of the surroundings (the server gone, a full disk) is told as it is, not as a failed posting.
        out.message = e.isEnvironmental() ? e.postingText() : kPostError;
        out.title = QStringLiteral("Error");
        out.databaseError = true;
        return out;
    }
}

bool DeleteEntry(Database& db, int entryNo, QString* why)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // The entry's row first: a posting at another workstation has then committed and is seen, or waits.
    RowHold::hold(db, QStringLiteral("GL Transaction"), QStringLiteral("[GL TRANS Posted YN]"), QStringLiteral("[GL TRANS Number] = ?"),
                  {entryNo});
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"),
                                           {entryNo});
    if (rows.isEmpty()) {
        if (why)
            *why = LedgerMessages::noSuchEntry(entryNo);
        return false;
    }
    if (DbValue::toFlag(rows.first().value(0))) {
        if (why)
            *why = kLocked;
        return false;
    }
    // The lines first and by name, so that no line is left behind whatever the foreign key does.
    db.exec(QStringLiteral("DELETE FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?"), {entryNo});
    db.exec(QStringLiteral("DELETE FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo});
    tx.commit();
    return true;
}

} // namespace GL_Entry_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/Bank_Module.h"

#include "banking/engine/BankAccounts.h"
#include "banking/engine/BankTypes.h"
#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "companydata/SessionValues.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/AccountBalances.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/Utility_Module.h"
#include "posting/Validation_Module.h"

#include <QDateTime>
#include <QSqlRecord>
#include <optional>

namespace Bank_Module {

namespace {

using Kind = BankTypes::Kind;

const QString kLabel = QStringLiteral("Bank Module");
const QString kPeriodTitle = QStringLiteral("Post Invoice Error");
const QString kPostedStays = QStringLiteral("This transaction has been posted: it stays with its ledger entry and cannot be deleted.");

struct Routine {
    QString procName;
    QString type; // the stored type it posts
    LedgerSources::Source source;
    QString failure;    // shown when the ledger refuses the entry
    bool bankIsDebited; // Bank Acct 1 takes the debit line (a deposit)
};

const Routine* routineOf(Kind kind)
{
    static const Routine deposit{QStringLiteral("PostDeposit"), BankTypes::Deposit, LedgerSources::MiscDeposit,
                                 QStringLiteral("An error occurred posting the transaction to the GL!"), true};
    static const Routine withdrawal{QStringLiteral("PostWithdrawal"), BankTypes::Withdrawal, LedgerSources::Withdrawal,
                                    QStringLiteral("An error occurred posting to the GL!"), false};
    static const Routine transfer{QStringLiteral("PostTransfer"), BankTypes::TransferFrom, LedgerSources::Transfer,
                                  QStringLiteral("An error occurred posting the transaction to the GL!"), false};
    switch (kind) {
    case Kind::Deposit: return &deposit;
    case Kind::Withdrawal: return &withdrawal;
    case Kind::Transfer: return &transfer;
    default: return nullptr;
    }
}

void faultPoint(Database& db, int writeNo)
{
    FaultSeam::reach(db, kFaultPoint, writeNo);
}

struct BankRow {
    QString extNo, type, reference, bank1, bank2;
    QDate date;
    Money amount;
    bool begBalance = false, posted = false;
};

std::optional<BankRow> readRow(Database& db, int id)
{
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT [BANK TRANS Ext Document No], COALESCE([BANK TRANS Type], ''), [BANK TRANS Reference], "
                       "COALESCE([BANK TRANS Bank Acct 1], ''), COALESCE([BANK TRANS Bank Acct 2], ''), [BANK TRANS Date], "
                       "COALESCE([BANK TRANS Amount], 0), COALESCE([BANK TRANS Beg Balance], 0), "
                       "COALESCE([BANK TRANS Posted YN], 0) FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
        {id});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord& r = rows.first();
    BankRow b;
    b.extNo = r.value(0).toString();
    b.type = r.value(1).toString();
    b.reference = r.value(2).toString();
    b.bank1 = r.value(3).toString();
    b.bank2 = r.value(4).toString();
    b.date = DbValue::toDate(r.value(5));
    b.amount = Money::fromStored(r.value(6));
    b.begBalance = r.value(7).toLongLong() != 0;
    b.posted = r.value(8).toLongLong() != 0;
    return b;
}

// One posting's routine and what it has to tell the user. What its silent log has to tell (only that
// the log itself failed) comes first, as it arose before anything the posting says.
struct Run {
    const Routine& r;
    Outcome out;
    Notices logged;

    void logSilently(const QString& text) { logged.add(ErrorLog::record(kLabel, r.procName, QDateTime::currentDateTime(), 0, text, true)); }
    void refuse(const QString& message, const QString& title = QStringLiteral("Error"))
    {
        out.notices.add(message, title, Notice::Severity::Warning);
        logSilently(message);
    }
    // The ledger would not take the entry: its reason, then the routine's own failure text.
    void ledgerRefused(const QString& why)
    {
        out.notices.add(why, QStringLiteral("Error"), Notice::Severity::Critical);
        out.notices.add(r.failure, QStringLiteral("Error"));
        logSilently(why);
    }
};

QString accountRefusal(Database& db, const BankRow& row)
{
    for (const QString& account : {row.bank1, row.bank2})
        if (QString why = AccountBalances::refusal(db, account); !why.isEmpty())
            return why;
    return {};
}

// A ledger entry needs an amount: nothing would be booked by 0, and a negative amount would turn a
// deposit into a withdrawal behind the user's back.
QString amountRefusal(const BankRow& row)
{
    if (row.amount.isZero())
        return QStringLiteral("Bank transaction %1 has no amount. Enter its amount before posting it.").arg(row.extNo);
    if (row.amount < Money())
        return QStringLiteral("The amount of bank transaction %1 is negative. Enter it as a positive amount, "
                              "under the kind of transaction that moves the money the way you mean.")
            .arg(row.extNo);
    return {};
}

// The first "<number>-n" (n from 1) that no bank transaction carries yet.
QString counterRecordNumber(Database& db, const QString& extNo)
{
    for (int n = 1; n <= 32767; ++n) {
        QString candidate = extNo + QLatin1Char('-') + QString::number(n);
        if (!db.scalar(QStringLiteral("SELECT 1 FROM [BANK Transaction] WHERE LOWER([BANK TRANS Ext Document No]) = LOWER(?)"), {candidate})
                 .isValid())
            return candidate;
    }
    throw DbError(DbError::Kind::Other, QStringLiteral("No free number is left for the counter-record of transfer %1.").arg(extNo));
}

// The receiving bank's side of a transfer: a posted copy of the row with the accounts exchanged.
void writeCounterRecord(Database& db, int id, const BankRow& row)
{
    gNewDocNumber = counterRecordNumber(db, row.extNo);
    db.exec(QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], [BANK TRANS Date], "
                           "[BANK TRANS Reference], [BANK TRANS Amount], [BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2], "
                           "[BANK TRANS Beg Balance], [BANK TRANS Posted YN], [BANK TRANS Notes], [BANK TRANS Cleared YN]) "
                           "SELECT ?, ?, [BANK TRANS Date], [BANK TRANS Reference], [BANK TRANS Amount], [BANK TRANS Bank Acct 2], "
                           "[BANK TRANS Bank Acct 1], COALESCE([BANK TRANS Beg Balance], 0), 1, [BANK TRANS Notes], "
                           "COALESCE([BANK TRANS Cleared YN], 0) FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
            {gNewDocNumber, BankTypes::TransferTo, id});
}

GLPosting entryOf(const Routine& r, Kind kind, const BankRow& row)
{
    GLPosting gl(GLPosting::Condense::None);
    if (kind == Kind::Transfer) {
        gl.debit(row.bank2, row.amount);
        gl.credit(row.bank1, row.amount);
    } else if (r.bankIsDebited) {
        gl.debit(row.bank1, row.amount);
        gl.credit(row.bank2, row.amount);
    } else {
        gl.credit(row.bank1, row.amount);
        gl.debit(row.bank2, row.amount);
    }
    return gl;
}

// The posting date of the row; says and logs why when the row may not be posted on it.
std::optional<QDate> postingDate(Database& db, Run& run, const BankRow& row)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    const QDate date = company.glPostByDate() == 1 ? Clock::today() : row.date;
    if (!date.isValid()) {
        run.refuse(LedgerMessages::kBadDate);
        return std::nullopt;
    }
    const Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db, date);
    run.out.notices.add(period.notices);
    if (!period.ok) {
        run.logSilently(QStringLiteral("No fiscal period for the date of bank transaction %1.").arg(row.extNo));
        return std::nullopt;
    }
    if (period.closed == -1) {
        run.refuse(LedgerMessages::kClosedPeriod, kPeriodTitle);
        return std::nullopt;
    }
    return date;
}

// Checks that need no transaction. The posting date when the row may be posted (an invalid date for a
// beginning-balance deposit, which gets no ledger entry).
std::optional<QDate> precheck(Database& db, Run& run, Kind kind, int id)
{
    const Routine& r = run.r;
    const std::optional<BankRow> row = readRow(db, id);
    if (!row) {
        run.refuse(QStringLiteral("Bank transaction %1 was not found.").arg(id));
        return std::nullopt;
    }
    if (row->posted) {
        run.refuse(LedgerMessages::kDuplicatePosting);
        return std::nullopt;
    }
    if (row->type != r.type) {
        run.refuse(
            QStringLiteral("Bank transaction %1 is of type \"%2\" and cannot be posted as \"%3\".").arg(row->extNo, row->type, r.type));
        return std::nullopt;
    }
    if (kind == Kind::Deposit && row->begBalance)
        return QDate();
    if (const QString why = amountRefusal(*row); !why.isEmpty()) {
        run.refuse(why);
        return std::nullopt;
    }
    if (const QString why = accountRefusal(db, *row); !why.isEmpty()) {
        run.ledgerRefused(why);
        return std::nullopt;
    }
    return postingDate(db, run, *row);
}

// The row as stored no longer shows what the window showed: another workstation changed it.
QString changedMeanwhile(const BankRow& row, const std::optional<Seen>& seen)
{
    if (!seen
        || (seen->amount == row.amount && seen->bank1.compare(row.bank1, Qt::CaseInsensitive) == 0
            && seen->bank2.compare(row.bank2, Qt::CaseInsensitive) == 0))
        return {};
    return QStringLiteral("Bank transaction %1 has been changed at another workstation since it was read (its amount or "
                          "accounts). Nothing was posted; look at it again and post it once more.")
        .arg(row.extNo);
}

// Holds the cards of the banks the row moves money in or out of; why not, when one is gone.
QString bankRefusal(Database& db, Kind kind, const BankRow& row)
{
    for (const QString& bank : kind == Kind::Transfer ? QStringList{row.bank1, row.bank2} : QStringList{row.bank1})
        if (std::optional<QString> why = BankAccounts::holdForPosting(db, bank))
            return *why;
    return {};
}

void post(Database& db, Run& run, Kind kind, int id, const std::optional<Seen>& seen)
{
    const Routine& r = run.r;
    const std::optional<QDate> date = precheck(db, run, kind, id);
    if (!date)
        return;

    QString ledgerWhy, refusal;
    {
        Transaction tx(db, Transaction::Mode::Immediate);
        // The row the window read, or nothing: held, so that no write of it comes between this test and the claim.
        if (seen && seen->version && !HeldAsRead(db, id, *seen->version)) {
            run.out.changedElsewhere = true;
            return;
        }
        // Claiming the row first: a second posting of it waits here and then finds it posted.
        const bool claimed = db.exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Posted YN] = 1 WHERE [BANK TRANS ID] = ? "
                                                    "AND COALESCE([BANK TRANS Posted YN], 0) = 0"),
                                     {id})
                             == 1;
        if (claimed)
            faultPoint(db, 1);
        // Read again under the lock: the entry is made of what is stored now.
        const std::optional<BankRow> row = claimed ? readRow(db, id) : std::nullopt;
        if (!row || row->type != r.type)
            refusal = LedgerMessages::kDuplicatePosting;
        else if (refusal = changedMeanwhile(*row, seen); refusal.isEmpty())
            refusal = bankRefusal(db, kind, *row);
        if (!refusal.isEmpty()) {
            // refused below, after the rollback
        } else if (!date->isValid()) {
            tx.commit();
            run.out.ok = true;
            return;
        } else if (refusal = amountRefusal(*row); refusal.isEmpty()) {
            const QString documentNo = r.source.documentNo(row->extNo);
            const QString description = row->reference.trimmed().isEmpty() ? documentNo : row->reference;
            const GLPosting::Outcome written = entryOf(r, kind, *row)
                                                   .post(db, r.source.header(row->extNo, row->reference, description), *date);
            if (written) {
                faultPoint(db, 2);
                if (kind == Kind::Transfer) {
                    writeCounterRecord(db, id, *row);
                    faultPoint(db, 3);
                }
                tx.commit();
                run.out.ok = true;
                return;
            }
            ledgerWhy = written.message;
        }
    }
    if (!refusal.isEmpty())
        run.refuse(refusal);
    else
        run.ledgerRefused(ledgerWhy);
}

} // namespace

Outcome Post(Database& db, Kind kind, int transactionId, const std::optional<Seen>& seen)
{
    const Routine* r = routineOf(kind);
    if (!r)
        return {};
    Run run{*r, {}, {}};
    try {
        post(db, run, kind, transactionId, seen);
    } catch (const DbError& e) {
        // A failure of the surroundings (a lost server, a full disk) is said; others only logged.
        Utility_Module::LogError(kLabel, r->procName, e, true, run.out.notices);
        if (e.isEnvironmental())
            run.out.notices.add(e.postingText(), QStringLiteral("Error"), Notice::Severity::Critical);
        run.out.ok = false;
    } catch (const std::exception& e) {
        run.logged.add(ErrorLog::record(kLabel, r->procName, e, true));
        run.out.ok = false;
    }
    if (run.out.changedElsewhere)
        return run.out; // told by the window, in the words of what was pressed
    run.logged.add(run.out.notices);
    run.out.notices = run.logged;
    return run.out;
}

bool HeldAsRead(Database& db, int transactionId, qlonglong versionRead)
{
    RowHold::hold(db, QStringLiteral("BANK Transaction"), QStringLiteral("[BANK TRANS Version]"), QStringLiteral("[BANK TRANS ID] = ?"),
                  {transactionId});
    const QVariant stored = db.scalar(QStringLiteral(
                                          "SELECT COALESCE([BANK TRANS Version], 0) FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"),
                                      {transactionId});
    return stored.isValid() && stored.toLongLong() == versionRead;
}

std::optional<QString> DeleteTransaction(Database& db, int transactionId)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    RowHold::hold(db, QStringLiteral("BANK Transaction"), QStringLiteral("[BANK TRANS Posted YN]"), QStringLiteral("[BANK TRANS ID] = ?"),
                  {transactionId});
    if (const std::optional<BankRow> row = readRow(db, transactionId); row && row->posted)
        return kPostedStays;
    db.exec(QStringLiteral("DELETE FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"), {transactionId});
    tx.commit();
    return std::nullopt;
}

} // namespace Bank_Module

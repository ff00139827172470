// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/BankRec_Module.h"

#include "banking/engine/BankRecWorksheet.h"
#include "companydata/CompanySettings.h"
#include "companydata/ErrorLog.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "posting/Validation_Module.h"

#include <QDateTime>

namespace BankRec_Module {

namespace {

const QString kLabel = QStringLiteral("Bank Module");
const QString kProc = QStringLiteral("PostReconciliation");
const QString kGLError = QStringLiteral("An error occurred posting to the GL!");

void faultPoint(Database& db, int writeNo)
{
    FaultSeam::reach(db, kFaultPoint, writeNo);
}

struct Entry {
    QString description;
    QString reference;
    QString debitAcct, creditAcct;
    Money amount;
};

// The ledger's next entry number as the posting's connection sees it: 0 for an empty ledger.
int nextEntryNumber(Database& db)
{
    const QVariant max = db.scalar(QStringLiteral("SELECT MAX([GL TRANS Number]) FROM [GL Transaction]"));
    return max.isValid() && !max.isNull() ? max.toInt() + 1 : 0;
}

// Writes one entry; the ledger's reason when it refused it.
QString postEntry(Database& db, const Entry& e, const QDate& date)
{
    GLPosting gl(GLPosting::Condense::None);
    gl.debit(e.debitAcct, e.amount);
    gl.credit(e.creditAcct, e.amount);
    GLPosting::Header h = LedgerSources::BankReconciliation.header(QString::number(nextEntryNumber(db)), e.reference, e.description);
    h.source = QStringLiteral("Bank Reconciliation");
    const GLPosting::Outcome out = gl.post(db, h, date);
    return out ? QString() : out.message;
}

void recordDetail(Database& db, const BankRecWorksheet::Header& h, const BankItems::Item& i)
{
    db.exec(QStringLiteral("INSERT INTO [BANK Reconciliation Detail] ([BANK RECD Bank Acct], [BANK RECD Cutoff Date], "
                           "[BANK RECD Source ID], [BANK RECD Doc #], [BANK RECD Cleared], [BANK RECD Date], "
                           "[BANK RECD Description], [BANK RECD Type], [BANK RECD Amount]) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
            {h.bank, h.cutoffDate, i.sourceId, i.docNo, i.date, i.description, i.type, QVariant::fromValue(i.amount)});
}

std::optional<QDate> postingDate(Database& db, const BankRecWorksheet::Header& h, const QDate& today, Notices& notices, Notices& logged)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db);
    const QDate date = company.glPostByDate() == 1 || !h.cutoffDate.isValid() ? today : h.cutoffDate;
    const Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db, date);
    notices.add(period.notices);
    if (!period.ok) {
        logged.add(ErrorLog::record(kLabel, kProc, QDateTime::currentDateTime(), 0,
                                    QStringLiteral("No fiscal period for the reconciliation's posting date."), true));
        return std::nullopt;
    }
    if (period.closed == -1) {
        notices.add(LedgerMessages::kClosedPeriod, QStringLiteral("Post Invoice Error"), Notice::Severity::Warning);
        return std::nullopt;
    }
    return date;
}

// Another workstation posted a reconciliation that cleared the item after this worksheet gathered it.
QString clearedMeanwhile(const BankItems::Item& i)
{
    return QStringLiteral("Item %1 has been cleared meanwhile by a reconciliation posted at another workstation. "
                          "Nothing was posted; start the reconciliation again.")
        .arg(i.docNo);
}

// Another workstation booked to the bank (interest or charges of the same statement, say) after this
// worksheet read its figures, and they no longer reconcile.
QString changedMeanwhile(const QString& bank)
{
    return QStringLiteral("The ledger balance of bank %1 has changed since this reconciliation was started, and its figures "
                          "no longer agree with the statement. Nothing was posted; start the reconciliation again.")
        .arg(bank);
}

// With the bank's ledger row held: whether the worksheet, read again from what is stored now, still
// lists the same items and balances. Another workstation's posting to the bank (a withdrawal, a slip, the
// same statement's charges) since the worksheet was read is then seen, not posted past.
bool unchangedSince(Database& db, const BankRecWorksheet& worksheet)
{
    RowHold::hold(db, QStringLiteral("GL Chart Of Accounts"), QStringLiteral("[GL COA Account Balance]"),
                  QStringLiteral("[GL COA Account No] = ?"), {worksheet.header().bank});
    BankRecWorksheet fresh = worksheet;
    fresh.Reload(db);
    return fresh.Balanced() && fresh.SameItems(worksheet) && fresh.totals().ledgerBalance == worksheet.totals().ledgerBalance;
}

// The posting past its first tests; what the silent log has to tell goes to `logged`.
Outcome post(Database& db, const BankRecWorksheet& worksheet, const QDate& today, Notices& logged)
{
    Outcome out;
    const BankRecWorksheet::Header& h = worksheet.header();
    QString ledgerWhy, refusal;
    try {
        const std::optional<QDate> date = postingDate(db, h, today, out.notices, logged);
        if (!date)
            return out;
        {
            Transaction tx(db, Transaction::Mode::Immediate);
            // Read again before the items are marked, which takes them out of the worksheet's lists.
            const bool balances = unchangedSince(db, worksheet);
            for (const BankItems::Item& i : worksheet.ClearedItems()) {
                // A row deleted since the list was made marks nothing and is recorded all the same.
                if (BankItems::MarkCleared(db, i) == BankItems::Marked::ClearedAlready) {
                    refusal = clearedMeanwhile(i);
                    break;
                }
                recordDetail(db, h, i);
            }
            if (refusal.isEmpty() && !balances)
                refusal = changedMeanwhile(h.bank);
            if (refusal.isEmpty())
                faultPoint(db, 1);
            const Entry entries[] = {
                {QStringLiteral("Interest Earned"), h.interestAcct, h.bank, h.interestAcct, h.interest},
                {QStringLiteral("Service Charge"), h.serviceAcct, h.serviceAcct, h.bank, h.serviceCharge},
            };
            for (int n = 0; n < 2 && ledgerWhy.isEmpty() && refusal.isEmpty(); ++n) {
                if (entries[n].amount.isZero())
                    continue;
                ledgerWhy = postEntry(db, entries[n], *date);
                if (ledgerWhy.isEmpty())
                    faultPoint(db, 2 + n);
            }
            if (ledgerWhy.isEmpty() && refusal.isEmpty()) {
                tx.commit();
                out.ok = true;
                return out;
            }
        }
    } catch (const DbError& e) {
        // Rolled back: the posting says why, a failure of the surroundings in the program's words.
        if (e.kind() == DbError::Kind::UniqueViolation)
            out.notices.add(LedgerMessages::kDuplicate);
        else
            out.notices.add(LedgerMessages::postingFailed(e), QStringLiteral("Error"), Notice::Severity::Critical);
        logged.add(ErrorLog::record(kLabel, kProc, e, true));
        return out;
    } catch (const std::exception& e) {
        out.notices.add(LedgerMessages::postingFailed(QString::fromUtf8(e.what())), QStringLiteral("Error"), Notice::Severity::Critical);
        logged.add(ErrorLog::record(kLabel, kProc, e, true));
        return out;
    }
    if (!refusal.isEmpty()) {
        out.notices.add(refusal, QStringLiteral("Error"), Notice::Severity::Warning);
        return out;
    }
    out.notices.add(ledgerWhy, QStringLiteral("Error"), Notice::Severity::Critical);
    out.notices.add(kGLError, QStringLiteral("Error"));
    return out;
}

} // namespace

QString ItemsChangedText(const QStringList& changes)
{
    return QStringLiteral("Another workstation changed this bank's items since the reconciliation was printed: %1. The list and its "
                          "figures show them as they are stored now; reconcile and print again before posting.")
        .arg(changes.join(QStringLiteral("; ")));
}

std::optional<Notice> Refusal(const BankRecWorksheet& worksheet)
{
    if (worksheet.totals().outOfRange)
        return Notice{LedgerMessages::kAmountOutOfRange, QStringLiteral("Error")};
    if (!worksheet.Balanced())
        return Notice{QStringLiteral("Cannot post with difference not equal to zero!"), QStringLiteral("Error")};
    return std::nullopt;
}

Outcome Post(Database& db, const BankRecWorksheet& worksheet, const QDate& today)
{
    Outcome out;
    if (const std::optional<Notice> why = Refusal(worksheet)) {
        out.notices.add(*why);
        return out;
    }
    // What the silent log has to tell (only that the log itself failed) comes first, as it arose
    // before anything the posting says.
    Notices logged;
    out = post(db, worksheet, today, logged);
    logged.add(out.notices);
    out.notices = logged;
    return out;
}

} // namespace BankRec_Module

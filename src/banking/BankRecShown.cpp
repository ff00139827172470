// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/BankRecShown.h"

#include "banking/engine/BankRecWorksheet.h"
#include "common/NoticeBox.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "posting/LedgerMessages.h"

namespace BankRec_Module {

bool PostReconciliation(Database& db, const BankRecWorksheet& worksheet, const QDate& today)
{
    // The outcome is complete before its messages are shown, and they are shown for a refusal as
    // well as for a success.
    const Outcome out = Post(db, worksheet, today);
    NoticeBox::show(out.notices);
    return out.ok;
}

void WriteSummary(Database& db, const BankRecWorksheet& worksheet)
{
    // One list serves twice: whole, it defines the work table; cut down to the bracketed names, it
    // heads the INSERT. A column added here needs its value at the same place in the bound list
    // below.
    static const QStringList columns{QStringLiteral("[BANK REC Bank Acct] VARCHAR(20)"),
                                     QStringLiteral("[BANK REC Cutoff Date] DATE"),
                                     QStringLiteral("[BANK REC Ending Balance] BIGINT"),
                                     QStringLiteral("[BANK REC Service Charge] BIGINT"),
                                     QStringLiteral("[BANK REC Service Acct] VARCHAR(20)"),
                                     QStringLiteral("[BANK REC Interest] BIGINT"),
                                     QStringLiteral("[BANK REC Interest Acct] VARCHAR(20)"),
                                     QStringLiteral("[BANK REC Credit Total] BIGINT"),
                                     QStringLiteral("[BANK REC Debit Total] BIGINT"),
                                     QStringLiteral("[BANK REC Credit OS] BIGINT"),
                                     QStringLiteral("[BANK REC Debit OS] BIGINT"),
                                     QStringLiteral("[BANK REC Starting Balance] BIGINT"),
                                     QStringLiteral("[BANK REC Book Balance] BIGINT"),
                                     QStringLiteral("[BANK REC Diff] BIGINT"),
                                     QStringLiteral("[BANK REC Ending Book Balance] BIGINT"),
                                     QStringLiteral("[BANK REC Starting Bank Balance] BIGINT"),
                                     QStringLiteral("[BANK REC Statement Balance] BIGINT"),
                                     QStringLiteral("[BANK REC Start Date] DATE")};
    // Checked before the work table is made, so totals that are out of range throw and never reach
    // a printed row.
    if (worksheet.totals().outOfRange)
        throw DbError(DbError::Kind::Other, LedgerMessages::kAmountOutOfRange);
    db.createTempTable(QStringLiteral("Bank Reconciliation Summary"), columns.join(QStringLiteral(", ")));
    const BankRecWorksheet::Header& h = worksheet.header();
    const BankRecWorksheet::Totals& t = worksheet.totals();
    // An amount that is not there is bound as NULL, which keeps it apart from a real zero. Only
    // the difference and the statement balance can be absent.
    const auto money = [](const std::optional<Money>& m) { return m ? QVariant::fromValue(*m) : QVariant(); };
    QStringList names, marks;
    for (const QString& c : columns) {
        // Keeps the text up to and including the first ']': "[BANK REC Diff] BIGINT" has it at
        // index 14, so 15 characters remain, "[BANK REC Diff]".
        names << c.left(c.indexOf(QLatin1Char(']')) + 1);
        marks << QStringLiteral("?");
    }
    // The values are matched by position alone, 18 for 18 columns, and some names differ from
    // their source: Ending Balance takes bankBalance, Starting Balance takes book, Book Balance
    // takes adjustedBook and Ending Book Balance takes endBook. Swapping two amounts would raise
    // no error, since those columns share a type; it would only print wrong figures.
    db.exec(QStringLiteral("INSERT INTO [Bank Reconciliation Summary] (%1) VALUES (%2)")
                .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            {h.bank, h.cutoffDate, QVariant::fromValue(t.bankBalance), QVariant::fromValue(h.serviceCharge), h.serviceAcct,
             QVariant::fromValue(h.interest), h.interestAcct, QVariant::fromValue(t.totalCredit), QVariant::fromValue(t.totalDebit),
             QVariant::fromValue(t.creditOS), QVariant::fromValue(t.debitOS), QVariant::fromValue(t.book),
             QVariant::fromValue(t.adjustedBook), money(t.difference), QVariant::fromValue(t.endBook), QVariant::fromValue(t.bankStart),
             money(h.statementBalance), h.startDate});
}

} // namespace BankRec_Module

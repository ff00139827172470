// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/engine/MonthEnd.h"

#include "companydata/ErrorLog.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"

#include <exception>

namespace MonthEnd {

namespace {

struct Statement {
    const char* sql;
    const char* what; // the step as the failure message names it
};

// Money columns hold ten-thousandths: "below one cent" is bound as a Money value. Only posted rows are
// settled: a document or receipt still being entered (a saved header at $0.00) is left open. A returned
// (NSF) or void check settles nothing: its reversal took its mark, and the close does not give it back.
const Statement kSales[] = {
    {"UPDATE [AR Sales] SET [AR SALE Cleared] = 1 WHERE [AR SALE Cleared] = 0 AND [AR SALE Posted YN] = 1 AND [AR SALE Balance Due] < ?",
     "clearing the settled sales documents"},
    {"UPDATE [AR Payment Header] SET [AR PAY Cleared] = 1 WHERE [AR PAY Cleared] = 0 AND [AR PAY Posted YN] = 1 AND COALESCE([AR PAY NSF], "
     "0) = 0 "
     "AND [AR PAY UnApplied Amount] < ?",
     "clearing the applied customer payments"},
};
const Statement kPurchases[] = {
    {"UPDATE [AP Purchase] SET [AP PO Cleared YN] = 1 WHERE [AP PO Cleared YN] = 0 AND [AP PO Posted YN] = 1 AND [AP PO Balance Due] < ?",
     "clearing the settled purchase documents"},
    {"UPDATE [AP Payment Header] SET [AP PAY Cleared] = 1 WHERE [AP PAY Cleared] = 0 AND [AP PAY Posted YN] = 1 AND COALESCE([AP PAY "
     "Void], 0) = 0 "
     "AND [AP PAY UnApplied Amount] < ?",
     "clearing the applied vendor payments"},
};

// A failure of the surroundings (a lost server, a busy or read-only company) is named in the program's
// words; for any other the database's own text goes to the error log.
QString failureOf(const Statement& s, const std::exception& e)
{
    const QString stopped = QStringLiteral("Marking cleared stopped: %1 failed; what was marked before it stays marked.")
                                .arg(QString::fromLatin1(s.what));
    if (const auto* db = dynamic_cast<const DbError*>(&e); db && db->isEnvironmental())
        return stopped + QLatin1Char(' ') + db->causeText();
    return stopped + QStringLiteral(" The error log has the details.");
}

// The first statement marks the documents, the second the payment records.
StepResult runSteps(Database& db, const Statement (&steps)[2], const QString& area, const QString& routine)
{
    StepResult r;
    int* counts[] = {&r.documents, &r.payments};
    for (int i = 0; i < 2; ++i) {
        try {
            *counts[i] = db.exec(QString::fromLatin1(steps[i].sql), {QVariant::fromValue(Money::fromCents(1))});
        } catch (const std::exception& e) {
            r.failure = failureOf(steps[i], e);
            r.notices = ErrorLog::record(area, routine, e, true);
            return r;
        }
    }
    return r;
}

} // namespace

StepResult MonthEndSales(Database& db)
{
    return runSteps(db, kSales, QStringLiteral("Month End Procedures"), QStringLiteral("cmdCloseMonth_Click"));
}

StepResult MonthEndPurchases(Database& db)
{
    return runSteps(db, kPurchases, QStringLiteral("Purchase Module"), QStringLiteral("MonthEndPurchases"));
}

} // namespace MonthEnd

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/EarlyPaymentDiscount.h"

#include "platform/db/Database.h"
#include "posting/Utility_Module.h"

#include <QSqlRecord>

namespace EarlyPaymentDiscount {

namespace {

// The column positions are parameters because AllTerms reads the description first (1 and 2) and
// the single lookup does not (0 and 1). A null rate or number of days becomes 0.
Terms termsOf(const QSqlRecord& r, int percentAt, int daysAt)
{
    Terms t;
    t.percent = r.isNull(percentAt) ? 0.0 : r.value(percentAt).toDouble();
    t.days = r.isNull(daysAt) ? 0.0 : r.value(daysAt).toDouble();
    return t;
}

Money discountOf(const Terms& t, const QDate& documentDate, Money total, const QDate& paidOn)
{
    // The last day counts: with 10 days, a document of March 1 still earns the discount on March
    // 11 and no longer on March 12. Payment before the document's date gives a negative count and
    // passes.
    if (t.percent == 0 || double(documentDate.daysTo(paidOn)) > t.days)
        return Money();
    // Held to four places first, then to cents: 1.5% of 0.33 is 0.0050, so 0.01.
    return Utility_Module::Round(total.timesPercent(t.percent));
}

} // namespace

TermsList AllTerms(Database& db)
{
    TermsList out;
    // A row without a description is left out, as no document could name it.
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [LIST PAY Description], [LIST PAY Discount], [LIST PAY Discount Days] FROM [LIST Payment Terms]")))
        if (!r.isNull(0))
            out.insert(r.value(0).toString(), termsOf(r, 1, 2));
    return out;
}

Money of(Database& db, const QString& terms, const QDate& documentDate, Money total, const QDate& paidOn)
{
    // Tested before the query, so a missing date costs no read.
    if (!documentDate.isValid() || !paidOn.isValid())
        return Money();
    const QSqlRecord t = db.recordOf(
        QStringLiteral("SELECT [LIST PAY Discount], [LIST PAY Discount Days] FROM [LIST Payment Terms] WHERE [LIST PAY Description] = ?"),
        {terms});
    if (t.isEmpty())
        return Money();
    return discountOf(termsOf(t, 0, 1), documentDate, total, paidOn);
}

Money of(const TermsList& terms, const QString& termsName, const QDate& documentDate, Money total, const QDate& paidOn)
{
    const auto found = terms.constFind(termsName);
    // The name must match the key exactly, letter case included. Unknown terms return here, before
    // the iterator is dereferenced below.
    if (found == terms.constEnd() || !documentDate.isValid() || !paidOn.isValid())
        return Money();
    return discountOf(*found, documentDate, total, paidOn);
}

} // namespace EarlyPaymentDiscount

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/PostingChecks.h"

#include "posting/Validation_Module.h"

#include <exception>

namespace InventoryDocuments {

namespace {

// Decides whether a stored document may be offered for posting, stopping at the first test that
// fails. The check is passed through refused() by value, so notices gathered earlier stay in the
// result.
PostingCheck refused(PostingCheck check, const QString& text, const QString& title = kUnableToPost)
{
    check.notices.add(text, title);
    return check;
}

} // namespace

PostingCheck CheckBeforePosting(Database& db, const Tables& t, const QVariant& key, bool quantityRequired, const QVariant& date)
{
    PostingCheck check;
    if (quantityRequired) {
        Totals totals;
        try {
            totals = StoredTotals(db, t, key);
        } catch (const std::exception& e) {
            // The empty title replaces the default one for a failure to read the lines.
            return refused(check, QString::fromUtf8(e.what()), QString());
        }
        if (!totals.anyQuantity)
            return refused(check, QStringLiteral("No Item to post!"));
    }
    const Validation_Module::PeriodOutcome period = Validation_Module::PeriodOf(db, date);
    // Added before either period test, so the lookup's words reach the caller whether the check
    // passes or not.
    check.notices.add(period.notices);
    if (!period.ok)
        return check;
    if (period.closed == -1)
        return refused(check, QStringLiteral("Unable to post to a closed period!"));
    // Only this point sets ok; each earlier return leaves it false.
    check.ok = true;
    return check;
}

} // namespace InventoryDocuments

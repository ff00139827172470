// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/DocumentCustomer.h"

#include "platform/db/Database.h"
#include "platform/db/RowHold.h"
#include "sales/engine/SalesPostingWrite.h"

namespace Sales_Module {

std::optional<QString> CustomerNotListed(Database& db, const QString& customerId)
{
    const QString byId = QStringLiteral("LOWER([AR CUST Customer ID]) = LOWER(?)");
    // Held before the look, not after: a delete slipping in between would leave a document naming
    // a customer who is gone.
    RowHold::hold(db, QStringLiteral("AR Customer"), QStringLiteral("[AR CUST Customer ID]"), byId, {customerId});
    // The 1 is there only to give a valid value when a row exists, whatever its columns hold.
    if (db.scalar(QStringLiteral("SELECT 1 FROM [AR Customer] WHERE ") + byId, {customerId}).isValid())
        return std::nullopt;
    return SalesPosting::customerNotListed(customerId);
}

} // namespace Sales_Module

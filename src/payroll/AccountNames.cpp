// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/AccountNames.h"

#include "platform/db/Database.h"

// Copies the whole chart of accounts into memory on load, replacing what an earlier load left, and
// answers lookups from that copy alone, so an account changed afterwards shows only after another
// load.
void AccountNames::load(Database& db)
{
    accounts_.clear();
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name], [GL COA Asset Type] "
                                                      "FROM [GL Chart Of Accounts] ORDER BY [GL COA Account No]")))
        accounts_.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
}

AccountNames::Found AccountNames::find(const QString& number) const
{
    for (const Account& a : accounts_) {
        if (a.number != number)
            continue;
        // A heading gives the same blank name as an unknown number, so the flag alone tells them
        // apart.
        if (a.type == QLatin1String("Report Title"))
            return {QStringLiteral(" "), true};
        return {a.name, false};
    }
    return {};
}

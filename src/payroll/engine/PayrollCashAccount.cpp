// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayrollCashAccount.h"

#include "platform/db/Database.h"

namespace PayrollCashAccount {

// Reads and writes one column of a single settings row, which both methods pick by the lowest
// [PYRL Setup ID].
QString Read(Database& db)
{
    return db.scalar(QStringLiteral("SELECT [PYRL CASH ACCT] FROM [Pyrl - Setup] ORDER BY [PYRL Setup ID] LIMIT 1")).toString();
}

void Keep(Database& db, const QString& account)
{
    // On an empty table MIN gives NULL, which equals no id, so the update matches no row.
    db.exec(QStringLiteral("UPDATE [Pyrl - Setup] SET [PYRL CASH ACCT] = ? WHERE [PYRL Setup ID] = "
                           "(SELECT MIN([PYRL Setup ID]) FROM [Pyrl - Setup])"),
            {account});
}

} // namespace PayrollCashAccount

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PaySelection.h"

#include "platform/db/Database.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"

namespace PaySelection {

// Writes the selection employee by employee, matching on the id; an id without a pay data row
// changes nothing and raises no error, and an empty list commits with no update run.
void mark(Database& db, const QStringList& employeeIds, bool pay)
{
    Transaction tx(db);
    FaultSeam::Writes writes(db, kFaultPoint);
    for (const QString& id : employeeIds) {
        writes.next();
        // Marking leaves [NETCHECK] as it stands; only unmarking sets it to 0.
        if (pay)
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 1 WHERE [EMP ID] = ?"), {id});
        else
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0, [NETCHECK] = 0 WHERE [EMP ID] = ?"), {id});
    }
    tx.commit();
}

} // namespace PaySelection

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/EmployeeStore.h"

#include "platform/db/Database.h"

namespace EmployeeStore {

namespace {
// Runs a one-parameter id query and returns the spelling the table holds, not the one typed;
// blanks around the typed id are trimmed first.
std::optional<QString> idOf(Database& db, const QString& sql, const QString& typedId)
{
    const QVariant v = db.scalar(sql, {typedId.trimmed()});
    // No matching row and a null id both come back as no value.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}
} // namespace

std::optional<QString> StoredId(Database& db, const QString& typedId)
{
    // The inner join drops an employee who lacks the pay row.
    return idOf(db,
                QStringLiteral("SELECT e.[EMP ID] FROM [EMP Employees] e JOIN [Pyrl - Employee Data] d ON d.[EMP ID] = e.[EMP ID] "
                               "WHERE LOWER(e.[EMP ID]) = LOWER(?)"),
                typedId);
}

std::optional<QString> PersonalId(Database& db, const QString& typedId)
{
    return idOf(db, QStringLiteral("SELECT [EMP ID] FROM [EMP Employees] WHERE LOWER([EMP ID]) = LOWER(?)"), typedId);
}

} // namespace EmployeeStore

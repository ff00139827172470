// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class Database;

// Finding employees by an id typed in any letter case. An employee is two rows with one id: the personal
// row in [EMP Employees] and the pay row in [Pyrl - Employee Data].
namespace EmployeeStore {

// The stored spelling of the id of the employee that has both rows.
std::optional<QString> StoredId(Database& db, const QString& typedId);
// The stored spelling of an id that has a personal row (with or without its pay row).
std::optional<QString> PersonalId(Database& db, const QString& typedId);

} // namespace EmployeeStore

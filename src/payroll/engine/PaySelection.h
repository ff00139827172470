// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Database;

// Which employees the next pay run pays: the [PAY] mark of each. Taking an employee out of the run also
// clears the net check calculated for it.
namespace PaySelection {

// Where a test makes the marking fail midway: reached before each employee's write, numbered from 1.
inline const QString kFaultPoint = QStringLiteral("pay selection");

// Marks every one of the employees for the run (pay) or takes them out of it, in one transaction: a
// failure midway leaves the selection as it was.
void mark(Database& db, const QStringList& employeeIds, bool pay);

} // namespace PaySelection

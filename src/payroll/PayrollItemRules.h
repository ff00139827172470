// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The words of the payroll item catalogue and what the item window shows for them.
namespace PayrollItemRules {

const QStringList& Types();     // "Addition", "Deduction", "State Tax", "Local Tax"
const QStringList& Bases();     // "Gross", "AGI", "Net"
const QStringList& Trackings(); // the seventeen tracking categories, "User Defined or None" first

struct Captions {
    std::optional<QString> account; // the caption of the employee's account label; none: unchanged
    QString description;            // the meaning of the type and basis pair ("Desc:")
};
Captions CaptionsFor(const QString& type, const QString& basis);

// The message of the first required field left empty (account, type, basis, tracking, description), or
// an empty text when all five are filled.
QString MissingField(const QString& account, const QString& type, const QString& basis, const QString& tracking,
                     const QString& description);

} // namespace PayrollItemRules

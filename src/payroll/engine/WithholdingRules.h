// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// What a row of the federal withholding table must hold to be stored: the pay calculation reads every
// stored row, so a row it cannot use, or one that hides another, is refused with the reason instead.
namespace WithholdingRules {

// A row as it would be stored; `id` is empty for a row not yet stored.
struct Row {
    QVariant id;
    QString period, status, year;
    QVariant over, notOver, bracket;
};

// Why a bracket row cannot be stored (no rate, a rate that is no fraction, a year that is no year, an
// overlap with another row of its period, status and year), or none.
std::optional<QString> BracketRowRefusal(Database& db, const Row& row);
// Why a year typed for an allowance or bracket row is none, or none.
std::optional<QString> YearRefusal(const QString& year);
// The row named as the messages name it: "the row Weekly, Single, 2025, over $12,334.00".
QString Described(const Row& row);
QString DeleteQuestion(const Row& row);

} // namespace WithholdingRules

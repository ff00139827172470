// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The fixed lists of the employee window and its pay type rule.
namespace EmployeeRules {

const QStringList& Departments();    // "Sales", "Office", "Warehouse", "Production"
const QStringList& Locations();      // "Location 1", "Location 2"
const QStringList& PayTypes();       // "Salary", "Commission", "Salary + Commission", "Hourly"
const QStringList& PayFrequencies(); // "Weekly", "Biweekly", "SemiMonthly", "Monthly"
const QStringList& FilingStatuses(); // "Single", "Married"

// What choosing a pay type does: the pay boxes it shows (by objectName: lblAE(4..7), txtAE(0..3),
// optAE(0..1)), the values it writes into the employee's row, and whether an hourly employee's
// frequency had to be changed.
struct PayTypeEffect {
    std::optional<QSet<QString>> shown; // none: the pay type is no list word and nothing changes
    QVariantMap writes;                 // field -> value, both rows' fields by their names
    std::optional<QString> frequency;   // the frequency that replaces a refused one
    bool frequencyRefused = false;      // show the hourly frequency message
};
PayTypeEffect PayTypeRule(const QString& payType, const QString& frequency);

inline QString HourlyFrequencyMessage()
{
    return QStringLiteral("Hourly employees must have 'Weekly' or 'BiWeekly' pay frequency.");
}

} // namespace EmployeeRules

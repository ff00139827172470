// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/EmployeeRules.h"

#include "platform/db/Money.h"

namespace EmployeeRules {

// Supplies the employee window's fixed choices and works out what a chosen pay type entails. Each
// list is built on its first call and then shared by reference for the rest of the program. The
// pay type rule changes nothing itself: it returns the boxes to show, the field values to write
// and a replacement frequency, and the caller carries them out. It compares words exactly, so its
// literals must match the spelling in the lists.
const QStringList& Departments()
{
    static const QStringList l{QStringLiteral("Sales"), QStringLiteral("Office"), QStringLiteral("Warehouse"),
                               QStringLiteral("Production")};
    return l;
}

const QStringList& Locations()
{
    static const QStringList l{QStringLiteral("Location 1"), QStringLiteral("Location 2")};
    return l;
}

const QStringList& PayTypes()
{
    static const QStringList l{QStringLiteral("Salary"), QStringLiteral("Commission"), QStringLiteral("Salary + Commission"),
                               QStringLiteral("Hourly")};
    return l;
}

const QStringList& PayFrequencies()
{
    static const QStringList l{QStringLiteral("Weekly"), QStringLiteral("Biweekly"), QStringLiteral("SemiMonthly"),
                               QStringLiteral("Monthly")};
    return l;
}

const QStringList& FilingStatuses()
{
    static const QStringList l{QStringLiteral("Single"), QStringLiteral("Married")};
    return l;
}

PayTypeEffect PayTypeRule(const QString& payType, const QString& frequency)
{
    // Amounts are zeroed with a Money value rather than a plain number, so the variant carries the
    // money type.
    const QVariant zero = QVariant::fromValue(Money());
    const QString salesperson = QStringLiteral("EMP Salesperson YN");
    const QString hourly = QStringLiteral("HOURLYRATE");
    const QString overtime = QStringLiteral("OTRATE");
    const QString salary = QStringLiteral("SALARY");
    // Starts with nothing set, and a pay type that matches no branch returns it that way, which is
    // how the caller can tell that nothing applies.
    PayTypeEffect e;
    if (payType == QLatin1String("Salary")) {
        e.shown = QSet<QString>{QStringLiteral("lblAE(4)"), QStringLiteral("txtAE(0)")};
        // Writes clear what this pay type does not use. Salary itself is absent from the map, so
        // the amount already entered stays.
        e.writes = {{QStringLiteral("EMP Percentage"), 0.0}, {salesperson, false}, {hourly, zero}, {overtime, zero}};
    } else if (payType == QLatin1String("Commission")) {
        e.shown = QSet<QString>{QStringLiteral("lblAE(5)"), QStringLiteral("txtAE(1)"), QStringLiteral("optAE(0)"),
                                QStringLiteral("optAE(1)")};
        e.writes = {{salary, zero}, {salesperson, true}, {hourly, zero}, {overtime, zero}};
    } else if (payType == QLatin1String("Salary + Commission")) {
        e.shown = QSet<QString>{QStringLiteral("lblAE(4)"), QStringLiteral("lblAE(5)"), QStringLiteral("txtAE(0)"),
                                QStringLiteral("txtAE(1)"), QStringLiteral("optAE(0)"), QStringLiteral("optAE(1)")};
        // Both salary and percentage are in use here, so neither is reset; just the two hourly
        // rates are zeroed.
        e.writes = {{salesperson, true}, {hourly, zero}, {overtime, zero}};
    } else if (payType == QLatin1String("Hourly")) {
        e.shown = QSet<QString>{QStringLiteral("lblAE(6)"), QStringLiteral("lblAE(7)"), QStringLiteral("txtAE(2)"),
                                QStringLiteral("txtAE(3)")};
        e.writes = {{salesperson, false}, {salary, zero}};
        // Hourly with "Monthly" or "SemiMonthly" comes back as refused with "Biweekly" in its
        // place; with "Weekly" or "Biweekly" the frequency stays unset and the present choice
        // stands. The other pay types accept every frequency.
        if (frequency == QLatin1String("Monthly") || frequency == QLatin1String("SemiMonthly")) {
            e.frequencyRefused = true;
            // The list's own spelling, so that the frequency box keeps it.
            e.frequency = QStringLiteral("Biweekly");
        }
    }
    return e;
}

} // namespace EmployeeRules

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

// The automatic layout of the fiscal year into periods: quarters, months, a number of equal parts, or the
// whole year as one period. Works on the texts of the periods window; touches no database.
namespace PeriodAutoSetup {

inline const QString kNoFirstDay = QStringLiteral("Please enter first day of fiscal year!");
inline const QString kNoLastDay = QStringLiteral("Please enter last day of fiscal year!");
inline const QString kCountReset = QStringLiteral("You forgot to select a period but now it's set to 12");
inline const QString kCountResetTitle = QStringLiteral("Error Selection");

enum class Layout { None = -1, Quarterly = 0, Monthly = 1, Equal = 2, Yearly = 3 };

// The stored distribution types of the four layouts: "Quartely", "Monthly", "Custom", "Yearly".
QString distType(Layout layout);
// The layout of a stored distribution type (exact text); None for any other.
Layout layoutOf(const QString& distType);

// The number an equal-period count text begins with, written back as plain decimal text ("6.9", "12",
// "0" for a text that begins with no number).
QString leadingNumber(const QString& text);

struct Result {
    enum class Error { None, NoFirstDay, NoLastDay };
    Error error = Error::None;
    QString firstDayText; // rewritten "MM/dd/yyyy" when it reads as a date, else as given
    QString lastDayText;
    QString countText;              // the count as the box shows it afterwards
    bool countReset = false;        // the count was no number from 1 to 13: it became "12" (show kCountReset)
    std::array<QDate, 13> starts{}; // invalid: the period is not used
    std::array<QDate, 13> lastDays{};
};

// Lays the year out. With no layout chosen the yearly layout applies. On an error nothing is laid out.
Result Run(const QString& firstDay, const QString& lastDay, Layout layout, const QString& count);

// The last day of each period in use of stored start dates: the day before the next start, and the
// fiscal end (when known) for the last period in use.
std::array<QDate, 13> LastDays(const std::array<QDate, 13>& starts, const QDate& fiscalEnd);

} // namespace PeriodAutoSetup

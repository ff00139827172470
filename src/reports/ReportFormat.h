// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Number and date texts of the reports, in the fixed en-US patterns (never the machine's locale): amounts
// "$1,234.50" and "($1,234.50)", numbers "1,234.50" and "-1,234.50", short dates "1/5/2024", long dates
// "Friday, January 5, 2024". Also the readers of what a user types into a parameter prompt.
namespace ReportFormat {

// "$1,234.50"; a negative amount in parentheses. Rounds half away from zero to cents.
QString currency(Money amount);
// Exactly `decimals` decimals with thousands separators, leading minus; half away from zero.
QString real(double value, int decimals = 2);
// The value's own text: what a field without a format shows.
QString plainText(const QVariant& value);
// A number's own text: "1234.5", "3", "-0.25" (15 significant digits).
QString plainNumber(double value);

QString shortDate(const QDate& date); // "M/d/yyyy"
QString longDate(const QDate& date);  // "dddd, MMMM d, yyyy"
// Today's date for the "date" field tag: "MM/dd/yyyy" for "shortdate", "dddd, MMMM d, yyyy" for "longdate".
QString dateTag(const QDate& date, const QString& format);

// A 16-bit whole number: halves go to the even neighbour; nothing outside -32,768..32,767.
std::optional<qint16> toInteger16(double value);

// Readers of typed text (en-US). A number: optional sign or parentheses, "$", thousands separators,
// decimals, exponent. A date: "1/5/2024", "1/5/24", "1-5-2024", "2024-01-05", "January 5, 2024",
// "Jan 5 2024", "5 January 2024", a weekday name allowed in front. Two-digit years 30..99 are 19xx.
std::optional<double> parseNumber(const QString& text);
std::optional<QDate> parseDate(const QString& text);
// An amount with four decimals (more are rounded), within the 64-bit range of ten-thousandths.
std::optional<Money> parseCurrency(const QString& text);

// Database values read as what a format asks for. Empty when the value does not convert.
std::optional<double> numberOf(const QVariant& value);
std::optional<Money> moneyOf(const QVariant& value); // the value is a count of ten-thousandths
std::optional<QDate> dateOf(const QVariant& value);
bool truthOf(const QVariant& value);

} // namespace ReportFormat

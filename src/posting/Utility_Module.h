// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <exception>

class Database;

// Routines every subsystem shares: the error logger, money rounding, unit sizes of items.
namespace Utility_Module {

// The error logger under its system name (see companydata/ErrorLog.h): unless silent, "The following
// unexpected error has occurred:" with the text is added to `notices` for the window to show; the row goes
// into [Error Log] of the open company (the text cut to 255 characters). A failure of the log itself adds
// "An unexpected error has occurred." The forms that show at once are in common/PostingShown.h.
void LogError(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText,
              bool silent, Notices& notices);
void LogError(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent, Notices& notices);

// Money to whole cents, an exact half going up (toward positive infinity): 0.125 gives 0.13, -0.125 gives
// -0.12. Works over the whole money range. The same as Money::roundedHalfUpward.
Money Round(Money amount);
// The same for an amount held as a double. The amount is first taken to the money scale (ten-thousandths),
// so 2.345 rounds to 2.35 although it is stored a little below. An amount beyond the money range (or not
// a number) is logged silently ("AAccess", "Round") and returned unchanged.
double Round(double amount);

// How many base units one unit of an item holds: the [INV Break Qty] of the item's price-break row for
// that unit; 1 when the item or unit is blank, when there is no such row, and for a quantity of 0 or none.
double GetBreakQty(const QVariant& item, const QVariant& unit);
// The same on a given connection (a posting reads it inside its own transaction).
double GetBreakQty(Database& db, const QVariant& item, const QVariant& unit);
// GetBreakQty of each (item, unit) pair, in one read.
QList<double> GetBreakQtys(Database& db, const QList<std::pair<QString, QString>>& itemUnits);

// A document window's money as every money box shows it (Money::toCurrencyString): thousands grouped,
// two decimals, a zero before the point under one ("$0.50", "$0.00", "-$0.50"). Sales and purchase alike.
QString DocumentMoney(Money amount);

} // namespace Utility_Module

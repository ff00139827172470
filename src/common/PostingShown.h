// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <exception>

class Database;

// The posting layer's routines in the forms the windows call under their system names: each shows at
// once what the routine has to tell and answers whether it went through. The layer itself shows nothing;
// these are for a window, never for a routine inside a transaction.
namespace Utility_Module {

// Unless silent, shows "The following unexpected error has occurred:" with the text; then appends a row to
// [Error Log] of the open company (the text cut to 255 characters). It never throws and never logs its own
// failure: that shows "An unexpected error has occurred." and returns.
void LogError(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText,
              bool silent);
// The same for a caught failure, logged now with its text (and the provider's code when it is a number).
void LogError(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent);
// The same for a report's build that failed: a failure of the surroundings is shown once in a report's
// words (the report cannot be made, and why), anything else as LogError shows it.
void LogReportError(const QString& moduleLabel, const QString& procName, const std::exception& error);
// The same for a posting that failed: a failure of the surroundings is shown once in a posting's words
// (nothing was posted, what was typed is still there); anything else is only logged.
void LogPostingError(const QString& moduleLabel, const QString& procName, const std::exception& error);

// PostWorkDetail condensed per project and account; a refusal or failure shows its reason (title
// "Error") and answers false with nothing written; the staged rows then stay.
bool PostGLWorkDetail(Database& db, const QVariant& postingDate, int entryNo);
bool PostGLWorkDetail(const QVariant& postingDate, int entryNo);
// The same with every staged row its own line or pair of lines (the finance charges).
bool PostFinanceChargeGL(Database& db, const QVariant& postingDate, int entryNo);
bool PostFinanceChargeGL(const QVariant& postingDate, int entryNo);

} // namespace Utility_Module

namespace Validation_Module {

// PeriodOf with its messages shown: the period of the date (0: before the first period), and in Closed -1
// when the period is closed, else 0 (always 0 for period 0). A date that cannot be read, or a company
// without its settings row, gives no period: a message says so, Closed is -1 (so a caller that tests it
// refuses to post) and the result is false.
bool GetPeriod(const QVariant& postDate, short& period, short& closed);
bool GetPeriod(Database& db, const QVariant& postDate, short& period, short& closed);

} // namespace Validation_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/ErrorLog.h"

// The error log of a window: what ErrorLog::record has to tell is shown at once.
namespace ErrorLog {

// Unless silent, shows "The following unexpected error has occurred:" with the text; then logs it as
// record() does. A failure of the log itself shows "An unexpected error has occurred."
void write(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText, bool silent);
void write(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent);

} // namespace ErrorLog

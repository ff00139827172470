// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ErrorLogMessages.h"

#include "common/NoticeBox.h"

namespace ErrorLog {

void write(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText, bool silent)
{
    // record() runs to its end before NoticeBox::show() opens the first box, so no box is waiting
    // on the user while record() is still at work.
    NoticeBox::show(record(moduleLabel, procName, when, errNumber, errText, silent));
}

void write(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent)
{
    NoticeBox::show(record(moduleLabel, procName, error, silent));
}

} // namespace ErrorLog

#pragma once
#include "platform/ui/Messages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>

// The one error logger of the program.
namespace ErrorLog {

// Unless silent, shows "The following unexpected error has occurred:" with the text; then appends a row to
// [Error Log] of the open company (the text cut to 255 characters). It never throws and never logs its own
// failure: that shows "An unexpected error has occurred." and returns. A password never reaches the log.
void write(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber,
           const QString& errText, bool silent);

// The same for a caught failure, logged now with its text (and the provider's code when it is a number).
void write(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent);

// The same, showing nothing: what it would show comes back in order, for a routine whose window shows it
// once the routine's transaction has ended.
QList<Messages::Message> record(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber,
                                const QString& errText, bool silent);
QList<Messages::Message> record(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent);

} // namespace ErrorLog

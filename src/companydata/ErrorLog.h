// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>

class Database;

// The one error logger of the program.
namespace ErrorLog {

// Unless silent, "The following unexpected error has occurred:" with the text comes back to be shown; the
// row goes into [Error Log] (the text cut to 255 characters): of the open company, or on the connection a
// Connection on this thread names; inside a transaction it is written once the outermost one has ended,
// so that the rollback of the failing work does not take it along. It never throws and never logs its
// own failure: "An unexpected error has occurred." comes back instead. A password never reaches the log. Nothing is shown here: the window
// shows what comes back once the routine's transaction has ended (common/ErrorLogMessages.h shows it at once).
Notices record(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber, const QString& errText,
               bool silent);
// The same for a caught failure, logged now with its text (and the provider's code when it is a number).
Notices record(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent);

// While one lives, what this thread logs is written on the given connection: the one the failing work
// runs on. Work on a connection of its own (a worker thread, a second workstation in a test) must not
// write on the program's company connection, which another thread may be using or whose transaction may
// hold what the work waits for. Scopes nest; the outer one's connection comes back when the inner ends.
class Connection {
public:
    explicit Connection(Database& db);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    Database* outer_;
};

} // namespace ErrorLog

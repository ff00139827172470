// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Values of the session with the open company that the engines and the windows of several areas both
// use: who is at the desk, and the number of a document just generated. They live on the program's main
// thread.

// Put after "-Created by " in default references and descriptions; nothing assigns it.
extern QString gCreatedByUser;
// The mark a new entry's reference or notes carry: "-Created by " and the user. Nothing when no user is
// known: a mark that names nobody says nothing.
QString createdByMark(const QString& user = gCreatedByUser);
// The number made for a generated document (a reversal, a backorder, a recurring copy, a transfer's
// counter-record), handed from the routine that makes it to the one that saves it.
extern QString gNewDocNumber;

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/FaultSeam.h"

#include "platform/db/Database.h"

#include <QHash>

namespace FaultSeam {

namespace {

// Keeps a table of named points, each with an action and the last write number seen. Arming fills
// it, reach() looks a point up and runs its action, and disarm() empties it. An exception from an
// action passes through reach() into the routine being tested.
struct Armed {
    Action action;
    int lastWrite = 0;
};

QHash<QString, Armed>& armed()
{
    static QHash<QString, Armed> points;
    return points;
}

} // namespace

void reach(Database& db, const QString& point, int writeNo)
{
    if (armed().isEmpty())
        return;
    const auto it = armed().find(point);
    if (it == armed().end())
        return;
    // Recorded before the action runs, so lastWrite() also gives the number of a write whose
    // action threw.
    it->lastWrite = writeNo;
    // A copy: the action may arm or disarm points.
    const Action action = it->action;
    if (action)
        action(db, writeNo);
}

void arm(const QString& point, Action action)
{
    armed().insert(point, Armed{std::move(action)});
}

void failAt(const QString& point, int writeNo)
{
    arm(point, [writeNo](Database& db, int n) {
        if (n == writeNo)
            db.exec(QStringLiteral("INSERT INTO [No Such Table] ([x]) VALUES (1)"));
    });
}

void failAt(const QString& point, int writeNo, const DbError& error)
{
    arm(point, [writeNo, error](Database&, int n) {
        if (n == writeNo)
            throw error;
    });
}

int lastWrite(const QString& point)
{
    return armed().value(point).lastWrite;
}

void disarm()
{
    armed().clear();
}

} // namespace FaultSeam

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/DbError.h"

#include <QString>
#include <functional>

class Database;

// Where a test makes a routine's database work fail midway, to show that what was written before the
// failure is taken back. A routine names a point and numbers its writes there; in the program nothing
// is armed and reaching a point does nothing. A test arms a point with an action that runs at each of
// its writes: one that throws (a DbError, as the database would) makes that write fail.
namespace FaultSeam {

// The routine's side: write writeNo at the point is due (or done, as the routine documents).
void reach(Database& db, const QString& point, int writeNo);

// Numbers a routine's writes from 1 and reaches the point before each.
class Writes {
public:
    Writes(Database& db, QString point) : db_(db), point_(std::move(point)) {}
    void next() { reach(db_, point_, ++n_); }

private:
    Database& db_;
    QString point_;
    int n_ = 0;
};

// The test's side. An armed point stays armed until disarm().
using Action = std::function<void(Database& db, int writeNo)>;
void arm(const QString& point, Action action);
// Write writeNo at the point fails: the database itself refuses a statement there (so the connection's
// transaction is left as a real failure leaves it), or, when an error is given, that error is thrown.
void failAt(const QString& point, int writeNo);
void failAt(const QString& point, int writeNo, const DbError& error);
// The number of the last write reached at an armed point since it was armed (0: none).
int lastWrite(const QString& point);
// Disarms every point.
void disarm();

} // namespace FaultSeam

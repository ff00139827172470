// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The posted ledger lines of one account, as the account history window lists them: every line, two equal
// lines of one entry included.
namespace AccountHistory {

struct Line {
    QString account;
    QString documentNo;
    QString source;
    QString reference;
    QDate date;
    Money debit;
    Money credit;
};

// The seven columns in grid order (the names a heading sorts by).
const QStringList& Columns();

// The lines of posted entries on the account, ascending by one column (0 to 6) or, by default, in the
// order they were written; equal values keep that order. Throws DbError.
QList<Line> Lines(Database& db, const QString& accountNo, int sortColumn = -1);

} // namespace AccountHistory

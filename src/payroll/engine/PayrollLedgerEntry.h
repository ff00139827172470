// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "posting/GLPosting.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class Database;

// The ledger entry of a check print run: every check's lines (employer taxes, payables, cash, payroll
// items, wages), kept per check in [Pyrl - GL Trans Detail Work] for voids, and netted per check and
// account into one entry "Pyrl-n" posted through the ledger's posting core.
namespace PayrollLedgerEntry {

struct Line {
    QString account;
    Money debit;
    Money credit;
    bool operator==(const Line&) const = default;
};

struct Check {
    qlonglong id = 0;  // the register row
    QList<Line> lines; // in the order the check writes them, zero amounts included
};

struct Lines {
    QList<Check> checks; // in register order
    QString missing;     // the message of the first account missing; empty when every account is set
};

// The lines of the unprinted checks, with every account they need tested first (empty text counts as
// missing). The bank account id is the cash account.
Lines Build(Database& db, const QString& bankAccountId);

// What Build would refuse about the wage account of the employee's department ("Enter GL posting
// accounts ..." naming the employee and the box); empty when the account is set. A pay run asks it
// before it writes any check, so that no check is made that its print run cannot post.
QString MissingWageAccount(Database& db, const QString& employeeId);

// "Pyrl-" and one more than the highest number of the payroll entries so far ("Pyrl-1" for the first).
QString NextDocumentNumber(Database& db);

// What one check moves on each account: its debits and credits on the account netted, in the order the
// accounts first appear. Accounts that net to 0 are left out; a net beyond the range of an amount is an
// out-of-range debit, which the posting refuses.
QList<Line> NetPerAccount(const QList<Line>& lines);

// Posts the entry dated the check date, with the check numbers the run gave the register rows, and
// keeps every check's lines for voids. Runs inside the caller's transaction.
GLPosting::Outcome Post(Database& db, const Lines& lines, const QHash<qlonglong, int>& checkNumbers, const QString& bankAccountId,
                        const QDate& checkDate);

// Takes a print run's posted entry back: an entry "Payroll Void <document>" dated `date` with the entry's
// lines, debit and credit swapped, and the entry's kept check lines go (no check of it is left to void).
// Runs inside the caller's transaction.
GLPosting::Outcome Reverse(Database& db, int entryNo, const QDate& date);

} // namespace PayrollLedgerEntry

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class Database;
namespace WaitingChecks {
struct Waiting;
}

// The fiscal year columns of the company row ([SYS Company]) as the periods window edits them.
struct PeriodSettings {
    bool stored = false; // the company row exists
    QString id;          // its [SYS COM ID]
    QDate fiscalStart;
    QDate fiscalEnd;
    QString fiscalYear;
    QString distType;
    std::array<QDate, 13> starts{};
    std::array<bool, 13> closed{};

    bool operator==(const PeriodSettings&) const = default;

    // The company row; an empty one (stored false) when there is none. Throws DbError.
    static PeriodSettings Load(Database& db);
    // Writes the columns in which `edited` differs from `before` (what the user changed), nothing else:
    // another workstation's change of any other column stays. A column it changes that another
    // workstation changed too since `before` was read is a conflict (DbError of kind Conflict, with the
    // record windows' text). The row is added when it is not stored. The periods are held against
    // postings meanwhile (FiscalPeriods::holdForChange). A save that would close the period of a check
    // waiting for its answer whether it printed correctly (WaitingChecks) is refused with
    // CheckWaitingText. Answers the number of columns written. Throws DbError; nothing is written then.
    static int Save(Database& db, const PeriodSettings& before, const PeriodSettings& edited);
    // Another write of the company row's fiscal columns (the ledger settings window's bound row) the way
    // Save writes them: one transaction, the periods held against postings meanwhile. Throws DbError;
    // nothing is written then.
    static void WriteHeld(Database& db, const std::function<void()>& write);

    // Why the period cannot be closed: the checks posted in it wait for their answer (at least one).
    static QString CheckWaitingText(int period, const QList<WaitingChecks::Waiting>& checks);
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTimer>

class Database;

// Vendor checks printed after their posting committed, while "Did the check print correctly?" waits:
// until it is answered, No takes the posting back or voids the check, and either must find the
// posting's period open. A check waits as a hold (DocumentLeases) on its posting's ledger entry under a
// name of its own, committed with the posting, renewed while the question waits and let go once the
// answer is carried out; a workstation that died while waiting holds nothing after a few minutes. The
// periods' close refuses a period such a check was posted in.
namespace WaitingChecks {

struct Waiting {
    int entryNo = 0;
    QString document; // the entry's [GL TRANS Document #]: "REC 1001", "CASH PAY 1234-1010"
    QDate postedOn;   // the entry's date, which places it in its period
    QString workstation;
};

// Every check waiting for its answer now, this connection's included, by entry.
QList<Waiting> All(Database& db);

// The wait of one check. Begun inside the posting's transaction, so that it is committed with it (a
// close at another workstation then either ran before the posting or sees the wait); renewed from the
// event loop while the question is open; let go when it ends, outside any transaction.
class Wait {
public:
    // Throws DbError.
    Wait(Database& db, int entryNo);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

private:
    Database& db_;
    int entryNo_;
    QString owner_;
    QTimer renewal_;
};

} // namespace WaitingChecks

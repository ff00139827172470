// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/WaitingChecks.h"

#include "companydata/DocumentLeases.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/StatementWatch.h"

#include <QSqlRecord>
#include <QUuid>

namespace WaitingChecks {

namespace {

// Not a table: windows hold the entries themselves under [GL Transaction], and their holds are no waits.
const QString kWaitTable = QStringLiteral("Check Awaiting Answer");

} // namespace

QList<Waiting> All(Database& db)
{
    // Each wait has an owner name of its own, never a connection's: "elsewhere" is every one of them.
    const QHash<qlonglong, QString> held = DocumentLeases::heldElsewhere(db, kWaitTable);
    QList<Waiting> out;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        const QSqlRecord r = db.recordOf(
            QStringLiteral("SELECT [GL TRANS Document #], [GL TRANS Date] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {it.key()});
        // An entry gone was taken back: its check no longer waits on a period.
        if (r.isEmpty())
            continue;
        out << Waiting{int(it.key()), DbValue::text(r.value(0)), DbValue::toDate(r.value(1)), it.value()};
    }
    std::sort(out.begin(), out.end(), [](const Waiting& a, const Waiting& b) { return a.entryNo < b.entryNo; });
    return out;
}

Wait::Wait(Database& db, int entryNo) : db_(db), entryNo_(entryNo), owner_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    DocumentLeases::take(db_, kWaitTable, entryNo_, owner_);
    // The question waits in the event loop, which runs the timer: without it the wait would lapse while
    // the bookkeeper reads the check, and a close elsewhere would come between the posting and its undo.
    renewal_.setInterval(DocumentLeases::kRenewSeconds * 1000);
    QObject::connect(&renewal_, &QTimer::timeout, [this] {
        if (!DocumentLeases::mayRenewNow(db_))
            return;
        const StatementWatch::Unshown background;
        try {
            DocumentLeases::take(db_, kWaitTable, entryNo_, owner_);
        } catch (const DbError&) {
        }
    });
    renewal_.start();
}

Wait::~Wait()
{
    renewal_.stop();
    // A wait that cannot be let go of lapses by itself.
    try {
        DocumentLeases::release(db_, kWaitTable, entryNo_, owner_);
    } catch (const DbError&) {
    }
}

} // namespace WaitingChecks

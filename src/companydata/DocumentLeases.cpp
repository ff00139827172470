#include "companydata/DocumentLeases.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSysInfo>

namespace DocumentLeases {

namespace {

QString ownerOr(Database& db, const QString& owner)
{
    return owner.isEmpty() ? db.sessionId() : owner;
}

// A hold of another owner renewed within the lapse, or none.
std::optional<Holder> liveHolder(Database& db, const QString& table, const QVariant& key, const QString& owner)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT [SYS DL Workstation] FROM [SYS Document Lease] WHERE [SYS DL Table] = ? "
                                                    "AND [SYS DL Document #] = ? AND [SYS DL Session] <> ? AND [SYS DL Renewed] >= %1 - ?")
                                         .arg(db.dialect().nowSeconds()),
                                     {table, key, owner, kLapseSeconds});
    if (r.isEmpty())
        return std::nullopt;
    return Holder{DbValue::text(r.value(0))};
}

} // namespace

std::optional<Holder> take(Database& db, const QString& table, const QVariant& key, const QString& ownerName)
{
    const QString owner = ownerOr(db, ownerName);
    Transaction tx(db, Transaction::Mode::Immediate);
    // This connection's own hold is renewed; a lapsed one of anyone's is dropped.
    db.exec(QStringLiteral("DELETE FROM [SYS Document Lease] WHERE [SYS DL Table] = ? AND [SYS DL Document #] = ? "
                           "AND ([SYS DL Session] = ? OR [SYS DL Renewed] < %1 - ?)")
                .arg(db.dialect().nowSeconds()),
            {table, key, owner, kLapseSeconds});
    // A workstation taking it at the same moment: on a server this waits for that one's transaction.
    const int taken = db.exec(QStringLiteral("INSERT INTO [SYS Document Lease] ([SYS DL Table], [SYS DL Document #], [SYS DL Session], "
                                             "[SYS DL Workstation], [SYS DL Renewed]) VALUES (?, ?, ?, ?, %1) ON CONFLICT DO NOTHING")
                                  .arg(db.dialect().nowSeconds()),
                              {table, key, owner, workstationName()});
    std::optional<Holder> holder;
    if (taken == 0)
        holder = liveHolder(db, table, key, owner).value_or(Holder{});
    tx.commit();
    return holder;
}

void release(Database& db, const QString& table, const QVariant& key, const QString& owner)
{
    db.exec(QStringLiteral("DELETE FROM [SYS Document Lease] WHERE [SYS DL Table] = ? AND [SYS DL Document #] = ? AND [SYS DL Session] = ?"),
            {table, key, ownerOr(db, owner)});
}

std::optional<Holder> heldElsewhere(Database& db, const QString& table, const QVariant& key)
{
    return liveHolder(db, table, key, db.sessionId());
}

QHash<qlonglong, QString> heldElsewhere(Database& db, const QString& table)
{
    QHash<qlonglong, QString> out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [SYS DL Document #], [SYS DL Workstation] FROM [SYS Document Lease] "
                                                      "WHERE [SYS DL Table] = ? AND [SYS DL Session] <> ? AND [SYS DL Renewed] >= %1 - ?")
                                           .arg(db.dialect().nowSeconds()),
                                       {table, db.sessionId(), kLapseSeconds}))
        out.insert(r.value(0).toLongLong(), DbValue::text(r.value(1)));
    return out;
}

QString workstationName()
{
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("another workstation") : host;
}

} // namespace DocumentLeases

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/DocumentRepository.h"

#include "companydata/DocumentLeases.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/DocumentVersions.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"

#include <algorithm>

// Both backends give null while the identity has handed out nothing, which becomes 0 here;
// nextNumber reads 0 as "no key given yet".
qlonglong DocumentRepository::lastKeyGiven(Database& db) const
{
    // The identity's own record of what it gave out, which a delete does not lower.
    if (db.backend() == Backend::SQLite)
        return db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE lower(name) = lower(?)"), {t_.header}).toLongLong();
    // The function parses its first argument as an identifier, so the header goes in quoted; the
    // second is taken literally as a column name, so the key goes in unquoted and in lower case.
    return db
        .scalar(QStringLiteral("SELECT pg_sequence_last_value(CAST(pg_get_serial_sequence(?, ?) AS regclass))"),
                {db.dialect().quoteIdentifier(t_.header), t_.key.toLower()})
        .toLongLong();
}

// Only reads and reserves nothing, so two callers asking before either stores a document can get
// the same number.
QString DocumentRepository::nextNumber(Database& db) const
{
    if (t_.numbering.isEmpty())
        return QStringLiteral("0");
    try {
        const QVariant max = db.scalar(QStringLiteral("SELECT [max_ID] FROM ") + quoted(t_.numbering));
        const qlonglong given = t_.pastDeleted ? lastKeyGiven(db) : 0;
        if ((max.isNull() || !max.isValid()) && given == 0)
            return QStringLiteral("0");
        // With a highest stored number of 41 and a last given key of 44, this gives 45; without
        // pastDeleted, given is 0 and the result is 42. A null max counts as 0, so an emptied
        // table still goes on from the last key given.
        return QString::number(std::max(max.toLongLong(), given) + 1);
    } catch (const DbError&) {
        return QStringLiteral("0");
    }
}

bool DocumentRepository::isLocked(Database& db, const QVariant& key) const
{
    if (t_.lockField.isEmpty() || key.isNull())
        return false;
    const QVariant v = db.scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(quoted(t_.lockField), quoted(t_.header), quoted(t_.key)), {key});
    return DbValue::toFlag(v);
}

bool DocumentRepository::isLockedHolding(Database& db, const QVariant& key) const
{
    if (t_.lockField.isEmpty() || key.isNull())
        return false;
    // The hold must come before the read: a flag read first could be set by a posting that commits
    // before the hold is taken.
    RowHold::hold(db, t_.header, quoted(t_.lockField), quoted(t_.key) + QStringLiteral(" = ?"), {key});
    return isLocked(db, key);
}

QString DocumentRepository::versionField() const
{
    return DocumentVersions::versionOf(t_.header);
}

std::optional<qlonglong> DocumentRepository::storedVersion(Database& db, const QVariant& key) const
{
    if (key.isNull())
        return std::nullopt;
    const QString field = versionField();
    // A kind without a version column selects a literal 0, so the query still tells a stored
    // document (0) from a missing one (no row).
    const auto found = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                   .arg(field.isEmpty() ? QStringLiteral("0") : quoted(field), quoted(t_.header), quoted(t_.key)),
                               {key});
    if (found.isEmpty())
        return std::nullopt;
    return found.front().value(0).toLongLong();
}

std::optional<qlonglong> DocumentRepository::storedVersionHolding(Database& db, const QVariant& key) const
{
    if (key.isNull())
        return std::nullopt;
    // Names the key column because the version column may not exist for this kind.
    RowHold::hold(db, t_.header, quoted(t_.key), quoted(t_.key) + QStringLiteral(" = ?"), {key});
    return storedVersion(db, key);
}

bool DocumentRepository::deleteDocument(Database& db, const QVariant& key) const
{
    // Opened before the lock test, so that the row hold lasts until the deletes are committed. A
    // key that matches no row still ends in true.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (isLockedHolding(db, key))
        return false;
    if (!t_.lines.isEmpty())
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(t_.lines), quoted(t_.lineParent)), {key});
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(t_.header), quoted(t_.key)), {key});
    tx.commit();
    return true;
}

QList<DocumentRepository::Waiting> DocumentRepository::waiting(Database& db, const QString& extNumberField, const QString& typeField,
                                                               const QString& typeValue) const
{
    QList<Waiting> out;
    if (t_.lockField.isEmpty())
        return out;
    // A null lock flag counts as unposted. The subquery compares no session, so a live hold of
    // this connection's own leaves the document out too.
    QString sql = QStringLiteral(
                      "SELECT h.%1, h.%2 FROM %3 h WHERE COALESCE(h.%4, 0) = 0 AND NOT EXISTS (SELECT 1 FROM [SYS Document Lease] l "
                      "WHERE l.[SYS DL Table] = ? AND l.[SYS DL Document #] = h.%1 AND %5)")
                      .arg(quoted(t_.key), quoted(extNumberField), quoted(t_.header), quoted(t_.lockField),
                           DocumentLeases::liveCondition(db, QStringLiteral("l")));
    // Values bind in the order of their placeholders: the subquery's table name first, then the
    // type value appended below.
    QVariantList params{t_.header};
    if (!typeField.isEmpty()) {
        sql += QStringLiteral(" AND h.%1 = ?").arg(quoted(typeField));
        params << typeValue;
    }
    for (const QSqlRecord& r : db.rows(sql + QStringLiteral(" ORDER BY h.%1").arg(quoted(t_.key)), params))
        out << Waiting{r.value(0), DbValue::text(r.value(1))};
    return out;
}

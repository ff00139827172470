// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/engine/Tax_Module.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace Tax_Module {

// Answers questions about tax authorities and tax groups with parameterised SQL on the given
// connection, and changes group membership according to the answers. The refusal functions turn a
// lookup into an optional message: a text means no, an empty optional means go ahead. AddMember
// runs MemberRefusal itself and throws its text, whereas AuthorityDeleteRefusal only reports, so a
// caller has to ask it before deleting an authority. Nothing is kept between calls; each one reads
// the tables as they stand.
double GroupRate(Database& db, const QString& groupId)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT SUM(t.[SYS TAX Percent]) FROM [SYS Tax Group Detail] d "
                                                "JOIN [SYS Tax] t ON t.[SYS TAX ID] = d.[SYS TAXGRPD Tax ID] "
                                                "WHERE d.[SYS TAXGRPD Group ID] = ?"),
                                 {groupId});
    // SUM over no rows is NULL rather than 0, so a group without members arrives as a null
    // variant. Members of 5 and 2.5 give 7.5.
    return v.isNull() ? 0.0 : v.toDouble();
}

bool AuthorityExists(Database& db, const QString& taxId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Tax] WHERE [SYS TAX ID] = ?"), {taxId}).toLongLong() > 0;
}

QStringList GroupsUsingAuthority(Database& db, const QString& taxId)
{
    QStringList out;
    // DISTINCT names a group once even if it holds several rows for the authority, which keeps the
    // list in AuthorityInUseMessage free of repeats.
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT [SYS TAXGRPD Group ID] FROM [SYS Tax Group Detail] "
                                          "WHERE [SYS TAXGRPD Tax ID] = ? ORDER BY [SYS TAXGRPD Group ID]"),
                           {taxId});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString UnknownAuthorityMessage(const QString& taxId)
{
    return QStringLiteral("There is no tax authority \"%1\". Choose one of the tax authorities.").arg(taxId.trimmed());
}

QString SameAuthorityMessage()
{
    return QStringLiteral("Can't insert the same data");
}

QString AuthorityInUseMessage(const QString& taxId, const QStringList& groups)
{
    return QStringLiteral("The tax authority \"%1\" is a member of the tax group(s) %2. Remove it from those groups "
                          "before deleting it.")
        .arg(taxId, groups.join(QStringLiteral(", ")));
}

std::optional<QString> MemberRefusal(Database& db, const QString& groupId, const QString& taxId,
                                     const std::optional<qlonglong>& ignoreMemberId)
{
    // The blank test comes first, so an empty ID costs no query. Trimming serves this test alone;
    // the lookup compares the ID as given.
    if (taxId.trimmed().isEmpty() || !AuthorityExists(db, taxId))
        return UnknownAuthorityMessage(taxId);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM [SYS Tax Group Detail] WHERE [SYS TAXGRPD Group ID] = ? "
                                 "AND [SYS TAXGRPD Tax ID] = ?");
    QVariantList params{groupId, taxId};
    // A member row being changed would otherwise count as its own duplicate and could not keep its
    // authority. The row's ID is appended last because its placeholder is the third in the
    // statement.
    if (ignoreMemberId) {
        sql += QStringLiteral(" AND [SYS TAXGRPD ID] <> ?");
        params << *ignoreMemberId;
    }
    if (db.scalar(sql, params).toLongLong() > 0)
        return SameAuthorityMessage();
    return std::nullopt;
}

std::optional<QString> AuthorityDeleteRefusal(Database& db, const QString& taxId)
{
    const QStringList groups = GroupsUsingAuthority(db, taxId);
    if (groups.isEmpty())
        return std::nullopt;
    return AuthorityInUseMessage(taxId, groups);
}

void AddMember(Database& db, const QString& groupId, const QString& taxId)
{
    if (const auto refusal = MemberRefusal(db, groupId, taxId))
        throw DbError(DbError::Kind::Conflict, *refusal);
    db.exec(QStringLiteral("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES (?, ?)"),
            {groupId, taxId});
}

void DeleteGroup(Database& db, const QString& groupId)
{
    // Members go before the group row, so no member is left pointing at a missing group between
    // the two statements; commit() makes both deletes final together.
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM [SYS Tax Group Detail] WHERE [SYS TAXGRPD Group ID] = ?"), {groupId});
    db.exec(QStringLiteral("DELETE FROM [SYS Tax Group] WHERE [SYS TAXGRP ID] = ?"), {groupId});
    t.commit();
}

} // namespace Tax_Module

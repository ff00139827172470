// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The rules of tax authorities and tax groups, on the company connection. A group's members are
// authorities that exist, each at most once per group; an authority that a group lists stays until the
// group lets it go; a group goes with its members.
namespace Tax_Module {

// The tax rate of a group in percent: the sum of its members' percents (0 for a group without members
// or one that does not exist).
double GroupRate(Database& db, const QString& groupId);

bool AuthorityExists(Database& db, const QString& taxId);
// The IDs of the groups that list the authority, in ID order.
QStringList GroupsUsingAuthority(Database& db, const QString& taxId);

// Why the authority cannot be a member of the group (an unknown authority, one listed already), or
// nothing when it can. `ignoreMemberId` passes over one member row (the row being changed).
std::optional<QString> MemberRefusal(Database& db, const QString& groupId, const QString& taxId,
                                     const std::optional<qlonglong>& ignoreMemberId = std::nullopt);
// Why the authority cannot be deleted (groups still list it), or nothing.
std::optional<QString> AuthorityDeleteRefusal(Database& db, const QString& taxId);

// Adds a member after MemberRefusal; throws DbError (Conflict, with the refusal's text) when refused.
void AddMember(Database& db, const QString& groupId, const QString& taxId);
// Deletes a group and every member row of it, in one transaction.
void DeleteGroup(Database& db, const QString& groupId);

// The messages.
QString UnknownAuthorityMessage(const QString& taxId);
QString SameAuthorityMessage(); // "Can't insert the same data"
QString AuthorityInUseMessage(const QString& taxId, const QStringList& groups);

} // namespace Tax_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class Database;

// The vendor record's rules that are not about widgets. Vendor IDs match without regard to letter case,
// as the unique index on them does.
namespace Vendor_Module {

// The text shown when a vendor cannot go because purchase documents, payments or opening balances
// still name it; nothing when it may be deleted.
std::optional<QString> DeleteRefusal(Database& db, const QString& vendorId);
// Deletes the vendor unless DeleteRefusal() finds something naming it, in one transaction that holds the
// vendor's row, as a posting for the vendor does. Answers the refusal.
std::optional<QString> DeleteVendor(Database& db, const QString& vendorId);
// Why a purchase document naming the vendor may not be stored: the vendor is not in the vendor list
// (deleted at another workstation meanwhile). The vendor's row is held for the caller's transaction, so
// a delete of it waits for the store and then finds the document. Nothing when it is listed.
std::optional<QString> NotListed(Database& db, const QString& vendorId);

} // namespace Vendor_Module

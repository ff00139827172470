// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class Database;

namespace Sales_Module {

// Why a sales document or order naming the customer may not be stored: the customer is not in the
// customer list (deleted at another workstation meanwhile). The customer's row is held for the caller's
// transaction, so a delete of it waits for the store and then finds the document. Nothing when it is
// listed.
std::optional<QString> CustomerNotListed(Database& db, const QString& customerId);

} // namespace Sales_Module

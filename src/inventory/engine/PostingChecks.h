// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "inventory/engine/InventoryDocuments.h"

#include <QString>
#include <QVariant>

class Database;

// What a stored inventory document must pass before its posting is offered: the posting itself tests
// the period again in its own transaction.
namespace InventoryDocuments {

inline const QString kUnableToPost = QStringLiteral("Unable To Post");

struct PostingCheck {
    bool ok = false;
    Notices notices; // in the order they arose, for the window to show
    explicit operator bool() const { return ok; }
};
// In order: where `quantityRequired`, a stored line with a quantity other than 0 ("No Item to post!"; a
// failure to read the lines is told in its own words); then an open period for the date as typed ("Unable
// to post to a closed period!"). A date whose period cannot be told is refused with the period lookup's
// own words only; a period found past the fiscal end leaves its warning among the notices.
PostingCheck CheckBeforePosting(Database& db, const Tables& t, const QVariant& key, bool quantityRequired, const QVariant& date);

} // namespace InventoryDocuments

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/SalesOrdersShown.h"

#include "common/NoticeBox.h"
#include "platform/ui/Messages.h"

#include <QInputDialog>

namespace Sales_Module {

BackorderOutcome CreateBackorder(Database& db, int OrderDocumentNumber, bool AskNumber)
{
    // Left empty when the user is not asked; the engine then works out the next free number
    // itself.
    std::function<QString()> ask;
    if (AskNumber)
        ask = [] { return QInputDialog::getText(nullptr, Messages::programTitle(), QStringLiteral("Enter new order #")); };
    // A std::function does not convert to bool implicitly, so this picks the engine's overload and
    // not this function again.
    const Backorder made = CreateBackorder(db, OrderDocumentNumber, ask);
    NoticeBox::show(made.notices);
    return made.outcome;
}

} // namespace Sales_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/GL_ModuleShown.h"

#include "common/NoticeBox.h"
#include "common/PostingShown.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

namespace GL_Module {

ReverseOutcome ReverseGLEntry(int GLTransNo, bool AskNumber)
{
    try {
        return ReverseGLEntry(CompanyDb::db(), GLTransNo, AskNumber);
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("GL Module"), QStringLiteral("ReverseGLEntry"), e, true);
        return ReverseOutcome::Failed;
    }
}

ReverseOutcome ReverseGLEntry(Database& db, int GLTransNo, bool AskNumber)
{
    const EntryReversal::Result r = EntryReversal::Reverse(db, GLTransNo, AskNumber);
    NoticeBox::show(r.notices);
    // Announced once the entry is saved, so that no write lock is held while the message waits.
    if (r.outcome == ReverseOutcome::Reversed && !r.announced.isEmpty())
        Messages::show(QStringLiteral("Your reverse transaction number is ") + r.announced, QStringLiteral("Information"),
                       Messages::Icon::Information, Messages::Buttons::Ok);
    return r.outcome;
}

} // namespace GL_Module

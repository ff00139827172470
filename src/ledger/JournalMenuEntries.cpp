// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/JournalMenuEntries.h"

#include "ledger/frm_GL_Entry.h"
#include "platform/ui/MenuDispatch.h"

namespace JournalMenuEntries {

void Install()
{
    MenuDispatch::set({
        {QStringLiteral("mnuAccountingGLEntry"), MenuAction::showToFront<frm_GL_Entry>()},
    });
}

} // namespace JournalMenuEntries

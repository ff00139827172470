// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/BatchPostingShown.h"

#include "common/NoticeBox.h"
#include "platform/ui/Messages.h"

namespace BatchPosting {

// Only an explicit Yes lets the posting go on; any other answer counts as a refusal.
bool AskCreditLimit(const CreditQuestion& question)
{
    Messages::Message m;
    m.text = question.text;
    m.title = Messages::programTitle();
    m.buttons = Messages::Buttons::YesNo;
    m.details = question.details;
    return Messages::show(m) == Messages::Answer::Yes;
}

RunResult Run(Database& db)
{
    // The second argument selects the engine's overload; without it this function would call
    // itself.
    RunResult result = Run(db, AskCreditLimit);
    NoticeBox::show(result.notices);
    return result;
}

} // namespace BatchPosting

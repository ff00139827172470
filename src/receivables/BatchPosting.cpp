/*
 * Runs the engine's batch posting for a window, putting the credit-limit question in a Yes/No box
 * and showing the collected notices after the run.
 */
#include "receivables/BatchPosting.h"

#include "common/NoticeBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ProgressRun.h"

namespace BatchPosting {

namespace {

bool askCreditLimit(const QString& question)
{
    return Messages::show(question, Messages::programTitle(), Messages::Icon::None, Messages::Buttons::YesNo) == Messages::Answer::Yes;
}

} // namespace

RunResult Run(Database& db)
{
    const RunResult result = Run(db, askCreditLimit);
    NoticeBox::show(result.notices);
    return result;
}

RunResult Run(Database& db, ProgressRun& progress)
{
    const RunResult result = Run(db, askCreditLimit, progress.callback());
    // The progress window must be finished first, so that the notices do not appear while it is
    // still up.
    progress.finish();
    NoticeBox::show(result.notices);
    return result;
}

} // namespace BatchPosting

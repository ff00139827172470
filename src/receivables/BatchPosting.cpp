#include "receivables/BatchPosting.h"

#include "common/NoticeBox.h"
#include "platform/ui/Messages.h"

namespace BatchPosting {

RunResult Run(Database& db)
{
    const RunResult result = Run(db, [](const QString& question) {
        return Messages::show(question, QStringLiteral("Corvane Accounting"), Messages::Icon::None, Messages::Buttons::YesNo)
            == Messages::Answer::Yes;
    });
    NoticeBox::show(result.notices);
    return result;
}

} // namespace BatchPosting

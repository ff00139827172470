#pragma once
#include "receivables/engine/BatchPosting.h"

class ProgressRun;

namespace BatchPosting {

// The run as the window makes it: the credit-limit question asked and the notices shown through
// Messages once the run has ended.
RunResult Run(Database& db);
// Likewise, shown in `progress` while it posts; the progress window closes before the notices show.
RunResult Run(Database& db, ProgressRun& progress);

} // namespace BatchPosting

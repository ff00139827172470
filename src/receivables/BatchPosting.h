#pragma once
#include "receivables/engine/BatchPosting.h"

namespace BatchPosting {

// The run as the window makes it: the credit-limit question asked and the notices shown through
// Messages once the run has ended.
RunResult Run(Database& db);

} // namespace BatchPosting

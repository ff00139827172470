#include "ledger/LedgerReportMenuEntries.h"

#include "frame/MenuDispatch.h"

namespace LedgerReportMenuEntries {

void Install()
{
}

} // namespace LedgerReportMenuEntries

#include "ledger/ChartMenuEntries.h"

#include "frame/MenuDispatch.h"

namespace ChartMenuEntries {

void Install()
{
}

} // namespace ChartMenuEntries

#include "ledger/JournalMenuEntries.h"

#include "frame/MenuDispatch.h"

namespace JournalMenuEntries {

void Install()
{
}

} // namespace JournalMenuEntries

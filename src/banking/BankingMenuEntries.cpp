#include "banking/BankingMenuEntries.h"

#include "banking/frm_Bank_Transaction.h"
#include "platform/ui/MenuDispatch.h"

namespace BankingMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuAccountingBankTransactions"), A::showToFront<frm_Bank_Transaction>()},
    });
}

} // namespace BankingMenuEntries

#include "banking/BankingMenuEntries.h"

#include "banking/frm_Bank_Transaction.h"
#include "banking/frm_SYS_Setup_Banks.h"
#include "platform/ui/MenuDispatch.h"

namespace BankingMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuDataSYS_Setup_Banks"), A::showToFront<frm_SYS_Setup_Banks>()},
        {QStringLiteral("mnuAccountingBankTransactions"), A::showToFront<frm_Bank_Transaction>()},
    });
}

} // namespace BankingMenuEntries

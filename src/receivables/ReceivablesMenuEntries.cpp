#include "receivables/ReceivablesMenuEntries.h"

#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"
#include "receivables/frm_AR_Batch_Posting.h"
#include "receivables/frm_AR_Cash_Receipts.h"
#include "receivables/frm_CustStatements.h"
#include "receivables/frm_FinanceCharges.h"
#include "receivables/frm_MonthEnd.h"

namespace ReceivablesMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuSalesCashReceipts"), A::showToFront<frm_AR_Cash_Receipts>()},
        {QStringLiteral("mnuSalesBatchPosting"), A::showToFront<frm_AR_Batch_Posting>()},
        {QStringLiteral("mnuMonthEnd"), A::showToFront<frm_MonthEnd>()},
    });
    // The month end's first two steps are the finance charges and the statements.
    frm_MonthEnd::setFinanceChargeStep([](QWidget*) { frm_FinanceCharges::AssessFinanceCharges(); });
    frm_MonthEnd::setStatementsStep([](QWidget*) { Forms::show<frm_CustStatements>(); });
}

} // namespace ReceivablesMenuEntries

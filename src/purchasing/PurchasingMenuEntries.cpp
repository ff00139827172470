#include "purchasing/PurchasingMenuEntries.h"

#include "platform/db/CompanyDb.h"
#include "platform/ui/Forms.h"
#include "posting/AgedPayables.h"
#include "platform/ui/MenuDispatch.h"
#include "purchasing/frm_AP_Batch_Posting.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "reports/RunReport.h"
#include "vendors/VendorWindows.h"

namespace PurchasingMenuEntries {

namespace {

// The template reads the aging on the company connection, and only once its build has finished.
MenuAction agedPayables(const QString& templateFile)
{
    return MenuAction::reportHandler([templateFile] {
        const AgedBalances::Outcome built = Purchasing_Module::BuildAgedPayables(CompanyDb::db());
        built.notices.show();
        if (built)
            Reports::RunReport(templateFile, false);
    });
}

} // namespace

void Install()
{
    MenuDispatch::set({
        {QStringLiteral("mnuPurchasingPurchases"), MenuAction::showToFront<frm_AP_Purchase_Entry>()},
        {QStringLiteral("mnuPurchasingReceiving"), MenuAction::showToFront<frm_AP_Receiving_Entry>()},
        {QStringLiteral("mnuAgedPayablesDetail"), agedPayables(QStringLiteral("aged_payable_detail.htm"))},
        {QStringLiteral("mnuAgedPayablesSummary"), agedPayables(QStringLiteral("Aged_Payable_Summary.htm"))},
        {QStringLiteral("mnuPurchasingBatchPosting"), MenuAction::showToFront<frm_AP_Batch_Posting>()},
    });
    // The vendor's list of documents opens a receiving in its entry window.
    VendorWindows::setDocumentOpener(VendorWindows::PurchaseDocument::Receiving, [](const QString& number) {
        Forms::show<frm_AP_Receiving_Entry>()->proslijedi(number);
        return true;
    });
}

} // namespace PurchasingMenuEntries

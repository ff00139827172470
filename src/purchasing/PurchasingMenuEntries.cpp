// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/PurchasingMenuEntries.h"

#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"
#include "purchasing/engine/AgedPayables.h"
#include "purchasing/frm_AP_Batch_Posting.h"
#include "purchasing/frm_AP_Credit_Entry.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_RMA_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "purchasing/frm_AP_Voucher_Entry.h"
#include "reports/RunReport.h"
#include "vendors/VendorWindows.h"

namespace PurchasingMenuEntries {

namespace {

// The template reads the aging on the company connection, a batch of parties at a time: its first page
// shows once the first batch is written.
MenuAction agedPayables(const QString& templateFile)
{
    return MenuAction::reportHandler([templateFile] {
        AgedBalances::Batches batches = Purchasing_Module::AgedPayablesBatches(CompanyDb::db());
        const AgedBalances::Outcome built = batches.start();
        NoticeBox::show(built.notices);
        if (!built)
            return;
        const WorkTableBatches reading = batches.reading();
        Reports::RunReport(templateFile, false, &reading);
    });
}

// The vendor's list of documents (and the batch posting) opens a document in its entry window.
template <class Form> void openWith(VendorWindows::PurchaseDocument kind)
{
    VendorWindows::setDocumentOpener(kind, [](const QString& number) {
        Forms::show<Form>()->proslijedi(number);
        return true;
    });
}

} // namespace

void Install()
{
    MenuDispatch::set({
        {QStringLiteral("mnuPurchasingPurchases"), MenuAction::showToFront<frm_AP_Purchase_Entry>()},
        {QStringLiteral("mnuPurchasingReceiving"), MenuAction::showToFront<frm_AP_Receiving_Entry>()},
        {QStringLiteral("mnuPurchasingVoucher"), MenuAction::showToFront<frm_AP_Voucher_Entry>()},
        {QStringLiteral("mnuPurchasingCreditMemo"), MenuAction::showToFront<frm_AP_Credit_Entry>()},
        {QStringLiteral("mnuRMA"), MenuAction::showToFront<frm_AP_RMA_Entry>()},
        {QStringLiteral("mnuPurchasingBatchPosting"), MenuAction::showToFront<frm_AP_Batch_Posting>()},
        {QStringLiteral("mnuAgedPayablesDetail"), agedPayables(QStringLiteral("aged_payable_detail.htm"))},
        {QStringLiteral("mnuAgedPayablesSummary"), agedPayables(QStringLiteral("Aged_Payable_Summary.htm"))},
    });
    using Doc = VendorWindows::PurchaseDocument;
    openWith<frm_AP_Receiving_Entry>(Doc::Receiving);
    openWith<frm_AP_Voucher_Entry>(Doc::Voucher);
    openWith<frm_AP_Credit_Entry>(Doc::CreditMemo);
    openWith<frm_AP_RMA_Entry>(Doc::RMA);
}

} // namespace PurchasingMenuEntries

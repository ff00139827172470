// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/ReceivablesMenuEntries.h"

#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"
#include "receivables/engine/AgedReceivables.h"
#include "receivables/frm_AR_Batch_Posting.h"
#include "receivables/frm_AR_Cash_Receipts.h"
#include "receivables/frm_CustStatements.h"
#include "receivables/frm_FinanceCharges.h"
#include "receivables/frm_MonthEnd.h"
#include "reports/RunReport.h"

namespace ReceivablesMenuEntries {

namespace {

// The template reads the aging on the company connection, a batch of parties at a time: its first page
// shows once the first batch is written.
MenuAction agedReceivables(const QString& templateFile)
{
    return MenuAction::reportHandler([templateFile] {
        AgedBalances::Batches batches = Sales_Module::AgedReceivablesBatches(CompanyDb::db());
        const AgedBalances::Outcome built = batches.start();
        NoticeBox::show(built.notices);
        if (!built)
            return;
        const WorkTableBatches reading = batches.reading();
        Reports::RunReport(templateFile, false, &reading);
    });
}

} // namespace

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuSalesCashReceipts"), A::showToFront<frm_AR_Cash_Receipts>()},
        {QStringLiteral("mnuSalesBatchPosting"), A::showToFront<frm_AR_Batch_Posting>()},
        {QStringLiteral("mnuMonthEnd"), A::showToFront<frm_MonthEnd>()},
        {QStringLiteral("mnuAgedReceivablesDetail"), agedReceivables(QStringLiteral("Aged_Receivable_Detail.htm"))},
        {QStringLiteral("mnuAgedReceivablesSummary"), agedReceivables(QStringLiteral("Aged_Receivable_Summary.htm"))},
    });
    // The month end's first two steps are the finance charges and the statements.
    frm_MonthEnd::setFinanceChargeStep([](QWidget*) { frm_FinanceCharges::AssessFinanceCharges(); });
    frm_MonthEnd::setStatementsStep([](QWidget*) { Forms::show<frm_CustStatements>(); });
}

} // namespace ReceivablesMenuEntries

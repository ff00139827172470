// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/frm_AR_Batch_Posting.h"

#include "receivables/BatchPostingShown.h"
#include "sales/SalesWindows.h"

namespace {

// Gathers the captions, the list query and the callbacks into BatchPosting that make a general
// batch posting window the one for sales, and hands them to the BatchPostingWindow constructor;
// this class adds no behaviour of its own here.
BatchPostingConfig salesBatch()
{
    BatchPostingConfig c;
    c.objectName = QStringLiteral("frm_AR_Batch_Posting");
    c.caption = QStringLiteral("AR Batch Posting");
    c.partyCaption = QStringLiteral("Customer ID");
    c.refreshCaption = QStringLiteral("&Refresh");
    c.emptyMessage = QStringLiteral("There are no unposted sales transactions.");
    c.loadProcedure = QStringLiteral("LoadBatchSalesDetail");
    c.load = [](Database& db, bool keepStatuses) { return BatchPosting::Load(db, keepStatuses); };
    c.listSql = BatchPosting::ListSql();
    c.setTick = [](Database& db, int rowId, bool post) { BatchPosting::SetTick(db, rowId, post); };
    // BatchPosting::AskCreditLimit is bound here, so the caller of run supplies just the database
    // and the two progress callbacks and needs no knowledge of the credit limit question.
    c.run = [](Database& db, const ProgressFn& progress, const ProgressOnFn& on) {
        return BatchPosting::Run(db, BatchPosting::AskCreditLimit, progress, on);
    };
    c.openDocument = [](const QString& type, const QString& number) { SalesWindows::OpenDocument(type, number); };
    return c;
}

} // namespace

frm_AR_Batch_Posting::frm_AR_Batch_Posting(QWidget* parent) : BatchPostingWindow(salesBatch(), parent) {}

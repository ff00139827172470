// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_AP_Batch_Posting.h"

#include "purchasing/engine/PurchaseBatch.h"
#include "vendors/VendorWindows.h"

namespace {

// Supplies what the shared batch window needs for purchases: its texts, the list query, and
// functions that pass loading, ticking and posting on to PurchaseBatch. The lambdas capture
// nothing and take the database as an argument, so the configuration can outlive this call.
BatchPostingConfig purchaseBatch()
{
    BatchPostingConfig c;
    c.objectName = QStringLiteral("frm_AP_Batch_Posting");
    c.caption = QStringLiteral("AP Batch Posting");
    c.partyCaption = QStringLiteral("Vendor ID");
    c.refreshCaption = QStringLiteral("&Refresh");
    c.emptyMessage = QStringLiteral("There are no unposted purchase transactions.");
    c.loadProcedure = QStringLiteral("LoadBatchPurchaseDetail");
    c.load = [](Database& db, bool keepStatuses) { return PurchaseBatch::Load(db, keepStatuses); };
    c.listSql = PurchaseBatch::ListSql();
    c.setTick = [](Database& db, int rowId, bool post) { PurchaseBatch::SetTick(db, rowId, post); };
    c.run = [](Database& db, const ProgressFn& progress, const ProgressOnFn& on) { return PurchaseBatch::Run(db, progress, on); };
    // Opening a listed document goes through VendorWindows, which gets the document type as well
    // as the number.
    c.openDocument = [](const QString& type, const QString& number) { VendorWindows::openDocument(type, number); };
    return c;
}

} // namespace

frm_AP_Batch_Posting::frm_AP_Batch_Posting(QWidget* parent) : BatchPostingWindow(purchaseBatch(), parent) {}

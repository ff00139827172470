// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "posting/BatchRun.h"

#include <QList>
#include <QString>

class Database;

// Batch posting of unposted purchase documents (receivings, vouchers, vendor credit memos, RMAs): the
// list in [SYS Purchase Batch] (private to the connection, so two workstations never replace or post
// each other's lists), its ticks, and the post run. Each row carries the document's key and kind, so
// that two documents of different kinds sharing an external number are never mixed up.
//
// The run has two passes over the ticked rows (the view projAPBatch1). The check pass stops at the first
// document that has vanished or has no vendor, before anything is posted. The posting pass posts each
// document through the purchase posting service, in one transaction with its status, and goes on after a
// refused one. A document posted by the time its turn comes (by anyone) is marked "Already Posted".
// Shows nothing: the run answers what the window shows.
namespace PurchaseBatch {

inline constexpr const char* kPosted = BatchRun::kPosted;
inline constexpr const char* kError = BatchRun::kError;
inline constexpr const char* kAlreadyPosted = BatchRun::kAlreadyPosted;

using Item = BatchRun::Item; // party: the vendor
using RunResult = BatchRun::RunResult;

// The grid's query over the list, in list order.
QString ListSql();

// Empties and refills the list with every unposted receiving, voucher, credit memo and RMA (the view
// projAPBatch), all ticked; the number of rows listed.
// keepStatuses: a document still listed keeps the status the last run gave it.
int Load(Database& db, bool keepStatuses = false);

// Ticks or unticks one row of the list.
void SetTick(Database& db, int rowId, bool post);

// The rows of the list, in list order (ticked only: what projAPBatch1 shows).
QList<Item> Rows(Database& db, bool tickedOnly = false);

// The post run. The caller shows the notices and reloads the list afterwards.
RunResult Run(Database& db, const ProgressFn& progress = {}, const ProgressOnFn& on = {});

} // namespace PurchaseBatch

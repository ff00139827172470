// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Clock.h"
#include "posting/AgedBalances.h"

// Aged receivables: [Print Aged Receivables Work], private to the connection, for the templates
// Aged_Receivable_Detail.htm and Aged_Receivable_Summary.htm (see AgedBalances for its rows). Documents:
// posted invoices, opening balances, sales memos and finance charges; a posted return or credit memo is
// represented by its credit record among the unapplied payments. Buckets and basis come from the sales
// settings: [SYS COM Sales Period 1..3], [SYS COM Sales Age Invoices By].
namespace Sales_Module {

inline const QString kAgedReceivablesWork = QStringLiteral("Print Aged Receivables Work");

AgedBalances::Outcome BuildAgedReceivables(Database& db, const QDate& today = Clock::today());
// The same rows written a batch of parties at a time, for a report that reads them as they are written.
AgedBalances::Batches AgedReceivablesBatches(Database& db, const QDate& today = Clock::today());

} // namespace Sales_Module

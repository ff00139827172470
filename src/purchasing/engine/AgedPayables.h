// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Clock.h"
#include "posting/AgedBalances.h"

// Aged payables: [Print Aged Payables Work], private to the connection, for the templates
// aged_payable_detail.htm and Aged_Payable_Summary.htm (see AgedBalances for its rows). Documents: posted
// receivings, vouchers and opening balances; a vendor credit memo or return is represented by its credit
// record among the unapplied payments. Buckets and basis come from the purchase settings:
// [SYS COM Purchase Period 1..3], [SYS COM Purchase Age Invoices By].
namespace Purchasing_Module {

inline const QString kAgedPayablesWork = QStringLiteral("Print Aged Payables Work");

AgedBalances::Outcome BuildAgedPayables(Database& db, const QDate& today = Clock::today());
// The same rows written a batch of parties at a time, for a report that reads them as they are written.
AgedBalances::Batches AgedPayablesBatches(Database& db, const QDate& today = Clock::today());

} // namespace Purchasing_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/engine/SalesPostingPlan.h"

#include <QString>
#include <functional>

class Database;
class FiscalPeriods;

// Checking a sales posting's plan against the chart and writing it.
namespace SalesPosting {

using DocumentPosting::WriteResult;

// Why the plan cannot be written: the first account that takes no postings (naming the field it came
// from), an entry whose debits and credits differ, or what was paid at sale kept in an account no receipt
// may be kept in (PaymentPosting::ReceiptAccountRefusal). Empty when it can be written. Reads only.
QString checkPlan(Database& db, const Plan& plan);

// Writes the plan inside the caller's transaction, which commits it only on ok: the customer, the payment
// or credit record, line costs and stock, the ledger entry, and last the document's posted flag (refused
// when the document is posted by then). Database failures throw DbError.
WriteResult writePlan(Database& db, const Plan& plan, const FiscalPeriods* periods = nullptr);

// The refusal of a document whose customer is not in the customer list.
QString customerNotListed(const QString& customerId);

// The fault point of writePlan, reached before each write with its number (the ledger entry counts as
// one write, the posted flag is the last).
inline const QString kFaultPoint = QStringLiteral("sales posting");

} // namespace SalesPosting

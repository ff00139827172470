// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"

#include <QString>

class Database;

// The month close: posted documents and payment records that are fully settled (less than one cent left)
// are marked cleared, on the sales side and on the purchase side (a returned or void check is no settled
// payment). It closes no fiscal period and touches no
// ledger data; rows already cleared, or whose amount left is empty, stay as they are.
namespace MonthEnd {

// What a step of the close answers: empty when it succeeded, else the message that says which failed;
// and how many rows its statements marked (those before a failure stand).
struct StepResult {
    QString failure;
    Notices notices;   // what the error log had to say of its own failure, to be shown first
    int documents = 0; // sales or purchase documents marked cleared
    int payments = 0;  // customer or vendor payment records marked cleared
    bool ok() const { return failure.isEmpty(); }
};

// Sales documents, then customer payment records. When the first fails the second does not run.
StepResult MonthEndSales(Database& db);
// Purchase documents, then vendor payment records. When the first fails the second does not run.
StepResult MonthEndPurchases(Database& db);

} // namespace MonthEnd

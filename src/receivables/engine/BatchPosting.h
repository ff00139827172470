// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "posting/BatchRun.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Batch posting of unposted sales documents: the list in [SYS Sales Batch] (private to the connection,
// so two workstations never replace or post each other's lists), its ticks, and the post run.
//
// The run has two passes over the ticked rows (the view projARBatch). The check pass marks a document
// that fails a check "Error" and leaves it, and the others are posted (the summary names the ones left).
// The posting pass posts each document on its own
// through the sales posting service, in one transaction with its status and posted flag, and goes on after
// a failed one. A document that is posted by the time its turn comes (by anyone, e.g. another
// workstation) is skipped with the status "Already Posted", never posted twice.
namespace BatchPosting {

inline constexpr const char* kPosted = BatchRun::kPosted;
inline constexpr const char* kError = BatchRun::kError;
inline constexpr const char* kAlreadyPosted = BatchRun::kAlreadyPosted;

using Item = BatchRun::Item; // party: the customer
using RunResult = BatchRun::RunResult;

// The grid's query over the list, in list order.
QString ListSql();

// Empties and refills the list with every unposted sales document but quotes, all ticked; the number
// of rows listed.
// keepStatuses: a document still listed keeps the status the last run gave it.
int Load(Database& db, bool keepStatuses = false);

// Ticks or unticks one row of the list.
void SetTick(Database& db, int rowId, bool post);

// The rows of the list, in list order (ticked only: what projARBatch shows).
QList<Item> Rows(Database& db, bool tickedOnly = false);

// A customer the ticked documents take over its credit limit, with its figures after all of them.
struct OverLimit {
    QString customerId;
    QString name;
    Sales_Entry_Module::CreditCheck check; // request: the customer's ticked documents together
    int documents = 0;
};

// The one question about every customer the batch takes over its limit, naming them; the details list
// each with its figures when there are several.
struct CreditQuestion {
    QString text;
    QString details;
    QStringList customers;
};
CreditQuestion creditQuestion(const QList<OverLimit>& over);

// Asked once before the check pass, which holds no transaction, when the ticked documents take
// customers over their credit limits; true posts their documents too, false leaves all of them
// unposted (marked "Error" and named in the summary) and posts the others.
using CreditLimitQuestion = std::function<bool(const CreditQuestion& question)>;
// The post run. It shows nothing itself: a question goes to `ask`, and what it has to say comes back in
// the result. The caller reloads the list afterwards.
RunResult Run(Database& db, const CreditLimitQuestion& ask, const ProgressFn& progress = {}, const ProgressOnFn& on = {});

} // namespace BatchPosting

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/CompanySettings.h"
#include "inventory/engine/Inventory_Module.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Money.h"
#include "posting/FiscalPeriods.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Database;

// What the adjustment and production postings share: the posting date and its period, the items they
// rewrite, the claim of the document and the numbered writes that tests can make fail.
namespace InventoryPosting {

// The title of the postings' refusals.
inline const QString kTitle = QStringLiteral("Post Invoice Error");

// Today when the company posts by today's date ([SYS COM GL Post By Date] 1), else the document's date.
QDate postingDate(const CompanySettings& company, const QVariant& documentDate);

// What a posting reads first in its transaction: the company row and its periods, held against a change
// until the transaction ends. A close saved at another workstation meanwhile either waits for this
// posting's commit or was committed before and is seen here, so nothing lands in a period after its close.
struct CompanyRow {
    CompanySettings settings;             // empty when the row is missing
    std::optional<FiscalPeriods> periods; // none when the row is missing
};
CompanyRow readCompanyHeld(Database& db);
// Why the period of the date takes no postings: a closed period; a date whose period cannot be found
// (the period lookup's word on it is in `said`, so an empty refusal). Nothing when it takes them (a date
// past the fiscal end leaves its warning in `said`).
std::optional<QString> periodRefusal(const CompanyRow& company, const QDate& date, Notices& said);

// An item's stock figures as posting reads them (empty counts as 0), the row held until the
// transaction ends; nothing for an empty ID or an item not in the list.
struct Stock {
    QString id; // as stored
    double onHand = 0;
    Money average;
    Money last;
    QString cogsAccount;
    QString inventoryAccount; // trimmed
    bool keepsStock = true;   // false for a service: its quantity on hand never moves
};
std::optional<Stock> takeStock(Database& db, const QString& itemId);

// Numbers the writes of one posting at the postings' fault point.
class Writes : public FaultSeam::Writes {
public:
    explicit Writes(Database& db) : FaultSeam::Writes(db, Inventory_Module::kPostingFaultPoint) {}
};
// Reached as write 0 of the fault point just before a posting opens its transaction: after the window's
// checks, where another workstation's work may come in between.
void beforeTransaction(Database& db);

// Marks the document posted unless it is posted already; false when it was (or is gone).
bool claim(Database& db, const QString& table, const QString& keyField, const QString& postedField, int documentNo);

using Inventory_Module::PostingOutcome;
// A refusal with the postings' title (none for an empty text).
PostingOutcome refuse(const QString& message);
PostingOutcome posted();
// Runs a posting routine (`procName` for the error log) and answers its outcome, with what it said on
// the way (`said`: the period lookup's word) first. An amount too large for the books is refused; a
// failure of the surroundings (DbError::isEnvironmental) is logged and told in its own words; any other
// failure is logged, its message among the notices.
PostingOutcome guarded(const QString& procName, const std::function<PostingOutcome(Notices& said)>& routine);

} // namespace InventoryPosting

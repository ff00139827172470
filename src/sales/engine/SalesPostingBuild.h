// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/CompanySettings.h"
#include "sales/engine/SalesPostingDocument.h"
#include "sales/engine/SalesPostingPlan.h"

#include <QHash>
#include <variant>

class Database;

// Working out a sales posting: everything the routine reads, and the plan of what it will write. Building
// the plan reads nothing from the database, so every rule of it can be tried on given rows.
namespace SalesPosting {

// The company setting that names the miscellaneous sales account, as messages name it.
inline const QString kMiscAcct = DocumentPosting::salesSetupBox("GL Sales Misc Account");

struct Tax {
    QString id;
    double percent = 0;
    QString account; // "" when the tax has none
};

struct Inputs {
    Kind kind = Kind::Invoice;
    Document doc;
    CompanySettings company;
    QDate postingDate;
    QList<DocumentLine> lines;
    QList<double> breakQty;                      // per line: stock units in one unit of the line
    QHash<QString, std::optional<Item>> items;   // by item id, for every line's item
    std::optional<QString> customerSalesAccount; // no value: the customer is not in [AR Customer]
    QString taxGroup;                            // the group the tax lines come from
    QList<Tax> taxes;                            // the group's taxes, in their stored order

    const Item* item(const DocumentLine& line) const;
};

// Reads the document's lines, items, customer and taxes into the inputs.
Inputs readInputs(Database& db, Kind kind, const Document& doc, const CompanySettings& company, const QDate& postingDate);
// The document of that number and everything readInputs() reads, dated as postingDateOf() dates it, inside
// the caller's transaction (the items held); on a server in one read. No value when there is no such document.
std::optional<Inputs> readPosting(Database& db, Kind kind, int documentNumber, const CompanySettings& company);

// The plan, or why the document cannot be posted.
std::variant<Plan, QString> buildPlan(const Inputs& in);

// Parts of the plan, by the routine they serve.
QList<LineCost> stockMovements(const Inputs& in);
QList<StagedLine> costLines(const Inputs& in);
// The sales-tax lines: one per tax of the group, on the given side. A refusal when the document carries
// sales tax but the group has no taxes.
std::variant<QList<StagedLine>, QString> taxLines(const Inputs& in, bool debitSide);
// The date of the next copy of a recurring document, or none ("Never" and unknown types); both spellings
// a company may have seeded ("Quartely"/"Quarterly", "Anually"/"Annually") count.
std::optional<QDate> nextRecurrence(const QString& recurType, const QDate& documentDate);

// The date a document posts on: today when the company posts by date ([SYS COM GL Post By Date] 1),
// else the document's own date.
QDate postingDateOf(const CompanySettings& company, const Document& doc);
// Fixes today's date of the one clock (tests; no value: the system clock).
void setToday(std::optional<QDate> date);

} // namespace SalesPosting

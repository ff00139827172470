// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// A project's actual cost and revenue, from the posted documents whose lines name it and from its
// history rows. This is the one definition: the projects window stores it, and the project profit and
// loss report reads it the same way.
//   cost    = receivings and vouchers + history cost + 'Decrease' adjustments at cost - vendor credit memos
//             - returns to the vendor (RMAs)
//   revenue = invoices and sales memos + history revenue + 'Increase' adjustments at cost - returns and
//             credit memos
// A history row typed "Credit Memo" takes its cost and revenue off, one typed "Return" its revenue.
// Purchase orders, opening balances and finance charges do not count.
// Project IDs match without regard to letter case. Document tables that the company does not have yet
// count as empty.
namespace Project_Module {

struct Actuals {
    Money cost;
    Money revenue;
    bool operator==(const Actuals&) const = default;
};
Actuals ActualCostAndRevenue(Database& db, const QString& projectId);
// Computes and stores the actual amounts of the project; false when there is no such project.
bool Recalculate(Database& db, const QString& projectId);

// One line that counts in the actuals: a document line, a history row or an adjustment line, with its
// cost and revenue signed as they count (a credit memo's negative). An adjustment's cost times quantity
// is taken to the money scale line by line.
struct Booked {
    QString document; // the number shown to users
    QString type;     // the document's type, the history row's or "Increase" / "Decrease"
    QDate date;
    QString projectId; // as the line names it; empty when it names none
    Money cost;
    Money revenue;
};
// The lines of one project (every line that counts, with or without a project, when the ID is empty):
// purchases, then sales, adjustments and history, each in the order stored.
QList<Booked> BookedLines(Database& db, const QString& projectId = {});

} // namespace Project_Module

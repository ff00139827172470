#pragma once
#include "platform/db/Money.h"

#include <QString>

class Database;

// A project's actual cost and revenue, from the posted documents whose lines name it and from its
// history rows. This is the one definition: the projects window stores it, and the project profit and
// loss report reads it the same way.
//   cost    = receivings and vouchers + history cost + 'Decrease' adjustments at cost - vendor credit memos
//   revenue = invoices and sales memos + history revenue + 'Increase' adjustments at cost - returns and
//             credit memos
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

} // namespace Project_Module

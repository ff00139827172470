// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Money.h"
#include "posting/StockCosting.h"
#include "posting/Utility_Module.h"
#include "sales/engine/SalesPostingBuild.h"

#include <QHash>
#include <algorithm>

namespace SalesPosting {

namespace {

const QString kInventoryAcct = DocumentPosting::salesSetupBox("GL Sales Inventory Account");
const QString kCogsAcct = DocumentPosting::salesSetupBox("GL Sales Cogs Account");

// The unit cost written on a line as its goods leave or come back: the item's average cost (nothing for
// stock valued at nothing); an invoice records the standard cost instead where the company says so and
// the item has one. The ledger takes the average either way (costLines).
Money movementCost(const Inputs& in, const Item& item)
{
    const Money average = std::max(item.averageCost, Money());
    const bool standardFirst = in.kind == Kind::Invoice && in.company.lastInFirstOut();
    return standardFirst && item.standardCost > Money() ? item.standardCost : average;
}

struct CostAccounts {
    QString stock, stockField;
    QString cost, costField;
};

CostAccounts costAccounts(const Inputs& in, const DocumentLine& line, const Item* item)
{
    const CompanySettings& c = in.company;
    if (line.isMisc() && !item)
        return {c.salesMiscAcct(), kMiscAcct, c.salesCOGSAcct(), kCogsAcct};
    CostAccounts a{c.salesInventoryAcct(), kInventoryAcct, c.salesCOGSAcct(), kCogsAcct};
    if (item) {
        if (!item->inventoryAccount.isEmpty())
            a.stock = item->inventoryAccount, a.stockField = DocumentPosting::itemBox("GL Inventory Account", item->id);
        if (!item->costOfSalesAccount.isEmpty())
            a.cost = item->costOfSalesAccount, a.costField = DocumentPosting::itemBox("GL Cost Of Sales Account", item->id);
    }
    return a;
}

} // namespace

QList<LineCost> stockMovements(const Inputs& in)
{
    QList<LineCost> out;
    const double sign = in.kind == Kind::Return ? 1.0 : -1.0;
    for (qsizetype i = 0; i < in.lines.size(); ++i) {
        const DocumentLine& line = in.lines[i];
        const Item* item = in.item(line);
        if (!item)
            continue;
        out << LineCost{line.id, item->id, movementCost(in, *item), sign * line.qty * in.breakQty.value(i, 1.0)};
    }
    return out;
}

QList<StagedLine> costLines(const Inputs& in)
{
    QList<StagedLine> out;
    const double sign = in.kind == Kind::Return ? 1.0 : -1.0;
    // Each item's stock as the lines before took it, from what the posting read.
    QHash<QString, double> onHand;
    for (const DocumentLine& line : in.lines)
        if (const Item* item = in.item(line); item && !onHand.contains(item->id.toLower()))
            onHand.insert(item->id.toLower(), item->onHand);
    for (qsizetype i = 0; i < in.lines.size(); ++i) {
        const DocumentLine& line = in.lines[i];
        // A miscellaneous line that names an item moves its stock (stockMovements), so it is costed as
        // the item's line: its goods leave the item's stock account at their average cost.
        const Item* item = in.item(line);
        const CostAccounts acc = costAccounts(in, line, item);

        // A service holds no stock: its cost was booked when it was bought, and its sale or return
        // moves no stock account.
        if (item && !item->keepsStock)
            continue;
        Money cost;
        const double qty = item ? line.qty * in.breakQty.value(i, 1.0) : line.qty;
        if (item) {
            // The goods leave (or come back) at their average cost: the stock's value changes by the
            // same, to the cent, and stock valued at nothing costs nothing.
            double& held = onHand[item->id.toLower()];
            const Money change = StockCosting::valueChange(held, item->averageCost, sign * qty);
            held += sign * qty;
            cost = in.kind == Kind::Return ? change : -change;
        } else {
            // A line of no item: the cost written on it.
            const Money unit = Utility_Module::Round(std::max(line.itemCost, Money()));
            cost = unit.times(qty).roundedHalfEven(2);
        }
        if (cost.isZero())
            continue;
        if (in.kind == Kind::Return) {
            out << StagedLine{acc.stock, cost, Money(), acc.stockField} << StagedLine{acc.cost, Money(), cost, acc.costField};
        } else {
            out << StagedLine{acc.stock, Money(), cost, acc.stockField} << StagedLine{acc.cost, cost, Money(), acc.costField};
        }
    }
    return out;
}

} // namespace SalesPosting

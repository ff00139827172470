#include "platform/db/Money.h"
#include "posting/Utility_Module.h"
#include "sales/engine/SalesPostingBuild.h"

#include <algorithm>

namespace SalesPosting {

namespace {

const QString kInventoryAcct = DocumentPosting::salesSetupBox("GL Sales Inventory Account");
const QString kCogsAcct = DocumentPosting::salesSetupBox("GL Sales Cogs Account");

// The unit cost at which a line's goods leave or come back: an invoice takes the standard cost first when
// the company says so; a return always takes the average cost first.
Money movementCost(const Inputs& in, const Item& item)
{
    const bool standardFirst = in.kind == Kind::Invoice && in.company.lastInFirstOut();
    const Money first = standardFirst ? item.standardCost : item.averageCost;
    const Money second = standardFirst ? item.averageCost : item.standardCost;
    return first.isZero() ? second : first;
}

struct CostAccounts {
    QString stock, stockField;
    QString cost, costField;
};

CostAccounts costAccounts(const Inputs& in, const DocumentLine& line, const Item* item)
{
    const CompanySettings& c = in.company;
    if (line.isMisc())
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

QList<StagedLine> costLines(const Inputs& in, const QList<LineCost>& movements)
{
    QList<StagedLine> out;
    for (qsizetype i = 0; i < in.lines.size(); ++i) {
        const DocumentLine& line = in.lines[i];
        const Item* item = line.isMisc() ? nullptr : in.item(line);
        const CostAccounts acc = costAccounts(in, line, item);

        // The item's average cost; where that is 0 (or below it, left by earlier books: a sale never
        // credits cost of sales), the cost written on the line as its goods moved.
        Money unit = item ? item->averageCost : Money();
        if (unit <= Money()) {
            unit = line.itemCost;
            for (const LineCost& m : movements)
                if (m.lineId == line.id)
                    unit = m.unitCost;
        }
        unit = Utility_Module::Round(std::max(unit, Money()));
        const double qty = line.isMisc() ? line.qty : line.qty * in.breakQty.value(i, 1.0);
        const Money cost = unit.times(qty).roundedHalfEven(2);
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

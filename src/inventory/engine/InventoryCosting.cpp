#include "inventory/engine/InventoryCosting.h"

#include "inventory/engine/Inventory_Module.h"

namespace InventoryCosting {

Money averageAfterBuild(double Q, Money A, double n, Money E, Money lineCost)
{
    const double held = StockCosting::onHandForAverage(Q);
    const Money average = held + n > 0 ? dividedBy(StockCosting::checkedSum(E, A.times(held)), held + n) : lineCost;
    return Inventory_Module::CyRoundCents(average);
}

} // namespace InventoryCosting

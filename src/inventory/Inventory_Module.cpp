/*
 * Rounds money to cents by handing the tie rule to Money.
 */
#include "inventory/Inventory_Module.h"

namespace Inventory_Module {

Money CyRoundCents(Money amount)
{
    return amount.roundedHalfEven(2);
}

} // namespace Inventory_Module

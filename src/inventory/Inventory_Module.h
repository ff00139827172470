#pragma once
#include "platform/db/Money.h"

// Inventory routines other areas share.
namespace Inventory_Module {

// The amount in whole cents, an exact half going to the even cent (1.625 gives 1.62, 1.635 gives 1.64).
// Works over the whole money range.
Money CyRoundCents(Money amount);

} // namespace Inventory_Module

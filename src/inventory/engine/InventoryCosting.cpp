// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/InventoryCosting.h"

namespace InventoryCosting {

Money averageAfterBuild(double Q, Money A, double n, Money E, Money lineCost)
{
    const double held = StockCosting::onHandForAverage(Q);
    // To the ten-thousandth, as every average: one kept in whole cents would value the stock at other
    // than what its components brought into it.
    return held + n > 0 ? dividedBy(StockCosting::checkedSum(E, A.times(held)), held + n) : lineCost;
}

} // namespace InventoryCosting

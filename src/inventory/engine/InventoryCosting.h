// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "posting/StockCosting.h"

// The average-cost rules of stock postings. Stock below zero carries no value in an average: it counts
// as none. Each answers std::overflow_error when the result does not fit an amount.
namespace InventoryCosting {

// An adjustment "Increase" adds at a cost, any other adjustment type takes out (the rules of every stock
// posting).
using StockCosting::averageAfterDecrease;
using StockCosting::averageAfterIncrease;
using StockCosting::dividedBy;
// An assembly after n are built at extended cost E (unit cost `lineCost`): (E + A x Q) / (Q + n) when
// that divisor is above 0, else the line's unit cost.
Money averageAfterBuild(double Q, Money A, double n, Money E, Money lineCost);

} // namespace InventoryCosting

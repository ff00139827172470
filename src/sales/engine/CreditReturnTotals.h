// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/engine/Sales_Entry_Module.h"

// The totals of the credit memo and return windows. Both store every amount to the cent and make the
// total of those cent amounts, so the entry their posting writes balances to the cent.
namespace CreditReturnTotals {

// Credit memo: every line is taxed (its lines carry no tax flag), lines that sum to zero still carry the
// freight and its tax.
Sales_Entry_Module::Totals CreditMemoTotals(const Sales_Entry_Module::TotalsInput& in);

// Return: only taxable lines are taxed, as the sale taxed them. Lines that sum to zero make every total
// zero (zeroSubtotal is set), stored as well as shown; the freight stays.
Sales_Entry_Module::Totals ReturnTotals(const Sales_Entry_Module::TotalsInput& in);

} // namespace CreditReturnTotals

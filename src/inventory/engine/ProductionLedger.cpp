// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/ProductionLedger.h"

#include "companydata/CompanySettings.h"
#include "posting/StockCosting.h"

namespace ProductionLedger {

// Collects stock value moved between accounts and turns it into balanced debit and credit lines.
// add() keeps one running sum per pair of accounts, and lines() rounds and signs each sum only at
// the end.
Account inventoryAccount(const CompanySettings& company, const QString& itemId, const QString& itemAccount)
{
    if (!itemAccount.trimmed().isEmpty())
        return {itemAccount.trimmed(), DocumentPosting::itemBox("GL Inventory Account", itemId)};
    return {company.salesInventoryAcct().trimmed(), DocumentPosting::salesSetupBox("GL Sales Inventory Account")};
}

void Transfers::add(const Account& from, const Account& to, Money value)
{
    if (from.number == to.number)
        return;
    // Direction is part of the match: A to B and B to A stay two moves. The field texts of the
    // first meeting are kept.
    for (Move& m : moves_) {
        if (m.from.number == from.number && m.to.number == to.number) {
            m.value = StockCosting::checkedSum(m.value, value);
            return;
        }
    }
    // Adding to zero puts the first value through the same range check as later ones.
    moves_ << Move{from, to, StockCosting::checkedSum(Money(), value)};
}

QList<DocumentPosting::StagedLine> Transfers::lines() const
{
    QList<DocumentPosting::StagedLine> out;
    for (const Move& m : moves_) {
        // Rounding the sum, not each move, keeps small values: 0.004 twice gives 0.01, not
        // nothing.
        const Money value = m.value.roundedHalfEven(2);
        if (value.isZero())
            continue;
        // A build taken apart (a negative quantity) moves the value back.
        const bool back = value < Money();
        // A sum of -12.50 from A to B debits A and credits B with 12.50.
        const Account& debited = back ? m.from : m.to;
        const Account& credited = back ? m.to : m.from;
        const Money amount = value.abs();
        out << DocumentPosting::StagedLine{debited.number, amount, Money(), debited.field}
            << DocumentPosting::StagedLine{credited.number, Money(), amount, credited.field};
    }
    return out;
}

} // namespace ProductionLedger

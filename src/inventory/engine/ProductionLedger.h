// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "posting/DocumentPosting.h"

#include <QList>
#include <QString>

class CompanySettings;

// The ledger's side of a production: the stock value its builds move out of the components' inventory
// accounts and into the assemblies'. Where the accounts differ the ledger follows the stock, so that
// the inventory accounts keep agreeing with the stock's value; where they are the same nothing moves.
namespace ProductionLedger {

// An inventory account and where it came from (for the message when it takes no postings).
struct Account {
    QString number;
    QString field;
};
// The item's own inventory account, else the company's sales inventory account (as a sale takes it).
Account inventoryAccount(const CompanySettings& company, const QString& itemId, const QString& itemAccount);

class Transfers {
public:
    // Stock worth `value` went from `from` into `to` (a negative value went the other way). Throws
    // std::overflow_error when a pair's sum leaves the range of an amount.
    void add(const Account& from, const Account& to, Money value);
    // A credit of `from` and a debit of `to` per pair of differing accounts, each the pair's exact sum in
    // cents (halves to the even cent, as a sale's costs); none for a pair of one account or a sum under
    // half a cent. Pairs in the order first met.
    QList<DocumentPosting::StagedLine> lines() const;

private:
    struct Move {
        Account from;
        Account to;
        Money value;
    };
    QList<Move> moves_;
};

} // namespace ProductionLedger

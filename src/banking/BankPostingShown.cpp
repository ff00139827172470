// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/BankPostingShown.h"

#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"

namespace Bank_Module {

namespace {

// Shows the notices whether or not the posting succeeded, so a refusal's reason reaches the user
// before false is returned.
bool shown(const Outcome& out)
{
    NoticeBox::show(out.notices);
    return out.ok;
}

} // namespace

bool PostDeposit(Database& db, int transactionId)
{
    // Post has returned its outcome before shown() opens any message.
    return shown(Post(db, BankTypes::Kind::Deposit, transactionId));
}
bool PostDeposit(int transactionId)
{
    // Without a connection argument, the company connection is used; the other two short forms do
    // the same.
    return PostDeposit(CompanyDb::db(), transactionId);
}
bool PostWithdrawal(Database& db, int transactionId)
{
    return shown(Post(db, BankTypes::Kind::Withdrawal, transactionId));
}
bool PostWithdrawal(int transactionId)
{
    return PostWithdrawal(CompanyDb::db(), transactionId);
}
bool PostTransfer(Database& db, int transactionId)
{
    return shown(Post(db, BankTypes::Kind::Transfer, transactionId));
}
bool PostTransfer(int transactionId)
{
    return PostTransfer(CompanyDb::db(), transactionId);
}

} // namespace Bank_Module

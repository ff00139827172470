// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/SalesPostingShown.h"

#include "common/NoticeBox.h"
#include "platform/db/CompanyDb.h"
#include "sales/engine/Sales_Module.h"

namespace Sales_Module {

namespace {

// Shows the notices whatever the outcome, so the user reads why a posting was refused before the
// window acts on the false.
bool shownSales(const Outcome& outcome)
{
    NoticeBox::show(outcome.notices);
    return outcome.ok;
}

} // namespace

// The connection as first argument selects the engine's overload; without it the call would come
// back to this function.
bool PostInvoice(int documentNumber, bool quiet)
{
    return shownSales(PostInvoice(CompanyDb::db(), documentNumber, quiet));
}

bool PostSalesMemo(int documentNumber, bool quiet)
{
    return shownSales(PostSalesMemo(CompanyDb::db(), documentNumber, quiet));
}

bool PostCreditMemo(int documentNumber, bool quiet)
{
    return shownSales(PostCreditMemo(CompanyDb::db(), documentNumber, quiet));
}

bool PostReturn(int documentNumber, bool quiet)
{
    return shownSales(PostReturn(CompanyDb::db(), documentNumber, quiet));
}

// Goes through the same helper as the postings, so its notices are shown in the same way.
bool CheckSalesGLAccounts(bool checkCOGS)
{
    return shownSales(CheckSalesGLAccounts(CompanyDb::db(), checkCOGS));
}

} // namespace Sales_Module

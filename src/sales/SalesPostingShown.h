// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sales postings in the forms the windows call under their system names: on the open company, each
// shows at once what the posting has to tell and answers whether it went through. For a window, never
// for a routine inside a transaction.
namespace Sales_Module {

bool PostInvoice(int documentNumber, bool quiet);
bool PostSalesMemo(int documentNumber, bool quiet);
bool PostCreditMemo(int documentNumber, bool quiet);
bool PostReturn(int documentNumber, bool quiet);
bool CheckSalesGLAccounts(bool checkCOGS);

} // namespace Sales_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/frm_AR_Sales_Memo_Entry.h"

namespace {

SalesDocumentForm::Kind memo()
{
    SalesDocumentForm::Kind k;
    k.formName = QStringLiteral("frm_AR_Sales_Memo_Entry");
    k.caption = QStringLiteral("Sales Memo");
    k.emptyName = QStringLiteral("Sales Memo");
    k.typeValue = QStringLiteral("Sales Memo");
    // Neither the invoice nor the return sets this switch.
    k.memo = true;
    // The memo has its own three date codes, apart from the 1628 to 1630 of the return.
    k.dateCodes[0] = 1633;
    k.dateCodes[1] = 1634;
    k.dateCodes[2] = 1635;
    k.coaCode = 9;
    k.bankCode = 6;
    k.post.noLines = QStringLiteral("No Item to sell... please select the product to Post");
    k.post.title = QStringLiteral("Error Posting");
    k.post.question = QStringLiteral("Are you sure you want to Post this Sales Memo?");
    k.post.questionTitle = QStringLiteral("Confirmation");
    k.post.notPostedIcon = Messages::Icon::Information;
    // Switched off for the memo, whose lines are accounts with typed amounts, not items.
    k.post.checksCostOfGoods = false;
    return k;
}

} // namespace

frm_AR_Sales_Memo_Entry::frm_AR_Sales_Memo_Entry(QWidget* parent) : SalesDocumentForm(memo(), parent)
{
    // Runs after the base has taken in the whole Kind built above.
    load();
}

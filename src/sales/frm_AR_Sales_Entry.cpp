// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/frm_AR_Sales_Entry.h"

namespace {

SalesDocumentForm::Kind invoice()
{
    // Sets only the names and the document type; the memo switch, the codes and the posting texts
    // keep the defaults of Kind.
    SalesDocumentForm::Kind k;
    k.formName = QStringLiteral("frm_AR_Sales_Entry");
    k.caption = QStringLiteral("Invoice");
    k.emptyName = QStringLiteral("Sales Entry");
    k.typeValue = QStringLiteral("Invoice");
    return k;
}

} // namespace

frm_AR_Sales_Entry::frm_AR_Sales_Entry(QWidget* parent) : SalesDocumentForm(invoice(), parent)
{
    // Loads once the base is complete.
    load();
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_AP_Credit_Entry.h"

// Adds no behaviour of its own: the type CreditMemo and the texts passed to PurchaseDocumentForm
// are all that this constructor sets.
frm_AP_Credit_Entry::frm_AP_Credit_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::CreditMemo, QStringLiteral("frm_AP_Credit_Entry"), QStringLiteral("Credit Entry"),
                            QStringLiteral("Credit Entry"), QStringLiteral("Credit Memo")},
                           parent)
{
}

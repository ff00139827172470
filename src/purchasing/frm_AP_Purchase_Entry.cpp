// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_AP_Purchase_Entry.h"

// The type Order and the texts handed to PurchaseDocumentForm are the whole set-up; the
// constructor body has nothing to add.
frm_AP_Purchase_Entry::frm_AP_Purchase_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::Order, QStringLiteral("frm_AP_Purchase_Entry"), QStringLiteral("Purchase Entry"),
                            QStringLiteral("Purchase Entry"), QStringLiteral("PO")},
                           parent)
{
}

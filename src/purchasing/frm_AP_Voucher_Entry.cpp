// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_AP_Voucher_Entry.h"

// The type Voucher and the texts are passed to PurchaseDocumentForm; this constructor does nothing
// beyond that.
frm_AP_Voucher_Entry::frm_AP_Voucher_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::Voucher, QStringLiteral("frm_AP_Voucher_Entry"), QStringLiteral("Voucher Entry"),
                            QStringLiteral("Voucher Entry"), QStringLiteral("Voucher")},
                           parent)
{
}

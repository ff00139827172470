// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_AP_RMA_Entry.h"

// Only the type RMA and the texts are chosen here; everything else is left to
// PurchaseDocumentForm.
frm_AP_RMA_Entry::frm_AP_RMA_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::RMA, QStringLiteral("frm_AP_RMA_Entry"), QStringLiteral("RMA Entry"), QStringLiteral("RMA Entry"),
                            QStringLiteral("RMA")},
                           parent)
{
}

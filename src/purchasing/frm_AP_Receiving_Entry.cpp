// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_AP_Receiving_Entry.h"

// Selects the type Receiving and its texts for PurchaseDocumentForm, which does the rest of the
// construction with the given parent.
frm_AP_Receiving_Entry::frm_AP_Receiving_Entry(QWidget* parent)
    : PurchaseDocumentForm({Type::Receiving, QStringLiteral("frm_AP_Receiving_Entry"), QStringLiteral("Receiving Entry"),
                            QStringLiteral("Receiving Entry"), QStringLiteral("Receiving")},
                           parent)
{
}

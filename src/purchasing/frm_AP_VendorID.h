// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

// The purchase document finder: the documents of one kind of [AP Purchase] by their vendor, sorted by a
// chosen column and searched by it. The choice is handed back as the chosen document's key; the opener
// moves to it.
class frm_AP_VendorID : public PickList {
    Q_OBJECT
public:
    explicit frm_AP_VendorID(QWidget* parent = nullptr);

    // The kind listed: "PO", "Receiving", "Voucher", "Credit Memo" or "RMA" (the openers' own constants).
    void OpenVendor(const QString& DocType);

    static std::optional<QVariant> choose(const QString& DocType);
};

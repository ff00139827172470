// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentDrill.h"

// The purchase documents of a vendor, read only: date, type, external number and amount. A double-click
// opens a receiving, voucher, credit memo or return in its entry window.
class frm_AP_Vend_Drill : public DocumentDrill {
    Q_OBJECT
public:
    explicit frm_AP_Vend_Drill(QWidget* parent = nullptr);
};

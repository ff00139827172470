// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FinancialsWindow.h"

// One vendor's aging amounts and purchase and payment statistics as stored, read only, with
// Re&Calculate, which rebuilds the twelve statistics from the posted documents and payments.
class frm_AP_Vend_Financials : public FinancialsWindow {
    Q_OBJECT
public:
    explicit frm_AP_Vend_Financials(QWidget* parent = nullptr);
};

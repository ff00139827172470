// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FinancialsWindow.h"

// One customer's receivables statistics as stored, read only, with Re&Calculate, which rebuilds the
// year-to-date, last-year and lifetime figures and the financial total from the posted documents.
class frm_AR_Cust_Financials : public FinancialsWindow {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Financials(QWidget* parent = nullptr);
};

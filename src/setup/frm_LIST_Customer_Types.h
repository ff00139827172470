// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The customer types that the customer window offers (simple record form).
class frm_LIST_Customer_Types : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Customer_Types(QWidget* parent = nullptr);
};

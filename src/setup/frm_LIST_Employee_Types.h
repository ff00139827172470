// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The employee types: a code and a free description (full record form with the extended Add, no
// checklist flag).
class frm_LIST_Employee_Types : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Employee_Types(QWidget* parent = nullptr);
};

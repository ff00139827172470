// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The project types that the project window offers: a code and a free description (full record form
// with the extended Add, no checklist flag). Add leaves the focus on its button.
class frm_LIST_Project_Types : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Project_Types(QWidget* parent = nullptr);
};

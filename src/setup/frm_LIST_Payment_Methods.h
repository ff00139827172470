// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The payment methods that the document windows and the purchasing preferences offer (extended record form).
class frm_LIST_Payment_Methods : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Payment_Methods(QWidget* parent = nullptr);
};

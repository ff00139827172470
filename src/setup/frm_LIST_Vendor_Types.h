// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The vendor types that the vendor window offers (extended record form); an empty list leaves only Add and Close.
class frm_LIST_Vendor_Types : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Vendor_Types(QWidget* parent = nullptr);
};

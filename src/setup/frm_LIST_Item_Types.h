// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The item types (simple record form); a duplicate name is reported in the database's own words.
class frm_LIST_Item_Types : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Item_Types(QWidget* parent = nullptr);
};

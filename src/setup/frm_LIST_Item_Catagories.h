// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The item categories that the item window offers (simple record form); Close records in the setup
// checklist whether the list has entries.
class frm_LIST_Item_Catagories : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Item_Catagories(QWidget* parent = nullptr);

protected:
    bool beforeCloseClick() override;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The shipping methods that the documents and preferences offer (extended record form). It keeps its
// designed size on every screen; Close records in the setup checklist whether the list has entries.
class frm_LIST_Shipping_Methods : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Shipping_Methods(QWidget* parent = nullptr);

protected:
    bool beforeCloseClick() override;
};

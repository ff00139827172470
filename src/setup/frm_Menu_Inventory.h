// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "setup/PopupListForm.h"

// Every item's price and stock in one grid ("Pop-up Inventory List").
class frm_Menu_Inventory : public PopupListForm {
    Q_OBJECT
public:
    explicit frm_Menu_Inventory(QWidget* parent = nullptr);
};

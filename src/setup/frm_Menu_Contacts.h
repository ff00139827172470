// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "setup/PopupListForm.h"

// Every customer's contact data in one grid ("Pop-up Contact List").
class frm_Menu_Contacts : public PopupListForm {
    Q_OBJECT
public:
    explicit frm_Menu_Contacts(QWidget* parent = nullptr);
};

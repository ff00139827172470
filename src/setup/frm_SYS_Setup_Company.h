// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

class QCheckBox;

// The company's identity (single-record form): ID, name, address, telephone and fax, notes and four
// switches; the default font name travels with the row in a hidden box.
class frm_SYS_Setup_Company : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Company(QWidget* parent = nullptr);

    QCheckBox* chkFields(int index) const;

protected:
    void beforeOpen() override;

private:
    QCheckBox* chk_[4] = {};
};

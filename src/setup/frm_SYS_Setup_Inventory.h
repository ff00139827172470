// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

class QCheckBox;

// The inventory settings (single-record form): adjustment and production numbers, cost and quantity
// digits, items per transaction, each a number, and the "Last In First Out" switch. No checklist step.
class frm_SYS_Setup_Inventory : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Inventory(QWidget* parent = nullptr);

    QCheckBox* chkFields(int index) const { return index == 5 ? chk_ : nullptr; }

protected:
    void beforeOpen() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* chk_ = nullptr;
};

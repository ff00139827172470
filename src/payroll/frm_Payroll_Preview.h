// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"

#include <QPointer>
#include <QWidget>

class RecordsetModel;

// The checks created and not yet printed, by the employee's name, to look over before Print Checks.
// Read once when the window opens; it changes nothing.
class frm_Payroll_Preview : public QWidget {
    Q_OBJECT
public:
    explicit frm_Payroll_Preview(QWidget* parent = nullptr);
    // A child window of the main window opens at this size.
    QSize sizeHint() const override;
    ~frm_Payroll_Preview() override;

    RecordsetModel* gridModel() const { return model_; }

private:
    RecordsetModel* model_ = nullptr;
    QPointer<Recordset> rs_;
};

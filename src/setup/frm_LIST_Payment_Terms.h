// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

class QPushButton;

// The company's payment terms (full record form with the extended Add): description, net days and the
// early-payment discount. The terms ID is the database's; the four numeric boxes take digits and a full
// stop and are cleaned up to a plain number when they lose the focus; Refresh rereads the current row.
class frm_LIST_Payment_Terms : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Payment_Terms(QWidget* parent = nullptr);

    // The find-by-ID lookup of btTermsID, usable in every state: the generic lookup over this window's
    // recordset, which it moves to the chosen terms.
    void btTermsID_Click();

protected:
    void afterBind() override;
    void afterAddToggle() override;
    void rereadSource() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* btTermsID = nullptr;
};

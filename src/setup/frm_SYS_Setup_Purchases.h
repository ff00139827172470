// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"
#include "setup/AgingPeriods.h"
#include "setup/SetupChoiceLists.h"

#include <memory>

class QComboBox;
class QLabel;
class QRadioButton;

// The purchasing defaults (single-record form): GL purchase number and eight default accounts, the
// default payment terms, payment method and shipping method, and the payables aging. It does not close
// quietly while a box is empty: it names the empty box and asks whether to close anyway, dropping what
// was not saved.
class frm_SYS_Setup_Purchases : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Purchases(QWidget* parent = nullptr);

    // Fills one list (1 terms, 2 methods, 3 shipping) or all of them (0).
    void LoadCombos(int index);
    void btcbRefresh_Click(int index);
    void optAgeInvoice_Click(int index);
    void accountButton_Click(int code);

    QComboBox* cbfields(int index) const;
    QRadioButton* optAgeInvoice(int index) const;
    QLabel* lblPeriod(int index) const;

    // The caption of the first box that is empty, in the order the window shows them; empty when none.
    QString firstEmptyBox() const;
    // Update: stores the row, then names the first box still empty.
    void Update_Click();

protected:
    void beforeOpen() override;
    void afterBind() override;
    void afterLoad() override;
    bool beforeCloseClick() override { return true; }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mayClose();
    int firstEmptyIndex() const; // -1 when none

    bool loading_ = false;
    bool closingChecked_ = false;
    SetupChoiceLists lists_;
    std::unique_ptr<AgingPeriods> periods_;
    QRadioButton* age_[3] = {};
};

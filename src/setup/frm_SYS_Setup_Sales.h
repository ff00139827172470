// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"
#include "setup/AgingPeriods.h"
#include "setup/SetupChoiceLists.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// The sales defaults (single-record form): sales number and ten default accounts, default terms and
// shipping method, where sales posting takes the sales account, the receivables aging and the finance
// charges. The option buttons save the row as soon as they are clicked.
class frm_SYS_Setup_Sales : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Sales(QWidget* parent = nullptr);

    void LoadCombos(int index);
    void btcbRefresh_Click(int index);
    void optAgeInv_Click(int index);
    void optSalesAccDef_Click(int index);
    void accountButton_Click(int code);

    QComboBox* cbfields(int index) const;
    QRadioButton* optAgeInv(int index) const;
    QRadioButton* optSalesAccDef(int index) const;
    QLabel* lblPeriod(int index) const;

protected:
    void beforeOpen() override;
    void afterBind() override;
    void afterSave() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveOption(const QString& column, int code);

    SetupChoiceLists lists_;
    std::unique_ptr<AgingPeriods> periods_;
    QRadioButton* age_[2] = {};
    QRadioButton* accDef_[2] = {};
    QCheckBox* chks_[2] = {};
};

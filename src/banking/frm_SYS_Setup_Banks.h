// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"

#include <QPointer>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The banking settings of the company row (six ledger accounts, two switches, four finance-charge
// terms) and, on the same screen, the company's bank accounts, each side with its own buttons. Closing
// over what was not saved on either side asks whether to save it.
class frm_SYS_Setup_Banks : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Banks(QWidget* parent = nullptr);

    Recordset* ADOsecondaryRS() const { return bankRs_; }
    QLineEdit* txtBank(int index) const;
    QComboBox* cbBank() const { return cbBank_; }

    void cbBank_Click();
    void cmdBank_Click();
    void cmdAdd_BP_Click();
    void Update_BP_Click();
    void cmdDelete_BP_Click();
    void Refresh_BP_Click();
    void bankFirst();
    void bankPrevious();
    void bankNext();
    void bankLast();
    void accountButton_Click(int code);

public slots:
    // Coming back to the window: the settings and the bank accounts as stored now; a side with unsaved
    // changes keeps them.
    void showStored();

public:
protected:
    void beforeOpen() override;
    void afterLoad() override;
    void unloading() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBankSide();
    void LoadCashAccounts();
    void OpenBankAccounts();
    // Reads the bank accounts again and shows the card of `bank` (the first when it is gone).
    void reopenAt(const QString& bank);
    void closeBankAccounts();
    // The settings edited and not saved.
    bool settingsPending() const;
    // A bank card edited, or a new one typed into, and not saved.
    bool bankPending() const;
    void ShowBankInCombo();
    void bankMoved();
    template <class F> void trapped(F&& step);

    QPointer<Recordset> bankRs_;
    FieldBinder bankBinder_;
    std::map<int, QLineEdit*> txtBank_;
    QComboBox* cbBank_ = nullptr;
    QLabel* lblBank0_ = nullptr;
    QLabel* lblBankStatus_ = nullptr;
    QLabel* lblDepositSlips_ = nullptr; // what a deposit slip needs of the chart
    QList<QPushButton*> bankButtons_;
};

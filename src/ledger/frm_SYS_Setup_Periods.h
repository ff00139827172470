// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/PeriodAutoSetup.h"
#include "ledger/engine/PeriodSettings.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The fiscal year of the company row: its first and last day, how it is divided, the start date and the
// closed flag of each of the 13 periods. AutoSetup proposes start dates for the chosen layout; nothing is
// saved until Update (or a date picked with a calendar button), and then only what was changed.
class frm_SYS_Setup_Periods : public QWidget {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Periods(QWidget* parent = nullptr);

    QLineEdit* txtPeriods(int index) const;
    QLineEdit* txtPeriodsClosed(int index) const;
    QCheckBox* ChkPeriods(int index) const;
    const PeriodSettings& stored() const { return stored_; }
    // What the window would save; no value (and a message) while a date box holds no date.
    std::optional<PeriodSettings> edited(bool report = true) const;
    bool hasChanges() const;

    void optPeriodSelector_Click(int index);
    void cmdAutoSetup_Click();
    void cmdDate_Click(int index);
    void cmdUpdate_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdFirst_Click() {}
    void cmdLast_Click() {}
    void cmdNext_Click();
    void cmdPrevious_Click();

public slots:
    // Coming back to the window: the row as stored now (another workstation may have changed it), each
    // box or check box the user has changed here kept as typed.
    void showStored();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    // Shows stored_ in every box (what was typed is dropped).
    void showRow();
    void selectOption(const QString& distType);
    // Shows the row as stored now (Refresh, and after a save); the last days and the equal-period count
    // stay as shown.
    void reread();
    bool save();
    PeriodAutoSetup::Layout selectedLayout() const;

    PeriodSettings stored_;
    bool loading_ = false;
    bool unloaded_ = false;
    QHash<int, QLineEdit*> txtPeriods_;
    QList<QLineEdit*> lastDays_;
    QList<QCheckBox*> closed_;
    QList<QRadioButton*> optPeriodSelector;
    QComboBox* cbPeriodSelector = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdRefresh = nullptr;
};

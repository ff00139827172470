// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The item master, one item at a time (extended record form over projSYSSetupItems): description,
// type and category, the three ledger accounts with their names, the preferred vendor, costs and
// quantities (posting keeps those; they are shown locked), and the item's default price from its price
// breaks. Pricing edits the breaks, View Trx shows the item's movements, Setup an assembly's components.
class frm_SYS_Setup_Items : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Items(QWidget* parent = nullptr);

    // The item the pricing and history windows work on, set just before they open.
    QString ItemID;
    QString ItemDescription;

    // Shows the current item's default price break in the four price boxes. The clause is the one
    // callers pass, "' AND [INV BREAK Default] = 1" (the default break); "'" or empty shows the first of
    // all breaks without a message.
    void ItemPrice(const QString& clause = QStringLiteral("' AND [INV BREAK Default] = 1"));
    // The name of a ledger account as read when the window opened; " " for a number not in the chart.
    QString Get_NameGL(const QString& accountNumber) const;

    // The vendor pick list (it writes the chosen vendor ID into txtFields(6)). Until one is installed,
    // and while the company has no vendor table, the vendor button stays disabled.
    using Lookup = std::function<void(frm_SYS_Setup_Items& form)>;
    static void setVendorLookup(Lookup lookup);

    // The buttons beyond the template's, as the user presses them.
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdPricing_Click();
    void cmdTrx_Click();
    void cmdSetup_Click();
    void btItemID_Click();
    void btItemVen_Click();
    void accountButton_Click(int code);
    void RefreshCombo(int index);

public slots:
    // Coming back to the window: the item as stored now (posting elsewhere moves its quantities and
    // costs), unless something typed here is pending. Reading the same item again says nothing about
    // its prices.
    void showStored();

protected:
    void beforeOpen() override;
    void afterBind() override;
    void afterLoad() override;
    void afterAddToggle() override;
    void unloading() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool saveItem();
    // Writes the item's pending change and shows the row as stored now.
    void writeItem();
    void showCategory();
    void showSetupButton();
    void clearPriceBoxes();
    void afterItemButtons();
    void layoutWindow();
    QComboBox* combo(int index) const;

    QHash<QString, QString> chart_;
    bool rereading_ = false; // the item is being read again, not moved to
    int chartCount_ = 0;
    QComboBox* cbType_ = nullptr;     // cbfields(1)
    QComboBox* cbCategory_ = nullptr; // cbfields(2)
    QLabel* lblCategory_ = nullptr;   // lblLabels(3)
    QCheckBox* chkCommissionable_ = nullptr;
    QCheckBox* chkTaxable_ = nullptr;
    QCheckBox* chkInactive_ = nullptr;
    QPushButton* btItemID_ = nullptr;
    QPushButton* btItemVen_ = nullptr;
    QPushButton* cmdSetup_ = nullptr;
    QPushButton* cmdPricing_ = nullptr;
    QPushButton* cmdTrx_ = nullptr;
    QLineEdit* txtPrice_[4] = {};
    QLabel* accountNames_[3] = {};
};

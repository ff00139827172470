// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

#include <QHash>
#include <functional>

class QLabel;
class QPushButton;

// The company's own credit cards (full record form with the simple Add): type name, name on the card,
// number, expiry date and the ledger account the card is booked to, with the account's name shown under
// the account box. The number is stored masked to its last four digits.
class frm_LIST_Credit_Cards : public RecordForm {
    Q_OBJECT
public:
    explicit frm_LIST_Credit_Cards(QWidget* parent = nullptr);

    // The name of an account of the chart as read at load: " " for a number that is not there (exactly
    // as typed: case, blanks and a partly typed number count), "" when the chart is empty.
    QString Get_NameGL(const QString& accountNumber) const;

    // The two pick lists the window opens: the account lookup writes the chosen account into
    // txtFields(0); the card lookup moves adoPrimaryRS to the chosen card. Their buttons stay disabled
    // until the pick lists are installed.
    using Lookup = std::function<void(frm_LIST_Credit_Cards& form)>;
    static void setAccountLookup(Lookup lookup);
    static void setCardLookup(Lookup lookup);

    void btCCardAcc_Click();
    void btCCardType_Click();
    void cmdDate_Click();

protected:
    void beforeOpen() override;
    void afterAddToggle() override;
    void afterSave() override;
    void willChangeRecord(Recordset::Change change, bool* cancel) override;
    void unloading() override;

private:
    void updateLookupButtons();

    QHash<QString, QString> accountCache_; // account number to name
    int accountCount_ = 0;
    QLabel* accountName_ = nullptr; // lblLabels(27)
    QPushButton* btCCardAcc = nullptr;
    QPushButton* btCCardType = nullptr;
    QPushButton* cmdDate = nullptr;
};

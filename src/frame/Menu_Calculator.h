// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "frame/CalculatorEngine.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The desk calculator window: a display and nineteen buttons, driven by its buttons only.
class Menu_Calculator : public QDialog {
    Q_OBJECT
public:
    explicit Menu_Calculator(QWidget* parent = nullptr);

    QString readout() const;

private:
    void Number_Click(int index);
    void Operator_Click(int index);
    void Cancel_Click();
    void CancelEntry_Click();
    void Decimal_Click();
    void Percent_Click();
    void refresh();
    QPushButton* key(const QString& name, const QString& caption);

    CalculatorEngine engine_;
    QLabel* Readout = nullptr;
};

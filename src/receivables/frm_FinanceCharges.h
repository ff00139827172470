// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// Assess Finance Charges: the list of charges the last assessment left (read when the window loads), the
// posting date, and Post, which posts the list once.
class frm_FinanceCharges : public QWidget {
    Q_OBJECT
public:
    explicit frm_FinanceCharges(QWidget* parent = nullptr);
    ~frm_FinanceCharges() override;
    // The size the window opens at (a child window of the main window takes it, within the screen).
    QSize sizeHint() const override;

    // The month end's assessment step: refuses when the company does not use finance charges, rebuilds
    // the list and shows this window when it holds a charge (otherwise says there is none). The balances
    // are aged to `asOf` (today when not given), the day the charges are then posted for; customers
    // charged for that day already are named and left out.
    static void AssessFinanceCharges();
    static void AssessFinanceCharges(const QDate& asOf);

    void cmdDate_Click();
    void cmdPost_Click();
    // Shows the list as [Finance Charge Work] holds it now.
    void loadGrid();

private:
    QLineEdit* txtFields14_ = nullptr;
    QPushButton* cmdDate0_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QTableView* DataGrid1_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/BeginningBalances.h"
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

// One employee's beginning balances by quarter of the current year: the quarter's seven totals, the
// payroll items not yet posted with their amounts, and the items posted.
class frm_Pyrl_BeginningBalances : public QWidget {
    Q_OBJECT
public:
    explicit frm_Pyrl_BeginningBalances(QWidget* parent = nullptr);
    ~frm_Pyrl_BeginningBalances() override;

    // The employee whose balances the window shows; a quarter already chosen is shown for this one.
    void OpenBeg(const QString& employeeId, const QString& employeeName);
    void cboPeriod_Click();
    void cmdPost_Click();

    Recordset* itemList() const { return rsItems_; }
    Recordset* postedRows() const { return rsPosted_; }
    bool quarterPosted() const { return posted_; }

signals:
    // A quarter was posted: the employee's year-to-date figures changed.
    void posted(const QString& employeeId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the quarter's lists and totals; the quarter a post writes is the one shown.
    void showChosen(const BeginningBalances::Quarter& q);
    void OpenRec();
    void showQuarter();
    void openList();

    QString employeeId_, employeeName_;
    std::optional<BeginningBalances::Quarter> quarter_;
    bool posted_ = false;
    QPointer<Recordset> rsItems_;
    QPointer<Recordset> rsPosted_;
    RecordsetModel* itemsModel_ = nullptr;
    RecordsetModel* postedModel_ = nullptr;
    QLineEdit* txtEmployee = nullptr;
    QComboBox* cboPeriod = nullptr;
    QLineEdit* postDate_ = nullptr;
    QGroupBox* totalsFrame_ = nullptr;
    QLineEdit* totals_[7] = {};
    QTableView* grids_[2] = {};
    QPushButton* cmdPost = nullptr;
    QCheckBox* chkPostedYN = nullptr;
};

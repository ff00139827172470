// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/AccountHistory.h"
#include "platform/ui/NavigationKeys.h"

#include <QDialog>

class AccountWindowBars;
class QLabel;
class QTableWidget;

// The posted ledger lines of one account in a grid; a click on a heading sorts by that column alone.
class frm_GL_Account_History : public QDialog {
    Q_OBJECT
public:
    explicit frm_GL_Account_History(QWidget* parent = nullptr);

    // Lists the account's lines (DbError on failure).
    void OpenAccount(const QString& accountNo);
    QTableWidget* grdDataGrid() const { return grid_; }
    const QList<AccountHistory::Line>& lines() const { return lines_; }
    int sortColumn() const { return sortColumn_; }

    void sortBy(int column); // a heading clicked
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void reload();
    void show(const QList<AccountHistory::Line>& lines);
    void navigate(NavigationKeys::Move m);
    void updateStatus();
    void guarded(const std::function<void()>& step);

    QString account_;
    int sortColumn_ = -1;
    QList<AccountHistory::Line> lines_;
    QTableWidget* grid_ = nullptr;
    AccountWindowBars* bars_ = nullptr;
    QLabel* lblStatus = nullptr;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/NavigationKeys.h"

#include <QDialog>
#include <QPointer>

class AccountWindowBars;
class QLabel;
class QLineEdit;
class QPushButton;

// One account's current-year, previous-year and budget amounts: its beginning amount and periods 1 to 13
// side by side. Only the budget can be typed over; a changed budget is saved when the window moves (a
// navigation button or key), or when it closes and "Save changes?" is answered Yes.
class frm_GL_Account_Balances : public QDialog {
    Q_OBJECT
public:
    explicit frm_GL_Account_Balances(QWidget* parent = nullptr);
    ~frm_GL_Account_Balances() override;

    // Opens the account's row (an account that is not in the chart gives an empty window). DbError on failure.
    void OpenAccount(const QString& accountNo);
    Recordset* adoPrimaryRS() const { return adoPrimaryRS_; }
    QLineEdit* txtFields(int index) const;

    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();

    // The box of a set ("CY", "PY", "BUD") and period (0 the beginning amount).
    static int boxIndex(const QString& set, int period);

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void navigate(NavigationKeys::Move m);
    void updateStatus();
    void unload();
    bool hasPendingBudget() const;
    bool saveBudget();

    QPointer<Recordset> adoPrimaryRS_;
    FieldBinder binder_;
    QList<QLineEdit*> boxes_;
    AccountWindowBars* bars_ = nullptr;
    QLabel* lblStatus = nullptr;
    bool unloaded_ = false;
};

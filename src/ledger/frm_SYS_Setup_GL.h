// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLineEdit;

// The ledger settings of the company row (through the view projSYSSetupGL): the posting-date rule, the
// post-to-ledger switch, the fiscal year, an account number, a colour and the purchase order form.
// Update saves, Refresh drops the changes; closing over unsaved changes asks whether to save them.
class frm_SYS_Setup_GL : public QWidget {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_GL(QWidget* parent = nullptr);
    ~frm_SYS_Setup_GL() override;

    Recordset* adoPrimaryRS() const { return adoPrimaryRS_; }
    QLineEdit* txtfields(int index) const;

    // The account pick list; it writes the chosen account into txtfields(1). Replaceable (tests).
    using Lookup = std::function<std::optional<QString>(QWidget* opener)>;
    static void setAccountLookup(Lookup lookup);

    void btGLNumber_Click();
    void cmdUpdate_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();

public slots:
    // Coming back to the window: the settings as stored now (the periods window sets the fiscal year),
    // unless something typed here is pending.
    void showStored();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void open();
    bool hasPendingChanges() const;

    QPointer<Recordset> adoPrimaryRS_;
    FieldBinder binder_;
    QHash<int, QLineEdit*> boxes_;
    QCheckBox* chk_ = nullptr;
};

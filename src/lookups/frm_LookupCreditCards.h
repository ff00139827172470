// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;
class Recordset;

// Picks a card of [LIST Credit Cards]; the credit-card window's recordset moves to the first card of
// the chosen type.
class frm_LookupCreditCards : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupCreditCards(QWidget* parent = nullptr);

    void OpenLookupForm(const QString& Name);
    QString openerName() const { return name_; }

    static const HandBackTable& targets();
    static bool lookup(QWidget* opener, Recordset* openerRecordset);

private:
    QString name_;
};

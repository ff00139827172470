// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;

// Picks a customer of [AR Customer]. A sales document takes the customer's ID, name and address into its
// bill-to boxes (and, where it has them, its ship-to boxes); the customer window and the cash receipts
// window take the ID alone.
class frm_LookupCustomer : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupCustomer(QWidget* parent = nullptr);

    void OpenLookupCustomer(const QString& Name);
    QString openerName() const { return name_; }

    static const HandBackTable& targets();
    // The whole caller sequence; true when something was written into the opener.
    static bool lookup(QWidget* opener);

private:
    QString name_;
};

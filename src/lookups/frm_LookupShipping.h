// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;

// Picks one of a customer's ship-to addresses of [AR Ship To]. The ship-to window opens it and takes the
// ID to move to that address; the sales document windows take their ship-to through the generic lookup,
// though the hand-back still knows their ship-to boxes.
class frm_LookupShipping : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupShipping(QWidget* parent = nullptr);

    // Stores the opener's name and the customer whose addresses the next showing lists.
    void OpenLookupShipping(const QString& Name, const QString& st);
    QString openerName() const { return name_; }
    QString customerId() const { return st_; }

    static const HandBackTable& targets();
    static bool lookup(QWidget* opener, const QString& customerId);

private:
    QString name_;
    QString st_;
};

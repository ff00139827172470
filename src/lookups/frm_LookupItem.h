// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;
class Recordset;

// Picks an item of [INV Items], searched by its ID. The item window jumps to the chosen item (its
// recordset moves); the assembly window takes it as a component.
class frm_LookupItem : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupItem(QWidget* parent = nullptr);

    // Stores the opener's name; the item window's list shows the item type in place of the quantity.
    void OpenLookupProduct(const QString& Name);
    QString openerName() const { return name_; }

    static const HandBackTable& targets();
    static bool lookup(QWidget* opener, Recordset* openerRecordset = nullptr);

private:
    QString name_;
};

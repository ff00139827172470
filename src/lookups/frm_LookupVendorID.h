// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;
class Recordset;

// Picks a vendor of [AP Vendor] by ID, name, phone or first address line. The vendor payments window
// takes the ID into its vendor box and the name beside it; any other opener (the vendor window) has its
// own recordset moved to the chosen vendor.
class frm_LookupVendorID : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupVendorID(QWidget* parent = nullptr);

    void OpenLookupForm(const QString& Name, Recordset* ADOprimaryrs2);
    QString openerName() const { return name_; }

    static const HandBackTable& targets();
    static bool lookup(QWidget* opener, Recordset* openerRecordset);

private:
    QString name_;
};

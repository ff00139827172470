// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class Database;
class HandBackTable;

// Picks a vendor of [AP Vendor] for a purchase document: the vendor's ID, name and address and its
// remit-to address go into the document's vendor boxes; neither phone number is handed back.
class frm_LookupVendorRemit : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupVendorRemit(QWidget* parent = nullptr);

    void OpenLookupVendor(const QString& Name);
    QString openerName() const { return name_; }

    static const HandBackTable& targets();
    // The whole caller sequence; true when something was written into the opener.
    static bool lookup(QWidget* opener);
    // A vendor ID typed in the opener's Vendor ID box (letter case aside): the vendor's boxes are written
    // as choosing that vendor in the list writes them; false (nothing written) when no vendor has it.
    static bool takeTyped(QWidget* opener, Database& db, const QString& vendorId);

private:
    QString name_;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_SYS_Setup_Inventory.h"

#include "common/SettingsConfig.h"
#include "common/SetupControls.h"
#include "companydata/CompanySettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using C = CompanySettings::Col;

// Edits the inventory settings in one record: five numeric text boxes and a check box for the cost
// method. The configuration creates the boxes, the constructor gives them their limits, and
// beforeOpen() binds the check box, which is not part of the configuration. The event filter fills
// in a zero for a number left blank before the base form handles the loss of focus.
RecordForm::Config inventoryConfig()
{
    RecordForm::Config c = SettingsConfig(QStringLiteral("frm_SYS_Setup_Inventory"), QStringLiteral("Inventory Setup"),
                                          QStringLiteral("projSysSetupInv"));
    c.boxes = {{0, C::InventoryAdjustmentNumber, QStringLiteral("Inventory Adjustment Number")},
               {1, C::InventoryCostDigits, QStringLiteral("Inventory Cost Digits")},
               {2, C::InventoryProductionNumber, QStringLiteral("Inventory Production Number")},
               {3, C::InventoryQtyDigits, QStringLiteral("Inventory Quantity Digits")},
               {4, C::ItemsPerTransaction, QStringLiteral("Items Per Transaction")}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Inventory");
    return c;
}

} // namespace

frm_SYS_Setup_Inventory::frm_SYS_Setup_Inventory(QWidget* parent) : RecordForm(inventoryConfig(), parent)
{
    contentLayout()->insertWidget(0, SetupControls::label(this, QStringLiteral("Label1(3)"), QStringLiteral("Inventory Setup")));
    // The numbers keep what was typed; a text that is no number is refused when the box is left, naming it.
    for (int i = 0; i <= 4; ++i)
        binder().setLimits(txtFields(i), FieldBinder::nonNegative());
    // Number 5 follows on from the text boxes 0 to 4.
    chk_ = SetupControls::check(this, QStringLiteral("chkFields(5)"), QStringLiteral("Last In First Out (Y/N)"));
    contentLayout()->addWidget(chk_);
}

void frm_SYS_Setup_Inventory::beforeOpen()
{
    binder().bind(chk_, C::InventoryCostMethodLastYN);
}

// Adds to the base filter without replacing it: the event is passed on in every case, and its
// result is returned.
bool frm_SYS_Setup_Inventory::eventFilter(QObject* watched, QEvent* event)
{
    // A box left empty shows 0.
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i <= 4; ++i)
            if (watched == txtFields(i) && isLoaded()) {
                // Spaces alone count as empty too; any other text is left for the base form to
                // deal with.
                if (boxText(i).trimmed().isEmpty())
                    setBoxText(i, QStringLiteral("0"));
            }
    return RecordForm::eventFilter(watched, event);
}

#include "setup/frm_SYS_Setup_Inventory.h"

#include "companydata/CompanySettings.h"
#include "platform/ui/KeyFilters.h"
#include "setup/LeadingNumber.h"
#include "common/SettingsConfig.h"
#include "common/SetupControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QVBoxLayout>

namespace {

using C = CompanySettings::Col;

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
    for (int i = 0; i <= 4; ++i)
        KeyFilters::install(txtFields(i), KeyFilters::amount());
    chk_ = SetupControls::check(this, QStringLiteral("chkFields(5)"), QStringLiteral("Last In First Out (Y/N)"));
    contentLayout()->addWidget(chk_);
}

void frm_SYS_Setup_Inventory::beforeOpen()
{
    binder().bind(chk_, C::InventoryCostMethodLastYN);
}

bool frm_SYS_Setup_Inventory::eventFilter(QObject* watched, QEvent* event)
{
    // A box left is rewritten as the number it starts with.
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i <= 4; ++i)
            if (watched == txtFields(i) && isLoaded()) {
                const QString number = LeadingNumber(boxText(i));
                if (number != boxText(i))
                    setBoxText(i, number);
            }
    return RecordForm::eventFilter(watched, event);
}

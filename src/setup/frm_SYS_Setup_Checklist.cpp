#include "setup/frm_SYS_Setup_Checklist.h"

#include "platform/ui/MenuDispatch.h"
#include "platform/db/DbError.h"
#include "common/SetupControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

RecordForm::Config checklistConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_SYS_Setup_Checklist");
    c.caption = QStringLiteral("Setup Checklist");
    c.variant = RecordForm::Variant::SingleRecord;
    c.source = QStringLiteral("projSYSSetupCh");
    c.lock = Recordset::Lock::ReadOnly;
    return c;
}

// The item numbers the captions start with, in check-box order: 1 to 14 stand in the first frame in
// two columns of seven, 15 to 17 in the second.
int itemNumber(const QString& caption)
{
    return caption.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
}

} // namespace

const QList<frm_SYS_Setup_Checklist::Item>& frm_SYS_Setup_Checklist::Items()
{
    static const QList<Item> items{
        {QStringLiteral("Accounting Preferences"), QStringLiteral("12. Accounting Preferences:"),
         {QStringLiteral("mnuDataSYS_Setup_GL"), QStringLiteral("mnuDataSYS_Setup_Banks"), QStringLiteral("mnuDataSYS_Setup_Periods")}},
        {QStringLiteral("Chart Of Accounts"), QStringLiteral("1.   Chart Of Accounts:"), {QStringLiteral("mnuDataChartOfAccounts")}},
        {QStringLiteral("Company"), QStringLiteral("2.   Company:"), {QStringLiteral("mnuDataSYS_Setup_Company")}},
        {QStringLiteral("Credit Cards Used"), QStringLiteral("15.  Credit Cards Used:"), {QStringLiteral("mnuDatafrmLISTCreditCards")}},
        {QStringLiteral("Customers"), QStringLiteral("10. Customers:"), {QStringLiteral("mnuDataAR_Customer")}},
        {QStringLiteral("Employees"), QStringLiteral("9.   Employees:"), {QStringLiteral("mnuEmployeeSetup")}},
        {QStringLiteral("Item Categories"), QStringLiteral("7.   Item Categories:"), {QStringLiteral("mnuDataLIST_Item_Catagories")}},
        {QStringLiteral("Items"), QStringLiteral("11. Items:"), {QStringLiteral("mnuInventoryItems")}},
        {QStringLiteral("Payment Terms"), QStringLiteral("6.   Payment Terms:"), {QStringLiteral("mnuDataLIST_Payment_Terms")}},
        {QStringLiteral("Payroll"), QStringLiteral("17.  Payroll:"), {QStringLiteral("mnuPayrollPayrollSetup")}},
        {QStringLiteral("Projects"), QStringLiteral("16.  Projects:"), {QStringLiteral("mnuProjects")}},
        {QStringLiteral("Purchasing Preferences"), QStringLiteral("14. Purchasing Preferences:"), {QStringLiteral("mnuDataSYS_Setup_Purchases")}},
        {QStringLiteral("Sales Preferences"), QStringLiteral("13. Sales Preferences:"), {QStringLiteral("mnuDataSYS_Setup_Sales")}},
        {QStringLiteral("Shipping Methods"), QStringLiteral("5.   Shipping Methods:"), {QStringLiteral("mnuDataLIST_Shipping_Methods")}},
        {QStringLiteral("Tax Authorities"), QStringLiteral("3.   Tax Authorities:"), {QStringLiteral("mnuTaxAuthorities")}},
        {QStringLiteral("Tax Groups"), QStringLiteral("4.   Tax Groups:"), {QStringLiteral("mnuTaxGroup")}},
        {QStringLiteral("Vendors"), QStringLiteral("8.   Vendors:"), {QStringLiteral("mnuDataAP_Vendor")}},
    };
    return items;
}

frm_SYS_Setup_Checklist::frm_SYS_Setup_Checklist(QWidget* parent) : RecordForm(checklistConfig(), parent)
{
    // Read-only: Refresh and Close.
    cmdUpdate->setVisible(false);
    contentLayout()->addWidget(SetupControls::label(this, QStringLiteral("Label1(3)"),
                                                    QStringLiteral("S e t u p       C  h e c k l i s t")));
    QLabel* help = SetupControls::label(
        this, QStringLiteral("Label2"),
        QStringLiteral("Please complete the setup checklist accordingly. After you have completed for each selection, please "
                       "click the Refresh button. You have to complete all of the setup selection before you could continue "
                       "to the next module. Good Luck."));
    help->setWordWrap(true);
    contentLayout()->addWidget(help);

    auto* required = new QGroupBox(this);
    required->setObjectName(QStringLiteral("frWajib"));
    auto* requiredGrid = new QGridLayout(required);
    auto* optional = new QGroupBox(this);
    optional->setObjectName(QStringLiteral("Frame1"));
    auto* optionalGrid = new QGridLayout(optional);
    const QList<Item>& items = Items();
    for (int i = 0; i < items.size(); ++i) {
        QCheckBox* c = SetupControls::check(this, QStringLiteral("chkFields(%1)").arg(i), items[i].caption);
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QStringLiteral("cmdCheckList(%1)").arg(i));
        b->setAutoDefault(false);
        b->setFixedWidth(28);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdCheckList_Click(i); });
        checks_ << c;
        buttons_ << b;
        const int n = itemNumber(items[i].caption);
        if (n <= 14) {
            const int row = (n - 1) % 7, col = (n - 1) / 7 * 2;
            requiredGrid->addWidget(c, row, col);
            requiredGrid->addWidget(b, row, col + 1);
        } else {
            optionalGrid->addWidget(c, n - 15, 0);
            optionalGrid->addWidget(b, n - 15, 1);
        }
    }
    contentLayout()->addWidget(required);
    contentLayout()->addWidget(optional);
}

QCheckBox* frm_SYS_Setup_Checklist::chkFields(int index) const
{
    return index >= 0 && index < checks_.size() ? checks_[index] : nullptr;
}

QPushButton* frm_SYS_Setup_Checklist::cmdCheckList(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void frm_SYS_Setup_Checklist::beforeOpen()
{
    const QList<Item>& items = Items();
    for (int i = 0; i < items.size(); ++i)
        binder().bind(checks_[i], items[i].column);
}

void frm_SYS_Setup_Checklist::afterLoad()
{
    // "=" marks a module done as the window opened; it is not recomputed until the window opens anew.
    for (int i = 0; i < checks_.size(); ++i)
        buttons_[i]->setText(checks_[i]->isChecked() ? QStringLiteral("=") : QStringLiteral(">"));
}

void frm_SYS_Setup_Checklist::cmdCheckList_Click(int index)
{
    if (index < 0 || index >= Items().size())
        return;
    for (const QString& item : Items()[index].menuItems)
        MenuDispatch::run(item);
}

bool frm_SYS_Setup_Checklist::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && isLoaded() && adoPrimaryRS() && adoPrimaryRS()->isOpen()) {
        try {
            adoPrimaryRS()->requery();
        } catch (const DbError& err) {
            showError(err.text());
        }
    }
    return RecordForm::event(e);
}

#include "vendors/frm_AP_Vendor.h"

#include "common/Primary_Function.h"
#include "common/SetupControls.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupVendorID.h"
#include "platform/db/DbError.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"
#include "vendors/VendorWindows.h"
#include "vendors/Vendor_Module.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

const QString kId = QStringLiteral("AP VEN ID");

// The box layout: left the vendor, middle the remit-to address, right the purchasing defaults; the
// notes across the bottom. Tab order follows the columns.
struct Placed {
    int index;
    const char* column;
    const char* caption;
    int row;
    int col; // 0, 1 or 2
};
const Placed kBoxes[] = {
    {0, "ID", "Vendor ID", 0, 0},
    {2, "Name", "Vendor Name", 1, 0},
    {3, "Address 1", "Vendor Adr1", 2, 0},
    {4, "Address 2", "Vendor Adr2", 3, 0},
    {5, "City", "Vendor City", 4, 0},
    {6, "State", "Vendor State", 5, 0},
    {7, "Postal", "Vendor Zip", 6, 0},
    {8, "Country", "Vendor Country", 7, 0},
    {9, "Contact", "Vendor Contact", 8, 0},
    {10, "Phone", "Vendor Phone", 9, 0},
    {111, "Phone Ext", "Ext:", 10, 0},
    {12, "Fax", "Vendor Fax", 11, 0},
    {18, "Remit Name", "Remit Name", 1, 1},
    {19, "Remit Address 1", "Remit Adr1", 2, 1},
    {20, "Remit Address 2", "Remit Adr2", 3, 1},
    {21, "Remit City", "Remit City", 4, 1},
    {22, "Remit State", "Remit State", 5, 1},
    {23, "Remit Postal", "Remit Zip", 6, 1},
    {24, "Remit Country", "Remit Country", 7, 1},
    {25, "Remit Contact", "Remit Contact", 8, 1},
    {26, "Remit Phone", "Remit Phone", 9, 1},
    {27, "Remit Phone Ext", "Ext:", 10, 1},
    {28, "Remit Fax", "Remit Fax", 11, 1},
    {1, "Tax ID", "Tax ID", 0, 2},
    {29, "Default GL", "Default GL", 3, 2},
    {14, "Default Department", "Default Dept.", 4, 2},
    {13, "Department", "Department", 5, 2},
    {17, "Inactive YN", "Inactive (Y/N)", 6, 2},
    {31, "Notes", "Notes", 12, 0},
};
const int kNumberBoxes[] = {7, 10, 12, 17, 23, 26, 27, 28, 111};

struct ListBox {
    int index;
    int row;
    const char* caption;
    const char* sql;
    const char* column;
};
const ListBox kLists[] = {
    {1, 1, "Vendor Type", "select [LIST VENDOR Types] from [LIST Vendor Types]", "AP VEN Type"},
    {2, 2, "Default Terms", "select [LIST PAY Description] from [LIST Payment Terms]", "AP VEN Default Terms"},
};

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_AP_Vendor");
    c.caption = QStringLiteral("Maintain Vendor Data");
    c.variant = RecordForm::Variant::Full;
    c.source = QStringLiteral("projAPVendor");
    c.updateTable = QStringLiteral("AP Vendor");
    c.keyFields = {kId};
    for (const Placed& b : kBoxes)
        c.boxes << RecordForm::Box{b.index, QStringLiteral("AP VEN ") + QLatin1String(b.column), QString::fromLatin1(b.caption), {},
                                   b.index == 31};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Vendor");
    c.checklistColumn = QStringLiteral("Vendors");
    c.duplicateMessage = QStringLiteral("Vendor with that ID already exists, enter different ID!");
    c.fillSpaces = RecordForm::FillSpaces::WhenKeyNotBlank;
    c.resizeOnLoad = false;
    return c;
}

QPushButton* textButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frm_AP_Vendor::frm_AP_Vendor(QWidget* parent) : RecordForm(makeConfig(), parent)
{
    for (int i : kNumberBoxes)
        KeyFilters::install(txtFields(i), KeyFilters::phone());

    btVenID = SetupControls::pictureButton(this, QStringLiteral("btVenID"));
    btVenID->setToolTip(QStringLiteral("Open vendor lookup form"));
    cmdbankAccount = SetupControls::pictureButton(this, QStringLiteral("cmdbankAccount"));
    cmdbankAccount->setToolTip(QStringLiteral("Open account lookup form"));
    for (const ListBox& l : kLists) {
        listLabels_[l.index] = SetupControls::label(this, QStringLiteral("lblLabels(%1)").arg(40 + l.index), QString::fromLatin1(l.caption));
        QComboBox* cb = SetupControls::choiceList(this, QStringLiteral("cbfields(%1)").arg(l.index));
        // A value is chosen from the list, never typed.
        KeyFilters::install(cb, QString());
        cb_[l.index] = cb;
        QPushButton* r = SetupControls::pictureButton(this, QStringLiteral("btcbRefresh(%1)").arg(l.index));
        r->setToolTip(QStringLiteral("Update the %1").arg(QString::fromLatin1(l.caption)));
        r->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        refresh_[l.index] = r;
        const int index = l.index;
        connect(r, &QPushButton::clicked, this, [this, index] { btcbRefresh_Click(index); });
    }
    chkPaymentHold = SetupControls::check(this, QStringLiteral("chkFields(16)"), QStringLiteral("Payment Hold"));

    TranBut = textButton(this, QStringLiteral("TranBut"), QStringLiteral("Transactions"));
    FinBut = textButton(this, QStringLiteral("FinBut"), QStringLiteral("Financials"), QStringLiteral("View financial information for this vendor"));
    cmdBegInvoices = textButton(this, QStringLiteral("cmdBegInvoices"), QStringLiteral("Beg Invoices"), QStringLiteral("Enter previous invoices"));
    cmdBegReceipts = textButton(this, QStringLiteral("cmdBegReceipts"), QStringLiteral("Beg Receipts"), QStringLiteral("Enter previous receipts"));
    auto* extra = new QHBoxLayout;
    for (QPushButton* b : {TranBut, FinBut, cmdBegInvoices, cmdBegReceipts})
        extra->addWidget(b);
    extra->addStretch();
    arrange();
    contentLayout()->addLayout(extra);

    connect(btVenID, &QPushButton::clicked, this, [this] { btVenID_Click(); });
    connect(cmdbankAccount, &QPushButton::clicked, this, [this] { cmdbankAccount_Click(); });
    connect(TranBut, &QPushButton::clicked, this, [this] { TranBut_Click(); });
    connect(FinBut, &QPushButton::clicked, this, [this] { FinBut_Click(); });
    connect(cmdBegInvoices, &QPushButton::clicked, this, [this] { cmdBegInvoices_Click(); });
    connect(cmdBegReceipts, &QPushButton::clicked, this, [this] { cmdBegReceipts_Click(); });
    disconnect(cmdUpdate, &QPushButton::clicked, this, nullptr);
    disconnect(cmdDelete, &QPushButton::clicked, this, nullptr);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { Update_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Click(); });
    resize(1180, 620);
}

void frm_AP_Vendor::arrange()
{
    QGridLayout* g = boxGrid();
    for (const Placed& b : kBoxes) {
        QWidget* label = lblLabels(b.index);
        QWidget* box = txtFields(b.index);
        g->removeWidget(label);
        g->removeWidget(box);
        const int c = b.col * 3;
        if (b.index == 31) {
            g->addWidget(label, b.row, 0, Qt::AlignTop);
            g->addWidget(box, b.row, 1, 3, 8);
            continue;
        }
        g->addWidget(label, b.row, c);
        g->addWidget(box, b.row, c + 1);
    }
    g->addWidget(btVenID, 0, 2);
    g->addWidget(cmdbankAccount, 3, 8);
    for (const ListBox& l : kLists) {
        g->addWidget(listLabels_[l.index], l.row, 6);
        g->addWidget(cb_[l.index], l.row, 7);
        g->addWidget(refresh_[l.index], l.row, 8);
    }
    g->addWidget(chkPaymentHold, 7, 7);
    // The lists and the hold flag come before the notes, as the window shows them.
    QWidget::setTabOrder(txtFields(17), cb_[1]);
    QWidget::setTabOrder(cb_[1], cb_[2]);
    QWidget::setTabOrder(cb_[2], chkPaymentHold);
    QWidget::setTabOrder(chkPaymentHold, txtFields(31));
}

QComboBox* frm_AP_Vendor::cbfields(int index) const
{
    return cb_.value(index);
}

QString frm_AP_Vendor::vendorId() const
{
    return boxText(0);
}

void frm_AP_Vendor::beforeOpen()
{
    LoadCombos(0);
}

void frm_AP_Vendor::LoadCombos(int which)
{
    which = std::max(which, 0);
    for (const ListBox& l : kLists) {
        if (which != 0 && which != l.index)
            continue;
        try {
            Primary_Function::FillComboFromSql(cb_[l.index], listLabels_[l.index], QString::fromLatin1(l.sql));
        } catch (const DbError& e) {
            Messages::show(e.text());
        }
    }
}

void frm_AP_Vendor::btcbRefresh_Click(int index)
{
    QComboBox* cb = cb_.value(index);
    if (!cb)
        return;
    const QString kept = cb->currentText();
    LoadCombos(index);
    cb->setCurrentText(kept);
}

void frm_AP_Vendor::afterBind()
{
    for (const ListBox& l : kLists)
        binder().bind(cb_[l.index], QString::fromLatin1(l.column));
    binder().bind(chkPaymentHold, QStringLiteral("AP VEN Payment Hold"));
    binder().setReadOnly(txtFields(0), true);
    setVendorButtons(adoPrimaryRS() && adoPrimaryRS()->recordCount() > 0);
}

void frm_AP_Vendor::setVendorButtons(bool enabled)
{
    for (QPushButton* b : {FinBut, TranBut, btVenID})
        b->setEnabled(enabled);
}

void frm_AP_Vendor::afterAddToggle()
{
    const bool adding = isAdding();
    binder().setReadOnly(txtFields(0), !adding);
    const bool any = adoPrimaryRS() && adoPrimaryRS()->recordCount() > 0;
    if (adding) {
        cmdUpdate->setEnabled(true);
        setVendorButtons(false);
        setNavigationEnabled(false);
    } else {
        for (QPushButton* b : {cmdUpdate, cmdDelete, cmdRefresh})
            b->setEnabled(any);
        setVendorButtons(any);
        setNavigationEnabled(any);
    }
}

bool frm_AP_Vendor::CheckDefaultTerms()
{
    if (!cb_[2]->currentText().isEmpty())
        return true;
    Messages::show(QStringLiteral("There is an empty data in Default Terms. "), {}, Messages::Icon::Information, Messages::Buttons::Ok, this);
    return false;
}

void frm_AP_Vendor::Update_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen())
        return;
    const QString id = boxText(0);
    if (id.trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Cannot insert empty row / fill Vendor ID!!!"), QStringLiteral("Wendrel Team Information!"),
                       Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    if (rs->recordCount() == 0 && rs->editMode() != Recordset::EditMode::Add)
        return;
    if (!CheckDefaultTerms())
        return;
    const bool adding = isAdding();
    saved_ = false;
    cmdUpdate_Click();
    if (!saved_)
        return; // the message was shown and the typed values stay
    if (adding) {
        // The view's order need not put the new vendor last: go to it by its ID.
        try {
            HandBack::moveToKey(*rs, kId, id);
        } catch (const DbError& e) {
            showError(e.text());
        }
    }
    afterAddToggle();
}

void frm_AP_Vendor::Delete_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0)
        return;
    if (Messages::show(QStringLiteral("Are you sure that you want delete current Vendor?"), {}, Messages::Icon::Question,
                       Messages::Buttons::YesNo, this)
        != Messages::Answer::Yes)
        return;
    if (rs->editMode() != Recordset::EditMode::None) {
        Messages::show(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."),
                       Messages::Icon::Critical, Messages::Buttons::Ok, this);
        return;
    }
    if (!rs->hasCurrent())
        return;
    const QString id = rs->text(kId);
    try {
        if (const auto refusal = Vendor_Module::DeleteRefusal(connection(), id)) {
            Messages::show(*refusal, QStringLiteral("Delete Error."), Messages::Icon::Critical, Messages::Buttons::Ok, this);
            return;
        }
        const int position = rs->absolutePosition();
        Vendor_Module::DeleteVendor(connection(), id);
        rs->requery();
        if (rs->recordCount() == 0) {
            // The last vendor went: the window starts a new one, as it does on an empty table.
            cmdAdd_Click();
            return;
        }
        rs->setAbsolutePosition(std::min(position, rs->recordCount()));
        setSavedBookmark(rs->bookmark());
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_AP_Vendor::btVenID_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0 || isAdding())
        return;
    frm_LookupVendorID::lookup(this, rs);
}

void frm_AP_Vendor::cmdbankAccount_Click()
{
    // The chart's list, with the code whose hand-back to this window is the Default GL box.
    frm_LookupCOA::lookup(this, 16);
    if (QWidget* w = txtFields(29))
        w->setFocus();
}

void frm_AP_Vendor::TranBut_Click()
{
    VendorWindows::openDrill(this, vendorId());
}

void frm_AP_Vendor::FinBut_Click()
{
    VendorWindows::openFinancials(this, vendorId());
}

void frm_AP_Vendor::cmdBegInvoices_Click()
{
    if (!boxText(0).trimmed().isEmpty())
        VendorWindows::openBeginningInvoices(this, adoPrimaryRS());
}

void frm_AP_Vendor::cmdBegReceipts_Click()
{
    if (!boxText(0).trimmed().isEmpty())
        VendorWindows::openBeginningPayments(this, adoPrimaryRS());
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/frm_AP_Vendor.h"

#include "common/SetupControls.h"
#include "companydata/ListPlaces.h"
#include "companydata/Primary_Function.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupVendorID.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/EmptyListNote.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"
#include "vendors/VendorWindows.h"
#include "vendors/engine/Vendor_Module.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

// Builds the window that shows and edits one vendor. The tables below describe its boxes and
// choice lists; makeConfig turns the boxes into the configuration the base class starts from, and
// the constructor adds the lists, buttons and hold check before arrange gives every widget its
// cell. At opening, beforeOpen fills the lists, and afterBind ties the lists and the hold check to
// the record. Update_Click checks the required terms, lets the base save and learns through saved_
// whether it did. The other buttons hand the vendor ID or the recordset to lookup, drill and
// opening-balance windows.
const QString kId = QStringLiteral("AP VEN ID");

// The box layout: left the vendor, middle the remit-to address, right the purchasing defaults; the
// notes across the bottom, in a grid of their own so that Tab reads the three columns one after the
// other (the vendor's own boxes, then the remit-to ones, then the rest) and the notes last.
struct Placed {
    // The number by which txtFields and lblLabels find the box. The numbers have gaps, and 0
    // (Vendor ID), 29 (Default GL) and 31 (Notes) are also written out in the code below, so
    // renumbering an entry means changing those uses too.
    int index;
    // Without the "AP VEN " that makeConfig puts in front: "Name" stands for the column "AP VEN
    // Name".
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
// Each number must also be an index in kBoxes, because the constructor looks the box up by it.
const int kNumberBoxes[] = {7, 10, 12, 17, 23, 26, 27, 28, 111};

// The first number is the index that cbfields, listLabel and refreshButton take; CheckDefaultTerms
// counts on Default Terms being 2. beforeOpen wraps each select in a subquery, so it must stay a
// single statement without a closing semicolon.
const PartyRecordForm::ChoiceList kLists[] = {
    {1, 41, "Vendor Type", "select [LIST VENDOR Types] from [LIST Vendor Types]", "Update the Vendor Type", "AP VEN Type"},
    {2, 42, "Default Terms", "select [LIST PAY Description] from [LIST Payment Terms]", "Update the Default Terms", "AP VEN Default Terms"},
};
// Grid rows in the order of kLists: 1 and 2 are the rows the right column of kBoxes leaves free
// between Tax ID in row 0 and Default GL in row 3.
const int kListRows[] = {1, 2};
// The tables the lists are read from, in the order of kLists.
const char* const kListTables[] = {"LIST Vendor Types", "LIST Payment Terms"};

// Runs while the base class is being constructed, before any member of the window exists, so it
// may draw on the constants above but not on the object.
RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_AP_Vendor");
    c.caption = QStringLiteral("Maintain Vendor Data");
    c.variant = RecordForm::Variant::Full;
    c.source = QStringLiteral("projAPVendor");
    c.updateTable = QStringLiteral("AP Vendor");
    c.keyFields = {kId};
    // For example, {111, "Phone Ext", "Ext:"} becomes box 111 on the column "AP VEN Phone Ext"
    // with the caption "Ext:". The last value is true for the notes alone.
    for (const Placed& b : kBoxes)
        c.boxes << RecordForm::Box{
            b.index, QStringLiteral("AP VEN ") + QLatin1String(b.column), QString::fromLatin1(b.caption), {}, b.index == 31};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Vendor");
    c.checklistColumn = QStringLiteral("Vendors");
    c.duplicateMessage = QStringLiteral("Vendor with that ID already exists, enter different ID!");
    c.resizeOnLoad = false;
    return c;
}

} // namespace

frm_AP_Vendor::frm_AP_Vendor(QWidget* parent)
    : PartyRecordForm(makeConfig(),
                      {QStringLiteral("Are you sure that you want delete current Vendor?"), Vendor_Module::DeleteVendor,
                       HandBack::moveToKey},
                      parent)
{
    for (int i : kNumberBoxes)
        KeyFilters::install(txtFields(i), KeyFilters::phone());

    btVenID = SetupControls::pictureButton(this, QStringLiteral("btVenID"));
    btVenID->setToolTip(QStringLiteral("Open vendor lookup form"));
    cmdbankAccount = SetupControls::pictureButton(this, QStringLiteral("cmdbankAccount"));
    cmdbankAccount->setToolTip(QStringLiteral("Open account lookup form"));
    // kListTables and kListRows are read with the same positions as kLists, so a list added there
    // needs an entry in both, or these loops read past their ends.
    for (int i = 0; i < int(std::size(kLists)); ++i) {
        const ChoiceList& l = kLists[i];
        addChoiceList(l);
        // A value is chosen from the list, never typed.
        KeyFilters::install(cbfields(l.index), QString());
        const ListPlaces::Place place = ListPlaces::of(QString::fromLatin1(kListTables[i]));
        EmptyListNote::watch(cbfields(l.index), ListPlaces::note(place), ListPlaces::whereMade(place));
    }
    chkPaymentHold = SetupControls::check(this, QStringLiteral("chkFields(16)"), QStringLiteral("Payment Hold"));

    TranBut = SetupControls::button(this, QStringLiteral("TranBut"), QStringLiteral("&Transactions"));
    FinBut = SetupControls::button(this, QStringLiteral("FinBut"), QStringLiteral("&Financials"),
                                   QStringLiteral("View financial information for this vendor"));
    cmdBegInvoices = SetupControls::button(this, QStringLiteral("cmdBegInvoices"), QStringLiteral("Beg &Invoices"),
                                           QStringLiteral("Enter previous invoices"));
    cmdBegReceipts = SetupControls::button(this, QStringLiteral("cmdBegReceipts"), QStringLiteral("&Beg Receipts"),
                                           QStringLiteral("Enter previous receipts"));
    // The two opening-balance buttons are not registered here; their handlers test the vendor ID
    // themselves when clicked.
    for (QPushButton* b : {FinBut, TranBut, btVenID})
        addPartyButton(b);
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
    resize(1180, 620);
}

// Moves the labels and boxes from the cells the base gave them into three columns. Every widget
// placed here must already exist, so the constructor calls this after making the lists, the check
// box and the picture buttons.
void frm_AP_Vendor::arrange()
{
    QGridLayout* g = boxGrid();
    auto* notes = new QGridLayout;
    for (const Placed& b : kBoxes) {
        QWidget* label = lblLabels(b.index);
        QWidget* box = txtFields(b.index);
        g->removeWidget(label);
        g->removeWidget(box);
        // Each column of boxes takes three grid columns: caption, box and a button beside it.
        // Default GL has col 2, so its caption is in grid column 6, its box in 7 and the account
        // button in 8.
        const int c = b.col * 3;
        // The notes leave the main grid for their own, so the row given for them in kBoxes is not
        // used.
        if (b.index == 31) {
            notes->addWidget(label, 0, 0, Qt::AlignTop);
            notes->addWidget(box, 0, 1);
            notes->setColumnStretch(1, 1);
            continue;
        }
        g->addWidget(label, b.row, c);
        g->addWidget(box, b.row, c + 1);
    }
    // These two cells are fixed numbers beside Vendor ID (row 0) and Default GL (row 3); moving
    // either box in kBoxes means moving its button here.
    g->addWidget(btVenID, 0, 2);
    g->addWidget(cmdbankAccount, 3, 8);
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        const int index = kLists[i].index;
        g->addWidget(listLabel(index), kListRows[i], 6);
        g->addWidget(cbfields(index), kListRows[i], 7);
        g->addWidget(refreshButton(index), kListRows[i], 8);
    }
    g->addWidget(chkPaymentHold, 7, 7);
    // The notes' caption as wide as the captions above it, so that the boxes line up.
    int captions = 0;
    // The Notes entry has col 0 as well, so its own caption is part of the maximum and cannot end
    // up narrower than its text.
    for (const Placed& b : kBoxes)
        if (b.col == 0)
            captions = std::max(captions, lblLabels(b.index)->sizeHint().width());
    lblLabels(31)->setMinimumWidth(captions);
    // Placed directly below the box grid; the constructor appends the button row afterwards, which
    // puts it under the notes.
    contentLayout()->insertLayout(contentLayout()->indexOf(g) + 1, notes);
}

// The text is returned untrimmed, as the transactions and financials windows receive it.
QString frm_AP_Vendor::vendorId() const
{
    return boxText(0);
}

void frm_AP_Vendor::beforeOpen()
{
    // An empty list says so in its box (see the constructor) rather than in a message at every opening;
    // its refresh button still tells.
    for (const ChoiceList& l : kLists) {
        bool empty = false;
        try {
            // Asks for one row only, so a long list costs no more than a short one. No row gives
            // an invalid value, which marks the list empty. The x names the subquery, as some
            // database servers require.
            empty = !connection().scalar(QStringLiteral("SELECT 1 FROM (%1) x LIMIT 1").arg(QLatin1String(l.sql))).isValid();
        } catch (const DbError&) {
            empty = false; // the list's own filling reports it
        }
        if (!empty)
            fillChoiceList(l.index);
    }
}

// Refills without the emptiness test of beforeOpen, which is why an empty list is still reported
// from here.
void frm_AP_Vendor::btcbRefresh_Click(int index)
{
    QComboBox* cb = cbfields(index);
    if (!cb)
        return;
    // Refilling can change the box's text, so the choice is noted first and put back afterwards.
    const QString kept = cb->currentText();
    fillChoiceList(index);
    cb->setCurrentText(kept);
}

void frm_AP_Vendor::afterBind()
{
    bindChoiceLists();
    binder().bind(chkPaymentHold, QStringLiteral("AP VEN Payment Hold"));
    // The ID is the key that names the row, so it is not open to change in a bound record.
    binder().setReadOnly(txtFields(0), true);
    // No recordset and an empty one both switch the party buttons off, as there is no vendor for
    // them to act on.
    setPartyButtons(adoPrimaryRS() && adoPrimaryRS()->recordCount() > 0);
}

// Only the text shown in the box counts. On false the message has already been shown, and
// Update_Click stops before anything is saved.
bool frm_AP_Vendor::CheckDefaultTerms()
{
    if (!cbfields(2)->currentText().isEmpty())
        return true;
    Messages::show(QStringLiteral("There is an empty data in Default Terms. "), {}, Messages::Icon::Information, Messages::Buttons::Ok,
                   this);
    return false;
}

void frm_AP_Vendor::Update_Click()
{
    const std::optional<QString> id = updatableId();
    if (!id)
        return;
    if (!CheckDefaultTerms())
        return;
    // Noted before the save, which may end the adding state, because afterUpdate has to know which
    // of the two it was.
    const bool adding = isAdding();
    // afterSave only ever sets this flag. Without the reset, a true left by an earlier Update
    // would make a failed save look like a good one.
    saved_ = false;
    cmdUpdate_Click();
    if (!saved_)
        return; // the message was shown and the typed values stay
    afterUpdate(adding, *id);
}

void frm_AP_Vendor::afterLastDeleted()
{
    // The last vendor went: the window starts a new one, as it does on an empty table.
    cmdAdd_Click();
}

void frm_AP_Vendor::btVenID_Click()
{
    // The tests run from left to right, so the record count is asked only of an open recordset.
    // While a vendor is being added the finder stays shut, so the recordset is not moved away from
    // the entry.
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

// Passes the recordset rather than the ID, and does nothing while the ID box is blank.
void frm_AP_Vendor::cmdBegInvoices_Click()
{
    if (!boxText(0).trimmed().isEmpty())
        VendorWindows::openBeginningInvoices(this, adoPrimaryRS());
}

// The button speaks of receipts, but what it opens is the window for beginning payments, under the
// same condition as the invoices.
void frm_AP_Vendor::cmdBegReceipts_Click()
{
    if (!boxText(0).trimmed().isEmpty())
        VendorWindows::openBeginningPayments(this, adoPrimaryRS());
}

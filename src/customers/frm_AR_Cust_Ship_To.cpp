// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/frm_AR_Cust_Ship_To.h"

#include "common/SetupControls.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupShipping.h"
#include "platform/db/DbError.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Edits the ship-to addresses of one customer, one row at a time, on top of the record form's own
// add, save and move steps. The customer must be set first, because openSource puts customerId_
// into both the query and the defaults of new rows. From then on the Ship To ID box and the row
// buttons follow the state of the recordset: afterBind, afterAddToggle, afterSave and Delete_Click
// each set them again. The lookup button moves the same recordset to the address picked.
const QString kCustomer = QStringLiteral("AR SHIP Customer ID");
const QString kShipId = QStringLiteral("AR SHIP ID");

RecordForm::Config custShipToConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_AR_Cust_Ship_To");
    c.caption = QStringLiteral("Maintain Ship To Data");
    c.variant = RecordForm::Variant::Full;
    c.updateTable = QStringLiteral("AR Ship To");
    c.keyFields = {kCustomer, kShipId};
    // The number that opens an entry is the one txtFields(), placeUnder() and placeBeside() take.
    // It is not a position in the list: 1 is skipped, so box 2 is the second entry.
    c.boxes = {{0, kCustomer, QStringLiteral("Customer ID")},
               {2, kShipId, QStringLiteral("Ship To ID")},
               {3, QStringLiteral("AR SHIP Name"), QStringLiteral("Ship To Name")},
               {4, QStringLiteral("AR SHIP Address 1"), QStringLiteral("Ship To Address 1")},
               {5, QStringLiteral("AR SHIP Address 2"), QStringLiteral("Ship To Address 2")},
               {6, QStringLiteral("AR SHIP City"), QStringLiteral("Ship To City")},
               {7, QStringLiteral("AR SHIP State"), QStringLiteral("Ship To State")},
               {8, QStringLiteral("AR SHIP Postal"), QStringLiteral("Ship To Zip")},
               {9, QStringLiteral("AR SHIP Country"), QStringLiteral("Ship To Country")},
               {10, QStringLiteral("AR SHIP Contact"), QStringLiteral("Ship To Contact")},
               {11, QStringLiteral("AR SHIP Phone"), QStringLiteral("Ship To Phone")},
               {12, QStringLiteral("AR SHIP Phone Ext"), QStringLiteral("Ext:")},
               {13, QStringLiteral("AR SHIP Fax"), QStringLiteral("Ship To Fax")},
               {14, QStringLiteral("AR SHIP Notes"), QStringLiteral("Ship To Notes"), {}, true}};
    c.maxLengthFromColumns = true;
    c.focusKeyOnAdd = false;
    c.navigationTestsKey = false;
    return c;
}

} // namespace

frm_AR_Cust_Ship_To::frm_AR_Cust_Ship_To(QWidget* parent) : RecordForm(custShipToConfig(), parent)
{
    for (int i : {8, 11, 12, 13})
        KeyFilters::install(txtFields(i), KeyFilters::phone());
    chkDefault = SetupControls::check(this, QStringLiteral("chkFields(15)"), QStringLiteral("Default Ship To"));
    placeUnder(14, chkDefault);
    bt_Cust_ShipTo = SetupControls::pictureButton(this, QStringLiteral("bt_Cust_ShipTo"));
    bt_Cust_ShipTo->setToolTip(QStringLiteral("Open the ship to lookup form"));
    placeBeside(2, bt_Cust_ShipTo);
    // The lookup gets only this window and the customer, and bt_Cust_ShipTo_Click reads the picked
    // ID from this hidden box afterwards.
    txtFieldsID = new QLineEdit(this);
    txtFieldsID->setObjectName(QStringLiteral("txtFieldsID"));
    txtFieldsID->hide();
    connect(bt_Cust_ShipTo, &QPushButton::clicked, this, [this] { bt_Cust_ShipTo_Click(); });
    // Drops what this window had already connected to the Delete button, so that one click runs
    // Delete_Click and nothing else.
    disconnect(cmdDelete, &QPushButton::clicked, this, nullptr);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete_Click(); });
    resize(640, 700);
}

void frm_AR_Cust_Ship_To::openSource()
{
    Recordset::Options o;
    // The customer ID matches whatever its case. Sorting by the lowered ID and then by the ID
    // itself gives a fixed order to IDs that differ only in case.
    o.source = QStringLiteral("SELECT [AR SHIP ID], [AR SHIP Name], [AR SHIP Address 1], [AR SHIP Address 2], "
                              "[AR SHIP Customer ID], [AR SHIP Default], [AR SHIP City], [AR SHIP State], [AR SHIP Postal], "
                              "[AR SHIP Country], [AR SHIP Contact], [AR SHIP Phone], [AR SHIP Phone Ext], [AR SHIP Fax], "
                              "[AR SHIP Notes] FROM [AR Ship To] WHERE LOWER([AR SHIP Customer ID]) = LOWER(?) "
                              "ORDER BY LOWER([AR SHIP ID]), [AR SHIP ID]");
    o.params = {customerId_};
    o.updateTable = config().updateTable;
    o.keyFields = config().keyFields;
    openRecordset(o);
    // The Customer ID box is read-only, so an added row has to get its customer from here.
    adoPrimaryRS()->setNewRowDefaults({{kCustomer, customerId_}, {QStringLiteral("AR SHIP Default"), 0}});
}

void frm_AR_Cust_Ship_To::afterBind()
{
    binder().bind(chkDefault, QStringLiteral("AR SHIP Default"));
    binder().setReadOnly(txtFields(0), true);
    binder().setReadOnly(txtFields(2), true);
    txtFields(0)->setEnabled(false);
    setRowButtons(adoPrimaryRS()->recordCount() > 0);
}

// The ID box stays enabled during an add even when the row buttons are off, since the new ID is
// typed there.
void frm_AR_Cust_Ship_To::setRowButtons(bool enabled)
{
    for (QPushButton* b : {cmdUpdate, cmdDelete, cmdRefresh, bt_Cust_ShipTo})
        b->setEnabled(enabled);
    txtFields(2)->setEnabled(enabled || isAdding());
}

// Runs for both directions of the switch. While adding, the ID can be typed, and lookup and
// navigation are off so that the unfinished row is not left; afterwards the row count decides what
// is enabled.
void frm_AR_Cust_Ship_To::afterAddToggle()
{
    const bool adding = isAdding();
    binder().setReadOnly(txtFields(2), !adding);
    txtFields(2)->setEnabled(adding);
    if (adding) {
        txtFields(2)->setFocus();
        bt_Cust_ShipTo->setEnabled(false);
        setNavigationEnabled(false);
        return;
    }
    const bool any = adoPrimaryRS()->recordCount() > 0;
    setRowButtons(any);
    setNavigationEnabled(any);
    // Must follow setRowButtons, which enables this box whenever there are rows.
    txtFields(2)->setEnabled(false);
}

// After a save there is at least one row, so buttons and navigation go on without a count. The ID
// is part of the key and becomes read-only again.
void frm_AR_Cust_Ship_To::afterSave()
{
    binder().setReadOnly(txtFields(2), true);
    txtFields(2)->setEnabled(false);
    setRowButtons(true);
    setNavigationEnabled(true);
}

void frm_AR_Cust_Ship_To::Delete_Click()
{
    Recordset* rs = adoPrimaryRS();
    if (!rs || !rs->isOpen() || !rs->hasCurrent())
        return;
    if (Messages::show(QStringLiteral("Are you sure that you want delete current record ?"), {}, Messages::Icon::Question,
                       Messages::Buttons::YesNo, this)
        != Messages::Answer::Yes)
        return;
    // A row with edits pending is not deleted; the user has to store or drop them first.
    if (rs->editMode() != Recordset::EditMode::None) {
        Messages::show(QStringLiteral("Must update or refresh before deleting"), QStringLiteral("Delete Error."), Messages::Icon::Critical,
                       Messages::Buttons::Ok, this);
        return;
    }
    try {
        rs->deleteCurrent();
        // Steps off the deleted row. If it was the last of three, this runs past the end and
        // moveLast below shows the second; the empty case is handled before that, as it has no row
        // to move to.
        rs->moveNext();
        if (rs->recordCount() == 0) {
            setRowButtons(false);
            txtFields(2)->setEnabled(false);
            rs->requery();
            return;
        }
        if (rs->eof())
            rs->moveLast();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void frm_AR_Cust_Ship_To::bt_Cust_ShipTo_Click()
{
    frm_LookupShipping::lookup(this, customerId_);
    // An empty box means nothing was picked, and the current row stays. The ship-to ID alone is
    // enough to find the row because the recordset holds a single customer.
    const QString picked = txtFieldsID->text();
    if (picked.isEmpty() || !adoPrimaryRS())
        return;
    try {
        HandBack::moveToKey(*adoPrimaryRS(), kShipId, picked);
    } catch (const DbError& e) {
        showError(e.text());
    }
}

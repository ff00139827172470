// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_ALL_Types.h"

#include "common/Primary_FunctionForms.h"
#include "common/Primary_SUB.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextLimit.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Drives one record form over several code lists from a table of captions, table names, columns
// and keys. A position in kLists is also the option button's id and its place in options_, so the
// three stay in step. Checking an option leads through its toggled signal to optType_Click, which
// unbinds the box, has OpenList swap the recordset, relabels the window and starts an add when
// CheckEmptyRecordset returns true. isListOpen_ separates the first opening, which shows the
// window, from later switches, which close the previous list first.
struct ListInfo {
    const char* caption;
    const char* table;
    const char* column;
    const char* idColumn;
    const char* formName;
};

// The lists in option order. Each is read with its key so that rows are written back by it, in the order
// they were added.
const ListInfo kLists[] = {
    {"Customer Types", "LIST Customer Types", "Customer Type", "Customer Type ID", "frm_LIST_Customer_Types"},
    {"Item Categories", "LIST Item Categories", "Category", "Category ID", "frm_LIST_Item_Catagories"},
    {"Payment Methods", "LIST Payment Methods", "LIST PAY Method", "Payment Method ID", "frm_LIST_Payment_Methods"},
    {"Shipping Methods", "LIST Shipping Methods", "LIST SHIP Method", "Shipping Method ID", "frm_LIST_Shipping_Methods"},
    {"Vendor Type", "LIST Vendor Types", "LIST VENDOR Types", "Vendor Type ID", "frm_LIST_Vendor_Types"},
};

// Neither source nor update table is set here, because OpenList supplies both for the chosen list.
// The customer type texts are starting values that optType_Click replaces.
RecordForm::Config allTypesConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_ALL_Types");
    c.caption = QStringLiteral("Maintain Customer Types");
    c.variant = RecordForm::Variant::Simple;
    c.boxes = {{0, QStringLiteral("Customer Type"), QStringLiteral("Customer Type:")}};
    c.duplicateMessage = QStringLiteral("Item with that ID already exists, enter different ID!");
    c.duplicateTitle.clear();
    c.deleteQuestion = {QStringLiteral("Are you sure that you want delete current record ?"), QString()};
    c.navigationTestsKey = false;
    return c;
}

} // namespace

frm_LIST_ALL_Types::frm_LIST_ALL_Types(QWidget* parent) : RecordForm(allTypesConfig(), parent)
{
    frSelection = new QGroupBox(QStringLiteral("List Type Selection"), this);
    frSelection->setObjectName(QStringLiteral("frSelection"));
    auto* column = new QVBoxLayout(frSelection);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kLists)); ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(kLists[i].caption), frSelection);
        b->setObjectName(QStringLiteral("optType(%1)").arg(i));
        group->addButton(b, i);
        column->addWidget(b);
        options_ << b;
        // toggled fires for the button going off as well as for the one going on, so a change from
        // option 0 to option 2 gives two signals but one optType_Click(2). Unlike clicked, it also
        // fires for setChecked(), which ListType relies on.
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optType_Click(i);
        });
    }
    // The options stand left of the box, the label above it.
    QLabel* label = lblLabels(0);
    label->setObjectName(QStringLiteral("lblLabels"));
    QWidget* box = txtFields(0);
    // Label and box leave their old cells before being added again, which frees column 0 for the
    // options group over three rows. The stretch on row 2 takes the spare height, so both stay at
    // the top.
    boxGrid()->removeWidget(label);
    boxGrid()->removeWidget(box);
    boxGrid()->addWidget(frSelection, 0, 0, 3, 1);
    boxGrid()->addWidget(label, 0, 1);
    boxGrid()->addWidget(box, 1, 1);
    boxGrid()->setRowStretch(2, 1);
    // First in the tab order.
    setTabOrder(options_.first(), box);
}

QRadioButton* frm_LIST_ALL_Types::optType(int index) const
{
    // An index outside the list gives nullptr, so callers must test the result.
    return index >= 0 && index < options_.size() ? options_[index] : nullptr;
}

void frm_LIST_ALL_Types::ListType(const QString& formName)
{
    for (int i = 0; i < int(std::size(kLists)); ++i)
        if (formName == QLatin1String(kLists[i].formName)) {
            ensureLoaded();
            // setChecked(true) on a button that is already checked emits no toggled, so that case
            // calls optType_Click directly to open the list afresh.
            if (options_[i]->isChecked())
                optType_Click(i);
            else
                options_[i]->setChecked(true);
            return;
        }
}

void frm_LIST_ALL_Types::optType_Click(int index)
{
    // The index is used as it comes and must be a valid position in kLists.
    const ListInfo& list = kLists[index];
    try {
        // The box is released while the old recordset is still open, since its binding names a
        // column of the list being left. OpenList binds it to the new column.
        binder().unbind(txtFields(0));
        OpenList(index);
        lblLabels(0)->setText(QString::fromLatin1(list.caption) + QLatin1Char(':'));
        setWindowTitle(QStringLiteral("Maintain ") + QString::fromLatin1(list.caption));
        if (Primary_Function::CheckEmptyRecordset(*adoPrimaryRS(), this, QString::fromLatin1(list.caption)))
            cmdAdd_Click();
    } catch (const DbError&) {
        // A list that cannot be opened leaves the window as far as it got.
    }
}

void frm_LIST_ALL_Types::OpenList(int index)
{
    const ListInfo& list = kLists[index];
    Recordset* rs = adoPrimaryRS();
    if (!rs)
        return;
    if (isListOpen_) {
        // An edit still pending on the list being left is dropped, not saved. isOpen() is tested
        // first so that the row count and edit mode are asked only of an open recordset.
        if (rs->isOpen() && rs->recordCount() > 0 && rs->editMode() != Recordset::EditMode::None)
            rs->cancelUpdate();
        rs->close();
    } else {
        // Reached only while isListOpen_ is false, so switching between lists does not show the
        // window again.
        Forms::showForm(this);
    }
    // The flag is set before the new list is opened. If that fails, the next choice still takes
    // the closing branch above, where the isOpen() test skips the cancel.
    isListOpen_ = true;
    // A list opens browsing: an add begun on the list before is over with it, not carried to this one.
    setAdding(false);
    restoreBrowseButtons();
    Recordset::Options o;
    // Identifiers cannot be bound as parameters, so they are put into the text from the constant
    // table, %2 in both its places. Index 4 gives: select [LIST VENDOR Types], [Vendor Type ID]
    // from [LIST Vendor Types] ORDER BY [Vendor Type ID].
    o.source = QStringLiteral("select [%1], [%2] from [%3] ORDER BY [%2]")
                   .arg(QLatin1String(list.column), QLatin1String(list.idColumn), QLatin1String(list.table));
    o.updateTable = QString::fromLatin1(list.table);
    auto* box = static_cast<QLineEdit*>(txtFields(0));
    TextLimit::apply(box, 0);
    binder().bind(box, QString::fromLatin1(list.column));
    openRecordset(o);
    applyColumnLength(0);
}

void frm_LIST_ALL_Types::optType_GotFocus(int)
{
    // Coming onto the options starts a new row on the list in use, or cancels the one being added.
    if (isListOpen_ && adoPrimaryRS() && adoPrimaryRS()->isOpen())
        cmdAdd_Click();
}

bool frm_LIST_ALL_Types::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // A watched object that is no radio button casts to null, which options_ does not hold, so
        // the index is -1 and nothing is started.
        const int i = static_cast<int>(options_.indexOf(qobject_cast<QRadioButton*>(watched)));
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that comes back with the window or after a popup is not a move onto the options;
        // without this test, switching to another application and back would start or cancel an
        // add.
        if (i >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            optType_GotFocus(i);
        // False lets the widget receive the event. The base filter is not consulted for FocusIn,
        // whichever object it is meant for.
        return false;
    }
    return RecordForm::eventFilter(watched, event);
}

void frm_LIST_ALL_Types::unloading()
{
    Database& db = connection();
    // Both counts are taken on every unload, whichever list was in use, so a list that has been
    // emptied is reported as false.
    const bool shipping = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [projListShipMethod]")).toLongLong() > 0;
    Primary_SUB::SetChecklistFlag(db, QStringLiteral("Shipping Methods"), shipping, 1);
    const bool categories = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [projItemCategory]")).toLongLong() > 0;
    Primary_SUB::SetChecklistFlag(db, QStringLiteral("Item Categories"), categories, 0);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/frm_SYS_Setup_Items_FrPricing.h"

#include "inventory/ItemPricing.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These names tie three things together: the columns of the query, the boxes the binder fills and
// the columns of the grid. A renamed database column is changed here.
const QString kId = QStringLiteral("INV BREAK ID");
const QString kDescription = QStringLiteral("INV BREAK Description");
const QString kUnit = QStringLiteral("INV BREAK Unit");
const QString kQty = QStringLiteral("INV BREAK Qty");
const QString kAmount = QStringLiteral("INV BREAK Amount");
const QString kPrice = QStringLiteral("INV BREAK Price");
const QString kDefault = QStringLiteral("INV BREAK Default");
// The four captions are also the window's state. The click handlers compare a button's text with
// them to tell Add from Cancel and Update from Save, so a caption must not be set anywhere to
// another wording.
const QString kAdd = QStringLiteral("&Add");
const QString kUpdate = QStringLiteral("&Update");
const QString kCancel = QStringLiteral("&Cancel");
const QString kSave = QStringLiteral("&Save");

// The grid shows the default flag as "Yes", "No", or "N/A" when it is empty.
class BreaksModel : public RecordsetModel {
public:
    using RecordsetModel::RecordsetModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the text shown in the first column is replaced. The empty row for new entries has
        // no record behind it and goes to the base class, as do the other roles.
        if (index.column() == 0 && role == Qt::DisplayRole && recordset() && !isNewRow(index.row())) {
            const int f = recordset()->fieldIndex(kDefault);
            const QVariant v = f < 0 ? QVariant() : recordset()->valueAt(index.row(), f);
            // A stored 1 reads Yes, 0 reads No, and null reads N/A, as does a row set without the
            // column.
            return v.isNull() ? QStringLiteral("N/A") : DbValue::toFlag(v) ? QStringLiteral("Yes") : QStringLiteral("No");
        }
        return RecordsetModel::data(index, role);
    }
};

GridColumn pricingColumn(const QString& caption, const QString& field, const DisplayFormat& format = {})
{
    GridColumn c;
    c.caption = caption;
    c.field = field;
    c.format = format;
    return c;
}

} // namespace

// Builds the dialog locked and without rows; OpenPricing supplies the item and reads its breaks.
// The order of the connections further down matters.
frm_SYS_Setup_Items_FrPricing::frm_SYS_Setup_Items_FrPricing(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_Items_FrPricing"));
    setWindowTitle(QStringLiteral("Setup Items - Item Pricing"));
    setModal(true);

    auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The filter lets eventFilter select a box's text on entry and answer typing in a locked
        // box.
        e->installEventFilter(this);
        return e;
    };
    txtItemId_ = box("TxtItemId");
    txtDescription_ = box("TxtDescription");
    txtUnit_ = box("TxtUnit");
    txtQuantity_ = box("TxtQuantity");
    txtAmountUnit_ = box("TxtAmountUnit");
    txtSellingPrice_ = box("TxtSellingPrice");
    for (QLineEdit* e : {txtUnit_, txtQuantity_})
        e->setAlignment(Qt::AlignCenter);
    cbPrice_ = new QComboBox(this);
    cbPrice_->setObjectName(QStringLiteral("cbPrice"));
    cbPrice_->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    cbPrice_->installEventFilter(this);

    auto* frame = new QGroupBox(QStringLiteral("Item Pricing"), this);
    auto* g = new QGridLayout(frame);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Item ID:", txtItemId_},         {"Item Description:", txtDescription_}, {"Unit:", txtUnit_},   {"Qty:", txtQuantity_},
        {"Amount Unit:", txtAmountUnit_}, {"Selling Price:", txtSellingPrice_},   {"Default:", cbPrice_}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        // The label names its box: in a refusal of what was typed, and to the accessibility bus.
        auto* label = new QLabel(QString::fromLatin1(caption), frame);
        label->setBuddy(w);
        g->addWidget(label, r, 0);
        g->addWidget(w, r, 1);
        ++r;
    }

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdDatagrid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    model_ = new BreaksModel(this);
    // Positions count here: BreaksModel replaces the text of column 0, and the read-only calls
    // that follow go by index. Of the seven columns, quantity (3), unit (4) and amount (5) stay
    // editable; a column moved or inserted means changing those numbers too.
    model_->setColumns({pricingColumn(QStringLiteral("Default"), kDefault), pricingColumn(QStringLiteral("Item ID"), kId),
                        pricingColumn(QStringLiteral("Item Description"), kDescription), pricingColumn(QStringLiteral("Qty"), kQty),
                        pricingColumn(QStringLiteral("Unit"), kUnit),
                        pricingColumn(QStringLiteral("Amount Unit "), kAmount, DisplayFormat::currency()),
                        pricingColumn(QStringLiteral("Selling Price"), kPrice, DisplayFormat::currency())});
    model_->setColumnReadOnly(0, true);
    model_->setColumnReadOnly(1, true);
    model_->setColumnReadOnly(2, true);
    model_->setColumnReadOnly(6, true);
    model_->setAllowDelete(true);
    // True stops the deletion, so any answer but Yes keeps the break.
    model_->setBeforeDelete([this](int) {
        return Messages::show(QStringLiteral("Attempting to delete the data. ") + QLatin1Char('\r') + QStringLiteral("Are you sure?"),
                              QStringLiteral("Deleting Confirmation"), Messages::Icon::None, Messages::Buttons::YesNo, this)
               != Messages::Answer::Yes;
    });
    model_->attach(grid_);
    // The model never shows a message itself. The two codes that need no report are dropped and
    // the others go through reportError, so the user sees an error once.
    connect(model_, &RecordsetModel::error, this, [this](int code, const QString& text, bool* showMessage) {
        if (code == RecordsetModel::RowNotAvailable || code == RecordsetModel::EditCanceled) {
            *showMessage = false;
            return;
        }
        *showMessage = false;
        reportError(text);
    });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, Enter in a text box would otherwise press an auto-default button, and so
        // start or cancel a break while the user is still typing.
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd_ = button("cmdAddPricing", kAdd);
    cmdUpdate_ = button("cmdUpdatePricing", kUpdate);
    cmdRefresh_ = button("cmdRefreshPricing", QStringLiteral("&Refresh"));
    cmdBack_ = button("cmdBackPricing", QStringLiteral("Cl&ose"));
    cmdRefresh_->setEnabled(false);
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { cmdAddPricing_Click(); });
    connect(cmdUpdate_, &QPushButton::clicked, this, [this] { cmdUpdatePricing_Click(); });
    connect(cmdBack_, &QPushButton::clicked, this, [this] { cmdBackPricing_Click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd_, cmdUpdate_, cmdRefresh_, cmdBack_})
        buttons->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(frame);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Item Pricing"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(820, 560);

    // A box that is no number is warned about when left, and set to 0, before the binder judges it (so
    // that it says nothing more of it).
    for (QLineEdit* e : {txtQuantity_, txtAmountUnit_, txtUnit_})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // done() sets closing_ while it validates; a box that loses the focus during that time
            // does not start a recalculation with a warning of its own.
            if (unlocked_ && !closing_)
                RecalcSellingPrice(true);
        });
    // Bound between the two groups of connections on purpose. Qt calls slots in the order they
    // were connected, so the editingFinished handler above runs ahead of the binder and the
    // textEdited handler below runs after it.
    binder_ = new FieldBinder(this);
    binder_->bind(txtItemId_, kId);
    binder_->bind(txtDescription_, kDescription);
    binder_->bind(txtUnit_, kUnit);
    binder_->bind(txtQuantity_, kQty);
    binder_->bind(txtAmountUnit_, kAmount, DisplayFormat::currency());
    binder_->bind(txtSellingPrice_, kPrice, DisplayFormat::currency());
    setUnlocked(false);

    // The price follows each change of quantity or amount, once the binder has written the keystroke.
    for (QLineEdit* e : {txtQuantity_, txtAmountUnit_, txtUnit_})
        connect(e, &QLineEdit::textEdited, this, [this] { RecalcSellingPrice(false); });
    // The activated signal comes from a choice by the user and not from setCurrentText, so
    // showDefault can fill the box without writing to the row.
    connect(cbPrice_, &QComboBox::activated, this, [this] {
        if (!unlocked_) {
            // The box already displays the new choice when the signal arrives, so the stored value
            // is put back before the message.
            showDefault();
            Messages::show(QStringLiteral("To change data, press the Update button."), {}, Messages::Icon::Information,
                           Messages::Buttons::Ok, this);
            return;
        }
        // Changes the flag of the current break only, as 1 or 0; other breaks keep theirs.
        if (rs_ && rs_->hasCurrent())
            rs_->setValue(kDefault, cbPrice_->currentText() == QLatin1String("Yes") ? 1 : 0);
    });
}

frm_SYS_Setup_Items_FrPricing::~frm_SYS_Setup_Items_FrPricing()
{
    // Binder, model and row set are all children and are deleted after this body, so both users of
    // the rows are detached while the row set is still there.
    binder_->setRecordset(nullptr);
    model_->setRecordset(nullptr);
}

void frm_SYS_Setup_Items_FrPricing::reportError(const QString& text)
{
    Messages::show(text, {}, Messages::Icon::Critical, Messages::Buttons::Ok, this);
}

// Item ID and description come from the item and the selling price is calculated, so these three
// stay read-only in either state. The Default list is not disabled here; its activated handler and
// eventFilter check unlocked_ themselves.
void frm_SYS_Setup_Items_FrPricing::setUnlocked(bool unlocked)
{
    unlocked_ = unlocked;
    for (QLineEdit* e : {txtAmountUnit_, txtQuantity_, txtUnit_})
        e->setReadOnly(!unlocked);
    for (QLineEdit* e : {txtItemId_, txtDescription_, txtSellingPrice_})
        e->setReadOnly(true);
}

// Both values are kept because each new break is given a copy of them.
void frm_SYS_Setup_Items_FrPricing::OpenPricing(const QString& itemId, const QString& description)
{
    itemId_ = itemId;
    description_ = description;
    ItemPrice();
}

// Reads the item's breaks and shows the first; the argument is not used. An item without breaks
// goes straight into entering one.
void frm_SYS_Setup_Items_FrPricing::ItemPrice(const QString&)
{
    try {
        // Connected once, when the row set is created. A connection made at each opening would add
        // up and run onRowMoved several times for one move.
        if (!rs_) {
            rs_ = new Recordset(CompanyDb::db(), this);
            rs_->setObjectName(QStringLiteral("ADOsecondaryRS"));
            connect(rs_, &Recordset::moveComplete, this, [this] { onRowMoved(); });
        }
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [INV Items Break] WHERE ") + ItemPricing::breaksOf()
                   + QStringLiteral(" ORDER BY [INV BREAK Line ID]");
        // Fills the single placeholder in the condition that breaksOf() returns.
        o.params = {itemId_};
        o.updateTable = QStringLiteral("INV Items Break");
        o.keyFields = {QStringLiteral("INV BREAK Line ID")};
        rs_->open(o);
        // Boxes and grid work on the same row set, so the break that is current in one is the
        // break shown and saved in the other.
        binder_->setRecordset(rs_);
        model_->setRecordset(rs_);
        showDefault();
        if (rs_->recordCount() == 0) {
            // Works as a press of Add, since the button still carries that caption when the window
            // opens.
            cmdAddPricing_Click();
        } else if (rs_->text(kUnit).trimmed().isEmpty()) {
            // Only the break that is current after loading gets the fallback unit; the value is an
            // edit of that row like any other.
            rs_->setValue(kUnit, QStringLiteral("Unit"));
        }
    } catch (const DbError& e) {
        reportError(e.text());
    }
}

void frm_SYS_Setup_Items_FrPricing::showDefault()
{
    if (!rs_ || !rs_->hasCurrent()) {
        // Without a current break the list shows nothing, rather than a Yes or No left from
        // another row.
        cbPrice_->setCurrentIndex(-1);
        return;
    }
    cbPrice_->setCurrentText(rs_->flag(kDefault) ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void frm_SYS_Setup_Items_FrPricing::onRowMoved()
{
    // Moving to another break ends the edit of the one left (it was saved on the way); after an Add the
    // boxes stay open.
    const bool keepOpen = addingBreak_ && unlocked_;
    // keepOpen has to be read before this call, which clears both flags it is made from. The
    // captions return to Add and Update even when the boxes are opened again, so the next press of
    // Add saves this break and starts another.
    endEditing();
    if (keepOpen) {
        setUnlocked(true);
        addingBreak_ = true;
    }
    showDefault();
}

// While a break is entered or edited, Add offers to cancel it and Update to save it.
void frm_SYS_Setup_Items_FrPricing::startEditing(bool adding)
{
    addingBreak_ = adding;
    setUnlocked(true);
    cmdAdd_->setText(kCancel);
    cmdUpdate_->setText(kSave);
}

// Resets the flags, boxes and captions only. It neither saves nor cancels, so a caller settles the
// record first.
void frm_SYS_Setup_Items_FrPricing::endEditing()
{
    addingBreak_ = false;
    setUnlocked(false);
    cmdAdd_->setText(kAdd);
    cmdUpdate_->setText(kUpdate);
}

// True means nothing is left to save, which includes having no open row set and having no edit.
// After false the error has been shown, and callers stop where they are so the user can correct
// the break.
bool frm_SYS_Setup_Items_FrPricing::saveCurrent()
{
    if (!rs_ || !rs_->isOpen())
        return true;
    try {
        if (rs_->editMode() != Recordset::EditMode::None)
            rs_->update();
    } catch (const DbError& e) {
        reportError(e.text());
        return false;
    }
    return true;
}

// One button with two jobs, told apart by its caption: Cancel drops the pending edit and locks the
// boxes, Add starts a new break filled with starting values.
void frm_SYS_Setup_Items_FrPricing::cmdAddPricing_Click()
{
    if (!rs_ || !rs_->isOpen())
        return;
    if (cmdAdd_->text() == kCancel) {
        // Drops the break being entered, or what was typed into the one being edited.
        try {
            if (rs_->editMode() != Recordset::EditMode::None)
                rs_->cancelUpdate();
        } catch (const DbError& e) {
            reportError(e.text());
        }
        endEditing();
        // The boxes still hold what was typed, so they are filled again from the row that is
        // current after the cancel.
        binder_->refresh();
        showDefault();
        return;
    }
    // The edit in progress is saved before a new row begins; if it is refused, no row is added and
    // the edit stays open.
    if (!saveCurrent())
        return;
    try {
        rs_->addNew();
        // Each column the grid shows gets a starting value, so a new break reads No under Default
        // instead of N/A and its quantity and prices start at zero.
        rs_->setValue(kId, itemId_);
        rs_->setValue(kDescription, description_);
        rs_->setValue(kUnit, QStringLiteral("Unit"));
        rs_->setValue(kDefault, 0);
        rs_->setValue(kQty, 0.0);
        rs_->setValue(kAmount, QVariant::fromValue(Money()));
        rs_->setValue(kPrice, QVariant::fromValue(Money()));
    } catch (const DbError& e) {
        reportError(e.text());
        return;
    }
    // Has to follow addNew: a row move signalled by it runs onRowMoved, which would lock the boxes
    // and reset the captions again.
    startEditing(true);
    binder_->refresh();
    // setText does not emit textEdited, so filling the boxes starts no recalculation.
    txtAmountUnit_->setText(QStringLiteral("$0.00"));
    txtSellingPrice_->setText(QStringLiteral("$0.00"));
    txtQuantity_->setText(QStringLiteral("0"));
    cbPrice_->setCurrentText(QStringLiteral("No"));
    // Typing begins in the first box of the break, its unit.
    txtUnit_->setFocus();
    txtUnit_->selectAll();
}

// Under the caption Update it only unlocks the current break; under Save it recalculates the
// price, stores the break and locks the boxes again.
void frm_SYS_Setup_Items_FrPricing::cmdUpdatePricing_Click()
{
    if (cmdUpdate_->text() == kUpdate) {
        // An empty ID box means there is no break to edit.
        if (txtItemId_->text().isEmpty())
            return;
        startEditing(false);
        model_->setAllowUpdate(false);
        txtAmountUnit_->setFocus();
        return;
    }
    // Save: the break is stored now; one the database refuses stays open for correcting.
    RecalcSellingPrice(true);
    // A refused save returns before endEditing, so the boxes stay unlocked with the text as typed
    // and the button still says Save.
    if (!saveCurrent())
        return;
    endEditing();
    showDefault();
}

// Runs silently on each keystroke (warn false), and with a warning when a box is left or the break
// is saved (warn true). The unit box triggers it too, though only quantity and amount enter the
// price.
void frm_SYS_Setup_Items_FrPricing::RecalcSellingPrice(bool warn)
{
    if (!unlocked_)
        return;
    // Text the number rule refuses stays as typed: the binder names its box, and the save is refused.
    if (!binder_->refusalOf(txtQuantity_).isEmpty() || !binder_->refusalOf(txtAmountUnit_).isEmpty())
        return;
    const ItemPricing::SellingPrice p = ItemPricing::RecalcSellingPrice(txtQuantity_->text(), txtAmountUnit_->text());
    // Half-typed text may give no price yet. During typing the old price then stays; with warn the
    // replacement texts are put in and the user is told.
    if (!p.price && !warn)
        return;
    // Set only when it differs, because setText moves the cursor to the end and would disturb
    // typing in the middle of the amount.
    if (p.amountText != txtAmountUnit_->text())
        txtAmountUnit_->setText(p.amountText);
    txtSellingPrice_->setText(p.priceText);
    if (!p.notNumeric.isEmpty()) {
        const Messages::Message m = ItemPricing::notNumericMessage(p.notNumeric);
        Messages::show(m.text, m.title, m.icon, m.buttons, this);
    }
}

// Saves first, since the check is given the database and the item ID and not the rows in the
// window. Returns true only for Check::Ok; a refused save, a database error and a failed check all
// return false after a message. OpenPricing must have run before, as the row set is used without a
// test.
bool frm_SYS_Setup_Items_FrPricing::ValidateItemsPricing()
{
    if (!saveCurrent())
        return false;
    BusyCursor busy;
    ItemPricing::Check check;
    try {
        check = ItemPricing::ValidateItemsPricing(CompanyDb::db(), itemId_);
        // The breaks as they are now (the first one may have been given its unit).
        rs_->requery();
    } catch (const DbError& e) {
        // The normal cursor comes back before the message, which waits for the user.
        busy.restore();
        reportError(e.text());
        return false;
    }
    if (check == ItemPricing::Check::Ok)
        return true;
    // The requery may have left any position, so the user is put on the first break, if there is
    // one, to start correcting.
    if (rs_->recordCount() > 0)
        rs_->moveFirst();
    busy.restore();
    const Messages::Message m = ItemPricing::checkMessage(check);
    Messages::show(m.text, m.title, m.icon, m.buttons, this);
    return false;
}

void frm_SYS_Setup_Items_FrPricing::cmdBackPricing_Click()
{
    // Takes the same way as the window frame: closeEvent, then done() with its check.
    close();
}

// The one gate out of the window: Escape, the Close button and the frame all end here. While the
// check fails it returns without calling QDialog::done, and the dialog stays open.
void frm_SYS_Setup_Items_FrPricing::done(int result)
{
    if (!accepted_) {
        closing_ = true;
        const bool ok = ValidateItemsPricing();
        closing_ = false;
        if (!ok)
            return;
        // Set before the dialog is really closed, so a closeEvent that follows is accepted and the
        // check is not run a second time on a closed row set.
        accepted_ = true;
        // Both users of the rows let go before the row set is closed.
        binder_->setRecordset(nullptr);
        model_->setRecordset(nullptr);
        rs_->close();
    }
    QDialog::done(result);
}

void frm_SYS_Setup_Items_FrPricing::closeEvent(QCloseEvent* event)
{
    if (accepted_) {
        event->accept();
        return;
    }
    // The event is refused whatever the check says; when the check passes, it is QDialog::done
    // that hides the window.
    event->ignore();
    done(QDialog::Accepted);
}

// Returning true swallows the event, returning false passes it on to the widget.
bool frm_SYS_Setup_Items_FrPricing::eventFilter(QObject* watched, QEvent* event)
{
    // The selection is queued because a mouse click is handled after the focus change and would
    // clear a selection made at once.
    if (event->type() == QEvent::FocusIn) {
        // Entering a box the user types in selects its text.
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && (e == txtAmountUnit_ || e == txtQuantity_ || e == txtUnit_))
            QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == cbPrice_) {
        // The default is picked from its list; in a locked window not even that.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
            return false;
        // A locked window answers with the message and swallows the key, so the list neither opens
        // nor changes.
        if (!unlocked_) {
            Messages::show(QStringLiteral("To change data, press the Update button."), {}, Messages::Icon::Information,
                           Messages::Buttons::Ok, this);
            return true;
        }
        // Unlocked, only these five keys get through. A letter is swallowed, so pressing Y does
        // not pick Yes by its first character.
        return !(key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_F4
                 || key->key() == Qt::Key_Space);
    }
    auto* e = qobject_cast<QLineEdit*>(watched);
    // Only read-only boxes are guarded; in the others typing goes on as usual.
    if (!e || !e->isReadOnly())
        return false;
    // Arrow keys carry no text, and Ctrl+C usually carries an unprintable character, so moving and
    // copying still work in a locked box. The test for empty text also protects at(0).
    const bool types = (!key->text().isEmpty() && key->text().at(0).isPrint()) || key->key() == Qt::Key_Backspace
                       || key->key() == Qt::Key_Delete;
    if (!types)
        return false;
    Messages::show(QStringLiteral("To change data, press the Update button."), {}, Messages::Icon::Information, Messages::Buttons::Ok,
                   this);
    return true;
}

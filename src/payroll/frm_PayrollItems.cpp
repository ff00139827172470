// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_PayrollItems.h"

#include "common/RecordForm.h"
#include "common/SetupControls.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupGL.h"
#include "payroll/PayrollItemRules.h"
#include "payroll/PayrollSetupDefaults.h"
#include "payroll/PayrollWidgets.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SaveOnClose.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Edits one payroll item at a time, with the boxes, lists and check box bound to the columns of a
// recordset that holds that item. An id typed or looked up goes through idBoxLeft to
// FindPayrollItem, which opens the item or offers a new one, binds it and takes a snapshot with
// noteShown. Unsaved edits are found by comparing the screen with that snapshot, so whatever loads
// or saves an item has to renew it. Looking up another item and closing the window both settle
// unsaved edits first. The two lookup windows are held as replaceable functions shared by all
// windows of this class.
frm_PayrollItems::ItemLookup& itemLookup()
{
    static frm_PayrollItems::ItemLookup l = [](frm_PayrollItems& form) { frm_LookupGL::lookup(&form); };
    return l;
}

// Returned by reference so that setAccountLookup can replace the function for every window. The
// index passed along names the account box to fill: 20, 21 or 22.
frm_PayrollItems::AccountLookup& itemAccountLookup()
{
    static frm_PayrollItems::AccountLookup l = [](frm_PayrollItems& form, int index) { frm_LookupCOA::lookup(&form, index); };
    return l;
}

// Pairs a control's index with the column it shows. The index refers to boxes_ in kBoxes and to
// combos_ in kCombos.
struct Bound {
    int index;
    const char* field;
};
// Box 5 is left out on purpose: its text is worked out by SetPayrollItemLabels and belongs to no
// column. An editable box added to the window must be listed here too, or it is neither loaded nor
// counted as a change.
const Bound kBoxes[] = {{0, "PyrlItemID"},
                        {1, "Description"},
                        {2, "WageLow"},
                        {3, "WageHigh"},
                        {4, "YTDMax"},
                        {6, "ItemAmount"},
                        {7, "ItemPercent"},
                        {9, "EmployerItemAmount"},
                        {10, "EmployerItemPercent"},
                        {20, "Account"},
                        {21, "Account2"},
                        {22, "Account3"}};
const Bound kCombos[] = {{0, "Type"}, {1, "Basis"}, {2, "Default"}};

// Takes the indexes of kBoxes: money for the wage limits and amounts, two decimals for the
// percentages, and the default format for ids, descriptions and accounts.
DisplayFormat formatOf(int index)
{
    switch (index) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 9: return DisplayFormat::currency();
    case 7:
    case 10: return DisplayFormat::number(2);
    default: return {};
    }
}

} // namespace

// An empty function brings back the standard lookup, so the stored one can be called without a
// test in cmdItemID_Click.
void frm_PayrollItems::setItemLookup(ItemLookup lookup)
{
    if (lookup)
        itemLookup() = std::move(lookup);
    else
        itemLookup() = [](frm_PayrollItems& form) { frm_LookupGL::lookup(&form); };
}

// Works as setItemLookup does: an empty function restores the standard account lookup, and
// cmdAcct_Click relies on there being one.
void frm_PayrollItems::setAccountLookup(AccountLookup lookup)
{
    if (lookup)
        itemAccountLookup() = std::move(lookup);
    else
        itemAccountLookup() = [](frm_PayrollItems& form, int index) { frm_LookupCOA::lookup(&form, index); };
}

frm_PayrollItems::frm_PayrollItems(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_PayrollItems"));
    setWindowTitle(QStringLiteral("Payroll Items"));
    EscapeCloses::install(this);
    buildWindow();
    BusyCursor busy;
    // A database failure is told and the window still opens, without an item.
    try {
        Database& db = CompanyDb::db();
        chart_.load(db);
        Payroll_Module::EnsureCatalogue(db);
    } catch (const DbError& e) {
        // The wait cursor ends before the message box opens, which waits for the user.
        busy.restore();
        PayrollWidgets::showError(e);
    }
    // No recordset exists yet, so this disables Update, Refresh and the employer's controls until
    // an item is found.
    showItemState();
}

// The binder lets go of the recordset while that and the bound controls still exist; both are
// children of the window and are deleted after this body has run.
frm_PayrollItems::~frm_PayrollItems()
{
    binder_.setRecordset(nullptr);
}

void frm_PayrollItems::buildWindow()
{
    auto* top = new QGridLayout;
    // Creates a captioned box and files it in boxes_ under the index that kBoxes, formatOf and the
    // object name share.
    auto box = [this](QWidget* parent, QGridLayout* grid, int row, int column, const QString& caption, int index) {
        QLineEdit* b = SetupControls::labelledBox(parent, grid, row, column, caption, QStringLiteral("txtPyrllItems(%1)").arg(index));
        boxes_[index] = b;
        return b;
    };
    QLineEdit* id = box(this, top, 0, 0, QStringLiteral("Item ID:"), 0);
    auto* cmdItemID = SetupControls::pictureButton(this, QStringLiteral("cmdItemID"));
    cmdItemID->setToolTip(QStringLiteral("Open Payroll Item lookup form"));
    top->addWidget(cmdItemID, 0, 2);
    connect(cmdItemID, &QPushButton::clicked, this, [this] { cmdItemID_Click(); });
    PayrollWidgets::onLeave(id, [this] { idBoxLeft(); });
    box(this, top, 1, 0, QStringLiteral("Description:"), 1);
    const char* comboCaptions[] = {"Type:", "Basis:", " Item Tracking:"};
    const QStringList* lists[] = {&PayrollItemRules::Types(), &PayrollItemRules::Bases(), &PayrollItemRules::Trackings()};
    for (int i = 0; i < 3; ++i) {
        QComboBox* c = SetupControls::choiceList(this, QStringLiteral("cbPyrllItems(%1)").arg(i), *lists[i]);
        combos_[i] = c;
        top->addWidget(new QLabel(QString::fromLatin1(comboCaptions[i]), this), 2 + i, 0, Qt::AlignRight);
        top->addWidget(c, 2 + i, 1);
        // Text typed into a list is checked when the list is left, and the captions follow after
        // that, so they are worked out from the checked text. A choice from the list updates them
        // at once through activated.
        PayrollWidgets::onLeave(c, [this, c] {
            PayrollWidgets::checkComboText(c);
            SetPayrollItemLabels();
        });
        connect(c, &QComboBox::activated, this, [this] { SetPayrollItemLabels(); });
    }
    QLineEdit* desc = box(this, top, 5, 0, QStringLiteral("Desc:"), 5);
    desc->setReadOnly(true);
    box(this, top, 0, 3, QStringLiteral("YTD Gross Low:"), 2);
    box(this, top, 1, 3, QStringLiteral("YTD Gross High:"), 3);
    box(this, top, 2, 3, QStringLiteral("Maximum Annual:"), 4);

    // Builds one account row. The box is read-only, so an account comes from the lookup or the
    // record and not from typing. Name labels count from 0, so box 20 goes with lblAccts(0) and
    // box 22 with lblAccts(2). The widgets are returned so that the employer's rows can be added
    // to employerControls_.
    auto accountRow = [this](QWidget* parent, QGridLayout* grid, int row, int index, const QString& caption) {
        auto* label = SetupControls::label(parent, QStringLiteral("lblPyrllItems(%1)").arg(index), caption);
        labels_[index] = label;
        auto* b = SetupControls::box(parent, QStringLiteral("txtPyrllItems(%1)").arg(index));
        b->setReadOnly(true);
        boxes_[index] = b;
        auto* pick = SetupControls::pictureButton(parent, QStringLiteral("cmdAcct(%1)").arg(index));
        pick->setToolTip(QStringLiteral("Open account lookup form"));
        auto* name = SetupControls::label(parent, QStringLiteral("lblAccts(%1)").arg(index - 20), QString());
        name->setMinimumWidth(180);
        accountNames_ << name;
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(b, row, 1);
        grid->addWidget(pick, row, 2);
        grid->addWidget(name, row, 3);
        connect(pick, &QPushButton::clicked, this, [this, index] { cmdAcct_Click(index); });
        // textChanged also fires when code sets the text, so the name follows a lookup, a newly
        // bound item and a cleared box alike.
        connect(b, &QLineEdit::textChanged, this, [this, index, name] { name->setText(Get_NameGL(boxes_[index]->text())); });
        return std::tuple{label, b, pick, name};
    };

    frEmployee = new QGroupBox(QStringLiteral("Employee"), this);
    frEmployee->setObjectName(QStringLiteral("frEmployee"));
    auto* eg = new QGridLayout(frEmployee);
    box(frEmployee, eg, 0, 0, QStringLiteral("Amount:"), 6);
    box(frEmployee, eg, 1, 0, QStringLiteral("Percent of Basis:"), 7);
    accountRow(frEmployee, eg, 2, 20, QStringLiteral("Account:"));

    auto* frAccount = new QGroupBox(this);
    frAccount->setObjectName(QStringLiteral("frAccount"));
    auto* ag = new QGridLayout(frAccount);
    chkPyrllItem = SetupControls::check(frAccount, QStringLiteral("chkPyrllItem"), QStringLiteral("Employer"));
    connect(chkPyrllItem, &QCheckBox::toggled, this, [this] { chkPyrllItem_Click(); });
    ag->addWidget(chkPyrllItem, 0, 0, 1, 2);
    // The labels are numbered three above their boxes: box 9 has label 12 and box 10 has label 13.
    for (const auto& [index, caption, row] : {std::tuple{9, "Amount:", 1}, std::tuple{10, "Percent of Basis:", 2}}) {
        auto* label = SetupControls::label(frAccount, QStringLiteral("lblPyrllItems(%1)").arg(index + 3), QString::fromLatin1(caption));
        labels_[index + 3] = label;
        auto* b = SetupControls::box(frAccount, QStringLiteral("txtPyrllItems(%1)").arg(index));
        boxes_[index] = b;
        ag->addWidget(label, row, 0, Qt::AlignRight);
        ag->addWidget(b, row, 1);
        // employerControls_ holds what the Employer check box switches. The check box itself stays
        // out, or clearing it would disable the means to tick it again.
        employerControls_ << label << b;
    }
    for (const auto& [index, caption, row] : {std::tuple{21, "Debit Account:", 3}, std::tuple{22, "Credit Account:", 4}}) {
        auto [label, b, pick, name] = accountRow(frAccount, ag, row, index, QString::fromLatin1(caption));
        employerControls_ << label << b << pick << name;
    }

    auto* groups = new QHBoxLayout;
    groups->addWidget(frEmployee);
    groups->addWidget(frAccount);

    cmdPyrlUpdate = SetupControls::button(this, QStringLiteral("cmdPyrlUpdate"), QStringLiteral("Update"));
    cmdPyrlRefresh = SetupControls::button(this, QStringLiteral("cmdPyrlRefresh"), QStringLiteral("&Refresh"));
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClosePyrlItem"), QStringLiteral("&Close"));
    connect(cmdPyrlUpdate, &QPushButton::clicked, this, [this] { cmdPyrlUpdate_Click(); });
    connect(cmdPyrlRefresh, &QPushButton::clicked, this, [this] { cmdPyrlRefresh_Click(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { cmdClosePyrlItem_Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPyrlUpdate);
    buttons->addWidget(cmdPyrlRefresh);
    buttons->addWidget(closeButton);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(groups);
    v->addStretch();
    v->addLayout(buttons);
    resize(900, 460);
}

bool frm_PayrollItems::itemShown() const
{
    return rs_ && rs_->isOpen() && rs_->hasCurrent();
}

// The texts come in a fixed order so that two snapshots compare position by position. The item id
// is left out because typing another id there is a request to look it up, not an edit of the item
// shown.
QStringList frm_PayrollItems::boxTexts() const
{
    QStringList texts;
    for (const Bound& b : kBoxes)
        if (b.index != 0)
            texts << boxes_[b.index]->text();
    for (const Bound& b : kCombos)
        texts << combos_[b.index]->currentText();
    texts << (chkPyrllItem->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return texts;
}

// Call it once the controls show the item completely. Text set after it would count as an edit by
// the user.
void frm_PayrollItems::noteShown()
{
    shownId_ = boxes_[0]->text();
    shownTexts_ = boxTexts();
}

// Compares texts, not keystrokes: an amount changed from 5.00 to 6.00 and back to 5.00 is no
// change. A new item on which nothing was entered beyond its id has none either.
bool frm_PayrollItems::hasPendingChanges() const
{
    return itemShown() && boxTexts() != shownTexts_;
}

// cmdPyrlUpdate_Click returns nothing, so success is read from the snapshot. A completed save
// renews it and leaves no difference, while a refused one leaves the edits on screen and gives
// false.
bool frm_PayrollItems::saveShownItem()
{
    // Saved under the id it is shown by, not under one typed to look up another item.
    if (boxes_[0]->text() != shownId_)
        boxes_[0]->setText(shownId_);
    cmdPyrlUpdate_Click();
    // A refused save has said why.
    return !hasPendingChanges();
}

// True means the caller may replace or drop the item shown; false means it has to stay as it is.
// FindPayrollItem and closeEvent both depend on this answer.
bool frm_PayrollItems::settlePendingChanges()
{
    return SaveOnClose::mayClose(this, {[this] { return hasPendingChanges(); }, {}, [this] { return saveShownItem(); }, {}});
}

void frm_PayrollItems::idBoxLeft()
{
    // Leaving the box still holding the id of the item shown looks nothing up: the item is not read afresh
    // (what was typed on it stays) and a new item is not offered again. The box is left again whenever a
    // message box or a click on the window gives it the focus back.
    const QString id = boxes_[0]->text();
    // The comparison is exact although the database lookup ignores case: with "Bonus" shown,
    // typing "BONUS" reads the item again. An empty id is not looked up.
    if (id.isEmpty() || (itemShown() && id == shownId_))
        return;
    FindPayrollItem();
}

// Run it after any step that may open or lose an item. With an item shown, the employer's controls
// are left alone, since they follow the check box.
void frm_PayrollItems::showItemState()
{
    const bool shown = rs_ && rs_->isOpen() && rs_->hasCurrent();
    cmdPyrlUpdate->setEnabled(shown);
    cmdPyrlRefresh->setEnabled(shown);
    chkPyrllItem->setEnabled(shown);
    if (!shown)
        setEmployerEnabled(false);
}

void frm_PayrollItems::setEmployerEnabled(bool on)
{
    for (QWidget* w : employerControls_)
        w->setEnabled(on);
}

// The recordset is detached while the bindings are set and attached last, when every control has
// its column.
void frm_PayrollItems::bindItem()
{
    binder_.setRecordset(nullptr);
    for (const Bound& b : kBoxes)
        binder_.bind(boxes_[b.index], QString::fromLatin1(b.field), formatOf(b.index));
    for (const Bound& b : kCombos)
        binder_.bind(combos_[b.index], QString::fromLatin1(b.field));
    binder_.bind(chkPyrllItem, QStringLiteral("EmployerYN"));
    binder_.setRecordset(rs_);
}

// Returns the window to its state without an item. Detaching comes first, so that emptying the
// controls is not taken for edits of the record.
void frm_PayrollItems::unbindItem()
{
    binder_.setRecordset(nullptr);
    for (QLineEdit* b : std::as_const(boxes_))
        b->clear();
    for (QComboBox* c : std::as_const(combos_)) {
        // Index -1 drops the choice, and the edit text is emptied separately because an editable
        // list can hold typed text that matches no entry.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    if (rs_) {
        rs_->close();
        delete rs_;
    }
    shownId_.clear();
    shownTexts_.clear();
}

// Replaces the recordset and leaves it unbound, so bindItem has to follow before the item shows.
// The binder is detached first because the recordset it uses is deleted here. An unknown id is no
// error: it gives an open recordset without rows, to which a new item can be added.
void frm_PayrollItems::openItem(const QString& id)
{
    binder_.setRecordset(nullptr);
    if (rs_) {
        rs_->close();
        delete rs_;
    }
    rs_ = new Recordset(CompanyDb::db(), this);
    Recordset::Options o;
    // Item ids compare without letter case.
    o.source = QStringLiteral("SELECT * FROM [Pyrl - Payroll Items] WHERE LOWER([PyrlItemID]) = LOWER(?)");
    o.params = {id};
    o.updateTable = QStringLiteral("Pyrl - Payroll Items");
    rs_->open(o);
}

void frm_PayrollItems::FindPayrollItem()
{
    // Read before the edits are settled, because saving puts the shown id back into the box. With
    // A shown and B typed, a save leaves A in the box while this copy still asks for B.
    const QString id = boxes_[0]->text();
    if (itemShown() && !settlePendingChanges()) {
        // Cancel, or a save refused: the item stays, under its own id.
        boxes_[0]->setText(shownId_);
        return;
    }
    BusyCursor busy;
    try {
        openItem(id);
        if (rs_->recordCount() > 0) {
            bindItem();
            frEmployee->setEnabled(true);
            // Set directly because the check box signals only a change: if it was ticked for the
            // last item and is ticked for this one, chkPyrllItem_Click does not run.
            setEmployerEnabled(rs_->flag(QStringLiteral("EmployerYN")));
            SetPayrollItemLabels();
            noteShown();
        } else {
            busy.restore();
            if (Messages::show(QStringLiteral("There is no such item ID. Would you like create a new item"),
                               QStringLiteral("Payroll Items"), Messages::Icon::Question, Messages::Buttons::YesNo)
                == Messages::Answer::Yes) {
                // The new record is bound before the typed id goes into the box, as binding shows
                // the record's own values. The snapshot comes last and so includes that id.
                rs_->addNew();
                bindItem();
                boxes_[0]->setText(id);
                SetPayrollItemLabels();
                noteShown();
            } else {
                // Declining also clears the typed id, as no item belongs to it.
                unbindItem();
            }
        }
    } catch (const DbError& e) {
        busy.restore();
        PayrollWidgets::showError(e);
    }
    showItemState();
}

// The lookup writes its choice into the id box; an empty box means there is nothing to open. Focus
// is put in the box, so it has not been left, and idBoxLeft is called directly to load the item.
void frm_PayrollItems::cmdItemID_Click()
{
    itemLookup()(*this);
    if (boxes_[0]->text().isEmpty())
        return;
    boxes_[0]->setFocus();
    idBoxLeft();
}

void frm_PayrollItems::cmdAcct_Click(int index)
{
    itemAccountLookup()(*this, index);
    boxes_[index]->setFocus();
}

// The caption of account box 20 and the text of box 5 depend on type and basis. When the rules
// give no account caption, the present one stays.
void frm_PayrollItems::SetPayrollItemLabels()
{
    const PayrollItemRules::Captions c = PayrollItemRules::CaptionsFor(combos_[0]->currentText(), combos_[1]->currentText());
    if (c.account)
        labels_[20]->setText(*c.account);
    boxes_[5]->setText(c.description);
}

// Connected to toggled, so it also runs when a loaded item changes the tick.
void frm_PayrollItems::chkPyrllItem_Click()
{
    setEmployerEnabled(chkPyrllItem->isChecked());
}

// MissingField returns the message to show, or an empty text when the item is complete. The
// message appears here, so callers just stop on false.
bool frm_PayrollItems::ValidatePayrollItem()
{
    const QString missing = PayrollItemRules::MissingField(boxes_[20]->text(), combos_[0]->currentText(), combos_[1]->currentText(),
                                                           combos_[2]->currentText(), boxes_[1]->text());
    if (missing.isEmpty())
        return true;
    Messages::show(missing, {}, Messages::Icon::Information);
    return false;
}

// Both checks come before the write, so a refusal leaves the record unwritten and the typed text
// in place. saveShownItem uses this same path.
void frm_PayrollItems::cmdPyrlUpdate_Click()
{
    if (boxes_[0]->text().isEmpty() || !rs_ || !rs_->hasCurrent())
        return;
    if (!ValidatePayrollItem())
        return;
    if (binder_.refuseInvalid())
        return;
    try {
        rs_->update();
        // The shown item is read again, now by its stored id.
        const QString id = rs_->text(QStringLiteral("PyrlItemID"));
        // openItem deletes the recordset the id was read from, which is why the id is held in a
        // variable first.
        openItem(id);
        bindItem();
        SetPayrollItemLabels();
        noteShown();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    showItemState();
}

void frm_PayrollItems::cmdPyrlRefresh_Click()
{
    // A new item is not stored: there is nothing to read again, and reading would drop it.
    if (!rs_ || !rs_->isOpen() || rs_->editMode() == Recordset::EditMode::Add)
        return;
    if (hasPendingChanges()
        && Messages::show(RecordForm::kRefreshDrops, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo,
                          this)
               != Messages::Answer::Yes)
        return;
    try {
        // A pending edit is cancelled before the rows are read again. Then the controls are
        // refilled, the captions are worked out from the new type and basis, and the snapshot is
        // taken last.
        if (rs_->editMode() != Recordset::EditMode::None)
            rs_->cancelUpdate();
        rs_->requery();
        binder_.refresh();
        SetPayrollItemLabels();
        noteShown();
    } catch (const DbError& e) {
        PayrollWidgets::showError(e);
    }
    showItemState();
}

void frm_PayrollItems::cmdClosePyrlItem_Click()
{
    // Typed edits are settled by the close question; an item shown unchanged must still be complete.
    if (!hasPendingChanges() && !boxes_[0]->text().isEmpty() && itemShown() && !ValidatePayrollItem())
        return;
    close();
}

// Every way of closing the window passes here, not just the Close button. Ignoring the event keeps
// the window open with its edits.
void frm_PayrollItems::closeEvent(QCloseEvent* event)
{
    if (!settlePendingChanges()) {
        event->ignore();
        return;
    }
    binder_.setRecordset(nullptr);
    // An edit or a new item can still be open in the recordset once the question is settled, for
    // instance a new item nobody filled in. It is cancelled here, so it is not stored.
    if (rs_ && rs_->isOpen() && rs_->editMode() != Recordset::EditMode::None)
        rs_->cancelUpdate();
    QWidget::closeEvent(event);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_SYS_Setup_Tax_Group.h"

#include "platform/ui/EscapeCloses.h"
#include "platform/ui/TabOrder.h"

#include "common/FormUnload.h"
#include "common/Primary_FunctionForms.h"
#include "common/Primary_SUB.h"
#include "lookups/HandBack.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ResizeModule.h"
#include "platform/ui/SaveOnClose.h"
#include "setup/SetupPickList.h"
#include "setup/engine/Tax_Module.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The caption doubles as the mode of the button: cmdAdd_Click() compares the text with kSave to
// choose between starting a group and storing it, so the caption must change together with
// isAdding_.
const QString kAdd = QStringLiteral("&Add");
const QString kSave = QStringLiteral("&Save");
const QString kGroupId = QStringLiteral("SYS TAXGRP ID");
const QString kMemberTax = QStringLiteral("SYS TAXGRPD Tax ID");
const QString kMemberGroup = QStringLiteral("SYS TAXGRPD Group ID");
} // namespace

// Builds the widgets and wires the signals without touching the database; the recordsets come
// later from load(), on the first show. Object names matter here, since CheckEmptyFields() finds a
// label by its name. Moves in the group recordset then drive the window: moveComplete updates the
// status line and rebinds the member grid, which in turn refreshes the four authority boxes.
frm_SYS_Setup_Tax_Group::frm_SYS_Setup_Tax_Group(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frm_SYS_Setup_Tax_Group"));
    setWindowTitle(QStringLiteral("Tax Group"));
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    // Each label names its box, for the accessibility bus (a screen reader, the desktop suite).
    auto label = [this](const QString& name, const QString& caption, QWidget* box) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setBuddy(box);
        return l;
    };
    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    txtFields0 = new QLineEdit(this);
    txtFields0->setObjectName(QStringLiteral("txtFields(0)"));
    txtFields1 = new QLineEdit(this);
    txtFields1->setObjectName(QStringLiteral("txtFields(1)"));
    cmdLookup = button(QStringLiteral("cmdLookup"), QString());
    cmdLookup->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdLookup->setFixedWidth(28);
    head->addWidget(label(QStringLiteral("lblfields(0)"), QStringLiteral("Group ID: "), txtFields0), 0, 0);
    head->addWidget(txtFields0, 0, 1);
    head->addWidget(cmdLookup, 0, 2);
    head->addWidget(label(QStringLiteral("lblLabels(1)"), QStringLiteral("Name: "), txtFields1), 1, 0);
    head->addWidget(txtFields1, 1, 1);
    outer->addLayout(head);

    outer->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Click To Select"), nullptr));
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setToolTip(QStringLiteral("Tax"));
    grdDataGrid->horizontalHeader()->setStretchLastSection(true);
    grdDataGrid->setMinimumHeight(140);
    outer->addWidget(grdDataGrid);
    model_ = new RecordsetModel(this);
    // Only the authority ID is shown in the grid. The member row's own ID and group ID are
    // selected by bindGrid() but have no column, so memberWillChange() fills in the group ID
    // before a row is written.
    GridColumn tax;
    tax.caption = QStringLiteral("Tax ID");
    tax.field = kMemberTax;
    tax.hasButton = true;
    model_->setColumns({tax});
    model_->setAllowAddNew(true);
    model_->setAllowDelete(true);
    // Members are typed one after another: Enter takes each to a row of its own.
    model_->setEnterGoesDown(true);
    model_->attach(grdDataGrid);
    // Lets eventFilter() see the focus entering the grid, which is where an unsaved new group is
    // offered for saving.
    grdDataGrid->installEventFilter(this);

    auto* taxBox = new QGridLayout;
    // The order must match the column order of the query in showAuthority(), which copies column i
    // into box i: 0 is the ID, 1 the description, 2 the percent, 3 the account.
    const char* taxCaptions[] = {"Tax ID: ", "Tax Description: ", "Tax Percent: ", "Tax Account: "};
    for (int i = 0; i < 4; ++i) {
        txtTax[i] = new QLineEdit(this);
        txtTax[i]->setObjectName(QStringLiteral("txtTax(%1)").arg(i));
        // These boxes only display the authority of the current member; they are bound to no
        // recordset, so typing here could not be stored.
        txtTax[i]->setReadOnly(true);
        taxBox->addWidget(label(QStringLiteral("lblTax(%1)").arg(i), QString::fromLatin1(taxCaptions[i]), txtTax[i]), i, 0);
        taxBox->addWidget(txtTax[i], i, 1);
    }
    outer->addLayout(taxBox);

    auto* bar = new QHBoxLayout;
    cmdAdd = button(QStringLiteral("cmdAdd"), kAdd);
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Canc&el"));
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdRefresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdAdd, cmdCancel, cmdUpdate, cmdDelete, cmdRefresh, cmdClose})
        bar->addWidget(b);
    // Cancel has a meaning only while a group is being added; SetButtons() shows it then and hides
    // it again.
    cmdCancel->setVisible(false);
    outer->addLayout(bar);

    auto* stat = new QHBoxLayout;
    const NavigationKeys::Bar nav = NavigationKeys::Bar::build(this, stat, NavigationKeys::Bar::Look::Arrows);
    cmdFirst = nav.first;
    cmdPrevious = nav.previous;
    lblStatus = nav.status;
    cmdNext = nav.next;
    cmdLast = nav.last;
    outer->addLayout(stat);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    nav.connect(this,
                {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    connect(cmdLookup, &QPushButton::clicked, this, [this] { cmdLookup_Click(); });

    // From here until the row is written, dropped or rebound, showAuthority() leaves the boxes
    // alone and the cell button treats the row as new.
    connect(model_, &RecordsetModel::addNewStarted, this, [this](int) { grdOnAddNew = true; });
    // A member typed into its cell is saved as the cell is left (or refused by its rules), as one picked
    // from the list is: nothing typed waits for a move that may never come.
    connect(model_, &RecordsetModel::cellUpdated, this, [this](int, int) {
        // While a group is being added the grid has no recordset, so there is no member row to
        // write.
        if (isAdding_)
            return;
        if (!model_->updateCurrentRow()) {
            // Refused (and said so): the typing is dropped here, not refused again by the next move.
            if (members_->isOpen() && members_->editMode() != Recordset::EditMode::None)
                members_->cancelUpdate();
        }
        // Cleared before the call below, because showAuthority() returns at once while the flag is
        // set.
        grdOnAddNew = false;
        showAuthority();
    });
    connect(model_, &RecordsetModel::buttonClicked, this, [this](int row, int) { grdDataGrid_ButtonClick(row); });
    connect(model_, &RecordsetModel::currentCellChanged, this, [this](int, int, int, int) { showAuthority(); });
    // Codes that Primary_Function lists as ignorable are silenced by clearing the flag; other
    // errors leave it as it came.
    connect(model_, &RecordsetModel::error, this, [](int code, const QString&, bool* showMessage) {
        if (Primary_Function::IsIgnoredGridError(code))
            *showMessage = false;
    });
    model_->setBeforeDelete([this](int) {
        if (isAdding_)
            return false;
        return Messages::show(QStringLiteral("Attempting to delete the data. \rAre you sure?"), QStringLiteral("Deleting Confirmation"),
                              Messages::Icon::None, Messages::Buttons::YesNo, this)
               == Messages::Answer::No;
    });
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    EscapeCloses::install(this);
}

frm_SYS_Setup_Tax_Group::~frm_SYS_Setup_Tax_Group()
{
    // The recordsets are children of this window and are destroyed only by the base class, after
    // the member binder_ is gone. Both users are detached first so that neither is left holding a
    // recordset while things are torn down. After unload() this merely repeats the detaching.
    model_->setRecordset(nullptr);
    binder_.setRecordset(nullptr);
}

void frm_SYS_Setup_Tax_Group::Show()
{
    // Loading comes first so that the form is sized and filled before it appears. The flag loaded_
    // keeps the load in setVisible() from running a second time.
    if (!loaded_)
        load();
    Forms::showForm(this);
}

void frm_SYS_Setup_Tax_Group::setVisible(bool visible)
{
    // Qt's show() ends up here as well, so a window shown without Show() still gets its data,
    // once.
    if (visible && !loaded_)
        load();
    QWidget::setVisible(visible);
}

void frm_SYS_Setup_Tax_Group::guarded(const std::function<void()>& step)
{
    // Catches DbError only; other exceptions pass through. A throw abandons the rest of the step
    // but not the caller, so whatever must happen on failure too, such as clearing isRebinding_,
    // stands after the guarded() call and not inside the step.
    try {
        step();
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
    }
}

QString frm_SYS_Setup_Tax_Group::currentGroupId() const
{
    // An empty result means there is no stored group: nothing open, no current record, or a record
    // still being added. Callers take it as a sign that members cannot be entered.
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || !adoPrimaryRS_->hasCurrent() || adoPrimaryRS_->editMode() == Recordset::EditMode::Add)
        return {};
    return adoPrimaryRS_->text(kGroupId);
}

void frm_SYS_Setup_Tax_Group::load()
{
    // Set before the work, so a load that fails is not tried again at the next show. The
    // recordsets may then be null or closed, which is why the handlers test for that first.
    loaded_ = true;
    // Holds back the grid rebinding in moveComplete and the lookup in showAuthority() until both
    // recordsets are ready.
    isRebinding_ = true;
    guarded([this] {
        db_ = &CompanyDb::db();
        adoPrimaryRS_ = new Recordset(*db_, this);
        adoPrimaryRS_->setObjectName(QStringLiteral("adoPrimaryRS"));
        members_ = new Recordset(*db_, this);
        members_->setObjectName(QStringLiteral("ChildCMD"));
        // Every write of a member passes through this check, whether it comes from leaving a cell,
        // from Update or from bindGrid() saving a pending row.
        connect(members_, &Recordset::willChangeRecord, this,
                [this](Recordset::Change change, bool* cancel) { memberWillChange(change, cancel); });
        Recordset::Options o;
        o.source = QStringLiteral("SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] ORDER BY [SYS TAXGRP ID]");
        o.updateTable = QStringLiteral("SYS Tax Group");
        adoPrimaryRS_->open(o);
        binder_.bind(txtFields0, kGroupId);
        binder_.bind(txtFields1, QStringLiteral("SYS TAXGRP Name"));
        binder_.setRecordset(adoPrimaryRS_);
        // Connected after open() and the binding, so the moves made while opening do not reach it;
        // the first status and grid are set by the explicit calls below.
        connect(adoPrimaryRS_, &Recordset::moveComplete, this, [this] {
            updateStatus();
            if (!isRebinding_ && !isAdding_)
                bindGrid();
        });
        updateStatus();
        bindGrid();
        grdOnAddNew = false;
        SetButtons(true);
        // With no groups at all the window goes straight into adding one. isAdding_ is then true
        // and isRebinding_ stays set until save() or cmdCancel_Click() clears it.
        if (Primary_Function::CheckEmptyRecordset(*adoPrimaryRS_, this, QStringLiteral("Tax Group")))
            cmdAdd_Click();
        if (!isAdding_) {
            isRebinding_ = false;
            // The bindGrid() call above could not fill the authority boxes, because isRebinding_
            // was still set, so they are filled here.
            showAuthority();
        }
    });
    // Also reached when the step above threw before clearing the flag; left set, it would keep the
    // grid from following the group.
    if (!isAdding_)
        isRebinding_ = false;
    ResizeModule::ResizeForm(this);
}

void frm_SYS_Setup_Tax_Group::unload()
{
    // Runs at most once, and not for a window that never loaded its data.
    if (unloaded_ || !loaded_)
        return;
    unloaded_ = true;
    FormUnload::lastWrites(this, db_, [this](Database& db) {
        // A half-entered member is dropped at closing, unlike in bindGrid(), which tries to save
        // it first.
        if (members_ && members_->isOpen() && members_->editMode() != Recordset::EditMode::None)
            members_->cancelUpdate();
        // Needs the group recordset still open, so it comes before the recordsets are discarded
        // below.
        if (adoPrimaryRS_ && adoPrimaryRS_->isOpen())
            Primary_SUB::SetChecklistFlag(db, *adoPrimaryRS_, QStringLiteral("Tax Groups"), 0);
    });
    // The model and the binder let go of the recordsets before these are discarded.
    model_->setRecordset(nullptr);
    binder_.setRecordset(nullptr);
    for (Recordset* rs : {members_, adoPrimaryRS_})
        FormUnload::discard(rs);
    db_ = nullptr;
}

void frm_SYS_Setup_Tax_Group::closeEvent(QCloseEvent* event)
{
    // A group typed and not stored is asked about first, however the window is closed.
    const auto pending = [this] {
        // A window whose load failed has nothing to store and may close without a question.
        if (!loaded_ || !adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
            return false;
        switch (adoPrimaryRS_->editMode()) {
        case Recordset::EditMode::InProgress: return true;
        // A new record counts as pending only when something other than blanks was typed in either
        // box, so an untouched Add closes without a question.
        case Recordset::EditMode::Add: return !txtFields0->text().trimmed().isEmpty() || !txtFields1->text().trimmed().isEmpty();
        case Recordset::EditMode::None: return false;
        }
        return false;
    };
    const auto store = [this] {
        if (isAdding_)
            save();
        else
            cmdUpdate_Click();
        // Both ways of storing report their own errors and return nothing, so success is read from
        // the recordset: an edit still open means the group was not stored.
        return adoPrimaryRS_->editMode() == Recordset::EditMode::None;
    };
    if (!SaveOnClose::mayClose(this, {pending, {}, store, [] { /* unload drops what is pending */ }})) {
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

bool frm_SYS_Setup_Tax_Group::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the grid while a new group has its ID offers to save the group first.
    if (watched == grdDataGrid && event->type() == QEvent::FocusIn && isAdding_ && !txtFields0->text().trimmed().isEmpty()) {
        // A group that could not be saved is not offered for saving: its empty box is named and takes the focus.
        if (txtFields1->text().trimmed().isEmpty()) {
            // Called for its message only; its result is known to be false here. Returning true
            // below keeps the focus event from the grid, as the focus goes back to the name box.
            CheckEmptyFields();
            txtFields1->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (Messages::show(QStringLiteral("This Request will save the data to the database? Are sure to continue"), windowTitle(),
                           Messages::Icon::None, Messages::Buttons::YesNo, this)
            != Messages::Answer::No)
            QTimer::singleShot(0, this, [this] {
                if (isAdding_)
                    save();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void frm_SYS_Setup_Tax_Group::updateStatus()
{
    // Without a current record the last text stays. With the third of twelve groups current, the
    // line below shows "Record: 3 of 12".
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || adoPrimaryRS_->bof() || adoPrimaryRS_->eof())
        return;
    lblStatus->setText(QStringLiteral("Record: %1 of %2").arg(adoPrimaryRS_->absolutePosition()).arg(adoPrimaryRS_->recordCount()));
}

void frm_SYS_Setup_Tax_Group::SetButtons(bool visible)
{
    // Callers set isAdding_ before calling, as it picks the branch. While adding, Add stays
    // visible under the caption Save; turning it back into Add is left to save() and
    // cmdCancel_Click().
    if (isAdding_) {
        cmdAdd->setText(kSave);
        cmdCancel->setVisible(true);
    } else {
        cmdAdd->setVisible(visible);
        cmdCancel->setVisible(false);
    }
    for (QPushButton* b : {cmdUpdate, cmdDelete, cmdClose, cmdRefresh})
        b->setVisible(visible);
    for (QPushButton* b : {cmdNext, cmdFirst, cmdLast, cmdPrevious})
        b->setEnabled(visible);
    // The header boxes work the other way round from the buttons: they take typing only while a
    // group is being added, and a stored group shows them disabled.
    txtFields0->setEnabled(!visible);
    txtFields1->setEnabled(!visible);
}

bool frm_SYS_Setup_Tax_Group::CheckEmptyFields()
{
    // Text of blanks only counts as empty, so "  " does not pass as an ID or a name.
    if (!txtFields0->text().trimmed().isEmpty() && !txtFields1->text().trimmed().isEmpty())
        return true;
    // The label is found by the object name given in the constructor; renaming it there alone
    // would make this lookup return null.
    Messages::show(findChild<QLabel*>(QStringLiteral("lblLabels(1)"))->text() + QStringLiteral(" must be filled"), QStringLiteral("Error"),
                   Messages::Icon::Critical, Messages::Buttons::Ok, this);
    return false;
}

void frm_SYS_Setup_Tax_Group::unbindGrid()
{
    model_->setRecordset(nullptr);
}

void frm_SYS_Setup_Tax_Group::bindGrid()
{
    // load() creates members_, so before that, or when the load failed early, there is nothing to
    // bind.
    if (!members_)
        return;
    // A pending member change is saved as the grid leaves its group.
    if (members_->isOpen() && members_->editMode() != Recordset::EditMode::None) {
        try {
            members_->update();
        } catch (const DbError&) {
            // A row that cannot be saved is dropped, since the recordset is about to be reopened
            // for another group and could not keep it.
            members_->cancelUpdate();
        }
    }
    const QString group = currentGroupId();
    Recordset::Options o;
    o.source = QStringLiteral("SELECT [SYS TAXGRPD ID], [SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID] FROM [SYS Tax Group Detail] "
                              "WHERE [SYS TAXGRPD Group ID] = ? ORDER BY [SYS TAXGRPD ID]");
    o.params = {group};
    o.updateTable = QStringLiteral("SYS Tax Group Detail");
    // The model is detached while the recordset is reopened under it and attached again once the
    // new rows are there.
    model_->setRecordset(nullptr);
    members_->open(o);
    // Members belong to a saved group.
    model_->setAllowAddNew(!group.isEmpty() && !isAdding_);
    model_->setRecordset(members_);
    // A grid that has the focus has a current cell, so what is typed next lands in it: a group without
    // members offers its new row.
    if (grdDataGrid->hasFocus() && !grdDataGrid->currentIndex().isValid() && model_->rowCount() > 0) {
        // Prefers the cell of the recordset's current row, then the new row. A negative newRow(),
        // when no row can be added, is raised to 0 so the first row is taken.
        const QModelIndex own = model_->currentIndexOf(0);
        grdDataGrid->setCurrentIndex(own.isValid() ? own : model_->index(std::max(model_->newRow(), 0), 0));
    }
    // Rebinding ends any member entry; the flag must be down before showAuthority() will look
    // anything up.
    grdOnAddNew = false;
    showAuthority();
}

void frm_SYS_Setup_Tax_Group::memberWillChange(Recordset::Change change, bool* cancel)
{
    // Only writes are checked; moves, deletes and other changes pass untouched.
    if (change != Recordset::Change::Update && change != Recordset::Change::UpdateBatch)
        return;
    if (!members_->hasCurrent() || members_->editMode() == Recordset::EditMode::None)
        return;
    const QString group = currentGroupId();
    // A row typed in the grid has no group ID yet and takes that of the current group, before the
    // rules are checked and the row is written.
    if (members_->text(kMemberGroup).isEmpty())
        members_->setValue(kMemberGroup, group);
    const QVariant id = members_->value(QStringLiteral("SYS TAXGRPD ID"));
    // A stored row passes its ID along so that the check can tell which row is being changed; a
    // new row has a null ID and passes none, as addMember() does.
    std::optional<qlonglong> own;
    if (!id.isNull())
        own = id.toLongLong();
    std::optional<QString> refusal;
    try {
        refusal = Tax_Module::MemberRefusal(*db_, group, members_->text(kMemberTax), own);
    } catch (const DbError& e) {
        // A check that could not be carried out blocks the write just like a broken rule, and its
        // error text is shown in the same message.
        refusal = e.text();
    }
    if (!refusal)
        return;
    // Typed straight into the cell, the member meets the same rules as one picked from the list.
    *cancel = true;
    Messages::show(*refusal, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok, this);
    // The edit is dropped after the cancelled write has returned, not from inside its own
    // notification. The cellUpdated handler may already have dropped it by then, hence the fresh
    // test of the edit mode.
    QTimer::singleShot(0, this, [this] {
        if (members_ && members_->isOpen() && members_->editMode() != Recordset::EditMode::None) {
            members_->cancelUpdate();
            grdOnAddNew = false;
        }
    });
}

void frm_SYS_Setup_Tax_Group::showAuthority()
{
    // During a rebind the current row is in transit, and a row just started has no authority to
    // look up yet.
    if (isRebinding_ || grdOnAddNew)
        return;
    // Starts as four empty strings, so the boxes are cleared when there is no member, the
    // authority is not found or the query fails. Such a failure shows no message, as this runs on
    // every cell change.
    QStringList values(4);
    try {
        if (members_ && members_->isOpen() && members_->hasCurrent() && adoPrimaryRS_ && !adoPrimaryRS_->bof() && !adoPrimaryRS_->eof()) {
            const QList<QSqlRecord> rows = db_->rows(
                QStringLiteral("SELECT [SYS TAX ID], [SYS TAX Description], [SYS TAX Percent], [SYS TAX Account] FROM [SYS Tax] "
                               "WHERE [SYS TAX ID] = ?"),
                {members_->text(kMemberTax)});
            if (!rows.isEmpty())
                for (int i = 0; i < 4; ++i)
                    values[i] = rows.first().value(i).toString();
        }
    } catch (const DbError&) {
    }
    for (int i = 0; i < 4; ++i)
        txtTax[i]->setText(values[i]);
}

void frm_SYS_Setup_Tax_Group::cmdAdd_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    BusyCursor busy;
    // The same button stores the group once adding has begun.
    if (cmdAdd->text() == kSave) {
        save();
        return;
    }
    guarded([this] {
        isAdding_ = true;
        // Remembers the group to return to if the adding is cancelled; an empty table has no
        // position to remember.
        if (!adoPrimaryRS_->bof() && !adoPrimaryRS_->eof())
            savedBookmark_ = adoPrimaryRS_->bookmark();
        // Stays set for the whole time of adding, until save() or cmdCancel_Click() ends it.
        isRebinding_ = true;
        cmdLookup->setEnabled(false);
        for (QLineEdit* t : txtTax)
            t->clear();
        // Members can only be added to a saved group.
        model_->setRecordset(nullptr);
        adoPrimaryRS_->addNew();
        // Written after addNew(), so that a status set by a move during that call does not replace
        // it.
        lblStatus->setText(QStringLiteral("Add record"));
        SetButtons(false);
    });
    // Typing goes on in the new group's boxes, not on Add (now Save), which the keys after it would press.
    if (isAdding_)
        TabOrder::focusWhereTypingBegins(this);
}

void frm_SYS_Setup_Tax_Group::save()
{
    if (!CheckEmptyFields())
        return;
    // Taken before the requery, which moves the recordset and with it the contents of the bound
    // box.
    const QString id = txtFields0->text();
    try {
        adoPrimaryRS_->update();
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::UniqueViolation) {
            Messages::show(QStringLiteral("Group with that name already exists, enter different name!"), QStringLiteral("Information!"),
                           Messages::Icon::None, Messages::Buttons::Ok, this);
            // isAdding_ is still true on this path, so the new record stays open; only the ID is
            // cleared, and the name can be kept for the next try.
            txtFields0->setFocus();
            txtFields0->clear();
        } else {
            Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
        }
        return;
    }
    isAdding_ = false;
    guarded([&] {
        // The group's place in the ID order is known only after reading again, so it is then
        // looked up by its key; if it is not found, the last group becomes current. isRebinding_
        // is still set, which leaves the grid to the single bindGrid() call below.
        adoPrimaryRS_->requery();
        if (!HandBack::moveToKey(*adoPrimaryRS_, kGroupId, id))
            adoPrimaryRS_->moveLast();
    });
    isRebinding_ = false;
    bindGrid();
    cmdAdd->setText(kAdd);
    cmdLookup->setEnabled(true);
    SetButtons(true);
}

void frm_SYS_Setup_Tax_Group::cmdCancel_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    BusyCursor busy;
    // Cleared before SetButtons(), which would otherwise keep the window in its adding state.
    isAdding_ = false;
    SetButtons(true);
    cmdAdd->setText(kAdd);
    cmdCancel->setVisible(false);
    cmdLookup->setEnabled(true);
    try {
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->cancelUpdate();
        isRebinding_ = false;
        // Returns to the group left by Add, or to the first one when the bookmark is not valid or
        // no longer found. With no groups there is nowhere to move.
        if (adoPrimaryRS_->recordCount() > 0 && !(savedBookmark_.isValid() && adoPrimaryRS_->moveToBookmark(savedBookmark_)))
            adoPrimaryRS_->moveFirst();
    } catch (const DbError&) {
    }
    isRebinding_ = false;
    // Needed even after a move has rebound the grid, because with no groups or a failed cancel no
    // such move takes place.
    bindGrid();
    updateStatus();
}

void frm_SYS_Setup_Tax_Group::cmdUpdate_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    guarded([this] {
        // The group is written before its members; if it fails, guarded() shows the error and the
        // member row stays pending.
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->update();
        if (members_->isOpen() && members_->editMode() != Recordset::EditMode::None)
            members_->update();
        isAdding_ = false;
        SetButtons(true);
    });
}

void frm_SYS_Setup_Tax_Group::cmdDelete_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || isAdding_)
        return;
    Recordset& rs = *adoPrimaryRS_;
    if (rs.recordCount() <= 0 || !rs.hasCurrent())
        return;
    // Positions count from 1. The number is kept because the requery after the deletion loses the
    // place.
    const int position = rs.absolutePosition();
    if (position == 1) {
        Messages::show(QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled"),
                       QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    guarded([&] {
        // Pending changes are written before the question, so answering No leaves them stored.
        if (rs.editMode() != Recordset::EditMode::None)
            rs.update();
        if (members_->isOpen() && members_->editMode() != Recordset::EditMode::None)
            members_->update();
        if (Messages::show(QStringLiteral("Are you sure that you want delete current Tax Group?"), QString(), Messages::Icon::None,
                           Messages::Buttons::YesNo, this)
            != Messages::Answer::Yes)
            return;
        BusyCursor busy;
        // The group and its members go together, or neither does.
        Tax_Module::DeleteGroup(*db_, rs.text(kGroupId));
        isRebinding_ = true;
        rs.requery();
        // The group before the deleted one becomes current.
        for (int i = 1; i < position - 1 && !rs.eof(); ++i)
            rs.moveNext();
        if (rs.eof() && rs.recordCount() > 0)
            rs.moveLast();
        isRebinding_ = false;
        bindGrid();
        updateStatus();
    });
    // Covers a throw between setting and clearing the flag inside the step.
    isRebinding_ = false;
}

void frm_SYS_Setup_Tax_Group::cmdRefresh_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || isAdding_)
        return;
    // The grid lets go first, so it does not follow the writes and the requery.
    unbindGrid();
    guarded([this] {
        // If either write fails, the requery is skipped, and bindGrid() below tries a still
        // pending member once more before dropping it.
        if (members_->isOpen() && members_->editMode() != Recordset::EditMode::None)
            members_->update();
        if (adoPrimaryRS_->editMode() != Recordset::EditMode::None)
            adoPrimaryRS_->update();
        isRebinding_ = true;
        adoPrimaryRS_->requery();
    });
    isRebinding_ = false;
    bindGrid();
    updateStatus();
}

void frm_SYS_Setup_Tax_Group::cmdClose_Click()
{
    close();
}

void frm_SYS_Setup_Tax_Group::navigate(NavigationKeys::Move m)
{
    // Only moves the recordset; the moveComplete handler then updates the status line and the
    // member grid, so the four buttons need nothing more.
    if (adoPrimaryRS_ && adoPrimaryRS_->isOpen())
        guarded([this, m] { NavigationKeys::move(*adoPrimaryRS_, m); });
}

void frm_SYS_Setup_Tax_Group::cmdFirst_Click()
{
    navigate(NavigationKeys::Move::First);
}
void frm_SYS_Setup_Tax_Group::cmdPrevious_Click()
{
    navigate(NavigationKeys::Move::Previous);
}
void frm_SYS_Setup_Tax_Group::cmdNext_Click()
{
    navigate(NavigationKeys::Move::Next);
}
void frm_SYS_Setup_Tax_Group::cmdLast_Click()
{
    navigate(NavigationKeys::Move::Last);
}

void frm_SYS_Setup_Tax_Group::cmdLookup_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || isAdding_)
        return;
    PickListConfig c = SetupPickList::list(QStringLiteral("Lookup - Tax"), QStringLiteral("SYS Tax Group"),
                                           QStringLiteral("SELECT [SYS TAXGRP ID] FROM [SYS Tax Group]"), kGroupId,
                                           {pickColumn(QString(), kGroupId)}, QStringLiteral("tax group"));
    c.orderListBySearch = true;
    const std::optional<PickRow> row = SetupPickList::pick(this, c);
    // As with the arrow buttons, the move itself refreshes the window. A closed list without a
    // choice leaves the current group as it is.
    if (row)
        guarded([&] { HandBack::moveToKey(*adoPrimaryRS_, kGroupId, row->value(kGroupId)); });
}

void frm_SYS_Setup_Tax_Group::grdDataGrid_ButtonClick(int row)
{
    if (isAdding_ || currentGroupId().isEmpty())
        return;
    const PickListConfig c = SetupPickList::list(
        QStringLiteral("Lookup - Tax Authorities"), QStringLiteral("SYS Tax"),
        QStringLiteral("SELECT [SYS TAX ID], [SYS TAX Description],[SYS TAX Percent] FROM [SYS Tax] ORDER BY [SYS TAX ID] "),
        QStringLiteral("SYS TAX ID"),
        {pickColumn(QStringLiteral("Tax ID"), QStringLiteral("SYS TAX ID")),
         pickColumn(QStringLiteral("Tax Description"), QStringLiteral("SYS TAX Description")),
         pickColumn(QStringLiteral("Percentage"), QStringLiteral("SYS TAX Percent"))},
        QStringLiteral("tax"));
    // Read before the list opens, so the answer reflects the row the button was pressed on and not
    // what happens to the grid meanwhile.
    const bool onNewRow = model_->isNewRow(row) || grdOnAddNew;
    const std::optional<PickRow> chosen = SetupPickList::pick(this, c);
    // Only a row started as a new member takes the choice; an existing member stays as it is.
    if (!chosen || !onNewRow)
        return;
    // addMember() writes a row of its own. The one started in the grid has to go first, or
    // bindGrid() would try to save it as a second member.
    if (members_->isOpen() && members_->editMode() == Recordset::EditMode::Add)
        members_->cancelUpdate();
    grdOnAddNew = false;
    addMember(chosen->value(QStringLiteral("SYS TAX ID")).toString());
}

bool frm_SYS_Setup_Tax_Group::addMember(const QString& taxId)
{
    const QString group = currentGroupId();
    if (group.isEmpty() || !db_)
        return false;
    try {
        // The same rules as for a typed member, checked here directly because AddMember() is not a
        // write through members_ and so does not pass memberWillChange().
        if (const auto refusal = Tax_Module::MemberRefusal(*db_, group, taxId)) {
            Messages::show(*refusal, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok, this);
            return false;
        }
        Tax_Module::AddMember(*db_, group, taxId);
    } catch (const DbError& e) {
        Messages::show(e.text(), {}, Messages::Icon::None, Messages::Buttons::Ok, this);
        return false;
    }
    // Reads the members again, so the new row appears in the grid with the ID it was stored under.
    bindGrid();
    return true;
}

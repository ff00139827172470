// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordForm.h"

#include "common/FormUnload.h"
#include "common/Primary_FunctionForms.h"
#include "common/Primary_SUB.h"
#include "common/SetupControls.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/ResizeModule.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/TallContents.h"
#include "platform/ui/TextLimit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString kAdd = QStringLiteral("&Add");
const QString kCancel = QStringLiteral("&Cancel");
const QString kClose = QStringLiteral("&Close");
// While Add reads "&Cancel", Close gives up its C so that each button keeps a key of its own.
const QString kCloseWhileAdding = QStringLiteral("Cl&ose");

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

RecordForm::RecordForm(Config config, QWidget* parent) : QWidget(parent, Qt::Window), config_(std::move(config))
{
    if (config_.variant == Variant::Extended)
        config_.extendedAdd = true;
    setObjectName(config_.formName);
    setWindowTitle(config_.caption);
    // A fixed border without minimize and maximize buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    binder_.setMaxLengthFromFields(false);
    buildWindow();
    // Tab reads the window as it stands, with the controls a window adds once built.
    TabOrder::followLayout(this);
    // Key preview: the form sees each key before the focused control (see eventFilter).
    qApp->installEventFilter(this);
}

RecordForm::~RecordForm()
{
    qApp->removeEventFilter(this);
    // Emptying the boxes now would run the window's own handlers of their changes, destroyed already.
    binder_.detach();
}

void RecordForm::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    content_ = new QVBoxLayout;
    grid_ = new QGridLayout;
    content_->addLayout(grid_);
    outer->addLayout(content_);
    // On a screen too low for all the boxes they scroll; the buttons and the record bar stay in sight.
    TallContents::scrollWhenTall(this, outer, content_);
    buildBoxes();

    const Variant v = config_.variant;
    picButtons = new QFrame(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* bar = new QHBoxLayout(picButtons);
    bar->setContentsMargins(0, 0, 0, 0);
    if (v != Variant::SingleRecord && v != Variant::Browse) {
        cmdAdd = SetupControls::button(picButtons, QStringLiteral("cmdAdd"), kAdd);
        bar->addWidget(cmdAdd);
        connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    }
    if (v != Variant::Browse) {
        cmdUpdate = SetupControls::button(picButtons, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
        bar->addWidget(cmdUpdate);
        connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    }
    if (v != Variant::SingleRecord && v != Variant::Browse) {
        cmdDelete = SetupControls::button(picButtons, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
        bar->addWidget(cmdDelete);
        connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    }
    cmdRefresh = SetupControls::button(picButtons, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    bar->addWidget(cmdRefresh);
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    cmdClose = SetupControls::button(picButtons, QStringLiteral("cmdClose"), kClose);
    bar->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    outer->addWidget(picButtons);

    if (v == Variant::SingleRecord)
        return;
    picStatBox = new QFrame(this);
    picStatBox->setObjectName(QStringLiteral("picStatBox"));
    picStatBox->setFrameShape(QFrame::StyledPanel);
    auto* stat = new QHBoxLayout(picStatBox);
    stat->setContentsMargins(2, 2, 2, 2);
    const NavigationKeys::Bar nav = NavigationKeys::Bar::build(picStatBox, stat, NavigationKeys::Bar::Look::Arrows);
    cmdFirst = nav.first;
    cmdPrevious = nav.previous;
    lblStatus = nav.status;
    lblStatus->setMinimumWidth(160);
    cmdNext = nav.next;
    cmdLast = nav.last;
    nav.connect(this,
                {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); }, [this] { cmdLast_Click(); }});
    outer->addWidget(picStatBox);
}

void RecordForm::buildBoxes()
{
    int row = 0;
    for (const Box& b : std::as_const(config_.boxes)) {
        auto* label = new QLabel(b.caption, this);
        label->setObjectName(indexed("lblLabels", b.index));
        QWidget* box = nullptr;
        if (b.multiLine) {
            auto* e = new QPlainTextEdit(this);
            e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            e->setTabChangesFocus(true);
            e->setFixedHeight(90);
            box = e;
        } else {
            auto* e = new QLineEdit(this);
            if (b.designMaxLength > 0)
                TextLimit::apply(e, b.designMaxLength);
            e->setMinimumWidth(220);
            box = e;
        }
        box->setObjectName(indexed("txtFields", b.index));
        label->setBuddy(box);
        grid_->addWidget(label, row, 0, b.multiLine ? Qt::AlignTop : Qt::Alignment());
        grid_->addWidget(box, row, 1);
        boxes_[b.index] = box;
        labels_[b.index] = label;
        ++row;
    }
}

int RecordForm::gridRowOf(int index) const
{
    // The box's row as laid out now: rows placed under earlier boxes have moved the later ones down.
    if (QWidget* box = txtFields(index)) {
        const int at = grid_->indexOf(box);
        if (at >= 0) {
            int row, column, rowSpan, columnSpan;
            grid_->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            return row;
        }
    }
    int row = 0;
    for (const Box& b : std::as_const(config_.boxes)) {
        if (b.index == index)
            break;
        ++row;
    }
    return row;
}

void RecordForm::placeBeside(int index, QWidget* widget)
{
    const int row = gridRowOf(index);
    widget->setParent(this);
    grid_->addWidget(widget, row, 2);
}

void RecordForm::placeUnder(int index, QWidget* widget)
{
    const int row = gridRowOf(index);
    // Rows of boxes below move one down.
    QList<std::tuple<QLayoutItem*, int, int, int, int>> moved;
    for (int i = grid_->count() - 1; i >= 0; --i) {
        int r, c, rs, cs;
        grid_->getItemPosition(i, &r, &c, &rs, &cs);
        if (r > row)
            moved.append({grid_->takeAt(i), r + 1, c, rs, cs});
    }
    for (const auto& [item, r, c, rs, cs] : moved)
        grid_->addItem(item, r, c, rs, cs);
    widget->setParent(this);
    grid_->addWidget(widget, row + 1, 1);
}

void RecordForm::moveRowsRight(int firstRow, int lastRow, int atRow)
{
    // The rows keep their columns' roles (label, box, what stands beside) four columns to the right; the
    // fourth is a gap. The rows below them on the left move up into the room they leave.
    const int taken = lastRow - firstRow + 1;
    QList<std::tuple<QLayoutItem*, int, int, int, int>> moved;
    for (int i = grid_->count() - 1; i >= 0; --i) {
        int r, c, rs, cs;
        grid_->getItemPosition(i, &r, &c, &rs, &cs);
        if (c >= 3 || r < firstRow)
            continue;
        if (r <= lastRow)
            moved.append({grid_->takeAt(i), r - firstRow + atRow, c + 4, rs, cs});
        else
            moved.append({grid_->takeAt(i), r - taken, c, rs, cs});
    }
    for (const auto& [item, r, c, rs, cs] : moved)
        grid_->addItem(item, r, c, rs, cs);
    grid_->setColumnMinimumWidth(3, 16);
}

QWidget* RecordForm::txtFields(int index) const
{
    const auto it = boxes_.find(index);
    return it == boxes_.end() ? nullptr : it->second.data();
}

QLabel* RecordForm::lblLabels(int index) const
{
    const auto it = labels_.find(index);
    return it == labels_.end() ? nullptr : it->second.data();
}

QString RecordForm::boxText(int index) const
{
    QWidget* w = txtFields(index);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    return {};
}

void RecordForm::setBoxText(int index, const QString& text)
{
    QWidget* w = txtFields(index);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(text);
}

Database& RecordForm::connection() const
{
    if (!db_)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("No company is open."));
    return *db_;
}

bool RecordForm::extendedAdd() const
{
    return config_.extendedAdd;
}

bool RecordForm::testsKeyBox() const
{
    return config_.variant != Variant::Browse && config_.navigationTestsKey && txtFields(0) != nullptr;
}

bool RecordForm::keyBoxBlank() const
{
    return boxText(0).trimmed().isEmpty();
}

void RecordForm::showError(const QString& text)
{
    Messages::show(text, {}, Messages::Icon::None, Messages::Buttons::Ok, this);
}

// A handler without a trap of its own: a database error shows its text and ends the handler; the window
// stays as the failed step left it.
template <class F> void RecordForm::guarded(F&& step)
{
    try {
        step();
    } catch (const DbError& e) {
        showError(e.text());
    }
}

void RecordForm::updateStatus()
{
    if (!lblStatus || !adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    lblStatus->setText(NavigationKeys::statusText(adoPrimaryRS_->absolutePosition(), adoPrimaryRS_->recordCount()));
}

void RecordForm::setNavigationEnabled(bool enabled)
{
    for (QPushButton* b : {cmdNext, cmdLast, cmdPrevious, cmdFirst})
        if (b)
            b->setEnabled(enabled);
}

void RecordForm::restoreBrowseButtons()
{
    if (cmdAdd)
        cmdAdd->setText(kAdd);
    if (cmdClose)
        cmdClose->setText(kClose);
    if (cmdUpdate)
        cmdUpdate->setEnabled(true);
    if (config_.updateEnablesDeleteRefresh) {
        if (cmdDelete)
            cmdDelete->setEnabled(true);
        cmdRefresh->setEnabled(true);
    }
    if (extendedAdd()) {
        if (cmdDelete)
            cmdDelete->setVisible(true);
        cmdRefresh->setVisible(true);
        setNavigationEnabled(true);
    }
}

// ---- Form_Load and Form_Unload

void RecordForm::Show()
{
    ensureLoaded();
    Forms::showForm(this);
}

void RecordForm::ensureLoaded()
{
    if (!loaded_)
        load();
}

void RecordForm::setVisible(bool visible)
{
    // Form_Load runs before the window first appears, as a first Show loads a form.
    const bool first = visible && !loaded_;
    if (first)
        load();
    QWidget::setVisible(visible);
    // The window opens where typing begins, not on a list button beside a box that only it fills.
    if (first)
        TabOrder::focusWhereTypingBegins(this);
}

void RecordForm::openSource()
{
    Recordset::Options o;
    o.source = config_.source;
    o.updateTable = config_.updateTable;
    o.keyFields = config_.keyFields;
    o.lock = config_.lock;
    // Thousands of customers or items: a record's fields are read when it is shown.
    o.pageSize = Recordset::kWindowPageSize;
    adoPrimaryRS_->open(o);
}

void RecordForm::openRecordset(const Recordset::Options& options)
{
    adoPrimaryRS_->open(options);
    binder_.setRecordset(adoPrimaryRS_);
    updateStatus();
}

void RecordForm::applyColumnLength(int index)
{
    auto* e = qobject_cast<QLineEdit*>(txtFields(index));
    if (!e || !adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    const QString field = binder_.fieldOf(e);
    const int i = adoPrimaryRS_->fieldIndex(field);
    if (i < 0)
        return;
    // Long text and dates keep the box's own limit; so do columns without a declared size.
    const ColumnInfo& c = adoPrimaryRS_->field(i);
    if (c.kind == ColumnInfo::Kind::Text && c.definedSize > 0)
        TextLimit::apply(e, c.definedSize);
}

void RecordForm::bindBoxes()
{
    for (const Box& b : std::as_const(config_.boxes)) {
        QWidget* w = txtFields(b.index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            binder_.bind(e, b.field, b.format);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            binder_.bind(e, b.field);
    }
    binder_.setRecordset(adoPrimaryRS_);
    if (config_.maxLengthFromColumns)
        for (const Box& b : std::as_const(config_.boxes))
            applyColumnLength(b.index);
}

void RecordForm::load()
{
    loaded_ = true;
    try {
        db_ = &CompanyDb::db();
        adoPrimaryRS_ = new Recordset(*db_, this);
        adoPrimaryRS_->setObjectName(QStringLiteral("adoPrimaryRS"));
        connect(adoPrimaryRS_, &Recordset::moveComplete, this, &RecordForm::updateStatus);
        connect(adoPrimaryRS_, &Recordset::willChangeRecord, this,
                [this](Recordset::Change change, bool* cancel) { willChangeRecord(change, cancel); });
        beforeOpen();
        openSource();
        updateStatus();
        if (config_.emptyListLocksButtons && adoPrimaryRS_->recordCount() == 0) {
            for (QPushButton* b : {cmdUpdate, cmdDelete, cmdRefresh})
                if (b)
                    b->setEnabled(false);
            setNavigationEnabled(false);
        }
        bindBoxes();
        afterBind();
        const QString note = std::exchange(openingNote_, QString());
        if (!config_.displayName.isEmpty() && Primary_Function::CheckEmptyRecordset(*adoPrimaryRS_, this, config_.displayName, note)) {
            if (config_.variant == Variant::SingleRecord)
                adoPrimaryRS_->addNew(); // the settings row is made by the first Update
            else
                cmdAdd_Click();
        } else if (!note.isEmpty()) {
            // In the window itself: a box would take the keys typed for the window as it opens.
            Messages::sayInWindow(note, QStringLiteral("Information"), this);
        }
        afterLoad();
        // What the window set while it loaded (a list filled after the boxes showed the row takes its
        // first entry when it lacks the stored value) is not the user's change: the row stays as stored,
        // shown as stored, and closing asks nothing.
        if (adoPrimaryRS_->isOpen() && adoPrimaryRS_->editMode() == Recordset::EditMode::InProgress)
            adoPrimaryRS_->cancelUpdate();
    } catch (const DbError& e) {
        // The window stays open with what was done.
        showError(e.text());
    }
    if (config_.resizeOnLoad)
        ResizeModule::ResizeForm(this);
}

void RecordForm::unload()
{
    if (unloaded_ || !loaded_)
        return;
    unloaded_ = true;
    FormUnload::lastWrites(this, db_, [this](Database& db) {
        unloading();
        if (adoPrimaryRS_ && adoPrimaryRS_->isOpen() && !config_.checklistColumn.isEmpty()
            && (config_.variant == Variant::Full || config_.variant == Variant::SingleRecord))
            Primary_SUB::SetChecklistFlag(db, *adoPrimaryRS_, config_.checklistColumn, 0);
    });
    binder_.setRecordset(nullptr);
    FormUnload::discard(adoPrimaryRS_);
    db_ = nullptr;
}

bool RecordForm::hasPendingChanges() const
{
    if (!loaded_ || unloaded_ || changesDiscarded_ || !adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return false;
    // Text a box holds that is no value of its field is typing all the same: Update names it.
    if (!binder_.invalidBoxes().isEmpty())
        return true;
    switch (adoPrimaryRS_->editMode()) {
    case Recordset::EditMode::InProgress: return true;
    case Recordset::EditMode::Add:
        // A new row nobody typed into is nothing to save.
        for (const Box& b : std::as_const(config_.boxes))
            if (!boxText(b.index).trimmed().isEmpty())
                return true;
        return false;
    case Recordset::EditMode::None:
        // Typed while there is no row at all: Add would take it into a new one.
        if (adoPrimaryRS_->bof() && adoPrimaryRS_->eof())
            for (const Box& b : std::as_const(config_.boxes))
                if (!boxText(b.index).trimmed().isEmpty())
                    return true;
        break;
    }
    return false;
}

bool RecordForm::saveAsUpdate()
{
    // As the user's Update: the button runs the window's own save, with its checks, where the window
    // gave it one.
    // Typed while there was no row: Add takes it into a new one, for Update to store.
    if (adoPrimaryRS_ && adoPrimaryRS_->isOpen() && adoPrimaryRS_->editMode() == Recordset::EditMode::None && adoPrimaryRS_->bof()
        && adoPrimaryRS_->eof() && cmdAdd && cmdAdd->text() == kAdd)
        cmdAdd_Click();
    if (!cmdUpdate || !cmdUpdate->isEnabled())
        return false;
    cmdUpdate->click();
    // Update has said why when the row is still pending.
    return !adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || adoPrimaryRS_->editMode() == Recordset::EditMode::None;
}

void RecordForm::closeEvent(QCloseEvent* event)
{
    const bool mayClose = SaveOnClose::mayClose(
        this, {[this] { return hasPendingChanges(); }, {}, [this] { return saveAsUpdate(); }, [] { /* unload drops what is pending */ }});
    if (!mayClose) {
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

// ---- Keyboard

bool RecordForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only keys are looked at: the other events reach objects half destroyed too, which no cast may read.
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyRelease && type != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w)))
        return false;
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
        // A new key is on its way in this window. A key answering the question the last one asked is
        // not: that one still travels up to the parents once the question is gone.
        lastKey_ = nullptr;
        return false;
    }
    // A key the focused control leaves travels up to its parents: the form has handled it already.
    if (event == lastKey_)
        return false;
    lastKey_ = event;
    auto* key = static_cast<QKeyEvent*>(event);
    const QPointer<RecordForm> alive(this);
    const int code = key->key();
    const bool moves = NavigationKeys::moveFor(code, Qt::NoModifier).has_value() && NavigationKeys::movesRecordsFrom(w);
    const bool wasAdding = isAdding_;
    Form_KeyDown(code, key->modifiers());
    // A grid would move once more on the same key: there the form's move is the only one.
    return alive && moves && !wasAdding && config_.variant != Variant::SingleRecord && qobject_cast<QAbstractItemView*>(w);
}

void RecordForm::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!loaded_)
        return;
    if (isAdding_) {
        // The keys are off while a record is added, but Esc over what was typed is a way of closing
        // like any other: it asks about it.
        if (key == Qt::Key_Escape && hasPendingChanges())
            cmdClose_Click();
        return;
    }
    if (config_.variant == Variant::SingleRecord) {
        if (key == Qt::Key_Escape)
            cmdClose_Click();
        return;
    }
    NavigationKeys::windowKey(key, modifiers, focusWidget(), [this] { cmdClose_Click(); },
                              {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); },
                               [this] { cmdLast_Click(); }});
}

// ---- Buttons

void RecordForm::cmdAdd_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || !cmdAdd)
        return;
    Recordset& rs = *adoPrimaryRS_;
    try {
        if (cmdAdd->text() == kAdd) {
            // What was typed before Add is never dropped without a word: an edited row is saved or
            // dropped as the user answers, and text typed while there was no row goes into the new one.
            std::map<int, QString> typed;
            if (rs.bof() && rs.eof()) {
                for (const Box& b : std::as_const(config_.boxes))
                    if (!boxText(b.index).isEmpty())
                        typed[b.index] = boxText(b.index);
            } else if (hasPendingChanges()
                       && !SaveOnClose::mayClose(
                           this, {[] { return true; }, {}, [this] { return saveAsUpdate(); }, [&rs] { rs.cancelUpdate(); }})) {
                return;
            }
            if (!(rs.bof() && rs.eof()))
                savedBookmark_ = rs.bookmark();
            rs.addNew();
            for (const auto& [index, text] : typed)
                setBoxText(index, text);
            lblStatus->setText(QStringLiteral("Add record"));
            isAdding_ = true;
            binder_.setReadOnly(txtFields(0), false);
            if (config_.focusKeyOnAdd && txtFields(0))
                txtFields(0)->setFocus();
        } else {
            isAdding_ = false;
            if (rs.recordCount() > 0 && rs.editMode() != Recordset::EditMode::None)
                rs.cancelUpdate();
            if (rs.recordCount() > 0 && !(savedBookmark_.isValid() && rs.moveToBookmark(savedBookmark_)))
                rs.moveLast();
        }
    } catch (const DbError& e) {
        showError(e.text());
        return;
    }
    cmdAdd->setText(isAdding_ ? kCancel : kAdd);
    cmdClose->setText(isAdding_ ? kCloseWhileAdding : kClose);
    cmdUpdate->setEnabled(true);
    if (extendedAdd()) {
        cmdDelete->setVisible(!isAdding_);
        cmdRefresh->setVisible(!isAdding_);
        setNavigationEnabled(!isAdding_);
    } else {
        cmdDelete->setEnabled(!isAdding_);
        cmdRefresh->setEnabled(!isAdding_);
    }
    if (config_.emptyListLocksButtons && !isAdding_ && rs.recordCount() == 0) {
        cmdUpdate->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdRefresh->setEnabled(false);
        setNavigationEnabled(false);
    } else if (config_.emptyListLocksButtons && !isAdding_) {
        cmdDelete->setEnabled(true);
        cmdRefresh->setEnabled(true);
    }
    afterAddToggle();
    // Typing goes on in the new record's boxes, not on Add (now Cancel), which a space would press.
    if (isAdding_ && !config_.focusKeyOnAdd)
        TabOrder::focusWhereTypingBegins(this);
}

void RecordForm::cmdUpdate_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    // A box holding no value it can take is named and nothing is saved, also when nothing else changed.
    if (binder_.refuseInvalid())
        return;
    Recordset& rs = *adoPrimaryRS_;
    // A settings row has no key box to test.
    const bool single = config_.variant == Variant::SingleRecord;
    if (!single && txtFields(0) && keyBoxBlank()) {
        Messages::show(QStringLiteral("Cannot insert empty row / fill some data!!!"), QStringLiteral("WENDREL Team Information!"),
                       Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    // An empty list with no entry begun has nothing to update: the user is told to begin one, and what
    // was typed stays for it (Add takes it).
    if (rs.editMode() == Recordset::EditMode::None && rs.bof() && rs.eof()) {
        Messages::show(kNothingToUpdate, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok, this);
        return;
    }
    try {
        rs.update();
        if (config_.variant == Variant::SingleRecord) {
            rs.requery();
        } else if (isAdding_) {
            // The new row is taken to be the last of the source's order.
            rs.requery();
            rs.moveLast();
            isAdding_ = false;
        } else {
            // The window shows the row as stored now, with what another workstation changed in it.
            rereadCurrentRow();
        }
    } catch (const DbError& e) {
        // Said once the caller's transaction has ended (it sees the error), never inside it.
        if (connection().transactionDepth() > 0)
            throw;
        answerStoreRefusal(e);
        return;
    }
    restoreBrowseButtons();
    afterSave();
}

void RecordForm::answerStoreRefusal(const DbError& e)
{
    if (e.kind() == DbError::Kind::Conflict) {
        offerReload(e);
        return;
    }
    if (e.kind() == DbError::Kind::UniqueViolation && !config_.duplicateMessage.isEmpty()) {
        Messages::show(config_.duplicateMessage, config_.duplicateTitle, Messages::Icon::None, Messages::Buttons::Ok, this);
        if (QWidget* key = txtFields(0)) {
            key->setFocus();
            setBoxText(0, QString());
        }
        return;
    }
    showError(e.text());
}

void RecordForm::cmdDelete_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    Recordset& rs = *adoPrimaryRS_;
    if (!config_.deleteQuestion.text.isEmpty()
        && Messages::show(config_.deleteQuestion.text, config_.deleteQuestion.title, Messages::Icon::None, Messages::Buttons::YesNo, this)
               != Messages::Answer::Yes)
        return;
    try {
        if (rs.recordCount() == 0)
            return;
        if (rs.editMode() != Recordset::EditMode::None) {
            Messages::show(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."),
                           Messages::Icon::Critical, Messages::Buttons::Ok, this);
            return;
        }
        rs.deleteCurrent();
        rs.moveNext();
        if (rs.recordCount() == 0) {
            cmdUpdate->setEnabled(false);
            cmdDelete->setEnabled(false);
            cmdRefresh->setEnabled(false);
            if (config_.emptiedListDisablesNavigation)
                setNavigationEnabled(false);
            rs.requery();
            return;
        }
        if (rs.eof())
            rs.moveLast();
        if (!rs.bof() && !rs.eof())
            savedBookmark_ = rs.bookmark();
    } catch (const DbError& e) {
        if (!config_.deleteErrorPrefix.isEmpty())
            Messages::show(config_.deleteErrorPrefix + e.text(), {}, Messages::Icon::Critical, Messages::Buttons::Ok, this);
        else
            showError(e.text());
    }
}

void RecordForm::rereadSource()
{
    adoPrimaryRS_->requery();
}

void RecordForm::rereadCurrentRow()
{
    Recordset& rs = *adoPrimaryRS_;
    if (!rs.hasCurrent() || rs.editMode() != Recordset::EditMode::None)
        return;
    try {
        rs.resync();
    } catch (const DbError&) {
        // Deleted meanwhile, or a source without a key: the next Refresh shows it as it is.
    }
}

bool RecordForm::askToReload(const DbError& e, QWidget* parent)
{
    const QString question = e.text() + QStringLiteral("\n\n") + kChangedElsewhere;
    return Messages::show(question, QStringLiteral("Warning"), Messages::Icon::Warning, Messages::Buttons::YesNo, parent)
           == Messages::Answer::Yes;
}

bool RecordForm::offerReload(const DbError& e)
{
    if (!askToReload(e, this))
        return false; // what was typed stays in the window, unsaved
    Recordset& rs = *adoPrimaryRS_;
    guarded([&] {
        const Recordset::Bookmark b = rs.bookmark();
        if (rs.editMode() == Recordset::EditMode::InProgress)
            rs.cancelUpdate();
        rereadSource();
        if (!(b.isValid() && rs.moveToBookmark(b)) && rs.recordCount() > 0)
            rs.moveFirst();
    });
    updateStatus();
    return true;
}

void RecordForm::cmdRefresh_Click()
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen())
        return;
    Recordset& rs = *adoPrimaryRS_;
    if (rs.editMode() == Recordset::EditMode::InProgress && hasPendingChanges()
        && Messages::show(kRefreshDrops, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo, this)
               != Messages::Answer::Yes)
        return;
    guarded([&] {
        if (config_.variant == Variant::Browse) {
            rs.requery();
            return;
        }
        if (config_.variant == Variant::SingleRecord) {
            if (rs.editMode() == Recordset::EditMode::InProgress)
                rs.cancelUpdate();
            if (rs.editMode() == Recordset::EditMode::None)
                rs.requery();
            return;
        }
        if (rs.editMode() == Recordset::EditMode::InProgress)
            rs.cancelUpdate();
        // A pending new row is left alone (reading again would save it).
        if (rs.editMode() == Recordset::EditMode::Add)
            return;
        if (!rs.bof() && !rs.eof()) {
            savedBookmark_ = rs.bookmark();
            rereadSource();
            rs.moveToBookmark(savedBookmark_);
        }
    });
}

void RecordForm::showStored()
{
    if (!loaded_ || unloaded_ || isAdding_ || hasPendingChanges() || !adoPrimaryRS_ || !adoPrimaryRS_->isOpen()
        || adoPrimaryRS_->editMode() != Recordset::EditMode::None)
        return;
    cmdRefresh_Click();
}

void RecordForm::cmdClose_Click()
{
    if (beforeCloseClick())
        close();
}

void RecordForm::navigate(NavigationKeys::Move m)
{
    if (!adoPrimaryRS_ || !adoPrimaryRS_->isOpen() || (testsKeyBox() && keyBoxBlank()))
        return;
    guarded([this, m] { NavigationKeys::move(*adoPrimaryRS_, m); });
}

void RecordForm::cmdFirst_Click()
{
    navigate(NavigationKeys::Move::First);
}
void RecordForm::cmdPrevious_Click()
{
    navigate(NavigationKeys::Move::Previous);
}
void RecordForm::cmdNext_Click()
{
    navigate(NavigationKeys::Move::Next);
}
void RecordForm::cmdLast_Click()
{
    navigate(NavigationKeys::Move::Last);
}

void RecordForm::willChangeRecord(Recordset::Change, bool*)
{
    // Changes are never vetoed here.
}

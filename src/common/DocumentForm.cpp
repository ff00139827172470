// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DocumentForm.h"

#include "common/Primary_FunctionForms.h"
#include "common/Primary_SUB.h"
#include "companydata/DocumentLeases.h"
#include "companydata/ListPlaces.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/StatementWatch.h"
#include "platform/db/Transaction.h"
#include "platform/ui/BoxRefusal.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/FormState.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/NumberInput.h"
#include "platform/ui/ResizeModule.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowPlacement.h"
#include "posting/NumberRetry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// Numbers for the next load of a window that is not open yet, by form name.
QMap<QString, QString>& pendingNumbers()
{
    static QMap<QString, QString> numbers;
    return numbers;
}

} // namespace

// What the lines' parts ask of this window: its flags and the kind's steps.
class DocumentForm::LinesWindow final : public DocumentLines::Window, public LineButtons::Window {
public:
    explicit LinesWindow(DocumentForm& form) : form_(form) {}
    bool linesReady() const override { return form_.ready(); }
    bool linesBinding() const override { return form_.binding_; }
    bool linesAdding() const override { return form_.adding_; }
    bool totalsShowCurrent() const override { return form_.moneyShowsCurrent(); }
    void workOutTotals() override { form_.computeTotals(); }
    void workOutLineTotal(int row) override { form_.computeLineTotal(row); }
    void cellTyped(int row, int column) override { form_.lineCellLeft(row, column); }
    void zeroAmount(const QString& name) override { form_.setMoney(name, Money()); }
    bool storeShowing(const QString& title, Messages::Icon icon, const std::function<void()>& afterWrite) override
    {
        return form_.storeShowing(title, icon, afterWrite);
    }
    bool lineButtonsEnabled() const override { return form_.ready() && !form_.doc_->currentLocked(); }
    void runButtonSteps(int row, int column) override { form_.lineButton(row, column); }
    bool lineBegun() const override { return form_.newLine_; }
    void storeBegunLine() override { form_.SaveAndRebind(); }
    int currentLine() const override { return form_.doc_->lines().currentRow(); }
    void lineCellUpdated(int row, int column) override { form_.gridCellUpdated(row, column); }

private:
    DocumentForm& form_;
};

DocumentForm::DocumentForm(DocumentConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), repo_(config_.tables), linesWindow_(std::make_unique<LinesWindow>(*this)),
      lines_(config_, *linesWindow_), lineButtons_(config_, *linesWindow_), keyFirst_(config_)
{
    setObjectName(config_.formName);
    setWindowTitle(config_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    // Tab reads the window as it stands, with the controls its kind adds once built.
    TabOrder::followLayout(this);
    holdTimer_ = new QTimer(this);
    holdTimer_->setInterval(DocumentLeases::kRenewSeconds * 1000);
    connect(holdTimer_, &QTimer::timeout, this, [this] {
        // Nobody asked for the renewal: a wait of it puts up no notice.
        const StatementWatch::Unshown background;
        if (!ready() || DocumentLeases::mayRenewNow(database()))
            holdShown();
    });
}

void DocumentForm::load()
{
    buildKind();
    leaveBoxBeforeEveryCommand();
    Form_Load();
}

DocumentForm::~DocumentForm()
{
    binder_.setRecordset(nullptr);
}

// ---------------------------------------------------------------- the kind's steps

void DocumentForm::buildKind() {}

void DocumentForm::afterFirstSave(const QVariant&) {}

void DocumentForm::afterUpdate() {}

void DocumentForm::afterMove() {}

void DocumentForm::writeNewDefaults() {}

void DocumentForm::addingShown(bool) {}

bool DocumentForm::beforeFirstSave()
{
    return true;
}

std::optional<QString> DocumentForm::storeRefusal(Database&)
{
    return std::nullopt;
}

bool DocumentForm::totalsBehindLines()
{
    return false;
}

std::optional<QString> DocumentForm::partyGone(Database& db, const QString& column,
                                               const std::function<std::optional<QString>(Database&, const QString&)>& notListed) const
{
    const Recordset* h = adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return std::nullopt;
    const QString id = h->text(column).trimmed();
    if (id.isEmpty())
        return std::nullopt; // the required fields say so
    // A stored document keeps a party that is there: the party's delete is refused while it does.
    if (h->editMode() != Recordset::EditMode::Add && h->value(column) == h->originalValue(column))
        return std::nullopt;
    return notListed(db, id);
}

void DocumentForm::afterLockShown(bool) {}

void DocumentForm::headerBoxLeft(const QString&) {}

void DocumentForm::computeTotals() {}

void DocumentForm::computeLineTotal(int) {}

void DocumentForm::lineCellTyped(int, int) {}
bool DocumentForm::takeTypedItem(int, const QString&)
{
    return false;
}

void DocumentForm::lineCellLeft(int row, int column)
{
    // Only what was typed into the cell: a line stored from another cell, or filled by a pick, passes
    // its first column too.
    if (std::exchange(itemIdTyped_, false) && column == config_.itemIdColumn) {
        itemIdTyped(row, column);
        return;
    }
    lineCellTyped(row, column);
}

void DocumentForm::itemIdTyped(int row, int column)
{
    const QString typed = doc_->linesModel().index(row, column).data(RecordsetModel::ValueRole).toString().trimmed();
    if (typed.isEmpty())
        return;
    QString why;
    try {
        if (takeTypedItem(row, typed))
            return;
    } catch (const DbError& e) {
        why = e.text();
    }
    if (why.isEmpty()) {
        const QString caption = column < config_.lineColumns.size() ? config_.lineColumns[column].column.caption : QString();
        why = QStringLiteral("There is no item \"%1\" in the item list. Type the ID of an item of the list in %2, or choose one "
                             "with the button of its cell.")
                  .arg(typed, caption);
    }
    refuseLineEdit(why);
}

void DocumentForm::lineButton(int, int) {}

void DocumentForm::postShown() {}

void DocumentForm::printShown() {}

bool DocumentForm::comboLeftUnlisted(const QString&)
{
    return false;
}

bool DocumentForm::requiredNow(const QString&)
{
    return true;
}

QString DocumentForm::moneyText(Money amount) const
{
    return amount.toCurrencyString();
}

std::optional<QString> DocumentForm::nextNumber(Database&)
{
    return std::nullopt;
}

bool DocumentForm::deleteStored(Database& db, const QVariant& key, QString*)
{
    return repo_.deleteDocument(db, key);
}

void DocumentForm::windowClosing() {}

std::optional<QVariant> DocumentForm::chooseDocument(const QString&)
{
    return std::nullopt;
}

// ---------------------------------------------------------------- access

bool DocumentForm::ready() const
{
    return doc_ && doc_->isOpen();
}

Recordset* DocumentForm::adoPrimaryRS() const
{
    return ready() ? &doc_->header() : nullptr;
}

Database& DocumentForm::database() const
{
    return doc_ ? doc_->database() : CompanyDb::db();
}

QVariant DocumentForm::currentKey() const
{
    return ready() ? doc_->currentKey() : QVariant();
}

DocumentForm::State DocumentForm::state() const
{
    if (adding_)
        return doc_ && doc_->header().editMode() == Recordset::EditMode::Add ? State::Adding : State::Held;
    if (!ready() || !doc_->hasCurrent())
        return State::PastEnd;
    return doc_->currentLocked() ? State::Locked : State::Browsing;
}

QWidget* DocumentForm::control(const QString& name) const
{
    auto it = controls_.find(name);
    if (it != controls_.end() && it->second)
        return it->second;
    return findChild<QWidget*>(name);
}

QLineEdit* DocumentForm::box(const QString& name) const
{
    return qobject_cast<QLineEdit*>(control(name));
}
QComboBox* DocumentForm::combo(const QString& name) const
{
    return qobject_cast<QComboBox*>(control(name));
}
QCheckBox* DocumentForm::check(const QString& name) const
{
    return qobject_cast<QCheckBox*>(control(name));
}
QPushButton* DocumentForm::button(const QString& name) const
{
    return qobject_cast<QPushButton*>(control(name));
}
QLabel* DocumentForm::label(const QString& name) const
{
    return qobject_cast<QLabel*>(control(name));
}
QGroupBox* DocumentForm::group(const QString& name) const
{
    return qobject_cast<QGroupBox*>(control(name));
}

QString DocumentForm::text(const QString& name) const
{
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    return {};
}

void DocumentForm::setText(const QString& name, const QString& text)
{
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        if (const DocumentConfig::Field* f = fieldDefinition(name); f && f->kind == DocumentConfig::Kind::Money && !showingMoney_)
            writeMoney(name);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setEditText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
    }
}

Money DocumentForm::money(const QString& name) const
{
    return DisplayText::parseAmount(text(name)).value_or(Money());
}

void DocumentForm::setMoney(const QString& name, Money amount)
{
    QLineEdit* e = box(name);
    if (!e)
        return;
    const bool was = showingMoney_;
    showingMoney_ = true;
    e->setText(moneyText(amount));
    showingMoney_ = was;
    // The field receives the amount as shown: to the cent.
    const DocumentConfig::Field* def = fieldDefinition(name);
    if (showingMoney_ || !def || def->field.isEmpty() || !ready() || !doc_->hasCurrent())
        return;
    Recordset& h = doc_->header();
    const Money shown = amount.roundedHalfUp(2);
    // A total past the range is shown as such and never stored: the header keeps its last amount, and
    // posting refuses the lines that made it.
    if (!shown.inRange())
        return;
    if (h.money(def->field) != shown || h.value(def->field).isNull())
        h.setValue(def->field, shown.toVariant());
}

double DocumentForm::number(const QString& name) const
{
    return DisplayText::parseNumber(text(name)).value_or(0.0);
}

bool DocumentForm::holdsRefusedNumber(const QString& name) const
{
    const DocumentConfig::Field* def = fieldDefinition(name);
    QLineEdit* e = box(name);
    if (!def || !e)
        return false;
    if (def->kind == DocumentConfig::Kind::Money)
        return !NumberInput::refusalOf(e).isEmpty();
    return !binder_.refusalOf(e).isEmpty();
}

const DocumentConfig::Field* DocumentForm::fieldDefinition(const QString& control) const
{
    for (const DocumentConfig::Field& f : config_.fields)
        if (f.control == control)
            return &f;
    return nullptr;
}

// ---------------------------------------------------------------- the window

QString DocumentForm::listTable(const DocumentConfig::Field& def)
{
    return def.listTable.isEmpty() ? ListPlaces::tableOf(def.listSql) : def.listTable;
}

void DocumentForm::Form_Load()
{
    BusyCursor busy;
    try {
        doc_ = new DocumentModel(CompanyDb::db(), this);
        lines_.setDocument(doc_);
        keyFirst_.attach(doc_, grdDataGrid);
        OpenDocuments();
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.kind() == DbError::Kind::UniqueViolation
                           ? QStringLiteral("In your database already exist same record or you did try before post this record!!!")
                           : e.text());
        if (config_.loadFailureNamesWindow)
            Messages::show(config_.formName);
        return;
    }
    if (Primary_Function::CheckEmptyRecordset(doc_->header(), this, config_.emptyName)) {
        busy.restore();
        cmdAdd_Click();
    } else {
        binding_ = false;
        pendingDocNumber_ = pendingNumbers().take(config_.formName);
        applyPending();
        onMoved();
    }
    ResizeModule::ResizeForm(this);
    if (config_.documentFrame)
        cmdSmallBig_Click();
    // Typing goes into the document's first box that takes it (or that its lookup fills: F4 opens it,
    // though Tab passes such a read-only box by).
    if (!focusWidget() || !qobject_cast<QLineEdit*>(focusWidget()))
        if (QWidget* first = firstBox())
            first->setFocus(Qt::OtherFocusReason);
}

QWidget* DocumentForm::firstBox() const
{
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        auto* box = qobject_cast<QLineEdit*>(w);
        if (!box || !isAncestorOf(box) || !box->isVisibleTo(this) || !box->isEnabled() || box->focusPolicy() == Qt::NoFocus)
            continue;
        const DocumentConfig::Field* def = fieldDefinition(box->objectName());
        if (!box->isReadOnly() || (def && !def->button.isEmpty()))
            return box;
    }
    return nullptr;
}

bool DocumentForm::takesFocus(const QWidget* w) const
{
    return w && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void DocumentForm::OpenDocuments()
{
    binding_ = true;
    Recordset::Options header;
    QStringList columns;
    for (const QString& column : config_.headerColumns)
        columns << QLatin1Char('[') + column + QLatin1Char(']');
    // The version read with the document is what its stores and posts compare.
    const QString version = repo_.versionField();
    if (!columns.isEmpty() && !version.isEmpty() && !config_.headerColumns.contains(version, Qt::CaseInsensitive))
        columns << QLatin1Char('[') + version + QLatin1Char(']');
    const QString read = columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "));
    const QString key = QLatin1Char('[') + config_.tables.key + QLatin1Char(']');
    const QString rows = config_.typeField.isEmpty()
                             ? QStringLiteral("FROM [%1] ORDER BY %2").arg(config_.tables.header, key)
                             : QStringLiteral("FROM [%1] WHERE [%2] = ? ORDER BY %3").arg(config_.tables.header, config_.typeField, key);
    header.source = QStringLiteral("SELECT %1 %2").arg(read, rows);
    // The keys alone, which an index of the kind's documents by number gives without reading the documents.
    header.keySource = QStringLiteral("SELECT %1 %2").arg(key, rows);
    if (!config_.typeField.isEmpty())
        header.params = {config_.typeValue};
    header.updateTable = config_.tables.header;
    header.keyFields = {config_.tables.key};
    // A book's years of documents: the window reads a document's fields when it shows it.
    header.pageSize = Recordset::kWindowPageSize;
    ShapedRecordset::Relation relation{config_.tables.lines, config_.tables.key, config_.tables.lineParent, config_.linesOrderBy};
    // A posted document is locked: shown read-only, and the store refuses to write it even when another
    // workstation posted it meanwhile.
    const DocumentRepository repo = repo_;
    if (!config_.tables.lockField.isEmpty()) {
        doc_->setLockTest([repo](Database& db, const QVariant& key) { return repo.isLockedHolding(db, key); }, config_.lockedMessage);
        doc_->setRowLocked([field = config_.tables.lockField](const Recordset& h) { return h.flag(field); });
    }
    doc_->setStoreRefusal([this](Database& db) { return storeRefusal(db); });
    if (!version.isEmpty())
        doc_->setVersioning(version, [repo](Database& db, const QVariant& key) { return repo.storedVersionHolding(db, key); });
    connect(doc_, &DocumentModel::documentChanged, this, &DocumentForm::onMoved, Qt::UniqueConnection);
    // The lists are filled before the boxes are bound again (a list opened anew included): a stored value
    // the list lacks stays shown and stored, instead of the list's first item being written over it.
    binder_.setRecordset(nullptr);
    doc_->open(header, relation);
    LoadCombos();
    binder_.setRecordset(&doc_->header());
    for (const DocumentConfig::Field& def : config_.fields) {
        if (def.field.isEmpty() || def.kind == DocumentConfig::Kind::Money)
            continue;
        QWidget* w = control(def.control);
        if (auto* c = qobject_cast<QCheckBox*>(w))
            binder_.bind(c, def.field);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            binder_.bind(c, def.field);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            binder_.bind(e, def.field,
                         def.kind == DocumentConfig::Kind::Percent && def.decimals >= 0 ? DisplayFormat::number(def.decimals)
                         : def.kind != DocumentConfig::Kind::Date                       ? DisplayFormat()
                         : def.datePattern.isEmpty()                                    ? DisplayFormat::shortDate()
                                                                                        : DisplayFormat::date(def.datePattern));
            binder_.setMaxLength(e, def.maxLength);
            if (def.kind == DocumentConfig::Kind::Percent)
                binder_.setLimits(e, FieldBinder::percentRate());
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            binder_.bind(p, def.field);
        }
        if (def.readOnly)
            binder_.setReadOnly(w, true);
    }
    connect(&doc_->header(), &Recordset::moveComplete, this, &DocumentForm::showMoney, Qt::UniqueConnection);
    buildGrid();
    binding_ = false;
}

void DocumentForm::LoadCombos()
{
    for (const DocumentConfig::Field& def : config_.fields) {
        if (def.kind != DocumentConfig::Kind::Combo)
            continue;
        if (!def.listSql.isEmpty()) {
            Primary_Function::FillComboFromSql(combo(def.control), captionLabel(def), def.listSql);
        } else if (!def.listItems.isEmpty()) {
            QComboBox* c = combo(def.control);
            const QString shown = c->currentText();
            c->clear();
            c->addItems(def.listItems);
            c->setEditText(shown);
        }
    }
}

// ---------------------------------------------------------------- moving

void DocumentForm::onMoved()
{
    dateTyped_ = false;
    if (!ready())
        return;
    if (doc_->hasCurrent() && doc_->header().editMode() != Recordset::EditMode::Add)
        SetPostedLock(!doc_->currentLocked());
    holdShown();
    showWaiting();
    showMoney();
    // Totals left behind their lines (a workstation stopped between storing a line and its totals) are
    // the lines' totals as soon as the document is shown.
    if (!binding_ && totalsBehindLines())
        SumItemTotals();
    updateStatus();
    if (!binding_)
        afterMove();
    emit documentShown();
}

void DocumentForm::updateStatus()
{
    if (adding_ && doc_->header().editMode() == Recordset::EditMode::Add)
        return;
    Recordset& h = doc_->header();
    lblStatus->setText(NavigationKeys::statusText(h.absolutePosition(), h.recordCount()));
}

void DocumentForm::showMoneyText(const QString& name, const QString& text)
{
    const bool was = showingMoney_;
    showingMoney_ = true;
    if (QLineEdit* e = box(name))
        e->setText(text);
    showingMoney_ = was;
}

void DocumentForm::showMoney()
{
    if (!ready())
        return;
    const bool was = showingMoney_;
    showingMoney_ = true;
    Recordset& h = doc_->header();
    for (const DocumentConfig::Field& def : config_.fields) {
        if (def.kind != DocumentConfig::Kind::Money || def.field.isEmpty())
            continue;
        QLineEdit* e = box(def.control);
        if (!h.hasCurrent() || h.isCurrentDeleted())
            e->clear();
        else
            e->setText(moneyText(h.money(def.field)));
    }
    moneyShownKey_ = h.hasCurrent() && !h.isCurrentDeleted() ? doc_->currentKey() : QVariant();
    showingMoney_ = was;
}

bool DocumentForm::moneyShowsCurrent() const
{
    return ready() && doc_->hasCurrent() && doc_->currentKey() == moneyShownKey_;
}

void DocumentForm::writeMoney(const QString& name)
{
    const DocumentConfig::Field* def = fieldDefinition(name);
    if (!def || def->field.isEmpty() || !ready() || !doc_->hasCurrent())
        return;
    Recordset& h = doc_->header();
    if (!moneyShowsCurrent())
        return; // the box still shows the document left
    const std::optional<Money> amount = DisplayText::parseAmount(box(name)->text());
    // Text that is no amount leaves the stored amount as it was; an empty box is zero.
    const Money value = box(name)->text().trimmed().isEmpty() ? Money() : amount.value_or(h.money(def->field));
    if (h.money(def->field) != value || h.value(def->field).isNull())
        h.setValue(def->field, value.toVariant());
}

void DocumentForm::move(NavigationKeys::Move how)
{
    if (!ready())
        return;
    try {
        if (NavigationKeys::move(doc_->header(), how))
            ++beeps_;
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    onMoved();
}

void DocumentForm::cmdFirst_Click()
{
    move(NavigationKeys::Move::First);
}
void DocumentForm::cmdPrevious_Click()
{
    move(NavigationKeys::Move::Previous);
}
void DocumentForm::cmdNext_Click()
{
    move(NavigationKeys::Move::Next);
}
void DocumentForm::cmdLast_Click()
{
    move(NavigationKeys::Move::Last);
}

void DocumentForm::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (adding_ || editing_) {
        // The keys are off while a document is added or held, but Esc over what was typed is a way of
        // closing like any other: it asks about it.
        if (key == Qt::Key_Escape && holdsUnsavedWork())
            cmdClose_Click();
        return;
    }
    NavigationKeys::windowKey(key, modifiers, focusWidget(), [this] { cmdClose_Click(); },
                              {[this] { cmdFirst_Click(); }, [this] { cmdPrevious_Click(); }, [this] { cmdNext_Click(); },
                               [this] { cmdLast_Click(); }});
}

void DocumentForm::keyPressEvent(QKeyEvent* event)
{
    Form_KeyDown(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

bool DocumentForm::seek(const QString& field, const QVariant& value)
{
    Recordset& h = doc_->header();
    const int f = h.fieldIndex(field);
    if (h.recordCount() == 0 || f < 0)
        return false;
    // From the first document, wherever the window stands; past the last when none has the value.
    h.moveFirst();
    if (h.findValue(
            f, [&](const QVariant& v) { return v == value; }, false))
        return true;
    h.moveLast();
    h.moveNext();
    return false;
}

bool DocumentForm::moveToKey(const QVariant& key)
{
    if (!ready())
        return false;
    const bool found = seek(config_.tables.key, key);
    onMoved();
    return found;
}

bool DocumentForm::proslijedi(const QString& DocNo)
{
    if (!ready() || config_.extNumberField.isEmpty())
        return false;
    const bool found = seek(config_.extNumberField, DocNo);
    onMoved();
    if (!found)
        Messages::show(QStringLiteral("There is no ") + config_.caption + QStringLiteral(" with the number ") + DocNo + QLatin1Char('.'),
                       QStringLiteral("Information"), Messages::Icon::Information);
    return found;
}

void DocumentForm::GetNumberDoc(const QString& NDoc)
{
    pendingDocNumber_ = NDoc;
    if (ready() && !adding_)
        applyPending();
}

void DocumentForm::GetNumberDoc(const QString& formName, const QString& NDoc)
{
    pendingNumbers()[formName] = NDoc;
}

void DocumentForm::applyPending()
{
    if (pendingDocNumber_.isEmpty() || !ready() || doc_->header().recordCount() == 0)
        return;
    seek(config_.extNumberField, pendingDocNumber_);
    pendingDocNumber_.clear();
    onMoved();
}

// ---------------------------------------------------------------- buttons and lock

void DocumentForm::SetButtons(bool visible)
{
    if (adding_) {
        cmdAdd->setText(QStringLiteral("&Save"));
        cmdAdd->setVisible(true);
        cmdCancel->setVisible(true);
    } else {
        cmdAdd->setVisible(visible);
        cmdCancel->setVisible(false);
    }
    for (QPushButton* b : {cmdUpdate, cmdDelete, cmdClose, cmdRefresh})
        b->setVisible(visible);
    nav_.setEnabled(visible);
    cmdCalculation->setEnabled(visible);
    if (config_.findersHiddenWhileEditing)
        for (const DocumentConfig::Finder& finder : config_.finders)
            if (QPushButton* b = button(finder.button))
                b->setVisible(visible);
}

void DocumentForm::SetPostedLock(bool enabled)
{
    for (const DocumentConfig::Finder& finder : config_.finders)
        if (QPushButton* b = button(finder.button))
            b->setEnabled(!adding_);
    for (const DocumentConfig::Group& g : config_.groups)
        if (g.totals)
            control(g.name)->setEnabled(enabled);
    for (QPushButton* b : {cmdUpdate, cmdDelete, cmdCalculation})
        b->setEnabled(enabled && (b != cmdCalculation || !adding_));
    // A posted document is read again as stored: another workstation may have paid it meanwhile.
    cmdRefresh->setEnabled(true);
    if (cmdPost && !adding_)
        cmdPost->setEnabled(enabled);
    // A posted document cannot change through the window: header boxes, date and pick buttons and the
    // lines are read-only along with the totals.
    binder_.setAllReadOnly(!enabled);
    if (enabled)
        for (const DocumentConfig::Field& def : config_.fields)
            if (def.readOnly && !def.field.isEmpty() && def.kind != DocumentConfig::Kind::Money)
                binder_.setReadOnly(control(def.control), true);
    for (const DocumentConfig::Field& def : config_.fields) {
        if (def.kind == DocumentConfig::Kind::Money)
            if (QLineEdit* e = box(def.control))
                e->setReadOnly(!enabled || def.readOnly);
        if (!def.button.isEmpty() && !config_.finders.isEmpty()) {
            bool isFinder = false;
            for (const DocumentConfig::Finder& finder : config_.finders)
                isFinder = isFinder || finder.button == def.button;
            if (!isFinder)
                if (QPushButton* b = button(def.button))
                    b->setEnabled(enabled);
        }
    }
    doc_->linesModel().setLocked(!enabled);
    afterLockShown(!enabled);
}

// ---------------------------------------------------------------- other workstations

void DocumentForm::holdShown()
{
    if (config_.tables.lockField.isEmpty() || !ready())
        return;
    QVariant shown;
    if (doc_->hasCurrent() && doc_->header().editMode() != Recordset::EditMode::Add && !doc_->currentLocked())
        shown = doc_->currentKey();
    if (heldKey_ != shown)
        releaseHeld();
    if (shown.isNull())
        return;
    try {
        // Held by another workstation: this one edits it all the same, the store's checks guard the row.
        DocumentLeases::take(database(), config_.tables.header, shown, holdOwner_);
    } catch (const DbError&) {
        // The hold only keeps batch work off the document; the window goes on without it.
    }
    heldKey_ = shown;
    holdTimer_->start();
    // Posted by a batch that held it until now: it waited above, and is shown as stored.
    if (!binding_ && !lines_.storing() && !postingBusy_)
        QMetaObject::invokeMethod(
            this, [this] { showPostedElsewhere(); }, Qt::QueuedConnection);
}

void DocumentForm::showWaiting()
{
    if (!config_.showsWaiting || !lblWaiting || !ready())
        return;
    QList<DocumentRepository::Waiting> waiting;
    try {
        waiting = repo_.waiting(database(), config_.extNumberField, config_.typeField, config_.typeValue);
    } catch (const DbError&) {
        // Only a note: the window works without it.
    }
    waitingKey_ = waiting.isEmpty() ? QVariant() : waiting.first().key;
    if (waiting.size() == 1)
        lblWaiting->setText(QStringLiteral("1 unposted document is waiting: ") + waiting.first().number);
    else if (!waiting.isEmpty())
        lblWaiting->setText(
            QStringLiteral("%1 unposted documents are waiting; the oldest: %2").arg(waiting.size()).arg(waiting.first().number));
    lblWaiting->setVisible(!waiting.isEmpty());
    cmdWaiting->setVisible(!waiting.isEmpty());
    cmdWaiting->setEnabled(!adding_);
}

void DocumentForm::cmdWaiting_Click()
{
    if (!ready() || adding_ || waitingKey_.isNull())
        return;
    // What is typed on the document shown is stored first, as when moving to another one.
    if (doc_->hasPendingChanges() && !store())
        return;
    const QVariant key = waitingKey_;
    try {
        doc_->reread();
    } catch (const DbError& e) {
        Messages::show(e.text());
        return;
    }
    if (moveToKey(key))
        return;
    Messages::show(QStringLiteral("That document is no longer waiting: it was posted or deleted meanwhile."), QStringLiteral("Information"),
                   Messages::Icon::Information);
    cmdFirst_Click();
}

void DocumentForm::releaseHeld()
{
    holdTimer_->stop();
    if (heldKey_.isNull())
        return;
    try {
        DocumentLeases::release(database(), config_.tables.header, heldKey_, holdOwner_);
    } catch (const DbError&) {
        // Left to lapse.
    }
    heldKey_ = QVariant();
}

bool DocumentForm::postedElsewhere()
{
    if (config_.tables.lockField.isEmpty() || !ready() || !doc_->hasCurrent() || doc_->header().editMode() == Recordset::EditMode::Add
        || doc_->currentLocked())
        return false;
    try {
        return repo_.isLocked(database(), doc_->currentKey());
    } catch (const DbError&) {
        return false;
    }
}

QString DocumentForm::postedElsewhere(const QString& lockedMessage)
{
    return lockedMessage + QStringLiteral("\n\nIt was posted at another workstation: the window shows it as stored.");
}

QString DocumentForm::postedElsewhereMessage() const
{
    return postedElsewhere(config_.lockedMessage);
}

void DocumentForm::showAsStored()
{
    if (!postedElsewhere())
        return;
    // Nothing typed can be stored on it any more: the edit held for Save or Cancel ends too.
    adding_ = false;
    editing_ = false;
    cmdAdd->setText(QStringLiteral("&Add"));
    SetButtons(true);
    readAgain(false);
}

QString DocumentForm::changedElsewhere(Pressed pressed)
{
    if (pressed == Pressed::Save)
        return kChangedElsewhere;
    const char* notDone = pressed == Pressed::Post            ? "it was not posted"
                          : pressed == Pressed::Convert       ? "it was not converted"
                          : pressed == Pressed::CreateInvoice ? "no invoice was created from it"
                                                              : "no order was created from it";
    return QStringLiteral("Another workstation changed this document after this window read it, so %1. "
                          "The window now shows the document as it is stored.")
        .arg(QLatin1String(notDone));
}

QString DocumentForm::deletedElsewhere(Pressed pressed)
{
    const char* notDone = pressed == Pressed::Save            ? "what you typed on it here was not saved"
                          : pressed == Pressed::Post          ? "it was not posted"
                          : pressed == Pressed::Convert       ? "it was not converted"
                          : pressed == Pressed::CreateInvoice ? "no invoice was created from it"
                                                              : "no order was created from it";
    return QStringLiteral("Another workstation deleted this document after this window read it, so %1. "
                          "The window now shows the documents as they are stored.")
        .arg(QLatin1String(notDone));
}

void DocumentForm::laterChangedAsStored(const QString& title, Messages::Icon icon)
{
    // Every store that meets the change before it is shown (a line's, then its button's) is told once.
    if (changedShowing_)
        return;
    changedShowing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, title, icon, pressed = pressed_] {
            changedShowing_ = false;
            showChangedAsStored(title, icon, pressed);
        },
        Qt::QueuedConnection);
}

void DocumentForm::showChangedAsStored(const QString& title, Messages::Icon icon, Pressed pressed)
{
    bool gone = false;
    try {
        gone = !doc_->currentKey().isNull() && !repo_.storedVersion(database(), doc_->currentKey());
    } catch (const DbError&) {
        // Told as a change: the document is read again either way.
    }
    Messages::show(gone ? deletedElsewhere(pressed) : changedElsewhere(pressed), title, icon, Messages::Buttons::Ok);
    // What was typed would meet the other workstation's change again at every save: it is dropped.
    adding_ = false;
    editing_ = false;
    cmdAdd->setText(QStringLiteral("&Add"));
    SetButtons(true);
    try {
        doc_->cancel();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    readAgain(false);
}

bool DocumentForm::showPostedElsewhere()
{
    if (adding_ || !postedElsewhere())
        return false;
    showAsStored();
    Messages::show(postedElsewhereMessage(), QStringLiteral("Information"), Messages::Icon::Information);
    return true;
}

bool DocumentForm::postedElsewhereLater(const QString& title, Messages::Icon icon)
{
    if (!postedElsewhere())
        return false;
    Messages::show(postedElsewhereMessage(), title, icon, Messages::Buttons::Ok);
    // Read again once the edit that met the lock has ended (a grid cell may still be closing).
    QMetaObject::invokeMethod(
        this, [this] { showAsStored(); }, Qt::QueuedConnection);
    return true;
}

bool DocumentForm::showType(const QString& typeValue)
{
    if (!ready())
        return false;
    BusyCursor busy;
    config_.typeValue = typeValue;
    try {
        OpenDocuments();
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
        return false;
    }
    const bool any = doc_->header().recordCount() > 0;
    if (any)
        doc_->header().moveFirst();
    onMoved();
    return any;
}

// ---------------------------------------------------------------- adding and saving

void DocumentForm::cmdAdd_Click()
{
    if (!ready())
        return;
    if (cmdAdd->text() == QLatin1String("&Save"))
        saveNew();
    else
        startNew();
}

void DocumentForm::startNew()
{
    BusyCursor busy;
    std::optional<QString> own;
    try {
        own = nextNumber(database());
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text());
        return;
    }
    nextDocNumber_ = own ? *own : repo_.nextNumber(database());
    adding_ = true;
    if (cmdPost)
        cmdPost->setEnabled(false);
    Recordset& h = doc_->header();
    if (doc_->hasCurrent())
        savedBookmark_ = h.bookmark();
    binding_ = true;
    try {
        h.addNew();
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.text(), QString::number(int(e.kind())), Messages::Icon::Critical);
        adding_ = false;
        binding_ = false;
        return;
    }
    SetPostedLock(true);
    addingShown(true);
    showMoney();
    for (const DocumentConfig::Field& def : config_.fields) {
        if (def.field == config_.extNumberField && !def.field.isEmpty())
            setText(def.control, newExtNumber());
        else if (def.field == config_.typeField && !def.field.isEmpty())
            setText(def.control, config_.typeValue);
    }
    writeNewDefaults();
    begun_.take(h);
    lblStatus->setText(QStringLiteral("Add record"));
    SetButtons(false);
    // Typing goes on in the new document's first box, not on Add (now Save), from which Tab would enter
    // the lines and be refused for the empty header.
    if (QWidget* first = firstBox()) {
        first->setFocus(Qt::OtherFocusReason);
        // Its default (today's date, say) is selected: what is typed replaces it.
        if (auto* box = qobject_cast<QLineEdit*>(first))
            box->selectAll();
    }
}

namespace {

// The words of a box's message before it names the box ("There is an empty data either in Customer ID":
// "There is an empty data in "), to name several boxes after; empty when the message names none. "Either"
// is left out: every box named is empty.
QString startOfNaming(const QString& message)
{
    static const QString in = QStringLiteral(" in ");
    QString start = message.simplified();
    const qsizetype at = start.indexOf(in);
    if (at < 0)
        return {};
    start.truncate(at + in.size());
    static const QString eitherIn = QStringLiteral(" either in ");
    if (start.endsWith(eitherIn))
        start = start.chopped(eitherIn.size()) + in;
    return start;
}

} // namespace

QString DocumentForm::namingEmptyBoxes(const QString& start, const QStringList& captions)
{
    // One box is named by its caption as it stands, as the single messages always did.
    if (captions.size() == 1)
        return start + captions.first();
    QStringList names;
    for (const QString& caption : captions)
        names << BoxRefusal::captionText(caption);
    names.removeDuplicates();
    if (names.size() > 1)
        names.last() = names.takeAt(names.size() - 2) + QStringLiteral(" and ") + names.last();
    return start + names.join(QStringLiteral(", "));
}

QLabel* DocumentForm::captionLabel(const DocumentConfig::Field& def) const
{
    const auto own = captionLabels_.find(def.control);
    return own != captionLabels_.end() && own->second ? own->second.data() : label(def.labelName);
}

QString DocumentForm::captionOf(const QString& control) const
{
    const DocumentConfig::Field* def = fieldDefinition(control);
    return def && !def->label.isEmpty() ? def->label : control;
}

bool DocumentForm::CheckEmptyFields()
{
    if (!NameEmptyFields())
        return false;
    // Only a document that is new gets zero totals; a document held after a failed Update keeps its own.
    if (adding_ && ready() && doc_->header().editMode() == Recordset::EditMode::Add)
        for (const QString& name : config_.zeroOnFirstSave)
            setMoney(name, Money());
    return true;
}

bool DocumentForm::NameEmptyFields()
{
    QList<const DocumentConfig::Required*> empty;
    for (const DocumentConfig::Required& r : config_.required)
        if (control(r.control) && text(r.control).isEmpty() && requiredNow(r.control))
            empty << &r;
    if (!empty.isEmpty()) {
        // One box: its own message. More: one message naming them all by their captions, after the words
        // of the first message that names its box (when none does, the first box's message alone).
        QString message = empty.first()->message;
        if (empty.size() > 1) {
            QString start;
            QStringList captions;
            for (const DocumentConfig::Required* r : empty) {
                if (start.isEmpty())
                    start = startOfNaming(r->message);
                captions << captionOf(r->control);
            }
            if (!start.isEmpty())
                message = namingEmptyBoxes(start, captions);
        }
        // A list with nothing to choose from cannot be filled here: say where its entries come from.
        QStringList notes;
        for (const DocumentConfig::Required* r : empty) {
            auto* list = qobject_cast<QComboBox*>(control(r->control));
            const DocumentConfig::Field* def = fieldDefinition(r->control);
            const QString where = ListPlaces::whereMade(ListPlaces::of(def ? listTable(*def) : QString()));
            if (list && list->count() == 0 && !notes.contains(where))
                notes << where;
        }
        for (const QString& where : notes)
            message += QStringLiteral("\n\n") + where;
        // The focus goes to where the user is to type before the message takes it, so that the message
        // gives it back there: given back to the lines (or to a box that cannot take it), it would enter
        // them again and ask again, for ever.
        QWidget* to = nullptr;
        for (const DocumentConfig::Required* r : empty)
            if (QWidget* w = control(r->control); w && takesFocus(w)) {
                to = w;
                break;
            }
        if (!to)
            to = firstBox();
        if (to)
            to->setFocus(Qt::OtherFocusReason);
        const QPointer<DocumentForm> alive(this);
        Messages::show(message, QStringLiteral("Empty Data"), Messages::Icon::Information, Messages::Buttons::Ok);
        // Closed while the message waited: nothing of it is touched any more.
        if (!alive || !isVisible() || !ready())
            return false;
        for (const DocumentConfig::Required* r : empty)
            if (!r->reset.isEmpty())
                setText(r->control, r->reset);
        if (to && takesFocus(to))
            to->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void DocumentForm::saveNew()
{
    BusyCursor busy;
    if (!CheckEmptyFields())
        return;
    if (!beforeFirstSave())
        return;
    Recordset& h = doc_->header();
    const bool isNew = h.editMode() == Recordset::EditMode::Add;
    const QString numberGiven = config_.extNumberField.isEmpty() ? QString() : h.text(config_.extNumberField);
    QString numberStored = numberGiven;
    try {
        numberStored = saveNumbered();
    } catch (const DbError& e) {
        busy.restore();
        // A full disk or a lost server is said in its own words, which tell that nothing was kept.
        Messages::show(e.isEnvironmental() ? e.text() : config_.saveFailurePrefix + e.text(), QString(), Messages::Icon::None,
                       Messages::Buttons::Ok);
        return; // still adding: the typed values are kept
    }
    const QVariant key = h.value(config_.tables.key);
    binding_ = false;
    adding_ = false;
    editing_ = false;
    if (isNew && !key.isNull())
        afterFirstSave(key);
    try {
        doc_->reread();
        if (!key.isNull())
            moveToKey(key);
        else
            h.moveLast();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    cmdAdd->setText(QStringLiteral("&Add"));
    addingShown(false);
    SetButtons(true);
    if (cmdPost)
        cmdPost->setEnabled(true);
    onMoved();
    if (numberStored != numberGiven) {
        busy.restore();
        tellRenumbered(numberGiven, numberStored);
    }
}

QString DocumentForm::saveNumbered(const std::function<void()>& afterWrite)
{
    Recordset& h = doc_->header();
    const auto save = [&] {
        if (afterWrite)
            doc_->save(afterWrite);
        else
            doc_->save();
    };
    if (h.editMode() != Recordset::EditMode::Add || config_.extNumberField.isEmpty()) {
        save();
        return config_.extNumberField.isEmpty() ? QString() : h.text(config_.extNumberField);
    }
    QString numberStored = h.text(config_.extNumberField);
    // A number taken meanwhile by another window or workstation is read again and the store retried.
    NumberRetry::storeUntilFree([&](int attempt) {
        if (attempt > 1) {
            // Read again as Add read it: by the window's own numbering where it has one.
            const std::optional<QString> own = nextNumber(database());
            nextDocNumber_ = own ? *own : repo_.nextNumber(database());
            if (h.text(config_.extNumberField) == newExtNumber())
                nextDocNumber_ = QString::number(nextDocNumber_.toLongLong() + attempt - 1);
            const QString numberBefore = h.text(config_.extNumberField);
            numberStored = newExtNumber();
            h.setValue(config_.extNumberField, numberStored);
            for (const QString& copy : config_.numberCopies)
                if (h.text(copy) == numberBefore)
                    h.setValue(copy, numberStored);
        }
        save();
    });
    return numberStored;
}

void DocumentForm::tellRenumbered(const QString& given, const QString& stored)
{
    if (!config_.renumberedNotice.isEmpty())
        Messages::show(config_.renumberedNotice.arg(given, stored), QStringLiteral("Information"), Messages::Icon::Information,
                       Messages::Buttons::Ok);
}

void DocumentForm::refuseLineEdit(const QString& why)
{
    Recordset& rs = doc_->lines();
    if (rs.hasCurrent() && rs.editMode() != Recordset::EditMode::None) {
        const bool binding = binding_;
        binding_ = true;
        rs.cancelUpdate();
        binding_ = binding;
    }
    Messages::show(why, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
}

QString DocumentForm::newExtNumber() const
{
    return config_.extNumberPrefix + nextDocNumber_ + Clock::today().toString(QStringLiteral("MMddyy"));
}

bool DocumentForm::store()
{
    return storeShowing(config_.storeFailureTitle, config_.storeFailureIcon);
}

bool DocumentForm::storeFor(Pressed pressed)
{
    const QScopedValueRollback words(pressed_, pressed);
    return store();
}

bool DocumentForm::storeShowing(const QString& title, Messages::Icon icon, const std::function<void()>& afterWrite)
{
    if (!ready())
        return false;
    try {
        // A new document stored here (by Update, say) is numbered as Save numbers it.
        const QString given = config_.extNumberField.isEmpty() ? QString() : doc_->header().text(config_.extNumberField);
        const QString stored = saveNumbered(afterWrite);
        if (stored != given)
            tellRenumbered(given, stored);
        return true;
    } catch (const DbError& e) {
        // Taken back after the line was written: the window shows the document as stored once the edit
        // that failed has ended.
        if (doc_->snapshotAhead())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (doc_->snapshotAhead())
                        readAgain(false);
                },
                Qt::QueuedConnection);
        if (e.kind() == DbError::Kind::ReadOnly && postedElsewhereLater(title, icon))
            return false;
        if (e.kind() == DbError::Kind::Conflict) {
            laterChangedAsStored(title, icon);
            return false;
        }
        // The store a Post makes first fails the post: said in a posting's words.
        if (!keepLineFailure(e.text()))
            Messages::show(postingBusy_ ? e.postingText() : e.text(), title, icon, Messages::Buttons::Ok);
        return false;
    }
}

bool DocumentForm::stillAsRead(Pressed pressed)
{
    // A document shown posted is refused by what was pressed, in its own words.
    if (!ready() || adding_ || !doc_->hasCurrent() || doc_->header().editMode() == Recordset::EditMode::Add || doc_->currentLocked())
        return true;
    const QVariant key = doc_->currentKey();
    if (key.isNull())
        return true;
    DocumentModel::AsRead found = DocumentModel::AsRead::Same;
    try {
        if (showPostedElsewhere())
            return false;
        found = doc_->asRead(database(), key);
    } catch (const DbError&) {
        return true; // what is pressed meets the database again in its own transaction, and says what it says
    }
    if (found == DocumentModel::AsRead::Same)
        return true;
    showChangedAsStored(QStringLiteral("Error"), Messages::Icon::Critical, pressed);
    return false;
}

std::function<bool(Database&)> DocumentForm::asReadTest()
{
    const QVariant key = doc_ && doc_->hasCurrent() ? doc_->currentKey() : QVariant();
    const std::optional<qlonglong> read = doc_ ? doc_->versionRead(key) : std::nullopt;
    return [repo = repo_, key, read](Database& db) {
        if (key.isNull())
            return true;
        const std::optional<qlonglong> stored = repo.storedVersionHolding(db, key);
        return stored && (!read || *read == *stored);
    };
}

void DocumentForm::cmdUpdate_Click()
{
    if (!ready())
        return;
    const bool wasNew = doc_->header().editMode() == Recordset::EditMode::Add;
    if (!wasNew && !adding_ && !doc_->hasPendingChanges() && !updatedAsStored())
        return;
    const bool saved = store();
    // A new document stored by Update is an ordinary one: its lines and totals follow the user again.
    if (saved)
        binding_ = false;
    if (saved && wasNew) {
        const QVariant key = doc_->header().value(config_.tables.key);
        try {
            doc_->reread();
            moveToKey(key);
        } catch (const DbError& e) {
            Messages::show(e.text());
        }
    }
    editing_ = !saved;
    adding_ = !saved;
    if (saved)
        cmdAdd->setText(QStringLiteral("&Add"));
    SetButtons(saved);
    afterUpdate();
    if (saved)
        onMoved();
}

bool DocumentForm::updatedAsStored()
{
    if (!doc_->hasCurrent() || doc_->currentLocked() || doc_->currentKey().isNull())
        return true;
    DocumentModel::AsRead found = DocumentModel::AsRead::Same;
    try {
        if (showPostedElsewhere())
            return false;
        found = doc_->asRead(database(), doc_->currentKey());
    } catch (const DbError&) {
        return true; // the store meets the database again, and says what it says
    }
    switch (found) {
    case DocumentModel::AsRead::Same: return true;
    case DocumentModel::AsRead::Gone: showChangedAsStored(QStringLiteral("Error"), Messages::Icon::Critical, Pressed::Save); return false;
    case DocumentModel::AsRead::Changed: readAgain(false); return true;
    }
    return true;
}

void DocumentForm::cmdCancel_Click()
{
    if (!ready())
        return;
    BusyCursor busy;
    const bool wasAdding = adding_;
    adding_ = false;
    editing_ = false;
    SetButtons(true);
    addingShown(false);
    cmdAdd->setText(QStringLiteral("&Add"));
    cmdCancel->hide();
    if (cmdPost)
        cmdPost->setEnabled(true);
    try {
        doc_->cancel();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    binding_ = false;
    Recordset& h = doc_->header();
    if (h.recordCount() == 0) {
        busy.restore();
        Messages::show(QStringLiteral("No data to publish. Exiting ") + config_.caption, QString(), Messages::Icon::None,
                       Messages::Buttons::Ok);
        close();
        return;
    }
    try {
        h.moveLast();
        h.resync();
        if (!wasAdding || !savedBookmark_.isValid() || !h.moveToBookmark(savedBookmark_))
            h.moveFirst();
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    onMoved();
}

// ---------------------------------------------------------------- delete, refresh, close

void DocumentForm::cmdDelete_Click()
{
    if (!ready() || adding_ || !doc_->hasCurrent())
        return;
    Recordset& h = doc_->header();
    const int position = h.absolutePosition();
    if (!config_.firstNotDeletable.isEmpty() && position == 1) {
        Messages::show(config_.firstNotDeletable, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }
    BusyCursor busy;
    if (doc_->currentLocked()) {
        busy.restore();
        Messages::show(config_.lockedMessage, QStringLiteral("Error"), Messages::Icon::Critical);
        return;
    }
    if (!store())
        return;
    busy.restore();
    if (Messages::show(config_.deleteQuestion, QString(), Messages::Icon::None, Messages::Buttons::YesNo) != Messages::Answer::Yes)
        return;
    BusyCursor again;
    try {
        QString why = config_.lockedMessage;
        const bool deleted = deleteStored(database(), doc_->currentKey(), &why);
        if (!deleted) {
            again.restore();
            Messages::show(why, QStringLiteral("Error"), Messages::Icon::Critical);
            doc_->reread();
            onMoved();
            return;
        }
        binding_ = true;
        doc_->reread();
        if (h.recordCount() > 0) {
            if (config_.afterDeleteShowsPrevious)
                h.setAbsolutePosition(std::min(std::max(position - 1, 1), h.recordCount()));
            else
                h.moveFirst();
        }
        binding_ = false;
    } catch (const DbError& e) {
        binding_ = false;
        again.restore();
        Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical);
        return;
    }
    if (doc_->header().recordCount() == 0) {
        again.restore();
        cmdAdd_Click();
        return;
    }
    onMoved();
}

void DocumentForm::cmdRefresh_Click()
{
    if (!ready() || !doc_->hasCurrent())
        return;
    // What was typed is stored first, so Refresh drops nothing.
    readAgain(true);
}

void DocumentForm::readAgain(bool storeFirst)
{
    BusyCursor busy;
    binding_ = true;
    bool postedMeanwhile = false;
    bool changedMeanwhile = false;
    try {
        if (storeFirst)
            doc_->saveAndRebind();
        else
            doc_->reread();
    } catch (const DbError& e) {
        busy.restore();
        postedMeanwhile = e.kind() == DbError::Kind::ReadOnly && postedElsewhere();
        changedMeanwhile = e.kind() == DbError::Kind::Conflict;
        if (!postedMeanwhile && !changedMeanwhile)
            Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical);
    }
    binding_ = false;
    if (postedMeanwhile) {
        Messages::show(postedElsewhereMessage(), QStringLiteral("Error"), Messages::Icon::Critical);
        showAsStored();
        return;
    }
    if (changedMeanwhile) {
        showChangedAsStored(QStringLiteral("Error"), Messages::Icon::Critical, Pressed::Save);
        return;
    }
    onMoved();
}

void DocumentForm::cmdClose_Click()
{
    close();
}

bool DocumentForm::holdsUnsavedWork()
{
    if (!ready() || !doc_->isOpen())
        return false;
    if (adding_ && doc_->header().editMode() == Recordset::EditMode::Add)
        return begun_.typedInto(doc_->header()) || doc_->lines().hasPendingChanges();
    return doc_->hasPendingChanges();
}

void DocumentForm::closeEvent(QCloseEvent* event)
{
    if (ready()) {
        // Every way of closing comes here: what was typed and not stored is asked about, once.
        const bool isNew = adding_ && doc_->header().editMode() == Recordset::EditMode::Add;
        const SaveOnClose::Window window{[this] { return holdsUnsavedWork(); },
                                         [this] {
                                             if (doc_->currentLocked())
                                                 return true;
                                             // Posted from another workstation since the window read it.
                                             try {
                                                 return repo_.isLocked(database(), doc_->currentKey());
                                             } catch (const DbError&) {
                                                 return false;
                                             }
                                         },
                                         [this, isNew] {
                                             if (!isNew)
                                                 return store();
                                             saveNew();
                                             return !adding_;
                                         },
                                         [this] { doc_->cancel(); }};
        if (!SaveOnClose::mayClose(this, window, config_.closeQuestionUnderCaption ? config_.caption : QString())) {
            event->ignore();
            return;
        }
        releaseHeld();
        binder_.setRecordset(nullptr);
        doc_->close();
        windowClosing();
    }
    event->accept();
}

// ---------------------------------------------------------------- size

void DocumentForm::cmdSmallBig_Click()
{
    if (config_.documentFrame)
        ResizeModule::ToggleDocumentFormSize(this, config_.scaledSizes);
}

void DocumentForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!config_.documentFrame)
        return;
    ResizeModule::ResizeDocumentForm(this);
    // The window may have been sized again from inside this resize; the contents take the size the form
    // ends with, not the one this event began with.
    if (QLayout* l = layout())
        l->setGeometry(rect());
}

void DocumentForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (sized_ || !config_.documentFrame)
        return;
    sized_ = true;
    // The load sized the form before the frame gave it a child window; the child window takes that size.
    ResizeModule::ApplyDocumentFormSize(this, config_.scaledSizes);
}

void DocumentForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && config_.documentFrame)
        ResizeModule::ResizeDocumentForm(this);
}

// ---------------------------------------------------------------- dates and finders

void DocumentForm::cmdDate_Click(const QString& buttonName)
{
    for (const DocumentConfig::DateButton& d : config_.dateButtons) {
        if (d.button != buttonName)
            continue;
        if (d.role == DocumentConfig::DateRole::DueDate) {
            const QString question = d.question.isEmpty()
                                         ? QStringLiteral("Due Date were set automaticly... Are sure you want to change it?")
                                         : d.question;
            const bool yes = Messages::show(question, QStringLiteral("Due Date"), Messages::Icon::Question, Messages::Buttons::YesNo)
                             == Messages::Answer::Yes;
            if (yes == d.calendarOnNo)
                return;
        }
        Menu_Calendar::PickFor(d.calendarCode);
        if (d.role == DocumentConfig::DateRole::DocumentDate)
            SetDueDate();
        if (d.focusBoxAfter)
            if (QWidget* w = control(d.box))
                w->setFocus();
        return;
    }
}

void DocumentForm::SetDueDate()
{
    if (config_.termsCombo.isEmpty() || !ready())
        return;
    QString dateBox, dueBox;
    for (const DocumentConfig::DateButton& d : config_.dateButtons) {
        if (d.role == DocumentConfig::DateRole::DocumentDate)
            dateBox = d.box;
        else if (d.role == DocumentConfig::DateRole::DueDate)
            dueBox = d.box;
    }
    if (box(dateBox) && box(dueBox))
        Primary_SUB::DueDateDay(database(), combo(config_.termsCombo), box(dateBox), box(dueBox));
}

void DocumentForm::cmdFind_Click(const QString& buttonName)
{
    if (!ready() || adding_)
        return;
    for (const DocumentConfig::Finder& finder : config_.finders) {
        if (finder.button != buttonName)
            continue;
        if (finder.storesFirst && !store())
            return;
        if (const std::optional<QVariant> key = chooseDocument(buttonName))
            moveToKey(*key);
        return;
    }
}

// ---------------------------------------------------------------- lines and totals

void DocumentForm::gridCellMoved(int row, int column, int previousRow)
{
    if (binding_ || keyFirst_.sendingBack() || !ready() || !doc_->hasCurrent() || row < 0)
        return;
    if (keyFirst_.sentBack(row, column, previousRow))
        return;
    SumItemTotals();
}

void DocumentForm::gridCellUpdated(int row, int column)
{
    if (binding_ || lines_.storing() || !ready() || row < 0)
        return;
    newLine_ = false;
    lines_.cellUpdated(row, column);
}

bool DocumentForm::keepLineFailure(const QString& text)
{
    return lineButtons_.keepLineFailure(text);
}

void DocumentForm::SaveAndRebind()
{
    if (!ready() || !doc_->hasCurrent())
        return;
    binding_ = true;
    const int line = doc_->lines().currentRow();
    try {
        doc_->saveAndRebind();
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Conflict)
            laterChangedAsStored(QStringLiteral("Error"), Messages::Icon::Critical);
        else if (!keepLineFailure(e.text()))
            Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Critical);
    }
    if (line >= 0 && line < doc_->lines().recordCount())
        doc_->lines().setAbsolutePosition(line + 1);
    newLine_ = false;
    binding_ = false;
    onMoved();
}

void DocumentForm::SumItemTotals()
{
    lines_.sumTotals();
}

void DocumentForm::cmdCalculation_Click()
{
    if (config_.calculationSums)
        SumItemTotals();
}

// ---------------------------------------------------------------- post and print

void DocumentForm::cmdPost_Click()
{
    // A document held after a refused Update is posted as any other: the post stores it first.
    if (!ready() || state() == State::Adding || !doc_->hasCurrent() || postingBusy_)
        return;
    // Let go however the posting ends, so that a failure shown on the way leaves Post usable.
    const QScopedValueRollback<bool> busy(postingBusy_, true);
    const QScopedValueRollback words(pressed_, Pressed::Post);
    // A document changed, deleted or posted at another workstation is said so before anything is asked.
    if (!stillAsRead(Pressed::Post))
        return;
    postShown();
}

bool DocumentForm::postDocument(const std::function<bool(Database&, const QVariant&)>& poster)
{
    postFailureShown_ = false;
    if (!ready() || !doc_->hasCurrent())
        return false;
    BusyCursor busy;
    // What is posted is what is stored: the totals are computed and stored first.
    SumItemTotals();
    if (!store())
        return false;
    const QVariant key = doc_->currentKey();
    Database& db = database();
    bool posted = false;
    bool lockedMeanwhile = false;
    bool changedMeanwhile = false;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        lockedMeanwhile = repo_.isLockedHolding(db, key);
        // What is posted is the document this window shows: changed elsewhere since, it is not posted.
        changedMeanwhile = !lockedMeanwhile && doc_->asRead(db, key) != DocumentModel::AsRead::Same;
        // The poster writes the posted state itself; the window only shows it, as stored, below.
        if (!lockedMeanwhile && !changedMeanwhile && poster(db, key)) {
            tx.commit();
            posted = true;
        }
    } catch (const DbError& e) {
        busy.restore();
        Messages::show(e.postingText(), QStringLiteral("Error"), Messages::Icon::Critical);
        postFailureShown_ = e.isEnvironmental();
        posted = false;
    }
    // Said once the transaction has ended; the window then shows the document as stored.
    if (changedMeanwhile) {
        busy.restore();
        postFailureShown_ = true;
        showChangedAsStored(QStringLiteral("Error"), Messages::Icon::Critical, Pressed::Post);
        return false;
    }
    if (lockedMeanwhile) {
        busy.restore();
        Messages::show(config_.lockedMessage, QStringLiteral("Error"), Messages::Icon::Critical);
    }
    try {
        doc_->reread();
        moveToKey(key);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    return posted;
}

void DocumentForm::cmdPrint_Click()
{
    if (!ready())
        return;
    if (cmdAdd->text() == QLatin1String("&Save")) {
        Messages::show(QStringLiteral("First save record!"), QString(), Messages::Icon::None, Messages::Buttons::Ok);
        return;
    }
    if (!doc_->currentLocked() && !store())
        return;
    printShown();
}

// ---------------------------------------------------------------- events

bool DocumentForm::eventFilter(QObject* watched, QEvent* event)
{
    if (refusedEntry_ && watched == grdDataGrid->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)) {
        if (event->type() == QEvent::MouseButtonRelease)
            refusedEntry_ = false;
        return true;
    }
    if (event->type() == QEvent::FocusIn && adding_ && isVisible() && (watched == grdDataGrid || watched == grdDataGrid->viewport())) {
        // Lines need their document's number: entering the grid saves a new document first. A header
        // that could not be saved is not offered for saving: its empty boxes are named, the first takes the focus.
        const bool byClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        if (!NameEmptyFields()) {
            // A click brought the focus: the click itself is not to open a cell of the lines after all.
            if (byClick) {
                refusedEntry_ = true;
                QTimer::singleShot(0, this, [this] { refusedEntry_ = false; });
            }
            return true;
        }
        // The question gives the focus back to the button, not to the lines it would ask about again.
        cmdAdd->setFocus(Qt::OtherFocusReason);
        const QPointer<DocumentForm> alive(this);
        if (config_.linesSaveQuestion.isEmpty()
            || Messages::show(config_.linesSaveQuestion, config_.linesSaveTitle, Messages::Icon::Question, Messages::Buttons::YesNo)
                   == Messages::Answer::Yes) {
            if (!alive || !isVisible())
                return true;
            cmdAdd_Click();
        }
        // Saved: the grid takes the focus back, so that what the user types next goes into the line he
        // entered, not into the button; it keeps it once the window is active again after the message.
        if (alive && isVisible() && !adding_)
            WindowPlacement::FocusReturn::giveBack(grdDataGrid);
        return true;
    }
    if (event->type() == QEvent::FocusOut && !binding_) {
        // Only the user's leaving counts, not a message box or a menu taking the focus for a moment, nor
        // the focus going back to a box whose text was refused.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && BoxRefusal::isUsersLeaving(static_cast<QFocusEvent*>(event)) && fieldDefinition(w->objectName()) && !binder_.isReadOnly(w))
            headerBoxLeft(w->objectName());
    }
    if (event->type() == QEvent::FocusOut && !BoxRefusal::inProgress()) {
        const DocumentConfig::Field* def = fieldDefinition(watched->objectName());
        if (auto* c = qobject_cast<QComboBox*>(watched); c && def && def->listOnly) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A list left empty is not a wrong choice: only a text the list lacks is replaced and reported.
            if (Primary_Function::ComboLeft(c, reason) && c->isEnabled() && c->count() > 0 && !c->currentText().isEmpty()
                && Primary_Function::ValidateComboText(c) && !comboLeftUnlisted(c->objectName()))
                Primary_Function::NoSuchSelection(c);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/FieldBinder.h"

#include "platform/db/DbError.h"
#include "platform/ui/BoxRefusal.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/NumberInput.h"
#include "platform/ui/TextLimit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    if (a.metaType() == QMetaType::fromType<Money>() || b.metaType() == QMetaType::fromType<Money>())
        return Money::fromVariant(a) == Money::fromVariant(b);
    return a == b;
}

// Restores a flag when a scope ends, also when it ends by an exception.
class FlagScope {
public:
    FlagScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = was_; }

private:
    bool& flag_;
    bool was_;
};

} // namespace

FieldBinder::FieldBinder(QObject* parent) : QObject(parent) {}

FieldBinder::~FieldBinder()
{
    for (const auto& c : std::as_const(connections_))
        disconnect(c);
}

void FieldBinder::detach()
{
    for (const auto& c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    recordset_ = nullptr;
}

void FieldBinder::setRecordset(Recordset* recordset)
{
    detach();
    recordset_ = recordset;
    if (recordset) {
        connections_ << connect(recordset, &Recordset::moveComplete, this, &FieldBinder::onReset)
                     << connect(recordset, &Recordset::rowsReset, this, &FieldBinder::onReset)
                     << connect(recordset, &Recordset::rowChanged, this, &FieldBinder::onRowChanged)
                     << connect(recordset, &QObject::destroyed, this, &FieldBinder::onReset, Qt::QueuedConnection)
                     << connect(recordset, &Recordset::willChangeRecord, this, &FieldBinder::onWillChange);
    }
    for (const Binding& b : bindings_)
        applyCaption(b);
    onReset();
}

FieldBinder::Binding* FieldBinder::bindingOf(const QWidget* box)
{
    for (Binding& b : bindings_)
        if (b.box == box)
            return &b;
    return nullptr;
}

const FieldBinder::Binding* FieldBinder::bindingOf(const QWidget* box) const
{
    return const_cast<FieldBinder*>(this)->bindingOf(box);
}

FieldBinder::Binding& FieldBinder::add(QWidget* box, Type type, const QString& field)
{
    unbind(box);
    std::erase_if(bindings_, [](const Binding& b) { return b.box.isNull(); });
    bindings_.push_back(Binding{box, type, field, {}, ComboMode::Text, false, false, {}, 0});
    applyCaption(bindings_.back());
    return bindings_.back();
}

void FieldBinder::applyCaption(const Binding& b)
{
    // A refusal of the field's value (a text too long) names the box by its label, as the user knows it.
    if (!recordset_ || !b.box)
        return;
    if (const QString caption = BoxRefusal::captionOf(b.box); !caption.isEmpty())
        recordset_->setCaption(b.field, caption);
}

bool FieldBinder::isDateBox(const Binding& b) const
{
    if (b.type != Type::Line)
        return false;
    const ColumnInfo::Kind kind = kindOf(b);
    return b.format.kind() == DisplayFormat::Kind::ShortDate ? kind != ColumnInfo::Kind::Text
                                                             : kind == ColumnInfo::Kind::Date || kind == ColumnInfo::Kind::DateTime;
}

bool FieldBinder::isNumberBox(const Binding& b) const
{
    if (b.type != Type::Line || isDateBox(b) || b.format.kind() == DisplayFormat::Kind::YesNo)
        return false;
    const ColumnInfo::Kind kind = kindOf(b);
    return kind == ColumnInfo::Kind::Money || kind == ColumnInfo::Kind::Integer || kind == ColumnInfo::Kind::Real;
}

void FieldBinder::setLimits(QWidget* box, const NumberLimits& limits)
{
    std::erase_if(limits_, [box](const auto& l) { return l.first.isNull() || l.first == box; });
    limits_.emplace_back(box, limits);
}

const FieldBinder::NumberLimits* FieldBinder::limitsOf(const QWidget* box) const
{
    for (const auto& l : limits_)
        if (l.first == box)
            return &l.second;
    return nullptr;
}

FieldBinder::Reading FieldBinder::read(const Binding& b, const QString& typed) const
{
    const ColumnInfo::Kind kind = kindOf(b);
    if (!isNumberBox(b)) {
        const std::optional<QVariant> v = b.format.parse(typed, kind);
        return {v, v ? Refusal::None : isDateBox(b) ? Refusal::NotADate : Refusal::NoValue};
    }
    const NumberInput::Reading r = NumberInput::read(typed, b.format, kind, limitsOf(b.box));
    return {r.value, r.why == NumberInput::Refusal::None ? Refusal::None : Refusal::Number, r.why};
}

QString FieldBinder::refusalText(const Binding& b) const
{
    const QString typed = boxText(b).trimmed();
    const QString caption = BoxRefusal::captionOf(b.box);
    const Reading r = read(b, boxText(b));
    if (r.why == Refusal::NotADate)
        return BoxRefusal::notADate(typed, caption);
    if (r.why == Refusal::Number)
        return NumberInput::refusal(typed, caption, r.number, b.format, kindOf(b), limitsOf(b.box));
    if (r.why == Refusal::None)
        return {};
    const QString in = caption.isEmpty() ? QString() : QStringLiteral(" in \"%1\"").arg(caption);
    return QStringLiteral("The value [%1]%2 is not one the box can take.").arg(typed, in);
}

QString FieldBinder::refusalOf(const QWidget* box) const
{
    const Binding* b = bindingOf(box);
    return b && b->box && read(*b, boxText(*b)).why != Refusal::None ? refusalText(*b) : QString();
}

bool FieldBinder::refuseInvalid()
{
    for (Binding& b : bindings_)
        if (b.box && b.invalid) {
            BoxRefusal::refuse(b.box, refusalText(b) + QStringLiteral(" Nothing was saved."));
            return true;
        }
    return false;
}

void FieldBinder::judgeKeys(const Binding& b)
{
    // A number box takes every key ("-5" and "1e20" reach it as typed, to be refused whole): a key filter
    // that dropped one would store another number than the one typed, without a word.
    if (b.box && b.type == Type::Line)
        KeyFilters::setJudgedWhenLeft(b.box, isNumberBox(b));
}

void FieldBinder::onWillChange(Recordset::Change change, bool* cancel)
{
    // A date or number box holding no value it can take would save the value it had before (or none)
    // without a word: the row is not saved until the box holds one or is emptied.
    if (*cancel || (change != Recordset::Change::Update && change != Recordset::Change::UpdateBatch) || !recordset_)
        return;
    for (Binding& b : bindings_)
        if (b.box && b.invalid && speaksFor(b)) {
            *cancel = true;
            recordset_->refuseChange(refusalText(b) + QStringLiteral(" Nothing was saved."));
            BoxRefusal::focusBack(b.box);
            return;
        }
}

void FieldBinder::bind(QLineEdit* box, const QString& field, const DisplayFormat& format)
{
    Binding& b = add(box, Type::Line, field);
    b.format = format;
    // A keystroke is written on textEdited, which comes before textChanged: a window that reacts to the
    // same keystroke (a price that follows a quantity) then finds the typed value already in the row,
    // and a program write it makes cannot show the box's old value over what was typed.
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        typedBox_ = box;
        typedText_ = text;
        edited(box);
    });
    connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
        const bool handled = typedBox_ == box && typedText_ == text;
        typedBox_ = nullptr;
        if (!handled)
            edited(box);
    });
    connect(box, &QLineEdit::editingFinished, this, [this, box] { finished(box); });
    applyMaxLength(b);
    judgeKeys(b);
    show(b);
}

void FieldBinder::bind(QPlainTextEdit* box, const QString& field)
{
    Binding& b = add(box, Type::Plain, field);
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] { edited(box); });
    show(b);
}

void FieldBinder::bind(QTextEdit* box, const QString& field)
{
    Binding& b = add(box, Type::Rich, field);
    box->setAcceptRichText(false);
    connect(box, &QTextEdit::textChanged, this, [this, box] { edited(box); });
    show(b);
}

void FieldBinder::bind(QCheckBox* box, const QString& field)
{
    Binding& b = add(box, Type::Check, field);
    connect(box, &QCheckBox::toggled, this, [this, box] { edited(box); });
    show(b);
}

void FieldBinder::bind(QComboBox* box, const QString& field, ComboMode mode)
{
    Binding& b = add(box, Type::Combo, field);
    b.comboMode = mode;
    if (mode == ComboMode::Index) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { edited(box); });
    } else {
        connect(box, &QComboBox::currentTextChanged, this, [this, box] { edited(box); });
        connect(box, &QComboBox::editTextChanged, this, [this, box] { edited(box); });
    }
    applyMaxLength(b);
    show(b);
}

void FieldBinder::unbind(QWidget* box)
{
    if (!box)
        return;
    disconnect(box, nullptr, this, nullptr);
    if (isBound(box))
        KeyFilters::setJudgedWhenLeft(box, false);
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        disconnect(combo->lineEdit(), nullptr, this, nullptr);
    std::erase_if(bindings_, [box](const Binding& b) { return b.box == box || b.box.isNull(); });
}

bool FieldBinder::isBound(const QWidget* box) const
{
    return bindingOf(box) != nullptr;
}

QString FieldBinder::fieldOf(const QWidget* box) const
{
    const Binding* b = bindingOf(box);
    return b ? b->field : QString();
}

void FieldBinder::setReadOnly(QWidget* box, bool readOnly)
{
    if (Binding* b = bindingOf(box)) {
        b->readOnly = readOnly;
        applyReadOnly(*b);
    }
}

bool FieldBinder::isReadOnly(const QWidget* box) const
{
    const Binding* b = bindingOf(box);
    return b && b->readOnly;
}

void FieldBinder::setAllReadOnly(bool readOnly)
{
    for (Binding& b : bindings_)
        if (b.box) {
            b.readOnly = readOnly;
            applyReadOnly(b);
        }
}

void FieldBinder::setMaxLengthFromFields(bool on)
{
    maxLengthFromFields_ = on;
    for (Binding& b : bindings_)
        if (b.box)
            applyMaxLength(b);
}

void FieldBinder::applyReadOnly(Binding& b)
{
    switch (b.type) {
    case Type::Line: static_cast<QLineEdit*>(b.box.data())->setReadOnly(b.readOnly); break;
    case Type::Plain: static_cast<QPlainTextEdit*>(b.box.data())->setReadOnly(b.readOnly); break;
    case Type::Rich: static_cast<QTextEdit*>(b.box.data())->setReadOnly(b.readOnly); break;
    case Type::Check:
    case Type::Combo: b.box->setEnabled(!b.readOnly); break;
    }
}

void FieldBinder::setMaxLength(QWidget* box, int characters)
{
    if (Binding* b = bindingOf(box)) {
        b->maxLength = std::max(characters, 0);
        applyMaxLength(*b);
    }
}

void FieldBinder::applyMaxLength(Binding& b)
{
    if (!b.box || !b.format.isPlain())
        return;
    QLineEdit* edit = b.type == Type::Line    ? static_cast<QLineEdit*>(b.box.data())
                      : b.type == Type::Combo ? static_cast<QComboBox*>(b.box.data())->lineEdit()
                                              : nullptr;
    if (!edit)
        return;
    int limit = 0;
    const int i = maxLengthFromFields_ ? fieldIndex(b) : -1;
    if (i >= 0) {
        const ColumnInfo& c = recordset_->field(i);
        if (c.kind == ColumnInfo::Kind::Text && c.definedSize > 0)
            limit = c.definedSize;
    }
    if (b.maxLength > 0) {
        // A stored value longer than the box's own limit is shown whole, never cut: the limit holds for
        // what is typed.
        const int own = std::max(b.maxLength, hasRow() ? int(DbValue::characterCount(shownText(b))) : 0);
        if (limit == 0 || own < limit)
            limit = own;
    }
    if (limit > 0)
        TextLimit::apply(edit, limit);
}

int FieldBinder::fieldIndex(const Binding& b) const
{
    return recordset_ && recordset_->isOpen() ? recordset_->fieldIndex(b.field) : -1;
}

ColumnInfo::Kind FieldBinder::kindOf(const Binding& b) const
{
    const int i = fieldIndex(b);
    return i >= 0 ? recordset_->field(i).kind : ColumnInfo::Kind::Text;
}

bool FieldBinder::hasRow() const
{
    return recordset_ && recordset_->isOpen() && recordset_->hasCurrent() && !recordset_->isCurrentDeleted();
}

QVariant FieldBinder::currentValue(const Binding& b) const
{
    const int i = fieldIndex(b);
    return i >= 0 && hasRow() ? recordset_->value(i) : QVariant();
}

QString FieldBinder::boxText(const Binding& b) const
{
    switch (b.type) {
    case Type::Line: return static_cast<QLineEdit*>(b.box.data())->text();
    case Type::Plain: return static_cast<QPlainTextEdit*>(b.box.data())->toPlainText();
    case Type::Rich: return static_cast<QTextEdit*>(b.box.data())->toPlainText();
    case Type::Combo: return static_cast<QComboBox*>(b.box.data())->currentText();
    case Type::Check: break;
    }
    return {};
}

QString FieldBinder::shownText(const Binding& b) const
{
    const ColumnInfo::Kind kind = kindOf(b);
    QString text = b.format.format(currentValue(b), kind);
    // A text of blanks only (the single space older saves put into an empty box) reads as empty, so
    // that what is typed into the box later is stored without it.
    if (kind == ColumnInfo::Kind::Text && !text.isEmpty() && text.trimmed().isEmpty())
        return {};
    return text;
}

void FieldBinder::show(Binding& b)
{
    if (!b.box)
        return;
    FlagScope guard(showing_);
    b.invalid = false;
    const QVariant value = currentValue(b);
    b.shown = value;
    switch (b.type) {
    case Type::Line: {
        auto* e = static_cast<QLineEdit*>(b.box.data());
        const QString text = shownText(b);
        if (b.maxLength > 0)
            applyMaxLength(b);
        if (e->text() != text) {
            e->setText(text);
            e->setCursorPosition(0);
        }
        e->setModified(false);
        break;
    }
    case Type::Plain: {
        auto* e = static_cast<QPlainTextEdit*>(b.box.data());
        const QString text = shownText(b);
        if (e->toPlainText() != text)
            e->setPlainText(text);
        break;
    }
    case Type::Rich: {
        auto* e = static_cast<QTextEdit*>(b.box.data());
        const QString text = shownText(b);
        if (e->toPlainText() != text)
            e->setPlainText(text);
        break;
    }
    case Type::Check: static_cast<QCheckBox*>(b.box.data())->setChecked(DbValue::toFlag(value)); break;
    case Type::Combo: {
        auto* c = static_cast<QComboBox*>(b.box.data());
        if (b.comboMode == ComboMode::Index) {
            c->setCurrentIndex(value.isNull() || !value.isValid() ? -1 : value.toInt());
        } else {
            const QString text = shownText(b);
            if (c->isEditable()) {
                // A text that is no entry of the list chooses none: the arrow keys then start at the
                // first entry rather than on an entry the box does not show.
                const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (c->currentIndex() != i)
                    c->setCurrentIndex(i);
                if (c->currentText() != text)
                    c->setEditText(text);
            } else {
                c->setCurrentIndex(c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            }
        }
        break;
    }
    }
}

void FieldBinder::showAll(bool keepInvalid)
{
    for (Binding& b : bindings_) {
        if (!b.box || (keepInvalid && b.invalid))
            continue;
        // The box being typed into holds what was just written, not yet in display form.
        if (keepInvalid && (b.box == writingBox_ || beingTyped(b)))
            continue;
        show(b);
    }
}

bool FieldBinder::beingTyped(const Binding& b) const
{
    // A box the user has typed into and not yet left keeps its text while it means the stored value:
    // "12" stays "12" (not "$12.00" with the cursor before it) until the box is left.
    if (b.type != Type::Line)
        return false;
    const auto* e = static_cast<const QLineEdit*>(b.box.data());
    if (!e->isModified())
        return false;
    const std::optional<QVariant> parsed = read(b, e->text()).value;
    return parsed && sameValue(*parsed, currentValue(b));
}

void FieldBinder::refresh()
{
    onReset();
}

bool FieldBinder::validate()
{
    bool ok = true;
    for (Binding& b : bindings_)
        if (b.box && b.invalid) {
            ok = false;
            emit invalidInput(b.box, b.field, boxText(b));
        }
    return ok;
}

QList<QWidget*> FieldBinder::invalidBoxes() const
{
    QList<QWidget*> out;
    for (const Binding& b : bindings_)
        if (b.box && b.invalid)
            out << b.box.data();
    return out;
}

void FieldBinder::edited(QWidget* box)
{
    if (showing_)
        return;
    Binding* b = bindingOf(box);
    if (!b || !recordset_ || !recordset_->isOpen())
        return;
    const QString field = b->field;
    QVariant value;
    if (b->type == Type::Check) {
        const bool checked = static_cast<QCheckBox*>(box)->isChecked();
        if (DbValue::toFlag(currentValue(*b)) == checked && hasRow())
            return;
        value = checked;
    } else if (b->type == Type::Combo && b->comboMode == ComboMode::Index) {
        const int i = static_cast<QComboBox*>(box)->currentIndex();
        value = i < 0 ? QVariant() : QVariant(i);
        if (sameValue(value, currentValue(*b)) && hasRow())
            return;
    } else {
        const QString text = boxText(*b);
        // A NUL character is no text a column holds (PostgreSQL refuses the whole statement for it): it is
        // dropped at the box, and the box's text without it is what is written.
        if (text.contains(QChar(0))) {
            dropNul(*b);
            return;
        }
        if (text == shownText(*b) && hasRow()) {
            b->invalid = false;
            return;
        }
        const std::optional<QVariant> parsed = read(*b, text).value;
        if (!parsed) {
            b->invalid = true;
            // What an earlier keystroke wrote ("12/1/20" on the way to "12/15/2026") must not stay.
            if (!hasRow() || sameValue(b->shown, currentValue(*b)))
                return;
            value = b->shown;
        } else {
            b->invalid = false;
            value = *parsed;
        }
        if (sameValue(value, currentValue(*b)) && hasRow())
            return;
    }
    QWidget* const wasWriting = writingBox_;
    writingBox_ = box;
    try {
        recordset_->setValue(field, value);
    } catch (const DbError& e) {
        writingBox_ = wasWriting;
        emit writeFailed(box, field, e.text());
        return;
    }
    writingBox_ = wasWriting;
}

void FieldBinder::dropNul(Binding& b)
{
    QString text = boxText(b);
    text.remove(QChar(0));
    switch (b.type) {
    case Type::Line: {
        auto* e = static_cast<QLineEdit*>(b.box.data());
        const int at = e->cursorPosition();
        e->setText(text);
        e->setCursorPosition(std::min(at, int(text.size())));
        break;
    }
    case Type::Plain: static_cast<QPlainTextEdit*>(b.box.data())->setPlainText(text); break;
    case Type::Rich: static_cast<QTextEdit*>(b.box.data())->setPlainText(text); break;
    case Type::Combo: static_cast<QComboBox*>(b.box.data())->setEditText(text); break;
    case Type::Check: break;
    }
}

void FieldBinder::finished(QWidget* box)
{
    Binding* b = bindingOf(box);
    if (!b)
        return;
    if (b->invalid) {
        emit invalidInput(box, b->field, boxText(*b));
        // A date or number box left holding no value it can take says so once and keeps the focus (not
        // while a message box or another window has the focus: BoxRefusal::refuseLeft). Nor when a click on
        // a button of the window takes it: its work (Update, Close, a setting saved at a click) judges the
        // box itself, and the user hears of it once.
        const QWidget* next = QApplication::focusWidget();
        const bool toButton = next && next != box && qobject_cast<const QAbstractButton*>(next) && next->window() == box->window()
                              && QGuiApplication::mouseButtons() != Qt::NoButton;
        if (speaksFor(*b) && !toButton)
            BoxRefusal::refuseLeft(box, refusalText(*b));
        return;
    }
    if (b->type == Type::Line)
        static_cast<QLineEdit*>(box)->setModified(false);
    // Show what was stored in the box's display form ("1234.5" as "$1,234.50").
    if (hasRow() && boxText(*b) != shownText(*b)) {
        const std::optional<QVariant> parsed = read(*b, boxText(*b)).value;
        if (parsed && sameValue(*parsed, currentValue(*b)))
            show(*b);
    }
}

void FieldBinder::onRowChanged(int row)
{
    if (!recordset_ || row != recordset_->currentRow())
        return;
    // A change made by the program keeps what the user typed that is no value yet; saving or cancelling
    // the row shows it as it now is.
    showAll(recordset_->editMode() != Recordset::EditMode::None);
}

void FieldBinder::onReset()
{
    for (Binding& b : bindings_)
        if (b.box) {
            applyMaxLength(b);
            judgeKeys(b);
        }
    showAll(false);
}

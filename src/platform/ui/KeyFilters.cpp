// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/KeyFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <optional>

namespace KeyFilters {

namespace {

// The widget a box's filter belongs to: an editable combo box for its own line edit, else the box.
QWidget* ownerOf(QWidget* box)
{
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()); combo && combo->lineEdit() == edit)
            return combo;
    return box;
}

const QWidget* ownerOf(const QWidget* box)
{
    return ownerOf(const_cast<QWidget*>(box));
}

bool allAllowed(const QString& text, const QString& allowed)
{
    for (const QChar c : text)
        if (!isAllowed(c, allowed))
            return false;
    return true;
}

const char* const kJudgedWhenLeft = "torvikJudgedWhenLeft";

bool isControl(const QString& text)
{
    return text.size() == 1 && (text[0].unicode() < 0x20 || text[0].unicode() == 0x7f);
}

// The text a key press would put into the box; none for keys that move, delete or finish, and for
// shortcuts. A paste puts the clipboard's text.
std::optional<QString> typedBy(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste))
        return QApplication::clipboard()->text();
    const Qt::KeyboardModifiers chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = key->text();
    if (chord || text.isEmpty() || isControl(text))
        return std::nullopt;
    return text;
}

// The text an event other than a key press would put into a line edit: an input method's committed
// text, the selection a middle click pastes, the text dropped on it.
std::optional<QString> insertedBy(const QObject* watched, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: return typedBy(static_cast<const QKeyEvent*>(event));
    case QEvent::InputMethod: return static_cast<const QInputMethodEvent*>(event)->commitString();
    case QEvent::MouseButtonRelease: {
        auto* edit = qobject_cast<const QLineEdit*>(watched);
        if (!edit || edit->isReadOnly() || static_cast<const QMouseEvent*>(event)->button() != Qt::MiddleButton
            || !QApplication::clipboard()->supportsSelection())
            return std::nullopt;
        return QApplication::clipboard()->text(QClipboard::Selection);
    }
    case QEvent::Drop: {
        const QMimeData* data = static_cast<const QDropEvent*>(event)->mimeData();
        return data && data->hasText() ? std::optional<QString>(data->text()) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

bool isAllowed(QChar c, const QString& allowed)
{
    return allowed.contains(c, Qt::CaseInsensitive);
}

Filter::Filter(QWidget* box, const QString& allowed) : QObject(box), allowed_(allowed)
{
    setObjectName(QStringLiteral("KeyFilter"));
}

void Filter::watchEdit(QWidget* box)
{
    // The keys of the real keyboard go to an editable combo box, which hands them to its line edit
    // past that line edit's filters; what is sent to the line edit itself goes there. Both are watched.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit() && combo->lineEdit() != edit_) {
        edit_ = combo->lineEdit();
        combo->lineEdit()->installEventFilter(this);
    }
}

bool Filter::eventFilter(QObject* watched, QEvent* event)
{
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (combo && event->type() == QEvent::FocusIn && combo->lineEdit() != edit_)
        watchEdit(combo); // made editable after the filter was installed
    // A combo box that is not editable types nothing: its keys pick entries.
    if ((combo && !combo->lineEdit()) || parent()->property(kJudgedWhenLeft).toBool())
        return QObject::eventFilter(watched, event);
    const std::optional<QString> text = insertedBy(watched, event);
    if (!text || allAllowed(*text, allowed_))
        return QObject::eventFilter(watched, event);
    // A list that takes no typing at all takes a key as the toolkit's lists do: it chooses an entry.
    if (auto* list = qobject_cast<QComboBox*>(parent());
        list && allowed_.isEmpty() && event->type() == QEvent::KeyPress && pickByTyping(list, *text))
        return true;
    QApplication::beep();
    // A drop refused is none: the place it was dragged from keeps its text. A key refused is not
    // passed on to the window either.
    if (event->type() == QEvent::Drop) {
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
    return true;
}

bool Filter::pickByTyping(QComboBox* list, const QString& typed)
{
    if (typed.isEmpty() || typed.at(0).isSpace() || list->count() == 0)
        return false;
    // Keys typed quickly one after another spell the beginning of an entry; the same letter again goes
    // on to the next entry it begins.
    const bool goesOn = searched_.isValid() && searched_.elapsed() < QApplication::keyboardInputInterval();
    searched_.start();
    search_ = goesOn ? search_ + typed : typed;
    const bool oneLetter = search_.count(search_.at(0)) == search_.size();
    const QString wanted = oneLetter ? search_.left(1) : search_;
    const int n = list->count();
    const int current = list->currentIndex();
    const int start = current < 0 ? 0 : oneLetter ? current + 1 : current;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (!list->itemText(i).startsWith(wanted, Qt::CaseInsensitive))
            continue;
        // Chosen as a click in the list chooses it: the window stores the pick.
        list->setCurrentIndex(i);
        emit list->activated(i);
        emit list->textActivated(list->itemText(i));
        return true;
    }
    // What was typed names no entry: the keys typed on after it do not either, until a pause.
    return false;
}

Filter* filterOf(QWidget* box)
{
    QWidget* w = box ? ownerOf(box) : nullptr;
    return w ? w->findChild<Filter*>(QStringLiteral("KeyFilter"), Qt::FindDirectChildrenOnly) : nullptr;
}

Filter* install(QWidget* box, const QString& allowed)
{
    if (!box)
        return nullptr;
    if (Filter* f = filterOf(box)) {
        f->setAllowed(allowed);
        return f;
    }
    QWidget* w = ownerOf(box);
    auto* f = new Filter(w, allowed);
    w->installEventFilter(f);
    f->watchEdit(w);
    return f;
}

void setJudgedWhenLeft(QWidget* box, bool judged)
{
    if (QWidget* w = box ? ownerOf(box) : nullptr; w && isJudgedWhenLeft(box) != judged)
        w->setProperty(kJudgedWhenLeft, judged ? QVariant(true) : QVariant());
}

bool isJudgedWhenLeft(const QWidget* box)
{
    const QWidget* w = box ? ownerOf(box) : nullptr;
    return w && w->property(kJudgedWhenLeft).toBool();
}

void remove(QWidget* box)
{
    delete filterOf(box);
}

} // namespace KeyFilters

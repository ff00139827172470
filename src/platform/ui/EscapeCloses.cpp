// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/EscapeCloses.h"

#include "platform/ui/Messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <deque>

namespace {

// Whether a view is editing a cell (its state is for its subclasses only).
struct EditingPeek : QAbstractItemView {
    static bool editing(const QAbstractItemView* view) { return (view->*(&EditingPeek::state))() == EditingState; }
};

// Whether the focus is in a cell editor of a grid: Esc there is the editor's, to cancel the edit.
bool inCellEditor(const QWidget* focus)
{
    for (const QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget())
        if (auto* view = qobject_cast<const QAbstractItemView*>(w))
            return w != focus && view->viewport()->isAncestorOf(focus) && EditingPeek::editing(view);
    return false;
}

bool closesWindow(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key->key() == Qt::Key_Escape)
        return mods == Qt::NoModifier;
    return mods == Qt::ControlModifier && (key->key() == Qt::Key_F4 || key->key() == Qt::Key_W);
}

// A key that went unanswered up to a child window of the main window (the key comes to the child
// window only when no control and not the window inside took it): no one there has a use of its own
// for it, and it closes the window as it does in the windows that say how they close. A window that
// tried to close on the key itself, or asked something on it (and stayed, as the question was
// answered), is not asked again.
class ChildWindowCloser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close) {
            ++closes_;
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // A key comes as ShortcutOverride first, before any filter sees it pressed (else it starts at
        // the control with the focus), and goes up from there: the closes and questions it meets on
        // the way count, not those of the keys typed into a question it asked meanwhile.
        Start* start = startOf(key);
        if (type == QEvent::ShortcutOverride || (!start && (watched == QApplication::focusWidget() || !QApplication::focusWidget()))) {
            starts_.push_back({key->timestamp(), key->key(), closes_, Messages::saidCount()});
            if (starts_.size() > 16)
                starts_.pop_front();
            return false;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (!sub || !closesWindow(key))
            return false;
        if (start && (start->closes != closes_ || start->said != Messages::saidCount()))
            return false;
        QPointer<QWidget> form = sub->widget();
        // Gone already (closed by the key on its way), or in the middle of closing: nothing more.
        if (!form || !form->isVisible() || !sub->isVisible())
            return false;
        sub->close();
        return true;
    }

private:
    struct Start {
        quint64 time = 0;
        int key = 0;
        quint64 closes = 0;
        quint64 said = 0;
    };

    Start* startOf(const QKeyEvent* key)
    {
        for (auto it = starts_.rbegin(); it != starts_.rend(); ++it)
            if (it->time == key->timestamp() && it->key == key->key())
                return &*it;
        return nullptr;
    }

    std::deque<Start> starts_;
    quint64 closes_ = 0;
};

} // namespace

EscapeCloses::EscapeCloses(QWidget* window, std::function<void()> close) : QObject(window), window_(window), close_(std::move(close)) {}

void EscapeCloses::install(QWidget* window, std::function<void()> close)
{
    auto* watcher = new EscapeCloses(window, std::move(close));
    watcher->watch(window);
}

void EscapeCloses::installForEveryWindow()
{
    static QPointer<ChildWindowCloser> closer;
    if (!qApp || closer)
        return;
    closer = new ChildWindowCloser(qApp);
    qApp->installEventFilter(closer);
}

void EscapeCloses::watch(QObject* object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

bool EscapeCloses::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (event->type() != QEvent::KeyPress || !closesWindow(static_cast<QKeyEvent*>(event)))
        return false;
    // Not in a pop-up list or a window of its own that the window holds, nor in a cell being edited.
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != window_->window() || inCellEditor(target))
        return false;
    if (close_)
        close_();
    else
        window_->close();
    return true;
}

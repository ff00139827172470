#include "platform/ui/EscapeCloses.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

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

} // namespace

EscapeCloses::EscapeCloses(QWidget* window, std::function<void()> close) : QObject(window), window_(window), close_(std::move(close)) {}

void EscapeCloses::install(QWidget* window, std::function<void()> close)
{
    auto* watcher = new EscapeCloses(window, std::move(close));
    watcher->watch(window);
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

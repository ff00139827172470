/*
 * Runs a window's close handler on Escape, through one event filter shared by the widgets inside
 * the window.
 */
#include "ledger/EscapeCloses.h"

#include <QKeyEvent>
#include <QWidget>

EscapeCloses::EscapeCloses(QWidget* window, std::function<void()> close) : QObject(window), close_(std::move(close)) {}

void EscapeCloses::install(QWidget* window, std::function<void()> close)
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    auto* watcher = new EscapeCloses(window, std::move(close));
    for (QWidget* w : controls)
        w->installEventFilter(watcher);
}

bool EscapeCloses::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close_();
        // Consumed here, so that a dialog does not also act on the same Escape.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/AccountWindowBars.h"

#include "ledger/LedgerButtons.h"
#include "platform/ui/NavigationKeys.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// Being a child of window, this object lives as long as the window does. The parameter is moved
// from here, so the body must use actions_.
AccountWindowBars::AccountWindowBars(QWidget* window, Actions actions) : QObject(window), actions_(std::move(actions))
{
    auto button = [window](QFrame* bar, const QString& name, const QString& caption, const std::function<void()>& action) {
        // The lambda holds its own copy of the action, and window as the context ends the
        // connection when the window is destroyed.
        QObject::connect(LedgerButtons::make(bar, name, caption, bar->layout()), &QPushButton::clicked, window, [action] { action(); });
    };
    buttons_ = new QFrame(window);
    buttons_->setObjectName(QStringLiteral("picButtons"));
    // The layout must exist before the first button is made, because the helper hands
    // bar->layout() to LedgerButtons::make.
    new QHBoxLayout(buttons_);
    button(buttons_, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), actions_.refresh);
    button(buttons_, QStringLiteral("cmdClose"), QStringLiteral("&Close"), actions_.close);
    statBox_ = new QFrame(window);
    statBox_->setObjectName(QStringLiteral("picStatBox"));
    const NavigationKeys::Bar nav = NavigationKeys::Bar::build(statBox_, new QHBoxLayout(statBox_));
    status_ = nav.status;
    nav.connect(window, {actions_.first, actions_.previous, actions_.next, actions_.last});
}

void AccountWindowBars::watch(QWidget* w)
{
    w->installEventFilter(this);
}

bool AccountWindowBars::handleKey(int key, Qt::KeyboardModifiers modifiers, const QWidget* focus) const
{
    // The four moves go in the same order as for the navigation buttons, so a key and its button
    // run the same action.
    return NavigationKeys::windowKey(key, modifiers, focus, actions_.close,
                                     {actions_.first, actions_.previous, actions_.next, actions_.last});
}

bool AccountWindowBars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The watched widget stands for the focus. Returning true keeps a handled key from also
        // reaching that widget; other keys pass on.
        if (handleKey(k->key(), k->modifiers(), qobject_cast<QWidget*>(watched)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

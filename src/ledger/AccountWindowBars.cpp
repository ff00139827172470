#include "ledger/AccountWindowBars.h"

#include "ledger/LedgerButtons.h"
#include "ledger/LedgerNavigation.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

AccountWindowBars::AccountWindowBars(QWidget* window, Actions actions) : QObject(window), actions_(std::move(actions))
{
    auto button = [window](QFrame* bar, const QString& name, const QString& caption, const std::function<void()>& action) {
        QObject::connect(LedgerButtons::make(bar, name, caption, bar->layout()), &QPushButton::clicked, window, [action] { action(); });
    };
    buttons_ = new QFrame(window);
    buttons_->setObjectName(QStringLiteral("picButtons"));
    new QHBoxLayout(buttons_);
    button(buttons_, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), actions_.refresh);
    button(buttons_, QStringLiteral("cmdClose"), QStringLiteral("&Close"), actions_.close);
    statBox_ = new QFrame(window);
    statBox_->setObjectName(QStringLiteral("picStatBox"));
    auto* sl = new QHBoxLayout(statBox_);
    button(statBox_, QStringLiteral("cmdFirst"), QStringLiteral("|<"), actions_.first);
    button(statBox_, QStringLiteral("cmdPrevious"), QStringLiteral("<"), actions_.previous);
    status_ = new QLabel(statBox_);
    status_->setObjectName(QStringLiteral("lblStatus"));
    sl->addWidget(status_, 1);
    button(statBox_, QStringLiteral("cmdNext"), QStringLiteral(">"), actions_.next);
    button(statBox_, QStringLiteral("cmdLast"), QStringLiteral(">|"), actions_.last);
}

void AccountWindowBars::watch(QWidget* w)
{
    w->installEventFilter(this);
}

bool AccountWindowBars::handleKey(int key, Qt::KeyboardModifiers modifiers) const
{
    return LedgerNavigation::windowKey(key, modifiers == Qt::ControlModifier, actions_.close, [this](LedgerNavigation::Move m) {
        switch (m) {
        case LedgerNavigation::Move::First: actions_.first(); break;
        case LedgerNavigation::Move::Previous: actions_.previous(); break;
        case LedgerNavigation::Move::Next: actions_.next(); break;
        case LedgerNavigation::Move::Last: actions_.last(); break;
        }
    });
}

bool AccountWindowBars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (handleKey(k->key(), k->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

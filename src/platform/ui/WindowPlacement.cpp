// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/WindowPlacement.h"

#include "platform/ui/Forms.h"
#include "platform/ui/TabOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {
const char* const kPlaced = "torvikPlacedOverOwner";

// A child window made active while the main window is not the active window (a message box has just
// gone, the window system has not given the main window back yet) does not stay active: once the main
// window is active again, the focus goes to the box that had it last, whichever child window that is
// in, and the form just opened or come back to falls behind. So it is made active once more then.
class ComeBack : public QObject {
public:
    static ComeBack& instance()
    {
        static ComeBack* c = new ComeBack(QCoreApplication::instance());
        return *c;
    }

    void want(QMdiSubWindow* sub, QWidget* focus)
    {
        QWidget* main = WindowPlacement::mainWindow();
        if (!main || main->isActiveWindow()) {
            sub_.clear();
            focus_.clear();
            return;
        }
        sub_ = sub;
        focus_ = focus;
        if (main != watched_) {
            if (watched_)
                watched_->removeEventFilter(this);
            watched_ = main;
            main->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the window system's own choice of focus, which comes with the activation.
        if (watched == watched_ && event->type() == QEvent::WindowActivate && sub_)
            QTimer::singleShot(0, this, [this] { apply(); });
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    void apply()
    {
        const QPointer<QMdiSubWindow> sub = std::exchange(sub_, nullptr);
        const QPointer<QWidget> focus = std::exchange(focus_, nullptr);
        if (!sub || !sub->isVisible() || !sub->window()->isActiveWindow())
            return;
        if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
            area->setActiveSubWindow(sub);
        if (focus && focus->isVisible() && sub->isAncestorOf(focus)) {
            focus->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (sub->isAncestorOf(QApplication::focusWidget()))
            return;
        // The box the form had, else its first one: typing goes into the form.
        QWidget* form = sub->widget();
        QWidget* to = form ? form->focusWidget() : nullptr;
        auto takes = [](const QWidget* w) { return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); };
        if (form && !(to && takes(to)))
            for (to = form->nextInFocusChain(); to && to != form && !(form->isAncestorOf(to) && takes(to)); to = to->nextInFocusChain()) {
            }
        (to && to != form ? to : static_cast<QWidget*>(sub))->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QMdiSubWindow> sub_;
    QPointer<QWidget> focus_;
    QPointer<QWidget> watched_;
};

} // namespace

namespace WindowPlacement {

QWidget* mainWindow()
{
    QMdiArea* area = Forms::mdiArea();
    return area ? area->window() : nullptr;
}

void keepOver(QWidget* window, QWidget* owner)
{
    if (!window || !window->isWindow() || Forms::subWindowOf(window))
        return;
    if (!owner)
        owner = mainWindow();
    if (!owner || owner == window || window->property(kPlaced).toBool())
        return;
    if (!window->parentWidget()) {
        const bool visible = window->isVisible();
        window->setParent(owner, window->windowFlags() | Qt::Window);
        if (visible)
            window->show();
    } else if (window->parentWidget()->window() != owner) {
        return;
    }
    window->setProperty(kPlaced, true);
    if (QLayout* l = window->layout())
        l->activate();
    QSize size = (window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint()).expandedTo(window->minimumSizeHint());
    QRect frame = owner->frameGeometry();
    if (const QScreen* screen = owner->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    QRect r(QPoint(0, 0), size);
    r.moveCenter(frame.center());
    if (const QScreen* screen = owner->screen()) {
        const QRect space = screen->availableGeometry();
        r.moveLeft(std::clamp(r.left(), space.left(), std::max(space.left(), space.right() - r.width())));
        r.moveTop(std::clamp(r.top(), space.top(), std::max(space.top(), space.bottom() - r.height())));
    }
    window->move(r.topLeft());
}

QWidget* caller()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return mainWindow();
}

FocusReturn::FocusReturn(QWidget* to) : to_(to ? to : QApplication::focusWidget()) {}

FocusReturn::~FocusReturn()
{
    giveBack(to_);
}

void FocusReturn::giveBack(QWidget* to)
{
    if (!to || !to->isVisible())
        return;
    for (QWidget* w = to; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            ComeBack::instance().want(sub, to);
            break;
        }
    QWidget* window = to->window();
    window->raise();
    window->activateWindow();
    to->setFocus(Qt::OtherFocusReason);
}

void FocusReturn::giveBackWithin(QWidget* window, QWidget* to)
{
    if (!window || !window->isVisible())
        return;
    const auto takes = [window](const QWidget* w) {
        return w && w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    if (!(takes(to) && window->isAncestorOf(to))) {
        to = nullptr;
        for (QWidget* w : TabOrder::layoutOrder(window))
            if (takes(w) && !qobject_cast<QAbstractButton*>(w)) {
                to = w;
                break;
            }
    }
    giveBack(to ? to : window);
}

void cameBackTo(QMdiSubWindow* sub)
{
    ComeBack::instance().want(sub, nullptr);
}

} // namespace WindowPlacement

#include "platform/ui/WindowPlacement.h"

#include "platform/ui/Forms.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
const char* const kPlaced = "torvikPlacedOverOwner";
}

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

FocusReturn::FocusReturn(QWidget* to)
    : to_(to ? to : QApplication::focusWidget())
{
}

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
            break;
        }
    QWidget* window = to->window();
    window->raise();
    window->activateWindow();
    to->setFocus(Qt::OtherFocusReason);
}

} // namespace WindowPlacement

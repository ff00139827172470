// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/TallContents.h"

#include "platform/ui/Forms.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace {

// Below this the part would show too little to work in: the window then runs past its room instead.
constexpr int kLeastScrolledHeight = 120;

// Measures the window against its room from its first show on, when every box is in it, and again each
// time its layout changes.
class TallWatcher : public QObject {
public:
    TallWatcher(QWidget* window, QBoxLayout* outer, QLayout* part) : QObject(window), window_(window), outer_(outer), part_(part)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Show || (shown_ && event->type() == QEvent::LayoutRequest))) {
            shown_ = true;
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit();
    void wrap(int room);

    QPointer<QWidget> window_;
    QPointer<QBoxLayout> outer_;
    QPointer<QLayout> part_;
    QPointer<TallContents> scroll_;
    bool shown_ = false;
};

void TallWatcher::fit()
{
    if (!window_ || !outer_ || window_->layout() != outer_)
        return;
    const int room = TallContents::roomFor(window_);
    if (room == INT_MAX)
        return;
    if (!scroll_) {
        if (!part_ || window_->sizeHint().height() <= room)
            return;
        wrap(room);
    }
    const int rest = window_->sizeHint().height() - scroll_->sizeHint().height();
    const int height = std::max(kLeastScrolledHeight, std::min(scroll_->wholeHeight(), room - rest));
    if (height != scroll_->sizeHint().height()) {
        scroll_->setHeight(height);
        outer_->invalidate();
    }
    outer_->activate();
    // A window of a fixed size has its child window follow it at once, before it is placed in the work area
    // (one that can be resized is sized by its child window).
    QMdiSubWindow* sub = Forms::subWindowOf(window_);
    if (!sub || sub->isMaximized() || sub->isMinimized() || window_->minimumSize() != window_->maximumSize())
        return;
    const QSize frame = sub->sizeHint() - window_->sizeHint();
    if (sub->size() != window_->size() + frame)
        sub->resize(window_->size() + frame);
}

void TallWatcher::wrap(int room)
{
    const int index = outer_->indexOf(part_);
    const int stretch = outer_->stretch(index);
    // The part moves into the scroll area's widget, its boxes with it.
    outer_->removeItem(part_);
    part_->setParent(nullptr);
    auto* body = new QWidget(window_);
    body->setLayout(part_);
    part_->setContentsMargins(0, 0, 0, 0);
    part_->activate();
    scroll_ = new TallContents(window_, body, room);
    outer_->insertWidget(index, scroll_, stretch);
    // A widget added to a window already shown is hidden until shown itself; the layout would count it empty.
    scroll_->show();
}

} // namespace

void TallContents::scrollWhenTall(QWidget* window, QBoxLayout* outer, QLayout* part)
{
    if (window && outer && part && outer->indexOf(part) >= 0)
        new TallWatcher(window, outer, part);
}

int TallContents::roomFor(const QWidget* window)
{
    if (QMdiSubWindow* sub = Forms::subWindowOf(window)) {
        // A work area not on the screen has no height that means anything yet.
        QMdiArea* area = sub->mdiArea();
        if (!area || !area->isVisible())
            return INT_MAX;
        return area->viewport()->height() - (sub->sizeHint().height() - window->sizeHint().height());
    }
    if (const QScreen* screen = window->screen())
        return screen->availableGeometry().height() - window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return INT_MAX;
}

TallContents::TallContents(QWidget* parent, QWidget* contents, int height) : QScrollArea(parent), height_(height)
{
    setObjectName(QStringLiteral("picScrolled"));
    setFrameShape(QFrame::NoFrame);
    // The boxes inside take the focus, not the area around them.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(contents);
    contents->installEventFilter(this);
    // A box the focus reaches by a key is brought into sight, as Tab does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

int TallContents::wholeHeight() const
{
    return (widget() ? widget()->sizeHint().height() : 0) + 2 * frameWidth();
}

void TallContents::setHeight(int height)
{
    height_ = height;
    updateGeometry();
}

QSize TallContents::sizeHint() const
{
    const int width = (widget() ? widget()->sizeHint().width() : 0) + 2 * frameWidth();
    return {width + verticalScrollBar()->sizeHint().width(), std::min(wholeHeight(), height_)};
}

QSize TallContents::minimumSizeHint() const
{
    return sizeHint();
}

bool TallContents::eventFilter(QObject* watched, QEvent* event)
{
    // A box shown, hidden or added inside changes the window's size, as it would without the scroll area
    // between them.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

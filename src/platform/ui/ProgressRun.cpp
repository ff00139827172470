// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ProgressRun.h"

#include "platform/ui/ProgressWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

std::chrono::milliseconds gShowAfter{1000};
std::function<std::chrono::milliseconds()> gClock;
int gRunsUnderWay = 0;
constexpr std::chrono::milliseconds kRepaintEvery{25};
// Once handed over to a window that shows the work (a browser, whose own work runs on this thread's
// events), the events are served at every step: the browser gets on with its page and the window
// answers the user at once.
constexpr std::chrono::milliseconds kServeEvery{0};

std::chrono::milliseconds now()
{
    if (gClock)
        return gClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close: return true;
    default: return false;
    }
}

} // namespace

// Refuses clicks, keys and closing to every window but a progress window (this run's, or that of a run
// the work started in turn), a question the work asks meanwhile (a modal window opened during the run)
// and the window the run was handed over to; what is refused is dropped, not kept for later.
class InputRefusal : public QObject {
public:
    InputRefusal() { qApp->installEventFilter(this); }
    ~InputRefusal() override { qApp->removeEventFilter(this); }
    void letThrough(QWidget* window) { letThrough_ = window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!isInput(event->type()) || !watched->isWidgetType())
            return false;
        // A close the program makes itself (a question's window closing on its answer) goes through.
        if (event->type() == QEvent::Close && !event->spontaneous())
            return false;
        const QWidget* widget = static_cast<QWidget*>(watched);
        if (letThrough_ && (widget == letThrough_ || letThrough_->isAncestorOf(widget)))
            return false;
        const QWidget* top = widget->window();
        if (qobject_cast<const ProgressWindow*>(top))
            return false;
        if (top->isModal() && top == QApplication::activeModalWidget() && top != modalAtStart_)
            return false;
        event->ignore();
        return true;
    }

private:
    const QWidget* modalAtStart_ = QApplication::activeModalWidget();
    QPointer<QWidget> letThrough_;
};

ProgressRun::ProgressRun(QWidget* caller, QString label, Stopping stopping)
    : caller_(caller), label_(std::move(label)), stopping_(stopping), started_(now())
{
    ++gRunsUnderWay;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        refusal_ = std::make_unique<InputRefusal>();
}

ProgressRun::~ProgressRun()
{
    --gRunsUnderWay;
    finish();
}

void ProgressRun::finish()
{
    finished_ = true;
    delete window_.data();
    refusal_.reset();
}

bool ProgressRun::underWay()
{
    return gRunsUnderWay > 0;
}

bool ProgressRun::step(int done, int total)
{
    done_ = done;
    total_ = total;
    if (refusal_ && !finished_) {
        // The windows are repainted often enough to look alive, not on every step of a fast run; what
        // they say is always the step the run is on, so the next repaint never shows an earlier one.
        const std::chrono::milliseconds at = now();
        const bool showNow = !window_ && !handedOver_ && at - started_ >= gShowAfter;
        if (showNow)
            showWindow();
        if (window_) {
            window_->setProgress(done, total);
            window_->setDetail(detail_);
        }
        if (showNow || !eventsAt_ || at - *eventsAt_ >= (handedOver_ ? kServeEvery : kRepaintEvery)) {
            eventsAt_ = at;
            QCoreApplication::processEvents();
        }
        if (window_ && window_->cancelRequested())
            cancelled_ = true;
    }
    return !cancelled_;
}

ProgressFn ProgressRun::callback()
{
    return [this](int done, int total) { return step(done, total); };
}

void ProgressRun::setLabel(const QString& label)
{
    label_ = label;
    if (window_)
        window_->setLabel(label);
}

void ProgressRun::setDetail(const QString& detail)
{
    detail_ = detail;
}

ProgressOnFn ProgressRun::onCallback()
{
    return [this](const QString& on) { setDetail(on); };
}

QWidget* ProgressRun::window() const
{
    return window_.data();
}

void ProgressRun::handOver(QWidget* window)
{
    handedOver_ = true;
    delete window_.data();
    if (refusal_)
        refusal_->letThrough(window);
}

void ProgressRun::showWindow()
{
    QWidget* owner = caller_ ? caller_->window() : nullptr;
    window_ = new ProgressWindow(owner, label_, stopping_ == Stopping::Cancellable);
    window_->setProgress(done_, total_);
    window_->setDetail(detail_);
    window_->adjustSize();
    if (owner)
        window_->move(owner->geometry().center() - window_->rect().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        window_->move(screen->availableGeometry().center() - window_->rect().center());
    window_->show();
    window_->raise();
    if (whenShown_)
        whenShown_();
}

void ProgressRun::setShowAfter(std::chrono::milliseconds after)
{
    gShowAfter = after;
}

void ProgressRun::setClock(std::function<std::chrono::milliseconds()> clock)
{
    gClock = std::move(clock);
}

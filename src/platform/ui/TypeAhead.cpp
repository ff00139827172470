#include "platform/ui/TypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// A key event as the X server sends it: 32 bytes.
using RawKey = std::array<char, sizeof(xcb_key_press_event_t)>;

// Keys are held no longer than this for a window that does not take the keyboard (no window manager,
// say): then they go where they would have gone.
constexpr qint64 kMostHeldMs = 3000;

// A modal window is showing that the keyboard has not reached yet: the window that has it is blocked.
bool modalWindowComing()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || QApplication::activePopupWidget())
        return false;
    return QApplication::activeWindow() != modal;
}

class KeyHolder : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyHolder(xcb_connection_t* connection) : QObject(qApp), connection_(connection)
    {
        check_.setInterval(20);
        connect(&check_, &QTimer::timeout, this, [this] { release(); });
        connect(
            qApp, &QGuiApplication::focusWindowChanged, this, [this] { release(); }, Qt::QueuedConnection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // A key handed on by release() comes back marked as sent; it goes through.
        if ((event->response_type & 0x80) && inFlight_ > 0) {
            --inFlight_;
            return false;
        }
        // Keys typed after held ones wait behind them, so that they arrive in the order typed.
        if (held_.empty() && inFlight_ == 0 && !modalWindowComing())
            return false;
        if (held_.empty())
            since_.start();
        RawKey raw;
        std::memcpy(raw.data(), event, raw.size());
        held_.push_back(raw);
        check_.start();
        return true;
    }

private:
    void release()
    {
        if (held_.empty()) {
            if (inFlight_ == 0 || since_.elapsed() > kMostHeldMs) {
                inFlight_ = 0;
                check_.stop();
            }
            return;
        }
        const bool late = since_.elapsed() > kMostHeldMs;
        if (inFlight_ > 0 && !late)
            return;
        QWindow* to = QGuiApplication::focusWindow();
        if ((modalWindowComing() || !to) && !late)
            return;
        inFlight_ = 0;
        for (RawKey& raw : held_) {
            auto* key = reinterpret_cast<xcb_key_press_event_t*>(raw.data());
            if (to) {
                key->event = static_cast<xcb_window_t>(to->winId());
                key->child = XCB_WINDOW_NONE;
            }
            // Sent to this program's own window, it comes back through the event queue, behind
            // nothing typed later.
            xcb_send_event(connection_, 0, key->event, XCB_EVENT_MASK_NO_EVENT, raw.data());
            ++inFlight_;
        }
        held_.clear();
        since_.start();
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    std::vector<RawKey> held_;
    int inFlight_ = 0;
    QElapsedTimer since_;
    QTimer check_;
};

} // namespace

namespace TypeAhead {

void install()
{
    static bool installed = false;
    if (installed || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    installed = true;
    qApp->installNativeEventFilter(new KeyHolder(x11->connection()));
}

} // namespace TypeAhead

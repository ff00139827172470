// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/TypeAhead.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>

namespace {

// ---- the question's own keys -----------------------------------------------------------------------

// The button of the box whose access key the key is (Y for "&Yes"), with Alt or without.
QAbstractButton* buttonOfLetter(const QMessageBox& box, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier && mods != Qt::AltModifier)
        return nullptr;
    const int k = key.key();
    if (!((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)))
        return nullptr;
    for (QAbstractButton* b : box.buttons()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        if (!mnemonic.isEmpty() && b->isVisible() && b->isEnabled() && mnemonic[0].key() == Qt::Key(k))
            return b;
    }
    return nullptr;
}

// Keys that answer a box of one button: the rest were typed for the box after it.
bool answersNotice(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return true;
    default: break;
    }
    // What types nothing (a modifier, a Ctrl key: copying the text) is no answer either way.
    return key.text().isEmpty() || !key.text().at(0).isPrint() || (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// Application-wide: a question's letter answers it at once (a button pressed by its key is released,
// and so clicked, a moment later, and the keys typed meanwhile would go into the box), and a notice
// takes only its own keys.
class QuestionKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* box = widget ? qobject_cast<QMessageBox*>(widget->window()) : nullptr;
        if (!box || !box->isVisible())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (QAbstractButton* button = buttonOfLetter(*box, *key)) {
            if (type == QEvent::ShortcutOverride) {
                key->accept(); // the box's own key, not a shortcut of the window under it
                return true;
            }
            button->click();
            return true;
        }
        if (type == QEvent::KeyPress && box->buttons().size() == 1 && !answersNotice(*key))
            return true;
        return false;
    }
};

// ---- the keyboard handed on by a window closing ------------------------------------------------------

// Application-wide, so that it sees a window's Close before the window itself does: a dialog done with
// (a question answered) is closed and then taken off the screen at once, and the keyboard must have
// moved by then.
class KeyboardHandOver : public QObject {
public:
    KeyboardHandOver(std::function<void(QWindow*)> give, QObject* parent) : QObject(parent), give_(std::move(give)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWindow* closing = widget->isWindow() && widget->isVisible() ? widget->windowHandle() : nullptr;
        if (!closing || closing != QGuiApplication::focusWindow())
            return false;
        QWindow* heir = closing->transientParent();
        if (!heir || !heir->isVisible())
            return false;
        give_(heir);
        // A close the window refuses (it asks first, or stays) leaves it up: the keyboard goes back.
        QTimer::singleShot(0, this, [this, stays = QPointer<QWidget>(widget)] {
            if (stays && stays->isVisible() && stays->windowHandle())
                give_(stays->windowHandle());
        });
        return false;
    }

private:
    std::function<void(QWindow*)> give_;
};

// ---- keys held while the focus moves (X11) ---------------------------------------------------------

// A key event as the X server sends it: 32 bytes.
using RawKey = std::array<char, sizeof(xcb_key_press_event_t)>;

// A key this program sends itself carries this in the byte the X server leaves unused (and sends on
// as given), and the server's mark of a sent event.
constexpr quint8 kResentMark = 0x5a;

// Keys are held no longer than this after the last change of the focus or of the modal window, for a
// window that does not take the keyboard (no window manager, say): then they go where the focus is.
constexpr qint64 kMostHeldMs = 3000;

bool isResent(const xcb_key_press_event_t* key)
{
    return (key->response_type & 0x80) && key->pad0 == kResentMark;
}

// A question asked beside the windows (not modal) from the moment it shows until it has the keyboard
// once: it asked for the keyboard as it came up, and the keys typed meanwhile are its, not those of
// the window that still has the keyboard. Later a click elsewhere takes the keyboard from it for good.
class QuestionComing : public QObject {
public:
    using QObject::QObject;

    static QWidget* box() { return box_ && box_->isVisible() ? box_.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide)
            return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || box->isModal())
            return false;
        if (type == QEvent::Show && QApplication::activeWindow() != box)
            box_ = box;
        else if (box_ == box)
            box_.clear();
        return false;
    }

private:
    static inline QPointer<QWidget> box_;
};

// The window that asked for the keyboard and has not got it yet (the window system hands it over a
// moment after the window shows): a modal window, or a question asked beside the windows.
QWidget* windowComing()
{
    if (QApplication::activePopupWidget())
        return nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        modal = QuestionComing::box();
    return modal && QApplication::activeWindow() != modal ? modal : nullptr;
}

QWindow* windowOf(xcb_window_t id)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == id)
            return w;
    return nullptr;
}

// The program is at work (the busy pointer shows): what it does next (a question at the end of it)
// is where the keys typed meanwhile are meant to go.
bool working()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Where a key goes now: null while the focus is on its way (a window coming, no window having the
// keyboard yet, work under way that may end in one).
QWindow* settledFocus()
{
    if (windowComing())
        return nullptr;
    QWindow* to = QGuiApplication::focusWindow();
    if (!to || !to->isVisible())
        return nullptr;
    // A question asked in the middle of the work has the keys; the window under the work has not yet.
    return to->isModal() || !working() ? to : nullptr;
}

// What tells one key from another: its kind (press or release), its key and its time.
struct KeyId {
    int kind = 0;
    int detail = 0;
    quint32 time = 0;

    static KeyId of(const xcb_key_press_event_t* key) { return {key->response_type & 0x7f, key->detail, key->time}; }
    bool operator==(const KeyId&) const = default;
};

// A key handed to the toolkit reaches its widget a moment later, after the window system's events read
// with it: until it has, what it does (a question answered, a window opened) has not happened yet, and
// the key after it waits. No longer than this, though: a key the toolkit drops reaches no widget (one
// that reached a window of this program's goes again).
constexpr qint64 kMostDeliveryMs = 100;
// A key sent back through the X server comes back at once; one that does not within this is lost.
constexpr qint64 kMostRoundTripMs = 500;
// A key that reaches no widget (its window blocked for a moment) is handed on again at most this often.
constexpr int kMostTries = 50;

class KeyHolder : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyHolder(xcb_connection_t* connection, QObject* deliveryWatch)
        : QObject(qApp), connection_(connection), deliveryWatch_(deliveryWatch)
    {
        instance_ = this;
        check_.setInterval(10);
        connect(&check_, &QTimer::timeout, this, [this] { release(); });
        connect(
            qApp, &QGuiApplication::focusWindowChanged, this, [this] { release(); }, Qt::QueuedConnection);
    }
    ~KeyHolder() override { instance_ = nullptr; }

    // A widget got the key (or the shortcut it makes): the next may follow.
    static void delivered(int kind, int detail, quint32 time)
    {
        if (!instance_ || !instance_->delivering_)
            return;
        // The window hands its widget a copy of the key, without the time: it is the key the window got.
        const KeyId& key = *instance_->delivering_;
        if (!(key == KeyId{kind, detail, time}) && !(instance_->atWindow_ && time == 0 && key.kind == kind && key.detail == detail))
            return;
        instance_->delivering_.reset();
        // What the key sets going through the event loop (a question asked by a queued call from a box
        // it left) is posted after this and runs before the second step: by then the question is up
        // (and the keys wait for it to have the keyboard) or there is none.
        instance_->settling_ = true;
        QMetaObject::invokeMethod(
            instance_,
            [] {
                if (instance_)
                    QMetaObject::invokeMethod(
                        instance_,
                        [] {
                            if (!instance_)
                                return;
                            instance_->settling_ = false;
                            instance_->release();
                        },
                        Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // The key reached a window of the toolkit, which hands it on to its focus widget unless it counts
    // the window as blocked by a modal one (its own view of that trails the window system's by a
    // moment as a box comes up): a key that reached a window and no widget is held again.
    static void reachedWindow(QWindow* window, int kind, int detail, quint32 time)
    {
        if (instance_ && instance_->delivering_ && *instance_->delivering_ == KeyId{kind, detail, time})
            instance_->atWindow_ = window;
    }

    // A shortcut took the key being handed on: that is all a widget sees of it.
    static void takenByShortcut()
    {
        if (instance_ && instance_->delivering_)
            delivered(instance_->delivering_->kind, instance_->delivering_->detail, instance_->delivering_->time);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_key_press_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        if (isResent(event)) {
            if (awaiting_ && *awaiting_ == KeyId::of(event))
                awaiting_.reset();
            // Handed on by release(), the first of those held: it goes through unless the focus moved
            // again meanwhile (the key before it answered a question).
            if (delivering_ || settling_ || !takes(event->event)) {
                keep(event, true);
                return true;
            }
            hand(event);
            return false;
        }
        // Keys typed after held ones wait behind them, so that they arrive in the order typed.
        if (!held_.empty() || awaiting_ || delivering_ || settling_ || !takes(event->event)) {
            keep(event, false);
            return true;
        }
        hand(event);
        return false;
    }

private:
    // Whether a key the X server gave to that window goes there now: the window has the keyboard, or
    // the key can do no harm there (a window not of this program's).
    static bool takes(xcb_window_t id)
    {
        QWindow* aimed = windowOf(id);
        if (!aimed)
            return !windowComing();
        QWindow* focus = settledFocus();
        return focus && aimed->isVisible() && (aimed == focus || !focus->isModal());
    }

    // The key goes to the toolkit; the next waits until a widget has it.
    void hand(const xcb_key_press_event_t* event)
    {
        std::memcpy(deliveringRaw_.data(), event, deliveringRaw_.size());
        delivering_ = KeyId::of(event);
        atWindow_.clear();
        deliveringSince_.start();
        // First among the application's filters, so that no other takes the key before it is seen.
        qApp->installEventFilter(deliveryWatch_);
        check_.start();
    }

    void keep(const xcb_key_press_event_t* event, bool first)
    {
        if (held_.empty())
            since_.start();
        RawKey raw;
        std::memcpy(raw.data(), event, raw.size());
        if (first)
            held_.push_front(raw);
        else
            held_.push_back(raw);
        check_.start();
    }

    // The key handed on reached no widget: it goes again, before the keys typed after it, a few times
    // at most (a key the toolkit drops for good is not sent round for ever).
    void holdAgain()
    {
        const KeyId id = *delivering_;
        delivering_.reset();
        tries_ = retried_ && *retried_ == id ? tries_ + 1 : 1;
        retried_ = id;
        if (tries_ > kMostTries)
            return;
        held_.push_front(deliveringRaw_);
        check_.start();
    }

    void release()
    {
        if (delivering_ && deliveringSince_.elapsed() > kMostDeliveryMs) {
            // Only while a modal window is up, and the window is still there: a key that closed its
            // window (a viewer's Esc) did what it was for.
            if (atWindow_ && atWindow_->isVisible() && QGuiApplication::modalWindow())
                holdAgain();
            else
                delivering_.reset();
        }
        if (awaiting_ && sentAt_.elapsed() > kMostRoundTripMs)
            awaiting_.reset();
        // The wait is counted from the last move of the focus: a long piece of work (a company made)
        // that ends in a question keeps the keys for the question.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            modal = QuestionComing::box();
        QWindow* focus = QGuiApplication::focusWindow();
        if (modal != lastModal_ || focus != lastFocus_ || (working() && !modal)) {
            lastModal_ = modal;
            lastFocus_ = focus;
            since_.start();
        }
        if (held_.empty()) {
            if (!delivering_ && !awaiting_ && !settling_)
                check_.stop();
            return;
        }
        if (delivering_ || awaiting_ || settling_)
            return;
        const bool late = since_.elapsed() > kMostHeldMs;
        QWindow* to = settledFocus();
        if (!to && !late)
            return;
        if (!to)
            to = QGuiApplication::focusWindow();
        // One at a time: what the key does happens before the next is looked at.
        RawKey raw = held_.front();
        held_.pop_front();
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(raw.data());
        if (to) {
            key->event = static_cast<xcb_window_t>(to->winId());
            key->child = XCB_WINDOW_NONE;
        }
        key->pad0 = kResentMark;
        // Sent to this program's own window, it comes back through the event queue.
        xcb_send_event(connection_, 0, key->event, XCB_EVENT_MASK_NO_EVENT, raw.data());
        xcb_flush(connection_);
        awaiting_ = KeyId::of(key);
        sentAt_.start();
    }

    static inline KeyHolder* instance_ = nullptr;
    xcb_connection_t* connection_;
    QObject* deliveryWatch_;
    // Keys waiting for the focus, in the order typed.
    std::deque<RawKey> held_;
    // The key sent back through the X server and not back yet; the key handed to the toolkit and not
    // yet at a widget.
    std::optional<KeyId> awaiting_;
    std::optional<KeyId> delivering_;
    RawKey deliveringRaw_{};
    // The window the key handed on reached, while no widget of it has it.
    QPointer<QWindow> atWindow_;
    // The key held again after it reached no widget, and how often it has gone.
    std::optional<KeyId> retried_;
    int tries_ = 0;
    // A key has reached its widget and what it posted has not all run yet.
    bool settling_ = false;
    QElapsedTimer sentAt_;
    QElapsedTimer deliveringSince_;
    QElapsedTimer since_;
    QPointer<QWidget> lastModal_;
    QPointer<QWindow> lastFocus_;
    QTimer check_;
};

// Sees each key reach a widget, for the holder.
class DeliveryWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Shortcut) {
            KeyHolder::takenByShortcut();
            return false;
        }
        // A ShortcutOverride reaches the focus widget even where the key itself is blocked after it:
        // what counts is the key reaching a widget, or a shortcut taking it.
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int kind = type == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        if (watched->isWidgetType())
            KeyHolder::delivered(kind, int(key->nativeScanCode()), quint32(key->timestamp()));
        else if (auto* window = qobject_cast<QWindow*>(watched))
            KeyHolder::reachedWindow(window, kind, int(key->nativeScanCode()), quint32(key->timestamp()));
        return false;
    }
};

} // namespace

namespace TypeAhead {

bool keyboardComing()
{
    return windowComing() != nullptr;
}

QObject* installKeyboardHandOver(std::function<void(QWindow*)> give)
{
    auto* filter = new KeyboardHandOver(std::move(give), qApp);
    qApp->installEventFilter(filter);
    return filter;
}

void install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new QuestionKeys(qApp));
    qApp->installEventFilter(new QuestionComing(qApp));
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    installKeyboardHandOver([connection](QWindow* to) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(to->winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
    });
    qApp->installNativeEventFilter(new KeyHolder(x11->connection(), new DeliveryWatch(qApp)));
}

} // namespace TypeAhead

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Messages.h"

#include "platform/db/StatementWatch.h"

#include "platform/ui/EventOrigin.h"
#include "platform/ui/WindowNote.h"
#include "platform/ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QList>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace Messages {

namespace {

Handler& handler()
{
    static Handler h;
    return h;
}

quint64& said()
{
    static quint64 n = 0;
    return n;
}

QMessageBox::StandardButtons standardButtons(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(Icon i)
{
    switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardButton(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Ok;
    }
}

// How long the typing must pause before a notice about a box left comes up, and the longest it waits.
constexpr int kTypingPauseMs = 300;
constexpr int kLongestWaitMs = 3000;

// Starts the pause again at every key pressed anywhere in the program.
class TypingWatch : public QObject {
public:
    explicit TypingWatch(QTimer& pause) : pause_(pause) { QCoreApplication::instance()->installEventFilter(this); }
    ~TypingWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            pause_.start();
        return false;
    }

private:
    QTimer& pause_;
};

struct Notice {
    Message message;
    QPointer<QWidget> about;
    bool aboutSomething = false;
};

QList<Notice>& notices()
{
    static QList<Notice> n;
    return n;
}

bool& draining()
{
    static bool d = false;
    return d;
}

} // namespace

void waitForTypingPause()
{
    QEventLoop wait;
    QTimer pause;
    pause.setSingleShot(true);
    pause.setInterval(kTypingPauseMs);
    QObject::connect(&pause, &QTimer::timeout, &wait, &QEventLoop::quit);
    QTimer longest;
    longest.setSingleShot(true);
    QObject::connect(&longest, &QTimer::timeout, &wait, &QEventLoop::quit);
    TypingWatch typing(pause);
    pause.start();
    longest.start(kLongestWaitMs);
    wait.exec();
}

namespace {

void showNotices()
{
    if (draining())
        return;
    draining() = true;
    waitForTypingPause();
    while (!notices().isEmpty()) {
        const Notice n = notices().takeFirst();
        if (n.aboutSomething && !n.about)
            continue;
        show(n.message.text, n.message.title, n.message.icon, Buttons::Ok, n.about);
    }
    draining() = false;
}

} // namespace

void afterTyping(const QString& text, const QString& title, Icon icon, QWidget* about)
{
    notices().append({Message{text, title, icon, Buttons::Ok}, about, about != nullptr});
    if (notices().size() == 1 && !draining())
        QTimer::singleShot(0, QCoreApplication::instance(), &showNotices);
}

namespace {

// The messages open now, innermost last. A message that would open while the same one is still open
// (a box left with a bad value, refused again as the message takes the focus away) is not shown a
// second time: it could otherwise chain into itself for ever.
QList<Message>& openMessages()
{
    static QList<Message> open;
    return open;
}

bool sameMessage(const Message& a, const Message& b)
{
    return a.text == b.text && a.title == b.title && a.buttons == b.buttons;
}

// The message answered last, and how many keys and clicks the user had given by then.
struct Answered {
    Message message;
    quint64 userActions = 0;
};

std::optional<Answered>& lastAnswered()
{
    static std::optional<Answered> a;
    return a;
}

// The same message again, asked by the focus its box gave back (or by a window coming back to the
// front) with no key or click of the user's since it was answered: the message asking itself again.
bool askedByItsOwnAnswer(const Message& m)
{
    const std::optional<Answered>& last = lastAnswered();
    return EventOrigin::fromFocusChange() && last && sameMessage(last->message, m) && last->userActions == EventOrigin::userActions();
}

class NoteAnswered {
public:
    explicit NoteAnswered(const Message& m) : message_(m) {}
    ~NoteAnswered() { lastAnswered() = Answered{message_, EventOrigin::userActions()}; }
    NoteAnswered(const NoteAnswered&) = delete;
    NoteAnswered& operator=(const NoteAnswered&) = delete;

private:
    Message message_;
};

// The window a message is about: the child window of the main window (or the window of its own) that
// asked, through the parent given or the box that has the focus. The main window itself is no such window.
QWidget* askingWindow(QWidget* parent)
{
    QWidget* from = parent ? parent : QApplication::focusWidget();
    for (QWidget* w = from; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w))
            return w;
    QWidget* window = from ? from->window() : nullptr;
    return window && window != WindowPlacement::mainWindow() ? window : nullptr;
}

// Ends a message box when the window that asked goes (closed or hidden meanwhile): no message stands
// over a window that is gone, to be answered into code of a window that no longer runs.
class EndsWithAsker : public QObject {
public:
    EndsWithAsker(QWidget* asker, QMessageBox& box, int unchanged) : asker_(asker), box_(box), unchanged_(unchanged)
    {
        if (!asker_)
            return;
        asker_->installEventFilter(this);
        connect(asker_, &QObject::destroyed, this, [this] {
            if (box_.isVisible())
                box_.done(unchanged_);
        });
    }
    ~EndsWithAsker() override
    {
        if (asker_)
            asker_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == asker_ && event->type() == QEvent::Hide && box_.isVisible())
            box_.done(unchanged_);
        return false;
    }

private:
    QPointer<QWidget> asker_;
    QMessageBox& box_;
    int unchanged_;
};

class OpenMessage {
public:
    explicit OpenMessage(const Message& m) { openMessages().append(m); }
    ~OpenMessage() { openMessages().removeLast(); }
    OpenMessage(const OpenMessage&) = delete;
    OpenMessage& operator=(const OpenMessage&) = delete;
};

// With TORVIK_MESSAGE_LOG set, each message box shown is written to the standard error as it shows, so
// that the desktop suite knows of a box answered by keys typed before it came, gone before it looked.
void logShown(const Message& m, const char* kind = "torvik-message")
{
    static const bool on = qEnvironmentVariableIsSet("TORVIK_MESSAGE_LOG");
    if (!on)
        return;
    auto escaped = [](QString t) {
        return t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    };
    fprintf(stderr, "%s\t%s\t%s\n", kind, qPrintable(escaped(m.title)), qPrintable(escaped(m.text)));
    fflush(stderr);
}

Answer showMessage(const QString& shownText, const QString& caption, Icon icon, Buttons buttons, std::optional<Answer> defaultAnswer,
                   QWidget* parent, const QString& details = {})
{
    // What the program does once the user has read it is work of its own, not more of a wait before it.
    StatementWatch::newWait();
    ++said();
    // A failure that came without words still says that it failed.
    const QString text = shownText.trimmed().isEmpty() ? QStringLiteral("The action could not be completed.") : shownText;
    Message m{text, caption.isEmpty() ? programTitle() : caption, icon, buttons, defaultAnswer, details};
    for (const Message& open : std::as_const(openMessages()))
        if (sameMessage(open, m))
            return unchangedAnswer(buttons);
    if (askedByItsOwnAnswer(m))
        return unchangedAnswer(buttons);
    const OpenMessage opened(m);
    const NoteAnswered noted(m);
    // A copy: the handler may replace itself while it answers.
    if (const Handler h = handler())
        return h(m);
    logShown(m);
    // Over the window that asks, and the focus back where it was once answered.
    WindowPlacement::FocusReturn back;
    QMessageBox box(boxIcon(icon), m.title, text, standardButtons(buttons), parent ? parent->window() : WindowPlacement::caller());
    const EndsWithAsker ends(askingWindow(parent), box, standardButton(unchangedAnswer(buttons)));
    // A short text makes a box narrower than its title, which the window manager then cuts
    // ("Cor...ting"): the box is kept wide enough for the title and the title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const int width = QFontMetrics(titleFont).horizontalAdvance(m.title) * 5 / 4 + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Every answer has its letter: C is Cancel as Y is Yes.
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("&Cancel"));
    if (defaultAnswer)
        box.setDefaultButton(standardButton(*defaultAnswer));
    if (!details.isEmpty())
        box.setDetailedText(details);
    return answerOf(box.exec());
}

} // namespace

Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons, QWidget* parent)
{
    return showMessage(text, title, icon, buttons, std::nullopt, parent);
}

Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons, Answer defaultAnswer, QWidget* parent)
{
    return showMessage(text, title, icon, buttons, defaultAnswer, parent);
}

Answer show(const Message& message, QWidget* parent)
{
    return showMessage(message.text, message.title, message.icon, message.buttons, message.defaultAnswer, parent, message.details);
}

void sayInWindow(const QString& text, const QString& title, QWidget* window)
{
    const Message m{text, title.isEmpty() ? programTitle() : title, Icon::Information, Buttons::Ok};
    if (const Handler h = handler()) {
        h(m);
        return;
    }
    logShown(m, "torvik-note");
    WindowNote::say(window, text);
}

namespace {

// Keeps a window from closing and from taking input while a question of its own waits.
class HeldWindow : public QObject {
public:
    explicit HeldWindow(QWidget* window) : window_(window)
    {
        if (!window_)
            return;
        wasEnabled_ = window_->isEnabled();
        window_->setEnabled(false);
        window_->installEventFilter(this);
        if (QWidget* frame = window_->parentWidget(); frame && qobject_cast<QMdiSubWindow*>(frame))
            frame->installEventFilter(this);
    }
    ~HeldWindow() override
    {
        if (window_)
            window_->setEnabled(wasEnabled_);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool wasEnabled_ = true;
};

} // namespace

Answer askModeless(const QString& text, const QString& title, Icon icon, Buttons buttons, QWidget* asking)
{
    StatementWatch::newWait();
    ++said();
    Message m{text, title.isEmpty() ? programTitle() : title, icon, buttons};
    if (const Handler h = handler())
        return h(m);
    logShown(m);
    WindowPlacement::FocusReturn back(asking);
    const HeldWindow held(asking);
    QWidget* owner = WindowPlacement::mainWindow() ? WindowPlacement::mainWindow() : WindowPlacement::caller();
    QMessageBox box(boxIcon(icon), m.title, text, standardButtons(buttons), owner);
    box.setWindowModality(Qt::NonModal);
    // In a lower corner of the main window, so that the window it asks about stays in sight.
    if (owner) {
        box.adjustSize();
        const QRect area = owner->geometry();
        box.move(area.right() - box.width() - 24, area.bottom() - box.height() - 48);
    }
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    // The answer is given with the normal pointer, whatever work is under way.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.show();
    box.raise();
    // The keys go to the question as it comes up: Y and N answer it.
    box.activateWindow();
    loop.exec();
    QGuiApplication::restoreOverrideCursor();
    return answerOf(box.standardButton(box.clickedButton()));
}

quint64 saidCount()
{
    return said();
}

QString programTitle()
{
    return QStringLiteral("Torvik");
}

Handler setHandler(Handler h)
{
    Handler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

Answer unchangedAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

} // namespace Messages

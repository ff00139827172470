// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/StatementWatch.h"

#include <QCoreApplication>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace StatementWatch {

namespace {

using Clock = std::chrono::steady_clock;

// Statements sent within this of the last one's answer belong to the same wait: the work that sent
// them goes on, and nobody has been told anything in between.
constexpr std::chrono::milliseconds kBackToBack{300};

struct Watch {
    ~Watch();
    std::mutex lock;
    std::condition_variable wake;
    Observer observer;
    std::chrono::milliseconds after{1500};
    std::thread::id watched;
    std::thread thread;
    bool stopping = false;
    // Whether the observer was told a wait began, and which wait: its end is told once, to that observer.
    bool showing = false;
    quint64 shownWait = 0;
    // The statement in flight, if any: what it waits on, when it was sent, and whether it may be shown.
    const Target* target = nullptr;
    Clock::time_point since;
    bool targetShown = true;
    quint64 statement = 0; // counts statements, so that a new one is told from the one tried
    // The last statement that returned: when, and how long it took.
    Clock::time_point lastEnded;
    Clock::duration lastTook{};
    // Written by the main thread alone (the watch reads which wait it is on): the Unshown scopes open, the waits counted (a statement sent
    // after a pause begins a new one), and the wait in which a connection could not be made (0: none).
    int unshown = 0;
    quint64 wait = 0;
    quint64 unreachableWait = 0;
    QString unreachable;
    // Statements that found the company file held, one after the other in one wait: the wait, when
    // the first of them found it held (heldWait 0: none), and the last statement that found it held.
    quint64 heldWait = 0;
    Clock::time_point heldFrom;
    quint64 heldStatement = 0;
    // The same for rows held on a server: the wait in which a statement first waited (0: none) and
    // when that statement was sent.
    quint64 lockedWait = 0;
    Clock::time_point lockedFrom;
};

// The wait of the main thread's statement in flight, or of the one that has just returned, has waited:
// noted from the statement's start unless one before it in the same wait did so first.
void noteWaited(Watch& w)
{
    if (w.lockedWait == w.wait)
        return;
    w.lockedWait = w.wait;
    w.lockedFrom = w.target ? w.since : w.lastEnded - w.lastTook;
}

Watch& watch()
{
    static Watch w;
    return w;
}

void run()
{
    Watch& w = watch();
    bool& showing = w.showing;
    Clock::time_point lastTry;
    // The server is asked what a statement does once it has waited, then at most once a moment.
    Clock::time_point lastLook;
    quint64 lookedAt = 0;
    std::unique_lock<std::mutex> held(w.lock);
    auto outside = [&held](auto&& call) {
        held.unlock();
        call();
        held.lock();
    };
    while (!w.stopping) {
        w.wake.wait_for(held, std::chrono::milliseconds(100));
        if (w.stopping)
            break;
        const Clock::time_point now = Clock::now();
        // A wait shown lasts over the statements that follow it back to back (the path tried afresh, the
        // work going on after a failure), so that it is one wait counted from its start; it ends once one
        // of them answers at once or none follows.
        // A statement of a new wait (one the thread had no turn to see end) ends the one shown first.
        if (showing && (w.target ? w.wait != w.shownWait : (w.lastTook < w.after || now - w.lastEnded >= kBackToBack))) {
            showing = false;
            if (const auto ended = w.observer.ended)
                outside(ended);
            continue;
        }
        if (!w.target)
            continue;
        const std::shared_ptr<const PathProbe> probe = w.target->probe;
        if (!showing && w.targetShown && now - w.since >= w.after && (!probe || w.statement != lookedAt || now - lastLook >= w.after)) {
            // Shown only when it waits for another: a server is asked what the session does; a company
            // file's statement has waited when it found the file held.
            bool waits = w.heldStatement == w.statement;
            if (probe) {
                lastLook = now;
                lookedAt = w.statement;
                const quint64 looked = w.statement;
                PathProbe::Activity activity = PathProbe::Activity::Unknown;
                outside([&] { activity = probe->activity(); });
                if (!w.target || w.statement != looked)
                    continue;
                waits = activity != PathProbe::Activity::Working;
            }
            if (waits) {
                showing = true;
                w.shownWait = w.wait;
                if (const auto began = w.observer.began)
                    outside([&began, text = w.target->text] { began(text); });
                continue;
            }
        }
        if (probe && now - w.since >= probe->after() && now - lastTry >= probe->after()) {
            lastTry = now;
            const quint64 tried = w.statement;
            bool dead = false;
            outside([&] { dead = probe->pathIsDead(); });
            // Cut only the statement that was tried, and only while it still waits.
            if (dead && w.target && w.statement == tried)
                probe->cut();
        }
    }
    if (showing && w.observer.ended) {
        const auto ended = w.observer.ended;
        held.unlock();
        ended();
    }
}

// Waits for a probe in flight to end.
void stop(Watch& w)
{
    if (!w.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> g(w.lock);
        w.stopping = true;
    }
    w.wake.notify_all();
    w.thread.join();
}

Watch::~Watch()
{
    stop(*this);
}

// Starts the watch on the first statement, for the thread that sent it. The thread stops with the
// application, before the program's end tears down the libraries a probe of the server connects with
// (the TLS library's cleanup runs before this watch's destructor).
void start(Watch& w)
{
    w.watched = std::this_thread::get_id();
    w.thread = std::thread(run);
    qAddPostRoutine([] { stop(watch()); });
}

} // namespace

void observe(Observer observer, std::chrono::milliseconds after)
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    w.observer = std::move(observer);
    w.after = after;
    // A new observer is told the end of no wait it was not told the beginning of.
    w.showing = false;
}

Scope::Scope(const Target& target)
{
    Watch& w = watch();
    static std::once_flag started;
    std::call_once(started, [&w] { start(w); });
    if (std::this_thread::get_id() != w.watched)
        return;
    std::lock_guard<std::mutex> g(w.lock);
    if (w.target) // a statement inside one (opening a connection again) is the same wait
        return;
    const Clock::time_point now = Clock::now();
    if (now - w.lastEnded >= kBackToBack)
        ++w.wait;
    w.target = &target;
    w.since = now;
    w.targetShown = w.unshown == 0;
    ++w.statement;
    marked_ = true;
}

Scope::~Scope()
{
    if (!marked_)
        return;
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    w.target = nullptr;
    w.lastEnded = Clock::now();
    w.lastTook = w.lastEnded - w.since;
    // A statement that went through without finding the file held ends the run of held ones.
    if (w.heldStatement != w.statement)
        w.heldWait = 0;
}

Unshown::Unshown()
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    ++w.unshown;
}

Unshown::~Unshown()
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    --w.unshown;
}

void noteUnreachable(const QString& server)
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    if (std::this_thread::get_id() != w.watched)
        return;
    w.unreachableWait = w.wait;
    w.unreachable = server;
}

void newWait()
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    if (std::this_thread::get_id() == w.watched)
        w.lastEnded = Clock::time_point();
}

bool mayWaitLonger(std::chrono::milliseconds bound, Clock::time_point heldSince)
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    Clock::time_point from = heldSince;
    if (std::this_thread::get_id() == w.watched && w.target) {
        if (w.heldWait != w.wait) {
            w.heldWait = w.wait;
            w.heldFrom = heldSince;
        }
        w.heldStatement = w.statement;
        from = w.heldFrom;
    }
    return Clock::now() - from < bound;
}

std::optional<std::chrono::milliseconds> lockWaited()
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    // A statement sent now joins the wait of the last one when it follows it back to back (as Scope counts).
    const Clock::time_point now = Clock::now();
    if (std::this_thread::get_id() != w.watched || w.lockedWait == 0 || w.lockedWait != w.wait || now - w.lastEnded >= kBackToBack)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - w.lockedFrom);
}

void noteLockWaited()
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    if (std::this_thread::get_id() == w.watched && w.wait != 0)
        noteWaited(w);
}

bool unreachableInThisWait(const QString& server)
{
    Watch& w = watch();
    std::lock_guard<std::mutex> g(w.lock);
    return std::this_thread::get_id() == w.watched && w.unreachableWait != 0 && w.unreachableWait == w.wait && w.unreachable == server
           && Clock::now() - w.lastEnded < kBackToBack;
}

} // namespace StatementWatch

#include "platform/db/StatementWatch.h"

#include <QCoreApplication>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace StatementWatch {

namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
    ~Watch();
    std::mutex lock;
    std::condition_variable wake;
    Observer observer;
    std::chrono::milliseconds after{1500};
    std::thread::id watched;
    std::thread thread;
    bool stopping = false;
    // The statement in flight, if any: what it waits on and when it was sent.
    const Target* target = nullptr;
    Clock::time_point since;
    quint64 statement = 0; // counts statements, so that a new one is told from the one shown
};

Watch& watch()
{
    static Watch w;
    return w;
}

void run()
{
    Watch& w = watch();
    quint64 shown = 0;
    bool showing = false;
    Clock::time_point lastTry;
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
        if (showing && (!w.target || w.statement != shown)) {
            showing = false;
            if (const auto ended = w.observer.ended)
                outside(ended);
            continue;
        }
        if (!w.target)
            continue;
        const Clock::time_point now = Clock::now();
        if (!showing && now - w.since >= w.after) {
            showing = true;
            shown = w.statement;
            if (const auto began = w.observer.began)
                outside([&began, text = w.target->text] { began(text); });
            continue;
        }
        const std::shared_ptr<const PathProbe> probe = w.target->probe;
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
    w.target = &target;
    w.since = Clock::now();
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
}

} // namespace StatementWatch

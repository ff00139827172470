#include "platform/db/StatementWatch.h"

#include <atomic>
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
    std::chrono::milliseconds after{1000};
    std::thread::id watched;
    std::thread thread;
    bool stopping = false;
    // The statement in flight, if any: its wait's text and when it was sent.
    const QString* text = nullptr;
    Clock::time_point since;
    quint64 statement = 0; // counts statements, so that a new one is told from the one shown
};

Watch& watch()
{
    static Watch w;
    return w;
}

std::atomic<bool> watching{false};

void stop(Watch& w)
{
    if (!w.thread.joinable())
        return;
    watching = false;
    {
        std::lock_guard<std::mutex> g(w.lock);
        w.stopping = true;
    }
    w.wake.notify_all();
    w.thread.join();
}

// A watch still running when the program ends is stopped before its thread is destroyed.
Watch::~Watch()
{
    stop(*this);
}

void run()
{
    Watch& w = watch();
    quint64 shown = 0;
    bool showing = false;
    std::unique_lock<std::mutex> held(w.lock);
    while (!w.stopping) {
        w.wake.wait_for(held, std::chrono::milliseconds(100));
        if (w.stopping)
            break;
        const bool waitingLong = w.text && Clock::now() - w.since >= w.after;
        if (showing && (!w.text || w.statement != shown)) {
            showing = false;
            const auto ended = w.observer.ended;
            held.unlock();
            if (ended)
                ended();
            held.lock();
            continue;
        }
        if (!showing && waitingLong) {
            showing = true;
            shown = w.statement;
            const QString text = *w.text;
            const auto began = w.observer.began;
            held.unlock();
            if (began)
                began(text);
            held.lock();
        }
    }
    if (showing && w.observer.ended) {
        const auto ended = w.observer.ended;
        held.unlock();
        ended();
    }
}

} // namespace

void observe(Observer observer, std::chrono::milliseconds after)
{
    Watch& w = watch();
    stop(w);
    if (!observer.began && !observer.ended)
        return;
    {
        std::lock_guard<std::mutex> g(w.lock);
        w.stopping = false;
        w.observer = std::move(observer);
        w.after = after;
        w.watched = std::this_thread::get_id();
        w.text = nullptr;
    }
    w.thread = std::thread(run);
    watching = true;
}

Scope::Scope(const QString& waitText)
{
    if (!watching.load(std::memory_order_relaxed))
        return;
    Watch& w = watch();
    if (std::this_thread::get_id() != w.watched)
        return;
    std::lock_guard<std::mutex> g(w.lock);
    if (w.text) // a statement inside one (opening a connection again) is the same wait
        return;
    w.text = &waitText;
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
    w.text = nullptr;
}

} // namespace StatementWatch

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Watches the statements the main thread sends (the thread that sent the first), so that one that waits
// longer than a moment (a row another workstation holds, a network path that stopped answering, a company
// file another program writes) is shown as a wait while the windows cannot repaint, and one whose network
// path has died is ended instead of waiting for ever. Marking a statement costs a clock read and an
// uncontended lock.
namespace StatementWatch {

// Tells, from a thread of its own, whether the path to a server still carries a connection's answers,
// and cuts the connection when it does not, so that the statement waiting on it fails at once.
class PathProbe {
public:
    virtual ~PathProbe() = default;
    // How long a statement waits before its path is tried, and again between tries.
    virtual std::chrono::milliseconds after() const = 0;
    virtual bool pathIsDead() const = 0;
    virtual void cut() const = 0;
    // What the connection's statement in flight is doing, as the server tells it at once: waiting for
    // what another session holds, or working on its own (a large report); unknown when the server cannot
    // be asked at once.
    enum class Activity { Working, WaitingForOthers, Unknown };
    virtual Activity activity() const = 0;
};

// What a connection's statements wait on: the words that say so, and the probe of its path (none for
// a company file).
struct Target {
    QString text;
    std::shared_ptr<const PathProbe> probe;
};

// What is told of a wait; both are called on the watch's own thread, never on the main thread, so
// they must not touch widgets (the program shows the wait in a process of its own).
struct Observer {
    std::function<void(const QString& text)> began;
    std::function<void()> ended;
};

// Has `began` called once a statement has waited `after` for something another holds (a row on a server,
// the company file), or on a path that does not answer; `ended` when it returns. A statement that only
// works long is not shown as a wait: the work shows its own progress. An observer without
// functions tells nothing (waits are still ended when their path is dead).
void observe(Observer observer, std::chrono::milliseconds after);

// Marks one statement in flight. Statements the main thread sends back to back (each within a moment of
// the last) are one wait: its notice stays up from the first that waited long to the last of them, and
// ends when one of them answers at once or none follows.
class Scope {
public:
    explicit Scope(const Target& target);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool marked_ = false;
};

// While it lives, the main thread's statements are background work nobody asked for just now (a hold
// renewed by a timer): a long wait of theirs is not shown (a dead path is still ended).
class Unshown {
public:
    Unshown();
    ~Unshown();
    Unshown(const Unshown&) = delete;
    Unshown& operator=(const Unshown&) = delete;
};

// A statement that finds the company file held by another program asks, each time it would wait again,
// whether it may. The main thread's statements that find it held one after the other, back to back, are
// one wait, bounded as a whole from the first moment the first of them found the file held, so that a
// notice's promise holds for the whole action however many statements it runs (one that goes through
// without finding the file held ends the run). Another thread's statement is bounded on its own, from
// `heldSince`.
bool mayWaitLonger(std::chrono::milliseconds bound, std::chrono::steady_clock::time_point heldSince);

// The same for the rows another workstation holds on a server, which the server bounds per statement
// (lock_timeout): how long the wait that a statement of the main thread about to be sent joins has
// waited already. The main thread's statements back to back are one wait, counted from the start of the
// first of them that waited its bound out for a held row, so that the notice's promise holds for the
// whole action. (A statement that took long but went through may have waited for a row or only worked
// long, as a large report does: it counts as no wait.) None for a statement of another thread, or one
// of a wait in which none has waited yet.
std::optional<std::chrono::milliseconds> lockWaited();
// The main thread's statement in flight, or the one that has just returned, failed for a row another
// workstation holds: it waited.
void noteLockWaited();

// A connection to a server (host and port) that the main thread waited for in vain: noted, so that the
// statements of the same wait fail at once instead of waiting for it again. The next wait tries afresh.
void noteUnreachable(const QString& server);
bool unreachableInThisWait(const QString& server);
// The user was told something or acted: the statements from here on are a new wait.
void newWait();

} // namespace StatementWatch

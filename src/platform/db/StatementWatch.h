#pragma once
#include <QString>
#include <chrono>
#include <functional>

// Watches the statements the program's main thread sends, so that one that waits longer than a moment
// (a row another workstation holds, a network path that stopped answering, a company file another
// program writes) can be shown as a wait while the window itself cannot repaint. Sending a statement
// costs a clock read and an uncontended lock when something observes, nothing otherwise.
namespace StatementWatch {

// What is told of a wait; both are called on the watch's own thread, never on the main thread, so
// they must not touch widgets (the program shows the wait in a process of its own).
struct Observer {
    std::function<void(const QString& text)> began;
    std::function<void()> ended;
};

// Starts watching the calling thread's statements (the main thread's): `began` once one has waited
// `after`, `ended` when it returns. An observer without functions stops the watch.
void observe(Observer observer, std::chrono::milliseconds after);

// Marks one statement in flight on a connection; `waitText` says what it waits for.
class Scope {
public:
    explicit Scope(const QString& waitText);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool marked_ = false;
};

} // namespace StatementWatch

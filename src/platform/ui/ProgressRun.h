// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Progress.h"

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class ProgressWindow;
class InputRefusal;

// Long work started from a window, shown while it runs. Once the work has run longer than a moment a
// small window says what is being done and how far it has got, with Cancel where the work may be
// stopped. At every step the windows repaint, while no window but the progress window (and a question
// the work asks) takes a click or a key: the calling window cannot start its command again, nor be closed
// under the work. The work itself is an engine routine told of the run through callback().
class ProgressRun {
public:
    enum class Stopping { Cancellable, NotCancellable };

    ProgressRun(QWidget* caller, QString label, Stopping stopping);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    // Whether a run is under way: a command that would start another refuses instead.
    static bool underWay();

    // Tells one step; false once the user has cancelled (never for a run that cannot be cancelled).
    bool step(int done, int total);
    // The step as an engine takes it.
    ProgressFn callback();
    void setLabel(const QString& label);
    // What the work is on now (a document), shown under the label from the next repaint.
    void setDetail(const QString& detail);
    // setDetail as an engine takes it.
    ProgressOnFn onCallback();
    // Called once the progress window has shown (a window that said "wait" until then may close).
    void setWhenShown(std::function<void()> whenShown) { whenShown_ = std::move(whenShown); }
    bool cancelled() const { return cancelled_; }
    // Ends the showing before the work's outcome is shown: the window closes and input goes to every
    // window again; later steps show nothing.
    void finish();
    // The progress window, once shown.
    QWidget* window() const;
    // Hands the showing of the work to `window`, which shows how far it has got from now on (a viewer
    // that shows what is written): the progress window closes and does not show again, and `window`
    // with what it holds takes clicks and keys again while the steps go on. The caller stops the run
    // (its callback answers false) when that window says so.
    void handOver(QWidget* window);

    // How long work runs before its window shows; 1 s unless set.
    static void setShowAfter(std::chrono::milliseconds after);
    // The clock the delay is measured by (time since an arbitrary start); the steady clock unless set.
    // Nothing goes back to the steady clock.
    static void setClock(std::function<std::chrono::milliseconds()> clock);

private:
    void showWindow();

    QPointer<QWidget> caller_;
    QString label_;
    QString detail_;
    const Stopping stopping_;
    std::chrono::milliseconds started_;
    bool cancelled_ = false;
    bool finished_ = false;
    bool handedOver_ = false;
    std::optional<std::chrono::milliseconds> eventsAt_; // when the events were last processed
    int done_ = 0;
    int total_ = 0;
    std::function<void()> whenShown_;
    QPointer<ProgressWindow> window_;
    std::unique_ptr<InputRefusal> refusal_;
};

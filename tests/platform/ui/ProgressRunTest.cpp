// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ProgressRun.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A window that starts long work from a button, as the program's windows do.
struct CallerWindow {
    // Must stay declared before the button, whose initializer takes this window as its parent:
    // members are initialized in the order of their declaration.
    QWidget window;
    QPushButton* start = new QPushButton(QStringLiteral("Start"), &window);
    // Tells whether input reached the window: it goes up only when the button's click gets
    // through.
    int clicks = 0;

    CallerWindow()
    {
        start->setObjectName(QStringLiteral("cmdStart"));
        (new QVBoxLayout(&window))->addWidget(start);
        QObject::connect(start, &QPushButton::clicked, [this] { ++clicks; });
        window.resize(400, 300);
        window.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

// Outside the anonymous namespace: the tests deriving from it have external linkage.
class ProgressRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time stands still unless a test adds to now_, so the delays are exact and nothing has to
        // wait for them.
        ProgressRun::setClock([this] { return now_; });
    }
    void TearDown() override
    {
        // The clock set above holds a pointer to this fixture, so it has to go before the fixture
        // is destroyed.
        ProgressRun::setClock({});
        // The delay outlives a test, and one test sets it to 0. The others count on 1000 ms.
        ProgressRun::setShowAfter(1000ms);
    }

    std::chrono::milliseconds now_{0};
};

TEST_F(ProgressRunTest, ShowsItsWindowOnlyOnceTheWorkHasRunPastTheDelay)
{
    CallerWindow caller;
    {
        SCOPED_TRACE("work that ends within the delay shows nothing");
        ProgressRun run(&caller.window, QStringLiteral("Posting"), ProgressRun::Stopping::Cancellable);
        // Ten steps of 99 ms make 990 ms, just short of the delay of 1000 ms.
        for (int i = 0; i < 10; ++i) {
            now_ += 99ms;
            EXPECT_TRUE(run.step(i, 10));
        }
        EXPECT_EQ(run.window(), nullptr);
    }
    // This run starts with the clock at 990 ms, so the delay has to be counted from its own start:
    // nothing at 999 ms into the run, the window at 1000 ms.
    ProgressRun run(&caller.window, QStringLiteral("Posting"), ProgressRun::Stopping::Cancellable);
    now_ += 999ms;
    run.step(1, 10);
    EXPECT_EQ(run.window(), nullptr);
    now_ += 1ms;
    run.step(2, 10);
    ASSERT_NE(run.window(), nullptr);
    EXPECT_TRUE(run.window()->isVisible());
    EXPECT_EQ(UiDriver::textOf(run.window(), QStringLiteral("lblProgress")), QStringLiteral("Posting"));
    EXPECT_EQ(UiDriver::textOf(run.window(), QStringLiteral("lblCount")), QStringLiteral("2 of 10"));
    // What the work is on shows from the next repaint.
    run.setDetail(QStringLiteral("Posting Invoice INV-3 of C100"));
    // Moving the clock by 25 ms is enough for the next step to repaint, and that one step brings
    // both the new detail and the new count.
    now_ += 25ms;
    run.step(3, 10);
    EXPECT_EQ(UiDriver::textOf(run.window(), QStringLiteral("lblOn")), QStringLiteral("Posting Invoice INV-3 of C100"));
    EXPECT_EQ(UiDriver::textOf(run.window(), QStringLiteral("lblCount")), QStringLiteral("3 of 10"));
    // Over the caller, not somewhere else on the screen.
    EXPECT_TRUE(caller.window.geometry().contains(run.window()->geometry().center()));

    // A QPointer turns null when its widget is deleted, so this proves that finish destroys the
    // window at once, while the run object itself still exists.
    QPointer<QWidget> shown = run.window();
    run.finish();
    EXPECT_TRUE(shown.isNull());
}

TEST_F(ProgressRunTest, CancelStopsOnlyARunThatMayStop)
{
    // Without a delay the first step shows the window, so the cases need not move the clock.
    ProgressRun::setShowAfter(0ms);
    CallerWindow caller;
    struct Case {
        const char* name;
        ProgressRun::Stopping stopping;
        std::function<void(QWidget* window)> askToStop;
        bool stops;
    };
    const auto cancel = [](QWidget* w) { UiDriver::click(w, QStringLiteral("cmdCancel")); };
    const auto escape = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    const auto close = [](QWidget* w) { w->close(); };
    // There is no case for the Cancel button where stopping is not offered, because the button
    // does not exist there.
    const Case cases[] = {
        {"Cancel", ProgressRun::Stopping::Cancellable, cancel, true},
        {"Escape", ProgressRun::Stopping::Cancellable, escape, true},
        {"closing the window", ProgressRun::Stopping::Cancellable, close, true},
        {"Escape where stopping is not offered", ProgressRun::Stopping::NotCancellable, escape, false},
        {"closing the window where stopping is not offered", ProgressRun::Stopping::NotCancellable, close, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, so a cancelled one does not affect the next.
        ProgressRun run(&caller.window, QStringLiteral("Working"), c.stopping);
        EXPECT_TRUE(run.step(0, 3));
        ASSERT_NE(run.window(), nullptr);
        EXPECT_EQ(run.window()->findChild<QPushButton*>(QStringLiteral("cmdCancel")) != nullptr,
                  c.stopping == ProgressRun::Stopping::Cancellable);
        c.askToStop(run.window());
        // step returns whether the work may go on, so it is false once a stop has been accepted.
        EXPECT_EQ(run.step(1, 3), !c.stops);
        EXPECT_EQ(run.cancelled(), c.stops);
        // Stays stopped: the work's later steps are refused too.
        EXPECT_EQ(run.step(2, 3), !c.stops);
        ASSERT_NE(run.window(), nullptr);
        EXPECT_TRUE(run.window()->isVisible()) << "the window stays until the work has stopped";
    }
}

TEST_F(ProgressRunTest, TheCallerTakesNoInputWhileTheWorkRunsButAQuestionOfTheWorkDoes)
{
    CallerWindow caller;
    {
        ProgressRun run(&caller.window, QStringLiteral("Working"), ProgressRun::Stopping::Cancellable);
        // True from the construction of the run, before any window of its own is up.
        EXPECT_TRUE(ProgressRun::underWay());
        // The first round tries the caller while no progress window exists. Its step, after 1000
        // ms, brings the window up for the second round.
        for (const char* when : {"before the progress window shows", "once it shows"}) {
            SCOPED_TRACE(when);
            UiDriver::click(caller.start);
            caller.start->setFocus();
            QTest::keyClick(caller.start, Qt::Key_Space);
            EXPECT_EQ(caller.clicks, 0);
            now_ += 1000ms;
            run.step(1, 2);
        }
        ASSERT_NE(run.window(), nullptr);

        // A question the work asks meanwhile is answered as usual.
        QDialog question(&caller.window);
        auto* yes = new QPushButton(QStringLiteral("Yes"), &question);
        QObject::connect(yes, &QPushButton::clicked, &question, &QDialog::accept);
        bool answered = false;
        // exec blocks until the dialog closes, so the click is queued beforehand and runs in the
        // dialog's event loop.
        QTimer::singleShot(0, &question, [&] {
            UiDriver::click(yes);
            answered = true;
        });
        EXPECT_EQ(question.exec(), QDialog::Accepted);
        EXPECT_TRUE(answered);
        UiDriver::click(caller.start);
        EXPECT_EQ(caller.clicks, 0) << "after the question the caller still waits for the work";

        // A run the work starts in turn (a report, say) can be cancelled in its own window.
        ProgressRun inner(&caller.window, QStringLiteral("Inner"), ProgressRun::Stopping::Cancellable);
        // The inner run counts its own delay from its own start, so the time already spent by the
        // outer one does not help it.
        now_ += 1000ms;
        EXPECT_TRUE(inner.step(0, 1));
        ASSERT_NE(inner.window(), nullptr);
        UiDriver::click(inner.window(), QStringLiteral("cmdCancel"));
        EXPECT_FALSE(inner.step(1, 1));
        EXPECT_TRUE(run.step(2, 2)) << "the outer run goes on";
    }
    EXPECT_FALSE(ProgressRun::underWay());
    UiDriver::click(caller.start);
    // Exactly one: the clicks refused during the run were dropped, not kept and delivered
    // afterwards.
    EXPECT_EQ(caller.clicks, 1);
}

// Handed over to a window that shows the work itself (a viewer of what is written), the run closes its
// progress window for good and lets that window, with what it holds, take input; the caller still waits.
TEST_F(ProgressRunTest, AWindowTheRunIsHandedOverToTakesInputWhileTheCallerStillWaits)
{
    CallerWindow caller;
    // The same kind of window as the caller, so only the handing over makes the difference in what
    // it accepts.
    CallerWindow shower;
    ProgressRun run(&caller.window, QStringLiteral("Working"), ProgressRun::Stopping::Cancellable);
    now_ += 1000ms;
    run.step(1, 3);
    ASSERT_NE(run.window(), nullptr);
    run.handOver(&shower.window);
    EXPECT_EQ(run.window(), nullptr);
    UiDriver::click(shower.start);
    EXPECT_EQ(shower.clicks, 1);
    UiDriver::click(caller.start);
    EXPECT_EQ(caller.clicks, 0);
    // Five times the delay, at which an ordinary run would have shown its window.
    now_ += 5000ms;
    EXPECT_TRUE(run.step(2, 3));
    EXPECT_EQ(run.window(), nullptr) << "the progress window does not show again";
}

TEST_F(ProgressRunTest, TheWindowsAreServedAtTheWorksSteps)
{
    CallerWindow caller;
    ProgressRun run(&caller.window, QStringLiteral("Working"), ProgressRun::Stopping::NotCancellable);
    bool served = false;
    // A timer of 0 ms fires only when events are processed, and nothing but the step below does
    // that here.
    QTimer::singleShot(0, &caller.window, [&] { served = true; });
    // A total of 0 is accepted. The clock has not moved, so events are handled even while no
    // progress window is due.
    run.step(0, 0);
    EXPECT_TRUE(served) << "a paint or timer waiting while the work runs is handled at its next step";
    EXPECT_EQ(run.window(), nullptr);
}

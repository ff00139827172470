// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DbError.h"
#include "platform/ui/GuardedHandler.h"
#include "support/MessageScript.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A failure unwinding through Qt's widget code (built without exceptions) skips that code's destructors:
// the event objects of the click are left behind. The backstop accepts those few bytes in place of
// ending the program, so the leak checker is told to overlook what is allocated while it runs.
struct UnwindLeaksOverlooked {
#if defined(__SANITIZE_ADDRESS__)
    UnwindLeaksOverlooked()
    {
        __lsan_disable();
    }
    ~UnwindLeaksOverlooked()
    {
        __lsan_enable();
    }
#endif
};

// A failure no handler caught (a database failure met where nothing expected one) does not end the
// program: it is shown in its own words, and the window it came from goes on working.
TEST(GuardedApplication, AFailureAHandlerLetsThroughIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr) << "the program's application object";
    [[maybe_unused]] const UnwindLeaksOverlooked overlooked;
    const QString lost = DbError::environmentalText(DbError::Kind::ConnectionLost, QStringLiteral("db.example:5432"));
    const struct {
        const char* name;
        std::function<void()> fail;
        QString said;
    } cases[] = {
        {"a database failure", [lost] { throw DbError(DbError::Kind::ConnectionLost, lost); }, lost},
        {"any other failure", [] { throw std::runtime_error("the printer driver gave up"); }, QStringLiteral("the printer driver gave up")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton button(QStringLiteral("Post"));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            c.fail();
        });
        button.show();
        for (int time = 1; time <= 2; ++time) {
            MessageScript script;
            script.expect(c.said, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            QTest::mouseClick(&button, Qt::LeftButton);
            EXPECT_EQ(clicks, time) << "the button takes every click";
        }
        // A timer's handler as well.
        MessageScript script;
        script.expect(c.said, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        QTimer::singleShot(0, &button, c.fail);
        EXPECT_TRUE(script.waitForAll());
    }
}

} // namespace

#include "platform/db/DbError.h"
#include "platform/ui/GuardedHandler.h"
#include "support/MessageScript.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A failure no handler caught (a database failure met where nothing expected one) does not end the
// program: it is shown in its own words, and the window it came from goes on working.
TEST(GuardedApplication, AFailureAHandlerLetsThroughIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr) << "the program's application object";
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

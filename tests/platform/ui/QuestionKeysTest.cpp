// A question answers to the letters of its buttons (Y, N, and with Alt), Enter presses the answer it
// names as its default, and the question asked beside another window takes the keys as it comes up.
#include "platform/ui/Messages.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sends `key` to the question box once it is up and has the keys.
void pressInQuestion(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, key, mods] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        if (!box || QApplication::activeWindow() != box || !QApplication::focusWidget())
            return;
        timer->stop();
        timer->deleteLater();
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    });
    timer->start();
}

struct QuestionKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::optional<Messages::Answer> defaultAnswer;
    Messages::Answer expected;
};

} // namespace

TEST(QuestionKeys, AQuestionAnswersToTheLettersOfItsButtonsAndEnterToItsDefault)
{
    const Messages::Handler scripted = Messages::setHandler({});
    QWidget window;
    ASSERT_TRUE(UiDriver::showActive(&window));
    const QuestionKey cases[] = {
        {"Y", Qt::Key_Y, Qt::NoModifier, std::nullopt, Messages::Answer::Yes},
        {"N", Qt::Key_N, Qt::NoModifier, std::nullopt, Messages::Answer::No},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, Messages::Answer::Yes, Messages::Answer::No},
        {"Enter on No", Qt::Key_Return, Qt::NoModifier, Messages::Answer::No, Messages::Answer::No},
    };
    for (const QuestionKey& c : cases) {
        SCOPED_TRACE(c.name);
        pressInQuestion(c.key, c.mods);
        const Messages::Answer answer = c.defaultAnswer
                                            ? Messages::show(QStringLiteral("Go on?"), QStringLiteral("Confirmation"),
                                                             Messages::Icon::Question, Messages::Buttons::YesNo, *c.defaultAnswer, &window)
                                            : Messages::show(QStringLiteral("Go on?"), QStringLiteral("Confirmation"),
                                                             Messages::Icon::Question, Messages::Buttons::YesNo, &window);
        EXPECT_EQ(answer, c.expected);
    }
    // Asked beside the other windows (the checks shown for printing): Y and N answer it too.
    for (const auto& [key, expected] : {std::pair{Qt::Key_Y, Messages::Answer::Yes}, std::pair{Qt::Key_N, Messages::Answer::No}}) {
        pressInQuestion(key);
        EXPECT_EQ(Messages::askModeless(QStringLiteral("Did the checks print correctly?"), {}, Messages::Icon::Question,
                                        Messages::Buttons::YesNo, &window),
                  expected);
    }
    Messages::setHandler(scripted);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A question answers to the letters of its buttons (Y, N, and with Alt), Enter presses the answer it
// names as its default, and the question asked beside another window takes the keys as it comes up.
#include "platform/ui/Messages.h"
#include "platform/ui/TypeAhead.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

QMessageBox* shownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// Sends the keys, one after the other with nothing between (as a typist's keys come in one burst), to
// what has the focus once the box is up and has the keys. `stillUp` says whether the box was up after
// each key.
void typeInQuestion(const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys, std::vector<bool>* stillUp = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, keys, stillUp] {
        QMessageBox* box = shownBox();
        if (!box || QApplication::activeWindow() != box || !QApplication::focusWidget())
            return;
        timer->stop();
        timer->deleteLater();
        for (const auto& [key, mods] : keys) {
            if (QWidget* to = QApplication::focusWidget())
                QTest::keyClick(to, key, mods);
            if (stillUp)
                stillUp->push_back(shownBox() != nullptr);
        }
    });
    timer->start();
}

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

// A letter answers at once, not a moment later as a button pressed by its key would: the keys typed
// after it (Tab and Space, meant for the window the answer leads to) no longer reach the question
// and press another of its buttons. C is Cancel's letter as Y is Yes's.
TEST(QuestionKeys, ALetterAnswersAtOnceAndTheKeysAfterItLeaveTheQuestionAlone)
{
    TypeAhead::install();
    const Messages::Handler scripted = Messages::setHandler({});
    QWidget window;
    ASSERT_TRUE(UiDriver::showActive(&window));
    struct Case {
        const char* name;
        Qt::Key letter;
        Qt::KeyboardModifiers mods;
        Messages::Answer expected;
    };
    const Case cases[] = {{"Y", Qt::Key_Y, Qt::NoModifier, Messages::Answer::Yes},
                          {"N", Qt::Key_N, Qt::NoModifier, Messages::Answer::No},
                          {"C", Qt::Key_C, Qt::NoModifier, Messages::Answer::Cancel},
                          {"Alt+C", Qt::Key_C, Qt::AltModifier, Messages::Answer::Cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> up;
        typeInQuestion({{c.letter, c.mods}, {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}}, &up);
        EXPECT_EQ(Messages::show(QStringLiteral("Save changes?"), {}, Messages::Icon::Question, Messages::Buttons::YesNoCancel, &window),
                  c.expected);
        EXPECT_EQ(up, (std::vector<bool>{false, false, false}));
    }
    Messages::setHandler(scripted);
}

// A refusal (OK alone) is answered by its own keys only: a space or a letter typed ahead for the next
// box leaves it up; Return answers it.
TEST(QuestionKeys, ARefusalIsAnsweredOnlyByItsOwnKeys)
{
    TypeAhead::install();
    const Messages::Handler scripted = Messages::setHandler({});
    QWidget window;
    ASSERT_TRUE(UiDriver::showActive(&window));
    for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
        std::vector<bool> up;
        typeInQuestion(
            {{Qt::Key_Space, Qt::NoModifier}, {Qt::Key_O, Qt::NoModifier}, {Qt::Key_2, Qt::NoModifier}, {answer, Qt::NoModifier}}, &up);
        EXPECT_EQ(Messages::show(QStringLiteral("The date is not valid."), QStringLiteral("Error"), Messages::Icon::Critical),
                  Messages::Answer::Ok);
        EXPECT_EQ(up, (std::vector<bool>{true, true, true, false}));
    }
    Messages::setHandler(scripted);
}

// A question answered (by its letter, or Return on its default) hands the keyboard to the window that
// asked it while it is still on the screen: taken off first, it would leave the keyboard nowhere until
// the window manager gave it on, and the letters typed on meanwhile would reach no window.
TEST(QuestionKeys, AQuestionAnsweredHandsTheKeyboardBackWhileStillShowing)
{
    TypeAhead::install();
    const Messages::Handler scripted = Messages::setHandler({});
    QWidget window;
    ASSERT_TRUE(UiDriver::showActive(&window));
    // Each window the keyboard was given to, and whether the question was still showing then.
    std::vector<std::pair<QWindow*, bool>> given;
    QObject* handOver = TypeAhead::installKeyboardHandOver([&given](QWindow* to) { given.emplace_back(to, shownBox() != nullptr); });
    for (const Qt::Key answer : {Qt::Key_Y, Qt::Key_Return}) {
        given.clear();
        typeInQuestion({{answer, Qt::NoModifier}, {Qt::Key_A, Qt::ShiftModifier}});
        EXPECT_EQ(Messages::show(QStringLiteral("There is no such employee ID. Would you like create a new Employee"),
                                 QStringLiteral("Employee"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes,
                                 &window),
                  Messages::Answer::Yes);
        QCoreApplication::processEvents();
        EXPECT_EQ(given, (std::vector<std::pair<QWindow*, bool>>{{window.windowHandle(), true}}));
    }
    delete handOver;
    Messages::setHandler(scripted);
}

// A window that refuses to close (it asks first, or stays) gets the keyboard back.
TEST(QuestionKeys, AWindowThatStaysOnCloseGetsTheKeyboardBack)
{
    QWidget window;
    ASSERT_TRUE(UiDriver::showActive(&window));
    struct Staying : QWidget {
        using QWidget::QWidget;
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    Staying other(&window, Qt::Dialog);
    other.show();
    other.windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&other] { return QGuiApplication::focusWindow() == other.windowHandle(); }));
    std::vector<QWindow*> given;
    QObject* handOver = TypeAhead::installKeyboardHandOver([&given](QWindow* to) { given.push_back(to); });
    EXPECT_FALSE(other.close());
    QCoreApplication::processEvents();
    EXPECT_EQ(given, (std::vector<QWindow*>{window.windowHandle(), other.windowHandle()}));
    delete handOver;
}

// A question asked beside the windows is waited for as a modal one is, from the moment it shows until
// it has had the keyboard once: the keys typed meanwhile are its, not those of the window that still
// has the keyboard (the checks' viewer, which would take the Y typed for the question). Left for
// another window afterwards, it is waited for no more.
TEST(QuestionKeys, AQuestionBesideTheWindowsIsWaitedForUntilItHasTheKeyboard)
{
    TypeAhead::install();
    QWidget window;
    ASSERT_TRUE(UiDriver::showActive(&window));
    for (const Qt::WindowModality modality : {Qt::ApplicationModal, Qt::NonModal}) {
        SCOPED_TRACE(modality == Qt::NonModal ? "beside" : "modal");
        QMessageBox box(QMessageBox::Question, QStringLiteral("Torvik"), QStringLiteral("Did the checks print correctly?"),
                        QMessageBox::Yes | QMessageBox::No, &window);
        box.setWindowModality(modality);
        box.show();
        EXPECT_TRUE(TypeAhead::keyboardComing());
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&box] { return QApplication::activeWindow() == &box; }));
        EXPECT_FALSE(TypeAhead::keyboardComing());
        if (modality == Qt::NonModal) {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
            EXPECT_FALSE(TypeAhead::keyboardComing());
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MessageScript.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using Messages::Answer;
using Messages::Buttons;
using Messages::Icon;

// Checks the test support that stands in for message boxes: while a MessageScript lives, messages
// raised through Messages are matched in order against the expectations queued with expect,
// answered from them and recorded in shown. Mismatches become non-fatal test failures, and one
// kind comes only when the script goes out of scope. The failing cases therefore build the script
// inside EXPECT_NONFATAL_FAILURE and look at the answer afterwards. One case takes the handler
// away and drives the real QMessageBox by keyboard.
TEST(MessageScriptTest, AnswersTheExpectedMessagesInOrder)
{
    MessageScript script;
    script.expect(QStringLiteral("Save?"), QStringLiteral("Confirmation"), Icon::Question, Buttons::YesNo, Answer::Yes)
        .expect(QStringLiteral("Saved."), QStringLiteral("Information"));
    EXPECT_TRUE(Messages::confirm(QStringLiteral("Save?")));
    Messages::information(QStringLiteral("Saved."));
    EXPECT_EQ(script.pending(), 0);
    // Fatal, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(script.shown()[1].icon, Icon::Information);
}

TEST(MessageScriptTest, AnEmptyTitleMeansTheProgramsTitle)
{
    MessageScript script;
    script.expect(QStringLiteral("plain"), {});
    Messages::show(QStringLiteral("plain"));
    // On an empty list value(0) gives a default-made entry, so a message that was not recorded
    // fails the comparison instead of reading out of range.
    EXPECT_EQ(script.shown().value(0).title, Messages::programTitle());
}

TEST(MessageScriptTest, AnUnexpectedMessageFailsAndIsAnsweredSafely)
{
    // Starts as the opposite of the expected No, so the check after the block also proves that
    // show returned and was assigned.
    Answer answer = Answer::Yes;
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            answer = Messages::show(QStringLiteral("Delete everything?"), QStringLiteral("Confirmation"), Icon::Question, Buttons::YesNo);
        },
        "Unexpected message \"Delete everything?\"");
    EXPECT_EQ(answer, Answer::No);

    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            answer = Messages::show(QStringLiteral("Go on?"), {}, Icon::None, Buttons::OkCancel);
        },
        "Unexpected message");
    EXPECT_EQ(answer, Answer::Cancel);
}

TEST(MessageScriptTest, AMessageOtherThanTheNextExpectedFails)
{
    // The macro accepts exactly one failure. The mismatch must therefore leave "first" pending for
    // the second message to use up; otherwise a further failure would follow.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.expect(QStringLiteral("first"), QStringLiteral("Information"));
            Messages::information(QStringLiteral("something else"));
            Messages::information(QStringLiteral("first"));
        },
        "the next expected is \"first\"");
}

TEST(MessageScriptTest, AWrongTitleIconOrButtonSetFails)
{
    // Here the text matches and only the title differs. Exactly one failure means the message
    // still used up its expectation, or the script's end would report it as not shown as well.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.expect(QStringLiteral("text"), QStringLiteral("Error"));
            Messages::information(QStringLiteral("text"));
        },
        "has the title \"Information\", expected \"Error\"");
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.expect(QStringLiteral("text"), QStringLiteral("Error"), Icon::Information, Buttons::Ok);
            Messages::error(QStringLiteral("text"));
        },
        "has the icon Critical, expected Information");
    Answer answer = Answer::Ok;
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.expect(QStringLiteral("Sure?"), QStringLiteral("Confirmation"), Icon::Question, Buttons::YesNo, Answer::Yes);
            answer = Messages::show(QStringLiteral("Sure?"), QStringLiteral("Confirmation"), Icon::Question, Buttons::YesNoCancel);
        },
        "has the buttons YesNoCancel, expected YesNo");
    // The scripted Yes is given even though the button set was wrong.
    EXPECT_EQ(answer, Answer::Yes);
}

TEST(MessageScriptTest, AnExpectedMessageNeverShownFailsWhenTheScriptEnds)
{
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.expect(QStringLiteral("never"), QStringLiteral("Information"));
        },
        "Expected message was not shown: \"never\"");
}

TEST(MessageScriptTest, RestoresTheHandlerBeforeIt)
{
    MessageScript outer;
    outer.expect(QStringLiteral("outer"), {});
    {
        MessageScript inner;
        inner.expect(QStringLiteral("inner"), {});
        Messages::show(QStringLiteral("inner"));
    }
    // The inner script has ended, so this message must reach the outer one again, which records
    // this message alone.
    Messages::show(QStringLiteral("outer"));
    EXPECT_EQ(outer.shown().size(), 1);
}

// The message box itself, with no script: Enter answers the button the question names as its default,
// whatever order the desktop puts the buttons in.
TEST(MessageScriptTest, EnterInTheBoxAnswersTheDefaultTheQuestionNames)
{
    // With an empty handler the real box comes up; the handler returned here is put back at the
    // end for whatever runs later.
    const Messages::Handler previous = Messages::setHandler({});
    // Messages::show does not return until the box is answered, so the key has to come from a
    // timer firing in the box's own event loop.
    QTimer enter;
    enter.setInterval(10);
    QObject::connect(&enter, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start();
    // Both answers are tried as the default, so a box that always preferred one button would fail
    // one round.
    for (const Answer wanted : {Answer::No, Answer::Yes})
        EXPECT_EQ(Messages::show(QStringLiteral("Go on?"), QStringLiteral("Question"), Icon::Question, Buttons::YesNo, wanted), wanted);
    EXPECT_EQ(Messages::show(QStringLiteral("Go on?"), QStringLiteral("Question"), Icon::Question, Buttons::OkCancel, Answer::Cancel),
              Answer::Cancel);
    enter.stop();
    Messages::setHandler(previous);
}

TEST(MessageScriptTest, TheScriptSeesTheDefaultAQuestionNames)
{
    MessageScript script;
    // The scripted answer is Yes while the first question names No as its default: the two are
    // kept apart.
    script.expect(QStringLiteral("Go on?"), {}, Answer::Yes).expect(QStringLiteral("Plain?"), {}, Answer::Yes);
    Messages::show(QStringLiteral("Go on?"), {}, Icon::Question, Buttons::YesNo, Answer::No);
    Messages::show(QStringLiteral("Plain?"), {}, Icon::Question, Buttons::YesNo);
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].defaultAnswer, Answer::No);
    EXPECT_EQ(script.shown()[1].defaultAnswer, std::nullopt);
}

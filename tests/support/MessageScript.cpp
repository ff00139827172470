// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MessageScript.h"

#include "platform/db/Database.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The answer that lets code go on without agreeing to anything.
Messages::Answer safeAnswer(Messages::Buttons b)
{
    // Each case picks an answer that offers() accepts for the same button set, so the fallback is
    // a button the box really has: YesNo has no Cancel and gets No, AbortRetryIgnore gets Abort.
    switch (b) {
    case Messages::Buttons::Ok: return Messages::Answer::Ok;
    case Messages::Buttons::YesNo: return Messages::Answer::No;
    case Messages::Buttons::AbortRetryIgnore: return Messages::Answer::Abort;
    case Messages::Buttons::OkCancel:
    case Messages::Buttons::YesNoCancel:
    case Messages::Buttons::RetryCancel: return Messages::Answer::Cancel;
    }
    return Messages::Answer::Ok;
}

// Whether a box with these buttons can give this answer. expect() checks the script with it,
// answer() the box that came. A button set without a case here offers nothing, so a script for it
// would fail.
bool offers(Messages::Buttons b, Messages::Answer a)
{
    using A = Messages::Answer;
    switch (b) {
    case Messages::Buttons::Ok: return a == A::Ok;
    case Messages::Buttons::OkCancel: return a == A::Ok || a == A::Cancel;
    case Messages::Buttons::YesNo: return a == A::Yes || a == A::No;
    case Messages::Buttons::YesNoCancel: return a == A::Yes || a == A::No || a == A::Cancel;
    case Messages::Buttons::RetryCancel: return a == A::Retry || a == A::Cancel;
    case Messages::Buttons::AbortRetryIgnore: return a == A::Abort || a == A::Retry || a == A::Ignore;
    }
    return false;
}

// Leaves out the message's details; answer() reports those itself when they differ from the
// expected ones.
std::string describe(const Messages::Message& m)
{
    return "\"" + m.text.toStdString() + "\" (title \"" + m.title.toStdString() + "\", icon " + iconName(m.icon) + ", buttons "
           + buttonsName(m.buttons) + ")";
}

} // namespace

// Returns string literals, so the pointer stays valid and can be streamed straight into a failure.
// A value that no case names gives "?" rather than a null pointer.
const char* answerName(Messages::Answer a)
{
    switch (a) {
    case Messages::Answer::Ok: return "Ok";
    case Messages::Answer::Cancel: return "Cancel";
    case Messages::Answer::Yes: return "Yes";
    case Messages::Answer::No: return "No";
    case Messages::Answer::Retry: return "Retry";
    case Messages::Answer::Abort: return "Abort";
    case Messages::Answer::Ignore: return "Ignore";
    }
    return "?";
}

const char* iconName(Messages::Icon i)
{
    switch (i) {
    case Messages::Icon::None: return "None";
    case Messages::Icon::Information: return "Information";
    case Messages::Icon::Warning: return "Warning";
    case Messages::Icon::Critical: return "Critical";
    case Messages::Icon::Question: return "Question";
    }
    return "?";
}

const char* buttonsName(Messages::Buttons b)
{
    switch (b) {
    case Messages::Buttons::Ok: return "Ok";
    case Messages::Buttons::OkCancel: return "OkCancel";
    case Messages::Buttons::YesNo: return "YesNo";
    case Messages::Buttons::YesNoCancel: return "YesNoCancel";
    case Messages::Buttons::RetryCancel: return "RetryCancel";
    case Messages::Buttons::AbortRetryIgnore: return "AbortRetryIgnore";
    }
    return "?";
}

// The handler captures this, so it works only while the script lives. The handler found in place
// is kept for the destructor. Such guards nest: they must go in the reverse order of their making,
// or one puts back a handler whose object is gone.
MessageScript::MessageScript()
{
    previous_ = Messages::setHandler([this](const Messages::Message& m) { return answer(m); });
}

MessageScript::~MessageScript()
{
    // The handler comes out before the members are destroyed, since it reads and writes them
    // through this.
    Messages::setHandler(std::move(previous_));
    verify();
}

MessageScript& MessageScript::expect(const QString& text, const QString& title, Messages::Answer answer)
{
    // Icon, buttons and details stay unset, and answer() compares those three only where they are
    // set.
    expected_.append(Expected{text, title, std::nullopt, std::nullopt, answer, std::nullopt});
    return *this;
}

MessageScript& MessageScript::expect(const QString& text, const QString& title, Messages::Icon icon, Messages::Buttons buttons,
                                     Messages::Answer answer)
{
    // An answer the box cannot give fails while the script is being written. The entry is queued
    // all the same, so the messages after it keep their places.
    if (!offers(buttons, answer))
        ADD_FAILURE() << "The script answers " << answerName(answer) << " to \"" << text.toStdString() << "\", whose buttons "
                      << buttonsName(buttons) << " offer no such answer";
    expected_.append(Expected{text, title, icon, buttons, answer, std::nullopt});
    return *this;
}

MessageScript& MessageScript::withDetails(const QString& details)
{
    // Needs an entry still pending: once the last expected message has been shown the list is
    // empty, and last() would have nothing to return.
    if (expected_.isEmpty())
        ADD_FAILURE() << "withDetails follows an expected message";
    else
        expected_.last().details = details;
    return *this;
}

bool MessageScript::waitForAll(int timeoutMs)
{
    // Running out of time adds no failure here; the entries stay queued for verify() to report. An
    // entry leaves the list when its text matches, even with a wrong title or icon, so true does
    // not mean that the messages were right in full.
    return QTest::qWaitFor([this] { return expected_.isEmpty(); }, timeoutMs);
}

void MessageScript::verify()
{
    for (const Expected& e : std::as_const(expected_))
        ADD_FAILURE() << "Expected message was not shown: \"" << e.text.toStdString() << "\" (title \"" << e.title.toStdString() << "\")";
    // Without this the destructor's verify() would report the same entries again after an explicit
    // call.
    expected_.clear();
}

Messages::Answer MessageScript::answer(const Messages::Message& m)
{
    shown_.append(m);
    if (expected_.isEmpty()) {
        ADD_FAILURE() << "Unexpected message " << describe(m) << "; answered " << answerName(safeAnswer(m.buttons));
        return safeAnswer(m.buttons);
    }
    const Expected& e = expected_.front();
    // Taken as a value while e still refers into the list, because takeFirst() below ends that
    // reference. The program's title is asked for when the message comes, not when expect() was
    // called.
    const QString title = e.title.isEmpty() ? Messages::programTitle() : e.title;
    // The text alone decides the match. With A and B expected, a B that comes first is reported
    // and both stay queued; A then matches, and B is left for verify() unless it is shown again.
    if (e.text != m.text) {
        // Likely a message the script does not know of: the expected one may still come.
        ADD_FAILURE() << "Unexpected message " << describe(m) << "; the next expected is \"" << e.text.toStdString() << "\"; answered "
                      << answerName(safeAnswer(m.buttons));
        return safeAnswer(m.buttons);
    }
    const Expected matched = expected_.takeFirst();
    // The entry is used up by now. Each difference below is a failure of its own, and none of them
    // changes the answer given.
    if (title != m.title) {
        ADD_FAILURE() << "Message \"" << m.text.toStdString() << "\" has the title \"" << m.title.toStdString() << "\", expected \""
                      << title.toStdString() << "\"";
    }
    if (matched.icon && *matched.icon != m.icon) {
        ADD_FAILURE() << "Message \"" << m.text.toStdString() << "\" has the icon " << iconName(m.icon) << ", expected "
                      << iconName(*matched.icon);
    }
    if (matched.buttons && *matched.buttons != m.buttons) {
        ADD_FAILURE() << "Message \"" << m.text.toStdString() << "\" has the buttons " << buttonsName(m.buttons) << ", expected "
                      << buttonsName(*matched.buttons);
    }
    if (matched.details && *matched.details != m.details) {
        ADD_FAILURE() << "Message \"" << m.text.toStdString() << "\" has the details \"" << m.details.toStdString() << "\", expected \""
                      << matched.details->toStdString() << "\"";
    }
    // The caller asked with these buttons and may handle no other answer. This also covers entries
    // from the shorter expect(), which had no buttons to check the answer against.
    if (!offers(m.buttons, matched.answer)) {
        ADD_FAILURE() << "Message \"" << m.text.toStdString() << "\" offers " << buttonsName(m.buttons) << ", not the scripted answer "
                      << answerName(matched.answer);
        return safeAnswer(m.buttons);
    }
    return matched.answer;
}

TransactionDepths::TransactionDepths(Database& db)
{
    // previous_ is read through this at each message, so the handler can be installed before
    // previous_ is assigned. The depth is noted before the message is handed on. The database is
    // held by reference and must outlive this object.
    previous_ = Messages::setHandler([this, &db](const Messages::Message& m) {
        seen_ << db.transactionDepth();
        return previous_ ? previous_(m) : Messages::Answer::Ok;
    });
}

TransactionDepths::~TransactionDepths()
{
    Messages::setHandler(previous_);
}

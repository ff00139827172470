// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/Messages.h"

#include <QList>
#include <optional>

class Database;

// A script of the messages a test expects, in order, with the answer to give each. While it lives it
// stands in for the message box: a message that is not the next expected one fails the test (and is
// answered with Ok, No or Cancel, whichever the box offers, so the code goes on); an expected message
// that was never shown fails it when the script goes. An empty expected title means the program's title.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    MessageScript& expect(const QString& text, const QString& title, Messages::Answer answer = Messages::Answer::Ok);
    MessageScript& expect(const QString& text, const QString& title, Messages::Icon icon, Messages::Buttons buttons,
                          Messages::Answer answer = Messages::Answer::Ok);
    // The message expected last comes with these details (Messages::Message::details); without it its
    // details are not looked at.
    MessageScript& withDetails(const QString& details);

    // Every message shown while the script lived, expected or not.
    const QList<Messages::Message>& shown() const { return shown_; }
    // Expected messages not shown yet.
    int pending() const { return int(expected_.size()); }
    // Fails the test for every expected message not shown yet, and forgets them.
    void verify();
    // Runs the event loop until every expected message has been shown (a notice about a box left comes
    // once the typing pauses); false when one is still missing after the time.
    bool waitForAll(int timeoutMs = 5000);

private:
    struct Expected {
        QString text;
        QString title;
        std::optional<Messages::Icon> icon;
        std::optional<Messages::Buttons> buttons;
        Messages::Answer answer;
        std::optional<QString> details;
    };
    Messages::Answer answer(const Messages::Message& m);

    QList<Expected> expected_;
    QList<Messages::Message> shown_;
    Messages::Handler previous_;
};

// While it lives, notes the transaction depth of a connection at each message shown (0: none open), then
// hands the message on to the handler that was in place (a MessageScript made before it).
class TransactionDepths {
public:
    explicit TransactionDepths(Database& db);
    ~TransactionDepths();
    TransactionDepths(const TransactionDepths&) = delete;
    TransactionDepths& operator=(const TransactionDepths&) = delete;

    const QList<int>& seen() const { return seen_; }

private:
    QList<int> seen_;
    Messages::Handler previous_;
};

// How a test names an answer, an icon or a button set in failure output.
const char* answerName(Messages::Answer a);
const char* iconName(Messages::Icon i);
const char* buttonsName(Messages::Buttons b);

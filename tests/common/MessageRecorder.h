// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/Messages.h"

#include <deque>
#include <functional>
#include <vector>

// Stands in for the message box while it lives: records every message and answers it, from a queue of
// answers when one is given, otherwise with the first button (Ok, Yes, ...).
class MessageRecorder {
public:
    MessageRecorder()
    {
        previous_ = Messages::setHandler([this](const Messages::Message& m) {
            shown.push_back(m);
            if (onMessage)
                onMessage(m);
            if (!answers.empty()) {
                const Messages::Answer a = answers.front();
                answers.pop_front();
                return a;
            }
            switch (m.buttons) {
            case Messages::Buttons::YesNo:
            case Messages::Buttons::YesNoCancel: return Messages::Answer::Yes;
            case Messages::Buttons::RetryCancel: return Messages::Answer::Retry;
            case Messages::Buttons::AbortRetryIgnore: return Messages::Answer::Abort;
            default: return Messages::Answer::Ok;
            }
        });
    }
    ~MessageRecorder() { Messages::setHandler(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const auto& m : shown)
            out.push_back(m.text);
        return out;
    }

    std::vector<Messages::Message> shown;
    std::deque<Messages::Answer> answers;
    std::function<void(const Messages::Message&)> onMessage;

private:
    Messages::Handler previous_;
};

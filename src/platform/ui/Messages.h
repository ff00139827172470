// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The only way the program shows a message box. Production shows a QMessageBox; tests install a handler
// (tests/support MessageScript) that checks each message against a script and answers it.
namespace Messages {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // The button Enter presses; none named: the box's own choice.
    std::optional<Answer> defaultAnswer = std::nullopt;
    // A long list behind the text (what a run did, document by document): the box keeps to the text and
    // shows the list on request, scrolled within the box, so that the box fits the screen however long.
    QString details = {};
};

// Shows a message and answers the button pressed. An empty title shows the program's title.
Answer show(const QString& text, const QString& title = {}, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
            QWidget* parent = nullptr);
// The same with the button that Enter presses named: a question whose answer should be the safe one (or
// the one the user is on the way to) says so rather than leaving it to the desktop's button order.
Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons, Answer defaultAnswer, QWidget* parent = nullptr);

// A message with all its parts, its details among them.
Answer show(const Message& message, QWidget* parent = nullptr);

// A question that leaves the program's other windows working while it waits, so that what it asks about
// (a check shown for printing) can be printed or saved before it is answered. The box is not modal and
// stays over the main window; `asking` (the window that asks) takes no input and does not close until
// the answer is given. Tests answer it as any message.
Answer askModeless(const QString& text, const QString& title, Icon icon, Buttons buttons, QWidget* asking);

// A notice a window gives as it opens, said in the window itself (a line at its foot, WindowNote) so
// that it takes none of the keys typed for the window. Tests get it as a message of one button.
void sayInWindow(const QString& text, const QString& title, QWidget* window);

// A notice (OK only) about a box just left, its text refused or replaced: shown from the event loop once
// the user stops typing for a moment, so what is typed on in the next box goes there rather than into
// the message box, which then gives the focus back to where the user is. Notices asked for while one
// waits come in their order; one about a box that is gone by then is dropped.
void afterTyping(const QString& text, const QString& title, Icon icon, QWidget* about);
// Runs the event loop until the user stops typing for a moment (at most a few seconds): what a box just
// left asks comes after what is typed on in the next box, which goes there.
void waitForTypingPause();

// Shorthands for the common cases.
inline void information(const QString& text, const QString& title = QStringLiteral("Information"))
{
    show(text, title, Icon::Information);
}
inline void error(const QString& text, const QString& title = QStringLiteral("Error"))
{
    show(text, title, Icon::Critical);
}
inline void warning(const QString& text, const QString& title = QStringLiteral("Warning"))
{
    show(text, title, Icon::Warning);
}
// Yes/No question; true for Yes.
inline bool confirm(const QString& text, const QString& title = QStringLiteral("Confirmation"), Icon icon = Icon::Question)
{
    return show(text, title, icon, Buttons::YesNo) == Answer::Yes;
}

// How many messages the program has said so far: a key whose handling asked something has had its answer.
quint64 saidCount();

// The program's title: that of a message box that has none of its own, and of the program's own questions.
QString programTitle();

// The choice that changes nothing: a message not shown again answers it, and so may a handler.
Answer unchangedAnswer(Buttons buttons);

// Replaces the message box (tests). An empty function restores it. Returns the previous handler.
using Handler = std::function<Answer(const Message&)>;
Handler setHandler(Handler handler);

} // namespace Messages

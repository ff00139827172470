// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/FormState.h"

#include <QSignalSpy>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Finding and driving a form's controls by their objectName, as a user would: mouse clicks and key
// strokes through QTest. A control that is not there fails the test.
namespace UiDriver {

// The descendant of root with the name and type; a failure (and null) when there is none.
template <class T> T* child(QWidget* root, const QString& objectName)
{
    if (!root) {
        ADD_FAILURE() << "No window to look for \"" << objectName.toStdString() << "\" in";
        return nullptr;
    }
    if (T* w = root->findChild<T*>(objectName))
        return w;
    if (QObject* other = root->findChild<QObject*>(objectName))
        ADD_FAILURE() << "\"" << objectName.toStdString() << "\" in " << root->objectName().toStdString() << " is a "
                      << other->metaObject()->className() << ", not a " << T::staticMetaObject.className();
    else
        ADD_FAILURE() << "No control \"" << objectName.toStdString() << "\" in " << root->metaObject()->className() << " "
                      << root->objectName().toStdString();
    return nullptr;
}

// A left click in the middle of the control. False when it is missing (a failure), disabled or hidden
// (then nothing happens, as for a user).
bool click(QWidget* control);
bool click(QWidget* root, const QString& objectName);
// A left click on the close button that the style draws in the title bar of the child window holding
// `form` (inside an MDI area). False (a failure) when the form is not in a child window or its title bar
// shows no close button.
bool clickTitleBarClose(QWidget* form);

enum class Typing { Append, Replace };
// Types text into a box (line edit, editable combo box, text edit) with key strokes; Replace selects the
// box's text first. The box gets the focus first.
bool typeInto(QWidget* box, const QString& text, Typing mode = Typing::Append);
bool typeInto(QWidget* root, const QString& objectName, const QString& text, Typing mode = Typing::Append);
// Presses one key (with modifiers) in a control.
bool press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
bool press(QWidget* root, const QString& objectName, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses one key in whatever control has the keyboard focus, as a user does (a failure when none has).
bool pressFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The objectName of the control that has the keyboard focus; "(none)" when none has.
QString focusName();

// Sets a box's text as the program would (line edit, text edit, combo box, label).
bool setText(QWidget* root, const QString& objectName, const QString& text);
// The text a control shows (line edit, text edit, combo box, label, button).
QString textOf(QWidget* root, const QString& objectName);

// Chooses a combo box item as the user does (by its exact text, or its index): a failure when the item
// is not in the list.
bool selectCombo(QWidget* root, const QString& objectName, const QString& itemText);
bool selectCombo(QWidget* root, const QString& objectName, int index);

// Takes the focus away from a box, as tabbing out of it does (editingFinished, a form's lost-focus work).
bool leave(QWidget* box);
bool leave(QWidget* root, const QString& objectName);

// Tabs out of a box whose text is refused: exactly this one message (title "Error", critical, OK) is
// shown, and the box keeps the focus. False (with a failure for a missing or extra message) otherwise.
bool tabOutRefused(QWidget* box, const QString& message);
// Types text into a box (replacing its text) that refuses it as the user meets it: on tabbing out (the
// message once, the focus kept) and at a click on the window's save button (the message and " Nothing
// was saved."), the box keeping what was typed. False (with a failure) otherwise.
bool typedTextRefused(QWidget* box, const QString& typed, const QString& message, QWidget* saveButton);

// Shows a window and waits until the platform has made it the active window (keyboard focus).
bool showActive(QWidget* window);

// Makes a window of type F owned by `holder` (closing it does not delete it), at a readable size, and
// shows it.
template <class F, class Holder> F* openWindow(std::unique_ptr<Holder>& holder)
{
    auto* f = new F();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    holder.reset(f);
    holder->resize(1280, 800);
    holder->show();
    return f;
}

// Closes the window `holder` owns, if any, as the user would (its close handling runs), and destroys it.
template <class Holder> void closeWindow(std::unique_ptr<Holder>& holder)
{
    if (holder)
        holder->close();
    holder.reset();
}

// Closes the window `holder` owns, if any, as closing every window at once for a tool does (what was
// typed and not stored goes without a question), and destroys it: the end of a test that is not about
// closing.
template <class Holder> void discardWindow(std::unique_ptr<Holder>& holder)
{
    const bool before = gClosingAllForms;
    gClosingAllForms = true;
    if (holder)
        holder->close();
    gClosingAllForms = before;
    holder.reset();
}

// The same for a window held by pointer: closed dropping what it holds, without its closing question.
inline void discardWindow(QWidget* window)
{
    const bool before = gClosingAllForms;
    gClosingAllForms = true;
    if (window)
        window->close();
    gClosingAllForms = before;
}

// Destroys the objects whose deleteLater() is due (a form closed with WA_DeleteOnClose).
void processDeferredDeletes();

// Runs an action and waits for a signal it causes (at once or later, from the event loop).
template <class Sender, class Signal, class Action> bool expectSignal(Sender* sender, Signal signal, Action&& action, int timeoutMs = 5000)
{
    QSignalSpy spy(sender, signal);
    action();
    return spy.count() > 0 || spy.wait(timeoutMs);
}

// Waits for the next emission of a signal.
template <class Sender, class Signal> bool waitForSignal(Sender* sender, Signal signal, int timeoutMs = 5000)
{
    QSignalSpy spy(sender, signal);
    return spy.wait(timeoutMs);
}

} // namespace UiDriver

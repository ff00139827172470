// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

class QObject;
class QWindow;

// Keys typed ahead of the focus. Whatever moves the focus (a window or a question opening, a question
// answered, a list closing) a key typed meanwhile goes to the box the focus reaches next, in the order
// typed:
//  - a key that reaches a window which is gone by then (a question answered by the key before it) or
//    that is blocked by a modal window the keyboard has not reached yet (the window system hands it
//    the keyboard a moment after it shows), or that a question asked beside the windows has not yet
//    taken from it (the checks' question beside their viewer), is held, and given to the window that has the keyboard once
//    it has settled; keys typed after held ones wait behind them; so is a key that reached a window
//    but none of its widgets (the toolkit counts a box that has just come up as blocked a moment
//    longer than the window system does);
//  - a key is handed on only once what the one before it did has run, calls it queued included (a
//    question a box asks from the event loop as it is left): the question is up and takes it;
//  - a question's letter (or Alt and it) answers at once, not a moment later as a button pressed by
//    its key does, so that the keys after it go where the answer leads and not into the question;
//  - a notice of one button (a refusal) is answered only by its own keys (Return, Enter, Esc, its
//    letter): a space or a letter typed ahead for the next box does not answer it;
//  - Alt and a letter that is no access key types nothing;
//  - a window that has the keyboard hands it, as it closes, to the window it was opened over (a question
//    to the window that asked it) before it leaves the screen: left alone, the window system holds the
//    keyboard nowhere from the moment the window goes until the window manager gives it on, and a key
//    typed meanwhile reaches no window of this program's, nothing to hold.
namespace TypeAhead {

// Starts it for the whole program (once). The holding of keys and the handing over of the keyboard
// need the X11 desktop, the only window system here that hands the keyboard over late; the rest works
// everywhere.
void install();

// Whether a window has asked for the keyboard and not got it yet: a modal window, or a question asked
// beside the windows that has not had it once. The keys typed meanwhile are held for it.
bool keyboardComing();

// The handing over, application-wide: `give` moves the keyboard to the window (install() gives the X11
// desktop's). The filter it returns stops it when deleted.
QObject* installKeyboardHandOver(std::function<void(QWindow*)> give);

} // namespace TypeAhead

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QFocusEvent;
class QLineEdit;
class QWidget;

// Refusing what a box holds when it is left: the message once, then the focus back in the box.
//
// A message shown while the focus leaves a box, followed by the focus going back to it, makes more focus
// changes (the message box taking the focus, the box the user went to losing it again); a check that ran
// on each of them would show its message again, or another box's, without end. While a refusal is shown
// and the focus goes back, no box's check runs: a refusal never chains into itself or into another.
namespace BoxRefusal {

// Shows the message (title "Error", critical icon, OK) and puts the focus back in the box. Nothing
// happens while another refusal is under way.
void refuse(QWidget* box, const QString& message);
// Puts the focus back in a box whose text was refused elsewhere (a save), checking no box on the way. It
// stays there once the window is active again after the message box (which gives the focus back to where
// it went meanwhile, such as the button beside the box).
void focusBack(QWidget* box);
// The refusal of a box just left: not while another refusal is under way, nor while a message box or a
// window other than the box's has the focus (its taking the focus ends the editing too: the user has
// not left).
void refuseLeft(QWidget* box, const QString& message);
// True while a refusal is shown or the focus goes back after it: a box left meanwhile is not checked.
bool inProgress();
// Whether a box losing the focus by this event is the user leaving it: not a message box or menu taking
// the focus for a moment, and not the focus moving while a refusal is under way.
bool isUsersLeaving(const QFocusEvent* event);

// The caption a box is known by: the one set on it (kCaptionProperty, for a box whose label does not
// name it, such as "%"), else the label that names it (its buddy, "&Reference:" as "Reference"); empty
// when it has none.
inline constexpr const char* kCaptionProperty = "torvikCaption";
QString captionOf(const QWidget* box);
// A label's text as a message names several boxes at once: without the blanks around it or doubled
// inside it, nor its closing colons ("Customer  ID:" as "Customer ID").
QString captionText(const QString& label);

// "The date [13/01/2026] in "Date" is not a valid date.": what a date box says of text that is no date.
// Without a caption the box is not named.
QString notADate(const QString& typed, const QString& caption);

// A date box that no binder serves (a date a window only reads, a setting of its own) keeps the rule of
// the bound ones: left holding text that is no date, it says so once (notADate, named by its label) and
// keeps the focus. An empty box passes.
void watchDateBox(QLineEdit* box);

} // namespace BoxRefusal

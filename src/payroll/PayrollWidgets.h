// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayrollRegister.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class DbError;
class QComboBox;
class QWidget;

// What the payroll windows do alike (their plain controls come from SetupControls).
namespace PayrollWidgets {

// A database failure told the way these windows tell one: its text, no title of its own; a failure
// without text as "An unexpected error has occurred.", never as an empty box.
void showError(const DbError& e);
void showError(const std::exception& e);

// Shows what a pay run or a manual check had to say, in order.
void tell(const QList<PayrollRegister::Message>& messages);
// False, after the message, when the period ends before it begins (either date missing passes).
bool periodInOrder(const QDate& start, const QDate& end);
// The pay period typed in its two boxes; none, after the message (with the icon given), when a date is
// missing or is no date, or when the period ends before it begins.
std::optional<std::pair<QDate, QDate>> payPeriod(const QString& start, const QString& end, Messages::Icon icon);

// Runs the action whenever the control loses the keyboard focus (its lost-focus work).
void onLeave(QWidget* control, std::function<void()> action);
// Leaving a list box whose text is none of its entries: the first entry goes in, with "There is no
// such selection". True when the text was replaced. A box watched by watchChoice and left with the text
// it had when it was entered (nothing chosen, nothing typed) says nothing and keeps that text.
bool checkComboText(QComboBox* combo);
// A list box checked when it is left (checkComboText), knowing the text it was entered with.
void watchChoice(QComboBox* combo);

} // namespace PayrollWidgets

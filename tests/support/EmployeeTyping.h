// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new employee as a user makes one in the employee window: an ID no employee has typed into its box,
// and Yes to the window's question whether to create that employee.
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QString>
#include <QWidget>

namespace EmployeeTyping {

// False when the question was not asked as the window asks it.
[[nodiscard]] inline bool createTyped(QWidget* employees, const QString& id)
{
    MessageScript script;
    script.expect(QStringLiteral("There is no such employee ID. Would you like create a new Employee"), QStringLiteral("Employee"),
                  Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
    UiDriver::setText(employees, QStringLiteral("txtFields(1)"), id);
    UiDriver::leave(employees, QStringLiteral("txtFields(1)"));
    return script.waitForAll();
}

} // namespace EmployeeTyping

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QWidget;
class Recordset;

// The checklist flag that some list windows write when their Close button is pressed.
namespace ChecklistOnClose {

// The saved rows of a form's recordset: a new row not yet saved does not count.
int savedRows(const Recordset* rs);

enum class OnFailure { StayOpen, Close };
// Writes [SYS Setup].<column> from whether the recordset has saved rows (adding the settings row when
// there is none) without rerunning the completeness test. A failure is shown; the answer says whether
// the window may close.
bool recordOnClose(QWidget* form, const Recordset* rs, const QString& column, OnFailure onFailure);

} // namespace ChecklistOnClose

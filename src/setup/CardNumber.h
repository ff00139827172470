// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// A company credit card's number is kept only as far as the program shows it: its last four digits.
namespace CardNumber {

// Every digit but the last four becomes "*"; separators stay where they were typed
// ("4111-1111-1111-1234" gives "****-****-****-1234"). A masked number stays as it is.
QString masked(const QString& number);

} // namespace CardNumber

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <optional>

// Today's date for every routine that dates, ages or defaults by it: the computer's, unless a test has
// fixed one. One clock, so that a fixed day holds for the whole program.
namespace Clock {
QDate today();
// No date goes back to the computer's clock.
void setToday(std::optional<QDate> date);
} // namespace Clock

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Clock.h"

namespace Clock {
namespace {
std::optional<QDate>& fixed()
{
    static std::optional<QDate> d;
    return d;
}
} // namespace

QDate today()
{
    return fixed().value_or(QDate::currentDate());
}

void setToday(std::optional<QDate> date)
{
    fixed() = date;
}
} // namespace Clock

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While TZ is unset, the C library looks at /etc/localtime again (a system call) on every mktime(),
// and Qt makes each local date and time by mktime(): reading a PostgreSQL timestamp column cost one
// system call a value, a third of the time of reading a long report's rows. settle() puts the name of the
// machine's own zone in TZ, so that its file is read once; the zone stays the machine's, no time shown
// changes. Call it at the start of main(), before any thread runs: it sets the environment.
namespace LocalTimeZone {

void settle();

} // namespace LocalTimeZone

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"

#include <functional>

class Database;

// What the program's areas have to tell as a company opens: work that another run of the program left
// unfinished (a check run cut off at its question, say). The opener shows what they answer; the areas
// give their sources when the program starts, so the opener knows none of them.
namespace OpeningNotices {

using Source = std::function<Notices(Database& db)>;
void add(Source source);
// What every source tells of the company now open, in the order they were given. A source that fails
// tells nothing: the company is open, and its own window says the failure when it is used.
Notices gather(Database& db);

} // namespace OpeningNotices

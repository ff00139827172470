// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/HandBack.h"

// The caller codes of frm_LookupCOA: which control or grid column of which opener receives the chosen
// account. Codes 16 and 17 serve two openers each, each receiving it in its own box.
namespace CoaCodes {
const HandBackTable& table();
// The list statement an opener of the code passes (the journal entry's reads every column).
QString listFor(int code);
} // namespace CoaCodes

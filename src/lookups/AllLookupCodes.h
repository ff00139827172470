// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class HandBackTable;

// The lookup codes of the generic lookup that its openers pass, and the controls of the opener that
// each code fills. Every target is a control of the window that opened the lookup.
namespace AllLookupCodes {
const HandBackTable& table();
} // namespace AllLookupCodes

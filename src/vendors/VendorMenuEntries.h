// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The menu items of the vendors area, and the vendor buttons of other areas' windows.
namespace VendorMenuEntries {
void Install();
}

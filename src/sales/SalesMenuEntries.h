// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The menu items of the invoice and sales memo windows.
namespace SalesMenuEntries {
void Install();
}

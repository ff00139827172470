// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The purchase order and receiving windows' menu items.
namespace PurchasingMenuEntries {
void Install();
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The menu items and toolbar buttons of the ledger's journal entry.
namespace JournalMenuEntries {
void Install();
}

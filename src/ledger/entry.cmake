# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
list(APPEND ledger_sources JournalMenuEntries.cpp frm_GL_Entry.cpp)
list(APPEND ledger_links torvik_lookups)

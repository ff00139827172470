# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
list(APPEND ledger_sources ChartMenuEntries.cpp)
list(APPEND ledger_sources
  AccountHistory.cpp AccountWindowBars.cpp PeriodAutoSetup.cpp frm_GL_Account_Balances.cpp frm_GL_Account_History.cpp
  frm_SYS_Setup_Chart_Of_Accounts.cpp frm_SYS_Setup_GL.cpp frm_SYS_Setup_Periods.cpp)
list(APPEND ledger_links torvik_lookups)

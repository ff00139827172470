# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The company commands (open, new, close) with their dialogs. The frame's globals (gFrameHooks,
# gCompanyText) come from torvik_frame, which the program and the tests link beside this library.
set(company_dir ${CMAKE_CURRENT_LIST_DIR})
torvik_area(company
  SOURCES
    ${company_dir}/CompanyCommands.cpp ${company_dir}/SQLLogin.cpp ${company_dir}/frmOpen.cpp
  LINKS torvik_common torvik_platform_ui torvik_platform_db)

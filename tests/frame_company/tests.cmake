# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_frame_company
  SOURCES ${dir}/CompanyCommandsTest.cpp ${dir}/CompanyExitTest.cpp
  LINKS torvik_company torvik_frame)

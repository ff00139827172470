# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_lookups
  SOURCES ${dir}/PickListTest.cpp ${dir}/HandBackCodesTest.cpp ${dir}/LookupGLTest.cpp ${dir}/ItemProjectCardTest.cpp ${dir}/AllLookupTest.cpp
  LINKS torvik_lookups)

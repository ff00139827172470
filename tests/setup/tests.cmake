# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_setup
  SOURCES ${dir}/RecordFormTest.cpp ${dir}/CreditCardsTest.cpp ${dir}/PaymentTermsTest.cpp ${dir}/CodeListsTest.cpp
          ${dir}/PopupListsTest.cpp ${dir}/GenericListTest.cpp ${dir}/SetupMenuTest.cpp ${dir}/SingleRecordTest.cpp ${dir}/StoredBlanksTest.cpp
  LINKS torvik_setup torvik_company torvik_frame)

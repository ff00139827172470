# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_purchasing
  SOURCES ${dir}/PurchaseEntryModuleTest.cpp ${dir}/PurchaseNumbersTest.cpp ${dir}/PurchaseWindowTest.cpp ${dir}/ReceivingPostTest.cpp
    ${dir}/VoucherEntryTest.cpp ${dir}/PurchaseTypingTest.cpp ${dir}/CreditRmaEntryTest.cpp ${dir}/EntryFormControlsTest.cpp
  LINKS torvik_purchasing)

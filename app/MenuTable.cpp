// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuTable.h"

#include "banking/BankingMenuEntries.h"
#include "customers/CustomerMenuEntries.h"
#include "inventory/InventoryMenuEntries.h"
#include "ledger/ChartMenuEntries.h"
#include "ledger/JournalMenuEntries.h"
#include "ledger/LedgerReportMenuEntries.h"
#include "payments/PaymentsMenuEntries.h"
#include "payroll/PayrollMenuEntries.h"
#include "platform/ui/MenuDispatch.h"
#include "purchasing/PurchasingMenuEntries.h"
#include "receivables/ReceivablesMenuEntries.h"
#include "sales/SalesMenuEntries.h"
#include "setup/SetupMenuEntries.h"
#include "vendors/VendorMenuEntries.h"

#ifdef TORVIK_HAS_REPORTS
#include "reports/RunReport.h"
#endif

// Every item whose window or report is built gets an entry: its name and its action, e.g.
//   {"mnuAccountingGLEntry", MenuAction::show<frm_GL_Entry>()}
//   {"mnuSalesBatchPosting", MenuAction::showToFront<frm_AR_Batch_Posting>()}
//   {"mnuAgedPayablesDetail", MenuAction::report("aged_payable_detail.htm", [] { ...builder... })}
//   {"mnuTrialBalanceDetail", MenuAction::reportHandler([] { ... })}
// An area may enter its own items from an Install routine called here. Plain report items need no
// entry: they are enabled once the report launcher is there and their template is in Reports/. The
// frame's own commands (File, Tools, Window, Help, desk tools) are the main window's. Toolbar buttons
// without a menu item have entries named by their key ("Contacts", "InventoryList").
namespace MenuTable {

void Install()
{
#ifdef TORVIK_HAS_REPORTS
    // Menu reports never wait for their viewer.
    MenuDispatch::setReportRunner([](const QString& templateFile) { Reports::RunReport(templateFile, false); });
#endif
    SetupMenuEntries::Install();
    ChartMenuEntries::Install();
    JournalMenuEntries::Install();
    LedgerReportMenuEntries::Install();
    CustomerMenuEntries::Install();
    VendorMenuEntries::Install();
    InventoryMenuEntries::Install();
    PayrollMenuEntries::Install();
    SalesMenuEntries::Install();
    PurchasingMenuEntries::Install();
    PaymentsMenuEntries::Install();
    BankingMenuEntries::Install();
    ReceivablesMenuEntries::Install();
}

} // namespace MenuTable

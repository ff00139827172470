// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/ChartMenuEntries.h"

#include "ledger/frm_SYS_Setup_Chart_Of_Accounts.h"
#include "ledger/frm_SYS_Setup_GL.h"
#include "ledger/frm_SYS_Setup_Periods.h"
#include "platform/ui/MenuDispatch.h"

namespace ChartMenuEntries {

void Install()
{
    using A = MenuAction;
    // The two Chart of Accounts items show the same window.
    MenuDispatch::set({
        {QStringLiteral("mnuDataChartOfAccounts"), A::showToFront<frm_SYS_Setup_Chart_Of_Accounts>()},
        {QStringLiteral("mnuAccountingChartOfAccounts"), A::showToFront<frm_SYS_Setup_Chart_Of_Accounts>()},
        {QStringLiteral("mnuDataSYS_Setup_GL"), A::showToFront<frm_SYS_Setup_GL>()},
        {QStringLiteral("mnuDataSYS_Setup_Periods"), A::showToFront<frm_SYS_Setup_Periods>()},
    });
}

} // namespace ChartMenuEntries

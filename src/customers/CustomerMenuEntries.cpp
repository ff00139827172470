// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/CustomerMenuEntries.h"

#include "customers/ProjectProfitAndLossRun.h"
#include "customers/frm_AR_Cust_Projects.h"
#include "customers/frm_AR_Customer.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/MenuDispatch.h"
#include "reports/RunReport.h"

namespace CustomerMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuDataAR_Customer"), A::showToFront<frm_AR_Customer>()},
        {QStringLiteral("mnuProjects"), A::showToFront<frm_AR_Cust_Projects>()},
        // The engine reads the work tables on the company connection; they are gone once it has expanded.
        {QStringLiteral("mnuProfitandLossComparison"), A::reportHandler([] {
             for (const Messages::Message& m :
                  ProjectProfitAndLoss::Run(CompanyDb::db(), [](const QString& t) { Reports::RunReport(t, false); }))
                 Messages::show(m.text, m.title, m.icon, m.buttons);
         })},
    });
}

} // namespace CustomerMenuEntries

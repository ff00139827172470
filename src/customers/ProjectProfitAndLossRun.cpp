// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/ProjectProfitAndLossRun.h"

#include "common/NoticeBox.h"
#include "companydata/ErrorLog.h"
#include "customers/engine/ProjectProfitAndLoss.h"

namespace ProjectProfitAndLoss {

QList<Messages::Message> Run(Database& db, const ReportRunner& runReport)
{
    QList<Messages::Message> notices;
    try {
        Build(db);
        runReport(kTemplate);
    } catch (const std::exception& e) {
        for (const Notice& n :
             ErrorLog::record(QStringLiteral("Reporting Module"), QStringLiteral("mnuProfitandLossComparison"), e, false).list)
            notices << Messages::Message{n.text, n.title, NoticeBox::icon(n.severity), Messages::Buttons::Ok};
    }
    // The template has been expanded by now; nothing stays behind, even after a failed build.
    try {
        Drop(db);
    } catch (...) {
    }
    return notices;
}

} // namespace ProjectProfitAndLoss

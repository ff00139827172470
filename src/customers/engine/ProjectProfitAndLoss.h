// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Database;

// Reports > Project Reports > Profit and Loss Comparison: every project's actual revenue and costs (the
// projects' one definition, Project_Module) set against its estimates, in work tables private to the
// connection that the template reads on that connection; the tables are gone once it has been expanded
// (ProjectProfitAndLossRun.h runs it from the menu).
//   rptProfitandLossComparison: every line that counts ([Document #], [Type], [Date], [Revenue],
//                               [Expense], [Project ID]), signed as it counts
//   rptWorkProjProfitAndLoss:   one row per project: [PROJ ID], [PROJ Name], [PROJ Estimated Revenue],
//                               [PROJ Estimated Cost], [ActRevenue], [Inc/Dec Rev], [Actual Costs],
//                               [Inc/Dec Exp], [Act Margin], [Est Margin], [Inc/Dec Margin]
namespace ProjectProfitAndLoss {

inline const QString kLines = QStringLiteral("rptProfitandLossComparison");
inline const QString kProjects = QStringLiteral("rptWorkProjProfitAndLoss");
inline const QString kTemplate = QStringLiteral("Profit_And_Loss.htm");

// (Re)builds both tables in one transaction; DbError on failure (nothing written then).
void Build(Database& db);
void Drop(Database& db);

} // namespace ProjectProfitAndLoss

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

class Database;

// The work tables of the FUTA/SUTA report. They hold social security numbers, so they are private to
// the connection that builds them and are dropped as soon as the report has been written.
namespace FutaSutaReport {

inline const QString kByCheck = QStringLiteral("rpt - Futa_Suta2");
inline const QString kTotals = QStringLiteral("rpt - Futa_Suta1");

// [rpt - Futa_Suta2]: gross, FICA, FUTA and SUI of the non-voided checks per employee, name and check
// date. A failure leaves the table missing and answers the database's text.
std::optional<QString> BuildFutaSutaByCheck(Database& db);
// [rpt - Futa_Suta1]: per employee the totals of [rpt - Futa_Suta2], the social security number, the
// highest year-to-date gross and the FUTA and SUI rates as fractions.
std::optional<QString> BuildFutaSutaTotals(Database& db);
void DropWorkTables(Database& db);

// The menu item: both builders, the template "Futa_Suta.htm" through `runReport`, then the work
// tables go. A builder's failure goes to `tell` before the report runs.
void Run(Database& db, const std::function<void(const QString&)>& runReport, const std::function<void(const QString&)>& tell = {});

} // namespace FutaSutaReport

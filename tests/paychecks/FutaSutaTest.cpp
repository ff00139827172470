// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaychecksFixture.h"

#include "payroll/engine/FutaSutaReport.h"

#include <gtest/gtest.h>

namespace {

class FutaSutaTest : public PaychecksTest {};

// E1 has 6,500.00 before this period and crosses the 7,000.00 FUTA base with the unprinted check, so
// only 500.00 of it bears FUTA; E2 stays under it. A voided check and a check of an employee without
// payroll data do not count.
TEST_P(FutaSutaTest, TotalsPerEmployeeAcrossTheWageBase)
{
    const QDate april(2026, 4, 30);
    for (const char* who : {"E1", "E2"}) {
        const bool e1 = QLatin1String(who) == QLatin1String("E1");
        const qlonglong id = addCheck(
            QString::fromLatin1(who), e1 ? QStringLiteral("Ann Lee") : QStringLiteral("Bo Berg"),
            {{"GROSS", e1 ? "6500.00" : "3000.00"}, {"FICA", "10.00"}, {"FUTA", e1 ? "52.00" : "24.00"}, {"SUI", e1 ? "175.50" : "81.00"}},
            april);
        db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 1, [CHECKDATE] = ? WHERE [ID] = ?"), {april, id});
    }
    db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [FUTA] = ? WHERE [ID] = ?"), {m("4.00"), check1});
    const qlonglong voided = addCheck(QStringLiteral("E2"), QStringLiteral("Bo Berg"), {{"GROSS", "999.00"}, {"FUTA", "7.99"}}, april);
    db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [VOIDED] = 1, [CHECKDATE] = ? WHERE [ID] = ?"), {april, voided});
    addCheck(QStringLiteral("E9"), QStringLiteral("Nobody"), {{"GROSS", "100.00"}, {"FUTA", "0.80"}});

    QStringList byCheck, totals;
    FutaSutaReport::Run(db(), [&](const QString& templateFile) {
        EXPECT_EQ(templateFile, "Futa_Suta.htm");
        byCheck = texts(
            QStringLiteral("SELECT [EMP ID], [NAME], [CHECKDATE], [SumOfGROSS], [SumOfFUTA], [SumOfSUI], [VOIDED] FROM [rpt - Futa_Suta2] "
                           "ORDER BY [EMP ID], [CHECKDATE]"));
        totals = texts(QStringLiteral("SELECT [EMP ID], [NAME], [SS#], [TotGross], [MaxOfYTDGROSS], [TotFuta], [TotSui], "
                                      "ROUND([futar] * 1000), ROUND([suir] * 1000) FROM [rpt - Futa_Suta1] ORDER BY [EMP ID]"));
    });
    EXPECT_EQ(byCheck.size(), 4);
    EXPECT_TRUE(byCheck.contains(QStringLiteral("E1 Ann Lee 2026-04-30 65000000 520000 1755000 0")))
        << byCheck.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(byCheck.contains(QStringLiteral("E2 Bo Berg 2026-04-30 30000000 240000 810000 0")))
        << byCheck.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0], "E1 Ann Lee 123-45-E1 75001000 20000000 560000 2025000 8 27");
    EXPECT_EQ(totals[1], "E2 Bo Berg 123-45-E2 35000000 20000000 280000 945000 8 27");
    // The social security numbers go with the report.
    EXPECT_FALSE(db().relationExists(FutaSutaReport::kByCheck));
    EXPECT_FALSE(db().relationExists(FutaSutaReport::kTotals));
}

TEST_P(FutaSutaTest, AnEmptyPayrollSetupGivesNoTotals)
{
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Setup]"));
    FutaSutaReport::BuildFutaSutaByCheck(db());
    FutaSutaReport::BuildFutaSutaTotals(db());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [rpt - Futa_Suta2]")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [rpt - Futa_Suta1]")), 0);
    // Built twice in a row, the tables of the first build are dropped first.
    FutaSutaReport::BuildFutaSutaByCheck(db());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [rpt - Futa_Suta2]")), 2);
    FutaSutaReport::DropWorkTables(db());
}

TORVIK_ON_EVERY_BACKEND(FutaSutaTest);

} // namespace

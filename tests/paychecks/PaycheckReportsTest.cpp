// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaychecksFixture.h"

#include "payroll/engine/FutaSutaReport.h"
#include "payroll/engine/PayrollVoid.h"
#include "support/ShippedReports.h"

#include <gtest/gtest.h>

namespace {

class PaycheckReportsTest : public PaychecksTest {
protected:
    QString expand(const QString& name) { return ShippedReports::expand(db(), name); }
};

TEST_P(PaycheckReportsTest, TheChecksAndThePayrollReportsShowTheRun)
{
    QString checks;
    PayrollCheckRun::Hooks hooks = answering(true);
    hooks.showChecks = [&] { checks = expand(QStringLiteral("Manual_Check.htm")); };
    {
        MessageScript s;
        s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral(" Payroll Transactions Posted."), {});
        ASSERT_EQ(PayrollPrintChecks::Print(db(), computerRun(), hooks), PayrollCheckRun::Result::Posted);
    }
    for (const char* text : {"Seven Hundred Ninety One and 85/100", "Four Hundred Thirty  and 87/100", "$791.85", "$1,000.10", "1001",
                             "5 Elm Rd Oslo NY 10002 USA", "First Bank"})
        EXPECT_TRUE(checks.contains(QString::fromLatin1(text))) << text;

    // A vendor's check beside the payroll checks names its vendor.
    db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES ('V1', 'Nordic Paper')"));
    db().exec(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], [AP PAY Amount], "
                             "[AP PAY Bank Account], [AP PAY Void]) VALUES ('Check', '2001', 'V1', ?, '1010', 0)"),
              {m("75.00")});
    const QString reg = expand(QStringLiteral("Check_Register.htm"));
    for (const char* text : {"1000", "1001", "Ann Lee", "$1,297.72", "2001", "Nordic Paper"})
        EXPECT_TRUE(reg.contains(QString::fromLatin1(text))) << text;
    const QString gl = expand(QStringLiteral("GL_Posting_by_Check_No.htm"));
    for (const char* text : {"Pyrl-1", "$1,000.10", "$791.85", "$430.87"})
        EXPECT_TRUE(gl.contains(QString::fromLatin1(text))) << text;
    for (const char* name : {"Payroll_Register_by_Check.htm", "Payroll_Register_by_Date.htm"}) {
        const QString page = expand(QString::fromLatin1(name));
        for (const char* text : {"Bo Berg", "$1,500.10", "$1,222.72"})
            EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << name << " " << text;
    }
    QString futa;
    FutaSutaReport::Run(db(), [&](const QString& t) { futa = expand(t); });
    for (const char* text : {"123-45-E1", "$1,000.10", "$12.00"})
        EXPECT_TRUE(futa.contains(QString::fromLatin1(text))) << text;
}

// A voided check stays on both registers, marked, and out of their totals: what is left is the one live
// check, as the ledger and the FUTA/SUTA report count it.
TEST_P(PaycheckReportsTest, TheRegistersListAVoidedCheckAndLeaveItOutOfTheirTotals)
{
    {
        MessageScript s;
        s.expect(QStringLiteral("Make sure checks are ascending order in the printer and press OK."), {});
        s.expect(QStringLiteral(" Payroll Transactions Posted."), {});
        ASSERT_EQ(PayrollPrintChecks::Print(db(), computerRun(), answering(true)), PayrollCheckRun::Result::Posted);
    }
    ASSERT_TRUE(
        PayrollVoid::VoidPayrollCheck(db(), {QStringLiteral("1010"), QStringLiteral("E2"), QStringLiteral("1001"), QDate(2026, 5, 15)}));
    for (const char* name : {"Payroll_Register_by_Check.htm", "Payroll_Register_by_Date.htm"}) {
        const QString page = expand(QString::fromLatin1(name));
        // The void's own row: its name, its gross and net, and the mark.
        for (const char* text : {"Bo Berg", "$500.00", "$430.87", ">Void<"})
            EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << name << " " << text;
        // The totals are the live check's alone: gross 1,000.10, FIT 100.00, net 791.85, not the sums with the void.
        for (const char* text : {"$1,500.10", "$150.00", "$1,222.72"})
            EXPECT_FALSE(page.contains(QString::fromLatin1(text))) << name << " " << text;
        EXPECT_EQ(page.count(QStringLiteral(">$791.85<")), 2) << name << ": the live check's row and the total";
        EXPECT_EQ(page.count(QStringLiteral(">$1,000.10<")), 2) << name;
    }
    // The ledger lines of the voided check say so; the live check's do not.
    const QString gl = expand(QStringLiteral("GL_Posting_by_Check_No.htm"));
    const qsizetype live = gl.indexOf(QStringLiteral("Check <a name=\"1000\">")),
                    voided = gl.indexOf(QStringLiteral("Check <a name=\"1001\">"));
    ASSERT_TRUE(live > 0 && voided > live) << gl.toStdString();
    EXPECT_FALSE(gl.mid(live, voided - live).contains(QStringLiteral(">Void</a></td>")));
    EXPECT_EQ(gl.mid(voided).count(QStringLiteral(">Void</a></td>")), gl.mid(voided).count(QStringLiteral(">Pyrl-1</a>")))
        << "every line of the voided check";
}

TORVIK_ON_EVERY_BACKEND(PaycheckReportsTest);

} // namespace

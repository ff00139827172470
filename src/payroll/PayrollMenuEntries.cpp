// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/PayrollMenuEntries.h"

#include "payroll/PayrollPrintChecks.h"
#include "payroll/engine/FutaSutaReport.h"
#include "payroll/frm_Pay_Employees.h"
#include "payroll/frm_Pay_Voids.h"
#include "payroll/frm_Payroll_Setup.h"
#include "payroll/frm_Pyrl_Withholding.h"
#include "payroll/frm_Pyrl_Year_End.h"
#include "payroll/frm_SYS_Setup_Employee.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/MenuDispatch.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/Messages.h"
#include "reports/ReportFiles.h"
#include "reports/RunReport.h"

#include <QDir>
#include <QFile>

namespace PayrollMenuEntries {

namespace {

// The checks carry social security numbers: the rendered pages go to a folder only the user can read.
void runPrivateReport(const QString& templateFile)
{
    // The order matters: the folder has to exist before its permissions can be set, and they are
    // narrowed before the report runs, so that no page is written while others could still read
    // the folder.
    const QString folder = ReportFiles::outputFolder();
    QDir().mkpath(folder);
    // On Unix systems a folder can only be entered with the execute permission, so the owner needs
    // it besides read and write. Group and others get nothing.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Reports::RunReport(templateFile, false);
}

} // namespace

// Besides the menu entries, this hands frm_Pay_Employees its print run and frm_SYS_Setup_Employee
// its date picker, so it has to run before those windows need them.
void Install()
{
    using A = MenuAction;
    // The item names are keys and must be kept letter for letter. Two names may lead to one
    // window, as both employee setup items do.
    MenuDispatch::set({
        {QStringLiteral("mnuPayrollPayrollSetup"), A::showToFront<frm_Payroll_Setup>()},
        {QStringLiteral("mnuPayrollTaxTableMaintenance"), A::showToFront<frm_Pyrl_Withholding>()},
        {QStringLiteral("mnuPayrollEmploeesSetup"), A::showToFront<frm_SYS_Setup_Employee>()},
        {QStringLiteral("mnuEmployeeSetup"), A::showToFront<frm_SYS_Setup_Employee>()},
        {QStringLiteral("mnuPayrollYearEnd"), A::showToFront<frm_Pyrl_Year_End>()},
        {QStringLiteral("mnuPayrollPayEmployees"), A::showToFront<frm_Pay_Employees>()},
        {QStringLiteral("mnuPayrollType"), A::showToFront<frm_Pay_Employees>()},
        {QStringLiteral("mnuPayrollViodChecks"), A::showToFront<frm_Pay_Voids>()},
        {QStringLiteral("mnuCheckRegister"), A::report(QStringLiteral("Check_Register.htm"))},
        {QStringLiteral("mnuFuta_Suta"), A::reportHandler([] {
             // This report goes through runPrivateReport, as the manual checks do, and a failure
             // comes back as text to be shown in a message box.
             FutaSutaReport::Run(CompanyDb::db(), runPrivateReport, [](const QString& failure) { Messages::show(failure, {}); });
         })},
    });
    // The hire date comes from the pop-up calendar (caller code 1650).
    frm_Pay_Employees::setPrintRun(
        [](frm_Pay_Employees& screen) { PayrollPrintChecks::Run(screen, [] { runPrivateReport(QStringLiteral("Manual_Check.htm")); }); });
    frm_SYS_Setup_Employee::setDatePicker([](frm_SYS_Setup_Employee&) { Menu_Calendar::PickFor(1650); });
}

} // namespace PayrollMenuEntries

#include "payroll/PayrollMenuEntries.h"

#include "platform/ui/MenuDispatch.h"
#include "platform/ui/Menu_Calendar.h"
#include "payroll/frm_Pay_Employees.h"
#include "payroll/frm_Payroll_Setup.h"
#include "payroll/frm_Pyrl_Withholding.h"
#include "payroll/frm_Pyrl_Year_End.h"
#include "payroll/frm_SYS_Setup_Employee.h"

namespace PayrollMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuPayrollPayrollSetup"), A::showToFront<frm_Payroll_Setup>()},
        {QStringLiteral("mnuPayrollTaxTableMaintenance"), A::showToFront<frm_Pyrl_Withholding>()},
        {QStringLiteral("mnuPayrollEmploeesSetup"), A::showToFront<frm_SYS_Setup_Employee>()},
        {QStringLiteral("mnuEmployeeSetup"), A::showToFront<frm_SYS_Setup_Employee>()},
        {QStringLiteral("mnuPayrollYearEnd"), A::showToFront<frm_Pyrl_Year_End>()},
        {QStringLiteral("mnuPayrollPayEmployees"), A::showToFront<frm_Pay_Employees>()},
        {QStringLiteral("mnuPayrollType"), A::showToFront<frm_Pay_Employees>()},
    });
    // The hire date comes from the pop-up calendar (caller code 1650).
    frm_SYS_Setup_Employee::setDatePicker([](frm_SYS_Setup_Employee&) { Menu_Calendar::PickFor(1650); });
}

} // namespace PayrollMenuEntries

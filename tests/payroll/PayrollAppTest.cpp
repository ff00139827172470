// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The payroll menu items and the employee list templates.
#include "PayrollFixture.h"

#include "payroll/PayrollMenuEntries.h"
#include "platform/ui/MenuDispatch.h"
#include "support/ShippedReports.h"

// Checks the payroll menu items and the shipped employee list reports against a test company. Each
// menu item is run by its name and the window it should open is looked for among the open forms.
// The reports are expanded for one stored employee and their text is searched for the name, the
// count and, in the detail list, the salary.
class PayrollAppTest : public PayrollTest {};

TEST_P(PayrollAppTest, ThePayrollMenuItemsOpenTheirWindows)
{
    PayrollMenuEntries::Install();
    const std::pair<const char*, const char*> items[] = {
        {"mnuPayrollPayrollSetup", "frm_Payroll_Setup"},
        {"mnuPayrollTaxTableMaintenance", "frm_Pyrl_Withholding"},
        {"mnuPayrollEmploeesSetup", "frm_SYS_Setup_Employee"},
        {"mnuEmployeeSetup", "frm_SYS_Setup_Employee"},
        {"mnuPayrollYearEnd", "frm_Pyrl_Year_End"},
    };
    for (const auto& [item, form] : items) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(MenuDispatch::run(QString::fromLatin1(item)));
        bool found = false;
        // The window is known by its object name, so the search does not depend on which form came
        // forward.
        for (QWidget* w : Forms::openForms())
            found = found || w->objectName() == QLatin1String(form);
        EXPECT_TRUE(found);
    }
}

TEST_P(PayrollAppTest, TheEmployeeListsExpandOverTheEmployees)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    // The update has no WHERE: E001, added just above, takes the salary that the detail list must
    // show as $52,000.00.
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [SALARY] = ?"), {QVariant::fromValue(Money::fromWhole(52000))});
    for (const char* file : {"Employee_List_Detail.htm", "Employee_List_Summary.htm"}) {
        SCOPED_TRACE(file);
        ShippedReports::Run run;
        run.today = QDate(2026, 5, 15);
        const QString main = ShippedReports::expand(db(), QString::fromLatin1(file), run);
        ShippedReports::expectShows(main, {QStringLiteral("Ann Berg"), QStringLiteral("1 employees")});
        if (QLatin1String(file) == QLatin1String("Employee_List_Detail.htm")) {
            EXPECT_TRUE(main.contains(QStringLiteral("$52,000.00")));
        }
    }
}

TORVIK_ON_EVERY_BACKEND(PayrollAppTest);

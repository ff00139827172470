// The payroll menu items and the employee list templates.
#include "PayrollFixture.h"

#include "platform/ui/MenuDispatch.h"
#include "payroll/PayrollMenuEntries.h"
#include "platform/db/ResourceFiles.h"
#include "reports/clsReport.h"

class PayrollAppTest : public PayrollTest {};

TEST_P(PayrollAppTest, ThePayrollMenuItemsOpenTheirWindows)
{
    PayrollMenuEntries::Install();
    const std::pair<const char*, const char*> items[] = {
        {"mnuPayrollPayrollSetup", "frm_Payroll_Setup"},       {"mnuPayrollTaxTableMaintenance", "frm_Pyrl_Withholding"},
        {"mnuPayrollEmploeesSetup", "frm_SYS_Setup_Employee"}, {"mnuEmployeeSetup", "frm_SYS_Setup_Employee"},
        {"mnuPayrollYearEnd", "frm_Pyrl_Year_End"},
    };
    for (const auto& [item, form] : items) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(MenuDispatch::run(QString::fromLatin1(item)));
        bool found = false;
        for (QWidget* w : Forms::openForms())
            found = found || w->objectName() == QLatin1String(form);
        EXPECT_TRUE(found);
    }
}

TEST_P(PayrollAppTest, TheEmployeeListsExpandOverTheEmployees)
{
    addEmployee(QStringLiteral("E001"), QStringLiteral("Ann Berg"));
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [SALARY] = ?"), {QVariant::fromValue(Money::fromWhole(52000))});
    for (const char* file : {"Employee_List_Detail.htm", "Employee_List_Summary.htm"}) {
        SCOPED_TRACE(file);
        const QString path = QStringLiteral("Reports/") + QLatin1String(file);
        ASSERT_TRUE(ResourceFiles::exists(path));
        clsReport report;
        report.setConnection(&db());
        report.setFilename(ResourceFiles::path(path));
        report.setToday(QDate(2026, 5, 15));
        report.Parse();
        EXPECT_FALSE(report.parseFailed());
        const QString main = report.mainHtml();
        EXPECT_TRUE(main.contains(QStringLiteral("Ann Berg")));
        EXPECT_TRUE(main.contains(QStringLiteral("1 employees")));
        EXPECT_FALSE(main.contains(QStringLiteral("<field")));
        if (QLatin1String(file) == QLatin1String("Employee_List_Detail.htm"))
            EXPECT_TRUE(main.contains(QStringLiteral("$52,000.00")));
    }
}

TORVIK_ON_EVERY_BACKEND(PayrollAppTest);

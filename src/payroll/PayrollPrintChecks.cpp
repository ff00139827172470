#include "payroll/PayrollPrintChecks.h"

#include "payroll/PayrollCheckRun.h"
#include "payroll/frm_Check_Rsp.h"
#include "payroll/frm_Pay_Employees.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace PayrollPrintChecks {

void Run(frm_Pay_Employees& screen, const std::function<void()>& showChecks)
{
    // While a run waits for its answer every window works, Print Checks included: one run at a time.
    static bool running = false;
    if (running) {
        QApplication::beep();
        return;
    }
    running = true;
    struct Done {
        ~Done() { running = false; }
    } done;
    PayrollCheckRun::Inputs in;
    in.kind = screen.computerChecks() ? PayrollCheckRun::CheckKind::Computer : PayrollCheckRun::CheckKind::Manual;
    in.bankAccountId = screen.bankAccountText();
    in.checkDateText = screen.checkDateText();
    PayrollCheckRun::Hooks hooks;
    hooks.askFirstNumber = [&screen](const QString& proposed) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(&screen, Messages::programTitle(), QStringLiteral("Enter check number."), QLineEdit::Normal,
                                                   proposed, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    hooks.showChecks = showChecks;
    hooks.printedCorrectly = [] { return frm_Check_Rsp::Ask(); };
    {
        BusyCursor busy;
        PayrollCheckRun::Run(CompanyDb::db(), in, hooks);
    }
    screen.FillEmployeeGrid();
    screen.RefreshChecksToPrint();
}

} // namespace PayrollPrintChecks

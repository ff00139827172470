// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/PayrollPrintChecks.h"

#include "common/NoticeBox.h"
#include "payroll/frm_Check_Rsp.h"
#include "payroll/frm_Pay_Employees.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>

namespace PayrollPrintChecks {

PayrollCheckRun::Result Print(Database& db, const PayrollCheckRun::Inputs& inputs, PayrollCheckRun::Hooks hooks,
                              const std::optional<QList<PayrollCheckRun::ShownCheck>>& shown)
{
    hooks.tell = [](const Notice& n) { NoticeBox::show(n); };
    if (inputs.kind == PayrollCheckRun::CheckKind::Computer) {
        hooks.showChecks = [show = std::move(hooks.showChecks)] {
            Messages::show(QStringLiteral("Make sure checks are ascending order in the printer and press OK."));
            if (show)
                show();
        };
    }
    const PayrollCheckRun::Outcome outcome = PayrollCheckRun::Run(db, inputs, hooks, shown);
    NoticeBox::show(outcome.notices);
    return outcome.result;
}

void Run(frm_Pay_Employees& screen, const std::function<void()>& showChecks)
{
    // While a run waits for its answer every window works, Print Checks included: one run at a time.
    static bool running = false;
    if (running) {
        QApplication::beep();
        return;
    }
    running = true;
    // The run shows the checks and asks its questions in windows of their own, each giving the focus back
    // to the one before it, the checks among them: once the run is over the keys are Pay Employees' again,
    // in the control that had them, whichever window the answers left active.
    struct BackToScreen {
        frm_Pay_Employees& screen;
        QPointer<QWidget> to;
        ~BackToScreen() { WindowPlacement::FocusReturn::giveBackWithin(&screen, to); }
    } back{screen, screen.isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr};
    screen.setPrinting(true);
    struct Done {
        frm_Pay_Employees& screen;
        ~Done()
        {
            running = false;
            screen.setPrinting(false);
        }
    } done{screen};
    PayrollCheckRun::Inputs in;
    in.kind = screen.computerChecks() ? PayrollCheckRun::CheckKind::Computer : PayrollCheckRun::CheckKind::Manual;
    in.bankAccountId = screen.bankAccountText();
    in.checkDate = screen.checkDate();
    if (!in.checkDate.isValid()) {
        Messages::show(QStringLiteral("The date [%1] is not a valid date.").arg(screen.checkDateText()), QStringLiteral("Error"),
                       Messages::Icon::Critical);
        return;
    }
    PayrollCheckRun::Hooks hooks;
    hooks.askFirstNumber = [&screen](const QString& proposed) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(&screen, Messages::programTitle(), QStringLiteral("Enter check number."),
                                                   QLineEdit::Normal, proposed, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    hooks.showChecks = showChecks;
    hooks.printedCorrectly = [] { return frm_Check_Rsp::Ask(); };
    PayrollCheckRun::Result result = PayrollCheckRun::Result::NothingDone;
    {
        BusyCursor busy;
        // What the window showed is what may be printed.
        result = Print(CompanyDb::db(), in, hooks, screen.checksShown());
    }
    if (result == PayrollCheckRun::Result::Posted)
        screen.datesUsed();
    // A failure has been told: the same cause keeping the window from reading is not told again.
    if (result == PayrollCheckRun::Result::Failed)
        screen.showStoredQuietly();
    else
        screen.showStored();
}

} // namespace PayrollPrintChecks

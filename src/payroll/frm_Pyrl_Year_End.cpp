// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Pyrl_Year_End.h"

#include "common/PostingShown.h"
#include "common/SetupControls.h"
#include "payroll/PayrollWidgets.h"
#include "payroll/engine/Payroll_Module.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "posting/Utility_Module.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Offers one action, the reset of the year-to-date totals, behind a yes/no question. The click
// handler leaves the work to Payroll_Module::ResetYearToDate and turns its result into messages: a
// refusal ends the click, while a completed reset changes the button's caption and may be followed
// by a note on checks that were kept.
frm_Pyrl_Year_End::frm_Pyrl_Year_End(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Pyrl_Year_End"));
    setWindowTitle(QStringLiteral("Pyrl - Year End"));
    cmdResetPyrl = SetupControls::button(this, QStringLiteral("cmdResetPyrl"), QStringLiteral(">"));
    cmdResetPyrl->setFixedWidth(40);
    connect(cmdResetPyrl, &QPushButton::clicked, this, [this] { cmdResetPyrl_Click(); });
    auto* row = new QHBoxLayout;
    row->addWidget(cmdResetPyrl);
    row->addWidget(new QLabel(QStringLiteral(" Reset Year - to - date Payroll Totals"), this));
    row->addStretch();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* closeButton = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(line);
    v->addLayout(buttons);
    resize(420, 140);
}

void frm_Pyrl_Year_End::cmdResetPyrl_Click()
{
    // Anything other than Yes leaves before the database is touched.
    if (Messages::show(QStringLiteral("Are you sure you want to reset employee YTD Totals?"), {}, Messages::Icon::Question,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    try {
        const Payroll_Module::YearEnd done = Payroll_Module::ResetYearToDate(CompanyDb::db());
        // A refusal comes back as text in the result, not as an exception, so it must be tested
        // before the caption changes to mark the reset as done.
        if (!done.refusal.isEmpty()) {
            Messages::show(done.refusal, QStringLiteral("Information"), Messages::Icon::Information);
            return;
        }
        // The caption goes from > to <> as the lasting sign of a finished reset. The button stays
        // enabled, so another click asks again and runs the reset again.
        cmdResetPyrl->setText(QStringLiteral("<>"));
        // Empty text means there is nothing to report, and no second message appears.
        if (const QString kept = Payroll_Module::KeptChecksText(done); !kept.isEmpty())
            Messages::show(kept, QStringLiteral("Information"), Messages::Icon::Information);
    } catch (const DbError& e) {
        // Nothing was reset: the user is told, and the button keeps its caption.
        Utility_Module::LogError(QStringLiteral("Year End Procedures"), QStringLiteral("cmdResetPyrl_Click"), e, false);
    }
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/frm_Pay_Voids.h"

#include "platform/ui/EscapeCloses.h"
#include "platform/ui/TabOrder.h"

#include "common/NoticeBox.h"
#include "common/SetupControls.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupGL.h"
#include "lookups/frm_Lookup_Check.h"
#include "payroll/engine/PaycheckValues.h"
#include "payroll/engine/PayrollVoid.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Messages.h"
#include "posting/LedgerMessages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Lets the user pick a printed payroll check through lookup windows and hands it to PayrollVoid,
// which decides whether it can be voided. The picks build on one another: a check is looked up
// within a bank account, and a new account or employee empties the check's own boxes so that an
// earlier pick cannot be combined with them. The Void button tests the boxes, asks for
// confirmation, then passes their texts on through VoidPayrollCheck. That method shows the
// engine's notices and reports whether the check was voided, which picks the closing message.
const int kBankAccountCode = 36;
}

frm_Pay_Voids::frm_Pay_Voids(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Pay_Voids"));
    setWindowTitle(QStringLiteral("Void Checks"));
    auto* grid = new QGridLayout;
    const char* captions[] = {"Bank Account", "Employee ID", "Check No", "Check Date", "Amount"};
    // The index is both the grid row and the box's meaning for the other methods: 0 bank account,
    // 1 employee, 2 check number, 3 check date, 4 amount. Reordering the captions alone would
    // mislabel the boxes.
    for (int i = 0; i < 5; ++i) {
        txtFields[i] = SetupControls::labelledBox(this, grid, i, 0, QString::fromLatin1(captions[i]),
                                                  QStringLiteral("txtFields(%1)").arg(i));
        // Only the pick lists fill the boxes.
        txtFields[i]->setReadOnly(true);
        txtFields[i]->setMinimumWidth(160);
    }
    // Member pointers let one loop connect the three lookup buttons. Button i lands in row i,
    // beside the box it serves.
    struct Picker {
        const char* name;
        const char* tip;
        void (frm_Pay_Voids::*click)();
    };
    const Picker pickers[] = {{"cmdBankAcct", "Open account lookup form", &frm_Pay_Voids::cmdBankAcct_Click},
                              {"cmdEmpID", "Open employee lookup form", &frm_Pay_Voids::cmdEmpID_Click},
                              {"cmdCheckNo", "Open check lookup form", &frm_Pay_Voids::cmdCheckNo_Click}};
    for (int i = 0; i < 3; ++i) {
        auto* b = SetupControls::pictureButton(this, QString::fromLatin1(pickers[i].name));
        b->setToolTip(QString::fromLatin1(pickers[i].tip));
        grid->addWidget(b, i, 2);
        // The handler is copied into the lambda because the pickers array is gone once the
        // constructor returns.
        connect(b, &QPushButton::clicked, this, [this, click = pickers[i].click] { (this->*click)(); });
    }
    lblAccts = SetupControls::label(this, QStringLiteral("lblAccts"), {});
    lblEmp = SetupControls::label(this, QStringLiteral("lblEmp"), {});
    lblAccts->setMinimumWidth(220);
    grid->addWidget(lblAccts, 0, 3);
    grid->addWidget(lblEmp, 1, 3);
    grid->setColumnStretch(3, 1);

    auto* voidButton = SetupControls::button(this, QStringLiteral("cmdVoid"), QStringLiteral("&Void"));
    voidButton->setToolTip(QStringLiteral("Mark this check void"));
    auto* close = SetupControls::button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    connect(voidButton, &QPushButton::clicked, this, [this] { cmdVoid_Click(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(voidButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();
    resize(560, 260);
    // Tab reads the window as it stands.
    TabOrder::followLayout(this);
    EscapeCloses::install(this);
}

// Empties boxes 2 to 4 (number, date, amount) and leaves the bank account and employee as picked.
void frm_Pay_Voids::clearCheck()
{
    for (int i = 2; i < 5; ++i)
        txtFields[i]->clear();
}

// The check is emptied without comparing the account before and after, so choosing the same
// account again also means picking the check again.
void frm_Pay_Voids::cmdBankAcct_Click()
{
    frm_LookupBankAccount::lookup(this, kBankAccountCode);
    clearCheck();
}

void frm_Pay_Voids::cmdEmpID_Click()
{
    frm_LookupGL::lookup(this);
    clearCheck();
}

// Needs the bank account but not the employee; cmdVoid_Click insists on the employee later.
void frm_Pay_Voids::cmdCheckNo_Click()
{
    if (txtFields[0]->text().isEmpty()) {
        Messages::show(QStringLiteral("Select a bank account first"), {}, Messages::Icon::Warning);
        return;
    }
    frm_Lookup_Check::lookup(this);
}

// Stops at the first empty box, in the order number, employee, date, so the user sees one message
// at a time. The confirmation comes last, when nothing is left to ask for.
void frm_Pay_Voids::cmdVoid_Click()
{
    const QString info = QStringLiteral("Information");
    if (txtFields[2]->text().isEmpty())
        return Messages::information(QStringLiteral("Enter a check to be voided"), info);
    if (txtFields[1]->text().isEmpty())
        return Messages::information(QStringLiteral("Enter Employee ID to be voided"), info);
    if (txtFields[3]->text().isEmpty())
        return Messages::information(QStringLiteral("Enter Check Date to be voided"), info);
    if (!Messages::confirm(QStringLiteral("Are you sure you want to void this payment?")))
        return;
    bool voided = false;
    {
        // The inner block ends the wait cursor before the result message is shown.
        BusyCursor busy;
        voided = VoidPayrollCheck(txtFields[1]->text(), txtFields[2]->text(), txtFields[3]);
    }
    Messages::show(voided ? LedgerMessages::kPosted : LedgerMessages::kNotPosted, {}, Messages::Icon::Information);
}

// The bank account is read from box 0 although the other values come as arguments, so that box
// must be filled before a call. The date goes through PaycheckValues::dateFromBox, as the engine
// takes a date and not the box's text. Notices are shown for either outcome.
bool frm_Pay_Voids::VoidPayrollCheck(const QString& employeeId, const QString& checkNo, const QLineEdit* checkDate)
{
    const PayrollVoid::Outcome outcome = PayrollVoid::VoidPayrollCheck(CompanyDb::db(), {txtFields[0]->text(), employeeId, checkNo,
                                                                                         PaycheckValues::dateFromBox(checkDate->text())});
    NoticeBox::show(outcome.notices);
    return outcome.voided;
}

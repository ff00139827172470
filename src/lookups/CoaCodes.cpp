// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/CoaCodes.h"

namespace CoaCodes {

namespace {

using T = HandBackTarget;

constexpr auto box = &HandBackRoute::box;                 // NOLINT(readability-identifier-naming): called as the route function it names
constexpr auto boxAndLabel = &HandBackRoute::boxAndLabel; // NOLINT(readability-identifier-naming): likewise

// The account column of the current line of the opener's line grid.
HandBackRoute line(int code, const QString& form, int column)
{
    return {code, form, {T::cell(QStringLiteral("grdDataGrid"), column)}, {}, {}, {}};
}

QList<HandBackRoute> routes()
{
    const QString items = QStringLiteral("frm_SYS_Setup_Items");
    return {
        line(1, QStringLiteral("frm_AR_Quote_Entry"), 9),
        line(2, QStringLiteral("frm_AR_Order_Entry"), 9),
        line(3, QStringLiteral("frm_AR_Sales_Entry"), 9),
        line(4, QStringLiteral("frm_AP_Receiving_Entry"), 9),
        boxAndLabel(6, items, QStringLiteral("txtFields(8)"), QStringLiteral("lblLabels(27)")),
        boxAndLabel(7, items, QStringLiteral("txtFields(9)"), QStringLiteral("lblLabels(28)")),
        boxAndLabel(8, items, QStringLiteral("txtFields(10)"), QStringLiteral("lblLabels(29)")),
        line(9, QStringLiteral("frm_AR_Sales_Memo_Entry"), 0),
        line(10, QStringLiteral("frm_AR_Credit_Entry"), 0),
        line(11, QStringLiteral("frm_AP_Credit_Entry"), 0),
        line(12, QStringLiteral("frm_AP_Voucher_Entry"), 0),
        box(13, QStringLiteral("frm_LIST_Credit_Cards"), QStringLiteral("txtFields(0)")),
        // A relay box: the payroll setup copies it into the box of the button pressed.
        box(14, QStringLiteral("frm_Payroll_Setup"), QStringLiteral("txtFieldsLookup")),
        line(15, QStringLiteral("frm_Pyrl_Check_Detail"), 8),
        box(16, QStringLiteral("frm_Bank_Reconciliation"), QStringLiteral("txtFields(2)")),
        // The vendor window opens the list with the reconciliation's code; it takes the account itself.
        box(16, QStringLiteral("frm_AP_Vendor"), QStringLiteral("txtFields(29)")),
        box(17, QStringLiteral("frm_Bank_Transaction"), QStringLiteral("txtFields(4)")),
        box(17, QStringLiteral("frm_Bank_Reconciliation"), QStringLiteral("txtFields(12)")),
        line(18, QStringLiteral("frm_GL_Entry"), 0),
        box(19, QStringLiteral("frm_Bank_Transaction"), QStringLiteral("txtFields(12)")),
        box(20, QStringLiteral("frm_PayrollItems"), QStringLiteral("txtPyrllItems(20)")),
        box(21, QStringLiteral("frm_PayrollItems"), QStringLiteral("txtPyrllItems(21)")),
        box(22, QStringLiteral("frm_PayrollItems"), QStringLiteral("txtPyrllItems(22)")),
        line(23, QStringLiteral("frm_AP_Purchase_Entry"), 6),
        line(24, QStringLiteral("frm_AP_RMA_Entry"), 9),
        line(25, QStringLiteral("frm_INV_Adjust"), 2),
    };
}

} // namespace

const HandBackTable& table()
{
    static const HandBackTable t(routes());
    return t;
}

QString listFor(int code)
{
    if (code == 18)
        return QStringLiteral("Select * From [GL Chart Of Accounts] ORDER BY [GL COA Account No] ");
    return QStringLiteral("Select [GL COA Account No],[GL COA Account Name],[GL COA Asset Type] From [GL Chart Of Accounts] "
                          "ORDER BY [GL COA Account No] ");
}

} // namespace CoaCodes

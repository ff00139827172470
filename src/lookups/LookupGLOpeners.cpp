// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/LookupGLOpeners.h"

namespace LookupGLOpeners {

namespace {
// Ties each form that opens the GL lookup to the list it gets and to the place its choice goes.
// opener() turns the form name into a routine, a sort-column prefix, a table and the SELECT that
// fills the list, while table() holds the hand-back routes. Nothing but the form name links the
// two, so a name has to be spelled alike in both.
const QStringList& employeeOpeners()
{
    static const QStringList names{QStringLiteral("frm_SYS_Setup_Employee"), QStringLiteral("frm_Sales_Commission"),
                                   QStringLiteral("frm_Pyrl_Check_Detail"), QStringLiteral("frm_Pay_Voids")};
    return names;
}
} // namespace

// Names are compared whole and case-sensitively, so "frm_gl_entry" gives nullopt, as does any form
// not listed here.
std::optional<Opener> opener(const QString& formName)
{
    using R = Opener::Routine;
    // The prefix keeps its trailing space because the sort choice is joined straight onto it.
    if (formName == QLatin1String("frm_GL_Entry"))
        return Opener{R::Entries, QStringLiteral("GL TRANS "), QStringLiteral("GL Transaction"),
                      QStringLiteral("select * from [GL Transaction] order by [GL TRANS Document #]")};
    if (formName == QLatin1String("frm_Bank_Transaction"))
        return Opener{R::Entries, QStringLiteral("BANK TRANS "), QStringLiteral("BANK Transaction"),
                      QStringLiteral("select * from [BANK Transaction] order by [BANK TRANS Ext Document No]")};
    // With an empty prefix, a sort choice has to be the whole column name, such as PyrlItemID.
    if (formName == QLatin1String("frm_PayrollItems"))
        return Opener{R::PayrollItems, QString(), QStringLiteral("Pyrl - Payroll Items"),
                      QStringLiteral("select * from [Pyrl - Payroll Items] order by [PyrlItemID]")};
    // Four forms share this one employee list; they differ only in their routes in table().
    if (employeeOpeners().contains(formName))
        return Opener{R::Employees, QStringLiteral("EMP "), QStringLiteral("EMP Employees"),
                      QStringLiteral("select * from [EMP Employees] order by [EMP ID]")};
    return std::nullopt;
}

const HandBackTable& table()
{
    using T = HandBackTarget;
    // Control names differ in case from form to form, txtFields(1) here and txtfields(0) there, so
    // copy them exactly.
    static const HandBackTable t{
        {0, QStringLiteral("frm_GL_Entry"), {}, QStringLiteral("GL TRANS Number"), {}, {}},
        {0, QStringLiteral("frm_Bank_Transaction"), {}, QStringLiteral("BANK TRANS ID"), {}, {}},
        HandBackRoute::box(0, QStringLiteral("frm_PayrollItems"), QStringLiteral("txtPyrllItems(0)")),
        // The employee's key, once chosen, is not typed over.
        {0,
         QStringLiteral("frm_SYS_Setup_Employee"),
         {T::text(QStringLiteral("txtFields(1)")), T::lock(QStringLiteral("txtFields(1)"))},
         {},
         {},
         {}},
        HandBackRoute::box(0, QStringLiteral("frm_Sales_Commission"), QStringLiteral("txtfields(0)")),
        HandBackRoute::box(0, QStringLiteral("frm_Pyrl_Check_Detail"), QStringLiteral("Text1")),
        HandBackRoute::boxAndLabel(0, QStringLiteral("frm_Pay_Voids"), QStringLiteral("txtFields(1)"), QStringLiteral("lblEmp")),
    };
    return t;
}

} // namespace LookupGLOpeners

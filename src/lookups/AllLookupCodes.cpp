// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/AllLookupCodes.h"

#include "lookups/HandBack.h"

namespace AllLookupCodes {

namespace {

using T = HandBackTarget;

// The chosen row's column 0 into one column of the opener's line grid (the cell whose button opened it).
HandBackRoute lineCell(int code, int gridColumn)
{
    return {code, {}, {T::cell(QStringLiteral("grdDataGrid"), gridColumn)}, {}, {}, {}};
}

QList<HandBackRoute> routes()
{
    QList<HandBackRoute> r{
        HandBackRoute::box(5, QStringLiteral("frm_SYS_Setup_Items"), QStringLiteral("txtFields(6)")),
        HandBackRoute::box(9, QStringLiteral("frm_SYS_Setup_GL"), QStringLiteral("txtfields(1)")),
        HandBackRoute::box(37, QStringLiteral("frm_AR_Cust_Projects"), QStringLiteral("txtFields(6)")),
        HandBackRoute::box(53, QStringLiteral("frm_SYS_Setup_Tax_Authorities"), QStringLiteral("txtFields(10)")),
        lineCell(1003, 10),
        lineCell(1302, 6),
        lineCell(1303, 3),
        lineCell(1305, 3),
        lineCell(1307, 7),
        lineCell(1310, 10),
        lineCell(1410, 2),
        lineCell(1453, 3),
    };
    // The bank settings' six default accounts, in order of their boxes.
    for (int code = 10; code <= 15; ++code)
        r << HandBackRoute::box(code, QStringLiteral("frm_SYS_Setup_Banks"), QStringLiteral("txtFields(%1)").arg(code - 10));
    // The ship-to address of a sales document: ID, name and address, column for box.
    HandBackRoute ship{1001, {}, {}, {}, {}, {}};
    for (int i = 0; i <= 7; ++i)
        ship.targets << T::text(QStringLiteral("txtFieldsShip(%1)").arg(i), i);
    r << ship;
    return r;
}

} // namespace

const HandBackTable& table()
{
    static const HandBackTable t(routes());
    return t;
}

} // namespace AllLookupCodes

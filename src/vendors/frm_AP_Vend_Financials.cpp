// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/frm_AP_Vend_Financials.h"

#include "vendors/engine/VendorStatistics.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Configures FinancialsWindow for the vendor table and adds the payment terms to its head;
// recalculation is handed to VendorStatistics.
FinancialsWindow::Config vendorFinancials()
{
    FinancialsWindow::Config c;
    c.formName = QStringLiteral("frm_AP_Vend_Financials");
    c.caption = QStringLiteral("Vendor Financials");
    c.table = QStringLiteral("AP Vendor");
    c.prefix = QStringLiteral("AP VEN ");
    c.idColumn = QStringLiteral("ID");
    c.columns = QStringLiteral("*");
    c.party = QStringLiteral("Vendor");
    c.nameSpan = 3;
    // The second text of each entry is the middle of a column name: prefix, "Purchase Number" and
    // a period make "AP VEN Purchase Number YTD". The last flag is true for the two counts and
    // false for the two amounts.
    c.statistics = {{"Purchases", "Purchase", {18, 16, 17}, false},
                    {"Payments", "Payments", {14, 12, 13}, false},
                    {"Purchases", "Purchase Number", {10, 8, 9}, true},
                    {"Payments", "Payment Number", {21, 19, 20}, true}};
    c.countSuffix = QStringLiteral(" (count)");
    c.buttonsRight = true;
    c.size = QSize(720, 380);
    c.recalculate = [](Database& db, const QString& id, const QDate& today) { VendorStatistics::recalculate(db, id, today); };
    return c;
}

} // namespace

frm_AP_Vend_Financials::frm_AP_Vend_Financials(QWidget* parent) : FinancialsWindow(vendorFinancials(), parent)
{
    // The terms go into the grid that addHead returns, so it must be called before them.
    QGridLayout* head = addHead();
    head->addWidget(new QLabel(QStringLiteral("Payment terms"), this), 2, 0);
    head->addWidget(box(11, QStringLiteral("Default Terms")), 2, 1);
    addAging();
    finish();
}

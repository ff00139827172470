// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/frm_AR_Cust_Financials.h"

#include "customers/engine/Customer_Module.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Describes the customer side of the shared financials window: table, columns, statistics and how
// to recalculate. The constructor then adds the boxes that the statistics do not cover.
FinancialsWindow::Config customerFinancials()
{
    FinancialsWindow::Config c;
    c.formName = QStringLiteral("frm_AR_Cust_Financials");
    c.caption = QStringLiteral("Customer Financials");
    c.table = QStringLiteral("AR Customer");
    // The trailing space counts: the prefix and "Customer ID" together give the column [AR CUST
    // Customer ID]. The names passed to box() leave the prefix out in the same way.
    c.prefix = QStringLiteral("AR CUST ");
    c.idColumn = QStringLiteral("Customer ID");
    c.columns = QStringLiteral("[AR CUST Customer ID], [AR CUST Name], [AR CUST Financial Period 1], "
                               "[AR CUST Financial Period 2], [AR CUST Financial Period 3], [AR CUST Financial Period 4], "
                               "[AR CUST Financial Total], [AR CUST Sales YTD], [AR CUST Sales Last Year], "
                               "[AR CUST Sales Lifetime], [AR CUST Payments YTD], [AR CUST Payments Last Year], "
                               "[AR CUST Payments Lifetime], [AR CUST Write Offs YTD], [AR CUST Write Offs Last Year], "
                               "[AR CUST Write Offs Lifetime], [AR CUST Invoices YTD], [AR CUST Invoices Last Year], "
                               "[AR CUST Invoices Lifetime], [AR CUST Highest Balance], [AR CUST Average Days To Pay], "
                               "[AR CUST Payment Terms]");
    c.party = QStringLiteral("Customer");
    c.nameSpan = 4;
    // The numbers in braces do not follow the order of the columns above. None occurs twice, nor
    // do they clash with 11, 22 and 7 that the constructor passes to box(), so a new box needs a
    // number not yet taken.
    c.statistics = {{"Sales", "Sales", {18, 16, 17}, false},
                    {"Invoices", "Invoices", {10, 8, 9}, true},
                    {"Payments", "Payments", {14, 12, 13}, false},
                    {"Write Offs", "Write Offs", {21, 19, 20}, false}};
    c.size = QSize(760, 420);
    // The day is handed in by the caller, so the engine works from that date and not from one read
    // here.
    c.recalculate = [](Database& db, const QString& id, const QDate& today) { Customer_Module::Recalculate(db, id, today); };
    return c;
}

} // namespace

// The head comes first, then the aging grid with three customer boxes added to it, and finish()
// last, once the boxes are in place.
frm_AR_Cust_Financials::frm_AR_Cust_Financials(QWidget* parent) : FinancialsWindow(customerFinancials(), parent)
{
    addHead();
    // The grid is extended from row 2 on: captions in row 2, their boxes beneath in row 3, one
    // column for each pair.
    QGridLayout* aging = addAging();
    aging->addWidget(new QLabel(QStringLiteral("Payment Terms"), this), 2, 0);
    aging->addWidget(box(11, QStringLiteral("Payment Terms")), 3, 0);
    aging->addWidget(new QLabel(QStringLiteral("Average Days To Pay"), this), 2, 1);
    aging->addWidget(box(22, QStringLiteral("Average Days To Pay")), 3, 1);
    aging->addWidget(new QLabel(QStringLiteral("Highest Balance"), this), 2, 2);
    // The one amount of the three, hence the currency format; the terms and the days keep the
    // default.
    aging->addWidget(box(7, QStringLiteral("Highest Balance"), DisplayFormat::currency()), 3, 2);
    finish();
}

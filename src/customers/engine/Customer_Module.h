// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/StatisticsPeriod.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// The customer record's rules that are not about widgets: the default ship-to address kept in step with
// the customer, the delete with its ship-to addresses, and the recalculated receivables statistics.
// Customer IDs match without regard to letter case, as the unique index on them does.
namespace Customer_Module {

// The text shown when a customer cannot go because documents, receipts or projects still name it;
// nothing when it may be deleted.
std::optional<QString> DeleteRefusal(Database& db, const QString& customerId);
// Deletes the customer and all its ship-to addresses unless DeleteRefusal() finds something naming it, in
// one transaction that holds the customer's row, as a posting for the customer does. Answers the refusal.
std::optional<QString> DeleteCustomer(Database& db, const QString& customerId);

// Writes the customer's name, address, contact and phones into its default ship-to row (the row whose
// ship-to ID is the customer ID); a new customer gets that row, marked as the default. False when an
// existing customer has no such row: nothing is written then.
bool WriteDefaultShipTo(Database& db, const QString& customerId, bool newCustomer);

// The statistics of one period (sales net of returns and credit memos, payments, invoice count, write-offs).
struct PeriodTotals {
    Money sales;
    Money payments;
    qlonglong invoices = 0;
    Money writeOffs;
    bool operator==(const PeriodTotals&) const = default;
};
struct Financials {
    PeriodTotals ytd;
    PeriodTotals lastYear;
    PeriodTotals lifetime;
    Money financialTotal; // the four aging amounts, each to the cent
};
// The calendar periods as of `today`: this year from January 1 (no upper bound), the whole of last year.
using Period = StatisticsPeriod;
Period YearToDate(const QDate& today);
Period LastYear(const QDate& today);

PeriodTotals Totals(Database& db, const QString& customerId, const Period& period);
// Computes every statistic from the posted documents and receipts and the stored aging amounts.
Financials Compute(Database& db, const QString& customerId, const QDate& today);
// Computes and stores them in the customer's row; false when there is no such customer.
bool Recalculate(Database& db, const QString& customerId, const QDate& today);

} // namespace Customer_Module

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/engine/Customer_Module.h"

#include "platform/db/Database.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>

namespace Customer_Module {

namespace {

const QString kSales = QStringLiteral("AR Sales");
const QString kReceipts = QStringLiteral("AR Payment Header");
const QString kApplications = QStringLiteral("AR Payment Invoice Cross Reference");

// The customer's own row by its ID, whatever the letter case.
const QString kCustomerById = QStringLiteral("LOWER([AR CUST Customer ID]) = LOWER(?)");

} // namespace

// Looks through the tables in a fixed order and stops at the first match, so the message names one
// reason at a time. A customer with both receipts and projects is refused because of the receipts.
std::optional<QString> DeleteRefusal(Database& db, const QString& customerId)
{
    struct Holder {
        QString table;
        QString column;
        // Completes the sentence "it still has ...", so it must be a plural noun phrase.
        QString what;
    };
    const Holder holders[] = {
        {kSales, QStringLiteral("AR SALE Customer ID"), QStringLiteral("sales documents")},
        {QStringLiteral("AR Order"), QStringLiteral("AR ORDER Customer ID"), QStringLiteral("sales orders")},
        {kReceipts, QStringLiteral("AR PAY Customer No"), QStringLiteral("receipts")},
        {QStringLiteral("PROJ Projects"), QStringLiteral("PROJ Customer ID"), QStringLiteral("projects")},
    };
    for (const Holder& h : holders) {
        // A table that does not exist cannot name the customer, and querying it would fail.
        if (!db.relationExists(h.table))
            continue;
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the fixed list above; the customer ID is bound. One row is enough to refuse.
        const QVariant found = db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE LOWER([%2]) = LOWER(?) LIMIT 1").arg(h.table, h.column),
                                         {customerId});
        // The query selects the constant 1, which is never NULL, so a valid result means that a
        // row was found.
        if (found.isValid())
            return QStringLiteral("This customer cannot be deleted: it still has %1.").arg(h.what);
    }
    return std::nullopt;
}

std::optional<QString> DeleteCustomer(Database& db, const QString& customerId)
{
    // The check is passed as a callback, not run beforehand, so that it is made while the
    // customer's row is held. A document entered between an earlier check and the delete would
    // otherwise be missed.
    return RowHold::deleteUnlessNamed(
        db, QStringLiteral("AR Customer"), QStringLiteral("AR CUST Customer ID"), customerId, [&] { return DeleteRefusal(db, customerId); },
        [&] {
            // The addresses go before the customer they belong to, so no step leaves addresses
            // without a customer.
            db.exec(QStringLiteral("DELETE FROM [AR Ship To] WHERE LOWER([AR SHIP Customer ID]) = LOWER(?)"), {customerId});
            db.exec(QStringLiteral("DELETE FROM [AR Customer] WHERE ") + kCustomerById, {customerId});
        });
}

// Copies from the stored customer row, so the customer must be saved before this is called.
bool WriteDefaultShipTo(Database& db, const QString& customerId, bool newCustomer)
{
    const QSqlRecord c = db.recordOf(QStringLiteral(
                                         "SELECT [AR CUST Customer ID], [AR CUST Name], [AR CUST Address 1], [AR CUST Address 2], "
                                         "[AR CUST City], [AR CUST State], [AR CUST Postal], [AR CUST Country], [AR CUST Phone], "
                                         "[AR CUST Phone Ext], [AR CUST Fax], [AR CUST Contact] FROM [AR Customer] WHERE ")
                                         + kCustomerById,
                                     {customerId});
    // No customer has this ID, so there is nothing to copy, whether or not the caller calls it
    // new.
    if (c.isEmpty())
        return false;
    // Takes the ID as stored, not as passed: for the argument "acme" and a stored "ACME", the new
    // ship-to row gets "ACME".
    const QString id = c.value(0).toString();
    QVariantList values;
    // Starts at 1 to leave out the ID. The remaining eleven values keep the order of the SELECT,
    // and the column lists of the INSERT and the UPDATE below must follow that order.
    for (int i = 1; i < c.count(); ++i)
        values << c.value(i);
    if (newCustomer) {
        // The ID goes in twice, as ship-to ID and as customer ID, followed by the eleven values:
        // thirteen parameters, with the default flag written as a literal 1.
        QVariantList params{id, id};
        params << values;
        db.exec(QStringLiteral("INSERT INTO [AR Ship To] ([AR SHIP ID], [AR SHIP Customer ID], [AR SHIP Default], "
                               "[AR SHIP Name], [AR SHIP Address 1], [AR SHIP Address 2], [AR SHIP City], [AR SHIP State], "
                               "[AR SHIP Postal], [AR SHIP Country], [AR SHIP Phone], [AR SHIP Phone Ext], [AR SHIP Fax], "
                               "[AR SHIP Contact]) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                params);
        return true;
    }
    // Parameters are bound by position, so the eleven values for SET come first and the ID for the
    // two conditions follows.
    QVariantList params = values;
    params << id << id;
    const int n = db.exec(QStringLiteral("UPDATE [AR Ship To] SET [AR SHIP Name] = ?, [AR SHIP Address 1] = ?, "
                                         "[AR SHIP Address 2] = ?, [AR SHIP City] = ?, [AR SHIP State] = ?, "
                                         "[AR SHIP Postal] = ?, [AR SHIP Country] = ?, [AR SHIP Phone] = ?, "
                                         "[AR SHIP Phone Ext] = ?, [AR SHIP Fax] = ?, [AR SHIP Contact] = ? "
                                         "WHERE LOWER([AR SHIP Customer ID]) = LOWER(?) AND LOWER([AR SHIP ID]) = LOWER(?)"),
                          params);
    return n > 0;
}

Period YearToDate(const QDate& today)
{
    return StatisticsPeriod::yearToDate(today);
}

Period LastYear(const QDate& today)
{
    return StatisticsPeriod::lastYear(today);
}

// Sums in the database, separately for sales, returns, payments and write-offs. A missing table
// leaves its figures at zero.
PeriodTotals Totals(Database& db, const QString& customerId, const Period& period)
{
    PeriodTotals t;
    if (db.relationExists(kSales)) {
        // The customer ID must be in the list before condition() is called, because its
        // placeholder stands before those of the period. The text and parameters are then used
        // together by both queries.
        QVariantList params{customerId};
        const QString where = QStringLiteral(" FROM [AR Sales] WHERE LOWER([AR SALE Customer ID]) = LOWER(?) "
                                             "AND [AR SALE Posted YN] = 1")
                              + period.condition(QStringLiteral("[AR SALE Date]"), params);
        // COUNT takes rows with a total that is not NULL. Returns and credit memos are left out of
        // this query, so they lower the sales amount but not the invoice count.
        const QSqlRecord sales = db.recordOf(
            QStringLiteral("SELECT SUM([AR SALE Total]), COUNT([AR SALE Total])") + where
                + QStringLiteral(" AND [AR SALE Document Type] IN ('Invoice', 'Sales Memo', 'Beginning Balance', 'Finance Charge')"),
            params);
        const QVariant returns = db.scalar(QStringLiteral("SELECT SUM([AR SALE Total])") + where
                                               + QStringLiteral(" AND [AR SALE Document Type] IN ('Return', 'Credit Memo')"),
                                           params);
        // With invoices of 1,000.00 and returns of 150.00, sales come to 850.00. Returns are
        // stored as positive amounts for this subtraction to work.
        t.sales = Money::fromStored(sales.value(0)) - Money::fromStored(returns);
        t.invoices = sales.value(1).toLongLong();
    }
    if (db.relationExists(kReceipts)) {
        QVariantList params{customerId};
        // COALESCE keeps receipts whose NSF column is NULL by treating it as 0.
        const QString where = QStringLiteral(" WHERE LOWER(p.[AR PAY Customer No]) = LOWER(?) AND p.[AR PAY Posted YN] = 1 "
                                             "AND COALESCE(p.[AR PAY NSF], 0) = 0")
                              + period.condition(QStringLiteral("p.[AR PAY Transaction Date]"), params);
        // Without COALESCE a receipt with a NULL type would be dropped, since NULL NOT IN (...) is
        // not true. The type filter applies to payments alone; the write-offs below use the shared
        // conditions without it.
        t.payments = Money::fromStored(
            db.scalar(QStringLiteral("SELECT SUM(p.[AR PAY Amount]) FROM [AR Payment Header] p") + where
                          + QStringLiteral(" AND COALESCE(p.[AR PAY Type], '') NOT IN ('Credit Memo', 'Return')"),
                      params));
        // Kept apart from the payments sum because the join repeats a receipt for each of its
        // applications: 100.00 applied to three invoices would count as 300.00. A receipt without
        // applications adds a NULL, which SUM ignores.
        if (db.relationExists(kApplications))
            t.writeOffs = Money::fromStored(
                db.scalar(QStringLiteral("SELECT SUM(x.[AR CROSS Write Off Amount]) FROM [AR Payment Header] p LEFT JOIN "
                                         "[AR Payment Invoice Cross Reference] x ON p.[AR PAY ID] = x.[AR CROSS Payment ID]")
                              + where,
                          params));
    }
    return t;
}

Financials Compute(Database& db, const QString& customerId, const QDate& today)
{
    Financials f;
    // Rounding before adding matters: 10.005 and 10.005 give 10.01 + 10.01 = 20.02, while rounding
    // their sum would give 20.01. For an unknown customer the record has no fields and the total
    // stays zero.
    const QSqlRecord aging = db.recordOf(
        QStringLiteral("SELECT [AR CUST Financial Period 1], [AR CUST Financial Period 2], [AR CUST Financial Period 3], "
                       "[AR CUST Financial Period 4] FROM [AR Customer] WHERE ")
            + kCustomerById,
        {customerId});
    // The total adds the amounts as the window shows them, each to the cent.
    for (int i = 0; i < aging.count(); ++i)
        f.financialTotal += Money::fromStored(aging.value(i)).roundedHalfUp(2);
    f.ytd = Totals(db, customerId, YearToDate(today));
    f.lastYear = Totals(db, customerId, LastYear(today));
    // Queried on its own, as it also covers the years before last and is not the sum of the other
    // two periods.
    f.lifetime = Totals(db, customerId, Period{});
    return f;
}

bool Recalculate(Database& db, const QString& customerId, const QDate& today)
{
    Transaction t(db);
    // Leaves before anything is written, so there is nothing to commit.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [AR Customer] WHERE ") + kCustomerById, {customerId}).isValid())
        return false;
    const Financials f = Compute(db, customerId, today);
    QVariantList params{f.financialTotal.toVariant()};
    // The order of periods and of the four figures must match the SET list below: one total, three
    // times four figures, and the ID for the condition make fourteen parameters.
    for (const PeriodTotals* p : {&f.ytd, &f.lastYear, &f.lifetime})
        params << p->sales.toVariant() << p->payments.toVariant() << p->invoices << p->writeOffs.toVariant();
    params << customerId;
    db.exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Total] = ?, "
                           "[AR CUST Sales YTD] = ?, [AR CUST Payments YTD] = ?, [AR CUST Invoices YTD] = ?, [AR CUST Write Offs YTD] = ?, "
                           "[AR CUST Sales Last Year] = ?, [AR CUST Payments Last Year] = ?, [AR CUST Invoices Last Year] = ?, "
                           "[AR CUST Write Offs Last Year] = ?, "
                           "[AR CUST Sales Lifetime] = ?, [AR CUST Payments Lifetime] = ?, [AR CUST Invoices Lifetime] = ?, "
                           "[AR CUST Write Offs Lifetime] = ? WHERE ")
                + kCustomerById,
            params);
    t.commit();
    return true;
}

} // namespace Customer_Module

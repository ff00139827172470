// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "posting/FiscalPeriods.h"
#include "sales/engine/SalesPostingBuild.h"
#include "sales/engine/SalesPostingWrite.h"
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

// Gives sales posting tests a company to post in, short helpers to enter rows, and readers for
// what a posting left behind. SetUp prepares the accounts, the periods and a fixed today; a test
// or one of the examples then adds customers, items, taxes and a document, posts it, and reads the
// results back. The row helpers pass through insert(), which adapts Money values to the column's
// kind, and the readers query the same database through db(). An account used by a test has to be
// among those SetUp adds, or be added by the test itself.
inline Money usd(double amount)
{
    return Money::fromDouble(amount);
}

// A company with the accounts of the sales examples, monthly periods for 2024, and helpers to enter the
// customers, items, taxes and documents a posting reads and to read back what it wrote.
class SalesPostingTest : public CompanyTest {
protected:
    using Row = std::map<QString, QVariant>;

    void SetUp() override
    {
        // The base setup comes before the rows below, which are written through db().
        CompanyTest::SetUp();
        // A fixed today keeps date-dependent results the same on every run. It lies in June while
        // addDocument defaults to March 15, so a result shows which of the two dates was used.
        SalesPosting::setToday(QDate(2024, 6, 14));
        for (const char* no : {"1010", "1200", "1400", "1410", "2200", "2310", "2320", "4000", "4010", "4020", "4100", "4300", "4400",
                               "4500", "4800", "4900", "4950", "5000", "5010"})
            addAccount(QString::fromLatin1(no));
        // Inserted directly because addAccount gives each account the type "Other Asset", while
        // this one has to be a "Report Title".
        insert(QStringLiteral("GL Chart Of Accounts"),
               {{"GL COA Account No", "1000"}, {"GL COA Account Name", "ASSETS"}, {"GL COA Asset Type", "Report Title"}});
        setPeriods();
    }

    // A bank card for account 1010, so that what is paid at sale may be kept there.
    void addReceiptBank() { insert(QStringLiteral("BANK Accounts"), {{"BANK ACCT ID", "1010"}, {"BANK ACCT Name", "Checking"}}); }

    void TearDown() override
    {
        // The fixed date is set outside the fixture object and would outlast it, so it is cleared
        // here to keep it from reaching later tests.
        SalesPosting::setToday(std::nullopt);
        CompanyTest::TearDown();
    }

    // Inserts a row; the column names are the test's own.
    QVariant insert(const QString& table, const Row& row, const QString& returning = {})
    {
        QStringList cols, marks;
        QVariantList values;
        // Columns, marks and values grow in the same pass, so the nth value belongs to the nth
        // column. The map yields them sorted by name, not in the order the test wrote them.
        for (const auto& [col, value] : row) {
            cols << QStringLiteral("[%1]").arg(col);
            marks << QStringLiteral("?");
            values << asStored(table, col, value);
        }
        const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (returning.isEmpty()) {
            db().exec(sql, values);
            return {};
        }
        return db().insertReturning(sql + QStringLiteral(" RETURNING [%1]").arg(returning), values);
    }

    // Money for a column that holds fractions goes in as a fraction.
    QVariant asStored(const QString& table, const QString& column, const QVariant& value)
    {
        // Only values made with money() are converted; a plain double, such as a tax percent or a
        // break quantity, passes through untouched.
        if (value.metaType() != QMetaType::fromType<Money>())
            return value;
        for (const ColumnInfo& c : db().columns(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0 && c.kind == ColumnInfo::Kind::Real)
                return value.value<Money>().toDouble();
        return value;
    }

    // Gives each account the same type and a debit side, sales and tax accounts included; keep
    // that in mind when judging the sign of balance().
    void addAccount(const QString& no)
    {
        CompanyRows::addAccount(db(), no, "Account " + no, QStringLiteral("Other Asset"), QStringLiteral("Debit"));
    }

    // Monthly periods of 2024 (closed as given) on the company row.
    void setPeriods(std::initializer_list<int> closed = {}) { CompanyRows::setMonthlyPeriods(db(), 2024, closed); }

    void setCompany(const QString& column, const QVariant& value) { CompanySettings::write(db(), column, value); }

    // The company accounts of the invoice example.
    void setInvoiceAccounts()
    {
        using C = CompanySettings::Col;
        setCompany(C::SalesARAcct, "1200");
        setCompany(C::SalesSalesAcct, "4000");
        setCompany(C::SalesDiscountAcct, "4400");
        setCompany(C::SalesFreightAcct, "4300");
        setCompany(C::SalesMiscAcct, "4900");
        setCompany(C::SalesInventoryAcct, "1400");
        setCompany(C::SalesCOGSAcct, "5000");
        setCompany(C::SalesReturnAcct, "4100");
        // These switches are written out as 0 so that the example doesn't depend on what the
        // company row holds beforehand.
        setCompany(C::SalesAcctDefault, 0);
        setCompany(C::InventoryCostMethodLastYN, 0);
        setCompany(C::GLPostByDate, 0);
    }

    // A map's range insert skips keys that are already present, so extra can add columns but can't
    // replace the ID or the name.
    void addCustomer(const QString& id, const Row& extra = {})
    {
        Row r{{"AR CUST Customer ID", id}, {"AR CUST Name", "Customer " + id}};
        r.insert(extra.begin(), extra.end());
        insert(QStringLiteral("AR Customer"), r);
    }

    // As with addCustomer, the ID and description given here win over the same keys in extra.
    void addItem(const QString& id, const Row& extra = {})
    {
        Row r{{"INV ITEM Id", id}, {"INV ITEM Description", "Item " + id}};
        r.insert(extra.begin(), extra.end());
        insert(QStringLiteral("INV Items"), r);
    }

    // The quantity says how many pieces one unit holds: BOLTS, BOX, 12 makes a box of 12.
    void addBreak(const QString& item, const QString& unit, double qty)
    {
        insert(QStringLiteral("INV Items Break"), {{"INV BREAK ID", item}, {"INV BREAK Unit", unit}, {"INV Break Qty", qty}});
    }

    // Writes one group row, then for each tax its own row and the link to the group. The tax row
    // is inserted on every call, so listing the same tax ID in two groups would insert it twice.
    void addTaxGroup(const QString& group, const QList<std::tuple<QString, double, QVariant>>& taxes)
    {
        insert(QStringLiteral("SYS Tax Group"), {{"SYS TAXGRP ID", group}, {"SYS TAXGRP Name", "Group " + group}});
        for (const auto& [id, percent, account] : taxes) {
            insert(QStringLiteral("SYS Tax"), {{"SYS TAX ID", id}, {"SYS TAX Percent", percent}, {"SYS TAX Account", account}});
            insert(QStringLiteral("SYS Tax Group Detail"), {{"SYS TAXGRPD Group ID", group}, {"SYS TAXGRPD Tax ID", id}});
        }
    }

    // Returns the document number the database gave the new row, which addLine needs. The defaults
    // make an unposted document for C100, so that customer should be entered too.
    int addDocument(const QString& type, const QString& ext, const Row& extra = {})
    {
        Row r{{"AR SALE Document Type", type}, {"AR SALE Ext Document #", ext}, {"AR SALE Date", QDate(2024, 3, 15)},
              {"AR SALE Posted YN", 0},        {"AR SALE Customer ID", "C100"}, {"AR SALE Bill To", "Customer C100"}};
        // Assigns instead of using the map's insert, so a test can override any default, such as
        // the date or the customer.
        for (const auto& [k, v] : extra)
            r[k] = v;
        return insert(QStringLiteral("AR Sales"), r, QStringLiteral("AR SALE Document #")).toInt();
    }

    // The doc argument wins over a document number in fields. Header amounts are not updated from
    // the lines.
    void addLine(int doc, const Row& fields)
    {
        Row r{{"AR SALED Document #", doc}};
        r.insert(fields.begin(), fields.end());
        insert(QStringLiteral("AR Sales Detail"), r);
    }

    // Wraps the amount as a Money inside the QVariant, the type asStored checks for.
    static QVariant money(double amount) { return QVariant::fromValue(usd(amount)); }

    // One value of a row found by its key.
    QVariant valueOf(const QString& table, const QString& column, const QString& key, const QVariant& keyValue)
    {
        return db().scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(column, table, key), {keyValue});
    }
    Money customerMoney(const QString& column, const QString& id = QStringLiteral("C100"))
    {
        return Money::fromStored(valueOf(QStringLiteral("AR Customer"), column, QStringLiteral("AR CUST Customer ID"), id));
    }
    double onHand(const QString& item)
    {
        return valueOf(QStringLiteral("INV Items"), QStringLiteral("INV ITEM Qty On Hand"), QStringLiteral("INV ITEM Id"), item).toDouble();
    }
    // Any non-zero flag counts as posted, and a null one reads as not posted.
    bool posted(int doc)
    {
        return valueOf(QStringLiteral("AR Sales"), QStringLiteral("AR SALE Posted YN"), QStringLiteral("AR SALE Document #"), doc).toInt()
               != 0;
    }
    // The lines' item costs, in line order.
    QList<Money> itemCosts(int doc)
    {
        QList<Money> out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AR SALED Item Cost] FROM [AR Sales Detail] WHERE [AR SALED Document #] = ? "
                                      "ORDER BY [AR SALED ID]"),
                       {doc}))
            out << Money::fromStored(r.value(0));
        return out;
    }

    // The only ledger entry.
    int entryNo() { return db().scalar(QStringLiteral("SELECT MAX([GL TRANS Number]) FROM [GL Transaction]")).toInt(); }
    // Reads the entry with the highest number, so after several postings it shows the last
    // numbered one. On an empty ledger MAX gives null, entryNo() turns that into 0, and the lookup
    // is for number 0.
    QSqlRecord header() { return db().recordOf(QStringLiteral("SELECT * FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo()}); }
    // The ledger lines as "account D<debit> C<credit>", in the order written.
    QStringList ledgerLines() { return CompanyRows::ledgerLines(db()); }
    Money balance(const QString& account)
    {
        return Money::fromVariant(valueOf(QStringLiteral("GL Chart Of Accounts"), QStringLiteral("GL COA Account Balance"),
                                          QStringLiteral("GL COA Account No"), account));
    }
    // Ordered by ID, so a test can rely on positions in the list.
    QList<QSqlRecord> payments() { return db().rows(QStringLiteral("SELECT * FROM [AR Payment Header] ORDER BY [AR PAY ID]")); }
    QList<QSqlRecord> crossReferences()
    {
        return db().rows(QStringLiteral("SELECT * FROM [AR Payment Invoice Cross Reference] ORDER BY [AR CROSS ID]"));
    }
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }

    // Every row of every table a posting writes, to show that a refused or failed posting changed nothing.
    QStringList world()
    {
        // Take it before and after the posting and compare the two lists. A change in a table not
        // named here goes unnoticed, so a table that posting starts to write must be added.
        return CompanyRows::tableRows(db(), {"AR Sales", "AR Sales Detail", "AR Customer", "INV Items", "AR Payment Header",
                                             "AR Payment Invoice Cross Reference", "GL Transaction", "GL Transaction Detail",
                                             "GL Chart Of Accounts"});
    }

    // The rows of the invoice example; the invoice's number.
    int invoiceExample();
    int returnExample();
    int salesMemoExample(double paid = 100.00);
    int creditMemoExample();
};

// The ledger lines the examples stage, "account D<debit> C<credit>".
QStringList expectedLines(std::initializer_list<std::tuple<const char*, double, double>> lines);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"

#include "companydata/CompanySettings.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>
#include <vector>

// Seeds a company database with receivables and payables at a fixed date, then reads back an aging
// work table and checks it row by row. A test adds customers or vendors, then documents and
// payments, and passes the ids those inserts return to the apply helpers, which link the two.
// After the code under test has filled a work table, rows() turns it into Row values for
// expectRows(), while textRows() gives the same columns as plain text. The apply helpers insert
// link rows and leave the amounts on documents and payments as they were seeded, so the test must
// make these agree.
inline Money usd(qint64 dollars, qint64 cents = 0)
{
    // Cents are added with their own sign: usd(12, 34) is 1234 cents, but usd(-5, 25) is -475, so
    // minus 5.25 has to be written usd(-5, -25).
    return Money::fromCents(dollars * 100 + cents);
}

// A default QDate is invalid, so a date left out of a Doc or Pay becomes a null variant that still
// carries the date type, not an invalid date value.
inline QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// A company whose clock stands at 06/30/2024, with aging periods 30, 60, 90 days for receivables and
// 10, 20, 30 for payables, both by document date; and helpers that write customers, vendors, posted
// documents and payments as the postings leave them.
class AgingTest : public CompanyTest {
protected:
    // Ages count back from here: 05/31/2024 is 30 days old, 05/01/2024 is 60 and 04/01/2024 is 90,
    // which are the receivables limits set below.
    const QDate kToday{2024, 6, 30};

    void SetUp() override
    {
        // The base set-up comes before the first use of db(), through which the settings below are
        // written.
        CompanyTest::SetUp();
        Clock::setToday(kToday);
        using C = CompanySettings::Col;
        setCompany(C::SalesPeriod1, 30);
        setCompany(C::SalesPeriod2, 60);
        setCompany(C::SalesPeriod3, 90);
        setCompany(C::SalesAgeInvoicesBy, 1);
        // These limits differ from the receivables ones, so reading the wrong set shows: a
        // document 25 days old is within the first receivables limit but past the second payables
        // limit.
        setCompany(C::PurchasePeriod1, 10);
        setCompany(C::PurchasePeriod2, 20);
        setCompany(C::PurchasePeriod3, 30);
        setCompany(C::PurchaseAgeInvoicesBy, 1);
    }

    void TearDown() override
    {
        // The date is set through a static call and would outlive this test object, so it is
        // cleared here; otherwise later tests would still run on 06/30/2024.
        Clock::setToday(std::nullopt);
        CompanyTest::TearDown();
    }

    // A test can call this again in its own body to replace a value that SetUp wrote.
    void setCompany(const QString& column, const QVariant& value) { CompanySettings::write(db(), column, value); }

    // The name is derived from the id, so "C1" is stored as "Customer C1", which is the text to
    // expect wherever a report prints the name.
    void addCustomer(const QString& id)
    {
        db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES (?, ?)"),
                  {id, QStringLiteral("Customer ") + id});
    }
    void addVendor(const QString& id)
    {
        db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES (?, ?)"),
                  {id, QStringLiteral("Vendor ") + id});
    }

    // A sales or purchase document; its balance due is the total less what is applied to it.
    struct Doc {
        QString type;
        QString ext;
        QString party;
        QDate date;
        QDate due;
        Money total;
        // Sets the balance due at insert time: a total of 100.00 with 40.00 paid stores 60.00, and
        // a paid amount above the total stores a negative balance.
        Money paid;
        bool posted = true;
        QString description;
    };
    // Returns the document number the database assigned, not the ext text; this is the number to
    // pass to applyReceipt().
    int addSale(const Doc& d)
    {
        // The placeholders are positional, so a column added to the list needs its value at the
        // same place in the braces.
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                                 "[AR SALE Date], [AR SALE Due Date], [AR SALE Total], [AR SALE Amount Paid], [AR SALE Balance Due], "
                                 "[AR SALE Posted YN], [AR SALE Description]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                 "RETURNING [AR SALE Document #]"),
                             {d.type, d.ext, d.party, dateOrNull(d.date), dateOrNull(d.due), d.total.toVariant(), d.paid.toVariant(),
                              (d.total - d.paid).toVariant(), d.posted ? 1 : 0, d.description})
            .toInt();
    }
    // The payables twin of addSale(); its result goes to applyVendorPayment().
    int addPurchase(const Doc& d)
    {
        return db()
            .insertReturning(QStringLiteral(
                                 "INSERT INTO [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No], [AP PO Vendor ID], "
                                 "[AP PO Date], [AP PO Due Date], [AP PO Total Amount], [AP PO Amount Paid], [AP PO Balance Due], "
                                 "[AP PO Posted YN], [AP PO Description]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                 "RETURNING [AP PO Document No]"),
                             {d.type, d.ext, d.party, dateOrNull(d.date), dateOrNull(d.due), d.total.toVariant(), d.paid.toVariant(),
                              (d.total - d.paid).toVariant(), d.posted ? 1 : 0, d.description})
            .toInt();
    }

    // A receipt or vendor payment, or the credit record a return or credit memo posting leaves.
    struct Pay {
        QString type = QStringLiteral("Payment");
        QString checkNo;
        QString party;
        QDate date;
        Money amount;
        // Stored as given and never worked out from the links: for a payment of 100.00 with 60.00
        // applied, the test itself sets 40.00 here.
        Money unapplied;
        bool posted = true;
        bool cancelled = false; // NSF receipt, void check
    };
    // The cancelled flag lands in the NSF column here, and in the Void column in
    // addVendorPayment().
    int addReceipt(const Pay& p)
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                                            "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Posted YN], "
                                            "[AR PAY NSF]) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING [AR PAY ID]"),
                             {p.type, p.checkNo, p.party, dateOrNull(p.date), p.amount.toVariant(), p.unapplied.toVariant(),
                              p.posted ? 1 : 0, p.cancelled ? 1 : 0})
            .toInt();
    }
    int addVendorPayment(const Pay& p)
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], "
                                            "[AP PAY Transaction Date], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Posted YN], "
                                            "[AP PAY Void]) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING [AP PAY ID]"),
                             {p.type, p.checkNo, p.party, dateOrNull(p.date), p.amount.toVariant(), p.unapplied.toVariant(),
                              p.posted ? 1 : 0, p.cancelled ? 1 : 0})
            .toInt();
    }
    // Inserts the link alone. The document's paid amount and balance, and the payment's unapplied
    // amount, must already reflect it when they are added.
    void applyReceipt(int paymentId, int documentNo, Money applied, Money discount = {}, Money writeOff = {})
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], "
                      "[AR CROSS Applied Amount], [AR CROSS Discount Taken], [AR CROSS Write Off Amount]) VALUES (?, ?, ?, ?, ?)"),
                  {paymentId, documentNo, applied.toVariant(), discount.toVariant(), writeOff.toVariant()});
    }
    void applyVendorPayment(int paymentId, int documentNo, Money applied, Money discount = {}, Money writeOff = {})
    {
        db().exec(QStringLiteral(
                      "INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID], "
                      "[AP CROSS Applied Amount], [AP CROSS Discount Taken], [AP CROSS Write Off Amount]) VALUES (?, ?, ?, ?, ?)"),
                  {paymentId, documentNo, applied.toVariant(), discount.toVariant(), writeOff.toVariant()});
    }

    // One row of a work table as the reports read it; bucket is the one period column set (1 to 4), 0
    // when none or more than one is.
    struct Row {
        QString party;
        qint64 order = 0;
        QString type, id, description, appliedTo;
        QDate date;
        int bucket = 0;
        Money balance;
    };
    // A row a test expects, in writing order.
    struct Expected {
        // Texts are compared as Latin-1, and "" matches an empty column as well as a NULL one,
        // since both read back as an empty string.
        const char* party;
        const char* type;
        const char* id;
        const char* description;
        const char* appliedTo;
        QDate date;
        int bucket;
        Money balance;
    };
    void expectRows(const std::vector<Row>& got, const std::vector<Expected>& expected)
    {
        // A size mismatch leaves this function at once, which keeps the loop from indexing past
        // the end of got; the calling test itself carries on.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Row& r = got[i];
            const Expected& x = expected[i];
            SCOPED_TRACE("row " + std::to_string(i));
            // The stored order must run 0, 1, 2 and so on without gaps, so Expected needs no field
            // for it.
            EXPECT_EQ(r.order, qint64(i));
            EXPECT_EQ(r.party, QString::fromLatin1(x.party));
            EXPECT_EQ(r.type, QString::fromLatin1(x.type));
            EXPECT_EQ(r.id, QString::fromLatin1(x.id));
            EXPECT_EQ(r.description, QString::fromLatin1(x.description));
            EXPECT_EQ(r.appliedTo, QString::fromLatin1(x.appliedTo));
            EXPECT_EQ(r.date, x.date);
            EXPECT_EQ(r.bucket, x.bucket);
            EXPECT_EQ(r.balance, x.balance);
        }
    }

    // Every column of every row as text, in writing order: party|order|type|id|description|applied to|date
    // (ISO)|period 1|period 2|period 3|period 4|balance, each amount to the cent, "-" when NULL.
    QStringList textRows(const QString& table, const QString& partyColumn)
    {
        QStringList out;
        // Table and column names cannot be bound as parameters, so they are put into the text: %1
        // takes the table and %2 the party column, though %2 comes first in the query.
        for (const QSqlRecord& r : db().rows(
                 QStringLiteral("SELECT [%2], [Order], [Transaction Type], [Transaction ID], [Transaction Description], [Applied To], "
                                "[Transaction Date], [Period 1], [Period 2], [Period 3], [Period 4], [Balance] FROM [%1] ORDER BY [Order]")
                     .arg(table, partyColumn))) {
            QStringList v{r.value(0).toString(),
                          r.value(1).toString(),
                          r.value(2).toString(),
                          r.value(3).toString(),
                          r.value(4).toString(),
                          r.value(5).toString(),
                          DbValue::toDate(r.value(6)).toString(Qt::ISODate)};
            // Columns 7 to 10 are the four periods and 11 is the balance, so a row of 50.00 in
            // period 2 ends in "-|50.00|-|-|50.00".
            for (int i = 7; i < 12; ++i)
                v << (r.value(i).isNull() ? QStringLiteral("-") : Money::fromStored(r.value(i)).toPlainString(2));
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }

    std::vector<Row> rows(const QString& table, const QString& partyColumn)
    {
        std::vector<Row> out;
        for (const QSqlRecord& r : db().rows(
                 QStringLiteral("SELECT [%2], [Order], [Transaction Type], [Transaction ID], [Transaction Description], [Applied To], "
                                "[Transaction Date], [Period 1], [Period 2], [Period 3], [Period 4], [Balance] FROM [%1] ORDER BY [Order]")
                     .arg(table, partyColumn))) {
            // The values fill Row by position, so they must follow its field order; the bare 0 is
            // the bucket, worked out below.
            Row row{r.value(0).toString(),          r.value(1).toLongLong(), r.value(2).toString(),       r.value(3).toString(),
                    r.value(4).toString(),          r.value(5).toString(),   DbValue::toDate(r.value(6)), 0,
                    Money::fromVariant(r.value(11))};
            int set = 0;
            for (int b = 1; b <= 4; ++b) {
                // NULL alone means not set; a stored zero counts as a set period.
                if (r.value(6 + b).isNull())
                    continue;
                ++set;
                row.bucket = b;
                // Checked while reading, so a period amount that differs from the balance fails
                // the test even if expectRows() is never called; the row is still returned.
                EXPECT_EQ(Money::fromVariant(r.value(6 + b)), row.balance) << "row " << row.order;
            }
            // With periods 2 and 4 both set, the loop leaves bucket at 4 and set at 2, so the
            // bucket goes back to 0 instead of passing for period 4.
            if (set != 1)
                row.bucket = 0;
            out.push_back(row);
        }
        return out;
    }
};

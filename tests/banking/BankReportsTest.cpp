// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankRecFixture.h"

#include "banking/BankRecShown.h"
#include "banking/engine/BankRecWorksheet.h"
#include "banking/engine/BankReports.h"
#include "platform/db/DbError.h"
#include "posting/LedgerMessages.h"
#include "support/ShippedReports.h"

class BankReportsTest : public BankRecTest {
protected:
    void invoice(const QString& no, const QDate& due, Money balance, bool posted = true)
    {
        db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Posted YN], "
                                 "[AR SALE Due Date], [AR SALE Balance Due]) VALUES (?, 'Invoice', ?, ?, ?)"),
                  {no, posted ? 1 : 0, due, QVariant::fromValue(balance)});
    }

    void bill(const QString& type, const QDate& due, Money balance)
    {
        db().exec(QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Posted YN], "
                                 "[AP PO Due Date], [AP PO Balance Due]) VALUES ('B', ?, 1, ?, ?)"),
                  {type, due, QVariant::fromValue(balance)});
    }

    QStringList forecast()
    {
        QStringList out;
        for (const QSqlRecord& r : db().rows(
                 QStringLiteral("SELECT [Period], [Receipts Due], [Payments Due], [Projected Cash] FROM [Cash Forecast] ORDER BY [Row]")))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                            Money::fromVariant(r.value(2)).toPlainString(2), Money::fromVariant(r.value(3)).toPlainString(2));
        return out;
    }

    // Expands a shipped template against the company: its page.
    QString expand(const QString& name) { return ShippedReports::expand(db(), name); }
};

TEST_P(BankReportsTest, TheForecastSpreadsOpenInvoicesAndBillsOverThePeriodsAfterTheCashOnHand)
{
    setBalance(QStringLiteral("1010"), Money::fromWhole(1000));
    invoice(QStringLiteral("I1"), QDate(2024, 3, 1), Money::fromWhole(100)); // overdue: the first week
    invoice(QStringLiteral("I2"), QDate(2024, 3, 20), Money::fromWhole(50));
    invoice(QStringLiteral("I3"), QDate(2024, 3, 20), Money::fromWhole(70), false); // not posted
    invoice(QStringLiteral("I4"), QDate(2024, 4, 2), Money());                      // paid
    bill(QStringLiteral("Voucher"), QDate(2024, 3, 19), Money::fromWhole(30));
    bill(QStringLiteral("PO"), QDate(2024, 3, 19), Money::fromWhole(999)); // an order owes nothing yet
    bill(QStringLiteral("Beginning Balance"), QDate(2024, 4, 30), Money::fromWhole(20));

    const QDate wednesday(2024, 3, 13);
    BankReports::BuildCashForecast(db(), BankReports::Bucket::Week, wednesday);
    EXPECT_EQ(forecast(), (QStringList{"Cash on hand 0.00 0.00 1000.00", "Week of 03/11/2024 100.00 0.00 1100.00",
                                       "Week of 03/18/2024 50.00 30.00 1120.00", "Week of 04/29/2024 0.00 20.00 1100.00"}));
    BankReports::BuildCashForecast(db(), BankReports::Bucket::Month, wednesday);
    EXPECT_EQ(forecast(),
              (QStringList{"Cash on hand 0.00 0.00 1000.00", "March 2024 150.00 30.00 1120.00", "April 2024 0.00 20.00 1100.00"}));
    for (const char* t : {"Daily_Cash_Forecast.htm", "Weekly_Cash_Forecast.htm", "Monthly_Cash_Forecast.htm", "Yearly_Cash_Forecast.htm"})
        EXPECT_TRUE(expand(QString::fromLatin1(t)).contains("$1,120.00")) << t;
}

TEST_P(BankReportsTest, TheRegisterAndTheTransactionListShowEveryBanksItems)
{
    enterMonth();
    BankReports::BuildBankRegister(db());
    EXPECT_EQ(count("Bank Register"), 10);
    const QString reg = expand(QStringLiteral("Bank_Register.htm"));
    for (const char* s : {"Checking", "Savings", "D1", "5001", "CM 7", "$900.00"})
        EXPECT_TRUE(reg.contains(QString::fromLatin1(s))) << s;
    EXPECT_FALSE(reg.contains("CM 8")); // taken as credit
    const QString list = expand(QStringLiteral("Bank_Transactions.htm"));
    for (const char* s : {"D0", "W1", "X1", "$500.00"})
        EXPECT_TRUE(list.contains(QString::fromLatin1(s))) << s;
}

TEST_P(BankReportsTest, TheReconciliationReportPrintsTheSummaryRow)
{
    enterMonth();
    BankRecWorksheet ws;
    statementOfMarch(ws);
    ws.LoadDetail(db());
    ws.header().statementBalance = Money::fromWhole(1);
    ws.CalcRecTotals();
    BankRec_Module::WriteSummary(db(), ws);
    BankRec_Module::WriteSummary(db(), ws); // printed twice: one row
    EXPECT_EQ(count("Bank Reconciliation Summary"), 1);
    const QString page = expand(QStringLiteral("Bank_Reconciliation.htm"));
    for (const char* s : {"1010", "Checking", "$9,410.00", "3/31/2024"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(s))) << s;
}

// Sums past the books' range: the forecast and the reconciliation refuse them rather than write
// amounts that wrapped round.
TEST_P(BankReportsTest, SumsPastTheBooksRangeAreRefusedNotWrapped)
{
    const Money huge = Money::fromWhole(500000000000000LL);
    setBalance(QStringLiteral("1010"), huge);
    setBalance(QStringLiteral("1020"), huge);
    try {
        BankReports::BuildCashForecast(db(), BankReports::Bucket::Week, QDate(2024, 3, 13));
        ADD_FAILURE() << "built";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text().toStdString(), "A total of the cash forecast is too large for the books to hold.");
    }
    EXPECT_EQ(db().transactionDepth(), 0);

    setBalance(QStringLiteral("1020"), Money());
    for (const char* no : {"D1", "D2"})
        bankItem(BankTypes::Deposit, QString::fromLatin1(no), QDate(2024, 3, 5), huge);
    BankRecWorksheet ws;
    ws.Start(db(), QStringLiteral("1010"), QDate(2024, 3, 31));
    ws.header().startDate = QDate(2024, 3, 1);
    ws.LoadDetail(db());
    ws.header().statementBalance = Money();
    ws.CalcRecTotals();
    EXPECT_TRUE(ws.totals().outOfRange);
    EXPECT_FALSE(ws.Balanced());
    const QStringList before = world({"AR Payment Header", "AP Payment Header", "BANK Reconciliation Detail"});
    const BankRec_Module::Outcome out = BankRec_Module::Post(db(), ws);
    EXPECT_FALSE(out);
    ASSERT_FALSE(out.notices.isEmpty());
    EXPECT_EQ(out.notices[0].text, LedgerMessages::kAmountOutOfRange);
    EXPECT_EQ(world({"AR Payment Header", "AP Payment Header", "BANK Reconciliation Detail"}), before);
    EXPECT_THROW(BankRec_Module::WriteSummary(db(), ws), DbError);
}

TORVIK_ON_EVERY_BACKEND(BankReportsTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankRecFixture.h"

#include "banking/BankRecShown.h"
#include "banking/engine/BankItems.h"
#include "banking/engine/BankRecWorksheet.h"
#include "banking/engine/BankReports.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"
#include "support/ShippedReports.h"

#include <algorithm>

// Fills a test company's books, runs the builders of the cash forecast, bank register and
// reconciliation summary, and compares what they wrote with figures worked out by hand or by a
// second route. The work tables are checked as lines of text and the printed pages by expanding
// the shipped templates. A build comes before its table is read, because a table keeps the rows of
// the last build. The register is tested hardest: its order and nulls against a sort done in C++,
// and its reading in batches against the page of the whole table.
class BankReportsTest : public BankRecTest {
protected:
    // Inserts the row directly, with no posting behind it, so a test can pair any due date,
    // balance and posted flag. The ledger is untouched; cash on hand has to be set separately with
    // setBalance.
    void invoice(const QString& no, const QDate& due, Money balance, bool posted = true)
    {
        db().exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Posted YN], "
                                 "[AR SALE Due Date], [AR SALE Balance Due]) VALUES (?, 'Invoice', ?, ?, ?)"),
                  {no, posted ? 1 : 0, due, QVariant::fromValue(balance)});
    }

    // Bills are all posted and share the document number 'B', so a test can tell them apart by
    // type, due date and amount but not by number.
    void bill(const QString& type, const QDate& due, Money balance)
    {
        db().exec(QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Posted YN], "
                                 "[AP PO Due Date], [AP PO Balance Due]) VALUES ('B', ?, 1, ?, ?)"),
                  {type, due, QVariant::fromValue(balance)});
    }

    // Gives one line per period, as "period receipts payments projected" with two decimals.
    // Sorting on [Row] matters, since a table read without it has no promised order.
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
    // The balance of 1010 is the opening cash from which the projected column runs: 1000, then
    // each period adds its receipts and takes off its payments.
    setBalance(QStringLiteral("1010"), Money::fromWhole(1000));
    invoice(QStringLiteral("I1"), QDate(2024, 3, 1), Money::fromWhole(100)); // overdue: the first week
    invoice(QStringLiteral("I2"), QDate(2024, 3, 20), Money::fromWhole(50));
    invoice(QStringLiteral("I3"), QDate(2024, 3, 20), Money::fromWhole(70), false); // not posted
    invoice(QStringLiteral("I4"), QDate(2024, 4, 2), Money());                      // paid
    bill(QStringLiteral("Voucher"), QDate(2024, 3, 19), Money::fromWhole(30));
    bill(QStringLiteral("PO"), QDate(2024, 3, 19), Money::fromWhole(999)); // an order owes nothing yet
    bill(QStringLiteral("Beginning Balance"), QDate(2024, 4, 30), Money::fromWhole(20));

    // 13 March 2024 falls in the week of Monday the 11th, which also takes the invoice overdue
    // since the 1st: 1000 + 100 = 1100. The next week gives 1100 + 50 - 30 = 1120, and the bill
    // due 30 April falls in the week of the 29th: 1120 - 20 = 1100. Weeks with nothing due get no
    // row.
    const QDate wednesday(2024, 3, 13);
    BankReports::BuildCashForecast(db(), BankReports::Bucket::Week, wednesday);
    EXPECT_EQ(forecast(), (QStringList{"Cash on hand 0.00 0.00 1000.00", "Week of 03/11/2024 100.00 0.00 1100.00",
                                       "Week of 03/18/2024 50.00 30.00 1120.00", "Week of 04/29/2024 0.00 20.00 1100.00"}));
    // A second build replaces the weekly rows instead of adding to them. March now gathers 100 +
    // 50 = 150 of receipts against 30 of payments.
    BankReports::BuildCashForecast(db(), BankReports::Bucket::Month, wednesday);
    EXPECT_EQ(forecast(),
              (QStringList{"Cash on hand 0.00 0.00 1000.00", "March 2024 150.00 30.00 1120.00", "April 2024 0.00 20.00 1100.00"}));
    // Nothing is built between these pages; $1,120.00 is the projected cash at the end of March,
    // 1000 + 150 - 30.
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

// The register as the items gathered, sorted and filtered in the program would have it.
static QStringList registerByProgram(Database& db)
{
    QList<BankItems::Item> items = BankItems::Gather(db);
    // The sort must be stable: items alike in bank, date and number keep the order in which they
    // were gathered, and the database has to reproduce it. QString compares by UTF-16 code unit,
    // not by language, and an invalid QDate is less than any valid one, so undated items lead
    // their bank.
    std::stable_sort(items.begin(), items.end(), [](const BankItems::Item& a, const BankItems::Item& b) {
        if (a.bankId != b.bankId)
            return a.bankId < b.bankId;
        if (a.date != b.date)
            return a.date < b.date;
        return a.docNo < b.docNo;
    });
    // Null and empty strings compare equal in Qt, so a null is spelled out here; otherwise a
    // register that turned one into the other would still match.
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("<null>") : s; };
    QStringList out;
    for (const BankItems::Item& i : items) {
        // Types that are neither credit nor debit get no line, as with the "Adjustment" item of
        // the test below.
        if (!BankItems::isCredit(i.type) && !BankItems::isDebit(i.type))
            continue;
        // MAX returns one row even when no account matches, so an unknown or null bank number
        // gives a null name instead of an empty result.
        const QVariant name = db.scalar(QStringLiteral("SELECT MAX([GL COA Account Name]) FROM [GL Chart Of Accounts] "
                                                       "WHERE [GL COA Account No] = ?"),
                                        {i.bankId});
        // The amount goes to the deposit column for a credit and to the payment column for a
        // debit; the other column is zero, not null.
        const bool in = BankItems::isCredit(i.type);
        out << QStringList{text(i.bankId),
                           name.isNull() ? QStringLiteral("<null>") : name.toString(),
                           i.date.isValid() ? i.date.toString(Qt::ISODate) : QStringLiteral("<null>"),
                           text(i.docNo),
                           text(i.description),
                           i.type,
                           (in ? i.amount : Money()).toPlainString(2),
                           (in ? Money() : i.amount).toPlainString(2),
                           i.cleared ? QStringLiteral("Yes") : QStringLiteral("No")}
                   .join(QLatin1Char('|'));
    }
    return out;
}

// Writes the stored rows in the same nine-field form as registerByProgram, so the two lists can be
// compared as text. A change to the fields or their format in one has to be made in the other.
static QStringList registerWritten(Database& db)
{
    const auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); };
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [Bank], [Bank Name], [Date], [Doc #], [Description], [Type], [Deposit], "
                                                      "[Payment], [Cleared] FROM [Bank Register] ORDER BY [Row]"))) {
        const QDate d = DbValue::toDate(r.value(2));
        out << QStringList{text(r.value(0)),
                           text(r.value(1)),
                           d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("<null>"),
                           text(r.value(3)),
                           text(r.value(4)),
                           r.value(5).toString(),
                           Money::fromStored(r.value(6)).toPlainString(2),
                           Money::fromStored(r.value(7)).toPlainString(2),
                           r.value(8).toString()}
                   .join(QLatin1Char('|'));
    }
    return out;
}

// Written by the database, the register keeps the rows, order and figures the program's own sort gave:
// several banks (one with no card, one with no number), every source and type, ties of date and
// number across sources, numbers of no value or empty, dates missing, non-ASCII text.
TEST_P(BankReportsTest, TheRegisterWrittenByTheDatabaseKeepsTheProgramsRowsAndOrder)
{
    using M = Money;
    enterMonth();
    const QDate tie(2024, 3, 10);
    bankItem(BankTypes::Deposit, QStringLiteral("5001"), tie, M::fromWhole(11)); // ties the receipt's date and number
    bankItem(BankTypes::Withdrawal, QStringLiteral("5001"), tie, M::fromWhole(12), true);
    // The prefixes are chosen to tell code unit order from a language's collation: Z, a, Ä, É, 日
    // is the order by code unit, whereas many collations put a and Ä before Z.
    bankItem(BankTypes::TransferFrom, QStringLiteral("Ä-1"), tie, M::fromWhole(13));
    bankItem(BankTypes::TransferTo, QStringLiteral("Z-1"), tie, M::fromWhole(14));
    bankItem(BankTypes::DepositSlip, QStringLiteral("a-1"), tie, M::fromWhole(15));
    bankItem(BankTypes::Deposit, QStringLiteral("É-1"), tie, M::fromWhole(16));
    bankItem(BankTypes::Deposit, QStringLiteral("日本-1"), tie, M::fromWhole(17));
    // A null number and an empty one tie in the sort yet must stay distinct in the output, where
    // only the null reads "<null>".
    bankItem(BankTypes::Deposit, QString(), tie, M::fromWhole(18));
    bankItem(BankTypes::Deposit, QStringLiteral(""), tie, M::fromWhole(19));
    bankItem(BankTypes::Deposit, QStringLiteral("N1"), QDate(), M::fromWhole(20));
    bankItem(QStringLiteral("Payroll"), QStringLiteral("PR1"), tie, M::fromWhole(21));
    bankItem(QStringLiteral("Adjustment"), QStringLiteral("ADJ"), tie, M::fromWhole(22));                     // listed nowhere: left out
    bankItem(BankTypes::Deposit, QStringLiteral("Q1"), tie, M::fromWhole(23), false, QStringLiteral("1005")); // no card
    bankItem(BankTypes::Deposit, QStringLiteral("Q2"), tie, M::fromWhole(24), false, QStringLiteral("Kasse-Ö"));
    bankItem(BankTypes::Deposit, QStringLiteral("Q3"), tie, M::fromWhole(25), false, QString());
    db().exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Reference] = 'Überweisung – Café' "
                             "WHERE [BANK TRANS Ext Document No] = 'É-1'"));
    receipt(QStringLiteral("Kundé"), QStringLiteral("5001"), tie, M::fromWhole(26));
    const int nsf = receipt(QStringLiteral("C2"), QStringLiteral("5002"), QDate(2024, 3, 2), M::fromWhole(27));
    db().exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY NSF] = 1 WHERE [AR PAY ID] = ?"), {nsf});
    // The ledger entry carries the check's number after "NSF ". Its date, 10 March, and not the
    // receipt's 2 March, is the day of the return, which puts the returned check among the ties.
    db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Date]) VALUES ('NSF 5002', ?)"), {tie});
    // With this payment, number 5001 on 10 March comes from receipts, bank items and payments
    // alike, so the order between sources is tested as well as the order within one.
    Payment same;
    same.checkNo = QStringLiteral("5001");
    same.date = tie;
    const int timed = payment(same);
    // A time of day after the date, and on SQLite a text that is no date: read as the program reads them.
    db().exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Transaction Date] = '2024-03-10 08:30:00' WHERE [AP PAY ID] = ?"),
              {timed});
    // SQLite keeps such text in a date column as it stands, where a typed column would refuse 30
    // February. Both sides must then treat the item as undated.
    if (db().backend() == Backend::SQLite)
        db().exec(
            QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Date] = '2024-02-30' WHERE [BANK TRANS Ext Document No] = 'Z-1'"));

    BankReports::BuildBankRegister(db());
    const QStringList expected = registerByProgram(db());
    EXPECT_EQ(registerWritten(db()).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    // Two lists that are both short or empty would also be equal, so the size and the kinds of row
    // are checked on their own.
    ASSERT_GE(expected.size(), 25);
    for (const char* s : {"|NSF Check|", "|Refund|", "|Cash Receipt|", "|Payment|", "|Deposit Slip|", "|Transfer To|", "|Transfer From|",
                          "|Payroll|", "<null>|<null>|", "1005|<null>|", "Kasse-Ö|"})
        EXPECT_TRUE(expected.join(QLatin1Char('\n')).contains(QString::fromUtf8(s))) << s;

    // The page follows the register's order, not the order its rows lie in the table.
    db().exec(QStringLiteral("CREATE TEMP TABLE [Register Copy] AS SELECT * FROM [Bank Register]"));
    db().exec(QStringLiteral("DELETE FROM [Bank Register]"));
    // The rows go back last first with their [Row] values unchanged, so a page that read the table
    // as it lies would come out reversed.
    db().exec(QStringLiteral("INSERT INTO [Bank Register] SELECT * FROM [Register Copy] ORDER BY [Row] DESC"));
    const QString page = expand(QStringLiteral("Bank_Register.htm"));
    const qsizetype first = page.indexOf(QStringLiteral("Ä-1")), last = page.indexOf(QStringLiteral("日本-1"));
    // indexOf gives -1 for text not found, so this also proves that the first item is on the page.
    EXPECT_GT(first, 0);
    EXPECT_GT(last, first);
}

// Written in two as the report reads it, the register shows the page the whole table gives, and its rows
// are the whole register's, numbered on: the first bank's items are cut by date between the batches (its
// totals over both), its items without a date (or, on SQLite, with a text that is no date) come first in
// the first batch, a returned check is dated by its ledger entry after the cut, and an item posted at
// another workstation before the cut while the report reads is in neither.
TEST_P(BankReportsTest, ReadBatchByBatchTheRegisterShowsThePageOfTheWholeTable)
{
    using M = Money;
    // 300 receipts more than a first batch must hold, so a second batch has work to do. Numbering
    // starts at R00000, and the last receipt is R02299 when the first batch's minimum is 2000.
    const int receipts = int(WorkTableBatches::kFirstRows) + 300;
    {
        Transaction tx(db());
        // Dates run through 300 days from 1 January to 26 October and start again, so each day has
        // several receipts. The numbers are padded to five digits to make text order and number
        // order agree.
        for (int i = 0; i < receipts; ++i)
            receipt(QStringLiteral("C%1").arg(i % 50), QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')),
                    QDate(2024, 1, 1).addDays(i % 300), M::fromCents(100 + i));
        tx.commit();
    }
    bankItem(BankTypes::Deposit, QStringLiteral("N1"), QDate(), M::fromWhole(20));
    // Dated after the last receipt, so the second batch holds a payment as well as deposits and
    // the bank's totals must span both batches.
    bankItem(BankTypes::Withdrawal, QStringLiteral("W9"), QDate(2024, 12, 1), M::fromWhole(12));
    // Bank comes before date in the order, so this item follows all of 1010's although its date is
    // early.
    bankItem(BankTypes::Deposit, QStringLiteral("S1"), QDate(2024, 2, 1), M::fromWhole(5), false, QStringLiteral("1020"));
    const int nsf = receipt(QStringLiteral("C2"), QStringLiteral("5002"), QDate(2024, 1, 2), M::fromWhole(27));
    db().exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY NSF] = 1 WHERE [AR PAY ID] = ?"), {nsf});
    // The receipt of 2 January belongs near the start, but its return on 15 November belongs after
    // the cut; choosing the batch by the receipt's date would misplace it.
    db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Date]) VALUES ('NSF 5002', ?)"),
              {QDate(2024, 11, 15)});
    Payment timed;
    timed.checkNo = QStringLiteral("7001");
    const int paid = payment(timed);
    db().exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Transaction Date] = '2024-01-03 08:30:00' WHERE [AP PAY ID] = ?"),
              {paid});
    if (db().backend() == Backend::SQLite) {
        // As text, '2024-12-32' sorts after every real day of the year, but it reads as no date. A
        // cut made on the raw text would put the item in the last batch instead of the first.
        const int bad = bankItem(BankTypes::Deposit, QStringLiteral("Z-1"), QDate(2024, 12, 20), M::fromWhole(14));
        db().exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Date] = '2024-12-32' WHERE [BANK TRANS ID] = ?"), {bad});
    }

    ShippedReports::Run run;
    // Both expansions share this fixed day, so the current date cannot make the pages differ.
    run.today = QDate(2024, 12, 31);
    run.noPrompts = true;
    const QString file = QStringLiteral("Bank_Register.htm");
    // The whole register and its page are taken first, as the standard, because starting the
    // batches overwrites the same table.
    BankReports::BuildBankRegister(db());
    const QStringList whole = registerWritten(db());
    const QString wholePage = ShippedReports::expand(db(), file, run);
    ASSERT_TRUE(wholePage.contains(QStringLiteral("R02299")));

    BankReports::RegisterBatches batches(db());
    batches.start();
    const QStringList first = registerWritten(db());
    EXPECT_GE(first.size(), WorkTableBatches::kFirstRows);
    // More than 300 rows must be left over, or the test would hardly exercise the second batch.
    EXPECT_LT(first.size(), whole.size() - 300);
    ASSERT_FALSE(first.isEmpty());
    // N1 leads on every backend: on SQLite the undated Z-1 stands beside it but has the higher
    // number.
    EXPECT_TRUE(first.first().contains(QStringLiteral("|N1|"))) << first.first().toStdString();
    auto other = company_->openSecondConnection();
    ShippedReports::CountedBatches counted(batches.reading(), [&] {
        // Posted to the first bank on 1 January, in the stretch the first batch has already
        // passed. If the second batch took it in, both the rows and the totals would differ from
        // the whole page.
        other->exec(QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], [BANK TRANS Date], "
                                   "[BANK TRANS Amount], [BANK TRANS Bank Acct 1], [BANK TRANS Posted YN]) "
                                   "VALUES ('LATE', 'Deposit', ?, 100, '1010', 1)"),
                    {QDate(2024, 1, 1)});
    });
    // Set only now, so that the page used as the standard was expanded without batches.
    run.batches = &counted.batches;
    const QString batched = ShippedReports::expand(db(), file, run);
    // Compared as a plain truth value so that a failure prints a short message and not two long
    // pages.
    EXPECT_TRUE(batched == wholePage) << "the pages differ";
    EXPECT_EQ(counted.nexts, 2); // the rest, then none
    EXPECT_EQ(counted.wholes, 0);
    // By now the table holds the second batch alone, so the lines saved from the first are put in
    // front of it.
    EXPECT_EQ((first + registerWritten(db())).join(QLatin1Char('\n')).toStdString(), whole.join(QLatin1Char('\n')).toStdString());
    // Numbering goes on across the cut: after a first batch of 2000 rows the next starts at 2001.
    // A minimum of 1 would mean the first batch was still in the table.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MIN([Row]) FROM [Bank Register]")).toLongLong(), first.size() + 1);
}

TEST_P(BankReportsTest, TheReconciliationReportPrintsTheSummaryRow)
{
    enterMonth();
    BankRecWorksheet ws;
    statementOfMarch(ws);
    ws.LoadDetail(db());
    ws.header().statementBalance = Money::fromWhole(1);
    // The totals have to be worked out again after the statement balance is changed and before the
    // summary is written from the worksheet.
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
    // One such balance fits the books; the two together, 1,000,000,000,000,000, do not.
    const Money huge = Money::fromWhole(500000000000000LL);
    setBalance(QStringLiteral("1010"), huge);
    setBalance(QStringLiteral("1020"), huge);
    // Caught by hand instead of with EXPECT_THROW, so that the message can be checked too.
    try {
        BankReports::BuildCashForecast(db(), BankReports::Bucket::Week, QDate(2024, 3, 13));
        ADD_FAILURE() << "built";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text().toStdString(), "A total of the cash forecast is too large for the books to hold.");
    }
    // The refused build must have closed any transaction it opened, or the writes below would run
    // inside it.
    EXPECT_EQ(db().transactionDepth(), 0);

    // With 1020 back at zero, the overflow that follows comes from the two deposits on 1010.
    setBalance(QStringLiteral("1020"), Money());
    for (const char* no : {"D1", "D2"})
        bankItem(BankTypes::Deposit, QString::fromLatin1(no), QDate(2024, 3, 5), huge);
    BankRecWorksheet ws;
    ws.Start(db(), QStringLiteral("1010"), QDate(2024, 3, 31));
    ws.header().startDate = QDate(2024, 3, 1);
    ws.LoadDetail(db());
    ws.header().statementBalance = Money();
    ws.CalcRecTotals();
    // Working out the totals does not throw on overflow but sets a flag, and a flagged worksheet
    // must not count as balanced.
    EXPECT_TRUE(ws.totals().outOfRange);
    EXPECT_FALSE(ws.Balanced());
    // A copy of the tables taken before posting, to show that a refused post leaves them
    // unchanged.
    const QStringList before = world({"AR Payment Header", "AP Payment Header", "BANK Reconciliation Detail"});
    const BankRec_Module::Outcome out = BankRec_Module::Post(db(), ws);
    EXPECT_FALSE(out);
    ASSERT_FALSE(out.notices.isEmpty());
    EXPECT_EQ(out.notices[0].text, LedgerMessages::kAmountOutOfRange);
    EXPECT_EQ(world({"AR Payment Header", "AP Payment Header", "BANK Reconciliation Detail"}), before);
    // Posting reports the overflow as a notice in its outcome, whereas writing the summary has no
    // outcome to carry one and throws.
    EXPECT_THROW(BankRec_Module::WriteSummary(db(), ws), DbError);
}

// Parameterized tests have no instances of their own; this line supplies the backends they run on.
TORVIK_ON_EVERY_BACKEND(BankReportsTest);

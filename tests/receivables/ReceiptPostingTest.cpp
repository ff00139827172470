// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReceiptFixture.h"

#include "ledger/engine/PeriodSettings.h"
#include "platform/db/ResourceFiles.h"
#include "posting/LedgerMessages.h"
#include "receivables/engine/CashReceipts.h"
#include "receivables/engine/Receipt_Module.h"
#include "reports/clsReport.h"
#include "support/ShippedReports.h"

using CashReceipts::Column;

namespace {

// Runs receipts through entry, application to invoices, posting and NSF reversal, and compares
// documents, customers, ledger entries and flags before and after. A receipt is saved first, then
// its customer's open documents are listed in a work table that belongs to the connection;
// AutoApply and EditRow fill that list, and PostReceipt takes what to pay from it. PostNSF works
// from the posted receipt and gives the money back. Because the list is per connection, a test
// that posts on another connection must rebuild the list there first.
class ReceiptPostingTest : public ReceiptTest {
protected:
    // A saved receipt of C100 for the amount, its documents listed on the connection.
    Receipt enter(Database& on, const QString& checkNo, Money amount, const QString& customerId = QStringLiteral("C100"))
    {
        Receipt r;
        r.customerId = customerId;
        r.checkNo = checkNo;
        r.date = QDate(2024, 6, 14);
        r.amount = amount;
        r.bankAccount = QStringLiteral("1010");
        // Save comes before the list is built: it takes the receipt by reference, and the id it
        // leaves in r is what the tests hand to PostReceipt and PostNSF.
        CashReceipts::Save(on, r);
        CashReceipts::RebuildTable(on, customerId, r, r.date);
        return r;
    }

    // Work rows are edited by row id, while tests know documents by their reference. A missing
    // reference records a failure and returns 0, so the test goes on and its later checks may fail
    // as well.
    int rowIdOf(Database& on, const QString& reference)
    {
        for (const ReceiptWorkRow& w : CashReceipts::Rows(on))
            if (w.reference == reference)
                return w.rowId;
        ADD_FAILURE() << "No work row " << reference.toStdString();
        return 0;
    }

    // $900.00 over both invoices: INV-1 $588.00 with its $12.00 discount, INV-2 $312.00 and $88.00 written off.
    Receipt enterTheExample(const QString& checkNo = QStringLiteral("5001"))
    {
        // AutoApply settles INV-1 first with 588 in cash, since its discount covers the other 12,
        // and puts the remaining 900 - 588 = 312 on INV-2. That leaves 400 - 312 = 88 there, which
        // the write-off takes. The value returned counts cash alone, so it is 900 and not 912.
        Receipt r = enter(db(), checkNo, usd(900));
        EXPECT_EQ(CashReceipts::AutoApply(db(), r.amount), usd(900));
        EXPECT_EQ(CashReceipts::EditRow(db(), rowIdOf(db(), "INV-2"), Column::WriteOff, usd(88), r.amount), QString());
        return r;
    }
};

TEST_P(ReceiptPostingTest, AReceiptOverTwoInvoicesPostsAndItsNSFTakesEverythingBack)
{
    Receipt r = enterTheExample();
    const QList<ReceiptWorkRow> rows = CashReceipts::Rows(db(), true);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].discount, usd(12));
    EXPECT_EQ(rows[0].applied, usd(588));
    EXPECT_EQ(rows[0].balance, Money());
    EXPECT_EQ(rows[1].applied, usd(312));
    EXPECT_EQ(rows[1].writeOff, usd(88));
    EXPECT_EQ(rows[1].balance, Money());

    MessageScript script;
    const Receipt_Module::Outcome posted = Receipt_Module::PostReceipt(db(), r.id);
    ASSERT_TRUE(posted) << posted.message.toStdString();

    // Amount paid on a document includes discount and write-off, not just cash: 588 + 12 = 600
    // here, and 100 + 312 + 88 = 500 on INV-2, where 100 had been paid before.
    EXPECT_EQ(doc(inv1), (Doc{usd(600), Money()}));
    EXPECT_EQ(doc(inv2), (Doc{usd(500), Money()}));
    EXPECT_EQ(doc(inv3), (Doc{Money(), usd(300)}));
    // Payments rise by the amount; the open balance drops by the amount plus discount and write-off.
    EXPECT_EQ(customer("C100"), (Customer{usd(900), usd(900), Money()}));
    // C200 took no part in the receipt, so its figures must stay as SetUp wrote them.
    EXPECT_EQ(customer("C200"), (Customer{Money(), Money(), usd(300)}));
    // Debits are positive and credits negative, so a balanced entry sums to zero: 900 + 12 + 88 -
    // 1000. Receivables fall by more than the cash because discount and write-off settle debt too.
    const std::map<QString, Money> receipt{{"1010", usd(900)}, {"1200", -usd(1000)}, {"4400", usd(12)}, {"4500", usd(88)}};
    EXPECT_EQ(entryLines(QStringLiteral("CASH REC 5001-C100")), receipt);
    const std::optional<Receipt> stored = CashReceipts::Read(db(), r.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->posted);
    EXPECT_EQ(stored->status, QStringLiteral("Posted"));
    EXPECT_EQ(stored->unapplied, Money());
    // One cross reference row per paid document, kept as the record of what the receipt was
    // applied to.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Payment Invoice Cross Reference] WHERE [AR CROSS Payment ID] = ?"), {r.id}),
              2);
    // The customer id is part of the document number but not of the description, so the entry is
    // looked up by the longer text.
    const QSqlRecord header = db().recordOf(
        QStringLiteral("SELECT [GL TRANS Type], [GL TRANS Reference], [GL TRANS Description], "
                       "[GL TRANS Date] FROM [GL Transaction] WHERE [GL TRANS Document #] = 'CASH REC 5001-C100'"));
    EXPECT_EQ(header.value(0).toString(), QStringLiteral("Cash Receipt"));
    EXPECT_EQ(header.value(1).toString(), QStringLiteral("Customer C100"));
    EXPECT_EQ(header.value(2).toString(), QStringLiteral("CASH REC 5001"));
    EXPECT_EQ(DbValue::toDate(header.value(3)), QDate(2024, 6, 14));

    // A second posting of the same receipt is refused and writes nothing.
    EXPECT_FALSE(Receipt_Module::PostReceipt(db(), r.id));
    EXPECT_EQ(customer("C100"), (Customer{usd(900), usd(900), Money()}));

    const Receipt_Module::Outcome nsf = Receipt_Module::PostNSF(db(), r.id);
    ASSERT_TRUE(nsf) << nsf.message.toStdString();
    EXPECT_EQ(doc(inv1), (Doc{Money(), usd(600)}));
    // INV-2 goes back to the 100 paid before this receipt, not to zero: the reversal subtracts the
    // receipt's own 400 from 500.
    EXPECT_EQ(doc(inv2), (Doc{usd(100), usd(400)}));
    EXPECT_EQ(customer("C100"), (Customer{Money(), Money(), usd(1000)}));
    // The same four accounts with the signs turned, posted as a second entry under its own
    // document number; the first entry stays in the ledger.
    const std::map<QString, Money> reversed{{"1010", -usd(900)}, {"1200", usd(1000)}, {"4400", -usd(12)}, {"4500", -usd(88)}};
    EXPECT_EQ(entryLines(QStringLiteral("NSF 5001")), reversed);
    for (const char* account : {"1010", "1200", "4400", "4500"})
        EXPECT_EQ(accountBalance(account), Money()) << account;
    const std::optional<Receipt> reversedReceipt = CashReceipts::Read(db(), r.id);
    EXPECT_TRUE(reversedReceipt->nsf);
    // Being returned is a flag of its own; the status text stays as posting left it.
    EXPECT_EQ(reversedReceipt->status, QStringLiteral("Posted"));
    // The cross references outlive the reversal, and the rebuilt list below still shows from them
    // what had been applied.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Payment Invoice Cross Reference] WHERE [AR CROSS Payment ID] = ?"), {r.id}),
              2);

    // The reversed receipt lists its documents with their stored figures: what they have paid now, beside
    // what the receipt had applied.
    CashReceipts::RebuildTable(db(), r.customerId, reversedReceipt, r.date);
    // The rows are turned into text so that a mismatch prints the figures of both documents side
    // by side.
    QStringList listed;
    for (const ReceiptWorkRow& w : CashReceipts::Rows(db(), true))
        listed << QStringLiteral("%1 paid %2 applied %3 balance %4")
                      .arg(w.reference, w.amountPaid.toCurrencyString(), w.applied.toCurrencyString(), w.balance.toCurrencyString());
    // The balance here is the stored balance due, not a figure reduced by the applied amount:
    // INV-1 shows 588 applied and still owes its full 600.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("INV-1 paid $0.00 applied $588.00 balance $600.00"),
                                   QStringLiteral("INV-2 paid $100.00 applied $312.00 balance $400.00")}));

    // The NSF entry's number is the one it wrote, whatever entries came after.
    const int nsfEntry =
        db().scalar(QStringLiteral("SELECT [GL TRANS Number] FROM [GL Transaction] WHERE [GL TRANS Document #] = 'NSF 5001'")).toInt();
    // The expected number is looked up by document number, so the check does not lean on the NSF
    // entry being the newest one.
    EXPECT_EQ(nsf.entryNo, nsfEntry);
    EXPECT_FALSE(Receipt_Module::PostNSF(db(), r.id)) << "a receipt is reversed once";
}

// A customer's list is read and written, and an amount spread over it, in as many statements for forty
// documents as for two: on a server a statement a document is a round trip a document.
TEST_P(ReceiptPostingTest, ListingAndApplyingTakeAsManyStatementsForManyDocumentsAsForTwo)
{
    struct Case {
        const char* customer;
        int documents;
    };
    // The two customers differ in the number of documents alone; amount, date and terms are the
    // same, so a difference in the statement count can come from nothing else.
    const Case cases[] = {{"C300", 2}, {"C400", 40}};
    std::vector<quint64> sent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.documents);
        addCustomer(c.customer, Money());
        for (int i = 0; i < c.documents; ++i)
            addInvoice(c.customer, QStringLiteral("%1-%2").arg(QString::fromLatin1(c.customer)).arg(i).toLatin1().constData(),
                       QDate(2024, 6, 10), usd(100), Money(), QStringLiteral("2% 10 Net 30"));
        // An ASSERT inside this lambda leaves the lambda but not the test, so after a failed
        // listing the loop still goes on to the checks below.
        const auto listAndApply = [&] {
            // 06/15 is five days after the invoice date and within the ten discount days, so an
            // invoice of 100 earns 2 and needs 98 in cash. No receipt is passed, so the list is
            // built for the customer's open documents alone.
            ASSERT_EQ(CashReceipts::RebuildTable(db(), QString::fromLatin1(c.customer), std::nullopt, QDate(2024, 6, 15)), c.documents);
            // The amount is exactly enough for the whole list: 196 for two documents, 3920 for
            // forty. A smaller one would leave documents at the end untouched and make the
            // measured runs unequal.
            EXPECT_EQ(CashReceipts::AutoApply(db(), usd(98 * c.documents)), usd(98 * c.documents));
        };
        listAndApply(); // the statements prepared once
        // The counter runs on through the connection's life, so the cost of one run is the
        // difference between two readings. The reading is taken after the first run, which keeps
        // preparation out of the figure.
        const quint64 before = db().requestsSent();
        listAndApply();
        sent.push_back(db().requestsSent() - before);
        // Each document earned its discount and was paid in full.
        for (const ReceiptWorkRow& w : CashReceipts::Rows(db(), true))
            EXPECT_EQ((std::pair{w.discount, w.balance}), (std::pair{usd(2), Money()}));
    }
    // Equality is asked for, not a fixed number, so the statements may change as long as their
    // count does not grow with the list.
    EXPECT_EQ(sent[0], sent[1]);
}

TEST_P(ReceiptPostingTest, APartlyAppliedReceiptDebitsTheBankWithTheWholeAmount)
{
    Receipt r = enter(db(), QStringLiteral("77"), usd(1200));
    // The open documents can take no more than 588 + 400 = 988 in cash, so 1200 - 988 = 212 stays
    // unapplied.
    EXPECT_EQ(CashReceipts::AutoApply(db(), r.amount), usd(988));
    MessageScript script;
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), r.id));
    // Receivables are credited with the whole receipt plus the discount, 1200 + 12 = 1212. The
    // unapplied 212 gets no line of its own; it is part of that credit.
    const std::map<QString, Money> lines{{"1010", usd(1200)}, {"1200", -usd(1212)}, {"4400", usd(12)}};
    EXPECT_EQ(entryLines(QStringLiteral("CASH REC 77-C100")), lines);
    EXPECT_EQ(CashReceipts::Read(db(), r.id)->unapplied, usd(212));
    // 1000 - 1212 = -212: the customer now has a credit with the company, equal to the unapplied
    // part.
    EXPECT_EQ(customer("C100").balance, -usd(212));
    ASSERT_TRUE(Receipt_Module::PostNSF(db(), r.id));
    // The reversal takes back the unapplied part too, so the balance is 1000 again and not 1212.
    EXPECT_EQ(customer("C100"), (Customer{Money(), Money(), usd(1000)}));
    EXPECT_EQ(accountBalance("1010"), Money());
}

// Each refusal writes nothing: no document, customer, ledger or flag change.
TEST_P(ReceiptPostingTest, RefusedPostingsWriteNothing)
{
    // arrange runs on a receipt that is already saved and applied, and spoils one condition of
    // posting. An empty message means that some text must be reported, without fixing which.
    struct Case {
        const char* name;
        std::function<void(Receipt&)> arrange;
        QString message;
    };
    // Periods are the months of 2024, so period 6 is June and holds the receipt's date. Period 13
    // takes dates past the fiscal end, so closing it must stop a receipt of 01/03/2025.
    const Case cases[] = {
        {"closed period", [this](Receipt&) { setCompany(CompanySettings::Col::PeriodClosed(6), 1); },
         QStringLiteral("Unable to post transaction to a Closed Period.")},
        {"past the fiscal end, period 13 closed",
         [this](Receipt& r) {
             setCompany(CompanySettings::Col::PeriodClosed(13), 1);
             r.date = QDate(2025, 1, 3);
             CashReceipts::Save(db(), r);
         },
         QStringLiteral("Unable to post transaction to a Closed Period.")},
        {"bank account not in the chart",
         [this](Receipt& r) {
             r.bankAccount = QStringLiteral("1999");
             CashReceipts::Save(db(), r);
         },
         QString()},
        {"write-off account not set", [this](Receipt&) { setCompany(CompanySettings::Col::SalesWriteOffAcct, QString()); },
         QStringLiteral("No write-off account is set in the sales setup. Nothing was posted.")},
        {"invoice paid meanwhile",
         [this](Receipt&) {
             // The list already holds 312 + 88 = 400 against INV-2. Lowering the stored balance to
             // 100 behind its back stands for a payment made elsewhere after the list was read.
             db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Balance Due] = ? WHERE [AR SALE Document #] = ?"),
                       {QVariant::fromValue(usd(100)), inv2});
         },
         QStringLiteral("Document INV-2 no longer has $400.00 open for this receipt: it was changed or paid meanwhile. "
                        "Nothing was posted.")},
        {"invoice no longer posted",
         [this](Receipt&) {
             db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 0 WHERE [AR SALE Document #] = ?"), {inv2});
         },
         QStringLiteral("Document INV-2 no longer has $400.00 open for this receipt: it was changed or paid meanwhile. "
                        "Nothing was posted.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No two receipts may share a check number, and the refused ones stay saved, so a number
        // is made from the case's name. The first 20 characters must therefore differ between
        // cases.
        Receipt r = enterTheExample(QString::fromLatin1(c.name).left(20));
        c.arrange(r);
        // The snapshots are taken after arrange, so its own change to INV-2 counts as the starting
        // point and not as something the posting wrote.
        const Doc before1 = doc(inv1), before2 = doc(inv2);
        const Customer before = customer("C100");
        const int entries = count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]"));
        MessageScript script;
        const Receipt_Module::Outcome out = Receipt_Module::PostReceipt(db(), r.id);
        EXPECT_FALSE(out);
        if (!c.message.isEmpty())
            EXPECT_EQ(out.message, c.message);
        else
            EXPECT_FALSE(out.message.isEmpty()) << "a failure is reported";
        // The flag is expected just for the refusals that name a document; the others do not make
        // the list out of date.
        EXPECT_EQ(out.documentsChanged, c.message.startsWith(QStringLiteral("Document "))) << "the list is to be read again";
        EXPECT_EQ(doc(inv1), before1);
        EXPECT_EQ(doc(inv2), before2);
        EXPECT_EQ(customer("C100"), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), entries);
        // The count covers the whole table and not this receipt alone, which works because no case
        // in this test ever posts.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Payment Invoice Cross Reference]")), 0);
        EXPECT_FALSE(CashReceipts::Read(db(), r.id)->posted);
        // Undo the arrangement for the next case.
        setCompany(CompanySettings::Col::PeriodClosed(6), 0);
        setCompany(CompanySettings::Col::PeriodClosed(13), 0);
        setCompany(CompanySettings::Col::SalesWriteOffAcct, "4500");
        // INV-2 gets back its opening 400 and its posted mark, whichever of the two the case had
        // changed. A new case that spoils something else needs its own line here.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Balance Due] = ?, [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ?"),
                  {QVariant::fromValue(usd(400)), inv2});
    }
}

// A returned check gives its documents back only while each is still the customer's posted document:
// else it is refused, the list is to be read again, and nothing is reversed.
TEST_P(ReceiptPostingTest, AReturnedCheckWhoseDocumentIsGoneReversesNothing)
{
    Receipt r = enterTheExample();
    MessageScript script;
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), r.id));
    // INV-2 is taken out of the posted documents between the posting and the return, while INV-1
    // stays fit to be reversed.
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 0 WHERE [AR SALE Document #] = ?"), {inv2});
    const Doc before1 = doc(inv1), before2 = doc(inv2);
    const Customer before = customer("C100");

    const Receipt_Module::Outcome out = Receipt_Module::PostNSF(db(), r.id);
    EXPECT_FALSE(out);
    EXPECT_EQ(out.message, QStringLiteral("Document INV-2 that this receipt paid is no longer a posted document of the customer. "
                                          "Nothing was posted."));
    EXPECT_TRUE(out.documentsChanged);
    // INV-1 could have been given back on its own, yet it must stay paid: the reversal is done for
    // the whole receipt or not at all.
    EXPECT_EQ(doc(inv1), before1);
    EXPECT_EQ(doc(inv2), before2);
    EXPECT_EQ(customer("C100"), before);
    EXPECT_FALSE(CashReceipts::Read(db(), r.id)->nsf);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = 'NSF 5001'")), 0);
}

// A receipt's date is placed as every posting's: past the fiscal end in period 13, after the period
// test's warning; before the first period in the beginning amount.
TEST_P(ReceiptPostingTest, AReceiptOutsideThePeriodsPostsWhereEveryPostingDoes)
{
    // column names the account field the amount must land in; a null warning means that the
    // posting must give no notice.
    const struct {
        const char* name;
        QDate date;
        const char* column;
        const char* warning;
    } cases[] = {
        {"past the fiscal end", QDate(2025, 1, 3), "GL COA CY Period 13 Amt",
         "The input date [01/03/2025] value is exceed the FISCAL END DATE,\n it will be posted to the end of period [01/01/2025]"},
        {"before the first period", QDate(2023, 12, 20), "GL COA CY Beginning Amt", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receipt r = enter(db(), QStringLiteral("70%1").arg(++n), usd(100));
        // enter() dates the receipt 06/14/2024, so the case's date is set afterwards. Both the
        // stored receipt and the list are then renewed, because the posting reads the stored date
        // and the discounts in the list depend on it.
        r.date = c.date;
        CashReceipts::Save(db(), r);
        CashReceipts::RebuildTable(db(), r.customerId, r, r.date);
        // A column name cannot be bound as a parameter, so it is placed in the text. Nothing was
        // applied, but the bank is still debited with the full 100.
        const Money before = Money::fromVariant(db().scalar(
            QStringLiteral("SELECT [%1] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '1010'").arg(QLatin1String(c.column))));
        MessageScript script;
        const Receipt_Module::Outcome out = Receipt_Module::PostReceipt(db(), r.id);
        ASSERT_TRUE(out) << out.message.toStdString();
        const Money after = Money::fromVariant(db().scalar(
            QStringLiteral("SELECT [%1] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '1010'").arg(QLatin1String(c.column))));
        // The difference is compared, so what the column held before does not matter.
        EXPECT_EQ(after - before, usd(100));
        if (c.warning) {
            // The notice comes with a successful outcome: the date is unusual but does not stop
            // the posting.
            ASSERT_EQ(out.notices.size(), 1);
            EXPECT_EQ(out.notices[0].text.toStdString(), c.warning);
            EXPECT_EQ(out.notices[0].title, QStringLiteral("Warning"));
        } else {
            EXPECT_TRUE(out.notices.isEmpty());
        }
    }
}

// A receipt posted while another workstation saves the close of its period: the posting waits for the
// close and is refused.
TEST_P(ReceiptPostingTest, AReceiptThatMeetsACloseInFlightWaitsAndIsRefused)
{
    // The race needs two connections where one can wait for the other's open transaction, so it
    // runs on PostgreSQL alone.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const Receipt r = enter(db(), QStringLiteral("6100"), usd(100));
    const Customer before = customer("C100");
    const QString outcome = raceWithOpenWork(
        [](Database& d) {
            const PeriodSettings open = PeriodSettings::Load(d);
            PeriodSettings closed = open;
            // The array counts from 0, so index 5 is period 6, June, which holds the receipt's
            // date.
            closed.closed[5] = true;
            PeriodSettings::Save(d, open, closed);
        },
        [&](Database& d) {
            // The list enter() built belongs to db(). The posting runs on d, which needs its own
            // list before it can post.
            CashReceipts::RebuildTable(d, r.customerId, r, r.date);
            const Receipt_Module::Outcome o = Receipt_Module::PostReceipt(d, r.id);
            return o ? QStringLiteral("posted") : o.message;
        });
    // Had the posting gone by the period as it stood before the close was saved, the outcome would
    // be "posted".
    EXPECT_EQ(outcome.toStdString(), "Unable to post transaction to a Closed Period.");
    EXPECT_FALSE(CashReceipts::Read(db(), r.id)->posted);
    EXPECT_EQ(customer("C100"), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
}

// A running figure that would pass the largest amount is refused before anything is written, never
// stored wrapped or as a fraction.
TEST_P(ReceiptPostingTest, SumsBeyondTheLargestAmountAreRefused)
{
    // 100 below the limit leaves room for small sums, but the receipt adds 900 to the customer's
    // payments and 600 to INV-1, so either figure would pass the maximum.
    const QVariant nearMax = QVariant::fromValue(Money::max() - usd(100));
    // The updates have no WHERE and so change each row of the table, which saves picking out the
    // customer or the invoices.
    const std::pair<const char*, QString> cases[] = {
        {"customer's lifetime payments", QStringLiteral("UPDATE [AR Customer] SET [AR CUST Payments Lifetime] = ?")},
        {"invoice's amount paid", QStringLiteral("UPDATE [AR Sales] SET [AR SALE Amount Paid] = ?")},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from a new company, since the first would leave its huge figure behind
        // and check number 5001 is used again. SetUp also renews the invoice numbers that doc() is
        // asked for.
        TearDown();
        SetUp();
        const Receipt r = enterTheExample();
        db().exec(arrange, {nearMax});
        const Doc before1 = doc(inv1), before2 = doc(inv2);
        const Customer before = customer("C100");
        MessageScript script;
        const Receipt_Module::Outcome out = Receipt_Module::PostReceipt(db(), r.id);
        EXPECT_FALSE(out);
        EXPECT_EQ(out.message, LedgerMessages::kAmountOutOfRange);
        EXPECT_EQ(doc(inv1), before1);
        EXPECT_EQ(doc(inv2), before2);
        EXPECT_EQ(customer("C100"), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
        EXPECT_FALSE(CashReceipts::Read(db(), r.id)->posted);
    }
}

TEST_P(ReceiptPostingTest, OnlyAPostedCustomerCheckCanBeMarkedNSF)
{
    Receipt unposted = enter(db(), QStringLiteral("900"), usd(50));
    // These records are inserted by hand because enter() makes customer checks alone. Both are
    // marked posted, so the refusal must come from their type and not from the posted flag.
    db().exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                             "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY Bank Account], [AR PAY Status], [AR PAY Posted YN]) "
                             "VALUES ('Credit Memo', 'CM 1', 'C100', '2024-06-01', 100000, '1010', 'Posted', 1), "
                             "('Return', 'RET 1', 'C100', '2024-06-01', 100000, 'None', 'Posted', 1)"));
    const int creditMemo = CashReceipts::Find(db(), "C100", "CM 1")->id;
    const int ret = CashReceipts::Find(db(), "C100", "RET 1")->id;
    // One case for each reason to refuse: not posted, a credit memo, and another type, which the
    // message names as it is stored.
    const struct {
        int id;
        QString message;
    } cases[] = {
        {unposted.id, QStringLiteral("This is not a posted transaction")},
        {creditMemo, QStringLiteral("Can't mark a credit memo NSF!")},
        {ret, QStringLiteral("Only a customer's check can be marked NSF; this record is a \"Return\".")},
    };
    const Customer before = customer("C100");
    for (const auto& c : cases) {
        const Receipt_Module::Outcome out = Receipt_Module::PostNSF(db(), c.id);
        EXPECT_FALSE(out);
        EXPECT_EQ(out.message, c.message);
        EXPECT_FALSE(CashReceipts::Read(db(), c.id)->nsf);
    }
    // One check after the loop is enough for the customer and the ledger: if any case had written
    // something, it would still show here.
    EXPECT_EQ(customer("C100"), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
}

// A check that comes back after its month was closed is booked back on the day its return is recorded
// (today, 06/14/2024) when that day's period is open; the date is known before the reversal, for the
// question. With no open period to take it, or a date other than the one agreed, nothing is written.
// Each case reverses a receipt of its own, of 05/20/2024 and applied to nothing.
TEST_P(ReceiptPostingTest, ACheckReturnedAfterItsMonthClosedIsReversedOnTheDayItIsRecorded)
{
    // The receipt belongs to period 5 and today to period 6, so closing one or both of them picks
    // the outcome.
    const QDate received(2024, 5, 20), today(2024, 6, 14);
    const QString closed = QStringLiteral("Unable to post transaction to a Closed Period.");
    struct Case {
        const char* name;
        std::initializer_list<int> closedPeriods;
        bool postByToday;
        QDate agreed; // the date the user was told; none: the one NSFDate gives
        QDate dated;  // none: refused
        bool movedToToday;
        QString refusal;
    };
    // With May closed the reversal moves to June. With June closed too it has nowhere to go. When
    // posting goes by today's date, a closed June is enough to refuse, although May is open. In
    // the last case 05/20 was agreed, but closing May makes it 06/14, so the reversal stops and
    // asks again.
    const Case cases[] = {
        {"its month open", {}, false, {}, received, false, {}},
        {"its month closed", {5}, false, {}, today, true, {}},
        {"its month and today's closed", {5, 6}, false, {}, {}, false, closed},
        {"posted by today's date, today's month closed", {6}, true, {}, {}, false, closed},
        {"its month closed after the user was told its date",
         {5},
         false,
         received,
         {},
         true,
         QStringLiteral("The reversal would now be dated 06/14/2024, not 05/20/2024 as asked: a period was closed or opened "
                        "meanwhile. Nothing was marked NSF; mark it again to see its date.")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString checkNo = QStringLiteral("80%1").arg(++n);
        Receipt r = enter(db(), checkNo, usd(100));
        r.date = received;
        CashReceipts::Save(db(), r);
        CashReceipts::RebuildTable(db(), r.customerId, r, r.date);
        MessageScript script;
        // The receipt is posted while its month is still open; the periods are closed just after,
        // as happens when a check comes back late.
        ASSERT_TRUE(Receipt_Module::PostReceipt(db(), r.id));
        for (int period : c.closedPeriods)
            setCompany(CompanySettings::Col::PeriodClosed(period), 1);
        setCompany(CompanySettings::Col::GLPostByDate, c.postByToday ? 1 : 0);
        const Customer before = customer("C100");

        // NSFDate is asked after the periods and the posting setting are in place, because its
        // answer depends on them.
        const Receipt_Module::NSFDating dating = Receipt_Module::NSFDate(db(), *CashReceipts::Read(db(), r.id));
        // Where a date was agreed beforehand, the dating is not compared; the mismatch is checked
        // through PostNSF's refusal.
        if (!c.agreed.isValid()) {
            EXPECT_EQ(dating.date, c.dated);
            EXPECT_EQ(dating.movedToToday, c.movedToToday);
        }
        // When no open period can take the reversal, dating.date is invalid and is passed on as it
        // is; PostNSF must then answer with the closed period message.
        const Receipt_Module::Outcome out = Receipt_Module::PostNSF(db(), r.id, c.agreed.isValid() ? c.agreed : dating.date);
        // Looked up by the number NSFDocumentNo builds, so a refused case must find no record at
        // all.
        const QSqlRecord entry = db().recordOf(QStringLiteral(
                                                   "SELECT [GL TRANS Date] FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"),
                                               {Receipt_Module::NSFDocumentNo(r)});
        if (c.dated.isValid()) {
            ASSERT_TRUE(out) << out.message.toStdString();
            EXPECT_EQ(DbValue::toDate(entry.value(0)), c.dated);
            // Nothing was applied, so the receipt had lowered the balance by its 100 alone, and
            // the reversal adds the same 100.
            EXPECT_EQ(customer("C100").balance, before.balance + usd(100));
            EXPECT_TRUE(CashReceipts::Read(db(), r.id)->nsf);
            // The bank's figure of the reversal's month takes it back, the receipt's month keeps the receipt.
            const auto periodAmount = [this](int period) {
                return Money::fromVariant(db().scalar(QStringLiteral("SELECT [GL COA CY Period %1 Amt] FROM [GL Chart Of Accounts] "
                                                                     "WHERE [GL COA Account No] = '1010'")
                                                          .arg(period)));
            };
            // Moved to today, May keeps the receipt's 100 and June shows -100. Not moved, May
            // holds 100 - 100 = 0 and June is untouched.
            EXPECT_EQ(periodAmount(5), c.movedToToday ? usd(100) : Money());
            EXPECT_EQ(periodAmount(6), c.movedToToday ? -usd(100) : Money());
        } else {
            EXPECT_FALSE(out);
            EXPECT_EQ(out.message, c.refusal);
            EXPECT_TRUE(entry.isEmpty());
            EXPECT_FALSE(CashReceipts::Read(db(), r.id)->nsf);
            EXPECT_EQ(customer("C100"), before);
        }
        // The next case starts from an open year.
        CompanyRows::setMonthlyPeriods(db(), 2024);
        setCompany(CompanySettings::Col::GLPostByDate, 0);
        // Period amounts add up over the cases, and a moved or refused reversal leaves 100 in May.
        // Without this reset the exact figures above would be wrong in the next case.
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA CY Period 5 Amt] = 0, [GL COA CY Period 6 Amt] = 0"));
    }
}

// What a receipt needs before it is saved for applying or posting, asked in the order the window says it.
TEST_P(ReceiptPostingTest, AReceiptIsTakenOnlyWithAnAccountItMayBeRecordedToACheckNumberAndAnAmount)
{
    const QString badBank = QStringLiteral("Not a valid Bank Account!");
    const QString noCheck = QStringLiteral("Please enter chech number!");
    const QString nothing = QStringLiteral("Nothing to pay!");
    CompanyRows::addAccount(db(), QStringLiteral("1300"), QStringLiteral("Undeposited Funds"), QStringLiteral("Cash"),
                            QStringLiteral("Debit"));
    // This row is what makes 4400 acceptable below; it is an income account without a bank card.
    db().exec(
        QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Type], [BANK TRANS Bank Acct 2]) VALUES ('Deposit Slip', '4400')"));
    // Several rows break more than one rule at once, and the refusal expected shows which rule is
    // asked first. With 9999 and no amount the bank is named, so the account is looked up before
    // the amount is tested.
    const struct {
        const char* bank;
        const char* checkNo;
        Money amount;
        QString refusal;
    } cases[] = {
        {"1010", "77", usd(5), QString()}, {"", "77", usd(5), badBank},      {"None", "", Money(), badBank}, // the bank is asked first
        {"1010", "", Money(), noCheck},                                                                      // then the check number
        {"9999", "77", Money(), badBank},  // then whether a receipt may be recorded to the account
        {"1200", "77", usd(5), badBank},   // an account of the chart that is no bank
        {"1300", "77", usd(5), QString()}, // undeposited funds
        {"4400", "77", usd(5), QString()}, // the account a deposit slip takes receipts from
        {"1010", "77", Money(), nothing},  {"1010", "77", -usd(1), nothing},
    };
    for (const auto& c : cases) {
        // The inputs themselves serve as the trace, since these cases carry no name.
        SCOPED_TRACE(std::string(c.bank) + "/" + c.checkNo + "/" + c.amount.toCurrencyString().toStdString());
        EXPECT_EQ(CashReceipts::EntryRefusal(db(), QString::fromLatin1(c.bank), QString::fromLatin1(c.checkNo), c.amount), c.refusal);
    }
}

// The posting asks the same rule as the window: a receipt stored with an account that is no bank (typed
// in, or its bank card deleted since) is refused, and nothing is posted.
TEST_P(ReceiptPostingTest, APostingRefusesAnAccountAReceiptMayNotBeRecordedTo)
{
    Receipt r = enter(db(), QStringLiteral("62"), usd(100));
    r.bankAccount = QStringLiteral("1200");
    // The account is changed after entry and Save accepts it, so the posting has to make the check
    // itself.
    CashReceipts::Save(db(), r);
    MessageScript script;
    const Receipt_Module::Outcome out = Receipt_Module::PostReceipt(db(), r.id);
    EXPECT_FALSE(out);
    EXPECT_EQ(out.message, QStringLiteral("Not a valid Bank Account!"));
    EXPECT_FALSE(CashReceipts::Read(db(), r.id)->posted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]"), {}), 0);
}

// A saved receipt keeps as unapplied what its list leaves of its amount; a posted one keeps its figures.
TEST_P(ReceiptPostingTest, SavingWithTheListStoresWhatTheListLeavesUnapplied)
{
    Receipt r = enter(db(), QStringLiteral("61"), usd(700));
    // 250 + 150 = 400 of the 700 is placed by hand, which leaves 300.
    ASSERT_EQ(CashReceipts::EditRow(db(), rowIdOf(db(), "INV-1"), Column::Applied, usd(250), r.amount), QString());
    ASSERT_EQ(CashReceipts::EditRow(db(), rowIdOf(db(), "INV-2"), Column::Applied, usd(150), r.amount), QString());
    CashReceipts::SaveApplied(db(), r);
    // SaveApplied updates the caller's receipt as well as the stored one, so the two stay alike.
    EXPECT_EQ(r.unapplied, usd(300));
    EXPECT_EQ(CashReceipts::Read(db(), r.id)->unapplied, usd(300));

    // Taking the 150 off INV-2 gives it back to the unapplied part: 700 - 250 = 450.
    ASSERT_EQ(CashReceipts::EditRow(db(), rowIdOf(db(), "INV-2"), Column::Applied, Money(), r.amount), QString());
    CashReceipts::SaveApplied(db(), r);
    EXPECT_EQ(CashReceipts::Read(db(), r.id)->unapplied, usd(450));

    MessageScript script;
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), r.id));
    Receipt posted = *CashReceipts::Read(db(), r.id);
    // With the list empty, a figure worked out afresh would be the whole 700. That 450 survives
    // shows that a posted receipt does not take its unapplied amount from the list.
    CashReceipts::ClearTable(db());
    CashReceipts::SaveApplied(db(), posted);
    EXPECT_EQ(CashReceipts::Read(db(), r.id)->unapplied, usd(450));
}

TEST_P(ReceiptPostingTest, GridEditsAreCheckedAndTheBalanceFollows)
{
    Receipt r = enter(db(), QStringLiteral("42"), usd(500));
    const int row1 = rowIdOf(db(), "INV-1");
    const int row2 = rowIdOf(db(), "INV-2");
    // The cases run on top of the 300 applied to INV-1 just below, which matters for the last one:
    // 300 + 400 = 700 passes the receipt's 500, though 400 alone fits INV-2.
    const struct {
        const char* name;
        int row;
        Column column;
        Money value;
        QString refusal;
    } cases[] = {
        {"negative applied", row1, Column::Applied, -usd(1),
         QStringLiteral("The discount, write-off and applied amount of a document cannot be negative.")},
        {"negative write-off", row1, Column::WriteOff, -usd(5),
         QStringLiteral("The discount, write-off and applied amount of a document cannot be negative.")},
        // 589.00 settles INV-1 with what is left of its discount; 601.00 is more than it owes.
        {"above the open amount", row1, Column::Applied, usd(601),
         QStringLiteral(
             "The discount, write-off and applied amount of document INV-1 come to $601.00, more than its balance due of $600.00.")},
        {"discount above the balance", row2, Column::Discount, usd(401),
         QStringLiteral(
             "The discount, write-off and applied amount of document INV-2 come to $401.00, more than its balance due of $400.00.")},
        {"above the receipt amount", row2, Column::Applied, usd(400),
         QStringLiteral("The applied amounts come to $700.00, more than the receipt amount of $500.00.")},
    };
    ASSERT_EQ(CashReceipts::EditRow(db(), row1, Column::Applied, usd(300), r.amount), QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are read before and after the edit to show that a refused value leaves the
        // applied amounts as they were.
        const QList<ReceiptWorkRow> before = CashReceipts::Rows(db());
        EXPECT_EQ(CashReceipts::EditRow(db(), c.row, c.column, c.value, r.amount), c.refusal);
        const QList<ReceiptWorkRow> after = CashReceipts::Rows(db());
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].applied, before[i].applied);
    }
    // Balance = balance due - discount - write-off - applied, after every edit.
    ASSERT_EQ(CashReceipts::EditRow(db(), row2, Column::Applied, usd(150), r.amount), QString());
    // A write-off settles the document without using the receipt's money, so it counts toward the
    // balance of INV-2 but not toward the applied total.
    ASSERT_EQ(CashReceipts::EditRow(db(), row2, Column::WriteOff, usd(50), r.amount), QString());
    ASSERT_EQ(CashReceipts::EditRow(db(), row1, Column::Discount, Money(), r.amount), QString());
    const QList<ReceiptWorkRow> rows = CashReceipts::Rows(db());
    // INV-1: 600 - 0 - 0 - 300 = 300, its discount having been set to zero. INV-2: 400 - 0 - 50 -
    // 150 = 200.
    EXPECT_EQ(rows[0].balance, usd(300));
    EXPECT_EQ(rows[1].balance, usd(200));
    // 300 + 150 = 450, within the 500 received.
    EXPECT_EQ(CashReceipts::TotalsOf(rows).applied, usd(450));
}

// Each connection has its own list: two workstations entering receipts at once post only their own rows,
// and two receipts for one invoice cannot both take its balance.
TEST_P(ReceiptPostingTest, TwoWorkstationsEnteringReceiptsAtOncePostOnlyTheirOwnLists)
{
    std::unique_ptr<Database> other = company_->openSecondConnection();
    // 588 is just what INV-1 costs after its discount of 12, so INV-2 keeps its 400 for the second
    // half of the test.
    Receipt mine = enter(db(), QStringLiteral("A-1"), usd(588));
    Receipt theirs = enter(*other, QStringLiteral("B-1"), usd(300), QStringLiteral("C200"));
    // Read after the other connection built its list, so the two rows of C100 show that building
    // one list does not replace the other.
    EXPECT_EQ(CashReceipts::Rows(db()).size(), 2);
    ASSERT_EQ(CashReceipts::Rows(*other).size(), 1);
    EXPECT_EQ(CashReceipts::Rows(*other)[0].reference, QStringLiteral("INV-3"));
    CashReceipts::AutoApply(db(), mine.amount);
    CashReceipts::AutoApply(*other, theirs.amount);

    MessageScript script;
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), mine.id));
    ASSERT_TRUE(Receipt_Module::PostReceipt(*other, theirs.id));
    EXPECT_EQ(doc(inv1), (Doc{usd(600), Money()}));
    EXPECT_EQ(doc(inv2), (Doc{usd(100), usd(400)}));
    EXPECT_EQ(doc(inv3), (Doc{usd(300), Money()}));
    EXPECT_EQ(customer("C200"), (Customer{usd(300), usd(300), Money()}));

    // Both workstations list INV-2 and apply to it; the second posting finds it paid and writes nothing.
    Receipt first = enter(db(), QStringLiteral("A-2"), usd(400));
    Receipt second = enter(*other, QStringLiteral("B-2"), usd(400));
    CashReceipts::AutoApply(db(), first.amount);
    // Both lists are filled before either receipt is posted; the second therefore still counts on
    // the 400 that the first is about to take.
    CashReceipts::AutoApply(*other, second.amount);
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), first.id));
    const Receipt_Module::Outcome late = Receipt_Module::PostReceipt(*other, second.id);
    EXPECT_FALSE(late);
    EXPECT_TRUE(late.message.startsWith(QStringLiteral("Document INV-2 no longer has $400.00 open"))) << late.message.toStdString();
    EXPECT_FALSE(CashReceipts::Read(db(), second.id)->posted);
    EXPECT_EQ(doc(inv2), (Doc{usd(500), Money()}));
    // 588 + 400 = 988: the refused receipt added nothing to the customer's payments.
    EXPECT_EQ(customer("C100").ytd, usd(988));
}

// A receipt changed at one workstation while another posts it: the posting waits for the change and
// books the amount stored, not the one it read first.
TEST_P(ReceiptPostingTest, APostingBooksTheReceiptAsChangedAtAnotherWorkstationMeanwhile)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const Receipt r = enter(db(), QStringLiteral("6001"), usd(100));
    const QString outcome = raceWithOpenWork(
        [&](Database& d) {
            // Amount and unapplied are changed together, because nothing is applied and the
            // unapplied part must equal the amount.
            Receipt changed = *CashReceipts::Read(d, r.id);
            changed.amount = usd(50);
            changed.unapplied = usd(50);
            CashReceipts::Save(d, changed);
        },
        [&](Database& d) {
            // The list is built from r, which still says 100, so the posting has to get the new
            // amount from the stored receipt.
            CashReceipts::RebuildTable(d, r.customerId, r, r.date);
            const Receipt_Module::Outcome o = Receipt_Module::PostReceipt(d, r.id);
            return o ? QStringLiteral("posted") : o.message;
        });
    EXPECT_EQ(outcome.toStdString(), "posted");
    // Both sides show 50. An entry of 100 would mean that the posting kept the amount it saw
    // before the change was saved.
    EXPECT_EQ(entryLines(QStringLiteral("CASH REC 6001-C100")), (std::map<QString, Money>{{"1010", usd(50)}, {"1200", -usd(50)}}));
    EXPECT_EQ(customer("C100"), (Customer{usd(50), usd(50), usd(950)}));
    EXPECT_EQ(CashReceipts::Read(db(), r.id)->unapplied, usd(50));
}

// Two workstations create a receipt of one check number at once: the second waits for the first and is
// refused, so the number names one receipt.
TEST_P(ReceiptPostingTest, TwoReceiptsOfOneCheckNumberCreatedAtOnceLeaveOne)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    // Makes a receipt without saving it, so that each side of the race does its own first Save.
    // The customers differ, which shows that the check number must be unique across customers.
    const auto receiptOf = [](const char* customer) {
        Receipt r;
        r.customerId = QString::fromLatin1(customer);
        r.checkNo = QStringLiteral("6002");
        r.date = QDate(2024, 6, 14);
        r.amount = usd(10);
        r.bankAccount = QStringLiteral("1010");
        return r;
    };
    const QString outcome = raceWithOpenWork(
        [&](Database& d) {
            Receipt first = receiptOf("C100");
            CashReceipts::Save(d, first);
        },
        [&](Database& d) {
            Receipt second = receiptOf("C200");
            // The id would come back as text if the save went through; a refusal reaches the test
            // as text that starts with "error: ".
            return QString::number(CashReceipts::Save(d, second));
        });
    EXPECT_EQ(outcome.toStdString(), "error: Check number 6002 has been given to another receipt meanwhile. Nothing was saved; "
                                     "enter the receipt under another check number.");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Payment Header] WHERE [AR PAY Check No] = '6002'")), 1);
}

TEST_P(ReceiptPostingTest, TheCashReceiptsJournalListsPostedReceiptsByBank)
{
    Receipt r = enterTheExample();
    // Saved but not posted, so that the journal has something it must leave out.
    Receipt unposted = enter(db(), QStringLiteral("8888"), usd(20));
    MessageScript script;
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), r.id));
    // The reversed receipt is expected to stay in the journal with its 900 and an NSF mark, still
    // counted as one receipt.
    ASSERT_TRUE(Receipt_Module::PostNSF(db(), r.id));
    ShippedReports::Run run;
    // The report gets its own date, apart from the one pinned for posting in SetUp.
    run.today = QDate(2024, 6, 14);
    const QString main = ShippedReports::expand(db(), QStringLiteral("Cash_Receipts_Journal.htm"), run);
    ShippedReports::expectShows(main, {"Account 1010", "5001", "Customer C100", "$900.00", "NSF", "1 receipts"});
    EXPECT_FALSE(main.contains(QStringLiteral("8888"))) << "an unposted receipt is not in the journal";
}

// The tests above are parameterized and need this line to run at all; it supplies the backend that
// GetParam() returns.
TORVIK_ON_EVERY_BACKEND(ReceiptPostingTest);

} // namespace

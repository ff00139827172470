// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesPostingFixture.h"
#include "common/PostingShown.h"
#include "customers/engine/Customer_Module.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"
#include "posting/Utility_Module.h"
#include "sales/SalesPostingShown.h"
#include "sales/engine/Sales_Module.h"

#include <functional>
#include <thread>

// A posting is all or nothing, refuses what it cannot post soundly, and says why.
class PostingSafetyTest : public SalesPostingTest {
protected:
    // Adds only the receipt bank. The tests that build their own invoices instead of taking an
    // example call setInvoiceAccounts themselves.
    void SetUp() override
    {
        SalesPostingTest::SetUp();
        addReceiptBank();
    }

    // Counted apart from world(): a failed posting must leave world() as it was and still add a
    // row here, so the two can be checked side by side.
    int errorLogRows() { return count(QStringLiteral("Error Log")); }

    // Fails every write of the posting in turn: each failure leaves nothing behind and is logged; the
    // document then posts once the fault is gone.
    void failEachWrite(int doc, const std::function<bool(int)>& postIt)
    {
        const QStringList before = world();
        int n = 1;
        // The number of writes is not fixed here. The loop moves the fault one write further each
        // round until the posting ends before reaching it, so writes added later are covered
        // without a change to the test.
        for (;; ++n) {
            FaultSeam::failAt(SalesPosting::kFaultPoint, n);
            // Taken anew each round, because the log rows of earlier failures stay.
            const int logged = errorLogRows();
            MessageScript script;
            const bool ok = postIt(doc);
            // The posting made fewer than n writes, so the fault never struck and this round must
            // have succeeded. It is the one that really posts the document.
            if (FaultSeam::lastWrite(SalesPosting::kFaultPoint) < n) {
                EXPECT_TRUE(ok) << "without a fault at write " << n;
                break;
            }
            EXPECT_FALSE(ok) << "write " << n;
            EXPECT_EQ(world(), before) << "write " << n;
            EXPECT_FALSE(posted(doc));
            EXPECT_EQ(errorLogRows(), logged + 1) << "write " << n;
            EXPECT_TRUE(script.shown().isEmpty()) << "quiet posting, write " << n; // the window says "Transaction NOT Posted."
            // A transaction left open would take in the next round's posting, and its rollback
            // would no longer be the posting's own.
            EXPECT_EQ(db().transactionDepth(), 0);
        }
        // n is one more than the number of writes, so at least three were made to fail. If the
        // posting did not pass the fault point at all, the loop would end at n = 1 and prove
        // nothing.
        EXPECT_GT(n, 3);
        EXPECT_TRUE(posted(doc));
        FaultSeam::disarm();
    }
};

TEST_P(PostingSafetyTest, EveryInvoiceWriteIsUndoneWhenALaterOneFails)
{
    failEachWrite(invoiceExample(), [](int doc) { return Sales_Module::PostInvoice(doc, true); });
    // The lines of one entry. A failed round that left its lines behind would raise the count.
    EXPECT_EQ(ledgerLines().size(), 13);
}

TEST_P(PostingSafetyTest, EveryReturnWriteIsUndoneWhenALaterOneFails)
{
    failEachWrite(returnExample(), [](int doc) { return Sales_Module::PostReturn(doc, true); });
    // The stock after a single return, however many rounds failed before it.
    EXPECT_EQ(onHand(QStringLiteral("BOLTS")), 112);
}

TEST_P(PostingSafetyTest, EverySalesMemoWriteIsUndoneWhenALaterOneFails)
{
    failEachWrite(salesMemoExample(), [](int doc) { return Sales_Module::PostSalesMemo(doc, true); });
    // One payment, from the round that went through.
    EXPECT_EQ(payments().size(), 1);
}

TEST_P(PostingSafetyTest, EveryCreditMemoWriteIsUndoneWhenALaterOneFails)
{
    failEachWrite(creditMemoExample(), [](int doc) { return Sales_Module::PostCreditMemo(doc, true); });
    EXPECT_EQ(payments().size(), 1);
}

// With false as the last argument the error is shown to the user as well as logged, unlike in the
// rounds of failEachWrite, where it only reaches the log.
TEST_P(PostingSafetyTest, ADatabaseErrorOfABatchPostingIsShownByTheLogger)
{
    const int doc = invoiceExample();
    // Strikes at the second write, so the first has to be undone.
    FaultSeam::failAt(SalesPosting::kFaultPoint, 2, DbError(DbError::Kind::Other, QStringLiteral("disk I/O error")));
    const QStringList before = world();
    MessageScript script;
    script.expect(QStringLiteral("The following unexpected error has occurred:\ndisk I/O error\n\nPlease check data and setup parameters."),
                  QStringLiteral("Error"));
    EXPECT_FALSE(Sales_Module::PostInvoice(doc, false));
    script.verify();
    EXPECT_EQ(world(), before);
    // Looks the row up by Form Name, which holds the module, and reads Module Name, which holds
    // the routine.
    EXPECT_EQ(valueOf(QStringLiteral("Error Log"), QStringLiteral("Module Name"), QStringLiteral("Form Name"), "Sales Module").toString(),
              QStringLiteral("PostInvoice"));
}

TEST_P(PostingSafetyTest, ADuplicateKeyRollsBackAndIsNotSuccess)
{
    const int doc = invoiceExample();
    // The insert brings on a true duplicate key error from the database, on the posting's own
    // connection, because the example already has a tax ST1. At the third write there are two
    // earlier ones to roll back.
    FaultSeam::arm(SalesPosting::kFaultPoint, [](Database& d, int writeNo) {
        if (writeNo == 3)
            d.exec(QStringLiteral("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Percent]) VALUES ('ST1', 1)"));
    });
    const QStringList before = world();
    const int logged = errorLogRows();
    {
        MessageScript script;
        // This message appears even though the posting is a quiet one.
        script.expect(LedgerMessages::kDuplicate, QString());
        EXPECT_FALSE(Sales_Module::PostInvoice(doc, true));
    }
    EXPECT_EQ(world(), before);
    EXPECT_EQ(errorLogRows(), logged + 1);
    // While the hook is armed, another try would run into the same duplicate. The posting after
    // this shows that the failed one left nothing in its way.
    FaultSeam::disarm();
    MessageScript script;
    EXPECT_TRUE(Sales_Module::PostInvoice(doc, true));
}

// The document is already posted when the wrong routines are tried, yet they complain of its type:
// the type is checked before the posted flag. A sales memo shares its error title with the
// invoice.
TEST_P(PostingSafetyTest, APostedOrForeignDocumentIsRefused)
{
    const int doc = invoiceExample();
    {
        MessageScript script;
        ASSERT_TRUE(Sales_Module::PostInvoice(doc, true));
    }
    // Taken after the good posting, so each refusal is measured against the posted state. As
    // refusals change nothing, one company serves all the cases.
    const QStringList after = world();
    struct Case {
        std::function<bool()> post;
        QString message;
        QString title;
    };
    // The texts rely on the example invoice having the number 105.
    const QList<Case> cases{
        {[&] { return Sales_Module::PostInvoice(doc, true); }, QStringLiteral("Duplicate Posting is not allowed"),
         QStringLiteral("Post Invoice Error")},
        {[&] { return Sales_Module::PostSalesMemo(doc, true); },
         QStringLiteral("Document 105 is of type \"Invoice\" and cannot be posted as \"Sales Memo\"."),
         QStringLiteral("Post Invoice Error")},
        {[&] { return Sales_Module::PostReturn(doc, true); },
         QStringLiteral("Document 105 is of type \"Invoice\" and cannot be posted as \"Return\"."), QStringLiteral("Post Return Error")},
        {[&] { return Sales_Module::PostInvoice(99999, true); }, QStringLiteral("Sales document # 99999 was not found."),
         QStringLiteral("Post Invoice Error")},
    };
    for (const Case& c : cases) {
        MessageScript script;
        script.expect(c.message, c.title);
        EXPECT_FALSE(c.post());
        script.verify();
        EXPECT_EQ(world(), after);
    }
}

TEST_P(PostingSafetyTest, AClosedPeriodIsRefusedWithTheRoutinesTitle)
{
    const int doc = returnExample();
    // Closes March, the period of the return's own date.
    setPeriods({3});
    const QStringList before = world();
    {
        MessageScript script;
        script.expect(LedgerMessages::kClosedPeriod, QStringLiteral("Post Return Error"));
        EXPECT_FALSE(Sales_Module::PostReturn(doc, true));
    }
    EXPECT_EQ(world(), before);

    // Posting by today's date: the entry is dated today (June, open) and the credit keeps the return's date.
    setCompany(CompanySettings::Col::GLPostByDate, 1);
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostReturn(doc, true));
    EXPECT_EQ(DbValue::toDate(header().value("GL TRANS Date")), QDate(2024, 6, 14));
    // The ledger entry and the credit are dated apart: only the entry follows the setting.
    EXPECT_EQ(DbValue::toDate(payments()[0].value("AR PAY Transaction Date")), QDate(2024, 3, 15));
}

// Each kind asks for an account of its own: the credit memo for the receivables account, the
// return for the sales return account. With both missing, the return still names its own.
TEST_P(PostingSafetyTest, TheRequiredAccountOfACreditMemoOrReturnMustBeSet)
{
    const int memo = creditMemoExample();
    const int ret = addDocument(QStringLiteral("Return"), QStringLiteral("R1"),
                                {{"AR SALE Subtotal", money(10)}, {"AR SALE Total", money(10)}});
    // A blank, not an empty value, to show that blanks count as not set.
    setCompany(CompanySettings::Col::SalesARAcct, " ");
    const QStringList before = world();
    // The messages are listed in the order of the two calls below, first the credit memo's, then
    // the return's.
    MessageScript script;
    script.expect(QStringLiteral("Field   [SYS Com Sales AR Acct]   in   the   table   [SYS Company]   is   empty.\n\n"
                                 "Please,   set   [GL Sales AR Account]   in   Sales Setup"),
                  QString(), Messages::Icon::Warning, Messages::Buttons::Ok);
    script.expect(QStringLiteral("Field   [SYS Com Sales Return Acct]   in   the   table   [SYS Company]   is   empty.\n\n"
                                 "Please,   set   [GL Sales Return]   in   Sales Setup"),
                  QString(), Messages::Icon::Warning, Messages::Buttons::Ok);
    EXPECT_FALSE(Sales_Module::PostCreditMemo(memo, true));
    EXPECT_FALSE(Sales_Module::PostReturn(ret, true));
    script.verify();
    EXPECT_EQ(world(), before);
}

// The ways an account can be wrong: unknown, a heading, or not set. They are spread over the
// places an account comes from: company, item, document, line and tax authority. The message must
// lead the user to the right box each time.
TEST_P(PostingSafetyTest, EveryAccountIsCheckedBeforeAnythingIsWrittenAndTheMessageNamesItsField)
{
    struct Case {
        std::function<void()> breakIt;
        QString message;
    };
    const QList<Case> cases{
        {[&] { setCompany(CompanySettings::Col::SalesARAcct, "9999"); },
         QStringLiteral(
             "Account \"9999\" in the box \"GL Sales AR Account\" of Sales Setup (Setup > Sales) is not in the chart of accounts.")},
        {[&] { db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Inventory Account] = '1000' WHERE [INV ITEM Id] = 'BOLTS'")); },
         QStringLiteral("Account \"1000\" in the box \"GL Inventory Account\" of item BOLTS in Setup Items (Setup > Inventory > Items) is "
                        "a heading (Report Title) and takes no postings.")},
        {[&] { db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Check Acct ID] = NULL")); },
         QStringLiteral("No account is set in the box \"Bank Account\" of the document.")},
        {[&] {
             db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Posting Account] = '4501' WHERE [AR SALED Row Type] = 'N'"));
         },
         QStringLiteral("Account \"4501\" in the account of line 3 of the document is not in the chart of accounts.")},
        // A tax's authority without an account: the tax is owed to it, not booked to sales income.
        {[&] { db().exec(QStringLiteral("UPDATE [SYS Tax] SET [SYS TAX Account] = NULL WHERE [SYS TAX ID] = 'ST2'")); },
         QStringLiteral("No account is set in the box \"Account\" of tax ST2 in Tax Authorities (Setup > Tax > Tax Authorities).")},
        {[&] { setCompany(CompanySettings::Col::SalesCOGSAcct, QVariant()); },
         QStringLiteral("No account is set in the box \"GL Sales Cogs Account\" of Sales Setup (Setup > Sales).")},
    };
    for (const Case& c : cases) {
        // A fresh company for each case; otherwise the damage of the case before would be reported
        // first or as well.
        TearDown();
        SetUp();
        // Must come before breakIt, which changes rows that the example creates.
        const int doc = invoiceExample();
        c.breakIt();
        // Taken after the damage, so the comparison shows only what the posting did.
        const QStringList before = world();
        MessageScript script;
        script.expect(c.message, QStringLiteral("Post Invoice Error"));
        EXPECT_FALSE(Sales_Module::PostInvoice(doc, true));
        script.verify();
        EXPECT_EQ(world(), before);
    }
}

TEST_P(PostingSafetyTest, AnEntryThatDoesNotBalanceIsRefused)
{
    const int doc = invoiceExample();
    // A total that is not subtotal - discount + tax + freight.
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Total] = ?"), {money(135)});
    const QStringList before = world();
    {
        MessageScript script;
        // The total feeds the debit side only. At 132.50 both sides are 196.00; raising it to 135
        // lifts the debits to 198.50 and leaves the credits, hence the difference of 2.50.
        script.expect(QStringLiteral("The entry does not balance: debits $198.50, credits $196.00, difference $2.50."),
                      QStringLiteral("Post Invoice Error"));
        EXPECT_FALSE(Sales_Module::PostInvoice(doc, true));
    }
    EXPECT_EQ(world(), before);

    // Sales tax on the document while its group has no taxes.
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Total] = ?, [AR SALE Tax Group] = 'NONE'"), {money(132.50)});
    // The group exists but has no taxes. The total is back at 132.50, so the tax of 7.50 that
    // cannot be booked is all that is left to refuse.
    insert(QStringLiteral("SYS Tax Group"), {{"SYS TAXGRP ID", "NONE"}, {"SYS TAXGRP Name", "No taxes"}});
    // A new picture, because the document and the groups have changed since the first one.
    const QStringList withoutTaxes = world();
    MessageScript script;
    script.expect(QStringLiteral("The document carries sales tax of $7.50, but its tax group \"NONE\" has no taxes."),
                  QStringLiteral("Post Invoice Error"));
    EXPECT_FALSE(Sales_Module::PostInvoice(doc, true));
    script.verify();
    EXPECT_EQ(world(), withoutTaxes);
}

// Sums past the largest amount are refused before they are written, never stored wrapped or as a
// fraction: the customer's running figures, and the sides of the entry (not shown as wrapped totals).
TEST_P(PostingSafetyTest, SumsBeyondTheLargestAmountAreRefusedAndNothingIsWritten)
{
    // Leaves room for 50 more, which the amounts of the example invoice exceed.
    const QVariant nearMax = QVariant::fromValue(Money::max() - usd(50));
    using Arrange = std::vector<std::pair<QString, QVariant>>; // statements and the value each binds
    // The payments case needs two statements: the invoice is first made fully paid at 132.50, so
    // that the payment is what overflows. For the entry, every line is set near the maximum, and
    // two of them already pass it.
    const std::vector<std::pair<const char*, Arrange>> cases{
        {"sales to date", {{QStringLiteral("UPDATE [AR Customer] SET [AR CUST Sales YTD] = ?"), nearMax}}},
        {"open balance", {{QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = ?"), nearMax}}},
        {"payments lifetime",
         {{QStringLiteral("UPDATE [AR Sales] SET [AR SALE Amount Paid] = ?, [AR SALE Check Acct ID] = '1010'"), money(132.50)},
          {QStringLiteral("UPDATE [AR Customer] SET [AR CUST Payments Lifetime] = ?"), nearMax}}},
        {"the entry's credits", {{QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Total] = ?"), nearMax}}},
    };
    for (const auto& [name, arrange] : cases) {
        TearDown();
        SetUp();
        const int doc = invoiceExample();
        for (const auto& [sql, value] : arrange)
            db().exec(sql, {value});
        const QStringList before = world();
        MessageScript script;
        // All the cases end in the same message, whichever sum ran over.
        script.expect(LedgerMessages::kAmountOutOfRange, QStringLiteral("Post Invoice Error"));
        EXPECT_FALSE(Sales_Module::PostInvoice(doc, true)) << name;
        script.verify();
        EXPECT_EQ(world(), before) << name;
    }
}

// The posting must join the transaction it finds open. If it committed for good by itself, the
// outer rollback could not take it back.
TEST_P(PostingSafetyTest, APostingInsideTheCallersTransactionIsPartOfIt)
{
    const int doc = invoiceExample();
    const QStringList before = world();
    MessageScript script;
    {
        Transaction outer(db(), Transaction::Mode::Immediate);
        ASSERT_TRUE(Sales_Module::PostInvoice(doc, true));
        outer.rollback();
    }
    EXPECT_EQ(world(), before);
    // Works only if the rollback also cleared the posted flag; a flag left behind would have this
    // refused as a duplicate.
    EXPECT_TRUE(Sales_Module::PostInvoice(doc, true));
    EXPECT_TRUE(posted(doc));
}

// A posting on a connection of its own logs its refusal there, committed, whatever the program's company
// connection is doing meanwhile (here: work of its own that it takes back). Once the posting has ended,
// the thread's errors go to the company connection again, written once its work has ended: the rollback
// of that work keeps them.
TEST_P(PostingSafetyTest, ARefusalIsLoggedOnThePostingsOwnConnection)
{
    // A connection of its own to the same company, as the posting has when it does not run on the
    // program's.
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    const int logged = errorLogRows();
    MessageScript script;
    {
        Transaction companyWork(db());
        // The overload that takes a database returns an Outcome and shows no message itself. The
        // document does not exist, so the refusal comes without any lines or accounts being
        // needed.
        const Sales_Module::Outcome out = Sales_Module::PostInvoice(*other, 99999, true);
        EXPECT_FALSE(out.ok);
        // Logged while the company's transaction is still open. A row written inside that
        // transaction would vanish with the rollback below.
        Utility_Module::LogError(QStringLiteral("Sales Module"), QStringLiteral("Later"), QDateTime::currentDateTime(), 0,
                                 QStringLiteral("logged in the company's work"), true);
        companyWork.rollback();
    }
    EXPECT_TRUE(script.shown().isEmpty());
    // Two rows: the refusal of the posting and the later error, both outliving the rollback.
    EXPECT_EQ(errorLogRows(), logged + 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Error String] FROM [Error Log] WHERE [Module Name] = 'Later'")).toString(),
              QStringLiteral("logged in the company's work"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT [Error String] FROM [Error Log] WHERE [Module Name] = 'PostInvoice'")).toString(),
              QStringLiteral("Sales document # 99999 was not found."));
}

// Two workstations posting invoices of one customer and one item at once, each its own: the customer's
// figures, the stock and the ledger add up as if the invoices had been posted one after another.
TEST_P(PostingSafetyTest, TwoWorkstationsPostingInvoicesOfOneCustomerAndItemAtOnceAddUp)
{
    constexpr int kPerWorker = 8;
    setInvoiceAccounts();
    addItem(QStringLiteral("WIDGET"), {{"INV ITEM Average Cost", money(4.00)}, {"INV ITEM Qty On Hand", 50}});
    addCustomer(QStringLiteral("C100"));
    QList<int> docs[2];
    // All documents are entered beforehand on one connection, so the two workers compete in the
    // posting alone.
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kPerWorker; ++i) {
            const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("W%1-%2").arg(w).arg(i),
                                        {{"AR SALE Check Acct ID", "1010"},
                                         {"AR SALE Check Number", QStringLiteral("%1%2").arg(w).arg(i)},
                                         {"AR SALE Amount Paid", money(4.00)},
                                         {"AR SALE Subtotal", money(10.00)},
                                         {"AR SALE Total", money(10.00)}});
            addLine(doc, {{"AR SALED Item ID", "WIDGET"},
                          {"AR SALED Qty", 1},
                          {"AR SALED Units", "EACH"},
                          {"AR SALED Item Total", money(10.00)}});
            docs[w] << doc;
        }
    // Each worker counts in its own slot, so the threads share no counter.
    int posted[2] = {0, 0};
    auto work = [&](Database& d, int w) {
        for (int doc : docs[w])
            if (Sales_Module::PostInvoice(d, doc, true))
                ++posted[w];
    };
    onTwoWorkstations(work);

    // 16 invoices of 10.00, each with 4.00 paid and goods of 4.00: sales come to 160, payments to
    // 64, the open balance to 96, and the stock falls from 50 to 34.
    constexpr int n = 2 * kPerWorker;
    EXPECT_EQ(posted[0] + posted[1], n);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), n);
    EXPECT_EQ(count(QStringLiteral("AR Payment Header")), n);
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD")), usd(10.00 * n));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Payments Lifetime")), usd(4.00 * n));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(6.00 * n));
    EXPECT_EQ(valueOf(QStringLiteral("AR Customer"), QStringLiteral("AR CUST Invoices YTD"), QStringLiteral("AR CUST Customer ID"), "C100")
                  .toInt(),
              n);
    EXPECT_EQ(onHand(QStringLiteral("WIDGET")), 50 - n);
    // Debits are positive. Receivables of 96 and the bank's 64 match sales of -160, and the cost
    // of 64 matches stock of -64, so the ledger as a whole still balances.
    EXPECT_EQ(balance(QStringLiteral("1200")), usd(6.00 * n));
    EXPECT_EQ(balance(QStringLiteral("1010")), usd(4.00 * n));
    EXPECT_EQ(balance(QStringLiteral("4000")), -usd(10.00 * n));
    EXPECT_EQ(balance(QStringLiteral("5000")), usd(4.00 * n));
    EXPECT_EQ(balance(QStringLiteral("1400")), -usd(4.00 * n));
}

// Covers PostingSafetyTest alone. The suite derived from it below inherits the helpers but not
// these tests, and is given its parameters separately.
TORVIK_ON_EVERY_BACKEND(PostingSafetyTest);

// Another workstation receiving stock of an item while an invoice or return of it posts must wait: the
// cost the posting read is the cost it writes into its lines and the ledger. Asked from a second
// connection, without waiting, at the posting's first write (after it has read its items).
class PostingHoldsItemsTest : public PostingSafetyTest {
protected:
    // Has to return void, because the skip and the assertion leave the function by a plain return.
    // They leave this helper only, so a test should have nothing after the call that relies on it.
    void expectItemsHeldWhilePosting(const std::function<bool()>& postIt)
    {
        if (GetParam() != Backend::PostgreSQL)
            GTEST_SKIP() << "a posting on SQLite holds the whole company file";
        const std::unique_ptr<Database> other = company_->openSecondConnection();
        const auto heldFromOther = [&](const char* item) {
            try {
                // NOWAIT makes PostgreSQL raise an error at once when the row is locked. Waiting
                // would never end: the posting runs in this same thread and cannot go on until the
                // question is answered.
                other->exec(QStringLiteral("SELECT [INV ITEM Id] FROM [INV Items] WHERE [INV ITEM Id] = ? FOR UPDATE NOWAIT"),
                            {QString::fromLatin1(item)});
                return false;
            } catch (const DbError&) {
                return true;
            }
        };
        std::map<std::string, bool> held;
        // Asked at the first write only. Later writes may lock the item rows by changing them,
        // which would hide whether the reading had already held them.
        FaultSeam::arm(SalesPosting::kFaultPoint, [&](Database&, int writeNo) {
            if (writeNo == 1)
                for (const char* item : {"WIDGET", "BOLTS"})
                    held[item] = heldFromOther(item);
        });
        MessageScript script;
        ASSERT_TRUE(postIt());
        // Compared as a whole map, so a posting that never reached its first write fails here too:
        // the map would be empty.
        EXPECT_EQ(held, (std::map<std::string, bool>{{"BOLTS", true}, {"WIDGET", true}}));
        // Once the posting has ended the same question must succeed, or the item would stay closed
        // to the other workstations.
        EXPECT_FALSE(heldFromOther("WIDGET")) << "released at commit";
    }
};

TEST_P(PostingHoldsItemsTest, AnInvoice)
{
    const int doc = invoiceExample();
    expectItemsHeldWhilePosting([doc] { return Sales_Module::PostInvoice(doc, true); });
}

TEST_P(PostingHoldsItemsTest, AReturn)
{
    const int doc = returnExample();
    expectItemsHeldWhilePosting([doc] { return Sales_Module::PostReturn(doc, true); });
}

TORVIK_ON_EVERY_BACKEND(PostingHoldsItemsTest);

// A customer's first invoice entered and posted in one transaction on another workstation of a server:
// the customer's delete waits for it and then finds the invoice, rather than leaving it without a
// customer. (On SQLite the write lock keeps them apart already.)
class CustomerDeleteRaceTest : public SalesPostingTest {};

TEST_P(CustomerDeleteRaceTest, DeletingACustomerWaitsForItsFirstInvoicePostingAndIsRefused)
{
    // The wait comes from row locks of the server, so there is nothing to observe on SQLite.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    setInvoiceAccounts();
    addCustomer(QStringLiteral("C300"));
    const QString outcome = raceWithOpenWork(
        [](Database& poster) {
            // The first function is the poster's side, still uncommitted while the second one
            // tries the delete. RETURNING hands back the document's number, which the line and the
            // posting need.
            const int doc = poster
                                .insertReturning(
                                    QStringLiteral(
                                        "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Date], "
                                        "[AR SALE Posted YN], [AR SALE Customer ID], [AR SALE Subtotal], [AR SALE Total]) "
                                        "VALUES ('Invoice', '300', ?, 0, 'C300', ?, ?) RETURNING [AR SALE Document #]"),
                                    {QDate(2024, 3, 15), money(25), money(25)})
                                .toInt();
            // A line of type N without an item and at no cost keeps stock and cost of goods out of
            // it, leaving the customer as the row that both sides want.
            poster.exec(
                QStringLiteral(
                    "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Row Type], [AR SALED Posting Account], "
                    "[AR SALED Qty], [AR SALED Item Total], [AR SALED Item Cost], [AR SALED Tax]) VALUES (?, 'N', '4500', 1, ?, 0, 0)"),
                {doc, money(25)});
            ASSERT_TRUE(Sales_Module::PostInvoice(poster, doc, true));
        },
        [](Database& d) { return Customer_Module::DeleteCustomer(d, QStringLiteral("c300")).value_or(QStringLiteral("deleted")); });
    // A delete that went ahead would give "deleted" instead. It is asked for "c300", so it also
    // has to find the customer regardless of letter case.
    EXPECT_EQ(outcome.toStdString(), "This customer cannot be deleted: it still has sales documents.");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Customer] WHERE [AR CUST Customer ID] = 'C300'")).toInt(), 1);
    // The posting itself went through and reached the customer's figures: the delete was turned
    // down after the invoice, not in place of it.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD"), QStringLiteral("C300")), usd(25));
}

TORVIK_ON_EVERY_BACKEND(CustomerDeleteRaceTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankRecFixture.h"

#include "banking/BankPostingShown.h"
#include "banking/BankRecShown.h"
#include "platform/db/Clock.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"
#include "receivables/engine/CashReceipts.h"
#include "receivables/engine/Receipt_Module.h"

#include <algorithm>
#include <thread>

class BankReconciliationTest : public BankRecTest {
protected:
    // March loaded, the four items the statement shows ticked, 12.50 interest and 25.00 charges.
    void reconcileMarch(BankRecWorksheet& ws)
    {
        statementOfMarch(ws);
        ws.LoadDetail(db());
        for (const char* doc : {"D1", "5001"})
            ASSERT_TRUE(ws.ToggleCleared(false, rowOf(ws.credits(), QString::fromLatin1(doc))));
        for (const char* doc : {"W1", "1001"})
            ASSERT_TRUE(ws.ToggleCleared(true, rowOf(ws.debits(), QString::fromLatin1(doc))));
        ws.header().interest = Money::fromCents(1250);
        ws.header().serviceCharge = Money::fromWhole(25);
        ws.header().statementBalance = Money::fromCents(960750);
        ws.CalcRecTotals();
    }

    QStringList entries()
    {
        QStringList out;
        for (const QSqlRecord& r : db().rows(QStringLiteral(
                 "SELECT [GL TRANS Number], [GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Description], "
                 "[GL TRANS Reference], [GL TRANS Source], [GL TRANS Amount] FROM [GL Transaction] ORDER BY [GL TRANS Number]")))
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(r.value(1).toString(), r.value(2).toString(), DbValue::toDate(r.value(3)).toString(Qt::ISODate),
                            r.value(4).toString(), r.value(5).toString(), r.value(6).toString(),
                            Money::fromVariant(r.value(7)).toPlainString(2));
        return out;
    }

    // March loaded with no item ticked: only the interest and charges, and the statement that agrees.
    void chargesOfMarch(BankRecWorksheet& ws)
    {
        statementOfMarch(ws);
        ws.LoadDetail(db());
        ws.header().interest = Money::fromCents(1250);
        ws.header().serviceCharge = Money::fromWhole(25);
        ws.CalcRecTotals();
        ws.header().statementBalance = ws.totals().bankBalance;
        ws.CalcRecTotals();
    }

    static QString outcomeText(const BankRec_Module::Outcome& o)
    {
        return o ? QStringLiteral("posted") : o.notices.list.isEmpty() ? QStringLiteral("refused") : o.notices.list[0].text;
    }

    QStringList reconciledWorld() { return world({"AR Payment Header", "AP Payment Header", "BANK Reconciliation Detail"}); }
};

TEST_P(BankReconciliationTest, TheListsHoldTheOpenItemsOfTheBankUpToTheCutoff)
{
    enterMonth();
    BankRecWorksheet ws;
    statementOfMarch(ws);
    const BankRecWorksheet::Notices n = ws.LoadDetail(db());
    EXPECT_FALSE(n.bankNotValid || n.noCredits || n.noDebits);
    QStringList credits, debits;
    for (const auto& r : ws.credits())
        credits << r.item.docNo + QLatin1Char(' ') + r.item.type;
    for (const auto& r : ws.debits())
        debits << r.item.docNo + QLatin1Char(' ') + r.item.type;
    // Not listed: the deposit after the cutoff, the other bank's, the opening receipt, the check cleared
    // before, the credit memo taken as credit and the void check.
    EXPECT_EQ(credits, (QStringList{"D0 Deposit", "D1 Deposit", "5001 Cash Receipt", "CM 7 Refund"}));
    EXPECT_EQ(debits, (QStringList{"W1 Withdrawal", "1001 Payment", "1002 Payment"}));
}

// A later statement, after every item of a side has been cleared: the side lists nothing, but the bank
// has had such items, so nothing is said; the figures take only the period's items.
TEST_P(BankReconciliationTest, ASideClearedBeforeTheStatementListsNothingAndIsNotToldEmpty)
{
    enterMonth();
    struct Case {
        const char* what;
        const char* clear;
        bool credits;
    };
    const Case cases[] = {
        {"credits",
         "UPDATE [AR Payment Header] SET [AR PAY Reconciled] = 1; UPDATE [AP Payment Header] SET [AP PAY Reconciled] = 1 "
         "WHERE [AP PAY Type] = 'Credit Memo'",
         true},
        {"debits", "UPDATE [AP Payment Header] SET [AP PAY Reconciled] = 1 WHERE COALESCE([AP PAY Type], '') <> 'Credit Memo'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transaction t(db());
        for (const QString& sql : QString::fromLatin1(c.clear).split(QStringLiteral("; ")))
            db().exec(sql);
        db().exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Cleared YN] = 1 WHERE [BANK TRANS Type] IN (?, ?)"),
                  c.credits ? QVariantList{BankTypes::Deposit, BankTypes::DepositSlip}
                            : QVariantList{BankTypes::Withdrawal, BankTypes::TransferFrom});
        BankRecWorksheet ws;
        ws.Start(db(), QStringLiteral("1010"), QDate(2024, 6, 30));
        ws.header().startDate = QDate(2024, 6, 1);
        const BankRecWorksheet::Notices n = ws.LoadDetail(db());
        EXPECT_FALSE(n.noCredits || n.noDebits);
        EXPECT_TRUE((c.credits ? ws.credits() : ws.debits()).isEmpty());
        EXPECT_FALSE((c.credits ? ws.debits() : ws.credits()).isEmpty());
        // Nothing is dated in June: the book figure is the ledger's balance.
        EXPECT_EQ(ws.totals().book, ws.totals().ledgerBalance);
    }
}

TEST_P(BankReconciliationTest, TheFiguresOfAMonthMatchAHandComputation)
{
    enterMonth();
    BankRecWorksheet ws;
    reconcileMarch(ws);
    const BankRecWorksheet::Totals& t = ws.totals();
    using M = Money;
    // Book: 10,000 less the period's credits (100 + 250 + 25 open, 500 after the cutoff) plus its debits
    // (30 + 40 + 200 open, 15 cleared before).
    EXPECT_EQ(t.book, M::fromWhole(9410));
    EXPECT_EQ(t.bankStart, M::fromWhole(9410));
    EXPECT_EQ(t.totalCredit, M::fromWhole(375));
    EXPECT_EQ(t.totalDebit, M::fromWhole(270));
    EXPECT_EQ(t.period, M::fromWhole(105));
    EXPECT_EQ(t.adjustedBook, M::fromCents(950250));
    EXPECT_EQ(t.endBook, M::fromCents(950250));
    EXPECT_EQ(t.creditsCleared, M::fromWhole(350));
    EXPECT_EQ(t.debitsCleared, M::fromWhole(70));
    EXPECT_EQ(t.creditOS, M::fromWhole(95)); // D0 from February and the refund
    EXPECT_EQ(t.debitOS, M::fromWhole(200)); // the payroll check
    EXPECT_EQ(t.bankBalance, M::fromCents(960750));
    ASSERT_TRUE(t.difference);
    EXPECT_TRUE(t.difference->isZero());
    EXPECT_TRUE(ws.Balanced());

    // A cent off keeps it from posting; toggling an item twice puts the sums back.
    ws.header().statementBalance = M::fromCents(960751);
    ws.CalcRecTotals();
    EXPECT_EQ(*ws.totals().difference, M::fromCents(1));
    EXPECT_FALSE(ws.Balanced());
    const int d0 = rowOf(ws.credits(), QStringLiteral("D0"));
    ws.ToggleCleared(false, d0);
    EXPECT_EQ(ws.totals().creditsCleared, M::fromWhole(420));
    ws.ToggleCleared(false, d0);
    EXPECT_EQ(ws.totals().creditsCleared, M::fromWhole(350));
}

// A deposit slip writes no ledger entry, so the book figures keep it in: the starting balance is the
// ledger's, and an honest statement reconciles once the slip is cleared. Also for a slip of receipts
// recorded to the bank itself (made before such slips were refused), whose receipts the slip ticked.
TEST_P(BankReconciliationTest, TheBookFiguresOfASlipFollowTheLedger)
{
    using M = Money;
    struct Case {
        const char* name;
        bool receiptsInTheBank;
    };
    for (const Case& c : {Case{"receipts recorded to the bank", true}, Case{"receipts from Undeposited Funds", false}}) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM [BANK Transaction]");
        db().exec("DELETE FROM [AR Payment Header]");
        const M slipAmount = M::fromCents(4781);
        M ledger = M::fromWhole(80000);
        if (c.receiptsInTheBank) {
            // The receipt's posting put its money in the bank; the slip then ticked it.
            const int r = receipt(QStringLiteral("C1"), QStringLiteral("5001"), QDate(2024, 3, 10), slipAmount);
            db().exec("UPDATE [AR Payment Header] SET [AR PAY Reconciled] = 1 WHERE [AR PAY ID] = ?", {r});
            ledger = M::fromCents(8004781);
        }
        bankItem(BankTypes::DepositSlip, QStringLiteral("DS1"), QDate(2024, 3, 11), slipAmount);
        setBalance(QStringLiteral("1010"), ledger);

        BankRecWorksheet ws;
        statementOfMarch(ws);
        ws.LoadDetail(db());
        EXPECT_EQ(ws.totals().book, M::fromWhole(80000));
        ASSERT_EQ(ws.credits().size(), 1);
        EXPECT_EQ(ws.totals().totalCredit, slipAmount);
        ws.header().statementBalance = M::fromCents(8004781);
        ws.ToggleCleared(false, 0);
        EXPECT_TRUE(ws.Balanced());
        EXPECT_EQ(ws.totals().endBook, M::fromCents(8004781));
    }
}

// A check received on 11/20 comes back on 12/05, after November was closed: its reversal is booked on
// 12/05 and listed beside the receipt as money out, so a statement starts from the ledger's balance
// (nothing before November) and reconciles with what the bank showed: the deposit and the returned item.
TEST_P(BankReconciliationTest, AReturnedCheckIsListedBesideItsReceiptAndTheStartIsTheLedgers)
{
    using M = Money;
    addAccount(QStringLiteral("1200"), QStringLiteral("Accounts Receivable"), QStringLiteral("Receivables"));
    setCompany(CompanySettings::Col::SalesARAcct, QStringLiteral("1200"));
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C1', 'Customer C1')"));
    struct Today {
        explicit Today(const QDate& d) { Clock::setToday(d); }
        ~Today() { Clock::setToday(std::nullopt); }
    } today(QDate(2024, 11, 20));
    Receipt r;
    r.customerId = QStringLiteral("C1");
    r.checkNo = QStringLiteral("5001");
    r.date = QDate(2024, 11, 20);
    r.amount = M::fromWhole(60);
    r.bankAccount = QStringLiteral("1010");
    CashReceipts::Save(db(), r);
    CashReceipts::RebuildTable(db(), r.customerId, r, r.date);
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), r.id));
    setPeriods(2024, {11});
    Clock::setToday(QDate(2024, 12, 5));
    ASSERT_TRUE(Receipt_Module::PostNSF(db(), r.id));
    ASSERT_EQ(balance(QStringLiteral("1010")), M());

    const auto listed = [](const QList<BankRecWorksheet::Row>& rows) {
        QStringList out;
        for (const BankRecWorksheet::Row& row : rows)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(row.item.docNo, row.item.date.toString(Qt::ISODate), row.item.description, row.item.type,
                            row.item.amount.toCurrencyString());
        return out;
    };
    const QStringList receipt{QStringLiteral("5001 2024-11-20 C1 Cash Receipt $60.00")};
    const QStringList reversal{QStringLiteral("5001 2024-12-05 C1 NSF Check $60.00")};

    // November's statement shows the deposit alone; the reversal, after its cutoff, is kept out of the start.
    BankRecWorksheet november;
    november.Start(db(), QStringLiteral("1010"), QDate(2024, 11, 30));
    november.header().startDate = QDate(2024, 11, 1);
    november.LoadDetail(db());
    EXPECT_EQ(november.totals().book, M());
    EXPECT_EQ(listed(november.credits()), receipt);
    EXPECT_EQ(listed(november.debits()), QStringList());
    ASSERT_TRUE(november.ToggleCleared(false, 0));
    november.header().statementBalance = M::fromWhole(60);
    november.CalcRecTotals();
    EXPECT_TRUE(november.Balanced());

    // A statement over both: the deposit and the returned item clear, and it ends where the ledger is.
    BankRecWorksheet both;
    both.Start(db(), QStringLiteral("1010"), Clock::today());
    both.LoadDetail(db());
    EXPECT_EQ(both.totals().book, M());
    EXPECT_EQ(both.totals().bankStart, M());
    EXPECT_EQ(listed(both.credits()), receipt);
    EXPECT_EQ(listed(both.debits()), reversal);
    both.header().statementBalance = M();
    both.CalcRecTotals();
    // The same statement read at another workstation, where only the returned item is ticked.
    BankRecWorksheet there = both;
    ASSERT_TRUE(there.ToggleCleared(true, 0));
    there.header().statementBalance = there.totals().bankBalance;
    there.CalcRecTotals();
    ASSERT_TRUE(there.Balanced());
    ASSERT_TRUE(both.ToggleCleared(false, 0));
    ASSERT_TRUE(both.ToggleCleared(true, 0));
    EXPECT_TRUE(both.Balanced());
    EXPECT_EQ(both.totals().endBook, M());
    ASSERT_TRUE(BankRec_Module::Post(db(), both));
    EXPECT_TRUE(flag(QStringLiteral("AR Payment Header"), QStringLiteral("AR PAY Reconciled"), QStringLiteral("AR PAY ID"), r.id));
    EXPECT_EQ(count(QStringLiteral("BANK Reconciliation Detail")), 2);

    // Both cleared, neither is listed again, and the returned item is not cleared twice.
    BankRecWorksheet next;
    next.Start(db(), QStringLiteral("1010"), Clock::today());
    next.LoadDetail(db());
    EXPECT_TRUE(next.credits().isEmpty());
    EXPECT_TRUE(next.debits().isEmpty());
    EXPECT_EQ(next.totals().book, M());
    const BankRec_Module::Outcome again = BankRec_Module::Post(db(), there);
    EXPECT_FALSE(again);
    ASSERT_FALSE(again.notices.list.isEmpty());
    EXPECT_EQ(again.notices.list[0].text.toStdString(),
              "Item 5001 has been cleared meanwhile by a reconciliation posted at another workstation. Nothing was posted; start "
              "the reconciliation again.");
    EXPECT_EQ(count(QStringLiteral("BANK Reconciliation Detail")), 2);
}

TEST_P(BankReconciliationTest, APayrollItemOfTheBankIsListedButCountsNowhere)
{
    bankItem(QStringLiteral("Payroll"), QStringLiteral("P9"), QDate(2024, 3, 9), Money::fromWhole(80));
    BankRecWorksheet ws;
    statementOfMarch(ws);
    const BankRecWorksheet::Notices n = ws.LoadDetail(db());
    EXPECT_TRUE(n.noCredits);
    EXPECT_FALSE(n.noDebits);
    ASSERT_EQ(ws.debits().size(), 1);
    ws.ToggleCleared(true, 0);
    EXPECT_TRUE(ws.totals().book.isZero());
    EXPECT_TRUE(ws.totals().totalDebit.isZero());
    EXPECT_TRUE(ws.totals().debitsCleared.isZero());
    EXPECT_TRUE(ws.totals().debitOS.isZero());
}

TEST_P(BankReconciliationTest, ABankOutsideTheChartAndAnEmptyStatementAreTold)
{
    BankRecWorksheet ws;
    ws.Start(db(), QStringLiteral("9999"), QDate(2024, 3, 31));
    EXPECT_EQ(ws.header().startDate, QDate(2024, 3, 1));
    EXPECT_EQ(ws.header().interestAcct, "4100");
    EXPECT_EQ(ws.header().serviceAcct, "6100");
    const BankRecWorksheet::Notices n = ws.LoadDetail(db());
    EXPECT_TRUE(n.bankNotValid && n.noCredits && n.noDebits);
    ws.CalcRecTotals();
    EXPECT_FALSE(ws.totals().difference); // no statement balance typed
    EXPECT_FALSE(ws.Balanced());

    // An empty bank box takes the first cash account; a company without the settings gives "0".
    setCompany(CompanySettings::Col::BankInterestEarnedAcct, QVariant());
    ws.Start(db(), QString(), QDate(2024, 3, 31));
    EXPECT_EQ(ws.header().bank, "1010");
    EXPECT_EQ(ws.header().interestAcct, "0");
}

TEST_P(BankReconciliationTest, PostingMarksTheClearedRowsAndBooksInterestAndCharges)
{
    enterMonth();
    Entry e; // an earlier entry of the ledger: 1
    e.extNo = QStringLiteral("PRIOR");
    e.bank1 = QStringLiteral("1020");
    ASSERT_TRUE(Bank_Module::PostDeposit(db(), addTransaction(e)));
    setBalance(QStringLiteral("1010"), Money::fromWhole(10000));
    BankRecWorksheet ws;
    reconcileMarch(ws);
    ASSERT_TRUE(ws.Balanced());
    {
        MessageScript script;
        ASSERT_TRUE(BankRec_Module::PostReconciliation(db(), ws));
    }
    EXPECT_TRUE(flag("BANK Transaction", "BANK TRANS Cleared YN", "BANK TRANS ID", m.d1));
    EXPECT_TRUE(flag("BANK Transaction", "BANK TRANS Cleared YN", "BANK TRANS ID", m.w1));
    EXPECT_TRUE(flag("AR Payment Header", "AR PAY Reconciled", "AR PAY ID", m.r1));
    EXPECT_TRUE(flag("AP Payment Header", "AP PAY Reconciled", "AP PAY ID", m.p1));
    for (int open : {m.d0, m.d2, m.otherBank})
        EXPECT_FALSE(flag("BANK Transaction", "BANK TRANS Cleared YN", "BANK TRANS ID", open));
    for (int open : {m.payroll, m.refund})
        EXPECT_FALSE(flag("AP Payment Header", "AP PAY Reconciled", "AP PAY ID", open));
    EXPECT_EQ(count("BANK Reconciliation Detail"), 4);

    EXPECT_EQ(entries().mid(1), (QStringList{"BANK REC 2|BANK|2024-03-31|Interest Earned|4100|Bank Reconciliation|12.50",
                                             "BANK REC 3|BANK|2024-03-31|Service Charge|6100|Bank Reconciliation|25.00"}));
    EXPECT_EQ(ledgerLines().mid(2), (QStringList{"1010 12.50 0.00", "4100 0.00 12.50", "6100 25.00 0.00", "1010 0.00 25.00"}));
    EXPECT_EQ(balance("1010"), Money::fromCents(998750));
    EXPECT_EQ(balance("4100"), Money::fromCents(-1250));
    EXPECT_EQ(balance("6100"), Money::fromWhole(25));

    // The next worksheet no longer lists what cleared.
    BankRecWorksheet next;
    statementOfMarch(next);
    next.LoadDetail(db());
    EXPECT_EQ(rowOf(next.credits(), QStringLiteral("D1")), -1);
    EXPECT_EQ(rowOf(next.debits(), QStringLiteral("1001")), -1);
    EXPECT_NE(rowOf(next.debits(), QStringLiteral("1002")), -1);
}

TEST_P(BankReconciliationTest, AnEmptyLedgerGivesEntryZeroAndAZeroAmountNoEntry)
{
    BankRecWorksheet ws;
    statementOfMarch(ws);
    ws.LoadDetail(db());
    ws.header().serviceCharge = Money::fromWhole(25);
    ws.header().statementBalance = Money::fromWhole(-25);
    ws.CalcRecTotals();
    ASSERT_TRUE(ws.Balanced());
    MessageScript script;
    ASSERT_TRUE(BankRec_Module::PostReconciliation(db(), ws));
    EXPECT_EQ(entries(), (QStringList{"BANK REC 0|BANK|2024-03-31|Service Charge|6100|Bank Reconciliation|25.00"}));
    EXPECT_EQ(ledgerLines(), (QStringList{"6100 25.00 0.00", "1010 0.00 25.00"}));
}

TEST_P(BankReconciliationTest, ARefusedPostingChangesNothing)
{
    enterMonth();
    BankRecWorksheet ws;
    reconcileMarch(ws);
    const QStringList before = reconciledWorld();
    {
        // A closed period.
        setPeriods(2024, {3});
        MessageScript script;
        script.expect(LedgerMessages::kClosedPeriod, "Post Invoice Error");
        EXPECT_FALSE(BankRec_Module::PostReconciliation(db(), ws));
    }
    setPeriods(2024);
    {
        // The service-charge account is not in the chart: the interest entry goes back too.
        ws.header().serviceAcct = QStringLiteral("7777");
        MessageScript script;
        script.expect("Account \"7777\" is not in the chart of accounts.", "Error", Messages::Icon::Critical, Messages::Buttons::Ok);
        script.expect("An error occurred posting to the GL!", "Error");
        EXPECT_FALSE(BankRec_Module::PostReconciliation(db(), ws));
    }
    ws.header().serviceAcct = QStringLiteral("6100");
    {
        ws.header().statementBalance = Money::fromCents(960749);
        ws.CalcRecTotals();
        MessageScript script;
        script.expect("Cannot post with difference not equal to zero!", "Error");
        EXPECT_FALSE(BankRec_Module::PostReconciliation(db(), ws));
    }
    EXPECT_EQ(reconciledWorld(), before);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A failure at any write leaves nothing behind and says why: a failure of the surroundings in the
// program's words (nothing was posted, what was typed stays), any other with the database's words.
TEST_P(BankReconciliationTest, AFailureAtAnyWriteLeavesNothingBehindAndSaysWhy)
{
    enterMonth();
    BankRecWorksheet ws;
    reconcileMarch(ws);
    const QStringList before = reconciledWorld();
    const DbError full = DbError::withDetail(DbError::Kind::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull),
                                             QStringLiteral("database or disk is full"));
    const DbError refused(DbError::Kind::Other, QStringLiteral("the provider's own words"));
    const std::pair<DbError, QString> failures[] = {
        {full, QStringLiteral("The disk that holds the company is full. Nothing was posted; what you typed is still here. "
                              "Free some space on the disk and try again.")},
        {refused, QStringLiteral("The posting failed and nothing was written:\nthe provider's own words")},
    };
    for (const auto& [failure, told] : failures) {
        for (int n : {1, 2, 3}) {
            SCOPED_TRACE(n);
            FaultSeam::failAt(BankRec_Module::kFaultPoint, n, failure);
            const int logged = count("Error Log");
            MessageScript script;
            script.expect(told, QStringLiteral("Error"));
            EXPECT_FALSE(BankRec_Module::PostReconciliation(db(), ws));
            script.verify();
            EXPECT_EQ(count("Error Log"), logged + 1);
            EXPECT_EQ(db().transactionDepth(), 0);
            EXPECT_EQ(reconciledWorld(), before);
        }
    }
    FaultSeam::disarm();
    MessageScript script;
    EXPECT_TRUE(BankRec_Module::PostReconciliation(db(), ws));
    EXPECT_EQ(count("BANK Reconciliation Detail"), 4);
}

// The same statement reconciled at two workstations: the second finds its items cleared and posts
// nothing, neither the marks nor the interest and charges again.
TEST_P(BankReconciliationTest, AStatementPostedAtAnotherWorkstationIsRefused)
{
    enterMonth();
    BankRecWorksheet here, there;
    reconcileMarch(here);
    reconcileMarch(there);
    auto other = company_->openSecondConnection();
    ASSERT_TRUE(BankRec_Module::Post(db(), here));
    const QStringList after = reconciledWorld();

    const BankRec_Module::Outcome again = BankRec_Module::Post(*other, there);
    EXPECT_FALSE(again);
    ASSERT_EQ(again.notices.list.size(), 1);
    EXPECT_EQ(again.notices.list[0].text, QStringLiteral("Item D1 has been cleared meanwhile by a reconciliation posted at another "
                                                         "workstation. Nothing was posted; start the reconciliation again."));
    EXPECT_EQ(again.notices.list[0].title, "Error");
    EXPECT_EQ(reconciledWorld(), after);
    EXPECT_EQ(count("GL Transaction"), 2);
    EXPECT_EQ(other->transactionDepth(), 0);
}

// While the first posting is still open, the second waits for its items and is then refused. (On SQLite
// the write lock keeps the two apart already.)
TEST_P(BankReconciliationTest, ASecondPostingWaitsForTheFirstAndIsRefused)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    enterMonth();
    BankRecWorksheet here, there;
    reconcileMarch(here);
    reconcileMarch(there);
    auto first = company_->openSecondConnection();
    Transaction open(*first);
    ASSERT_TRUE(BankRec_Module::Post(*first, here));
    BankRec_Module::Outcome second;
    std::thread other([&] {
        auto d = company_->openSecondConnection();
        second = BankRec_Module::Post(*d, there);
    });
    // Until the second posting waits on a row the first holds.
    while (db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                      "AND wait_event_type = 'Lock'"))
               .toInt()
           == 0)
        std::this_thread::yield();
    open.commit();
    other.join();
    EXPECT_FALSE(second);
    EXPECT_EQ(count("GL Transaction"), 2);
    EXPECT_EQ(count("BANK Reconciliation Detail"), 4);
    EXPECT_EQ(balance("1010"), Money::fromCents(998750));
}

// A worksheet read before something else was booked to the bank is read again when posted: a withdrawal of
// the period is refused until the worksheet is read again; the charges of the same statement, booked at
// another workstation, leave it out of step and it posts nothing.
TEST_P(BankReconciliationTest, APostingRefusesFiguresChangedSinceTheWorksheetWasRead)
{
    enterMonth();
    auto other = company_->openSecondConnection();
    BankRecWorksheet first;
    chargesOfMarch(first);
    Entry e;
    e.type = BankTypes::Withdrawal;
    e.extNo = QStringLiteral("W3");
    e.date = QDate(2024, 3, 28);
    ASSERT_TRUE(Bank_Module::Post(*other, BankTypes::Kind::Withdrawal, addTransaction(e)));
    ASSERT_TRUE(first.Balanced()); // the withdrawal leaves the figures agreeing, but the list did not show it
    const QStringList untouched = reconciledWorld();
    EXPECT_EQ(outcomeText(BankRec_Module::Post(db(), first)).toStdString(),
              "The ledger balance of bank 1010 has changed since this reconciliation was started, and its figures no longer agree "
              "with the statement. Nothing was posted; start the reconciliation again.");
    EXPECT_EQ(reconciledWorld(), untouched);
    // Read again (Recalc), the worksheet lists the withdrawal and posts.
    first.Reload(db());
    EXPECT_EQ(std::count_if(first.debits().begin(), first.debits().end(),
                            [](const BankRecWorksheet::Row& r) { return r.item.docNo == "W3"; }),
              1);
    EXPECT_EQ(outcomeText(BankRec_Module::Post(db(), first)).toStdString(), "posted");
    EXPECT_EQ(count("GL Transaction"), 3);

    BankRecWorksheet here, there;
    chargesOfMarch(here);
    chargesOfMarch(there);
    ASSERT_TRUE(there.Balanced());
    ASSERT_TRUE(BankRec_Module::Post(*other, here));
    const QStringList before = reconciledWorld();
    EXPECT_EQ(outcomeText(BankRec_Module::Post(db(), there)).toStdString(),
              "The ledger balance of bank 1010 has changed since this reconciliation was started, and its figures no longer agree "
              "with the statement. Nothing was posted; start the reconciliation again.");
    EXPECT_EQ(reconciledWorld(), before);
    EXPECT_EQ(count("GL Transaction"), 5);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Two workstations post the same interest and charges at once: the second waits for the first, finds
// the bank's ledger balance moved and books nothing a second time.
TEST_P(BankReconciliationTest, ChargesPostedAtTwoWorkstationsAtOnceAreBookedOnce)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    enterMonth();
    BankRecWorksheet here, there;
    chargesOfMarch(here);
    chargesOfMarch(there);
    const QString second = raceWithOpenWork([&](Database& d) { ASSERT_TRUE(BankRec_Module::Post(d, here)); },
                                            [&](Database& d) { return outcomeText(BankRec_Module::Post(d, there)); });
    EXPECT_EQ(second.toStdString(), "The ledger balance of bank 1010 has changed since this reconciliation was started, and its "
                                    "figures no longer agree with the statement. Nothing was posted; start the reconciliation again.");
    EXPECT_EQ(count("GL Transaction"), 2);
    EXPECT_EQ(balance("1010"), Money::fromCents(998750));
}

TORVIK_ON_EVERY_BACKEND(BankReconciliationTest);

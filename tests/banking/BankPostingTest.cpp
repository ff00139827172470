// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankFixture.h"

#include "banking/BankPostingShown.h"
#include "banking/engine/BankAccounts.h"
#include "companydata/SessionValues.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"

#include <functional>

// Runs the bank postings, deletions and number checks against a real database, once for each
// backend. The PostDeposit, PostWithdrawal and PostTransfer calls say their messages, which a
// MessageScript expects; Bank_Module::Post hands them back in its Outcome, where a test can read
// them directly. Tests of two workstations need PostgreSQL and leave out that part elsewhere.
class BankPostingTest : public BankTest {
protected:
    // Returns the one ledger header; callers read its fields by position, so the order of the
    // SELECT list must stay as it is. The size is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value. With no rows, value(0) gives an empty record
    // instead of reading past the end.
    QSqlRecord header()
    {
        const QList<QSqlRecord> rows = db().rows(QStringLiteral(
            "SELECT [GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], [GL TRANS Description], "
            "[GL TRANS Source], [GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS System Generated] FROM [GL Transaction]"));
        EXPECT_EQ(rows.size(), 1);
        return rows.value(0);
    }
};

TEST_P(BankPostingTest, ADepositDebitsTheBankAndCreditsTheOffsetAccount)
{
    // An Entry left as it is: a deposit of 100 to bank 1010 against 4900, number 7121524, which
    // becomes document "MDEP 7121524".
    const int id = addTransaction({});
    ASSERT_TRUE(Bank_Module::PostDeposit(db(), id));

    const QSqlRecord h = header();
    EXPECT_EQ(h.value(0).toString(), "MDEP 7121524");
    EXPECT_EQ(h.value(1).toString(), "Misc Deposit");
    EXPECT_EQ(DbValue::toDate(h.value(2)), QDate(2024, 3, 15));
    // The transaction's reference fills both the reference and the description of the header. The
    // transfer test below shows what the description becomes when the reference is blank.
    EXPECT_EQ(h.value(3).toString(), "Interest refund");
    EXPECT_EQ(h.value(4).toString(), "Interest refund");
    EXPECT_EQ(h.value(5).toString(), "MDEP 7121524");
    EXPECT_EQ(Money::fromVariant(h.value(6)), Money::fromWhole(100));
    EXPECT_EQ(h.value(7).toInt(), 1);
    EXPECT_EQ(h.value(8).toInt(), 1);
    EXPECT_EQ(ledgerLines(), (QStringList{"1010 100.00 0.00", "4900 0.00 100.00"}));
    // The posting updates the stored balances as well as writing lines, so both are checked. The
    // credit of 100 shows as -100 on the offset account.
    EXPECT_EQ(balance("1010"), Money::fromWhole(100));
    EXPECT_EQ(balance("4900"), Money::fromWhole(-100));
    // The date is in March and the periods are monthly, so the amount goes into period 3, with the
    // same sign as the balance.
    EXPECT_EQ(periodAmount("1010", 3), Money::fromWhole(100));
    EXPECT_EQ(periodAmount("4900", 3), Money::fromWhole(-100));
    EXPECT_TRUE(posted(id));
}

TEST_P(BankPostingTest, AWithdrawalCreditsTheBankAndDebitsTheOffsetAccount)
{
    Entry e;
    e.type = BankTypes::Withdrawal;
    // 12345 cents is 123.45; an amount with cents would show up rounding to whole units in the
    // lines or the balances.
    e.amount = Money::fromCents(12345);
    const int id = addTransaction(e);
    ASSERT_TRUE(Bank_Module::PostWithdrawal(db(), id));

    const QSqlRecord h = header();
    EXPECT_EQ(h.value(0).toString(), "WDRL 7121524");
    EXPECT_EQ(h.value(1).toString(), "Withdrawal");
    // The bank's line still comes first, as in a deposit; just the debit and credit sides have
    // changed places.
    EXPECT_EQ(ledgerLines(), (QStringList{"1010 0.00 123.45", "4900 123.45 0.00"}));
    EXPECT_EQ(balance("1010"), Money::fromCents(-12345));
    EXPECT_EQ(balance("4900"), Money::fromCents(12345));
    EXPECT_TRUE(posted(id));
}

TEST_P(BankPostingTest, ATransferMovesTheMoneyAndWritesTheReceivingBanksCounterRecord)
{
    Entry e;
    e.type = BankTypes::TransferFrom;
    e.extNo = QStringLiteral("9");
    e.amount = Money::fromWhole(50);
    e.bank2 = QStringLiteral("1020");
    // Two spaces, not an empty or null text: a reference of blanks must count as no reference.
    e.reference = QStringLiteral("  ");
    // The copy is taken after the accounts and amount are set, so it differs from the transfer
    // just in its number and type.
    Entry taken = e;
    taken.extNo = QStringLiteral("9-1"); // an earlier counter-record holds the first number
    taken.type = BankTypes::TransferTo;
    addTransaction(taken);
    const int id = addTransaction(e);
    ASSERT_TRUE(Bank_Module::PostTransfer(db(), id));

    const QSqlRecord h = header();
    EXPECT_EQ(h.value(0).toString(), "TRFR 9");
    EXPECT_EQ(h.value(1).toString(), "Transfer");
    EXPECT_EQ(h.value(4).toString(), "TRFR 9"); // a blank reference: the document number describes it
    // The receiving bank 1020 is debited first, then the sending bank 1010 is credited.
    EXPECT_EQ(ledgerLines(), (QStringList{"1020 50.00 0.00", "1010 0.00 50.00"}));
    EXPECT_EQ(balance("1020"), Money::fromWhole(50));
    EXPECT_EQ(balance("1010"), Money::fromWhole(-50));
    EXPECT_TRUE(posted(id));

    // The counter-record's number is the transfer's number with a suffix. As "9-1" is taken, the
    // posting must go on to "9-2"; finding a row under that number proves it did.
    const QList<QSqlRecord> counter = db().rows(
        QStringLiteral("SELECT [BANK TRANS Type], [BANK TRANS Posted YN], [BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2], "
                       "[BANK TRANS Amount], [BANK TRANS Date] FROM [BANK Transaction] WHERE [BANK TRANS Ext Document No] = '9-2'"));
    ASSERT_EQ(counter.size(), 1);
    EXPECT_EQ(counter[0].value(0).toString(), "Transfer To");
    EXPECT_EQ(counter[0].value(1).toInt(), 1);
    // The counter-record is seen from the receiving bank, so the two accounts are swapped: 1020
    // comes first and 1010 second. It is already marked posted, since the transfer's own entry
    // covers both banks.
    EXPECT_EQ(counter[0].value(2).toString(), "1020");
    EXPECT_EQ(counter[0].value(3).toString(), "1010");
    EXPECT_EQ(Money::fromVariant(counter[0].value(4)), Money::fromWhole(50));
    EXPECT_EQ(DbValue::toDate(counter[0].value(5)), QDate(2024, 3, 15));
    // The posting also leaves the counter-record's number in this global.
    EXPECT_EQ(gNewDocNumber, "9-2");
    // The earlier "9-1", the transfer itself and the new "9-2".
    EXPECT_EQ(count("BANK Transaction"), 3);
}

TEST_P(BankPostingTest, ABeginningBalanceDepositIsMarkedPostedWithoutALedgerEntry)
{
    Entry e;
    e.begBalance = true;
    const int deposit = addTransaction(e);
    // The posting succeeds and marks the row, although it writes no ledger header.
    ASSERT_TRUE(Bank_Module::PostDeposit(db(), deposit));
    EXPECT_TRUE(posted(deposit));
    EXPECT_EQ(count("GL Transaction"), 0);

    // The same Entry is used again, so the withdrawal still carries the beginning balance flag.
    e.type = BankTypes::Withdrawal; // only a deposit is spared its entry
    const int withdrawal = addTransaction(e);
    ASSERT_TRUE(Bank_Module::PostWithdrawal(db(), withdrawal));
    // The deposit wrote no entry, so both lines must come from the withdrawal.
    EXPECT_EQ(count("GL Transaction Detail"), 2);
}

TEST_P(BankPostingTest, PostingByTodayDatesTheEntryTodayAndTestsTodaysPeriod)
{
    const QDate today = QDate::currentDate();
    // A month that is not the current one: February if today is in January, otherwise January.
    // Closing it leaves today's period open.
    const int other = today.month() == 1 ? 2 : 1;
    // The periods are moved to the current year, as today's date would not fall in those of 2024.
    setPeriods(today.year(), {other});
    setCompany(CompanySettings::Col::GLPostByDate, 1);
    Entry e;
    e.date = QDate(today.year(), other, 10); // in a closed period
    const int id = addTransaction(e);
    // The transaction's own date is in the closed month, so this succeeds because the period of
    // today is the one tested.
    ASSERT_TRUE(Bank_Module::PostDeposit(db(), id));
    EXPECT_EQ(DbValue::toDate(header().value(2)), today);
    EXPECT_EQ(periodAmount("1010", today.month()), Money::fromWhole(100));

    // With the setting back at 0, a transaction of the same date must now be refused, which shows
    // that the closed period was real and that the setting alone made the difference.
    setCompany(CompanySettings::Col::GLPostByDate, 0);
    e.extNo = QStringLiteral("2");
    const int byDate = addTransaction(e);
    MessageScript script;
    script.expect(LedgerMessages::kClosedPeriod, "Post Invoice Error");
    EXPECT_FALSE(Bank_Module::PostDeposit(db(), byDate));
    EXPECT_FALSE(posted(byDate));
}

// Every refusal is said, writes nothing and leaves the row unposted.
TEST_P(BankPostingTest, AnUnpostableTransactionIsRefusedWithNothingWritten)
{
    // This general message follows the more exact one about the ledger line, so those cases expect
    // two messages in this order.
    const QString glFailure = QStringLiteral("An error occurred posting the transaction to the GL!");
    struct Case {
        const char* name;
        // Applied to the Entry before it is stored. The closed period case leaves the Entry alone
        // and changes the company's periods instead.
        std::function<void(Entry&)> change;
        QStringList texts; // the messages, each with its title after a '|'
    } cases[] = {
        {"closed period", [this](Entry&) { setPeriods(2024, {3}); }, {LedgerMessages::kClosedPeriod + "|Post Invoice Error"}},
        {"offset account not in the chart",
         [](Entry& e) { e.bank2 = "9999"; },
         {"Account \"9999\" is not in the chart of accounts.|Error", glFailure + "|Error"}},
        {"bank account a heading",
         [](Entry& e) { e.bank1 = "1000"; },
         {"Account \"1000\" is a heading (Report Title) and takes no postings.|Error", glFailure + "|Error"}},
        {"bank account empty", [](Entry& e) { e.bank1.clear(); }, {"A ledger line has no account.|Error", glFailure + "|Error"}},
        {"type of another kind",
         [](Entry& e) { e.type = BankTypes::DepositSlip; },
         {"Bank transaction 7121524 is of type \"Deposit Slip\" and cannot be posted as \"Deposit\".|Error"}},
        {"no date", [](Entry& e) { e.date = QDate(); }, {LedgerMessages::kBadDate + "|Error"}},
    };
    // Each case puts one thing wrong with an otherwise good deposit, so the message must come from
    // that one thing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens all periods again. Without this, the closed period 3 of the first case would carry
        // over and the later cases would meet its message instead of their own.
        setPeriods(2024);
        Entry e;
        c.change(e);
        const int id = addTransaction(e);
        // Taken after the transaction is stored, so the comparison covers that row too and shows
        // what the posting alone changed.
        const QStringList before = world();
        {
            // The script lives just for this block, so each case has its own list of expected
            // messages.
            MessageScript script;
            // Splits "text|title" at the first '|': the part before it is the message and the rest
            // is the title. A message text that held a '|' itself would be cut short.
            for (const QString& t : c.texts)
                script.expect(t.section('|', 0, 0), t.section('|', 1));
            EXPECT_FALSE(Bank_Module::PostDeposit(db(), id));
        }
        EXPECT_EQ(world(), before);
        EXPECT_FALSE(posted(id));
        // Clears the row so that the next case starts with an empty table; the refusal left
        // nothing else to clear.
        db().exec(QStringLiteral("DELETE FROM [BANK Transaction]"));
    }
}

// A transaction of no amount, or of a negative one, is refused for every kind: no header without lines,
// no sides flipped behind the user's back.
TEST_P(BankPostingTest, AZeroOrNegativeAmountIsRefusedWithNothingWritten)
{
    using K = BankTypes::Kind;
    // Zero and negative amounts have separate messages, and each is tried under the three kinds.
    // The smallest negative, -1 cent, is among them, so the limit lies exactly at zero. The texts
    // name 7121524, the number Entry gives by default.
    const struct {
        K kind;
        QString type;
        Money amount;
        QString text;
    } cases[] = {
        {K::Deposit, BankTypes::Deposit, Money(), "Bank transaction 7121524 has no amount. Enter its amount before posting it."},
        {K::Withdrawal, BankTypes::Withdrawal, Money(), "Bank transaction 7121524 has no amount. Enter its amount before posting it."},
        {K::Transfer, BankTypes::TransferFrom, Money(), "Bank transaction 7121524 has no amount. Enter its amount before posting it."},
        {K::Deposit, BankTypes::Deposit, Money::fromCents(-1),
         "The amount of bank transaction 7121524 is negative. Enter it as a positive amount, under the kind of transaction "
         "that moves the money the way you mean."},
        {K::Withdrawal, BankTypes::Withdrawal, Money::fromWhole(-40),
         "The amount of bank transaction 7121524 is negative. Enter it as a positive amount, under the kind of transaction "
         "that moves the money the way you mean."},
        {K::Transfer, BankTypes::TransferFrom, Money::fromWhole(-40),
         "The amount of bank transaction 7121524 is negative. Enter it as a positive amount, under the kind of transaction "
         "that moves the money the way you mean."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.amount.toPlainString(2).toStdString());
        Entry e;
        e.type = c.type;
        e.amount = c.amount;
        // A transfer goes to a second bank, and the default 4900 is not one. With 1020 the amount
        // is the one thing wrong with the row.
        if (c.kind == K::Transfer)
            e.bank2 = QStringLiteral("1020");
        const int id = addTransaction(e);
        const QStringList before = world();
        // Post returns its messages in the Outcome, so no MessageScript is needed here. The
        // Outcome itself tests as true or false for posted or refused.
        const Bank_Module::Outcome out = Bank_Module::Post(db(), c.kind, id);
        EXPECT_FALSE(out);
        // ASSERT rather than EXPECT, because the next lines read list[0] and an empty list has
        // none.
        ASSERT_EQ(out.notices.list.size(), 1);
        EXPECT_EQ(out.notices.list[0].text, c.text);
        EXPECT_EQ(out.notices.list[0].title, "Error");
        EXPECT_EQ(world(), before);
        EXPECT_FALSE(posted(id));
        db().exec(QStringLiteral("DELETE FROM [BANK Transaction]"));
    }

    // A beginning balance gets no ledger entry, so its amount is its own affair.
    Entry opening;
    opening.begBalance = true;
    // The same sign that was refused above is accepted here, because the beginning balance flag is
    // set on a deposit.
    opening.amount = Money::fromWhole(-15);
    const int id = addTransaction(opening);
    EXPECT_TRUE(Bank_Module::Post(db(), K::Deposit, id));
    EXPECT_EQ(count("GL Transaction"), 0);
}

TEST_P(BankPostingTest, APostedTransactionIsNotPostedTwice)
{
    const int id = addTransaction({});
    ASSERT_TRUE(Bank_Module::PostDeposit(db(), id));
    // Taken after the first posting, so a second one that added to the balances (200 instead of
    // 100) or wrote more lines would show.
    const QStringList before = world();
    MessageScript script;
    script.expect("Duplicate Posting is not allowed", "Error");
    EXPECT_FALSE(Bank_Module::PostDeposit(db(), id));
    EXPECT_EQ(world(), before);
}

// A database failure at any write undoes every earlier one, is logged, and the transfer then posts.
TEST_P(BankPostingTest, AFailureAtAnyWriteOfATransferLeavesNothingBehind)
{
    Entry e;
    e.type = BankTypes::TransferFrom;
    e.bank2 = QStringLiteral("1020");
    const int id = addTransaction(e);
    const QStringList before = world();
    // A transfer passes the fault point at least three times. Round n lets the earlier passes
    // through and fails at the nth, so rounds 2 and 3 have earlier work to undo.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Armed again in each round, with the count of passes to fail at.
        FaultSeam::failAt(Bank_Module::kFaultPoint, n);
        const int logged = count("Error Log");
        MessageScript script; // logged silently: the window says "Transaction NOT Posted."
        EXPECT_FALSE(Bank_Module::PostTransfer(db(), id));
        EXPECT_EQ(world(), before);
        // The log entry must outlive the undoing of the posting, or the failure would leave no
        // trace. world() does not read this table, so it is counted separately.
        EXPECT_EQ(count("Error Log"), logged + 1);
        // A transaction left open here would take in the next round's work and hide whether that
        // round cleaned up after itself.
        EXPECT_EQ(db().transactionDepth(), 0);
    }
    // The seam is switched off before the posting that is meant to succeed.
    FaultSeam::disarm();
    EXPECT_TRUE(Bank_Module::PostTransfer(db(), id));
    // The transfer and its counter-record. Three failed attempts came before, so a leftover from
    // one of them would raise the count.
    EXPECT_EQ(count("BANK Transaction"), 2);
    EXPECT_EQ(count("GL Transaction Detail"), 2);
}

// Inside a caller's transaction the posting is part of it: the caller's rollback takes it all back.
TEST_P(BankPostingTest, APostingInsideTheCallersTransactionGoesWithIt)
{
    Entry e;
    e.type = BankTypes::TransferFrom;
    e.bank2 = QStringLiteral("1020");
    const int id = addTransaction(e);
    const QStringList before = world();
    {
        // Opened before the posting, which therefore runs nested inside it and must not make its
        // work final by itself.
        Transaction tx(db());
        ASSERT_TRUE(Bank_Module::PostTransfer(db(), id));
        // The connection sees its own uncommitted rows, so this proves the posting did write
        // before the rollback removes it.
        EXPECT_EQ(count("BANK Transaction"), 2);
        tx.rollback();
    }
    EXPECT_EQ(world(), before);
}

// A delete reads the stored row: an unposted transaction goes, a posted one stays with its entry.
TEST_P(BankPostingTest, ADeleteTakesAnUnpostedTransactionAndRefusesAPostedOne)
{
    // Both rows have the same number and differ in their id alone, so deleting by number instead
    // of id would hit the wrong one.
    const int open = addTransaction({});
    const int done = addTransaction({});
    ASSERT_TRUE(Bank_Module::PostDeposit(db(), done));
    const QStringList before = world();
    // A refusal comes back as text and a successful deletion as no value. value_or turns the
    // latter into "deleted", so a wrong deletion reads clearly in the test output.
    EXPECT_EQ(Bank_Module::DeleteTransaction(db(), done).value_or(QStringLiteral("deleted")).toStdString(),
              "This transaction has been posted: it stays with its ledger entry and cannot be deleted.");
    EXPECT_EQ(world(), before);
    EXPECT_EQ(Bank_Module::DeleteTransaction(db(), open), std::nullopt);
    EXPECT_EQ(count("BANK Transaction"), 1);
    EXPECT_TRUE(posted(done));
}

// A workstation deletes the transaction while another posts it: the delete waits for the posting and is
// refused, so the ledger entry keeps its bank transaction.
TEST_P(BankPostingTest, ADeleteWhileAnotherWorkstationPostsWaitsAndIsRefused)
{
    // The race needs two connections working at once on one server.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const int id = addTransaction({});
    // The first function's work is still open when the second starts, and the result is what the
    // second returns. Both must use the Database they are handed, not db(), since each stands for
    // its own workstation.
    const QString outcome = raceWithOpenWork([id](Database& d) { ASSERT_TRUE(Bank_Module::Post(d, BankTypes::Kind::Deposit, id)); },
                                             [id](Database& d) {
                                                 return Bank_Module::DeleteTransaction(d, id).value_or(QStringLiteral("deleted"));
                                             });
    EXPECT_EQ(outcome.toStdString(), "This transaction has been posted: it stays with its ledger entry and cannot be deleted.");
    EXPECT_TRUE(posted(id));
    // The one entry is still there together with its posted transaction.
    EXPECT_EQ(count("GL Transaction"), 1);
}

// A bank card goes only while nothing names the bank, and a posting finds a card that went: a deposit
// saved at one workstation while another deleted the card is refused, not booked into a bank that is gone.
TEST_P(BankPostingTest, ABankCardGoesOnlyWhileNothingNamesItAndAPostingRefusesOneThatWent)
{
    // Each statement stores one row that names bank 1020, paired with the words the refusal uses
    // for it. The transfer names the bank as its second account, so both account columns are
    // covered.
    const struct {
        const char* sql;
        const char* refusal;
    } holders[] = {
        {"INSERT INTO [BANK Transaction] ([BANK TRANS Type], [BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2]) "
         "VALUES ('Deposit Slip', '1020', '1200')",
         "deposit slips"},
        {"INSERT INTO [BANK Transaction] ([BANK TRANS Type], [BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2]) "
         "VALUES ('Transfer From', '1010', '1020')",
         "bank transactions"},
        {"INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Bank Account]) VALUES ('Payment', '1020')", "customer receipts"},
        {"INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Bank Account]) VALUES ('Payment', '1020')", "payments or checks"},
        {"INSERT INTO [BANK Reconciliation Detail] ([BANK RECD Bank Acct]) VALUES ('1020')", "reconciliations"},
    };
    for (const auto& h : holders) {
        db().exec(QString::fromLatin1(h.sql));
        EXPECT_EQ(BankAccounts::DeleteBankAccount(db(), QStringLiteral("1020")).value_or(QStringLiteral("deleted")).toStdString(),
                  std::string("This bank account cannot be deleted: it still has ") + h.refusal + ".");
        // Empties all the tables the statements write to, so the next round finds just its own
        // holder and the refusal names the right one.
        for (const char* table : {"BANK Transaction", "AR Payment Header", "AP Payment Header", "BANK Reconciliation Detail"})
            db().exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
    }
    // With nothing left that names 1020, the same call now succeeds.
    EXPECT_EQ(BankAccounts::DeleteBankAccount(db(), QStringLiteral("1020")), std::nullopt);
    EXPECT_EQ(count("BANK Accounts"), 1);

    // The card of 1010 deleted by a workstation whose test ran before the deposit was saved.
    const int id = addTransaction({});
    // Deleted by plain SQL to go around the check in DeleteBankAccount, which would refuse while
    // the deposit exists. Account 1010 stays in the chart, so the refusal below must come from the
    // missing card and not from the ledger.
    db().exec(QStringLiteral("DELETE FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'"));
    const QStringList before = world();
    const Bank_Module::Outcome out = Bank_Module::Post(db(), BankTypes::Kind::Deposit, id);
    EXPECT_FALSE(out);
    // The list must hold something before first() is called on it.
    ASSERT_FALSE(out.notices.list.isEmpty());
    EXPECT_EQ(out.notices.list.first().text.toStdString(),
              "Bank account 1010 is not in the list of bank accounts (it may have been deleted at another workstation). "
              "Nothing was posted; choose a bank account of the list.");
    EXPECT_EQ(world(), before);
}

// Two workstations: one deletes the card of the bank while the other posts a deposit to it. The posting
// holds the card, so whichever comes second sees the first.
TEST_P(BankPostingTest, ACardDeletedWhileADepositIsPostedIsSeenByTheOther)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    // Stored before the race, so the second workstation needs just its id.
    const int first = addTransaction({});
    // The delete's test ran before the deposit was stored: the posting waits for it and finds the card gone.
    const QString posting = raceWithOpenWork(
        [](Database& d) { d.exec(QStringLiteral("DELETE FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'")); },
        [first](Database& d) {
            return Bank_Module::Post(d, BankTypes::Kind::Deposit, first) ? QStringLiteral("posted") : QStringLiteral("refused");
        });
    EXPECT_EQ(posting.toStdString(), "refused");
    EXPECT_FALSE(posted(first));
    EXPECT_EQ(count("GL Transaction"), 0);

    // A deposit of bank 1020 stored and posted at one workstation: the delete at the other waits and sees it.
    const QString deleting = raceWithOpenWork(
        [this](Database& d) {
            // Supplies the date and amount bound below: 15 March 2024, inside an open period, and
            // 100.
            Entry e;
            e.bank1 = QStringLiteral("1020");
            // Written through d, because addTransaction works on db() and the row has to belong to
            // this workstation's open work.
            const int id = d.insertReturning(QStringLiteral(
                                                 "INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type], "
                                                 "[BANK TRANS Date], [BANK TRANS Reference], [BANK TRANS Amount], "
                                                 "[BANK TRANS Bank Acct 1], [BANK TRANS Bank Acct 2], [BANK TRANS Posted YN]) "
                                                 "VALUES ('D2', 'Deposit', ?, 'Refund', ?, '1020', '4900', 0) RETURNING [BANK TRANS ID]"),
                                             {e.date, QVariant::fromValue(e.amount)})
                               .toInt();
            ASSERT_TRUE(Bank_Module::Post(d, BankTypes::Kind::Deposit, id));
        },
        [](Database& d) { return BankAccounts::DeleteBankAccount(d, QStringLiteral("1020")).value_or(QStringLiteral("deleted")); });
    // The deletion started before the deposit was committed, and yet it reports it: it waited,
    // then looked again.
    EXPECT_EQ(deleting.toStdString(), "This bank account cannot be deleted: it still has bank transactions.");
    // The card of 1020. That of 1010 went in the first race.
    EXPECT_EQ(count("BANK Accounts"), 1);
}

// The window posts what it showed: an amount or account changed at another workstation since is refused.
TEST_P(BankPostingTest, APostingRefusesFiguresChangedSinceTheWindowReadThem)
{
    const int id = addTransaction({});
    const QStringList before = world();
    // The window is said to have read 50 while the row holds 100. The accounts agree, so the
    // amount alone must bring the refusal.
    const Bank_Module::Outcome out = Bank_Module::Post(db(), BankTypes::Kind::Deposit, id,
                                                       Bank_Module::Seen{Money::fromWhole(50), "1010", "4900"});
    EXPECT_FALSE(out);
    ASSERT_FALSE(out.notices.list.isEmpty());
    EXPECT_EQ(out.notices.list.first().text.toStdString(),
              "Bank transaction 7121524 has been changed at another workstation since it was read (its amount or accounts). "
              "Nothing was posted; look at it again and post it once more.");
    EXPECT_EQ(world(), before);
    // The same row posts once the figures match, so the refusal left it ready for another try.
    EXPECT_TRUE(Bank_Module::Post(db(), BankTypes::Kind::Deposit, id, Bank_Module::Seen{Money::fromWhole(100), "1010", "4900"}));
}

// Two workstations store a new transaction of one number at once: the second waits for the first and
// takes the next number; another kind keeps the number.
TEST_P(BankPostingTest, ANumberTakenMeanwhileGivesWayToTheNext)
{
    addTransaction({});
    // The number is given to a withdrawal next, which makes it taken for that kind and still free
    // for a deposit.
    const QString number = BankAccounts::NextNumber(db());
    Entry other;
    other.type = BankTypes::Withdrawal;
    other.extNo = number;
    addTransaction(other);
    EXPECT_EQ(BankAccounts::FreeNumber(db(), BankTypes::Deposit, number), number);
    // EXPECT_NE, as the test leaves open which number comes back, as long as it is another one.
    EXPECT_NE(BankAccounts::FreeNumber(db(), BankTypes::Withdrawal, number.toUpper()), number);
    // A plain return rather than GTEST_SKIP: the checks above have already run and should count as
    // passed.
    if (GetParam() != Backend::PostgreSQL)
        return;
    const QString second = raceWithOpenWork(
        [&](Database& d) {
            // Asking for the number comes before the insert, within the same open work, so that
            // the second workstation has something to wait for.
            EXPECT_EQ(BankAccounts::FreeNumber(d, BankTypes::Deposit, number), number);
            d.exec(QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type]) VALUES (?, 'Deposit')"),
                   {number});
        },
        [&](Database& d) {
            // The second call gets a transaction of its own, as a real store would have. It writes
            // nothing, so there is nothing to commit.
            Transaction tx(d);
            return BankAccounts::FreeNumber(d, BankTypes::Deposit, number);
        });
    // The first workstation got the number for its deposit, so the same kind cannot have it again.
    EXPECT_NE(second, number);
    EXPECT_FALSE(second.isEmpty());
}

// A saved transaction may keep its own number or take one no other transaction of its kind has; two
// desks renaming two transactions to one free number do not both get it, nor does a new transaction
// stored meanwhile.
TEST_P(BankPostingTest, ARenamedTransactionIsRefusedANumberAnotherOfItsKindHas)
{
    const int first = addNumbered(BankTypes::Deposit, "T1");
    const int second = addNumbered(BankTypes::Deposit, "T2");
    addNumbered(BankTypes::Withdrawal, "W1");
    // The text repeats the number as it was typed, not as it is stored: asking for "t2" is refused
    // with "t2", although the other row holds "T2".
    const auto refusal = [](const QString& number, const QString& type) {
        return QStringLiteral("The number %1 is taken by another bank transaction (%2). Nothing was saved; give this transaction "
                              "another number.")
            .arg(number, type);
    };
    // All cases ask on behalf of the first deposit, T1. A number is taken when another row of the
    // same kind has it, in upper or lower case; the row's own number does not count against it.
    const struct {
        QString type;
        const char* number;
        bool refused;
    } cases[] = {
        {BankTypes::Deposit, "T1", false},   // its own
        {BankTypes::Deposit, "t1", false},   // its own in other letters
        {BankTypes::Deposit, "T9", false},   // free
        {BankTypes::Deposit, "W1", false},   // a withdrawal's
        {BankTypes::Deposit, "t2", true},    // another deposit's
        {BankTypes::Withdrawal, "w1", true}, // the same deposit made a withdrawal
    };
    for (const auto& c : cases) {
        // A transaction for each case, which ends with the round. The check itself writes nothing.
        Transaction tx(db());
        const std::optional<QString> why = BankAccounts::NumberRefusal(db(), first, c.type, QString::fromLatin1(c.number));
        // No refusal becomes an empty text, so one comparison serves both outcomes.
        EXPECT_EQ(why.value_or(QString()), c.refused ? refusal(QString::fromLatin1(c.number), c.type) : QString()) << c.number;
    }
    if (GetParam() != Backend::PostgreSQL)
        return;

    // The second desk renames the second deposit while the first desk's work holding the number is open.
    const auto renameMeanwhile = [&](const QString& number, const std::function<void(Database&)>& firstDesk) {
        // firstDesk's work is open while the second deposit asks for the same number. The answer
        // is the refusal text, or "free" if the number could still be had.
        return raceWithOpenWork(firstDesk, [&](Database& d) {
            Transaction tx(d);
            return BankAccounts::NumberRefusal(d, second, BankTypes::Deposit, number).value_or(QStringLiteral("free"));
        });
    };
    // T9 was free for both deposits a moment ago. The first desk gives it to the first deposit, so
    // the second must wait and then be refused.
    EXPECT_EQ(renameMeanwhile(QStringLiteral("T9"),
                              [&](Database& d) {
                                  // No value means no refusal: the first desk is the one that gets
                                  // the number.
                                  EXPECT_FALSE(BankAccounts::NumberRefusal(d, first, BankTypes::Deposit, QStringLiteral("T9")));
                                  d.exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Ext Document No] = 'T9' "
                                                        "WHERE [BANK TRANS ID] = ?"),
                                         {first});
                              }),
              refusal("T9", BankTypes::Deposit));
    // Here the holder is a new row instead of a renamed one, and the letters differ: "T8" is
    // stored while "t8" is asked for. The two ways of taking a number must therefore wait for each
    // other regardless of case.
    EXPECT_EQ(renameMeanwhile(QStringLiteral("t8"),
                              [&](Database& d) {
                                  EXPECT_EQ(BankAccounts::FreeNumber(d, BankTypes::Deposit, QStringLiteral("T8")), "T8");
                                  d.exec(QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type]) "
                                                        "VALUES ('T8', 'Deposit')"));
                              }),
              refusal("t8", BankTypes::Deposit));
}

// The number test and the row's write are one transaction: a write is handed a number nobody has, a
// refused rename writes nothing, and a write that fails midway leaves none of itself behind.
TEST_P(BankPostingTest, ANumberIsTestedAndItsRowWrittenInOneTransaction)
{
    addNumbered(BankTypes::Deposit, "T1");
    const int second = addNumbered(BankTypes::Deposit, "T2");
    // Reads the number back from the table, to tell a rename that was kept from one that was
    // undone.
    const auto numberOf = [&](int id) {
        return db()
            .scalar(QStringLiteral("SELECT [BANK TRANS Ext Document No] FROM [BANK Transaction] WHERE [BANK TRANS ID] = ?"), {id})
            .toString();
    };
    const auto insert = [&](const QString& number) {
        db().exec(QStringLiteral("INSERT INTO [BANK Transaction] ([BANK TRANS Ext Document No], [BANK TRANS Type]) VALUES (?, 'Deposit')"),
                  {number});
    };
    const auto rename = [&](const QString& number) {
        db().exec(QStringLiteral("UPDATE [BANK Transaction] SET [BANK TRANS Ext Document No] = ? WHERE [BANK TRANS ID] = ?"),
                  {number, second});
    };
    // Compares without regard to case, as the number check does, so a "t1" stored beside "T1"
    // would count as 2.
    const auto carrying = [&](const QString& number) {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM [BANK Transaction] WHERE LOWER([BANK TRANS Ext Document No]) = LOWER(?)"),
                    {number})
            .toInt();
    };

    QString handed;
    // "t1" is taken by the deposit T1, so the write must be handed a different number. The number
    // passed in is a wish, and the callback has to use the one it receives.
    const QString stored = BankAccounts::StoreUnderFreeNumber(db(), BankTypes::Deposit, QStringLiteral("t1"), [&](const QString& number) {
        // The callback runs inside the open transaction, which ties the check and the write
        // together.
        EXPECT_GT(db().transactionDepth(), 0);
        handed = number;
        insert(number);
    });
    // The caller learns the number that was really stored, which is the one the callback got.
    EXPECT_EQ(stored, handed);
    EXPECT_NE(stored.toLower(), QStringLiteral("t1"));
    // Back at 0, so the work was finished and not left for the caller to commit.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(carrying(stored), 1);
    EXPECT_EQ(carrying(QStringLiteral("T1")), 1);

    bool wrote = false;
    // An Outcome is not used here: the optional holds the refusal, so true means refused. The flag
    // shows that the write was never called.
    EXPECT_TRUE(BankAccounts::StoreRenumbered(db(), second, BankTypes::Deposit, QStringLiteral("t1"), [&] { wrote = true; }));
    EXPECT_FALSE(wrote);
    // T5 is free, so the write runs and no refusal comes back.
    EXPECT_EQ(BankAccounts::StoreRenumbered(db(), second, BankTypes::Deposit, QStringLiteral("T5"),
                                            [&] {
                                                EXPECT_GT(db().transactionDepth(), 0);
                                                rename(QStringLiteral("T5"));
                                            }),
              std::nullopt);
    EXPECT_EQ(numberOf(second), QStringLiteral("T5"));

    // Thrown by the callbacks after their statement has run, so there is a change to undo each
    // time.
    const DbError failure(DbError::Kind::Other, QStringLiteral("the disk is full"));
    EXPECT_THROW(BankAccounts::StoreUnderFreeNumber(db(), BankTypes::Deposit, QStringLiteral("T7"),
                                                    [&](const QString& number) {
                                                        insert(number);
                                                        throw failure;
                                                    }),
                 DbError);
    // The row was inserted before the throw, and must be gone with the transaction. The error
    // itself still reaches the caller.
    EXPECT_EQ(carrying(QStringLiteral("T7")), 0);
    EXPECT_THROW(BankAccounts::StoreRenumbered(db(), second, BankTypes::Deposit, QStringLiteral("T8"),
                                               [&] {
                                                   rename(QStringLiteral("T8"));
                                                   throw failure;
                                               }),
                 DbError);
    // The number of the last successful rename, not the T8 that was written just before the
    // failure.
    EXPECT_EQ(numberOf(second), QStringLiteral("T5"));
    // A write that throws must close its transaction as well, or later work would run inside it.
    EXPECT_EQ(db().transactionDepth(), 0);
}

// TEST_P bodies run only when the suite is instantiated; this line does that and supplies the
// backend that GetParam() returns.
TORVIK_ON_EVERY_BACKEND(BankPostingTest);

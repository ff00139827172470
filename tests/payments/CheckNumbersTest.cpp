// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/CheckNumbers.h"
#include "payments/PaymentsFixture.h"

using Purchasing_Module::Application;

// Tests how check numbers are spent and handed out per bank, and what happens to them when a
// payment is copied or a misprinted check is voided and reissued. The early tests fill the
// payments and the register of used numbers, then ask whether a number is spent and which one
// follows. Later tests take numbers in the order the calls need: hold the bank, read the next
// number, store the payment, advance the bank's own number, commit. The last ones drive that
// numbering through reissues and compare snapshots of the data to show that a refusal leaves no
// trace.
class CheckNumbersTest : public PaymentsTest {
protected:
    // Flattens the register to "number@bank" strings. A NULL column reads as an empty string, so a
    // payment with neither number nor bank shows up as a bare "@". The ORDER BY makes the list
    // comparable in one step, but it sorts numbers as the database sorts text.
    QStringList registerRows()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [Check No], [Bank] FROM [Payment Numbers] ORDER BY [Bank], [Check No]")))
            out << r.value(0).toString() + QLatin1Char('@') + r.value(1).toString();
        return out;
    }
    // Joins the log row of a copied payment into one string, with the amount fixed at two decimals
    // so that it compares as text, for example "Cash Payment|1013|V100|250.00".
    QString recurred()
    {
        const QSqlRecord r = db().recordOf(
            QStringLiteral("SELECT [Document Type], [Document Number], [Reference], [Amount] FROM [SYS Recurred]"));
        return QStringLiteral("%1|%2|%3|%4")
            .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), Money::fromVariant(r.value(3)).toPlainString(2));
    }
};

TEST_P(CheckNumbersTest, TheRegisterHoldsEveryPaymentRowAndTheNextNumberIsTheHighestNumberPlusOne)
{
    // With no payments the register comes out empty, and a bank with no numbers yields an empty
    // string instead of a first number such as 1.
    CheckNumbers::BuildRegister(db());
    EXPECT_TRUE(registerRows().isEmpty());
    EXPECT_EQ(CheckNumbers::AfterHighest(db(), QStringLiteral("1010")), QString());

    addPayment(QStringLiteral("999"), 10);
    // A void check keeps its number: this 1000 is the highest on bank 1010, so 1001 follows it
    // below.
    addPayment(QStringLiteral("1000"), 10, {{"AP PAY Void", 1}});
    addPayment(QStringLiteral("RMA 12"), 10, {{"AP PAY Type", "Credit Memo"}});
    addPayment(QStringLiteral("5000"), 10, {{"AP PAY Bank Account", "1020"}});
    addPayment(QStringLiteral("1500"), 10, {{"AP PAY Type", "Payroll"}, {"AP PAY Bank Account", "1020"}});
    addPayment(QString(), 10, {{"AP PAY Type", "Charge"}, {"AP PAY Check No", QVariant()}, {"AP PAY Bank Account", QVariant()}});
    CheckNumbers::BuildRegister(db());
    // The second build must leave the same rows as the first; the exact list below would show any
    // duplicates.
    CheckNumbers::BuildRegister(db());
    // Within bank 1010 the order is that of text, so 1000 stands before 999. The row without
    // number and bank is kept too, as "@".
    EXPECT_EQ(registerRows(), QStringList({"@", "1000@1010", "999@1010", "RMA 12@1010", "1500@1020", "5000@1020"}));
    // 1000 is above 999 though text sorts it below, and "RMA 12" is no check number.
    EXPECT_EQ(CheckNumbers::AfterHighest(db(), QStringLiteral("1010")), QStringLiteral("1001"));
    // On bank 1020 a payroll check took 1500 and a vendor check 5000. Both kinds share one
    // sequence, so 5001 is next.
    EXPECT_EQ(CheckNumbers::AfterHighest(db(), QStringLiteral("1020")), QStringLiteral("5001"));
}

// One register answers for vendor checks and payroll checks alike: what a bank has spent and which number
// is its next, whatever letters its ID is written in and however its numbers sort as text.
TEST_P(CheckNumbersTest, EachBankSpendsItsNumbersOnceWhicheverKindOfCheckTookThem)
{
    insert(QStringLiteral("BANK Accounts"), {{"BANK ACCT ID", "CHK-A"}, {"BANK ACCT Name", "Second"}});
    struct Payment {
        const char* bank;
        const char* number;
        const char* type;
    };
    struct Case {
        const char* name;
        QList<Payment> payments;
        QStringList registerRows; // "number@bank"
        // NULL or 0 here means the bank has no number of its own, and the next one is then the
        // highest spent plus one. Any other value is where the search for a free number starts.
        QVariant storedNext;      // of bank 1010
        const char* bank;         // asked about
        const char* number;
        bool spent;
        // An empty string means that no next number can be given, which is the case for a bank
        // without an account row, for texts only, or at the upper limit.
        const char* next;
    };
    // With a stored 1001 and 1001, 1002 and 5000 spent, the next is 1003, because the search stops
    // at the first gap. Without a stored number, 1000 and 999 give 1001. Numbers compare by value,
    // so "01001" and a tab-written 1002 block 1001 and 1002, while 10030 does not block 1003. In
    // the case-insensitive bank, 7 from a payment and 8 from the register together give 9.
    const QList<Case> cases = {
        {"999 after 1000", {{"1010", "1000", "Payment"}, {"1010", "999", "Payment"}}, {}, QVariant(), "1010", "0999", true, "1001"},
        {"the bank's own number passes over the spent ones, not up to a hand check far above",
         {{"1010", "1001", "Payment"}, {"1010", "1002", "Payment"}, {"1010", "5000", "Payment"}},
         {},
         1001,
         "1010",
         "5000",
         true,
         "1003"},
        {"a number spent by a payroll check", {{"1010", "1001", "Payroll"}}, {}, 1001, "1010", "1001", true, "1002"},
        {"a spoiled vendor check, void", {{"1010", "1001", "Charge"}}, {}, 1001, "1010", " 1001 ", true, "1002"},
        {"a number only the register holds", {}, {"1005@1010"}, 1005, "1010", "1005", true, "1006"},
        {"the bank ID in other letters", {{"chk-a", "7", "Payroll"}}, {"8@Chk-A"}, 1001, "Chk-a", "7", true, "9"},
        {"another bank's number is free here", {{"1020", "1001", "Payment"}}, {}, 1001, "1010", "1001", false, "1001"},
        {"a number that is no number is spent as written, and never next",
         {{"1010", "RMA 12", "Credit Memo"}},
         {},
         QVariant(),
         "1010",
         "rma 12",
         true,
         ""},
        {"no bank has no next number", {{"9999", "10", "Payment"}}, {}, 1001, "9999", "10", true, ""},
        {"the largest number leaves none after it", {{"1010", "2147483646", "Payment"}}, {}, 2147483646, "1010", "2147483646", true, ""},
        {"the bank's own number passes over numbers written with zeros, blanks and more digits",
         {{"1010", "999", "Payment"},
          {"1010", "1000", "Payment"},
          {"1010", "01001", "Payment"},
          {"1010", "\t1002 ", "Payroll"},
          {"1010", "10030", "Payment"}},
         {" 1003@1010"},
         999,
         "1010",
         "1002",
         true,
         "1004"},
        {"the bank's own number is free when only lower numbers of more characters are spent",
         {{"1010", "0000998", "Payment"}, {"1010", "\t997\t", "Payment"}, {"1010", "RMA 99999", "Credit Memo"}},
         {},
         999,
         "1010",
         "998",
         true,
         "999"},
        {"the highest number behind longer texts and a tab-written one",
         {{"1010", "RMA 123456", "Credit Memo"}, {"1010", "\t1005", "Payroll"}, {"1010", "1004", "Payment"}, {"1010", "999", "Payment"}},
         {"00998@1010"},
         QVariant(),
         "1010",
         "1005",
         true,
         "1006"},
        {"a tab-written number below the highest", {{"1010", "\t7", "Payroll"}, {"1010", "10", "Payment"}}, {}, 0, "1010", "7", true, "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Payments and register are both emptied, since a number left in either by the previous
        // case would still count as spent.
        db().exec(QStringLiteral("DELETE FROM [AP Payment Header]"));
        db().exec(QStringLiteral("DELETE FROM [Payment Numbers]"));
        // Only bank 1010 gets the stored number. Cases that ask about another bank therefore don't
        // depend on it, and bank 9999 has no next number although 1010 holds 1001.
        db().exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = ? WHERE [BANK ACCT ID] = '1010'"), {c.storedNext});
        for (const Payment& p : c.payments)
            addPayment(QString::fromLatin1(p.number), 10, {{"AP PAY Bank Account", p.bank}, {"AP PAY Type", p.type}});
        // These rows have no payment behind them, which shows that the register alone is enough to
        // spend a number. Blanks inside the text are kept, as in " 1003@1010".
        for (const QString& r : c.registerRows)
            insert(QStringLiteral("Payment Numbers"),
                   {{"Check No", r.section(QLatin1Char('@'), 0, 0)}, {"Bank", r.section(QLatin1Char('@'), 1)}});
        const QString bank = QString::fromLatin1(c.bank);
        EXPECT_EQ(CheckNumbers::IsSpent(db(), bank, QString::fromLatin1(c.number)), c.spent);
        EXPECT_EQ(CheckNumbers::Next(db(), bank), QString::fromLatin1(c.next));
        // A number offered as next must itself count as free, so the two answers can't drift
        // apart. An empty answer offers nothing to check.
        if (c.next[0] != '\0') {
            EXPECT_FALSE(CheckNumbers::IsSpent(db(), bank, QString::fromLatin1(c.next)));
        }
    }
}

// A check numbered before its bank is chosen may take no number that any bank has spent, compared as
// each bank compares its own.
TEST_P(CheckNumbersTest, ANumberSpentOnAnyBankIsSpentForACheckWithoutABank)
{
    addPayment(QStringLiteral("1000"), 10);
    // Stored as 0999 and asked below as both 999 and 00999, which match because digits compare by
    // value.
    addPayment(QStringLiteral("0999"), 10, {{"AP PAY Type", "Payroll"}, {"AP PAY Bank Account", "1020"}, {"AP PAY Vendor No", "E1"}});
    addPayment(QStringLiteral("RMA 12"), 10, {{"AP PAY Type", "Credit Memo"}, {"AP PAY Bank Account", "None"}});
    addPayment(QStringLiteral("2000"), 10, {{"AP PAY Type", "Charge"}, {"AP PAY Void", 1}});
    // Payments without a number must not make the empty string count as spent; the "" case below
    // relies on these two rows.
    addPayment(QString(), 10, {{"AP PAY Check No", QVariant()}, {"AP PAY Bank Account", QVariant()}});
    addPayment(QString(), 10, {{"AP PAY Bank Account", "1030"}});
    // Bank 1030 has 1005 only in the register, so the search over all banks has to look there as
    // well as in the payments.
    insert(QStringLiteral("Payment Numbers"), {{"Check No", "1005"}, {"Bank", "1030"}});
    // Texts match whole, apart from letter case and outer blanks: "rma 12" is spent, but "RMA" and
    // "RMA 1" are not. Likewise 100 and 10000 stay free beside a spent 1000.
    const std::pair<const char*, bool> cases[] = {
        {"1000", true}, {" 1000 ", true}, {"999", true},    {"00999", true},   {"rma 12", true}, {"RMA 12 ", true},
        {"1005", true}, {"2000", true},   {"1001", false},  {"100", false},    {"10000", false}, {"0", false},
        {"", false},    {"RMA", false},   {"RMA 1", false}, {"1000 1", false},
    };
    for (const auto& [number, spent] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(CheckNumbers::IsSpentOnAnyBank(db(), QString::fromLatin1(number)), spent);
    }
}

// The highest number is looked for from the top of the checkbook down, past any number of texts that sort
// above it and are no numbers.
TEST_P(CheckNumbersTest, TheHighestNumberIsFoundBehindManyTextsThatAreNoNumbers)
{
    // Without a stored number Next has to fall back on the highest one spent, so both calls below
    // must agree on 47.
    db().exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = NULL WHERE [BANK ACCT ID] = '1010'"));
    // The rows run from "VOID 000000" to "VOID 000249", enough that a lookup reading only a few of
    // the top rows would never reach a number.
    for (int i = 0; i < 250; ++i)
        insert(QStringLiteral("Payment Numbers"),
               {{"Check No", QStringLiteral("VOID %1").arg(i, 6, 10, QLatin1Char('0'))}, {"Bank", "1010"}});
    // The leading tab sorts this text below the plain digits, and "9" sorts above "45". Only
    // comparison by value finds 46 as the highest.
    addPayment(QStringLiteral("\t46 "), 10, {{"AP PAY Type", "Payroll"}});
    addPayment(QStringLiteral("45"), 10);
    addPayment(QStringLiteral("9"), 10);
    EXPECT_EQ(CheckNumbers::AfterHighest(db(), QStringLiteral("1010")), QStringLiteral("47"));
    EXPECT_EQ(CheckNumbers::Next(db(), QStringLiteral("1010")), QStringLiteral("47"));
    // Only texts that are no numbers: no number is next.
    db().exec(QStringLiteral("DELETE FROM [AP Payment Header]"));
    EXPECT_EQ(CheckNumbers::AfterHighest(db(), QStringLiteral("1010")), QString());
}

TEST_P(CheckNumbersTest, TheBanksNextNumberOnlyEverMovesPastThePrintedOne)
{
    struct Case {
        const char* printed;
        const char* bank;
        qlonglong next; // of bank 1010 afterwards, from 1001
    };
    // From 1001, printing 1500 moves the bank to 1501 and printing 1001 moves it to 1002. A lower
    // number, a text, an empty string or another bank's check leaves 1001 alone. So does
    // 2147483647, whose successor doesn't fit a signed 32-bit integer.
    const QList<Case> cases = {
        {"1500", "1010", 1501}, {"900", "1010", 1001},        {"1001", "1010", 1002}, {"A-1", "1010", 1001},
        {"", "1010", 1001},     {"2147483647", "1010", 1001}, {"1500", "1020", 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        // Resets all banks before each case, so that no advance carries over into the next one.
        db().exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = 1001"));
        CheckNumbers::Advance(db(), QString::fromLatin1(c.bank), QString::fromLatin1(c.printed));
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'")).toLongLong(),
            c.next);
    }
    insert(QStringLiteral("BANK Accounts"), {{"BANK ACCT ID", "CHK-A"}, {"BANK ACCT Name", "Second"}});
    // The bank is found although its ID is written in other letters, and it gets 78 although the
    // row was inserted without a next number.
    CheckNumbers::Advance(db(), QStringLiteral("chk-a"), QStringLiteral("77"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = 'CHK-A'")).toLongLong(),
        78);
}

// Two desks writing a check on one bank at once each take a number of their own.
TEST_P(CheckNumbersTest, TwoDesksHoldingTheBankNeverTakeOneNumber)
{
    // Each desk writes only its own element, so the two need no lock around the array.
    QString taken[2];
    onTwoWorkstations([&](Database& d, int desk) {
        Transaction tx(d, Transaction::Mode::Immediate);
        // The hold must come before the number is read and last until the commit. Otherwise both
        // desks could read 1001 before either had stored its check.
        CheckNumbers::HoldBank(d, QStringLiteral("1010"));
        const QString number = CheckNumbers::Next(d, QStringLiteral("1010"));
        d.exec(
            QStringLiteral(
                "INSERT INTO [AP Payment Header] ([AP PAY Check No], [AP PAY Bank Account], [AP PAY Type]) VALUES (?, '1010', 'Payment')"),
            {number});
        CheckNumbers::Advance(d, QStringLiteral("1010"), number);
        tx.commit();
        // Recorded only after the commit, so that a number counts as taken once its payment is
        // stored.
        taken[desk] = number;
    });
    QStringList both{taken[0], taken[1]};
    // Either desk may get the bank first, so the numbers are sorted before they are compared.
    both.sort();
    EXPECT_EQ(both, (QStringList{"1001", "1002"}));
    EXPECT_EQ(CheckNumbers::Next(db(), QStringLiteral("1010")), QStringLiteral("1003"));
}

TEST_P(CheckNumbersTest, AReissuedCopyIsANewOpenCheckUnderTheNextNumber)
{
    insert(QStringLiteral("Payment Numbers"), {{"Check No", "1012"}, {"Bank", "1010"}});
    addPayment(QStringLiteral("1007"), 10);
    // The source carries as many finished-state flags as possible, so that any flag copied by
    // mistake shows up in the checks on the copy.
    const int source = addPayment(QStringLiteral("1009"), 250,
                                  {{"AP PAY Posted YN", 1},
                                   {"AP PAY Void", 1},
                                   {"AP PAY Status", "Posted"},
                                   {"AP PAY Cleared", 1},
                                   {"AP PAY Reconciled", 1},
                                   {"AP PAY Recurring YN", 1},
                                   {"AP PAY Notes", "rent"},
                                   {"AP PAY Transaction Date", QDate(2024, 5, 2)}});

    const Purchasing_Module::Reissue copy = Purchasing_Module::RecurCashPayment(db(), source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.checkNo, QStringLiteral("1013")) << "the register's 1012 is the highest number used";
    const auto p = Purchasing_Module::ReadPayment(db(), copy.paymentId);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->checkNo, QStringLiteral("1013"));
    // The copy gets a date of its own instead of the source's 2 May 2024, while amount and notes
    // are carried over.
    EXPECT_EQ(p->date, QDate(2024, 6, 14));
    EXPECT_EQ(p->amount, usd(250));
    EXPECT_EQ(p->notes, QStringLiteral("rent"));
    EXPECT_EQ(p->status, QStringLiteral("Open"));
    EXPECT_FALSE(p->posted || p->isVoid || p->cleared || p->reconciled || p->recurring);
    EXPECT_EQ(recurred(), QStringLiteral("Cash Payment|1013|V100|250.00"));
    EXPECT_TRUE(registerRows().contains(QStringLiteral("1013@1010")));

    // Asking: no answer makes no copy, nor does a number the bank has used.
    const QStringList world = paymentWorld();
    // The callback stands in for the user's answer. Both an absent answer and one of blanks count
    // as a cancel.
    EXPECT_FALSE(Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(); }));
    EXPECT_FALSE(Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(QStringLiteral("  ")); }));
    const auto used = Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(QStringLiteral("1007")); });
    EXPECT_FALSE(used);
    EXPECT_FALSE(used.notices.isEmpty());
    EXPECT_FALSE(Purchasing_Module::RecurCashPayment(db(), 9999));
    // One snapshot covers all four refusals above: no answer, a blank one, a used number and an id
    // for which no copy is made.
    EXPECT_EQ(paymentWorld(), world);
    // An acceptable answer is used as given, even though it lies far beyond the highest number
    // plus one.
    EXPECT_EQ(Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(QStringLiteral("2000")); }).checkNo,
              QStringLiteral("2000"));
}

TEST_P(CheckNumbersTest, ABankWithoutNumberedChecksGetsNoCopy)
{
    // "A-1" is the only number on the bank and has no successor, so the copy is refused and
    // nothing is written.
    const int source = addPayment(QStringLiteral("A-1"), 10);
    const QStringList world = paymentWorld();
    EXPECT_FALSE(Purchasing_Module::RecurCashPayment(db(), source));
    EXPECT_EQ(paymentWorld(), world);
}

// A misprinted check: its posting is reversed and a new check carries its applications, so that the bank
// and payables are hit once, by the check that is posted in the end.
TEST_P(CheckNumbersTest, AMisprintIsVoidedAndReissuedWithItsApplications)
{
    const int doc = addOpenDocument(QStringLiteral("V-1"), 500);
    const int printed = addPayment(QStringLiteral("1001"), 490);
    // The document of 500 is settled by 490 in cash and a discount of 10. Both parts must survive
    // the reissue.
    ASSERT_TRUE(pay(QStringLiteral("1001"), {{doc, "V-1", usd(490), usd(10)}}));

    const Purchasing_Module::Reissue re = Purchasing_Module::VoidAndReissue(db(), printed);
    ASSERT_TRUE(re) << re.notices.list.value(0).text.toStdString();
    EXPECT_TRUE(re.voided);
    EXPECT_EQ(re.checkNo, QStringLiteral("1002"));
    // The voided check stays posted and void with nothing applied, while the new one starts
    // unposted and open and takes over the application of 490 and 10.
    EXPECT_EQ(paymentState(printed), QStringLiteral("1 1 Posted 0.00"));
    EXPECT_EQ(paymentState(re.paymentId), QStringLiteral("0 0 Open 0.00"));
    EXPECT_TRUE(applications(printed).isEmpty());
    EXPECT_EQ(applications(re.paymentId), QStringList({"V-1:490.00:10.00"}));
    EXPECT_EQ(document(doc), QStringLiteral("0.00/500.00"));
    // At this point the reversal has cancelled the first posting and the new check isn't posted
    // yet, so the balances are back at zero and the document is fully open again.
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));

    // The new check is posted with the applications read back from it, not with a list typed in
    // again, so this also proves they can be posted.
    ASSERT_TRUE(pay(QStringLiteral("1002"), Purchasing_Module::ApplicationsOf(db(), re.paymentId)));
    EXPECT_EQ(document(doc), QStringLiteral("500.00/0.00"));
    // The figures are those of a single posting: 490 and 10 against 500, summing to zero. A
    // reversal that failed would leave the 490 counted twice.
    EXPECT_EQ(balances(), QStringLiteral("-490.00 500.00 -10.00"));
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay490.00/1 L490.00/1 Owed-500.00"));
}

TEST_P(CheckNumbersTest, AMisprintThatCannotBeVoidedChangesNothing)
{
    const int printed = addPayment(QStringLiteral("1001"), 490); // never posted
    const QStringList world = paymentWorld();
    // Voiding reverses a posting, and this check has none. The whole operation stops with a
    // notice, without creating a replacement.
    const Purchasing_Module::Reissue re = Purchasing_Module::VoidAndReissue(db(), printed);
    EXPECT_FALSE(re);
    EXPECT_FALSE(re.voided);
    EXPECT_FALSE(re.notices.isEmpty());
    EXPECT_EQ(paymentWorld(), world);
}

// GoogleTest runs parameterised tests only for an instantiated suite, so the tests above depend on
// this line.
TORVIK_ON_EVERY_BACKEND(CheckNumbersTest);

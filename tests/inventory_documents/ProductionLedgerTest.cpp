// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InventoryDocumentsFixture.h"

#include "ledger/engine/TrialBalanceReports.h"
#include "posting/AccountBalances.h"

#include <QMap>

namespace {

// Productions whose assemblies and components keep their stock on different inventory accounts: the
// ledger moves the value the stock moved.
class ProductionLedgerTest : public InventoryDocumentsTest {
protected:
    // The tests rely on these numbers: 1300 is a heading and 1399 is left out of the chart, so
    // that the refusal test can name an account of each kind.
    void SetUp() override
    {
        InventoryDocumentsTest::SetUp();
        CompanyRows::addAccount(db(), QStringLiteral("1300"), QStringLiteral("Inventories"), AccountBalances::kReportTitle);
        CompanyRows::addAccount(db(), QStringLiteral("1310"), QStringLiteral("Raw materials"), QStringLiteral("Other Asset"),
                                QStringLiteral("Debit"));
        CompanyRows::addAccount(db(), QStringLiteral("1320"), QStringLiteral("Finished goods"), QStringLiteral("Other Asset"),
                                QStringLiteral("Debit"));
        CompanyRows::addAccount(db(), QStringLiteral("1330"), QStringLiteral("Purchased parts"), QStringLiteral("Other Asset"),
                                QStringLiteral("Debit"));
    }

    // A desk of 4 legs at 1.25, a top at 4.10 and 12 screws at 0.0333: 9.4996 a desk. The items' IDs
    // begin with `prefix`; each item keeps its stock on the account given (null: none of its own).
    struct DeskAccounts {
        // Filled by position, so the order matters: {"1320", "1310", "1330", "1310"} puts only the
        // top on 1330.
        QVariant desk, leg, top, screw;
    };
    // Returns the desk's ID for use on a production line. The prefix lets one company hold several
    // desks, each with components and stock of its own, so that one case's build does not draw on
    // another's.
    QString addDesk(const QString& prefix, const DeskAccounts& a)
    {
        const QString desk = prefix + QStringLiteral("DESK");
        addItem(desk, 5, usd(9.00), QStringLiteral("Assembly"), QVariant(), a.desk);
        addItem(prefix + QStringLiteral("LEG"), 20, usd(1.25), QStringLiteral("Stock"), QVariant(), a.leg);
        addItem(prefix + QStringLiteral("TOP"), 5, usd(4.10), QStringLiteral("Stock"), QVariant(), a.top);
        addItem(prefix + QStringLiteral("SCREW"), 100, usd(0.0333), QStringLiteral("Stock"), QVariant(), a.screw);
        addContent(desk, prefix + QStringLiteral("LEG"), 4);
        addContent(desk, prefix + QStringLiteral("TOP"), 1);
        addContent(desk, prefix + QStringLiteral("SCREW"), 12);
        return desk;
    }

    // The lines of the production's ledger entry as "account debit credit"; none without an entry.
    QStringList entryOf(const QString& ext)
    {
        // Sorted by the detail line's ID, so a comparison with the result also fixes the order of
        // the lines, not just their amounts.
        QStringList lines;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT d.[GL TRANSD Account], d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount] "
                                      "FROM [GL Transaction Detail] d JOIN [GL Transaction] t "
                                      "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Document #] = ? "
                                      "ORDER BY d.[GL TRANSD ID]"),
                       {QStringLiteral("INV PRO ") + ext}))
            lines << QStringLiteral("%1 %2 %3")
                         .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                              Money::fromVariant(r.value(2)).toPlainString(2));
        return lines;
    }

    // Each account's balance and its March figure, as "balance/period".
    QMap<QString, QString> balances()
    {
        // Takes in the whole chart, so comparing two of these maps also shows a change in an
        // account the entry does not name.
        QMap<QString, QString> out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Balance], [GL COA CY Period 3 Amt] "
                                      "FROM [GL Chart Of Accounts]")))
            out.insert(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2) + QLatin1Char('/')
                                                  + Money::fromVariant(r.value(2)).toPlainString(2));
        return out;
    }

    // The trial balance as the report builds it: its debits and credits agree.
    void expectTrialBalanceBalanced()
    {
        // The summary has to be built first, as the sums below are read from its table.
        TrialBalanceReports::BuildTrialBalanceSummary(db());
        const auto sum = [&](const char* column) {
            return Money::fromVariant(
                db().scalar(QStringLiteral("SELECT SUM([%1]) FROM [%2]").arg(QString::fromLatin1(column), TrialBalanceReports::kSummary)));
        };
        EXPECT_EQ(sum("GL TRANSD Debit Amount"), sum("GL TRANSD Credit Amount"));
        // Balances are signed, a debit raising and a credit lowering them, so over the whole chart
        // they cancel to zero.
        EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([GL COA Account Balance]) FROM [GL Chart Of Accounts]"))),
                  Money());
    }
};

TEST_P(ProductionLedgerTest, TheComponentsCostMovesIntoTheAssemblysAccountToTheCent)
{
    // The account that stands in for an item without one; only the case with `none` for the desk
    // depends on it.
    setCompany(CompanySettings::Col::SalesInventoryAcct, QStringLiteral("1320"));
    const QVariant none(QMetaType::fromType<QString>());
    struct Case {
        const char* name;
        DeskAccounts accounts;
        // A negative number takes desks apart. At -1, 4 legs (5.00) and a top (4.10) come back,
        // and 12 screws raise the screws' value from 3.33 to 3.73, so 9.50 in all returns to the
        // components' account.
        double built;
        // One line for each account, netted: with the tops on the desk's own 1320, their 12.30
        // drops out of 28.50 and leaves 16.20 on both sides. An empty list means that no entry is
        // written.
        QStringList entry;
    };
    // Three desks take 15.00 of legs, 12.30 of tops and 1.20 of screws (3.33 of stock before, 2.13 after).
    const QList<Case> cases = {
        {"finished goods from raw materials", {"1320", "1310", "1310", "1310"}, 3, {"1320 28.50 0.00", "1310 0.00 28.50"}},
        {"each component account is credited what left it",
         {"1320", "1310", "1330", "1310"},
         3,
         {"1320 28.50 0.00", "1310 0.00 16.20", "1330 0.00 12.30"}},
        {"a component on the assembly's account moves nothing",
         {"1320", "1310", "1320", "1310"},
         3,
         {"1320 16.20 0.00", "1310 0.00 16.20"}},
        {"one account throughout: no entry", {"1310", "1310", "1310", "1310"}, 3, {}},
        {"an item without an account of its own takes the company's",
         {none, "1310", "1310", "1310"},
         3,
         {"1320 28.50 0.00", "1310 0.00 28.50"}},
        {"a build taken apart moves the value back", {"1320", "1310", "1310", "1310"}, -1, {"1310 9.50 0.00", "1320 0.00 9.50"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ext = QStringLiteral("B%1").arg(++n);
        const QString desk = addDesk(ext, c.accounts);
        // Read anew in each case, because the cases post to the same accounts and their balances
        // add up from one to the next.
        const QMap<QString, QString> before = balances();
        const int doc = addProduction(QDate(2024, 3, 15), ext);
        // The line carries no cost of its own, so the amounts in the entry can only come from the
        // components.
        addProductionLine(doc, desk, c.built, Money(), Money());
        ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));
        EXPECT_EQ(entryOf(ext), c.entry);
        // Three desks leave 20 - 12 = 8 legs; one taken apart leaves 24.
        EXPECT_DOUBLE_EQ(stock(ext + QStringLiteral("LEG")).onHand, 20 - 4 * c.built) << "the stock is posted as before";

        // The chart moves by the entry's lines, balance and March alike, and by nothing else.
        QMap<QString, QString> expected = before;
        // Each line starts from the balance before the posting, not from the running result, so
        // this works only while an entry names an account once.
        for (const QString& line : c.entry) {
            const QStringList f = line.split(QLatin1Char(' '));
            const Money was = *Money::parse(before.value(f[0]).section(QLatin1Char('/'), 0, 0));
            const QString now = (was + *Money::parse(f[1]) - *Money::parse(f[2])).toPlainString(2);
            // Balance and March stay equal because all these productions are dated in March. After
            // the first two cases 1320 stands at 28.50 + 28.50, that is "57.00/57.00".
            expected[f[0]] = now + QLatin1Char('/') + now;
        }
        EXPECT_EQ(balances(), expected);
    }
    // The header is checked on the first case alone, B1, whose entry is 28.50 on each side.
    const QSqlRecord h = db().recordOf(
        QStringLiteral("SELECT [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], [GL TRANS Description], "
                       "[GL TRANS Source], [GL TRANS Amount], [GL TRANS Posted YN] FROM [GL Transaction] "
                       "WHERE [GL TRANS Document #] = 'INV PRO B1'"));
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.value(0).toString(), QStringLiteral("Inv Production"));
    EXPECT_EQ(DbValue::toDate(h.value(1)), QDate(2024, 3, 15));
    EXPECT_EQ(h.value(2).toString(), QStringLiteral("Build"));
    EXPECT_EQ(h.value(3).toString(), QStringLiteral("INVPRO B1"));
    EXPECT_EQ(h.value(4).toString(), QStringLiteral("INVPRO B1"));
    // The amount is one side of the entry, not debits and credits together.
    EXPECT_EQ(Money::fromVariant(h.value(5)), usd(28.50));
    EXPECT_EQ(h.value(6).toInt(), 1);
    expectTrialBalanceBalanced();
}

// A document's lines make one entry, each pair of accounts summed before it is taken to cents; a
// sub-assembly is built through, so its own account takes no part.
TEST_P(ProductionLedgerTest, ADocumentsLinesMakeOneEntry)
{
    // Without a prefix the screw's ID is plain SCREW, which the bracket's bill below refers to.
    const QString desk = addDesk(QString(), {"1320", "1310", "1310", "1310"});
    addItem(QStringLiteral("SHELF"), 0, Money(), QStringLiteral("Assembly"), QVariant(), QStringLiteral("1320"));
    // On 1330 on purpose: were the bracket consumed as stock in its own right, that account would
    // turn up in the entry.
    addItem(QStringLiteral("BRACKET"), 0, Money(), QStringLiteral("Assembly"), QVariant(), QStringLiteral("1330"));
    addContent(QStringLiteral("SHELF"), QStringLiteral("BRACKET"), 1);
    addContent(QStringLiteral("BRACKET"), QStringLiteral("SCREW"), 1);
    const int doc = addProduction();
    addProductionLine(doc, desk, 1, Money(), Money());
    addProductionLine(doc, QStringLiteral("SHELF"), 1, Money(), Money());
    // The same shelf a second time, so that two amounts below a cent fall on one pair of accounts.
    addProductionLine(doc, QStringLiteral("SHELF"), 1, Money(), Money());
    ASSERT_TRUE(Inventory_Module::PostProduction2(db(), doc));
    // 9.4996 + 0.0333 + 0.0333 from raw materials: 9.57, where the lines taken to cents one by one
    // would make 9.56.
    EXPECT_EQ(entryOf(QStringLiteral("5031524")), (QStringList{"1320 9.57 0.00", "1310 0.00 9.57"}));
    // 12 screws go into the desk and one into each shelf by way of its bracket, leaving 86.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("SCREW")).onHand, 100 - 12 - 2);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("BRACKET")).onHand, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 1);
    expectTrialBalanceBalanced();
}

// An account that takes no postings refuses the whole production: no stock moves, no history, no
// ledger line, and the document stays unposted until the chart is mended.
TEST_P(ProductionLedgerTest, AnAccountThatTakesNoPostingsRefusesTheProduction)
{
    // A null of string type: the item has no account, as opposed to one that the chart lacks.
    const QVariant none(QMetaType::fromType<QString>());
    struct Refusal {
        const char* name;
        DeskAccounts accounts;
        QString message;
        // Removes the cause of the refusal, in the chart or the setup, without touching the
        // document.
        std::function<void()> mend;
    };
    // The order counts: the messages name R1TOP and R2DESK by the case's position, and the last
    // case needs the company's account still unset, which only its own mend changes.
    const QList<Refusal> refusals = {
        {"a component's account not in the chart",
         {"1320", "1310", "1399", "1310"},
         "Account \"1399\" in the box \"GL Inventory Account\" of item R1TOP in Setup Items (Setup > Inventory > Items) is not in the "
         "chart of accounts.",
         [&] { CompanyRows::addAccount(db(), QStringLiteral("1399"), QStringLiteral("Tops"), QStringLiteral("Other Asset")); }},
        {"the assembly's account a heading",
         {"1300", "1310", "1310", "1310"},
         "Account \"1300\" in the box \"GL Inventory Account\" of item R2DESK in Setup Items (Setup > Inventory > Items) is a heading "
         "(Report Title) and takes no postings.",
         [&] { db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Inventory Account] = '1320' WHERE [INV ITEM Id] = 'R2DESK'")); }},
        {"no account of its own nor of the company",
         {"1320", none, "1310", "1310"},
         "No account is set in the box \"GL Sales Inventory Account\" of Sales Setup (Setup > Sales).",
         [&] { setCompany(CompanySettings::Col::SalesInventoryAcct, QStringLiteral("1310")); }},
    };
    int n = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const QString ext = QStringLiteral("R%1").arg(++n);
        const QString desk = addDesk(ext, r.accounts);
        const int doc = addProduction(QDate(2024, 3, 15), ext);
        addProductionLine(doc, desk, 2, Money(), Money());
        // Taken once the document is stored, so any difference afterwards comes from the posting
        // alone.
        const QString before = snapshot();
        MessageScript script;
        script.expect(r.message, QStringLiteral("Post Invoice Error"));
        const Inventory_Module::PostingOutcome out = Inventory_Module::PostProduction2(db(), doc);
        EXPECT_FALSE(out);
        // The posting hands its notices back instead of showing them; showing them here lets the
        // script compare text and title.
        NoticeBox::show(out.notices);
        script.verify();
        EXPECT_EQ(snapshot(), before);

        r.mend();
        // The same document is posted again, which works only if the refused attempt did not leave
        // it marked as posted.
        EXPECT_TRUE(Inventory_Module::PostProduction2(db(), doc));
        EXPECT_FALSE(entryOf(ext).isEmpty());
    }
    expectTrialBalanceBalanced();
}

TEST_P(ProductionLedgerTest, AClosedPeriodRefusesTheStockAndTheEntryAlike)
{
    const QString desk = addDesk(QString(), {"1320", "1310", "1310", "1310"});
    // Closes March, the month the production falls in; the accounts are all valid, so the period
    // is the one cause for refusal.
    setCompany(CompanySettings::Col::PeriodClosed(3), 1);
    const int doc = addProduction();
    addProductionLine(doc, desk, 2, Money(), Money());
    const QString before = snapshot();
    MessageScript script;
    script.expect(LedgerMessages::kClosedPeriod, QStringLiteral("Post Invoice Error"));
    const Inventory_Module::PostingOutcome out = Inventory_Module::PostProduction2(db(), doc);
    EXPECT_FALSE(out);
    NoticeBox::show(out.notices);
    script.verify();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ProductionLedgerTest, AFailureAtAnyWriteUndoesStockAndEntry)
{
    const QString desk = addDesk(QString(), {"1320", "1310", "1330", "1310"});
    const int doc = addProduction();
    addProductionLine(doc, desk, 2, Money(), Money());
    const auto post = [&] { return Inventory_Module::PostProduction2(db(), doc); };
    const int writes = countWrites(post);
    // For the three components that is 1 + 7 + 1 = 9 writes; the count rises by two with each
    // further component in the bill.
    EXPECT_EQ(writes, 1 + (1 + 2 * 3) + 1); // the claim, the desk, each component and its history row, the entry
    expectEveryFailureUndone(writes, post);
    // Posts the document the failed attempts used, so none of them may have left it claimed.
    ASSERT_TRUE(post());
    // Two desks take 10.00 of legs and 0.80 of screws from 1310 and 8.20 of tops from 1330,
    // together the 19.00 on 1320.
    EXPECT_EQ(entryOf(QStringLiteral("5031524")), (QStringList{"1320 19.00 0.00", "1310 0.00 10.80", "1330 0.00 8.20"}));
    expectTrialBalanceBalanced();
}

TORVIK_ON_EVERY_BACKEND(ProductionLedgerTest);

} // namespace

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"

// The rules of a purchase posting's plan, tried on given rows (the company's settings as the fixture
// sets them).
namespace {

using PurchasePosting::Inputs;
using PurchasePosting::Kind;
using PurchasePosting::Plan;

Inputs inputs(Database& db, Kind kind)
{
    Inputs in;
    in.kind = kind;
    in.company = CompanySettings::readOrEmpty(db);
    in.doc.number = 1;
    in.doc.extNumber = QStringLiteral("9");
    in.doc.vendorId = QStringLiteral("V1");
    in.doc.date = QDate(2024, 3, 15);
    in.doc.checkAccount = QStringLiteral("1010");
    in.postingDate = in.doc.date;
    in.vendor = PurchasePosting::Vendor{QStringLiteral("V1"), QStringLiteral("1450")};
    return in;
}

Plan planOf(const Inputs& in)
{
    auto built = PurchasePosting::buildPlan(in);
    if (const QString* why = std::get_if<QString>(&built)) {
        ADD_FAILURE() << why->toStdString();
        return {};
    }
    return std::get<Plan>(built);
}

QStringList linesOf(const Plan& p)
{
    QStringList out;
    for (const DocumentPosting::StagedLine& l : p.lines)
        out << QStringLiteral("%1 D%2 C%3").arg(l.account, l.debit.toPlainString(2), l.credit.toPlainString(2));
    return out;
}

const char* name(Kind k)
{
    switch (k) {
    case Kind::Receiving: return "Receiving";
    case Kind::CreditMemo: return "Credit Memo";
    case Kind::Voucher: return "Voucher";
    case Kind::RMA: return "RMA";
    }
    return "";
}

} // namespace

class PurchasePostingRulesTest : public PurchasePostingTest {
protected:
    Inputs inputs(Kind kind) { return ::inputs(db(), kind); }
};

TEST_P(PurchasePostingRulesTest, TheAccountOfALineFallsBackByItsKindsChain)
{
    struct Case {
        Kind kind;
        bool postingAccount, itemAccount, vendorId, vendorDefault;
        QString account;
    };
    const QList<Case> cases{
        // posting account, then the item's inventory account, then the vendor's default, then the company's
        {Kind::Receiving, true, true, true, true, "5010"},
        {Kind::Receiving, false, true, true, true, "1410"},
        {Kind::Receiving, false, false, true, true, "1450"},
        {Kind::Receiving, false, false, true, false, "1400"},
        {Kind::Receiving, false, false, false, true, "1400"},
        {Kind::RMA, true, true, true, true, "5010"},
        {Kind::RMA, false, true, true, true, "1410"},
        {Kind::RMA, false, false, true, true, "1450"},
        {Kind::RMA, false, false, false, true, "1400"},
        // the account lines of vouchers and credit memos know no item, and end on the company's Misc
        {Kind::Voucher, true, true, true, true, "5010"},
        {Kind::Voucher, false, true, true, true, "1450"},
        {Kind::Voucher, false, true, true, false, "5200"},
        {Kind::Voucher, false, true, false, true, "5200"},
        {Kind::CreditMemo, true, true, true, true, "5010"},
        {Kind::CreditMemo, false, true, true, true, "1450"},
        {Kind::CreditMemo, false, false, true, false, "5200"},
        {Kind::CreditMemo, false, false, false, true, "5200"},
    };
    for (const Case& c : cases) {
        Inputs in = inputs(c.kind);
        PurchasePosting::Line line;
        line.itemId = QStringLiteral("BOLTS");
        line.postingAccount = c.postingAccount ? QStringLiteral("5010") : QString();
        in.lines << line;
        in.items.insert(QStringLiteral("bolts"),
                        PurchasePosting::Item{QStringLiteral("BOLTS"), c.itemAccount ? QStringLiteral("1410") : QString()});
        if (!c.vendorId)
            in.doc.vendorId.clear();
        in.vendor->defaultGL = c.vendorDefault ? QStringLiteral("1450") : QString();
        EXPECT_EQ(PurchasePosting::lineAccount(in, line, 0).first, c.account)
            << name(c.kind) << " " << c.postingAccount << c.itemAccount << c.vendorId << c.vendorDefault;
    }
}

TEST_P(PurchasePostingRulesTest, ChargesBelowZeroGoToTheOtherSideSoTheEntryBalances)
{
    struct Case {
        Kind kind;
        QStringList lines;
    };
    // Lines 100.00; shipping -4.00, charges -6.00, discount -2.00: total 92.00 (a discount below zero adds).
    const QList<Case> cases{
        {Kind::Receiving, {"1400 D100.00 C0.00", "5100 D0.00 C4.00", "5200 D0.00 C6.00", "5300 D2.00 C0.00", "2000 D0.00 C92.00"}},
        {Kind::Voucher, {"5200 D100.00 C0.00", "5100 D0.00 C4.00", "5200 D0.00 C6.00", "5300 D2.00 C0.00", "2000 D0.00 C92.00"}},
        {Kind::CreditMemo, {"2000 D92.00 C0.00", "5300 D0.00 C2.00", "5100 D4.00 C0.00", "5200 D6.00 C0.00", "5200 D0.00 C100.00"}},
        {Kind::RMA, {"1400 D0.00 C100.00", "5100 D4.00 C0.00", "5200 D6.00 C0.00", "5300 D0.00 C2.00", "2000 D92.00 C0.00"}},
    };
    for (const Case& c : cases) {
        Inputs in = inputs(c.kind);
        in.vendor->defaultGL.clear();
        PurchasePosting::Line line;
        line.itemTotal = usd(100);
        in.lines << line;
        in.doc.subtotal = usd(100);
        in.doc.shipping = usd(-4);
        in.doc.misc = usd(-6);
        in.doc.discount = usd(-2);
        in.doc.total = usd(92);
        const Plan p = planOf(in);
        EXPECT_EQ(linesOf(p), c.lines) << name(c.kind);
        EXPECT_EQ(DocumentPosting::sumOf(p.lines, &DocumentPosting::StagedLine::debit),
                  DocumentPosting::sumOf(p.lines, &DocumentPosting::StagedLine::credit))
            << name(c.kind);
    }
}

TEST_P(PurchasePostingRulesTest, MoreThanTheTotalPaidOrRefundedIsRefused)
{
    for (Kind kind : {Kind::Receiving, Kind::Voucher, Kind::RMA}) {
        Inputs in = inputs(kind);
        in.doc.total = usd(50);
        in.doc.paid = usd(50.01);
        const auto built = PurchasePosting::buildPlan(in);
        ASSERT_TRUE(std::holds_alternative<QString>(built)) << name(kind);
        EXPECT_EQ(std::get<QString>(built),
                  QStringLiteral("The %1 ($50.01) is more than the total ($50.00) of document 9. Nothing was posted.")
                      .arg(kind == Kind::RMA ? QStringLiteral("refund") : QStringLiteral("amount paid")))
            << name(kind);
    }
}

TEST_P(PurchasePostingRulesTest, StockChangesCountLinesInStockUnitsAndFollowEachOther)
{
    struct Case {
        Kind kind;
        double onHand;
        double factor;
        double received;
        double unitCost;
        QString expected; // onhand/onorder last average
    };
    const QList<Case> cases{
        {Kind::Receiving, 0, 1, 0, 4, "0/0 4.0000 4.0000"},     // nothing received yet: the average is the cost
        {Kind::Receiving, 10, 12, 2, 24, "34/0 2.0000 2.2941"}, // 2 cases of 12 at 24.00 a case
        {Kind::Receiving, 10, 1, 5, 0, "15/0 3.0000 2.0000"},   // free goods: the last cost stays, the average falls
        {Kind::RMA, 4, 1, 4, 6, "0/0 6.0000 6.0000"},           // all the stock goes back
        {Kind::RMA, -3, 1, 2, 6, "-5/0 6.0000 6.0000"},         // stock below zero counts as none
        {Kind::RMA, 10, 12, 2, 24, "-14/0 2.0000 2.0000"},
    };
    for (const Case& c : cases) {
        Inputs in = inputs(c.kind);
        PurchasePosting::Line line;
        line.itemId = QStringLiteral("BOLTS");
        line.qty = 1;
        line.received = c.received;
        line.unitCost = usd(c.unitCost);
        in.lines << line;
        in.breakQty << c.factor;
        in.items.insert(QStringLiteral("bolts"), PurchasePosting::Item{QStringLiteral("BOLTS"), QString(), c.onHand, 0, usd(3), usd(3)});
        const Plan p = planOf(in);
        ASSERT_EQ(p.items.size(), 1);
        const PurchasePosting::ItemChange& ch = p.items[0];
        EXPECT_EQ(
            QStringLiteral("%1/%2 %3 %4").arg(ch.onHand).arg(ch.onOrder).arg(ch.lastCost.toPlainString(4), ch.averageCost.toPlainString(4)),
            c.expected)
            << name(c.kind) << " " << c.onHand << " " << c.factor;
    }

    // The same item on two lines: the second starts from the first's result; the last cost is the later line's.
    Inputs in = inputs(Kind::Receiving);
    for (double cost : {5.0, 8.0}) {
        PurchasePosting::Line line;
        line.itemId = cost == 5.0 ? QStringLiteral("BOLTS") : QStringLiteral("bolts");
        line.received = 10;
        line.unitCost = usd(cost);
        in.lines << line;
        in.breakQty << 1;
    }
    in.items.insert(QStringLiteral("bolts"), PurchasePosting::Item{QStringLiteral("BOLTS"), QString(), 10, 0, usd(3), usd(3)});
    const Plan p = planOf(in);
    ASSERT_EQ(p.items.size(), 1);
    EXPECT_EQ(p.items[0].onHand, 30);
    EXPECT_EQ(p.items[0].lastCost, usd(8));
    EXPECT_EQ(p.items[0].averageCost, usd(5.3333)); // (10 x 4.00 + 10 x 8.00) / 30, after (10 x 3 + 10 x 5) / 20
}

// Taking a receiving back gives each item back what the plan moved it by, from its figures as they stand
// now: what another desk moved meanwhile stays, and so does the last cost of a purchase made since. The
// units go out with the value they brought (50.00), so the stock left is worth what the stock account
// holds once the entry is taken back: 4 sold meanwhile at 4.00 leave 6 worth 14.00; 5 bought at 6.00
// keep their cost beside the 10 at 3.00.
TEST_P(PurchasePostingRulesTest, TakingAPlanBackMovesEachItemBackByWhatThePlanMovedIt)
{
    Inputs in = inputs(Kind::Receiving);
    PurchasePosting::Line line;
    line.itemId = QStringLiteral("BOLTS");
    line.received = 10;
    line.unitCost = usd(5);
    in.lines << line;
    in.breakQty << 1;
    in.items.insert(QStringLiteral("bolts"), PurchasePosting::Item{QStringLiteral("BOLTS"), QString(), 10, 2, usd(3), usd(3)});
    const Plan p = planOf(in);
    ASSERT_EQ(p.items.size(), 1);
    ASSERT_EQ(p.items[0], (PurchasePosting::ItemChange{QStringLiteral("BOLTS"), 20, 2, usd(5), usd(4)}));

    struct Case {
        const char* name;
        QList<PurchasePosting::ItemChange> now;
        QString expected; // onhand/onorder last average, or "" when nothing is written
    };
    const QList<Case> cases{
        {"untouched since", {{QStringLiteral("BOLTS"), 20, 2, usd(5), usd(4)}}, "10/2 3.0000 3.0000"},
        {"4 sold meanwhile", {{QStringLiteral("BOLTS"), 16, 2, usd(5), usd(4)}}, "6/2 3.0000 2.3333"},
        {"5 bought meanwhile at 6.00", {{QStringLiteral("BOLTS"), 25, 7, usd(6), usd(4.40)}}, "15/7 6.0000 4.0000"},
        {"found without letter case", {{QStringLiteral("bolts"), 20, 2, usd(5), usd(4)}}, "10/2 3.0000 3.0000"},
        {"the item is gone", {}, ""},
    };
    for (const Case& c : cases) {
        const QList<PurchasePosting::ItemChange> back = PurchasePosting::itemsTakenBack(p, c.now);
        QString got;
        for (const PurchasePosting::ItemChange& ch : back)
            got += QStringLiteral("%1/%2 %3 %4")
                       .arg(ch.onHand)
                       .arg(ch.onOrder)
                       .arg(ch.lastCost.toPlainString(4), ch.averageCost.toPlainString(4));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// A lost server or a full disk met while the entry is written is the document posting's own failure,
// in the program's words, not a refusal of the ledger that a window would call "not posted" alone.
TEST_P(PurchasePostingRulesTest, TheSurroundingsFailingInTheEntryFailTheDocumentsPosting)
{
    const QList<DocumentPosting::StagedLine> lines{{QStringLiteral("1450"), Money::fromCents(1000), Money(), {}},
                                                   {QStringLiteral("2000"), Money(), Money::fromCents(1000), {}}};
    GLPosting::Header header{QStringLiteral("AP 9"), QStringLiteral("Voucher"), {}, QStringLiteral("test"), {}, true};
    const DbError::Kind expected = GetParam() == Backend::PostgreSQL ? DbError::Kind::ConnectionLost : DbError::Kind::DiskFull;
    if (GetParam() == Backend::SQLite) {
        // The entries' table fills every page it has, and the file may grow no more.
        db().query(QStringLiteral("PRAGMA max_page_count = %1").arg(db().scalar(QStringLiteral("PRAGMA page_count")).toInt()));
        try {
            for (int i = 0; i < 100000; ++i)
                db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Description]) VALUES (?, ?)"),
                          {QStringLiteral("FILL%1").arg(i), QStringLiteral("filler")});
        } catch (const DbError&) {
        }
    }
    {
        Transaction t(db(), Transaction::Mode::Immediate);
        if (GetParam() == Backend::PostgreSQL)
            cutServerSession(db());
        try {
            DocumentPosting::postEntry(db(), lines, header, QDate(2024, 3, 15));
            ADD_FAILURE() << "the entry was not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), expected) << e.text().toStdString();
            EXPECT_TRUE(e.isEnvironmental());
        }
    }
    if (GetParam() == Backend::SQLite)
        db().query(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = 'AP 9'")).toInt(), 0);
}

TORVIK_ON_EVERY_BACKEND(PurchasePostingRulesTest);

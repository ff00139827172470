// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"
#include "purchasing/engine/VendorInvoiceRename.h"
#include "vendors/engine/Vendor_Module.h"

#include <functional>
#include <limits>
#include <thread>

// A purchase posting is all or nothing, refuses what it cannot post soundly, says why and shows nothing.
class PurchasePostingSafetyTest : public PurchasePostingTest {
protected:
    int errorLogRows() { return count(QStringLiteral("Error Log")); }

    // Fails every write of the posting in turn: each failure leaves nothing behind, is logged and is
    // not success; the document then posts once the fault is gone.
    void failEachWrite(Kind kind, int doc)
    {
        const QStringList before = purchaseWorld();
        int n = 1;
        for (;; ++n) {
            FaultSeam::failAt(PurchasePosting::kFaultPoint, n);
            const int logged = errorLogRows();
            MessageScript script; // nothing may be shown by the routine itself
            const Purchasing_Module::Outcome out = post(kind, doc);
            if (FaultSeam::lastWrite(PurchasePosting::kFaultPoint) < n) {
                EXPECT_TRUE(out) << "without a fault at write " << n;
                break;
            }
            EXPECT_FALSE(out) << "write " << n;
            EXPECT_TRUE(out.databaseError) << "write " << n;
            EXPECT_TRUE(out.notices.isEmpty()) << "quiet posting, write " << n; // the window says "Transaction NOT Posted."
            EXPECT_EQ(purchaseWorld(), before) << "write " << n;
            EXPECT_EQ(errorLogRows(), logged + 1) << "write " << n;
            EXPECT_EQ(db().transactionDepth(), 0);
            EXPECT_TRUE(script.shown().isEmpty());
        }
        EXPECT_GT(n, 3);
        EXPECT_TRUE(purchasePosted(doc));
        FaultSeam::disarm();
    }
};

TEST_P(PurchasePostingSafetyTest, EveryWriteOfEachKindIsUndoneWhenALaterOneFails)
{
    failEachWrite(Kind::Receiving, receivingExample());
    EXPECT_EQ(itemFigures(QStringLiteral("BOLTS")), QStringLiteral("20/10 5.0000 4.0000"));
    TearDown();
    SetUp();
    failEachWrite(Kind::CreditMemo, creditMemoExample());
    TearDown();
    SetUp();
    failEachWrite(Kind::Voucher, voucherExample());
    TearDown();
    SetUp();
    failEachWrite(Kind::RMA, rmaExample());
    EXPECT_EQ(records().size(), 2);
}

TEST_P(PurchasePostingSafetyTest, ADatabaseErrorOfABatchPostingCarriesTheLoggersMessage)
{
    const int doc = voucherExample();
    FaultSeam::failAt(PurchasePosting::kFaultPoint, 2, DbError(DbError::Kind::Other, QStringLiteral("disk I/O error")));
    const QStringList before = purchaseWorld();
    const Purchasing_Module::Outcome out = post(Kind::Voucher, doc, false);
    EXPECT_FALSE(out);
    ASSERT_EQ(out.notices.list.size(), 1);
    EXPECT_EQ(out.notices.list[0].text,
              QStringLiteral("The following unexpected error has occurred:\ndisk I/O error\n\nPlease check data and setup parameters."));
    EXPECT_EQ(purchaseWorld(), before);
    EXPECT_EQ(
        valueOf(QStringLiteral("Error Log"), QStringLiteral("Module Name"), QStringLiteral("Form Name"), "Purchase Module").toString(),
        QStringLiteral("PostVoucher"));
}

TEST_P(PurchasePostingSafetyTest, ADuplicateKeyRollsBackAndIsNotSuccess)
{
    const int doc = creditMemoExample();
    FaultSeam::arm(PurchasePosting::kFaultPoint, [](Database& d, int writeNo) {
        if (writeNo == 2)
            d.exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID]) VALUES ('V100')"));
    });
    const QStringList before = purchaseWorld();
    const Purchasing_Module::Outcome out = post(Kind::CreditMemo, doc);
    EXPECT_FALSE(out);
    ASSERT_EQ(out.notices.list.size(), 1);
    EXPECT_EQ(out.notices.list[0].text, LedgerMessages::kDuplicate);
    EXPECT_EQ(purchaseWorld(), before);
    FaultSeam::disarm();
    EXPECT_TRUE(post(Kind::CreditMemo, doc));
}

TEST_P(PurchasePostingSafetyTest, WhatCannotBePostedIsRefusedWithItsReasonAndChangesNothing)
{
    struct Case {
        std::function<int()> make;
        Kind kind;
        QString message;
        QString title;
    };
    const QString kTitle = QStringLiteral("Post Invoice Error");
    const QList<Case> cases{
        {[&] {
             const int doc = receivingExample();
             post(Kind::Receiving, doc);
             return doc;
         },
         Kind::Receiving, QStringLiteral("Duplicate Posting is not allowed"), kTitle},
        {[&] { return voucherExample(); }, Kind::RMA, QStringLiteral("Document 77 is of type \"Voucher\" and cannot be posted as \"RMA\"."),
         kTitle},
        {[&] {
             return addPurchase(QStringLiteral("PO"), QStringLiteral("P1"), {{"AP PO Total Amount", money(5)}});
         },
         Kind::Receiving, QStringLiteral("Document P1 is of type \"PO\" and cannot be posted as \"Receiving\"."), kTitle},
        {[&] { return 4242; }, Kind::Voucher, QStringLiteral("Purchase document # 4242 was not found."), kTitle},
        {[&] {
             const int doc = creditMemoExample();
             db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Vendor ID] = 'GONE'"));
             return doc;
         },
         Kind::CreditMemo, QStringLiteral("The vendor \"GONE\" of document 5 is not in the vendor list."), kTitle},
        {[&] {
             const int doc = rmaExample();
             db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Vendor ID] = NULL"));
             return doc;
         },
         Kind::RMA, QStringLiteral("Document 12 has no vendor."), kTitle},
        {[&] {
             setPeriods({3});
             return rmaExample();
         },
         Kind::RMA, LedgerMessages::kClosedPeriod, kTitle},
        // A receiving is not posted into the beginning balance.
        {[&] {
             return addPurchase(QStringLiteral("Receiving"), QStringLiteral("1002"), {{"AP PO Date", QDate(2023, 12, 31)}});
         },
         Kind::Receiving, QStringLiteral("The transaction date 12/31/2023 is not within the Accounting Periods"), QStringLiteral("Error")},
        // A voucher number the ledger holds already: another vendor's voucher was given it as its
        // vendor's invoice number after posting.
        {[&] {
             const int first = voucherExample();
             post(Kind::Voucher, first);
             EXPECT_TRUE(VendorInvoiceRename::Rename(db(), {first, QStringLiteral("VOU "), QStringLiteral("78")}));
             return addPurchase(QStringLiteral("Voucher"), QStringLiteral("78"),
                                {{"AP PO Subtotal", money(1)}, {"AP PO Total Amount", money(1)}});
         },
         Kind::Voucher,
         QStringLiteral("The ledger already holds an entry \"VOU 78\": a voucher of this number was posted before. "
                        "Give the voucher another number to post it."),
         kTitle},
        {[&] {
             const int doc = receivingExample();
             db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Amount Paid] = ?"), {money(67.01)});
             return doc;
         },
         Kind::Receiving, QStringLiteral("The amount paid ($67.01) is more than the total ($67.00) of document 1001. Nothing was posted."),
         kTitle},
        // Lines that do not add up to the total.
        {[&] {
             const int doc = creditMemoExample();
             db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Total Amount] = ?"), {money(55)});
             return doc;
         },
         Kind::CreditMemo, LedgerMessages::unbalanced(usd(57), usd(56)), kTitle},
        {[&] {
             const int doc = voucherExample();
             db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Check Acct ID] = NULL"));
             return doc;
         },
         Kind::Voucher, QStringLiteral("No account is set in the box \"Bank Account\" of the document."), kTitle},
        {[&] {
             const int doc = receivingExample();
             db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Inventory Account] = '1000' WHERE [INV ITEM Id] = 'BOLTS'"));
             return doc;
         },
         Kind::Receiving,
         QStringLiteral("Account \"1000\" in the box \"GL Inventory Account\" of item BOLTS in Setup Items (Setup > Inventory > Items) is "
                        "a heading (Report Title) and takes no postings."),
         kTitle},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        const int doc = c.make();
        const QStringList before = purchaseWorld();
        MessageScript script;
        const Purchasing_Module::Outcome out = post(c.kind, doc);
        EXPECT_FALSE(out) << c.message.toStdString();
        ASSERT_FALSE(out.notices.isEmpty()) << c.message.toStdString();
        EXPECT_EQ(out.notices.list.last().text, c.message);
        EXPECT_EQ(out.notices.list.last().title, c.title) << c.message.toStdString();
        EXPECT_EQ(purchaseWorld(), before) << c.message.toStdString();
        EXPECT_TRUE(script.shown().isEmpty());
    }
}

// The vendor's running figures take a posting only while every sum stays in the books' range; past it
// the posting is refused with the ledger's message on both backends and nothing is written.
TEST_P(PurchasePostingSafetyTest, AVendorFigurePastTheRangeOfTheBooksRefusesThePosting)
{
    const qlonglong top = Money::max().units();
    struct Case {
        const char* column;
        QVariant stored;
        Kind kind;
        bool posts;
    };
    // The receiving example adds 67.00 to purchases, 20.00 to payments and 47.00 to what is owed; the
    // credit memo takes 54.00 off purchases and what is owed.
    const Case cases[] = {
        {"AP VEN Purchase Lifetime", top - usd(67).units(), Kind::Receiving, true},
        {"AP VEN Purchase Lifetime", top - usd(66).units(), Kind::Receiving, false},
        {"AP VEN Purchase YTD", top - usd(66).units(), Kind::Receiving, false},
        {"AP VEN Payments YTD", top - usd(19).units(), Kind::Receiving, false},
        {"AP VEN Financial Period 1", top - usd(46).units(), Kind::Receiving, false},
        {"AP VEN Financial Period 1", -top + usd(53).units(), Kind::CreditMemo, false},
        {"AP VEN Purchase Lifetime", -top + usd(54).units(), Kind::CreditMemo, true},
        {"AP VEN Purchase Number Lifetime", qlonglong(std::numeric_limits<int>::max()), Kind::Receiving, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.posts ? " posts" : " refused"));
        TearDown();
        SetUp();
        const int doc = c.kind == Kind::Receiving ? receivingExample() : creditMemoExample();
        db().exec(QStringLiteral("UPDATE [AP Vendor] SET [%1] = ?").arg(QLatin1String(c.column)), {c.stored});
        const QStringList before = purchaseWorld();
        MessageScript script;
        const Purchasing_Module::Outcome out = post(c.kind, doc);
        EXPECT_TRUE(script.shown().isEmpty());
        if (c.posts) {
            EXPECT_TRUE(out);
            continue;
        }
        EXPECT_FALSE(out);
        EXPECT_FALSE(out.databaseError);
        ASSERT_FALSE(out.notices.isEmpty());
        EXPECT_EQ(out.notices.list.last().text, LedgerMessages::kAmountOutOfRange);
        EXPECT_EQ(purchaseWorld(), before);
        EXPECT_EQ(valueOf(QStringLiteral("AP Vendor"), QString::fromLatin1(c.column), QStringLiteral("AP VEN ID"), QStringLiteral("V100"))
                      .toLongLong(),
                  c.stored.toLongLong());
    }
}

// Each kind's numbers go into the ledger's Document # and the records' check numbers behind a prefix: the
// longest that fits posts, one character more is refused with the reason before anything is written.
TEST_P(PurchasePostingSafetyTest, ANumberTheBooksCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    const auto columnLength = [&](const QString& table, const QString& column) {
        for (const ColumnInfo& c : db().columns(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.definedSize;
        return -1;
    };
    EXPECT_EQ(columnLength(QStringLiteral("GL Transaction"), QStringLiteral("GL TRANS Document #")),
              Purchasing_Module::kLedgerNumberLength);
    EXPECT_EQ(columnLength(QStringLiteral("AP Payment Header"), QStringLiteral("AP PAY Check No")), Purchasing_Module::kCheckNumberLength);

    struct Case {
        Kind kind;
        const char* column; // the number that is too long
        int longest;
    };
    const Case cases[] = {{Kind::Receiving, "AP PO Ext Document No", 46},
                          {Kind::Voucher, "AP PO Ext Document No", 46},
                          {Kind::CreditMemo, "AP PO Ext Document No", 45},
                          {Kind::RMA, "AP PO Ext Document No", 46},
                          {Kind::RMA, "AP PO Vendor Invoice No", 46}};
    for (const Case& c : cases) {
        for (const int length : {c.longest, c.longest + 1}) {
            SCOPED_TRACE(std::string(c.column) + " " + std::to_string(int(c.kind)) + " of " + std::to_string(length));
            TearDown();
            SetUp();
            const int doc = c.kind == Kind::Receiving    ? receivingExample()
                            : c.kind == Kind::Voucher    ? voucherExample()
                            : c.kind == Kind::CreditMemo ? creditMemoExample()
                                                         : rmaExample();
            // Letters past the Basic Multilingual Plane count one character each, as the databases count them.
            const QString number = QString::fromUtf8("\xF0\x9F\x93\xA6") + QStringLiteral("7").repeated(length - 1);
            db().exec(QStringLiteral("UPDATE [AP Purchase] SET [%1] = ?").arg(QLatin1String(c.column)), {number});
            const QStringList before = purchaseWorld();
            const Purchasing_Module::Outcome out = post(c.kind, doc);
            if (length == c.longest) {
                EXPECT_TRUE(out);
                continue;
            }
            EXPECT_FALSE(out);
            EXPECT_FALSE(out.databaseError);
            ASSERT_FALSE(out.notices.isEmpty());
            EXPECT_TRUE(out.notices.list.last().text.contains(
                QStringLiteral("is too long to post: the books hold at most %1 characters").arg(c.longest)))
                << out.notices.list.last().text.toStdString();
            EXPECT_EQ(purchaseWorld(), before);
        }
    }
}

TEST_P(PurchasePostingSafetyTest, DatesBeforeTheFirstPeriodGoToTheBeginningBalanceExceptForAReceiving)
{
    const int memo = creditMemoExample();
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Date] = ?"), {QDate(2023, 12, 1)});
    ASSERT_TRUE(post(Kind::CreditMemo, memo));
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT [GL COA CY Beginning Amt] FROM [GL Chart Of Accounts] "
                                                            "WHERE [GL COA Account No] = '2000'"))),
              usd(54));
}

TEST_P(PurchasePostingSafetyTest, TheAccountCheckNamesTheFirstMissingAccount)
{
    using C = CompanySettings::Col;
    struct Case {
        QString blank;
        bool payablesOnly, skipInventory;
        QString word; // "" when the check passes
        QString column;
    };
    const QList<Case> cases{
        {{}, false, false, {}, {}},
        {C::PurchaseAPAcct, false, false, "AP", "AP"},
        {C::PurchaseDiscountAcct, true, false, "Discount", "Discount"},
        {C::PurchaseInventoryAcct, false, false, "Inventory", "Inventory"},
        {C::PurchaseInventoryAcct, false, true, {}, {}},
        {C::PurchaseMiscAcct, false, true, "Misc", "Misc"},
        {C::PurchaseFreightAcct, true, false, {}, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (!c.blank.isEmpty())
            setCompany(c.blank, QVariant());
        const Purchasing_Module::AccountCheck out = Purchasing_Module::CheckPurchaseGLAccounts(db(), c.payablesOnly, c.skipInventory);
        EXPECT_EQ(bool(out), c.word.isEmpty()) << c.blank.toStdString();
        if (c.word.isEmpty())
            continue;
        ASSERT_EQ(out.notices.list.size(), 1);
        EXPECT_EQ(out.notices.list[0].text,
                  QStringLiteral("Field   [SYS Com Purchase %1 Acct]   in   the   table   [SYS Company]   is   empty.\n\n"
                                 "Please,   set   [GL Purchase %2]   in   Purchase Setup")
                      .arg(c.column, c.word));
        EXPECT_EQ(out.notices.list[0].severity, Notice::Severity::Warning);
    }
    // AP and Discount both missing: only AP is named.
    setCompany(C::PurchaseAPAcct, QVariant());
    setCompany(C::PurchaseDiscountAcct, QVariant());
    const Purchasing_Module::AccountCheck out = Purchasing_Module::CheckPurchaseGLAccounts(db(), false, false);
    ASSERT_EQ(out.notices.list.size(), 1);
    EXPECT_TRUE(out.notices.list[0].text.contains(QStringLiteral("[SYS Com Purchase AP Acct]")));
}

TEST_P(PurchasePostingSafetyTest, InsideTheCallersTransactionItsRollbackTakesThePostingBack)
{
    const int doc = receivingExample();
    const QStringList before = purchaseWorld();
    {
        Transaction tx(db());
        ASSERT_TRUE(post(Kind::Receiving, doc));
        tx.rollback();
    }
    EXPECT_EQ(purchaseWorld(), before);
    EXPECT_TRUE(post(Kind::Receiving, doc));
}

// A posting on a connection of its own logs its failure there, committed, while the program's company
// connection takes its own work back.
TEST_P(PurchasePostingSafetyTest, AFailureIsLoggedOnThePostingsOwnConnection)
{
    const int doc = receivingExample();
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    const int logged = errorLogRows();
    MessageScript script;
    {
        Transaction companyWork(db());
        FaultSeam::failAt(PurchasePosting::kFaultPoint, 1);
        const Purchasing_Module::Outcome out = Purchasing_Module::Post(*other, Kind::Receiving, doc, true);
        FaultSeam::disarm();
        EXPECT_FALSE(out);
        EXPECT_TRUE(out.databaseError);
        companyWork.rollback();
    }
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(errorLogRows(), logged + 1);
    EXPECT_FALSE(purchasePosted(doc));
}

TEST_P(PurchasePostingSafetyTest, TwoWorkstationsReceivingTheSameItemAtOnceKeepStockAndAverageCost)
{
    constexpr int kPerWorker = 15;
    addItem(QStringLiteral("BOLTS"), {{"INV ITEM Inventory Account", "1410"}, {"INV ITEM Qty On Hand", 0.0}});
    QList<int> docs[2];
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < kPerWorker; ++i) {
            const double cost = w == 0 ? 10 : 20;
            const int doc = addPurchase(QStringLiteral("Receiving"), QStringLiteral("R%1-%2").arg(w).arg(i),
                                        {{"AP PO Subtotal", money(cost)}, {"AP PO Total Amount", money(cost)}});
            addPurchaseLine(doc, {{"AP POD Item ID", "BOLTS"},
                                  {"AP POD Qty", 1.0},
                                  {"AP POD Total Qty Received", 1.0},
                                  {"AP POD Unit Cost", money(cost)},
                                  {"AP POD Item Total", money(cost)}});
            docs[w] << doc;
        }
    }
    // Each document is also posted by both workstations: exactly one of the two postings of it lands.
    int posted[2] = {0, 0};
    auto work = [&](Database& d, int w) {
        for (int i = 0; i < kPerWorker; ++i)
            for (int doc : {docs[w][i], docs[1 - w][i]})
                if (Purchasing_Module::PostReceiving(d, doc, true))
                    ++posted[w];
    };
    onTwoWorkstations(work);

    EXPECT_EQ(posted[0] + posted[1], 2 * kPerWorker);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 2 * kPerWorker);
    EXPECT_EQ(onHand(QStringLiteral("BOLTS")), 2 * kPerWorker);
    // Whatever the order, the average stays the value received over the units: 15.00, give or take the
    // rounding of each step to a ten-thousandth.
    const Money average = Money::fromVariant(
        valueOf(QStringLiteral("INV Items"), QStringLiteral("INV ITEM Average Cost"), QStringLiteral("INV ITEM Id"), "BOLTS"));
    EXPECT_LE((average - usd(15)).abs(), usd(0.01)) << average.toPlainString(4).toStdString();
    EXPECT_EQ(vendorFigures(), QStringLiteral("P450.00/30 L450.00/30 Pay0.00/0 L0.00/0 Owed450.00"));
}

// Two workstations posting vouchers, credit memos and RMAs at once, each document by both: exactly one
// posting of each lands, and the vendors' figures, the stock and the average cost add up as if they had
// been posted one after another. Each workstation's documents are of its own vendor, so that only the
// shared item (RMAs) and the documents themselves keep the two apart.
TEST_P(PurchasePostingSafetyTest, TwoWorkstationsPostingEachKindAtOnceAddUp)
{
    constexpr int kPerWorker = 8;
    struct Case {
        Kind kind;
        QString figures; // each vendor's afterwards
        QString bolts;   // the item's afterwards (empty: the kind touches no stock)
        int records;     // payment and credit records afterwards
    };
    const QList<Case> cases{
        {Kind::Voucher, QStringLiteral("P80.00/8 L80.00/8 Pay0.00/0 L0.00/0 Owed80.00"), {}, 0},
        {Kind::CreditMemo, QStringLiteral("P-80.00/0 L-80.00/0 Pay0.00/0 L0.00/0 Owed-80.00"), {}, 16},
        {Kind::RMA, QStringLiteral("P-40.00/0 L-40.00/0 Pay0.00/0 L0.00/0 Owed-40.00"), QStringLiteral("84/0 5.0000 5.0000"), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Purchasing_Module::documentType(c.kind).toStdString());
        TearDown();
        SetUp();
        addItem(QStringLiteral("BOLTS"), {{"INV ITEM Inventory Account", "1410"},
                                          {"INV ITEM Qty On Hand", 100.0},
                                          {"INV ITEM Average Cost", money(5)},
                                          {"INV ITEM Last Cost", money(5)}});
        addVendor(QStringLiteral("V200"));
        const QString vendors[2] = {QStringLiteral("V100"), QStringLiteral("V200")};
        QList<int> docs[2];
        for (int w = 0; w < 2; ++w) {
            for (int i = 0; i < kPerWorker; ++i) {
                const QString ext = QStringLiteral("D%1-%2").arg(w).arg(i);
                if (c.kind == Kind::RMA) {
                    const int doc = addPurchase(QStringLiteral("RMA"), ext,
                                                {{"AP PO Vendor ID", vendors[w]},
                                                 {"AP PO Subtotal", money(5)},
                                                 {"AP PO Total Amount", money(5)},
                                                 {"AP PO Check Acct ID", "1010"}});
                    addPurchaseLine(doc, {{"AP POD Item ID", "BOLTS"},
                                          {"AP POD Total Qty Received", 1.0},
                                          {"AP POD Unit Cost", money(5)},
                                          {"AP POD Item Total", money(5)}});
                    docs[w] << doc;
                } else {
                    const int doc = addPurchase(Purchasing_Module::documentType(c.kind), ext,
                                                {{"AP PO Vendor ID", vendors[w]},
                                                 {"AP PO Subtotal", money(10)},
                                                 {"AP PO Total Amount", money(10)}});
                    addPurchaseLine(doc, {{"AP POD Posting Account", "5010"}, {"AP POD Item Total", money(10)}});
                    docs[w] << doc;
                }
            }
        }
        int posted[2] = {0, 0};
        auto work = [&](Database& d, int w) {
            for (int i = 0; i < kPerWorker; ++i)
                for (int doc : {docs[w][i], docs[1 - w][i]})
                    if (Purchasing_Module::Post(d, c.kind, doc, true))
                        ++posted[w];
        };
        onTwoWorkstations(work);

        EXPECT_EQ(posted[0] + posted[1], 2 * kPerWorker);
        EXPECT_EQ(count(QStringLiteral("GL Transaction")), 2 * kPerWorker);
        for (int w = 0; w < 2; ++w)
            for (int doc : docs[w])
                EXPECT_TRUE(purchasePosted(doc)) << doc;
        for (const QString& v : vendors)
            EXPECT_EQ(vendorFigures(v).toStdString(), c.figures.toStdString()) << v.toStdString();
        EXPECT_EQ(count(QStringLiteral("AP Payment Header")), c.records);
        EXPECT_EQ(itemFigures(QStringLiteral("BOLTS")), c.bolts.isEmpty() ? QStringLiteral("100/0 5.0000 5.0000") : c.bolts);
    }
}

// Two workstations on a server: what one tests and then writes is held against a posting still open on
// the other. (On SQLite the write lock keeps them apart already.)
class PurchaseRaces : public PurchasePostingTest {
protected:
    void SetUp() override
    {
        PurchasePostingTest::SetUp();
        if (GetParam() != Backend::PostgreSQL)
            GTEST_SKIP() << "needs a server";
    }

    // A voucher of one line on account 5010 written on `d`, of `vendor`.
    static int voucherOn(Database& d, const QString& vendor, const QString& number)
    {
        const int doc = d.insertReturning(QStringLiteral(
                                              "INSERT INTO [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No], [AP PO Date], "
                                              "[AP PO Posted YN], [AP PO Vendor ID], [AP PO Subtotal], [AP PO Total Amount]) "
                                              "VALUES ('Voucher', ?, ?, 0, ?, ?, ?) RETURNING [AP PO Document No]"),
                                          {number, QDate(2024, 3, 15), vendor, money(20), money(20)})
                            .toInt();
        d.exec(QStringLiteral("INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Posting Account], [AP POD Item Total]) "
                              "VALUES (?, '5010', ?)"),
               {doc, money(20)});
        return doc;
    }
    static QString outcomeText(const Purchasing_Module::Outcome& out)
    {
        return out ? QStringLiteral("posted") : out.notices.isEmpty() ? QStringLiteral("refused") : out.notices[0].text;
    }
};

// A vendor's first voucher is entered and posted in one transaction that holds the vendor's row: the
// delete waits for it and then finds the voucher, rather than leaving it in payables without a vendor.
TEST_P(PurchaseRaces, DeletingAVendorWaitsForItsFirstVoucherPostingAndIsRefused)
{
    addVendor(QStringLiteral("V300"));
    const QString outcome = raceWithOpenWork(
        [](Database& poster) {
            ASSERT_TRUE(Purchasing_Module::PostVoucher(poster, voucherOn(poster, QStringLiteral("V300"), QStringLiteral("900")), true));
        },
        [](Database& d) { return Vendor_Module::DeleteVendor(d, QStringLiteral("v300")).value_or(QStringLiteral("deleted")); });
    EXPECT_EQ(outcome.toStdString(), "This vendor cannot be deleted: it still has purchase documents.");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Vendor] WHERE [AP VEN ID] = 'V300'")).toInt(), 1);
    EXPECT_EQ(vendorFigures(QStringLiteral("V300")).toStdString(), "P20.00/1 L20.00/1 Pay0.00/0 L0.00/0 Owed20.00");
}

// Two vouchers of different vendors under one number (a company whose vouchers shared numbers before
// numbers were kept apart has no unique index on them): the one posting second waits for the first and
// is refused, so the ledger holds one "VOU 5512".
TEST_P(PurchaseRaces, TwoVouchersOfOneNumberPostingAtOnceLeaveOneLedgerEntry)
{
    addVendor(QStringLiteral("V300"));
    db().execDdl(QStringLiteral("DROP INDEX [AP Purchase Kind Number]"));
    const int second = voucherOn(db(), QStringLiteral("V300"), QStringLiteral("5512"));
    const QString outcome = raceWithOpenWork(
        [](Database& poster) {
            ASSERT_TRUE(Purchasing_Module::PostVoucher(poster, voucherOn(poster, QStringLiteral("V100"), QStringLiteral("5512")), true));
        },
        [second](Database& d) { return outcomeText(Purchasing_Module::PostVoucher(d, second, false)); });
    EXPECT_EQ(outcome.toStdString(), "The ledger already holds an entry \"VOU 5512\": a voucher of this number was posted before. "
                                     "Give the voucher another number to post it.");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = 'VOU 5512'")).toInt(), 1);
    EXPECT_FALSE(purchasePosted(second));
}

TORVIK_ON_EVERY_BACKEND(PurchasePostingSafetyTest);
TORVIK_ON_EVERY_BACKEND(PurchaseRaces);

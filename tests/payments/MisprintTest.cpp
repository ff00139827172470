// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/PeriodSettings.h"
#include "payments/PaymentsFixture.h"
#include "payments/engine/CashPayments.h"
#include "platform/db/DbError.h"
#include "posting/WaitingChecks.h"
#include "purchasing/engine/PurchasePostingWithCheck.h"
#include "purchasing/engine/Purchase_Entry_Module.h"
#include "support/MessageScript.h"

#include <memory>

// A check that did not print correctly, from a purchase document's window and from Cash Payments: its
// posting is taken back exactly, or, when that would pay the vendor twice, only the check is voided.
class MisprintTest : public PaymentsTest {
protected:
    // A voucher of V100 for 100.00 with 30.00 paid by computer check 1001 on bank 1010, as its window
    // stores it before posting; `vendorId` as the document spells it.
    int paidVoucher(const QString& vendorId = QStringLiteral("V100"))
    {
        return simpleVoucher(QStringLiteral("77"), 100,
                             {{"AP PO Vendor ID", vendorId},
                              {"AP PO Date", QDate(2024, 6, 1)},
                              {"AP PO Amount Paid", money(30)},
                              {"AP PO Balance Due", money(70)},
                              {"AP PO Payment Method", "Company Check"},
                              {"AP PO Check Number", "1001"},
                              {"AP PO Check Acct ID", "1010"}});
    }
    PurchasePostingWithCheck::Inputs inputs(int doc, const QString& vendorId = QStringLiteral("V100"))
    {
        PurchasePostingWithCheck::Inputs in;
        in.kind = Kind::Voucher;
        in.documentNo = doc;
        in.printCheck = true;
        in.checkNumber = QStringLiteral("1001");
        in.bankAccount = QStringLiteral("1010");
        in.vendorId = vendorId;
        in.paymentMethod = QStringLiteral("Company Check");
        in.date = QDate(2024, 6, 1);
        in.amountPaid = usd(30);
        in.reference = QStringLiteral("77");
        in.total = usd(100);
        return in;
    }
    // Runs the post with "Did the check print correctly?" answered No, after `meanwhile` ran.
    PurchasePostingWithCheck::Outcome misprint(const PurchasePostingWithCheck::Inputs& in, const std::function<void()>& meanwhile = {})
    {
        PurchasePostingWithCheck::Hooks hooks;
        hooks.printedCorrectly = [&] {
            if (meanwhile)
                meanwhile();
            return false;
        };
        return PurchasePostingWithCheck::Run(db(), in, hooks);
    }
    QStringList texts(const Notices& n)
    {
        QStringList out;
        for (const Notice& m : n.list)
            out << m.text;
        return out;
    }
    int paymentIdOf(const QString& checkNo)
    {
        return db()
            .scalar(QStringLiteral("SELECT MIN([AP PAY ID]) FROM [AP Payment Header] WHERE [AP PAY Check No] = ?"), {checkNo})
            .toInt();
    }
};

// Another desk pays the voucher's balance while the check is printing: No leaves the voucher posted,
// voids only the spoiled check (its number spent), and the vendor is paid once: 70.00 by the other check.
TEST_P(MisprintTest, ADocumentPaidFromAnotherDeskMeanwhileStaysPostedAndOnlyItsCheckIsVoided)
{
    const int doc = paidVoucher();
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    const PurchasePostingWithCheck::Outcome out = misprint(inputs(doc), [&] {
        other->exec(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], "
                                   "[AP PAY Transaction Date], [AP PAY Type], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Class], "
                                   "[AP PAY Posted YN], [AP PAY Void]) VALUES ('V100', '5002', '1010', ?, 'Payment', ?, ?, 0, 0, 0)"),
                    {QDate(2024, 6, 14), usd(70).toVariant(), usd(70).toVariant()});
        ASSERT_TRUE(Purchasing_Module::PostPayments(*other, QStringLiteral("V100"), QStringLiteral("5002"), QStringLiteral("1010"),
                                                    {{doc, QStringLiteral("77"), usd(70), Money()}}));
    });
    EXPECT_EQ(out.result, PurchasePostingWithCheck::Result::CheckVoided);
    EXPECT_TRUE(texts(out.notices).contains(PurchasePostingWithCheck::kPaidMeanwhile.arg(QStringLiteral("1001"))));
    EXPECT_TRUE(purchasePosted(doc));
    EXPECT_EQ(document(doc), QStringLiteral("70.00/30.00"));
    EXPECT_EQ(paymentState(paymentIdOf(QStringLiteral("1001"))).left(4), QStringLiteral("1 1 "))
        << "the spoiled check is void, its number spent";
    EXPECT_EQ(vendorFigures(), QStringLiteral("P100.00/1 L100.00/1 Pay70.00/1 L70.00/1 Owed30.00"));
    EXPECT_EQ(balance(QStringLiteral("1010")), -usd(70)) << "the bank paid once";
    EXPECT_EQ(balance(QStringLiteral("2000")), -usd(30));
    // Nothing is left to pay twice: the voucher's balance is what the vendor is still owed.
    EXPECT_FALSE(post(Kind::Voucher, doc));
}

// The voucher names its vendor in other letters than the vendor record: the undo finds the vendor as the
// posting did, and every figure, balance and stock is as it was, but the spoiled check.
TEST_P(MisprintTest, TheUndoMatchesTheVendorWithoutLetterCaseAndLeavesOnlyTheSpoiledCheck)
{
    const int doc = paidVoucher(QStringLiteral("v100"));
    const QString figures = vendorFigures();
    const QStringList before = CompanyRows::tableRows(db(),
                                                      {"AP Purchase", "AP Vendor", "AP Payment Invoice Cross Reference", "GL Transaction",
                                                       "GL Transaction Detail", "GL Account Totals", "GL Chart Of Accounts"});
    const PurchasePostingWithCheck::Outcome out = misprint(inputs(doc, QStringLiteral("v100")));
    EXPECT_EQ(out.result, PurchasePostingWithCheck::Result::Misprinted);
    EXPECT_EQ(vendorFigures(), figures);
    EXPECT_EQ(CompanyRows::tableRows(db(), {"AP Purchase", "AP Vendor", "AP Payment Invoice Cross Reference", "GL Transaction",
                                            "GL Transaction Detail", "GL Account Totals", "GL Chart Of Accounts"}),
              before);
    EXPECT_EQ(count(QStringLiteral("AP Payment Header")), 1);
    EXPECT_EQ(paymentState(out.spoiledPaymentId), QStringLiteral("1 1 Posted 0.00"));
    // Re&Calculate agrees with what the undo left.
    ASSERT_TRUE(VendorStatistics::recalculate(db(), QStringLiteral("V100"), QDate(2024, 6, 14)));
    EXPECT_EQ(vendorFigures(), figures);
}

// Receivings of stock paid by check, each taken back when its check misprints: every item's on hand, on
// order, last and average cost, the stock account and the vendor's figures are as before the posting,
// which had moved them.
TEST_P(MisprintTest, AMisprintedReceivingGivesTheStockAndTheVendorBackWhatItsPostingMoved)
{
    struct Line {
        const char* item;
        double qty, unit;
    };
    // The receiving's total, dated 1 June, with `paid` of it paid by check `checkNo` on bank 1010.
    const auto payByCheck = [&](int doc, double total, double paid, const QString& checkNo) {
        db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Date] = ?, [AP PO Subtotal] = ?, [AP PO Total Amount] = ?, "
                                 "[AP PO Amount Paid] = ?, [AP PO Balance Due] = ?, [AP PO Payment Method] = 'Company Check', "
                                 "[AP PO Check Number] = ?, [AP PO Check Acct ID] = '1010' WHERE [AP PO Document No] = ?"),
                  {QDate(2024, 6, 1), usd(total).toVariant(), usd(total).toVariant(), usd(paid).toVariant(), usd(total - paid).toVariant(),
                   checkNo, doc});
    };
    // A receiving of the lines, paid so.
    const auto receiving = [&](const QString& ext, const QList<Line>& lines, double paid, const QString& checkNo) {
        double total = 0;
        for (const Line& l : lines)
            total += l.qty * l.unit;
        const int doc = addPurchase(QStringLiteral("Receiving"), ext, {});
        for (const Line& l : lines)
            addPurchaseLine(doc, {{"AP POD Item ID", l.item},
                                  {"AP POD Qty", l.qty},
                                  {"AP POD Total Qty Received", l.qty},
                                  {"AP POD Unit Cost", money(l.unit)},
                                  {"AP POD Item Total", money(l.qty * l.unit)}});
        payByCheck(doc, total, paid, checkNo);
        return doc;
    };
    const auto stock = [&](const char* id, double onHand, double cost, const Row& extra = {}) {
        Row r{{"INV ITEM Qty On Hand", onHand},
              {"INV ITEM Qty On Order", 0.0},
              {"INV ITEM Last Cost", money(cost)},
              {"INV ITEM Average Cost", money(cost)},
              {"INV ITEM Inventory Account", "1400"}};
        for (const auto& [k, v] : extra)
            r[k] = v;
        addItem(QString::fromLatin1(id), r);
    };
    struct Case {
        const char* name;
        QStringList items;
        std::function<int(const QString& checkNo)> arrange; // the receiving's number
        double paid;
    };
    const QList<Case> cases{
        {"stock at a cost, paid in full",
         {"A"},
         [&](const QString& no) {
             stock("A", 10, 3.00);
             return receiving(QStringLiteral("R-1"), {{"A", 5, 4.00}}, 20, no);
         },
         20},
        {"part paid: two lines of one item and a service",
         {"B", "S"},
         [&](const QString& no) {
             stock("B", 2, 1.50);
             stock("S", 0, 10.00, {{"INV ITEM Type", "Service"}});
             return receiving(QStringLiteral("R-2"), {{"B", 3, 2.00}, {"S", 1, 12.00}, {"B", 1, 2.50}}, 5, no);
         },
         5},
        {"stock below zero rises to on hand x average",
         {"C"},
         [&](const QString& no) {
             stock("C", -2, 1.00);
             return receiving(QStringLiteral("R-3"), {{"C", 4, 3.00}}, 12, no);
         },
         12},
        {"free goods beside a bought line",
         {"D", "E"},
         [&](const QString& no) {
             stock("D", 4, 5.00);
             stock("E", 1, 2.00);
             return receiving(QStringLiteral("R-4"), {{"D", 4, 0}, {"E", 3, 2.20}}, 6.60, no);
         },
         6.60},
        {"from an order: on order falls by what it receives",
         {"F"},
         [&](const QString& no) {
             stock("F", 1, 5.00);
             const int order = addPurchase(QStringLiteral("PO"), QStringLiteral("700"),
                                           {{"AP PO Subtotal", money(100)}, {"AP PO Total Amount", money(100)}});
             addPurchaseLine(order, {{"AP POD Item ID", "F"},
                                     {"AP POD Qty", 20.0},
                                     {"AP POD Total Qty Received", 20.0},
                                     {"AP POD Unit Cost", money(5)},
                                     {"AP POD Item Total", money(100)}});
             const Purchase_Entry_Module::Copy copy = Purchase_Entry_Module::ConvertOrder(db(), order);
             EXPECT_TRUE(copy.ok);
             db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = 12, [AP POD Item Total] = ? "
                                      "WHERE [AP POD Document No] = ?"),
                       {usd(60).toVariant(), copy.documentNo});
             payByCheck(copy.documentNo, 60, 30, no);
             return copy.documentNo;
         },
         30},
    };
    int check = 1001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString checkNo = QString::number(check++);
        const int doc = c.arrange(checkNo);
        const auto figures = [&] {
            QStringList out;
            for (const QString& id : c.items)
                out << id + QLatin1Char(' ') + itemFigures(id);
            return out;
        };
        const QStringList items = figures();
        const Money stockAccount = balance(QStringLiteral("1400"));
        const QString vendor = vendorFigures();
        const QStringList world = CompanyRows::tableRows(db(), {"INV Items", "AP Vendor", "GL Chart Of Accounts", "GL Account Totals"});

        PurchasePostingWithCheck::Inputs in = inputs(doc);
        in.kind = Kind::Receiving;
        in.checkNumber = checkNo;
        in.amountPaid = usd(c.paid);
        in.total = Money::fromStored(
            valueOf(QStringLiteral("AP Purchase"), QStringLiteral("AP PO Total Amount"), QStringLiteral("AP PO Document No"), doc));
        const PurchasePostingWithCheck::Outcome out = misprint(in, [&] {
            EXPECT_NE(figures(), items) << "the posting moved the stock";
            EXPECT_NE(balance(QStringLiteral("1400")), stockAccount);
            EXPECT_NE(vendorFigures(), vendor);
        });
        ASSERT_EQ(out.result, PurchasePostingWithCheck::Result::Misprinted) << texts(out.notices).join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(purchasePosted(doc));
        EXPECT_EQ(figures(), items);
        EXPECT_EQ(balance(QStringLiteral("1400")), stockAccount);
        EXPECT_EQ(vendorFigures(), vendor);
        EXPECT_EQ(CompanyRows::tableRows(db(), {"INV Items", "AP Vendor", "GL Chart Of Accounts", "GL Account Totals"}), world);
        EXPECT_EQ(paymentState(out.spoiledPaymentId), QStringLiteral("1 1 Posted 0.00")) << "only the spoiled check is left";
    }
}

// A failure inside the Cash Payments posting is logged once the posting has rolled back: the log keeps it.
TEST_P(MisprintTest, ACashPaymentsFailureKeepsItsErrorLogRow)
{
    const int doc = addOpenDocument(QStringLiteral("V-1"), 100);
    const int id = addPayment(QStringLiteral("1001"), 100, {{"AP PAY Class", 0}});
    const std::optional<Purchasing_Module::VendorPayment> p = Purchasing_Module::ReadPayment(db(), id);
    ASSERT_TRUE(p);
    ASSERT_EQ(CashPayments::RebuildTable(db(), QStringLiteral("V100"), p, QDate(2024, 6, 14)), 1);
    CashPayments::AutoApply(db(), usd(100));
    // The posting cannot write its applications.
    db().exec(
        QStringLiteral("ALTER TABLE [AP Payment Invoice Cross Reference] RENAME COLUMN [AP CROSS Cleared] TO [AP CROSS Cleared Before]"));
    const int logged = count(QStringLiteral("Error Log"));
    MessageScript script;
    const CashPayments::Outcome out = CashPayments::Post(db(), *p, {});
    EXPECT_EQ(out.result, CashPayments::Result::NotPosted);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Error Log")), logged + 1);
    EXPECT_EQ(
        valueOf(QStringLiteral("Error Log"), QStringLiteral("Module Name"), QStringLiteral("Form Name"), "Purchase Module").toString(),
        QStringLiteral("PostPayments"));
    EXPECT_EQ(document(doc), QStringLiteral("0.00/100.00"));
    EXPECT_EQ(db().transactionDepth(), 0);
}

// The re-issue of a misprinted check takes the bank's next number, not the one after another desk's manual
// check; once the other desk's check has paid the bill the re-issue can no longer post, and it is voided
// instead of staying open in the check register.
TEST_P(MisprintTest, AReissueTakesTheBanksNextNumberAndOneThatCanNoLongerPostIsVoided)
{
    const int doc = addOpenDocument(QStringLiteral("V-1"), 1000);
    const int printed = addPayment(QStringLiteral("1001"), 1000);
    ASSERT_TRUE(Purchasing_Module::PostPayments(db(), QStringLiteral("V100"), QStringLiteral("1001"), QStringLiteral("1010"),
                                                {{doc, QStringLiteral("V-1"), usd(1000), Money()}}, nullptr, true));
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    other->exec(
        QStringLiteral(
            "INSERT INTO [AP Payment Header] ([AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], [AP PAY Transaction Date], "
            "[AP PAY Type], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Class], [AP PAY Posted YN], [AP PAY Void]) "
            "VALUES ('V100', '5002', '1010', ?, 'Payment', ?, ?, 0, 0, 0)"),
        {QDate(2024, 6, 14), usd(1000).toVariant(), usd(1000).toVariant()});

    const Purchasing_Module::Reissue re = Purchasing_Module::VoidAndReissue(db(), printed);
    ASSERT_TRUE(re);
    EXPECT_EQ(re.checkNo, QStringLiteral("1002"));

    ASSERT_TRUE(Purchasing_Module::PostPayments(*other, QStringLiteral("V100"), QStringLiteral("5002"), QStringLiteral("1010"),
                                                {{doc, QStringLiteral("V-1"), usd(1000), Money()}}));
    EXPECT_FALSE(Purchasing_Module::PostPayments(db(), QStringLiteral("V100"), QStringLiteral("1002"), QStringLiteral("1010"),
                                                 Purchasing_Module::ApplicationsOf(db(), re.paymentId)));
    const Purchasing_Module::Found voided = Purchasing_Module::VoidUnpostedPayment(db(), re.paymentId);
    ASSERT_TRUE(voided) << voided.refusal.toStdString();
    EXPECT_EQ(paymentState(re.paymentId), QStringLiteral("1 1 Posted 0.00"));
    EXPECT_TRUE(applications(re.paymentId).isEmpty());
    EXPECT_FALSE(Purchasing_Module::VoidUnpostedPayment(db(), re.paymentId)) << "void once";
    // The check register counts what was paid: one check of 1,000.00.
    EXPECT_EQ(Money::fromVariant(
                  db().scalar(QStringLiteral("SELECT SUM([AP PAY Amount]) FROM [AP Payment Header] WHERE COALESCE([AP PAY Void], 0) = 0"))),
              usd(1000));
    EXPECT_EQ(document(doc), QStringLiteral("1000.00/0.00"));
}

// Another desk cannot close the period of a Cash Payments check while "Did the check print correctly?"
// waits: No then voids it in the open period and re-issues it, and the close goes through after.
TEST_P(MisprintTest, ACashPaymentsCheckWaitingForItsAnswerKeepsItsPeriodOpen)
{
    addOpenDocument(QStringLiteral("V-1"), 100);
    const std::optional<Purchasing_Module::VendorPayment> p = Purchasing_Module::ReadPayment(db(), addPayment(QStringLiteral("1001"), 100));
    ASSERT_TRUE(p);
    ASSERT_EQ(CashPayments::RebuildTable(db(), QStringLiteral("V100"), p, QDate(2024, 6, 14)), 1);
    CashPayments::AutoApply(db(), usd(100));
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    const auto closeJune = [&]() -> QString {
        const PeriodSettings before = PeriodSettings::Load(*other);
        PeriodSettings closing = before;
        closing.closed[5] = true;
        try {
            PeriodSettings::Save(*other, before, closing);
            return {};
        } catch (const DbError& e) {
            return e.text();
        }
    };
    QString refusal;
    QList<WaitingChecks::Waiting> waiting;
    CashPayments::Hooks hooks;
    hooks.printedCorrectly = [&] {
        waiting = WaitingChecks::All(*other);
        refusal = closeJune();
        return false;
    };
    const CashPayments::Outcome out = CashPayments::Post(db(), *p, hooks);
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting.first().document, QStringLiteral("CASH PAY 1001-1010"));
    EXPECT_EQ(refusal, PeriodSettings::CheckWaitingText(6, waiting));
    EXPECT_EQ(out.result, CashPayments::Result::Misprinted) << texts(out.notices).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(paymentState(p->id).left(3), QStringLiteral("1 1")) << "the spoiled check is void";
    EXPECT_EQ(closeJune(), QString());
}

TORVIK_ON_EVERY_BACKEND(MisprintTest);

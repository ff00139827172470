#include "payments/PaymentsFixture.h"

using Purchasing_Module::Application;

class CheckNumbersTest : public PaymentsTest {
protected:
    QStringList registerRows()
    {
        QStringList out;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [Check No], [Bank] FROM [Payment Numbers] ORDER BY [Bank], [Check No]")))
            out << r.value(0).toString() + QLatin1Char('@') + r.value(1).toString();
        return out;
    }
    QString recurred()
    {
        const QSqlRecord r = db().recordOf(QStringLiteral("SELECT [Document Type], [Document Number], [Reference], [Amount] FROM [SYS Recurred]"));
        return QStringLiteral("%1|%2|%3|%4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                 Money::fromVariant(r.value(3)).toPlainString(2));
    }
};

TEST_P(CheckNumbersTest, TheRegisterHoldsEveryPaymentRowAndTheNextNumberIsTheHighestNumberPlusOne)
{
    PaymentPosting::BuildPaymentNumbers(db());
    EXPECT_TRUE(registerRows().isEmpty());
    EXPECT_EQ(PaymentPosting::NextCheckNumber(db(), QStringLiteral("1010")), QString());

    addPayment(QStringLiteral("999"), 10);
    addPayment(QStringLiteral("1000"), 10, {{"AP PAY Void", 1}});
    addPayment(QStringLiteral("RMA 12"), 10, {{"AP PAY Type", "Credit Memo"}});
    addPayment(QStringLiteral("5000"), 10, {{"AP PAY Bank Account", "1020"}});
    addPayment(QStringLiteral("1500"), 10, {{"AP PAY Type", "Payroll"}, {"AP PAY Bank Account", "1020"}});
    addPayment(QString(), 10, {{"AP PAY Type", "Charge"}, {"AP PAY Check No", QVariant()}, {"AP PAY Bank Account", QVariant()}});
    PaymentPosting::BuildPaymentNumbers(db());
    PaymentPosting::BuildPaymentNumbers(db());
    EXPECT_EQ(registerRows(), QStringList({"@", "1000@1010", "999@1010", "RMA 12@1010", "1500@1020", "5000@1020"}));
    // 1000 is above 999 though text sorts it below, and "RMA 12" is no check number.
    EXPECT_EQ(PaymentPosting::NextCheckNumber(db(), QStringLiteral("1010")), QStringLiteral("1001"));
    EXPECT_EQ(PaymentPosting::NextCheckNumber(db(), QStringLiteral("1020")), QStringLiteral("5001"));
}

TEST_P(CheckNumbersTest, AReissuedCopyIsANewOpenCheckUnderTheNextNumber)
{
    insert(QStringLiteral("Payment Numbers"), {{"Check No", "1012"}, {"Bank", "1010"}});
    addPayment(QStringLiteral("1007"), 10);
    const int source = addPayment(QStringLiteral("1009"), 250, {{"AP PAY Posted YN", 1}, {"AP PAY Void", 1}, {"AP PAY Status", "Posted"},
                                                                 {"AP PAY Cleared", 1}, {"AP PAY Reconciled", 1}, {"AP PAY Recurring YN", 1},
                                                                 {"AP PAY Notes", "rent"}, {"AP PAY Transaction Date", QDate(2024, 5, 2)}});

    const Purchasing_Module::Reissue copy = Purchasing_Module::RecurCashPayment(db(), source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.checkNo, QStringLiteral("1013")) << "the register's 1012 is the highest number used";
    const auto p = Purchasing_Module::ReadPayment(db(), copy.paymentId);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->checkNo, QStringLiteral("1013"));
    EXPECT_EQ(p->date, QDate(2024, 6, 14));
    EXPECT_EQ(p->amount, usd(250));
    EXPECT_EQ(p->notes, QStringLiteral("rent"));
    EXPECT_EQ(p->status, QStringLiteral("Open"));
    EXPECT_FALSE(p->posted || p->isVoid || p->cleared || p->reconciled || p->recurring);
    EXPECT_EQ(recurred(), QStringLiteral("Cash Payment|1013|V100|250.00"));
    EXPECT_TRUE(registerRows().contains(QStringLiteral("1013@1010")));

    // Asking: no answer makes no copy, nor does a number the bank has used.
    const QStringList world = paymentWorld();
    EXPECT_FALSE(Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(); }));
    EXPECT_FALSE(Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(QStringLiteral("  ")); }));
    const auto used = Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(QStringLiteral("1007")); });
    EXPECT_FALSE(used);
    EXPECT_FALSE(used.notices.isEmpty());
    EXPECT_FALSE(Purchasing_Module::RecurCashPayment(db(), 9999));
    EXPECT_EQ(paymentWorld(), world);
    EXPECT_EQ(Purchasing_Module::RecurCashPayment(db(), source, [] { return std::optional<QString>(QStringLiteral("2000")); }).checkNo,
              QStringLiteral("2000"));
}

TEST_P(CheckNumbersTest, ABankWithoutNumberedChecksGetsNoCopy)
{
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
    ASSERT_TRUE(pay(QStringLiteral("1001"), {{doc, "V-1", usd(490), usd(10)}}));

    const Purchasing_Module::Reissue re = Purchasing_Module::VoidAndReissue(db(), printed);
    ASSERT_TRUE(re) << re.notices.list.value(0).text.toStdString();
    EXPECT_TRUE(re.voided);
    EXPECT_EQ(re.checkNo, QStringLiteral("1002"));
    EXPECT_EQ(paymentState(printed), QStringLiteral("1 1 Posted 0.00"));
    EXPECT_EQ(paymentState(re.paymentId), QStringLiteral("0 0 Open 0.00"));
    EXPECT_TRUE(applications(printed).isEmpty());
    EXPECT_EQ(applications(re.paymentId), QStringList({"V-1:490.00:10.00"}));
    EXPECT_EQ(document(doc), QStringLiteral("0.00/500.00"));
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));

    ASSERT_TRUE(pay(QStringLiteral("1002"), Purchasing_Module::ApplicationsOf(db(), re.paymentId)));
    EXPECT_EQ(document(doc), QStringLiteral("500.00/0.00"));
    EXPECT_EQ(balances(), QStringLiteral("-490.00 500.00 -10.00"));
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay490.00/1 L490.00/1 Owed-500.00"));
}

TEST_P(CheckNumbersTest, AMisprintThatCannotBeVoidedChangesNothing)
{
    const int printed = addPayment(QStringLiteral("1001"), 490); // never posted
    const QStringList world = paymentWorld();
    const Purchasing_Module::Reissue re = Purchasing_Module::VoidAndReissue(db(), printed);
    EXPECT_FALSE(re);
    EXPECT_FALSE(re.voided);
    EXPECT_FALSE(re.notices.isEmpty());
    EXPECT_EQ(paymentWorld(), world);
}

TORVIK_ON_EVERY_BACKEND(CheckNumbersTest);

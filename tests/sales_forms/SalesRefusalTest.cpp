// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "sales/engine/SalesPostingWrite.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;

// The invoice window over the real sales posting, with another customer's paid invoice stored before
// the one the tests post: after a refusal the window must show the posted document's own figures.
class SalesRefusalTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        SalesPosting::setInvoicePoster({});
        CompanyRows::setMonthlyPeriods(db(), QDate::currentDate().year());
        for (const char* no : {"110000", "120000", "130000", "400000", "410000", "420000", "430000", "440000", "500000"})
            CompanyRows::addAccount(db(), QString::fromLatin1(no), QStringLiteral("Account"), QStringLiteral("Other Asset"),
                                    QStringLiteral("Debit"));
        using C = CompanySettings::Col;
        const std::pair<QString, const char*> accounts[] = {{C::SalesARAcct, "120000"},       {C::SalesSalesAcct, "400000"},
                                                            {C::SalesDiscountAcct, "410000"}, {C::SalesFreightAcct, "420000"},
                                                            {C::SalesMiscAcct, "430000"},     {C::SalesInventoryAcct, "130000"},
                                                            {C::SalesCOGSAcct, "500000"},     {C::SalesReturnAcct, "440000"}};
        for (const auto& [column, no] : accounts)
            CompanyRows::setCompany(db(), column, QString::fromLatin1(no));
        db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Salesperson], "
                                 "[AR CUST Payment Terms], [AR CUST Tax Group], [AR CUST Discount %], [AR CUST Credit Limit], "
                                 "[AR CUST Financial Period 1]) VALUES ('C2', 'Brill', 'E1', 'Net 10', 'Metro', 0, 0, 0)"));
        paid = addDocument(QStringLiteral("Invoice"), QStringLiteral("P1"), false, QStringLiteral("C2"));
        addLine(paid, QStringLiteral("WIDGET"), 1400, false);
        setFigures(paid, usd(1400), usd(1400), usd(0));
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Check Acct ID] = '110000', [AR SALE Check Number] = '77' "
                                 "WHERE [AR SALE Document #] = ?"),
                  {paid});
        owed = addDocument(QStringLiteral("Invoice"), QStringLiteral("B1"));
        addLine(owed, QStringLiteral("WIDGET"), 2, false);
        setFigures(owed, usd(2), usd(0), usd(2));
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Shipping Method] = 'UPS', [AR SALE Payment Terms] = 'Net 10', "
                                 "[AR SALE PO ID] = [AR SALE Ext Document #], [AR SALE Due Date] = ?, [AR SALE Ship Date] = ?"),
                  {QDate::currentDate().addDays(10), QDate::currentDate()});
    }
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        SalesTest::TearDown();
    }
    void setFigures(int doc, Money total, Money paidAmount, Money due)
    {
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Subtotal] = ?, [AR SALE Total] = ?, [AR SALE Amount Paid] = ?, "
                                 "[AR SALE Balance Due] = ? WHERE [AR SALE Document #] = ?"),
                  {total.toVariant(), total.toVariant(), paidAmount.toVariant(), due.toVariant(), doc});
    }
    // Opens the window on the unpaid invoice.
    void openOnOwed()
    {
        MessageScript script;
        UiDriver::openWindow<frm_AR_Sales_Entry>(form);
        ASSERT_TRUE(form->moveToKey(owed));
        ASSERT_EQ(form->currentKey().toInt(), owed);
    }
    QString text(const char* name) { return form->text(QString::fromLatin1(name)); }
    // The window shows the unpaid invoice as stored, and stores nothing foreign when Update is pressed.
    void expectOwedAsStored()
    {
        EXPECT_EQ(form->currentKey().toInt(), owed);
        EXPECT_EQ(text("txtFields(12)"), QStringLiteral("B1"));
        EXPECT_EQ(text("txtFieldsCust(0)"), QStringLiteral("C1"));
        EXPECT_EQ(text("txtFields(36)"), form->moneyText(Money()));
        EXPECT_EQ(text("txtFields(33)"), QStringLiteral("$2.00"));
        EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$2.00"));
        {
            MessageScript script;
            click(form->button(QStringLiteral("cmdUpdate")));
        }
        EXPECT_EQ(headerMoney(owed, QStringLiteral("AR SALE Amount Paid")), Money());
        EXPECT_EQ(headerMoney(owed, QStringLiteral("AR SALE Balance Due")), usd(2));
        EXPECT_EQ(headerValue(owed, QStringLiteral("AR SALE Check Number")).toString(), QString());
        EXPECT_EQ(headerMoney(paid, QStringLiteral("AR SALE Amount Paid")), usd(1400));
        EXPECT_FALSE(DbValue::toFlag(headerValue(owed, QStringLiteral("AR SALE Posted YN"))));
    }

    // Posts the unpaid invoice shown, answering yes: it is posted.
    void postOwed()
    {
        MessageScript script;
        script
            .expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
            .expect(QStringLiteral("Transaction Posted."), QString());
        click(form->button(QStringLiteral("cmdPostInvoice")));
        script.verify();
        EXPECT_TRUE(DbValue::toFlag(headerValue(owed, QStringLiteral("AR SALE Posted YN"))));
    }

    // What a posting writes besides the document.
    static QStringList postedTables()
    {
        return {QStringLiteral("AR Customer"), QStringLiteral("GL Transaction"), QStringLiteral("GL Transaction Detail"),
                QStringLiteral("GL Chart Of Accounts")};
    }

    std::unique_ptr<SalesDocumentForm> form;
    int paid = 0;
    int owed = 0;
};

// What the other desk does meanwhile, and the messages the post then shows (text and title).
struct Refusal {
    const char* name;
    std::function<void(Database& other)> meanwhile;
    QList<std::pair<QString, QString>> messages;
};

// The post is refused for what the other desk did meanwhile, and the window goes on showing the unpaid
// invoice's own figures, never those of the paid invoice stored before it; Update stores nothing foreign.
TEST_P(SalesRefusalTest, APostRefusedForWhatAnotherDeskDidShowsTheDocumentAsStored)
{
    const QString sure = QStringLiteral("Are you sure you want to Post this Invoice?");
    const QString notPosted = QStringLiteral("Transaction NOT Posted.");
    const QString customerGone = QStringLiteral("The customer \"C1\" of this document is not in the customer list.");
    const QList<Refusal> cases{
        {"period closed",
         [](Database& other) { CompanyRows::setMonthlyPeriods(other, QDate::currentDate().year(), {QDate::currentDate().month()}); },
         {{sure, QStringLiteral("Create Invoice")},
          {QStringLiteral("Unable to post transaction to a closed period."), QStringLiteral("Post Invoice Error")},
          {notPosted, QString()}}},
        {"customer gone",
         [](Database& other) { other.exec(QStringLiteral("DELETE FROM [AR Customer] WHERE [AR CUST Customer ID] = 'C1'")); },
         {{sure, QStringLiteral("Create Invoice")}, {customerGone, QStringLiteral("Post Invoice Error")}, {notPosted, QString()}}},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyRows::setMonthlyPeriods(db(), QDate::currentDate().year());
        openOnOwed();
        {
            auto other = company_->openSecondConnection();
            c.meanwhile(*other);
        }
        {
            MessageScript script;
            for (const auto& [text, title] : c.messages)
                script.expect(text, title, text == sure ? Messages::Answer::Yes : Messages::Answer::Ok);
            click(form->button(QStringLiteral("cmdPostInvoice")));
        }
        expectOwedAsStored();
        EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
        UiDriver::discardWindow(form);
    }
}

// A full disk midway through the posting is said once, in the words that tell what happened and that
// nothing was posted (the invoice itself stays as it was stored); the window shows it as stored.
TEST_P(SalesRefusalTest, APostOnAFullDiskSaysSoOnceAndPostsNothing)
{
    openOnOwed();
    const QStringList before = CompanyRows::tableRows(db(), postedTables());
    const QString full = DbError::environmentalText(DbError::Kind::DiskFull);
    FaultSeam::failAt(SalesPosting::kFaultPoint, 1, DbError(DbError::Kind::DiskFull, full));
    {
        MessageScript script;
        script
            .expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
            .expect(QStringLiteral("The disk that holds the company is full. Nothing was posted; what you typed is still here. Free some "
                                   "space on the disk and try again."),
                    QStringLiteral("Error"));
        click(form->button(QStringLiteral("cmdPostInvoice")));
    }
    FaultSeam::disarm();
    EXPECT_EQ(CompanyRows::tableRows(db(), postedTables()), before);
    expectOwedAsStored();
    // Once there is room again the same post goes through.
    postOwed();
    EXPECT_EQ(headerMoney(owed, QStringLiteral("AR SALE Amount Paid")), Money());
}

// The posting writes a recurring invoice's posted flag and next date, and the window shows the invoice
// as the posting stored it.
TEST_P(SalesRefusalTest, ARecurringInvoiceGetsItsNextDateFromThePosting)
{
    const int year = QDate::currentDate().year();
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Recur Type] = 'Quartely', [AR SALE Date] = ? WHERE [AR SALE Document #] = ?"),
              {QDate(year, 1, 31), owed});
    openOnOwed();
    postOwed();
    EXPECT_EQ(DbValue::toDate(headerValue(owed, QStringLiteral("AR SALE Next Recur"))), QDate(year, 4, 30));
    EXPECT_EQ(headerMoney(owed, QStringLiteral("AR SALE Total")), usd(2));
    EXPECT_EQ(form->currentKey().toInt(), owed);
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_TRUE(form->check(QStringLiteral("chkInvoiced"))->isChecked());
}

TORVIK_ON_EVERY_BACKEND(SalesRefusalTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "companydata/CompanySettings.h"
#include "customers/CustomerWindows.h"
#include "customers/frm_AR_Customer.h"
#include "lookups/PickList.h"
#include "platform/ui/Forms.h"
#include "sales/SalesWindows.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QSqlRecord>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;

// The invoice window with what it really opens: the sales posting service and the lookups' pick lists.
class SalesWiringTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        SalesLookups::setCustomerPick({});
        SalesPosting::setInvoicePoster({});
        SalesPosting::setAccountCheck({});
    }
    void TearDown() override
    {
        // The window goes before the base cleans up, the reverse of the order in which they were
        // made. A test that does not call open() leaves form null, so discardWindow gets a null
        // pointer there.
        UiDriver::discardWindow(form);
        SalesTest::TearDown();
    }
    // Every test that calls this scripts the "Sales Entry is empty" message first, because the
    // window raises it while it is being opened.
    void open()
    {
        auto* f = new frm_AR_Sales_Entry();
        // The unique_ptr owns the window. If Qt also deleted it on close, form would be left
        // dangling and the window would be deleted twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        form.reset(f);
        form->resize(1280, 800);
        form->show();
    }
    // The accounts, monthly periods of this year and the item a posting of the fixture's invoice reads.
    void makePostable()
    {
        Database& d = db();
        // The accounts written into the company settings and the tax table below all come from
        // this list, so a posting finds a chart row for each of them.
        for (const char* no : {"110000", "120000", "140000", "230000", "400000", "410000", "430000", "440000", "500000"})
            d.exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type], "
                                  "[GL COA Balance Type]) VALUES (?, ?, 'Other Asset', 'Debit')"),
                   {QString::fromLatin1(no), QStringLiteral("Account ") + QString::fromLatin1(no)});
        using C = CompanySettings::Col;
        // Periods and fiscal year follow the current year, because the tests date their invoices
        // today. Period n starts on the first of month n, so period 3 starts on March 1, and the
        // thirteenth gets a null date. All thirteen start out open.
        const int year = QDate::currentDate().year();
        for (int n = 1; n <= 13; ++n) {
            CompanySettings::write(d, C::PeriodDate(n), n <= 12 ? QVariant(QDate(year, n, 1)) : QVariant());
            CompanySettings::write(d, C::PeriodClosed(n), 0);
        }
        CompanySettings::write(d, C::FiscalStartDate, QDate(year, 1, 1));
        CompanySettings::write(d, C::FiscalEndDate, QDate(year, 12, 31));
        // The first element spells out std::pair so that the element type can be deduced; the bare
        // braces after it convert to that type.
        for (const auto& [column, account] : {std::pair{C::SalesARAcct, "120000"},
                                              {C::SalesSalesAcct, "400000"},
                                              {C::SalesDiscountAcct, "440000"},
                                              {C::SalesFreightAcct, "430000"},
                                              {C::SalesMiscAcct, "400000"},
                                              {C::SalesInventoryAcct, "140000"},
                                              {C::SalesCOGSAcct, "500000"},
                                              {C::SalesReturnAcct, "410000"}})
            CompanySettings::write(d, column, QString::fromLatin1(account));
        CompanySettings::write(d, C::SalesAcctDefault, 0);
        // The taxes owed go to the authorities' account.
        d.exec(QStringLiteral("UPDATE [SYS Tax] SET [SYS TAX Account] = '230000'"));
        CompanySettings::write(d, C::GLPostByDate, 0);
        // The item names the same sales account as the company settings, so the sale lands on
        // 400000 whichever of the two the posting reads.
        d.exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Sales Account]) "
                              "VALUES ('WIDGET', 'Blue widget', '400000')"));
    }

    // Null until open() has run. Tests reach the window through this base type, although open()
    // builds a frm_AR_Sales_Entry.
    std::unique_ptr<SalesDocumentForm> form;
};

TEST_P(SalesWiringTest, CustomerButtonOpensTheCustomerListAndFillsTheCustomer)
{
    MessageScript script;
    script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
    open();
    script.verify();
    // The handler is set before the click because the list opens during the click. The checks
    // follow without any waiting, so the choice must have been made and filled in by the time
    // click returns.
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("C1")); });
    click(form->button(QStringLiteral("cmdLookupAdd")));
    EXPECT_EQ(form->text(QStringLiteral("txtFieldsCust(0)")), QStringLiteral("C1"));
    EXPECT_EQ(form->text(QStringLiteral("txtFieldsCust(1)")), QStringLiteral("Acme"));
    EXPECT_EQ(form->text(QStringLiteral("txtFieldsShip(4)")), QStringLiteral("Springfield"));
    // FillCustomer followed: the customer's terms and tax group.
    EXPECT_EQ(form->text(QStringLiteral("cbPurchase(5)")), QStringLiteral("Net 10"));
    EXPECT_EQ(form->text(QStringLiteral("txtFields(29)")), QStringLiteral("8.25"));
}

TEST_P(SalesWiringTest, ACustomerIDInOtherLettersFindsTheCustomer)
{
    MessageScript script;
    script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
    open();
    // The pick returns "c1" although the customer is stored as "C1". Databases differ in whether a
    // text comparison ignores case, so the lookup has to find the row on each backend the suite
    // runs on.
    SalesLookups::setCustomerPick([](QWidget* w) { return pickCustomer(w, QStringLiteral("c1"), QStringLiteral("Acme")); });
    click(form->button(QStringLiteral("cmdLookupAdd")));
    script.verify(); // no "Customer not found."
    EXPECT_EQ(form->text(QStringLiteral("cbPurchase(5)")), QStringLiteral("Net 10"));
    EXPECT_EQ(form->text(QStringLiteral("txtFields(29)")), QStringLiteral("8.25"));
}

TEST_P(SalesWiringTest, PostWritesTheLedgerThroughTheSalesPostingAndMarksTheInvoicePosted)
{
    makePostable();
    MessageScript script;
    script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
    open();
    // A fixed pick replaces the list here, since this test is about the posting. It is set after
    // SetUp has emptied the hook.
    SalesLookups::setCustomerPick([](QWidget* w) { return pickCustomer(w, QStringLiteral("C1"), QStringLiteral("Acme")); });
    click(form->button(QStringLiteral("cmdLookupAdd")));
    // Today lies in one of the periods and in the fiscal year that makePostable wrote.
    ASSERT_TRUE(
        UiDriver::setText(form.get(), QStringLiteral("txtFields(20)"), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))));
    click(form->button(QStringLiteral("cmdAdd")));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    // The cast is unchecked, so the grid's model has to be a RecordsetModel.
    auto* lines = static_cast<RecordsetModel*>(form->grid()->model());
    // Pressing the button in the last row gives the invoice its line, which is then edited as row
    // 0. The 3 put in column 2 is the quantity behind the amounts checked below.
    lines->pressButton(lines->index(lines->rowCount() - 1, 0));
    ASSERT_TRUE(lines->setData(lines->index(0, 2), QStringLiteral("3")));
    // The number is read before posting, so the header can later be checked in the database and
    // not just in the window.
    const int doc = form->text(QStringLiteral("txtFields(2)")).toInt();

    // The answer Yes lets the posting go ahead. Both messages are scripted before the click
    // because they appear while it runs.
    script.expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString());
    click(form->button(QStringLiteral("cmdPostInvoice")));
    script.verify();

    EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    // Receivable 32.48 against sales 30.00 and the tax of 2.48, owed to the authorities' account.
    const QSqlRecord sums = db().recordOf(
        QStringLiteral("SELECT SUM([GL TRANSD Debit Amount]), SUM([GL TRANSD Credit Amount]) FROM [GL Transaction Detail]"));
    // Three units at 10.00 make 30.00. Tax at 8.25 percent is 2.475, rounded to 2.48, which gives
    // 32.48. Debits and credits must both reach this sum for the entry to balance.
    EXPECT_EQ(Money::fromVariant(sums.value(0)), usd(32.48));
    EXPECT_EQ(Money::fromVariant(sums.value(1)), usd(32.48));
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral(
                  "SELECT SUM([GL TRANSD Debit Amount]) FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = '120000'"))),
              usd(32.48));
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral(
                  "SELECT SUM([GL TRANSD Credit Amount]) FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = '230000'"))),
              usd(2.48));
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    EXPECT_EQ(posts, 0); // not the stand-in

    // The service refuses a second posting of the same invoice.
    script.expect(QStringLiteral("Duplicate Posting is not allowed"), QStringLiteral("Error Invoice Posting"));
    // The handler is called directly, so the check does not depend on whether the button still
    // takes clicks in a locked window. The script holds the error alone, as the refusal comes
    // before the question about posting.
    form->cmdPost_Click();
    script.verify();
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
}

// What the sales posting refuses is shown by the window once its posting transaction has ended.
TEST_P(SalesWiringTest, ThePostingsRefusalIsShownWhenNoTransactionIsOpen)
{
    makePostable();
    // This has to follow makePostable, which marks every period as open. The month number serves
    // as the period number because period n starts in month n.
    CompanySettings::write(db(), CompanySettings::Col::PeriodClosed(QDate::currentDate().month()), 1);
    MessageScript script;
    script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
    open();
    SalesLookups::setCustomerPick([](QWidget* w) { return pickCustomer(w, QStringLiteral("C1"), QStringLiteral("Acme")); });
    click(form->button(QStringLiteral("cmdLookupAdd")));
    ASSERT_TRUE(
        UiDriver::setText(form.get(), QStringLiteral("txtFields(20)"), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))));
    click(form->button(QStringLiteral("cmdAdd")));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    auto* lines = static_cast<RecordsetModel*>(form->grid()->model());
    lines->pressButton(lines->index(lines->rowCount() - 1, 0));
    ASSERT_TRUE(lines->setData(lines->index(0, 2), QStringLiteral("3")));
    const int doc = form->text(QStringLiteral("txtFields(2)")).toInt();
    script.verify();

    script.expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
        .expect(QStringLiteral("Unable to post transaction to a closed period."), QStringLiteral("Post Invoice Error"))
        .expect(QStringLiteral("Transaction NOT Posted."), QString());
    {
        // One depth is expected for each of the three messages: the question, the reason and the
        // closing notice. Zero means no transaction was open at that moment. A message shown
        // inside one would keep its locks until the user answered.
        TransactionDepths depths(db());
        click(form->button(QStringLiteral("cmdPostInvoice")));
        EXPECT_EQ(depths.seen(), (QList<int>{0, 0, 0}));
    }
    script.verify();
    // A refused posting leaves no trace: the invoice stays unposted and the ledger gets no
    // transaction.
    EXPECT_FALSE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
}

TEST_P(SalesWiringTest, NewCustomerButtonShowsTheCustomerWindow)
{
    MessageScript script;
    script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
    open();
    script.verify();
    db().exec(QStringLiteral("INSERT INTO [LIST Customer Types] ([Customer Type]) VALUES ('Retail')"));
    click(form->button(QStringLiteral("cmdAddNewCust")));
    // The click returns while the customer window is still up, so the test can look it up and
    // inspect it.
    auto* customers = Forms::find<frm_AR_Customer>();
    ASSERT_NE(customers, nullptr);
    EXPECT_TRUE(customers->isVisible());
    // Modal over the invoice: the bookkeeper comes back to the invoice only once the customer is added.
    EXPECT_EQ(customers->windowModality(), Qt::ApplicationModal);
    // The window must stand on its own and not sit inside a subwindow, since Qt applies modality
    // to top-level windows.
    EXPECT_EQ(Forms::subWindowOf(customers), nullptr);
    customers->close();
    // A window that close() merely queued for deletion is destroyed here, before the fixture is
    // torn down.
    UiDriver::processDeferredDeletes();
}

TEST_P(SalesWiringTest, ADrillDownOpensTheInvoiceOrMemoItNames)
{
    // Two invoices are stored and the second is asked for, so a window that simply showed the
    // first record would fail the check.
    addDocument(QStringLiteral("Invoice"), QStringLiteral("INV1"));
    addDocument(QStringLiteral("Invoice"), QStringLiteral("INV2"));
    addDocument(QStringLiteral("Sales Memo"), QStringLiteral("SM1"));
    addDocument(QStringLiteral("Credit Memo"), QStringLiteral("CM1"));
    // Installing comes before the first openDocument call, which relies on the sales windows being
    // known to CustomerWindows.
    SalesWindows::Install();
    ASSERT_TRUE(CustomerWindows::openDocument(QStringLiteral("Invoice"), QStringLiteral("INV2")));
    auto* invoices = Forms::find<frm_AR_Sales_Entry>();
    ASSERT_NE(invoices, nullptr);
    EXPECT_EQ(invoices->text(QStringLiteral("txtFields(12)")), QStringLiteral("INV2"));
    ASSERT_TRUE(CustomerWindows::openDocument(QStringLiteral("Sales Memo"), QStringLiteral("SM1")));
    auto* memos = Forms::find<frm_AR_Sales_Memo_Entry>();
    ASSERT_NE(memos, nullptr);
    EXPECT_EQ(memos->text(QStringLiteral("txtFields(12)")), QStringLiteral("SM1"));
    ASSERT_TRUE(CustomerWindows::openDocument(QStringLiteral("Credit Memo"), QStringLiteral("CM1")));
    auto* credits = Forms::find<frm_AR_Credit_Entry>();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->text(QStringLiteral("txtFields(12)")), QStringLiteral("CM1"));
    // A type no window keeps opens nothing.
    EXPECT_FALSE(CustomerWindows::openDocument(QStringLiteral("Quote"), QStringLiteral("Q1")));
    // These windows do not belong to form, so TearDown would not discard them. The pointers found
    // above must not be used after this.
    Forms::closeAll();
    UiDriver::processDeferredDeletes();
}

// The TEST_P cases need this instantiation to run at all; each one is repeated for every backend.
TORVIK_ON_EVERY_BACKEND(SalesWiringTest);

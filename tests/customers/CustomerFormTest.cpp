// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The customer window: a new customer with its default ship-to address, edits kept in step with that
// address only, delete with the addresses (and refused while documents name the customer), the save
// refusals and their texts, the box formats and key filters, the ship-to window.
#include "CustomersFixture.h"

#include "companydata/ListPlaces.h"
#include "customers/frm_AR_Cust_Drill.h"
#include "customers/frm_AR_Cust_Ship_To.h"
#include "customers/frm_AR_Customer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QTest>

namespace {

using I = Messages::Icon;
using B = Messages::Buttons;
using A = Messages::Answer;

class CustomerFormTest : public CustomersTest {
protected:
    QStringList shipTo(const QString& customer)
    {
        return column(QStringLiteral("SELECT [AR SHIP ID] || '/' || COALESCE([AR SHIP City], '') || '/' || [AR SHIP Default] "
                                     "FROM [AR Ship To] WHERE [AR SHIP Customer ID] = '%1' ORDER BY [AR SHIP ID]")
                          .arg(customer));
    }
    frm_AR_Customer* openWith(const QStringList& ids)
    {
        for (const QString& id : ids)
            addCustomer(id);
        return open<frm_AR_Customer>();
    }
};

// A company without customers and without the lists a customer chooses from: the window opens with one
// message that names every empty list and where its entries are made, not a message per list.
TEST_P(CustomerFormTest, OpeningWithEmptyListsSaysOnceWhatIsMissingAndWhereItIsMade)
{
    for (const char* table : {"AR Customer", "LIST Payment Terms", "LIST Customer Types", "SYS Tax Group", "EMP Employees"})
        db().exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
    const auto where = [](const char* table) { return ListPlaces::madeIn(ListPlaces::of(QString::fromLatin1(table))); };
    MessageScript m;
    m.expect(QStringLiteral("Customer is empty. Creating new Customer.\n\n"
                            "There is no data for Payment Terms, Customer Type, Tax Group and Salesman.\n")
                 + QStringLiteral("Payment Terms: %1.\nCustomer Type: %2.\nTax Group: %3.\nSalesman: %4.")
                       .arg(where("LIST Payment Terms"), where("LIST Customer Types"), where("SYS Tax Group"), where("EMP Employees")),
             "Information", I::Information, B::Ok);
    auto* f = open<frm_AR_Customer>();
    m.verify();
    EXPECT_TRUE(f->isAdding());
}

TEST_P(CustomerFormTest, NewCustomerGetsItsDefaultShipToAddress)
{
    MessageScript m;
    m.expect("Customer is empty. Creating new Customer.", "Information", I::Information, B::Ok);
    auto* f = open<frm_AR_Customer>();
    m.verify();
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(caption(f), "&Cancel");
    type(f, 0, "ACME");
    type(f, 1, "Acme Ltd");
    type(f, 2, "1 Main St");
    type(f, 4, "Bergen");
    type(f, 9, "555.0100");
    click(f, "cmdUpdate");
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(caption(f), "&Add");
    EXPECT_EQ(box(f, 0)->text(), "ACME");
    EXPECT_TRUE(box(f, 0)->isReadOnly());
    // Empty text boxes are stored empty, the fax and notes among them.
    EXPECT_EQ(column("SELECT COALESCE([AR CUST Fax], '') || '|' || COALESCE([AR CUST Notes], '') FROM [AR Customer]"), QStringList{"|"});
    EXPECT_EQ(shipTo("ACME"), QStringList{"ACME/Bergen/1"});
    EXPECT_EQ(column("SELECT [AR SHIP Name] || '|' || [AR SHIP Phone] || '|' || COALESCE([AR SHIP Fax], '') FROM [AR Ship To]"),
              QStringList{"Acme Ltd|555.0100|"});
}

// A box stored as one blank by an older save reads as empty: what is typed into it later is stored
// as typed, without the blank, and a box left as it was keeps what is stored.
TEST_P(CustomerFormTest, AStoredBlankReadsAsEmptyAndTypingStoresNoBlank)
{
    auto* f = openWith({"ACME"});
    db().exec("UPDATE [AR Customer] SET [AR CUST Contact] = ' ', [AR CUST Fax] = ' ', [AR CUST Notes] = ' '");
    click(f, "cmdRefresh");
    EXPECT_EQ(box(f, 8)->text(), "");
    EXPECT_EQ(box(f, 11)->text(), "");
    EXPECT_EQ(UiDriver::textOf(f, "txtFields(23)"), "");
    // Typed as a user types: the cursor at the end of what the box shows.
    box(f, 8)->setFocus();
    box(f, 8)->end(false);
    QTest::keyClicks(box(f, 8), "Bob");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [AR CUST Contact] || '|' || [AR CUST Fax] FROM [AR Customer]"), QStringList{"Bob| "});
    EXPECT_EQ(column("SELECT [AR SHIP Contact] FROM [AR Ship To] WHERE [AR SHIP ID] = 'ACME'"), QStringList{"Bob"});
}

TEST_P(CustomerFormTest, EditRewritesOnlyTheDefaultShipToRow)
{
    auto* f = openWith({"ACME"});
    db().exec("INSERT INTO [AR Ship To] ([AR SHIP ID], [AR SHIP Customer ID], [AR SHIP Default], [AR SHIP City]) VALUES "
              "('ACME', 'ACME', 1, 'Oslo')");
    addShipTo("ACME", "DOCK", "Tromso");
    addShipTo("ACME", "SHOP", "Bodo");
    type(f, 4, "Stavanger");
    click(f, "cmdUpdate");
    EXPECT_EQ(shipTo("ACME"), (QStringList{"ACME/Stavanger/1", "DOCK/Tromso/0", "SHOP/Bodo/0"}));
}

TEST_P(CustomerFormTest, ACustomerWithoutADefaultRowGetsOneOnUpdate)
{
    auto* f = openWith({"ACME"});
    type(f, 4, "Narvik");
    click(f, "cmdUpdate");
    EXPECT_EQ(shipTo("ACME"), QStringList{"ACME/Narvik/1"});
}

TEST_P(CustomerFormTest, DeleteTakesTheShipToRowsInOneGo)
{
    auto* f = openWith({"ACME", "BETA"});
    for (const char* s : {"A", "B", "C", "D", "E"})
        addShipTo("ACME", s, "X");
    addShipTo("BETA", "BETA", "Y");
    {
        MessageScript m;
        m.expect("Are you sure that you want delete current Customer ?", "", I::Question, B::YesNo, A::No);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(shipTo("ACME").size(), 5);
    {
        MessageScript m;
        m.expect("Are you sure that you want delete current Customer ?", "", I::Question, B::YesNo, A::Yes);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(column("SELECT [AR CUST Customer ID] FROM [AR Customer]"), QStringList{"BETA"});
    EXPECT_TRUE(shipTo("ACME").isEmpty());
    EXPECT_EQ(shipTo("BETA").size(), 1);
    EXPECT_EQ(box(f, 0)->text(), "BETA");
    {
        MessageScript m;
        m.expect("Are you sure that you want delete current Customer ?", "", I::Question, B::YesNo, A::Yes);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(usable(f), (QStringList{"cmdAdd", "cmdClose", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"}));
    for (const char* b : {"ShipToBut", "FinBut", "TranBut"})
        EXPECT_FALSE(button(f, b)->isEnabled()) << b;
}

TEST_P(CustomerFormTest, DeleteIsRefusedWhileDocumentsOrdersReceiptsOrProjectsNameTheCustomer)
{
    const struct {
        const char* holder;
        const char* text;
    } cases[] = {{"sale", "This customer cannot be deleted: it still has sales documents."},
                 {"order", "This customer cannot be deleted: it still has sales orders."},
                 {"receipt", "This customer cannot be deleted: it still has receipts."},
                 {"project", "This customer cannot be deleted: it still has projects."}};
    for (const auto& c : cases) {
        db().exec("DELETE FROM [AR Sales]");
        db().exec("DELETE FROM [AR Payment Header]");
        db().exec("DELETE FROM [PROJ Projects]");
        db().exec("DELETE FROM [AR Order]");
        db().exec("DELETE FROM [AR Customer]");
        db().exec("DELETE FROM [AR Ship To]");
        addCustomer("ACME");
        addShipTo("ACME", "ACME", "Oslo");
        if (QLatin1String(c.holder) == QLatin1String("sale"))
            addSale("acme", "Invoice", QDate(2026, 1, 1), 10, false);
        else if (QLatin1String(c.holder) == QLatin1String("order"))
            db().exec("INSERT INTO [AR Order] ([AR ORDER Ext Document #], [AR ORDER Customer ID]) VALUES ('SO-1', 'acme')");
        else if (QLatin1String(c.holder) == QLatin1String("receipt"))
            addReceipt("ACME", "Check", QDate(2026, 1, 1), 10, false);
        else
            db().exec("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Customer ID]) VALUES ('P1', 'ACME')");
        auto* f = open<frm_AR_Customer>();
        MessageScript m;
        m.expect("Are you sure that you want delete current Customer ?", "", I::Question, B::YesNo, A::Yes);
        m.expect(c.text, "Delete Error.", I::Critical, B::Ok);
        click(f, "cmdDelete");
        m.verify();
        EXPECT_EQ(column("SELECT [AR CUST Customer ID] FROM [AR Customer]"), QStringList{"ACME"}) << c.holder;
        EXPECT_EQ(shipTo("ACME").size(), 1) << c.holder;
        closeForm(f);
    }
}

TEST_P(CustomerFormTest, SaveRefusalsShowTheirOwnTexts)
{
    auto* f = openWith({"ACME"});
    click(f, "cmdAdd");
    type(f, 0, "   ");
    {
        MessageScript m;
        m.expect("Cannot insert empty row / fill Customer ID!!!", "Wendrel Team Information!", I::Information, B::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_TRUE(f->isAdding());
    // IDs compare without letter case.
    type(f, 0, "acme");
    {
        MessageScript m;
        m.expect("Customer with that ID already exists, enter different ID!", "Information!", I::None, B::Ok);
        // Said once the refused save has ended: no write lock waits on the answer.
        TransactionDepths depths(db());
        click(f, "cmdUpdate");
        EXPECT_EQ(depths.seen(), QList<int>{0});
    }
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(box(f, 0)->text(), "");
    EXPECT_EQ(column("SELECT COUNT(*) FROM [AR Customer]"), QStringList{"1"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM [AR Ship To]"), QStringList{"0"});
    // A failure that is no duplicate shows the database's own text, not the duplicate message.
    type(f, 0, "NEW");
    db().execDdl("DROP TABLE [AR Ship To]");
    CapturedMessages captured;
    click(f, "cmdUpdate");
    ASSERT_EQ(captured.shown.size(), 1);
    EXPECT_NE(captured.shown[0].text, "Customer with that ID already exists, enter different ID!");
    // The customer row went back with its address.
    EXPECT_EQ(column("SELECT COUNT(*) FROM [AR Customer]"), QStringList{"1"});
}

TEST_P(CustomerFormTest, DeleteWithAPendingEditIsRefused)
{
    auto* f = openWith({"ACME"});
    addShipTo("ACME", "ACME", "Oslo");
    type(f, 1, "Changed");
    MessageScript m;
    m.expect("Are you sure that you want delete current Customer ?", "", I::Question, B::YesNo, A::Yes);
    m.expect("Must update or refresh record before deleting.", "Delete Error.", I::Critical, B::Ok);
    click(f, "cmdDelete");
    m.verify();
    EXPECT_EQ(shipTo("ACME").size(), 1);
}

TEST_P(CustomerFormTest, BoxesFormatWhenLeftAndFilterTheirKeys)
{
    auto* f = openWith({"ACME"});
    type(f, 14, "1234.5");
    UiDriver::leave(box(f, 14));
    EXPECT_EQ(box(f, 14)->text(), "$1,234.50");
    type(f, 20, "7.5");
    UiDriver::leave(box(f, 20));
    EXPECT_EQ(box(f, 20)->text(), "07.50");
    // A number box keeps what was typed; a letter in it is refused when the box is left.
    ASSERT_TRUE(UiDriver::showActive(f));
    type(f, 13, "1x2");
    EXPECT_EQ(box(f, 13)->text(), "1x2");
    EXPECT_TRUE(UiDriver::tabOutRefused(box(f, 13), "The number [1x2] in \"Average Days To Pay\" is not a valid number."));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(box(f, 13), Qt::Key_Backspace);
    UiDriver::leave(box(f, 13));
    EXPECT_EQ(box(f, 13)->text(), "0");
    // A phone number keeps its brackets and dashes; a letter is still dropped.
    type(f, 9, "(555) 01x0-0100");
    EXPECT_EQ(box(f, 9)->text(), "(555) 010-0100");
    type(f, 6, "98101-1234");
    EXPECT_EQ(box(f, 6)->text(), "98101-1234");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [AR CUST Phone] FROM [AR Customer]"), QStringList{"(555) 010-0100"});
    EXPECT_EQ(money("SELECT [AR CUST Credit Limit] FROM [AR Customer]"), Money::fromCents(123450));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [AR CUST Discount %] FROM [AR Customer]").toDouble(), 7.5);
}

// A number box stores what was typed, or refuses it naming the box, when it is left and at Update:
// nothing of a refused text is stored, and the customer keeps what it had. A negative limit or number of
// days, and a discount outside 0 to 100 %, can only be slips.
TEST_P(CustomerFormTest, NumberBoxesStoreWhatWasTypedOrRefuseItNamingTheBox)
{
    auto* f = openWith({"ACME"});
    ASSERT_TRUE(UiDriver::showActive(f));
    const auto stored = [&] {
        return db()
            .scalar("SELECT [AR CUST Credit Limit] || '|' || [AR CUST Discount %] || '|' || [AR CUST Average Days To Pay] "
                    "FROM [AR Customer]")
            .toString();
    };
    const QString before = stored();
    const struct {
        int box;
        const char* typed;
        const char* refusal;
    } refused[] = {
        {14, "1e20", "The number [1e20] in \"Credit Limit\" is not a valid number."},
        {14, "-5000", "The number [-5000] in \"Credit Limit\" cannot be negative."},
        {14, "99999999999999999999",
         "The number [99999999999999999999] in \"Credit Limit\" is too large: an amount is at most 922,337,203,685,477.58."},
        {14, "12.34567", "The number [12.34567] in \"Credit Limit\" has more decimals than an amount can hold (two)."},
        {14, "0.005", "The number [0.005] in \"Credit Limit\" has more decimals than an amount can hold (two)."},
        {14, "12,34", "The number [12,34] in \"Credit Limit\" is not a valid number."},
        {20, "-5", "The number [-5] in \"Discount %\" must be from 0 to 100."},
        {20, "150", "The number [150] in \"Discount %\" must be from 0 to 100."},
        {20, "1e1", "The number [1e1] in \"Discount %\" is not a valid number."},
        // Shown as 00.00, the discount stores no more than it shows (7.555 was shown 07.56).
        {20, "7.555", "The number [7.555] in \"Discount %\" has more decimals than the box shows (two)."},
        {20, "99999999999999999999", "The number [99999999999999999999] in \"Discount %\" has more digits than it can hold (15)."},
        {13, "-3", "The number [-3] in \"Average Days To Pay\" cannot be negative."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(UiDriver::typedTextRefused(box(f, c.box), c.typed, c.refusal, button(f, "cmdUpdate")));
        EXPECT_EQ(stored(), before);
        type(f, c.box, "0");
    }
    // A refusal at Update is said before the save's transaction begins: nothing waits open on the answer.
    type(f, 14, "1e20");
    {
        MessageScript m;
        m.expect("The number [1e20] in \"Credit Limit\" is not a valid number. Nothing was saved.", "Error", I::Critical, B::Ok);
        TransactionDepths depths(db());
        click(f, "cmdUpdate");
        EXPECT_EQ(depths.seen(), QList<int>{0});
    }
    EXPECT_EQ(stored(), before);
    type(f, 14, "0");
    // What the boxes take is stored as typed; a percent sign is the discount's own unit.
    type(f, 14, "2,500.75");
    type(f, 20, "12.5%");
    type(f, 13, "30");
    click(f, "cmdUpdate");
    EXPECT_EQ(money("SELECT [AR CUST Credit Limit] FROM [AR Customer]"), Money::fromCents(250075));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [AR CUST Discount %] FROM [AR Customer]").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT [AR CUST Average Days To Pay] FROM [AR Customer]").toDouble(), 30);
}

TEST_P(CustomerFormTest, SalesAccountShowsItsNameAndListsComeFromTheCodeTables)
{
    db().exec("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name]) VALUES ('4000', 'Sales')");
    auto* f = openWith({"ACME"});
    type(f, 18, "4000");
    EXPECT_EQ(UiDriver::textOf(f, "lblLabels(27)"), "Sales");
    type(f, 18, "9999");
    EXPECT_EQ(UiDriver::textOf(f, "lblLabels(27)"), " ");
    EXPECT_EQ(f->cbfields(1)->itemText(0), "Net 30");
    EXPECT_EQ(f->cbfields(4)->itemText(0), "BOB");
    UiDriver::selectCombo(f, "cbfields(2)", "Retail");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [AR CUST Type] FROM [AR Customer]"), QStringList{"Retail"});
}

TEST_P(CustomerFormTest, ButtonsNeedACustomer)
{
    MessageScript m;
    m.expect("Customer is empty. Creating new Customer.", "Information", I::Information, B::Ok);
    auto* f = open<frm_AR_Customer>();
    m.expect("No customer selected", "", I::Information, B::Ok);
    f->ShipToBut_Click();
    m.verify();
    f->cmdBegInvoices_Click(); // nothing at all
}

TEST_P(CustomerFormTest, ShipToWindowAddsAndDeletesTheCustomersAddresses)
{
    addCustomer("ACME");
    addShipTo("ACME", "ACME", "Oslo");
    addShipTo("OTHER", "X", "Elsewhere");
    auto* c = open<frm_AR_Customer>();
    c->ShipToBut_Click();
    auto* s = Forms::find<frm_AR_Cust_Ship_To>();
    ASSERT_TRUE(s);
    EXPECT_EQ(status(s), "Record: 1 of 1");
    EXPECT_EQ(box(s, 2)->text(), "ACME");
    click(s, "cmdAdd");
    EXPECT_EQ(box(s, 0)->text(), "ACME");
    EXPECT_FALSE(box(s, 0)->isEnabled());
    type(s, 2, "DOCK");
    type(s, 6, "Tromso");
    type(s, 11, "(555) 01-x2");
    EXPECT_EQ(box(s, 11)->text(), "(555) 01-2");
    click(s, "cmdUpdate");
    EXPECT_EQ(status(s), "Record: 2 of 2");
    EXPECT_EQ(shipTo("ACME"), (QStringList{"ACME/Oslo/0", "DOCK/Tromso/0"}));
    {
        MessageScript m;
        m.expect("Are you sure that you want delete current record ?", "", I::Question, B::YesNo, A::Yes);
        click(s, "cmdDelete");
    }
    EXPECT_EQ(shipTo("ACME"), QStringList{"ACME/Oslo/0"});
    EXPECT_EQ(shipTo("OTHER").size(), 1);
}

// The Transactions window opened from the customer: with its grid in the focus, the navigation keys move
// the window's record (Ctrl to the ends, Page Up and Down one row), as they do anywhere in the window.
TEST_P(CustomerFormTest, TransactionsWindowKeysMoveItsRecordFromTheGrid)
{
    addCustomer("ACME");
    for (int i = 0; i < 5; ++i)
        addSale("ACME", "Invoice", QDate(2026, 1, 1 + i), 10 + i);
    auto* c = open<frm_AR_Customer>();
    click(c, "TranBut");
    auto* drill = Forms::find<frm_AR_Cust_Drill>();
    ASSERT_TRUE(drill);
    auto* grid = UiDriver::child<QTableView>(drill, "grdDataGrid");
    grid->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } keys[] = {{Qt::Key_Down, Qt::ControlModifier, 5},
                {Qt::Key_PageUp, Qt::NoModifier, 4},
                {Qt::Key_Up, Qt::ControlModifier, 1},
                {Qt::Key_PageDown, Qt::NoModifier, 2},
                {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, 3},
                {Qt::Key_End, Qt::NoModifier, 5},
                {Qt::Key_Home, Qt::NoModifier, 1}};
    for (const auto& k : keys) {
        UiDriver::press(grid, k.key, k.modifiers);
        EXPECT_EQ(drill->adoPrimaryRS()->absolutePosition(), k.row) << k.key << " " << k.modifiers.toInt();
        EXPECT_EQ(status(drill), QStringLiteral("Record: %1 of 5").arg(k.row));
        EXPECT_EQ(grid->currentIndex().row(), k.row - 1);
    }
    drill->close();
}

// Two desks on one customer. The window reads the row again after its own Update (a field the other
// desk changed shows); an Update of a field the other desk saved first says that another workstation
// changed the record and offers to reload it, keeping nothing silently; Refresh asks before it drops
// what was typed.
TEST_P(CustomerFormTest, AnotherDesksChangeIsSaidAndReloadedOnlyWhenAsked)
{
    auto* f = openWith({"ACME"});
    const auto other = company_->openSecondConnection();
    const QString conflict = QStringLiteral(
                                 "Row cannot be located for updating. Some values may have been changed since it was last read.\n\n")
                             + RecordForm::kChangedElsewhere;

    type(f, 4, "Bergen");
    click(f, "cmdUpdate");
    other->exec("UPDATE [AR Customer] SET [AR CUST Phone] = '555.0199' WHERE [AR CUST Customer ID] = 'ACME'");
    type(f, 4, "Alta");
    click(f, "cmdUpdate");
    EXPECT_EQ(box(f, 4)->text(), "Alta");
    EXPECT_EQ(box(f, 9)->text(), "555.0199");

    other->exec("UPDATE [AR Customer] SET [AR CUST City] = 'Oslo' WHERE [AR CUST Customer ID] = 'ACME'");
    type(f, 4, "Tromso");
    {
        MessageScript m;
        m.expect(conflict, "Warning", I::Warning, B::YesNo, A::No);
        click(f, "cmdUpdate");
        m.verify();
        // No: the typed city stays, unsaved; the next Update asks again, and Yes reads the stored row.
        EXPECT_EQ(box(f, 4)->text(), "Tromso");
        EXPECT_EQ(column("SELECT [AR CUST City] FROM [AR Customer]"), QStringList{"Oslo"});
        m.expect(conflict, "Warning", I::Warning, B::YesNo, A::Yes);
        click(f, "cmdUpdate");
        m.verify();
    }
    EXPECT_EQ(box(f, 4)->text(), "Oslo");
    EXPECT_FALSE(f->hasPendingChanges());
    type(f, 4, "Narvik");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [AR CUST City] FROM [AR Customer]"), QStringList{"Narvik"});

    type(f, 1, "Acme Two");
    {
        MessageScript m;
        m.expect(RecordForm::kRefreshDrops, "Confirmation", I::Question, B::YesNo, A::No);
        click(f, "cmdRefresh");
        m.verify();
        EXPECT_EQ(box(f, 1)->text(), "Acme Two");
        m.expect(RecordForm::kRefreshDrops, "Confirmation", I::Question, B::YesNo, A::Yes);
        click(f, "cmdRefresh");
        m.verify();
    }
    EXPECT_NE(box(f, 1)->text(), "Acme Two");
    EXPECT_FALSE(f->hasPendingChanges());
}

TORVIK_ON_EVERY_BACKEND(CustomerFormTest);

} // namespace

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The company, purchasing, sales and inventory windows on the one settings row.
#include "companydata/ListPlaces.h"
#include "setup/SetupFixture.h"
#include "support/CompanyRows.h"

#include "companydata/CompanySettings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SaveOnClose.h"
#include "platform/ui/TextLimit.h"
#include "setup/frm_SYS_Setup_Company.h"
#include "setup/frm_SYS_Setup_Inventory.h"
#include "setup/frm_SYS_Setup_Purchases.h"
#include "setup/frm_SYS_Setup_Sales.h"
#include <QAbstractItemView>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {

using C = CompanySettings::Col;

const QString kClosePrompt = QStringLiteral("\n\nClose the window anyway? Changes not saved are discarded.");

class PreferencesTest : public SetupFormTest {
protected:
    qlonglong rows() { return db().scalar("SELECT COUNT(*) FROM [SYS Company]").toLongLong(); }
    QVariant stored(const QString& column) { return db().scalar(QStringLiteral("SELECT [%1] FROM [SYS Company]").arg(column)); }
    void fillPurchases(frm_SYS_Setup_Purchases* f)
    {
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8})
            type(f, i, QStringLiteral("10%1").arg(i));
        type(f, 12, "30");
        type(f, 13, "60");
        type(f, 14, "90");
    }
    // Close, answering the one question it asks.
    void closeAnswering(QWidget* f, const QString& question, Messages::Answer answer)
    {
        MessageScript script;
        script.expect(question, "", answer);
        click(f, "cmdClose");
        UiDriver::processDeferredDeletes();
    }
    // The purchasing window on an empty settings table, its three lists filled.
    frm_SYS_Setup_Purchases* openPurchasesWithLists()
    {
        insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
        insert("LIST Payment Methods", "LIST PAY Method", {"Check"});
        insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
        MessageScript script;
        script.expect("Purchases is empty. Creating new Purchases.", "Information");
        return open<frm_SYS_Setup_Purchases>();
    }
};

TEST_P(PreferencesTest, PurchasingNamesTheBoxThatIsReallyEmpty)
{
    auto* f = [&] {
        MessageScript script;
        // The lists are filled first, as the sales window fills its own.
        script.expect(QStringLiteral("There is no data for Purchase Payment Terms:") + QLatin1Char('\n')
                          + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("LIST Payment Terms"))),
                      "");
        script.expect(QStringLiteral("There is no data for Purchase Payment Method:") + QLatin1Char('\n')
                          + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("LIST Payment Methods"))),
                      "");
        script.expect(QStringLiteral("There is no data for Purchase Shipping Method:") + QLatin1Char('\n')
                          + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("LIST Shipping Methods"))),
                      "");
        script.expect("Purchases is empty. Creating new Purchases.", "Information");
        return open<frm_SYS_Setup_Purchases>();
    }();
    EXPECT_FALSE(f->optAgeInvoice(1)->isChecked());
    EXPECT_FALSE(f->optAgeInvoice(2)->isChecked());
    QPointer<QWidget> alive(f);

    // Each empty box in turn, top to bottom; the hidden age code is named by its frame.
    const struct {
        std::function<void()> fill;
        const char* named;
    } steps[] = {
        {[] {}, "GL Purchase Number:"},
        {[&] { type(f, 0, "2000"); }, "Period 1"},
        {[&] {
             type(f, 12, "30");
             type(f, 13, "60");
             type(f, 14, "90");
         },
         "Age Invoices By"},
        {[&] { f->optAgeInvoice(2)->click(); }, "GL Purchase AP Account:"},
        {[&] {
             for (int i = 1; i <= 7; ++i)
                 type(f, i, "100");
         },
         "GL Purchase Write Off Account:"},
    };
    for (const auto& s : steps) {
        s.fill();
        EXPECT_EQ(f->firstEmptyBox(), QString::fromLatin1(s.named));
        MessageScript script;
        script.expect(QString::fromLatin1(s.named) + " data must be filled" + kClosePrompt, "Error", Messages::Icon::Critical,
                      Messages::Buttons::YesNo, Messages::Answer::No);
        click(f, "cmdClose");
        UiDriver::processDeferredDeletes();
        ASSERT_TRUE(alive) << s.named;
    }
    EXPECT_EQ(box(f, 9)->text(), "2");

    // Closing anyway discards what was not saved.
    {
        MessageScript script;
        script.expect("GL Purchase Write Off Account: data must be filled" + kClosePrompt, "Error", Messages::Answer::Yes);
        click(f, "cmdClose");
    }
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(alive);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(setupFlag("Purchasing Preferences"), false);
}

TEST_P(PreferencesTest, PurchasingSavesAndClosesWhenEveryBoxIsFilled)
{
    auto* f = openPurchasesWithLists();
    fillPurchases(f);
    f->optAgeInvoice(1)->click();
    UiDriver::leave(box(f, 12));
    EXPECT_EQ(f->lblPeriod(1)->text(), "31 to");
    click(f, "cmdUpdate");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(C::PurchaseAPAcct).toString(), "101");
    EXPECT_EQ(stored(C::PurchaseAgeInvoicesBy).toInt(), 1);
    EXPECT_EQ(stored(C::PurchasePaymentTerms).toString(), "Net 30");
    QPointer<QWidget> alive(f);
    click(f, "cmdClose");
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(alive);
    EXPECT_EQ(setupFlag("Purchasing Preferences"), true);

    const CompanySettings s = CompanySettings::readOrEmpty(db());
    EXPECT_EQ(s.purchaseAPAcct(), "101");
    EXPECT_EQ(s.purchaseWriteOffAcct(), "108");
    EXPECT_EQ(s.purchasePeriod(2), 60);
    EXPECT_EQ(s.purchaseAgeBy(), CompanySettings::AgeBy::InvoiceDate);
    EXPECT_EQ(s.purchaseShippingMethod(), "UPS");
}

TEST_P(PreferencesTest, PurchasingChecksTheBoxesAgainAfterACloseWasCancelled)
{
    auto* f = openPurchasesWithLists();
    fillPurchases(f);
    f->optAgeInvoice(1)->click();
    click(f, "cmdUpdate");
    ASSERT_EQ(stored(C::PurchaseAPAcct).toString(), "101");
    QPointer<QWidget> alive(f);

    type(f, 3, "555");
    closeAnswering(f, SaveOnClose::kQuestion, Messages::Answer::Cancel);
    ASSERT_TRUE(alive);

    // The AP account emptied after the cancelled close is named at the next one, and not stored.
    // Emptied as a user does it: everything selected, then Delete.
    box(f, 1)->setFocus();
    box(f, 1)->selectAll();
    QTest::keyClick(box(f, 1), Qt::Key_Delete);
    ASSERT_TRUE(box(f, 1)->text().isEmpty());
    {
        MessageScript script;
        script.expect("GL Purchase AP Account: data must be filled" + kClosePrompt, "Error", Messages::Icon::Critical,
                      Messages::Buttons::YesNo, Messages::Answer::No);
        click(f, "cmdClose");
    }
    UiDriver::processDeferredDeletes();
    ASSERT_TRUE(alive);
    EXPECT_EQ(stored(C::PurchaseAPAcct).toString(), "101");

    // Filled again, the window saves and closes.
    type(f, 1, "201");
    closeAnswering(f, SaveOnClose::kQuestion, Messages::Answer::Yes);
    EXPECT_FALSE(alive);
    EXPECT_EQ(stored(C::PurchaseAPAcct).toString(), "201");
    EXPECT_EQ(stored(C::PurchaseCashAcct).toString(), "555");
}

// Update with a box empty stores what was typed and names the empty box at once, not first at closing.
TEST_P(PreferencesTest, PurchasingUpdateStoresWhatWasTypedAndNamesTheEmptyBox)
{
    auto* f = openPurchasesWithLists();
    fillPurchases(f);
    f->optAgeInvoice(2)->click();
    // Emptied as a user does it: everything selected, then Delete.
    auto empty = [&](int i) {
        box(f, i)->setFocus();
        box(f, i)->selectAll();
        QTest::keyClick(box(f, i), Qt::Key_Delete);
        ASSERT_TRUE(box(f, i)->text().isEmpty());
    };
    const QString saved = QStringLiteral("\n\nThe other settings are saved.");
    empty(0);
    {
        MessageScript script;
        script.expect("GL Purchase Number: data must be filled" + saved, "Error", Messages::Icon::Critical, Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(stored(C::PurchaseNumber).toString().isEmpty());
    EXPECT_EQ(stored(C::PurchaseAPAcct).toString(), "101");
    EXPECT_EQ(stored(C::PurchaseAgeInvoicesBy).toInt(), 2);
    EXPECT_EQ(box(f, 14)->text(), "90");

    // Filled in, Update says nothing more.
    type(f, 0, "2000");
    click(f, "cmdUpdate");
    EXPECT_EQ(stored(C::PurchaseNumber).toString(), "2000");

    // An account emptied on the stored row: stored empty and named.
    empty(6);
    {
        MessageScript script;
        script.expect("GL Purchase Discount Account: data must be filled" + saved, "Error", Messages::Icon::Critical,
                      Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_TRUE(stored(C::PurchaseDiscountAcct).toString().trimmed().isEmpty());
    type(f, 6, "606");
    click(f, "cmdUpdate");
    EXPECT_EQ(stored(C::PurchaseDiscountAcct).toString(), "606");
}

// The settings row is there already (the company window made it): closing with the purchasing boxes
// left empty, what was typed discarded, does not tick the checklist item.
TEST_P(PreferencesTest, PurchasingLeftIncompleteIsNotTickedDone)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('')");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Payment Methods", "LIST PAY Method", {"Check"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = open<frm_SYS_Setup_Purchases>();
    type(f, 0, "2000");
    {
        MessageScript script;
        script.expect("Period 1 data must be filled" + kClosePrompt, "Error", Messages::Answer::Yes);
        click(f, "cmdClose");
    }
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(stored(C::PurchaseNumber).toString().isEmpty());
    EXPECT_EQ(setupFlag("Purchasing Preferences"), false);

    // Filled and saved, it is.
    f = open<frm_SYS_Setup_Purchases>();
    fillPurchases(f);
    f->optAgeInvoice(1)->click();
    click(f, "cmdUpdate");
    click(f, "cmdClose");
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(setupFlag("Purchasing Preferences"), true);
}

// The required GL Purchase Number is the one box whose use nothing else on the window shows: its box and
// its caption say it on hover, and that no posting reads it; the accounts the postings do read say nothing.
TEST_P(PreferencesTest, PurchasingSaysWhatTheGLPurchaseNumberIsFor)
{
    auto* f = openPurchasesWithLists();
    const QString tip = f->txtFields(0)->toolTip();
    EXPECT_TRUE(tip.contains("no purchase posting reads it")) << tip.toStdString();
    EXPECT_EQ(f->lblLabels(0)->toolTip(), tip);
    EXPECT_TRUE(f->txtFields(1)->toolTip().isEmpty());
    fillPurchases(f);
    f->optAgeInvoice(1)->click();
    click(f, "cmdUpdate");
    click(f, "cmdClose");
    UiDriver::processDeferredDeletes();
}

TEST_P(PreferencesTest, CompanyStoresItsRowAndSaysPasswordsProtectNothing)
{
    auto* f = [&] {
        MessageScript script;
        script.expect("Company is empty. Creating new Company.", "Information");
        return open<frm_SYS_Setup_Company>();
    }();
    ASSERT_NE(f->chkFields(1), nullptr);
    EXPECT_EQ(f->chkFields(1)->text(), "Use Passwords (Y/N)");
    EXPECT_NE(UiDriver::textOf(f, "lblPasswordsNote").indexOf("does not ask for passwords"), -1);
    EXPECT_FALSE(f->txtFields(11)->isVisibleTo(f));
    EXPECT_EQ(TextLimit::of(box(f, 1)), 50);
    UiDriver::typeInto(f, "txtFields(8)", "(555) 12a-3", UiDriver::Typing::Replace);
    EXPECT_EQ(box(f, 8)->text(), "(555) 12-3");
    type(f, 0, "NW");
    type(f, 1, "Northwind");
    f->chkFields(1)->click();
    click(f, "cmdUpdate");
    EXPECT_EQ(stored(C::CompanyName).toString(), "Northwind");
    EXPECT_EQ(stored(C::Fax).toString(), ""); // an empty box is stored empty
    EXPECT_TRUE(DbValue::toFlag(stored(C::UsePasswordsYN)));
    closeForm(f);
    EXPECT_EQ(setupFlag("Company"), true);
    const CompanySettings s = CompanySettings::readOrEmpty(db());
    EXPECT_EQ(s.companyName(), "Northwind");
    EXPECT_EQ(s.fax(), "");
    EXPECT_TRUE(s.usePasswords());
}

// The finance-charge account is where customers' finance charges are credited: the sales window (and the
// bank window, which edits the same setting) refuses an expense account there.
TEST_P(PreferencesTest, TheFinanceChargeAccountIsAnIncomeAccount)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Sales Period 1], [SYS COM Sales Period 2], "
              "[SYS COM Sales Period 3]) VALUES ('NW', 30, 60, 90)");
    db().exec("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) VALUES "
              "('551100', 'Finance Charge Income', 'Sales'), ('554000', 'Finance Charges Paid', 'Expense')");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = open<frm_SYS_Setup_Sales>();
    type(f, 100, "551100");
    UiDriver::leave(box(f, 100));
    EXPECT_EQ(box(f, 100)->text(), "551100");
    {
        MessageScript script;
        script.expect("Finance charges are what customers pay on overdue balances: they are booked to an income account. "
                      "554000 Finance Charges Paid is an Expense account.",
                      "Warning", Messages::Icon::Warning, Messages::Buttons::Ok);
        type(f, 100, "554000");
        UiDriver::leave(box(f, 100));
    }
    EXPECT_EQ(box(f, 100)->text(), "551100");
    {
        MessageScript script;
        script.expect("Save changes?", "", Messages::Answer::Yes);
        closeForm(f);
    }
    EXPECT_EQ(stored(C::FinanceChargeAcct).toString(), "551100");
}

TEST_P(PreferencesTest, SalesOptionsSaveTheRowAtOnce)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Sales Acct Default]) VALUES ('NW', 2)");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = open<frm_SYS_Setup_Sales>();
    EXPECT_TRUE(f->optSalesAccDef(1)->isChecked());
    EXPECT_FALSE(f->optAgeInv(0)->isChecked());
    EXPECT_FALSE(f->optAgeInv(1)->isChecked());
    UiDriver::typeInto(f, "txtFields(16)", "45", UiDriver::Typing::Replace);
    type(f, 1, "1200");
    f->optSalesAccDef(0)->click();
    EXPECT_EQ(stored(C::SalesAcctDefault).toInt(), 1);
    EXPECT_EQ(stored(C::SalesARAcct).toString(), "1200"); // the option saves every pending change
    f->optAgeInv(1)->click();
    EXPECT_EQ(stored(C::SalesAgeInvoicesBy).toInt(), 2);
    type(f, 2, "1000");
    {
        MessageScript script; // the change typed after the last option is not saved
        script.expect("Save changes?", "", Messages::Answer::No);
        closeForm(f);
    }
    EXPECT_TRUE(stored(C::SalesCashAcct).isNull());
    EXPECT_EQ(setupFlag("Sales Preferences"), true);
    const CompanySettings s = CompanySettings::readOrEmpty(db());
    EXPECT_EQ(s.salesAccountFrom(), CompanySettings::SalesAccountFrom::Customer);
    EXPECT_EQ(s.salesAgeBy(), CompanySettings::AgeBy::DueDate);
    EXPECT_EQ(s.salesPeriod(2), 45); // typed before the option saved the row
}

// The aged receivables are built only from the three periods: Update stores what is filled in and names
// a period left empty at once, as the purchasing window does, with the focus in it.
TEST_P(PreferencesTest, SalesUpdateNamesAnAgingPeriodLeftEmpty)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = open<frm_SYS_Setup_Sales>();
    ASSERT_TRUE(UiDriver::showActive(f->window()));
    const QString saved = QStringLiteral("\n\nThe other settings are saved.");
    type(f, 1, "1200");
    type(f, 15, "30");
    type(f, 17, "90");
    {
        MessageScript script;
        script.expect("Period 2 data must be filled" + saved, "Error", Messages::Icon::Critical, Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_EQ(stored(C::SalesARAcct).toString(), "1200");
    EXPECT_EQ(stored(C::SalesPeriod1).toInt(), 30);
    EXPECT_EQ(QApplication::focusWidget(), box(f, 16));

    // Filled in, Update says nothing more (the fixture's script fails on any message).
    type(f, 16, "60");
    click(f, "cmdUpdate");
    const CompanySettings s = CompanySettings::readOrEmpty(db());
    EXPECT_EQ(s.salesPeriod(1), 30);
    EXPECT_EQ(s.salesPeriod(2), 60);
    EXPECT_EQ(s.salesPeriod(3), 90);
    closeForm(f);
}

// The aging periods keep what was typed: a text that is no number is refused when
// the box is left, naming the box, and nothing of it is stored.
TEST_P(PreferencesTest, SalesNumberBoxesRefuseATextThatIsNoNumberNamingTheBox)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Sales Period 1], [SYS COM Sales Period 2], "
              "[SYS COM Sales Period 3]) VALUES ('NW', 30, 60, 90)");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = open<frm_SYS_Setup_Sales>();
    ASSERT_TRUE(UiDriver::showActive(f->window()));
    const struct {
        int box;
        const char* name;
        const char* typed;
        const char* refusal;
    } refused[] = {{15, "Period 1", "3x0", "is not a valid number."},
                   {16, "Period 2", "0x2y.50", "is not a valid number."},
                   {17, "Period 3", "-90", "cannot be negative."},
                   {16, "Period 2", "7a.5", "is not a valid number."}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        const QString before = box(f, c.box)->text();
        type(f, c.box, c.typed);
        EXPECT_TRUE(UiDriver::tabOutRefused(box(f, c.box), QStringLiteral("The number [%1] in \"%2\" %3").arg(c.typed, c.name, c.refusal)));
        EXPECT_EQ(box(f, c.box)->text(), QString::fromLatin1(c.typed));
        type(f, c.box, before);
        UiDriver::leave(box(f, c.box));
    }
    type(f, 16, "45");
    UiDriver::leave(box(f, 16));
    click(f, "cmdUpdate");
    const CompanySettings s = CompanySettings::readOrEmpty(db());
    EXPECT_EQ(s.salesPeriod(1), 30);
    EXPECT_EQ(s.salesPeriod(2), 45);
    EXPECT_EQ(s.salesPeriod(3), 90);
    closeForm(f);
}

TEST_P(PreferencesTest, AChoiceFromADropDownListIsStoredWithoutAQuestion)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30", "Net 60"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS", "Courier"});
    auto* f = open<frm_SYS_Setup_Sales>();
    ASSERT_TRUE(UiDriver::showActive(f->window()));
    QComboBox* ship = f->cbfields(2);
    ship->setEditText(QString()); // nothing chosen yet
    ship->setFocus();
    MessageScript script; // opening the list is no leaving of the box: nothing may ask
    ship->showPopup();
    QAbstractItemView* list = ship->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(ship->currentText(), ""); // not replaced by the first entry while the list is open
    const QModelIndex courier = list->model()->index(ship->findText("Courier"), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(courier).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(ship->currentText(), "Courier");
    UiDriver::leave(ship);
    EXPECT_EQ(ship->currentText(), "Courier");
    EXPECT_TRUE(script.shown().isEmpty());
}

// Opening a settings window, or reading its lists again, is no change: a stored value its list no longer
// holds stays stored and shown, and closing without a touch asks nothing.
TEST_P(PreferencesTest, AStoredValueTheListNoLongerHoldsIsKeptAndClosingAsksNothing)
{
    db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID], [%1], [%2], [%3]) VALUES ('NW', ?, ?, ?)")
                  .arg(C::SalesPaymentTerms, C::SalesShippingMethod, C::PurchasePaymentTerms),
              {QStringLiteral("2% 10 Net 30"), QStringLiteral("UPS"), QStringLiteral("Net 90")});
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30", "Net 60"});
    insert("LIST Payment Methods", "LIST PAY Method", {"Check"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    const QStringList before = CompanyRows::tableRows(db(), {QStringLiteral("SYS Company")});

    auto* sales = open<frm_SYS_Setup_Sales>();
    EXPECT_EQ(sales->cbfields(1)->currentText(), "2% 10 Net 30");
    EXPECT_EQ(sales->cbfields(2)->currentText(), "UPS");
    EXPECT_FALSE(sales->hasPendingChanges());
    click(sales, "btcbRefresh(1)");
    EXPECT_EQ(sales->cbfields(1)->currentText(), "2% 10 Net 30");
    EXPECT_FALSE(sales->hasPendingChanges());
    closeForm(sales); // the fixture's script fails on any question

    auto* purchases = open<frm_SYS_Setup_Purchases>();
    EXPECT_EQ(purchases->cbfields(1)->currentText(), "Net 90");
    EXPECT_EQ(purchases->cbfields(2)->currentText(), ""); // none stored: none shown, none written
    EXPECT_FALSE(purchases->hasPendingChanges());
    EXPECT_EQ(CompanyRows::tableRows(db(), {QStringLiteral("SYS Company")}), before);
}

// A list left empty is no wrong choice, whether its list has entries or none, also after Refresh has shown
// the stored empty lists again.
TEST_P(PreferencesTest, ALeftEmptyListIsNoWrongSelection)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* f = [&] {
        MessageScript script;
        script.expect(QStringLiteral("There is no data for Purchase Payment Method:") + QLatin1Char('\n')
                          + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("LIST Payment Methods"))),
                      "");
        return open<frm_SYS_Setup_Purchases>();
    }();
    ASSERT_TRUE(UiDriver::showActive(f->window()));
    click(f, "cmdRefresh");
    for (int list : {1, 2, 3}) {
        SCOPED_TRACE(list);
        QComboBox* c = f->cbfields(list);
        EXPECT_EQ(c->currentText(), "");
        c->setFocus();
        UiDriver::leave(c);
        EXPECT_EQ(c->currentText(), ""); // not replaced, so nothing is reported either
    }
}

TEST_P(PreferencesTest, KeysTypedOnAfterLeavingAListGoIntoTheNextBoxBeforeItsMessage)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS", "Courier"});
    auto* f = open<frm_SYS_Setup_Sales>();
    ASSERT_TRUE(UiDriver::showActive(f->window()));
    QComboBox* ship = f->cbfields(2);
    auto* number = UiDriver::child<QLineEdit>(f, "txtFields(12)");
    ASSERT_NE(number, nullptr);
    ship->setFocus();
    ship->setEditText("Fedex"); // not one of the list

    // What the window shows when the message comes, and where the focus is then.
    QStringList asked;
    QWidget* focusWhenAsked = nullptr;
    const Messages::Handler previous = Messages::setHandler([&](const Messages::Message& m) {
        asked << m.text + " | " + number->text();
        focusWhenAsked = QApplication::focusWidget();
        return Messages::Answer::Ok;
    });
    // The user clicks the next box and types on at once, before the program has looked at the list.
    UiDriver::click(number);
    QTest::keyClicks(number, "12");
    QTimer::singleShot(50, number, [number] { QTest::keyClick(number, Qt::Key_3); }); // and on, a moment later
    EXPECT_EQ(ship->currentText(), "UPS");                                            // replaced at once
    EXPECT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000));
    Messages::setHandler(previous);
    EXPECT_EQ(asked, QStringList{"There is no such selection | 123"});
    EXPECT_EQ(focusWhenAsked, number);
    EXPECT_EQ(number->text(), "123");
}

TEST_P(PreferencesTest, SalesOnAnEmptyTableStoresTheRowOnAnOptionClick)
{
    auto* f = [&] {
        MessageScript script;
        script.expect(QStringLiteral("There is no data for Sales Payment Terms") + QLatin1Char('\n')
                          + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("LIST Payment Terms"))),
                      "");
        script.expect(QStringLiteral("There is no data for Sales Shipping Method") + QLatin1Char('\n')
                          + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("LIST Shipping Methods"))),
                      "");
        script.expect("Sales is empty. Creating new Sales.", "Information");
        return open<frm_SYS_Setup_Sales>();
    }();
    EXPECT_FALSE(f->optAgeInv(1)->isChecked());
    type(f, 1, "1200");
    EXPECT_EQ(rows(), 0);
    f->optAgeInv(1)->click();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(C::SalesAgeInvoicesBy).toInt(), 2);
    EXPECT_EQ(stored(C::SalesARAcct).toString(), "1200");
    closeForm(f);
    EXPECT_EQ(setupFlag("Sales Preferences"), true);
}

// Each account's pick button and the "%" stand in the row of the box they serve, also below the rows
// the windows insert between the boxes (a heading, the finance charge frame).
TEST_P(PreferencesTest, EveryButtonStandsBesideTheBoxItFills)
{
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Payment Methods", "LIST PAY Method", {"Check"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    auto besideItsBox = [](QWidget* f, const char* control, int box) {
        QWidget* c = UiDriver::child<QWidget>(f, QString::fromLatin1(control));
        QWidget* b = UiDriver::child<QWidget>(f, QStringLiteral("txtFields(%1)").arg(box));
        if (!c || !b)
            return false;
        const int middle = c->mapTo(f, QPoint(0, c->height() / 2)).y();
        const int top = b->mapTo(f, QPoint(0, 0)).y();
        return middle >= top && middle < top + b->height();
    };
    struct Case {
        const char* control;
        int box;
    };
    auto* sales = open<frm_SYS_Setup_Sales>();
    sales->layout()->activate();
    // Two halves: the whole window fits the window area of a 1280x800 screen (menu, tool and status
    // bars and the title bar take about 110 pixels of it).
    EXPECT_LE(sales->sizeHint().height(), 690);
    EXPECT_LE(sales->sizeHint().width(), 1280);
    for (const Case& c : {Case{"btGLSalesNumber", 12}, Case{"btGLSalesAR", 1}, Case{"btGLSalesCash", 2}, Case{"btGLSalesReturn", 10},
                          Case{"btGLSalesWriteOff", 11}, Case{"Label5", 0}, Case{"Command1", 100}})
        EXPECT_TRUE(besideItsBox(sales, c.control, c.box)) << c.control;
    Forms::closeAll(); // drops the lists' first entries chosen on opening
    UiDriver::processDeferredDeletes();
    auto* purchases = open<frm_SYS_Setup_Purchases>();
    purchases->layout()->activate();
    for (const Case& c : {Case{"btPurchaseNum", 0}, Case{"btPurchaseAP", 1}, Case{"btPurchaseWriteOff", 8}})
        EXPECT_TRUE(besideItsBox(purchases, c.control, c.box)) << c.control;
    Forms::closeAll();
    UiDriver::processDeferredDeletes();
}

// A number box keeps what was typed: a text that is no number is refused when the box is left, naming
// the box, and stays as typed; an empty box left shows 0.
TEST_P(PreferencesTest, InventoryBoxesAreNumbers)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    auto* f = open<frm_SYS_Setup_Inventory>();
    ASSERT_TRUE(UiDriver::showActive(f->window()));
    const struct {
        const char* typed;
        const char* refusal;
    } refused[] = {{"4a2", "is not a valid number."},
                   {"1.2.3", "is not a valid number."},
                   {"0x2y.50", "is not a valid number."},
                   {"-1", "cannot be negative."}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        type(f, 1, c.typed);
        EXPECT_TRUE(
            UiDriver::tabOutRefused(box(f, 1), QStringLiteral("The number [%1] in \"Inventory Cost Digits\" %2").arg(c.typed, c.refusal)));
        EXPECT_EQ(box(f, 1)->text(), QString::fromLatin1(c.typed));
    }
    box(f, 1)->selectAll();
    UiDriver::press(box(f, 1), Qt::Key_Delete);
    UiDriver::leave(box(f, 1));
    EXPECT_EQ(box(f, 1)->text(), "0");
    type(f, 1, "42");
    UiDriver::leave(box(f, 1));
    type(f, 3, "2");
    f->chkFields(5)->click();
    click(f, "cmdUpdate");
    EXPECT_DOUBLE_EQ(stored(C::InventoryQtyDigits).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(stored(C::InventoryCostDigits).toDouble(), 42.0);
    type(f, 3, "5");
    {
        MessageScript script;
        script.expect("Save changes?", "", Messages::Answer::No);
        closeForm(f);
    }
    EXPECT_DOUBLE_EQ(stored(C::InventoryQtyDigits).toDouble(), 2.0);
    EXPECT_TRUE(CompanySettings::readOrEmpty(db()).lastInFirstOut());
    // Not a checklist step.
    EXPECT_EQ(setupFlag("Company"), std::nullopt);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(PreferencesTest);

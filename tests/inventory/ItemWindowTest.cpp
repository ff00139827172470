// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The item window: adding and editing items, the default price from the breaks, the three refusals of
// the pricing window's close, and the refusals of the window itself.
#include "InventoryFixture.h"
#include "inventory/frm_SYS_Setup_Items.h"
#include "inventory/frm_SYS_Setup_Items_FrPricing.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "support/RealMessageBoxes.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

const QString kNoPricing = QStringLiteral("Either this is new item or maybe the Item pricing is empty");
const QString kSetPrice = QStringLiteral("You have to set the item price, skipping this step might generate an error in the future.");

// Runs the user's part once the pricing window is up modally; a window still open afterwards is closed
// by force so that a failing test never hangs.
void whenPricingOpens(const std::function<void(frm_SYS_Setup_Items_FrPricing&)>& user)
{
    QTimer::singleShot(0, [user] {
        auto* w = qobject_cast<frm_SYS_Setup_Items_FrPricing*>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "No pricing window is open";
            return;
        }
        user(*w);
        if (w->isVisible()) {
            ADD_FAILURE() << "The pricing window did not close";
            w->QDialog::done(QDialog::Rejected);
        }
    });
}

} // namespace

class ItemWindowTest : public InventoryTest {
protected:
    void TearDown() override
    {
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        InventoryTest::TearDown();
    }
    frm_SYS_Setup_Items* open()
    {
        auto* w = Forms::get<frm_SYS_Setup_Items>();
        w->Show();
        return w;
    }
    void closeWindow(frm_SYS_Setup_Items* w, bool asksForAPrice)
    {
        MessageScript script;
        if (asksForAPrice)
            script.expect(kSetPrice, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        w->close();
        UiDriver::processDeferredDeletes();
    }
    static QString boxText(QWidget* w, const QString& name) { return UiDriver::textOf(w, name); }
};

TEST_P(ItemWindowTest, AddsAnItemPricesItAndTakesTheDefaultBreaksUnitAndPrice)
{
    db().exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name]) VALUES ('4000', 'Sales')"));
    frm_SYS_Setup_Items* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Setup Items"));
    EXPECT_FALSE(w->txtFields(0)->isEnabled());
    EXPECT_FALSE(w->txtFields(12)->isEnabled()) << "posting keeps the quantities";
    w->cmdAdd_Click();
    EXPECT_TRUE(w->txtFields(0)->isEnabled());
    EXPECT_FALSE(UiDriver::child<QPushButton>(w, QStringLiteral("cmdPricing(0)"))->isEnabled());
    // Quotes, percent signs and underscores are an item ID like any other.
    const QString id = QStringLiteral("O'Brien 10%_A");
    UiDriver::setText(w, QStringLiteral("txtFields(0)"), id);
    UiDriver::setText(w, QStringLiteral("txtFields(1)"), QStringLiteral("Bracket"));
    UiDriver::selectCombo(w, QStringLiteral("cbfields(1)"), QStringLiteral("Assembly"));
    EXPECT_TRUE(UiDriver::child<QPushButton>(w, QStringLiteral("cmdSetup"))->isVisibleTo(w));
    UiDriver::setText(w, QStringLiteral("txtFields(8)"), QStringLiteral("4000"));
    EXPECT_EQ(boxText(w, QStringLiteral("lblLabels(27)")), QStringLiteral("Sales"));
    UiDriver::typeInto(w, QStringLiteral("txtFields(16)"), QStringLiteral("12.5"));
    UiDriver::leave(w, QStringLiteral("txtFields(16)"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtFields(16)")), QStringLiteral("$12.50"));
    {
        MessageScript script;
        script.expect(kNoPricing, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        w->cmdUpdate_Click();
    }
    EXPECT_FALSE(w->isAdding());
    // Saved, the buttons read as they do when browsing: each keeps its own access key.
    EXPECT_EQ(UiDriver::textOf(w, QStringLiteral("cmdAdd")), QStringLiteral("&Add"));
    EXPECT_EQ(UiDriver::textOf(w, QStringLiteral("cmdClose")), QStringLiteral("&Close"));
    EXPECT_EQ(text(QStringLiteral("SELECT [INV ITEM Description] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {id}),
              QStringLiteral("Bracket"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [INV ITEM Standard Cost] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {id}), 125000);
    EXPECT_EQ(text(QStringLiteral("SELECT [INV ITEM Type] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {id}), QStringLiteral("Assembly"));

    whenPricingOpens([](frm_SYS_Setup_Items_FrPricing& p) {
        EXPECT_EQ(UiDriver::textOf(&p, QStringLiteral("TxtItemId")), QStringLiteral("O'Brien 10%_A"));
        UiDriver::typeInto(&p, QStringLiteral("TxtUnit"), QStringLiteral("Box"), UiDriver::Typing::Replace);
        UiDriver::typeInto(&p, QStringLiteral("TxtQuantity"), QStringLiteral("12"), UiDriver::Typing::Replace);
        UiDriver::typeInto(&p, QStringLiteral("TxtAmountUnit"), QStringLiteral("2"), UiDriver::Typing::Replace);
        UiDriver::selectCombo(&p, QStringLiteral("cbPrice"), QStringLiteral("Yes"));
        p.cmdBackPricing_Click();
    });
    UiDriver::click(w, QStringLiteral("cmdPricing(0)"));
    EXPECT_EQ(text(QStringLiteral("SELECT [INV ITEM Unit] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {id}), QStringLiteral("Box"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [INV ITEM Price] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {id}), 240000);
    EXPECT_EQ(boxText(w, QStringLiteral("txtPrice(0)")), QStringLiteral("Box"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPrice(1)")), QStringLiteral("12"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPrice(2)")), QStringLiteral("$2.00"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPrice(3)")), QStringLiteral("$24.00"));

    closeWindow(w, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Items] FROM [SYS Setup]")), 1);
}

TEST_P(ItemWindowTest, ShowsTheDefaultBreakWhateverTheirOrder)
{
    addItem(QStringLiteral("A"), QStringLiteral("Anchor"));
    addBreak(QStringLiteral("A"), QStringLiteral("Each"), 1, 3, 3, false);
    addBreak(QStringLiteral("A"), QStringLiteral("Case"), 6, -2.5, -15, true);
    frm_SYS_Setup_Items* w = open();
    EXPECT_EQ(boxText(w, QStringLiteral("txtPrice(0)")), QStringLiteral("Case"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPrice(3)")), QStringLiteral("($15.00)"));
    EXPECT_FALSE(UiDriver::child<QPushButton>(w, QStringLiteral("cmdSetup"))->isVisibleTo(w));
    EXPECT_FALSE(UiDriver::child<QPushButton>(w, QStringLiteral("btItemVen"))->isEnabled()) << "no vendor list in this company";
    closeWindow(w, false);
}

// The costing method is a number shown whole: a number typed is stored as typed and shown as it is
// stored; a method typed as a word or a fraction the box would show rounded is refused naming the box, as
// it is left and at Update, and nothing of it is stored.
TEST_P(ItemWindowTest, TheCostingMethodStoresTheWholeNumberTypedOrRefusesItNamingTheBox)
{
    addItem(QStringLiteral("A"), QStringLiteral("Anchor"));
    addBreak(QStringLiteral("A"), QStringLiteral("Each"), 1, 2, 2, true);
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Costing Method] = 3"));
    frm_SYS_Setup_Items* w = open();
    ASSERT_TRUE(UiDriver::showActive(w));
    auto* method = qobject_cast<QLineEdit*>(w->txtFields(15));
    const struct {
        const char* typed;
        const char* refusal;
    } refused[] = {
        {"Average", "The number [Average] in \"Costing Method\" is not a valid number."},
        {"1.5", "The number [1.5] in \"Costing Method\" must be a whole number."},
        {"1e2", "The number [1e2] in \"Costing Method\" is not a valid number."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(UiDriver::typedTextRefused(method, QString::fromLatin1(c.typed), QString::fromLatin1(c.refusal),
                                               UiDriver::child<QPushButton>(w, QStringLiteral("cmdUpdate"))));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ITEM Costing Method] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")).toDouble(), 3);
    }
    const struct {
        const char* typed;
        const char* shown;
        double stored;
    } taken[] = {{"2", "2", 2}, {"-1", "-1", -1}, {"1,000", "1000", 1000}};
    for (const auto& c : taken) {
        SCOPED_TRACE(c.typed);
        UiDriver::typeInto(method, QString::fromLatin1(c.typed), UiDriver::Typing::Replace);
        UiDriver::leave(method);
        EXPECT_EQ(method->text(), QString::fromLatin1(c.shown));
        w->cmdUpdate_Click();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ITEM Costing Method] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")).toDouble(),
                  c.stored);
    }
    closeWindow(w, false);
}

// Standard Cost stores what was typed, or refuses it naming the box, when it is left and at Update: a
// cost too large for the books, written as an exponent or below 0 is not stored in any part.
TEST_P(ItemWindowTest, StandardCostStoresWhatWasTypedOrRefusesItNamingTheBox)
{
    addItem(QStringLiteral("A"), QStringLiteral("Anchor"));
    addBreak(QStringLiteral("A"), QStringLiteral("Each"), 1, 2, 2, true);
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Standard Cost] = 75000"));
    frm_SYS_Setup_Items* w = open();
    ASSERT_TRUE(UiDriver::showActive(w));
    auto* cost = qobject_cast<QLineEdit*>(w->txtFields(16));
    const struct {
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"1e20", "The number [1e20] in \"Standard Cost\" is not a valid number."},
        {"99999999999999999999", "The number [99999999999999999999] in \"Standard Cost\" is too large: an amount is at most "
                                 "922,337,203,685,477.58."},
        {"-5", "The number [-5] in \"Standard Cost\" cannot be negative."},
        // Shown in whole cents, the cost stores the cent it shows.
        {"12.3456", "The number [12.3456] in \"Standard Cost\" has more decimals than an amount can hold (two)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(UiDriver::typedTextRefused(cost, QString::fromLatin1(c.typed), QString::fromLatin1(c.refusal),
                                               UiDriver::child<QPushButton>(w, QStringLiteral("cmdUpdate"))));
        EXPECT_EQ(scalar(QStringLiteral("SELECT [INV ITEM Standard Cost] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")), 75000);
    }
    UiDriver::typeInto(cost, QStringLiteral("1,212.35"), UiDriver::Typing::Replace);
    UiDriver::leave(cost);
    EXPECT_EQ(cost->text(), QStringLiteral("$1,212.35"));
    EXPECT_EQ(w->adoPrimaryRS()->money(QStringLiteral("INV ITEM Standard Cost")).units(), 12123500);
    w->adoPrimaryRS()->cancelUpdate();
    closeWindow(w, false);
}

TEST_P(ItemWindowTest, RefusesABlankIdAnIdThatDiffersOnlyInCaseAndDeletingTheFirstItem)
{
    addItem(QStringLiteral("BOLT"), QStringLiteral("Bolt"));
    addBreak(QStringLiteral("BOLT"), QStringLiteral("Each"), 1, 1, 1, true);
    addItem(QStringLiteral("NUT"), QStringLiteral("Nut"));
    addBreak(QStringLiteral("NUT"), QStringLiteral("Each"), 1, 1, 1, true);
    frm_SYS_Setup_Items* w = open();
    w->cmdAdd_Click();
    {
        MessageScript script;
        script.expect(QStringLiteral("Item ID: must be filled. Please try again before Update."), QStringLiteral("Information"));
        w->cmdUpdate_Click();
    }
    UiDriver::setText(w, QStringLiteral("txtFields(0)"), QStringLiteral("bolt"));
    UiDriver::setText(w, QStringLiteral("txtFields(1)"), QStringLiteral("lower case"));
    {
        MessageScript script;
        script.expect(QStringLiteral("An item with the Item ID \"bolt\" already exists."), QStringLiteral("Information"));
        w->cmdUpdate_Click();
    }
    EXPECT_TRUE(w->isAdding());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items]")), 2);
    w->cmdAdd_Click(); // Cancel
    EXPECT_FALSE(w->isAdding());

    w->cmdFirst_Click();
    {
        MessageScript script;
        script.expect(QStringLiteral("Deleting first record is not allowed. Deleting instruction is cancelled"),
                      QStringLiteral("Information"));
        w->cmdDelete_Click();
    }
    w->cmdLast_Click();
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure that you want delete current Item?"), {}, Messages::Answer::Yes);
        w->cmdDelete_Click();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items]")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items Break]")), 2) << "the item's breaks stay";
    closeWindow(w, false);
}

TEST_P(ItemWindowTest, AnItemWithoutBreaksSaysSoAndClosingAsksForAPrice)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    MessageScript script;
    script.expect(kNoPricing, QStringLiteral("Information"));
    frm_SYS_Setup_Items* w = open();
    script.verify();
    // An unsaved change goes with the window when its user says not to save it.
    UiDriver::setText(w, QStringLiteral("txtFields(1)"), QStringLiteral("Changed"));
    {
        MessageScript closing;
        closing.expect(QStringLiteral("Save changes?"), QString(), Messages::Answer::No);
        closing.expect(kSetPrice, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        w->close();
        UiDriver::processDeferredDeletes();
    }
    EXPECT_EQ(text(QStringLiteral("SELECT [INV ITEM Description] FROM [INV Items]")), QStringLiteral("Widget"));
}

TEST_P(ItemWindowTest, EmptyItemTableOpensWithoutAnItemAndClosesWithoutAskingForAPrice)
{
    frm_SYS_Setup_Items* w = open();
    EXPECT_EQ(boxText(w, QStringLiteral("txtPrice(0)")), QString());
    {
        MessageScript script;
        script.expect(QStringLiteral("Please select Item ID first before continue or item description is empty"),
                      QStringLiteral("Information"));
        w->cmdPricing_Click();
    }
    {
        MessageScript script;
        script.expect(QStringLiteral("Please select Item ID first before continue"), QStringLiteral("Information"));
        w->cmdTrx_Click();
    }
    closeWindow(w, false); // no item: nothing to price
}

// A control is found by its label through the accessibility bus (screen readers, the desktop suite).
TEST_P(ItemWindowTest, TheDefaultPriceBoxesAreNamedByTheirLabels)
{
    frm_SYS_Setup_Items* w = open();
    const std::pair<const char*, const char*> controls[] = {{"txtPrice(0)", "Unit:"},
                                                            {"txtPrice(1)", "Qty:"},
                                                            {"txtPrice(2)", "Amount Each:"},
                                                            {"txtPrice(3)", "Selling Price:"}};
    for (const auto& [name, caption] : controls) {
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(UiDriver::child<QWidget>(w, name));
        ASSERT_TRUE(acc) << name;
        EXPECT_EQ(acc->text(QAccessible::Name), QString::fromLatin1(caption)) << name;
    }
    closeWindow(w, false);
}

// A new item begun and not saved is no item either: closing from it asks for no price, whatever the item
// shown before it lacks.
TEST_P(ItemWindowTest, ClosingFromANewItemNotSavedAsksForNoPrice)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    frm_SYS_Setup_Items* w = [&] {
        MessageScript script;
        script.expect(kNoPricing, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        return open();
    }();
    w->cmdAdd_Click();
    ASSERT_TRUE(w->isAdding());
    UiDriver::setText(w, QStringLiteral("txtFields(0)"), QStringLiteral("N"));
    MessageScript script;
    script.expect(QStringLiteral("Save changes?"), QString(), Messages::Answer::No);
    w->close();
    UiDriver::processDeferredDeletes();
    script.verify();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items]")), 1);
}

// With no categories stored yet the list keeps its own three: there is no empty list to report, on
// opening nor on its refresh button.
TEST_P(ItemWindowTest, AnEmptyCategoryTableLeavesTheListItsOwnCategories)
{
    db().exec(QStringLiteral("DELETE FROM [LIST Item Categories]"));
    MessageScript script;
    frm_SYS_Setup_Items* w = open();
    auto* category = UiDriver::child<QComboBox>(w, QStringLiteral("cbfields(2)"));
    ASSERT_NE(category, nullptr);
    const QStringList own{QStringLiteral("Hardware"), QStringLiteral("Other"), QStringLiteral("Software")};
    auto entries = [category] {
        QStringList out;
        for (int i = 0; i < category->count(); ++i)
            out << category->itemText(i);
        return out;
    };
    EXPECT_EQ(entries(), own);
    w->RefreshCombo(2);
    EXPECT_EQ(entries(), own);
    EXPECT_TRUE(script.shown().isEmpty());
    closeWindow(w, false);
}

// What posting at another workstation changed shows when the window comes to the front and after its
// own saves; what is typed and not saved stays.
TEST_P(ItemWindowTest, ShowsStockPostedElsewhereWhenComingBackAndAfterItsSaves)
{
    addItem(QStringLiteral("A"), QStringLiteral("Anchor"));
    addBreak(QStringLiteral("A"), QStringLiteral("Each"), 1, 1, 1, true);
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 10 WHERE [INV ITEM Id] = 'W'"));
    frm_SYS_Setup_Items* w = open();
    {
        MessageScript script; // W has no price breaks: said when it becomes current, not when read again
        script.expect(kNoPricing, QStringLiteral("Information"));
        w->cmdLast_Click();
    }
    ASSERT_EQ(w->boxText(12), QStringLiteral("10"));
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    other->exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 4 WHERE [INV ITEM Id] = 'W'"));
    {
        MessageScript script;
        w->showStored();
    }
    EXPECT_EQ(w->boxText(12), QStringLiteral("4"));

    UiDriver::setText(w, QStringLiteral("txtFields(1)"), QStringLiteral("Widget, blue"));
    other->exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 3 WHERE [INV ITEM Id] = 'W'"));
    {
        MessageScript script;
        w->showStored();
    }
    EXPECT_EQ(w->boxText(1), QStringLiteral("Widget, blue")) << "typed work stays";
    EXPECT_EQ(w->boxText(12), QStringLiteral("4"));
    {
        MessageScript script;
        script.expect(kNoPricing, QStringLiteral("Information"));
        w->cmdUpdate_Click();
    }
    EXPECT_EQ(text(QStringLiteral("SELECT [INV ITEM Description] FROM [INV Items] WHERE [INV ITEM Id] = 'W'")),
              QStringLiteral("Widget, blue"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = 'W'")), 3)
        << "the save writes no quantity";
    EXPECT_EQ(w->boxText(12), QStringLiteral("3"));
    closeWindow(w, true);
}

// An item another workstation changed while it was being edited here: Yes to the reload shows that item
// as stored, not the first item of the list.
TEST_P(ItemWindowTest, TheReloadAfterAnotherWorkstationsChangeStaysOnTheItemShown)
{
    for (const QString& id : {QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("W")}) {
        addItem(id, QStringLiteral("Item ") + id);
        addBreak(id, QStringLiteral("Each"), 1, 1, 1, true);
    }
    frm_SYS_Setup_Items* w = open();
    {
        MessageScript script;
        w->cmdNext_Click();
    }
    ASSERT_EQ(w->boxText(0).trimmed(), QStringLiteral("M"));
    UiDriver::typeInto(w, QStringLiteral("txtFields(1)"), QStringLiteral("Typed here"), UiDriver::Typing::Replace);
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    other->exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Description] = 'Changed there' WHERE [INV ITEM Id] = 'M'"));
    {
        MessageScript script;
        script.expect(Recordset::kUpdateConflict + QStringLiteral("\n\n") + RecordForm::kChangedElsewhere, QStringLiteral("Warning"),
                      Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::Yes);
        UiDriver::click(w, QStringLiteral("cmdUpdate"));
    }
    EXPECT_EQ(w->boxText(0).trimmed(), QStringLiteral("M"));
    EXPECT_EQ(w->boxText(1), QStringLiteral("Changed there"));
    closeWindow(w, false);
}

TORVIK_ON_EVERY_BACKEND(ItemWindowTest);

// A save writes what the user changed and keeps the rest: a category the list no longer holds, the
// costing method; a new item stores the category it is shown with.
TEST_P(ItemWindowTest, ASaveKeepsWhatTheUserDidNotChange)
{
    db().exec(QStringLiteral("INSERT INTO [LIST Item Categories] ([Category]) VALUES ('Tools')"));
    addItem(QStringLiteral("A"), QStringLiteral("Anchor"));
    addBreak(QStringLiteral("A"), QStringLiteral("Each"), 1, 3, 3, true);
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Category] = 'Retired', [INV ITEM Costing Method] = 2"));
    frm_SYS_Setup_Items* w = open();
    auto* category = UiDriver::child<QComboBox>(w, QStringLiteral("cbfields(2)"));
    const auto stored = [&](const char* column, const QString& id) {
        return db().scalar(QStringLiteral("SELECT [%1] FROM [INV Items] WHERE [INV ITEM Id] = ?").arg(QString::fromLatin1(column)), {id});
    };
    EXPECT_EQ(category->currentText(), QStringLiteral("Hardware"));

    UiDriver::setText(w, QStringLiteral("txtFields(1)"), QStringLiteral("Anchor bolt"));
    w->cmdUpdate_Click();
    EXPECT_EQ(stored("INV ITEM Description", QStringLiteral("A")).toString(), QStringLiteral("Anchor bolt"));
    EXPECT_EQ(stored("INV ITEM Costing Method", QStringLiteral("A")).toDouble(), 2);
    EXPECT_EQ(stored("INV ITEM Category", QStringLiteral("A")).toString(), QStringLiteral("Retired"));
    EXPECT_EQ(category->currentText(), QStringLiteral("Hardware")) << "the box is not left blank after the save";

    w->cmdAdd_Click();
    UiDriver::setText(w, QStringLiteral("txtFields(0)"), QStringLiteral("B"));
    UiDriver::setText(w, QStringLiteral("txtFields(1)"), QStringLiteral("Bracket"));
    const QString shown = category->currentText();
    EXPECT_EQ(shown, QStringLiteral("Hardware"));
    {
        MessageScript script;
        script.expect(kNoPricing, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        w->cmdUpdate_Click();
    }
    EXPECT_EQ(stored("INV ITEM Category", QStringLiteral("B")).toString(), shown);
    EXPECT_EQ(category->currentText(), shown);
    closeWindow(w, true);
}

// An item's Type by keys as the keyboard sends them (to the box with the focus): chosen with Down, then
// by the letters typed (the list is picked from, never typed into: a letter chooses the entry it begins). The list shows the type the row
// holds, after Add, after the save with its price warning in a real message box, and the item is stored
// with it.
TEST_P(ItemWindowTest, ANewItemsTypeListShowsTheTypeStored)
{
    const struct {
        const char* id;
        int downs;
        const char* typed; // choosing the type
        const char* type;
    } cases[] = {{"NEW1", 1, "", "Sales"}, {"NEW2", 2, "ser", "Service"}, {"NEW3", 4, "ASS", "Assembly"}};
    addItem(QStringLiteral("A"), QStringLiteral("Anchor"));
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Type] = 'Service'"));
    MessageScript opening;
    opening.expect(kNoPricing, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
    frm_SYS_Setup_Items* w = open();
    opening.verify();
    ASSERT_TRUE(UiDriver::showActive(w));
    auto* type = UiDriver::child<QComboBox>(w, QStringLiteral("cbfields(1)"));
    const auto field = [w] { return w->adoPrimaryRS()->value(QStringLiteral("INV ITEM Type")).toString(); };
    // Another type's letters typed over the stored item's own type choose that type, as a list's
    // letters do; letters no type begins with choose nothing.
    ASSERT_EQ(type->currentText(), QStringLiteral("Service"));
    type->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), type);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("XYZ"));
    EXPECT_EQ(type->currentText(), QStringLiteral("Service"));
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MISC"));
    EXPECT_EQ(type->currentText(), QStringLiteral("Misc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(type->currentText(), QStringLiteral("Misc"));
    {
        MessageScript script;
        script.expect(kNoPricing, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        UiDriver::click(w, QStringLiteral("cmdUpdate"));
    }
    EXPECT_EQ(text(QStringLiteral("SELECT [INV ITEM Type] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")), QStringLiteral("Misc"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        UiDriver::click(w, QStringLiteral("cmdAdd"));
        ASSERT_TRUE(w->isAdding());
        EXPECT_EQ(type->currentText(), field()) << "after Add";
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.id));
        for (int i = 0; i < 8 && QApplication::focusWidget() != type; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), type);
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(type, Qt::Key_Down);
        QTest::keyClicks(type, QString::fromLatin1(c.typed));
        EXPECT_EQ(type->currentText(), QString::fromLatin1(c.type)) << "after the letters typed";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(type->currentText(), QString::fromLatin1(c.type));
        EXPECT_EQ(field(), QString::fromLatin1(c.type));
        {
            RealMessageBoxes real;
            UiDriver::click(w, QStringLiteral("cmdUpdate"));
            real.settle();
            EXPECT_EQ(real.shown(), QStringList{kNoPricing});
        }
        EXPECT_FALSE(w->isAdding());
        EXPECT_EQ(type->currentText(), QString::fromLatin1(c.type)) << "after the price warning";
        EXPECT_EQ(text(QStringLiteral("SELECT [INV ITEM Type] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {QString::fromLatin1(c.id)}),
                  QString::fromLatin1(c.type));
    }
    closeWindow(w, true);
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Price breaks: the selling price a quantity and an amount give, the close check of the pricing window
// with its exact refusals, and the window itself.
#include "inventory/ItemPricing.h"
#include "InventoryFixture.h"
#include "inventory/frm_SYS_Setup_Items_FrPricing.h"
#include "platform/db/Recordset.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using ItemPricing::Check;

// Tests price breaks at three levels: the arithmetic on typed text, the check run over an item's
// stored breaks, and the pricing window that uses both. The window tests type into boxes or call
// the button handlers, then read the result back from the boxes and from the INV Items Break
// table. Prices are stored in units of 1/10000, so $24.00 reads back as 240000. A close succeeds
// when the item has exactly one default break and its price is not zero, which is why several
// tests have to bring the breaks into that state before their last close.
TEST(ItemPricingRules, SellingPriceIsQuantityTimesAmount)
{
    struct Case {
        const char* qty;
        const char* amount;
        const char* amountAfter;
        const char* price;
        const char* notNumeric;
    } cases[] = {
        {"12", "$2.00", "$2.00", "24", ""},         {"2.5", "$4.00", "$4.00", "10", ""},   {"3", "1.25", "1.25", "3.75", ""},
        {"0.3333", "$3.00", "$3.00", "0.9999", ""}, {"3", "abc", "0", "0", "Amount Unit"}, {"x", "$4.00", "$4.00", "0", "Quantity"},
        {"", "$4.00", "$4.00", "0", "Quantity"},
    };
    // Text goes in and text comes out. The amount keeps its form, $2.00 staying $2.00, unless it
    // is no number: then it becomes 0, the price is 0 and notNumeric names the box. A bad or empty
    // quantity also gives price 0 but leaves the amount alone. 0.3333 times $3.00 stays 0.9999, so
    // the price is not rounded to cents here.
    for (const Case& c : cases) {
        const auto r = ItemPricing::RecalcSellingPrice(QString::fromLatin1(c.qty), QString::fromLatin1(c.amount));
        EXPECT_EQ(r.amountText, QString::fromLatin1(c.amountAfter)) << c.qty << " x " << c.amount;
        EXPECT_EQ(r.priceText, QString::fromLatin1(c.price)) << c.qty << " x " << c.amount;
        EXPECT_EQ(r.notNumeric, QString::fromLatin1(c.notNumeric)) << c.qty << " x " << c.amount;
    }
    EXPECT_EQ(ItemPricing::notNumericMessage(QStringLiteral("Quantity")).text, QStringLiteral("The value of Quantity must be numeric."));
}

// Adds nothing to the fixture; it gives the database tests a suite name of their own, under which
// they are instantiated at the end.
class ItemPricingTest : public InventoryTest {};

TEST_P(ItemPricingTest, CloseCheckWantsExactlyOneDefaultWithAPrice)
{
    struct Break {
        double price;
        bool isDefault;
    };
    struct Case {
        const char* name;
        QList<Break> breaks;
        Check check;
    } cases[] = {
        {"none", {}, Check::NoBreaks},
        {"no default", {{5, false}, {6, false}}, Check::NoDefault},
        {"two defaults", {{5, true}, {6, false}, {7, true}}, Check::SeveralDefaults},
        {"zero default", {{0, true}, {6, false}}, Check::ZeroPrice},
        {"one default", {{5, false}, {6, true}}, Check::Ok},
    };
    int n = 0;
    // A new item for each case keeps the breaks apart. Those of earlier cases remain in the table,
    // so a check that ignored the ID would count their defaults too.
    for (const Case& c : cases) {
        const QString id = QStringLiteral("ITEM-%1").arg(++n);
        addItem(id, QStringLiteral("x"));
        // Breaks keyed in another letter case still belong to the item.
        for (const Break& b : c.breaks)
            addBreak(id.toLower(), QStringLiteral("Each"), 1, b.price, b.price, b.isDefault);
        EXPECT_EQ(ItemPricing::ValidateItemsPricing(db(), id), c.check) << c.name;
    }
    // The texts are compared exactly, punctuation included, and the window tests below expect most
    // of them again, so a reworded message has to be changed in both places.
    EXPECT_EQ(ItemPricing::checkMessage(Check::NoBreaks).text, QStringLiteral("Please enter pricing"));
    const auto several = ItemPricing::checkMessage(Check::SeveralDefaults);
    EXPECT_EQ(several.text, QStringLiteral("There is more than one default price. Only one default price is allow."));
    EXPECT_EQ(several.title, QStringLiteral("Error"));
    EXPECT_EQ(several.icon, Messages::Icon::Critical);
    EXPECT_EQ(ItemPricing::checkMessage(Check::NoDefault).text,
              QStringLiteral("There is no default price. Only one default price is allow"));
    EXPECT_EQ(ItemPricing::checkMessage(Check::ZeroPrice).text, QStringLiteral("Item Price cannot be zero"));
    EXPECT_EQ(ItemPricing::checkMessage(Check::ZeroPrice).title, QStringLiteral("Information"));
}

TEST_P(ItemPricingTest, FirstBreakWithoutUnitIsNamedUnit)
{
    addItem(QStringLiteral("B"), QStringLiteral("x"));
    // The unnamed first break is deliberately not the default one. That separates the two results
    // below: the default's price and unit are returned, while the naming falls on the first break.
    addBreak(QStringLiteral("B"), QStringLiteral("  "), 1, 2, 2, false);
    addBreak(QStringLiteral("B"), QVariant(QMetaType::fromType<QString>()), 12, 2, 24, true);
    // Looking up the default also writes: the first break was added with a unit of two spaces, and
    // after this call the table holds Unit for it.
    const auto d = ItemPricing::SoleDefault(db(), QStringLiteral("B"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->price, Money::fromWhole(24));
    // The second break was added with a null unit and comes back empty. QString() compares equal
    // to an empty string, so null and empty both pass here.
    EXPECT_EQ(d->unit, QString()) << "only the first break is named";
    EXPECT_EQ(text(QStringLiteral("SELECT [INV BREAK Unit] FROM [INV Items Break] ORDER BY [INV BREAK Line ID]")), QStringLiteral("Unit"));
}

// The window, shown (not modally) so that a test can press its buttons.
class PricingWindowTest : public InventoryTest {
protected:
    // The breaks are loaded before the window is shown. show() returns at once, so the test goes
    // on while the window is open and can watch isVisible() to see whether a close was refused.
    void open(frm_SYS_Setup_Items_FrPricing& w, const QString& id)
    {
        w.OpenPricing(id, QStringLiteral("Widget"));
        w.show();
    }
    // Reads line edits, the cbPrice list and button captions alike, which lets one helper serve
    // for values and for the Add, Cancel, Update and Save texts.
    static QString box(QWidget& w, const char* name) { return UiDriver::textOf(&w, QString::fromLatin1(name)); }
};

// A box is found by its label through the accessibility bus (screen readers, the desktop suite).
TEST_P(PricingWindowTest, TheBoxesAreNamedByTheirLabels)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    frm_SYS_Setup_Items_FrPricing w;
    open(w, QStringLiteral("W"));
    const std::pair<const char*, const char*> boxes[] = {
        {"TxtItemId", "Item ID:"}, {"TxtDescription", "Item Description:"}, {"TxtUnit", "Unit:"},
        {"TxtQuantity", "Qty:"},   {"TxtAmountUnit", "Amount Unit:"},       {"TxtSellingPrice", "Selling Price:"}};
    for (const auto& [name, caption] : boxes) {
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(UiDriver::child<QLineEdit>(&w, name));
        // Stops the test on a null interface, since the next line dereferences it.
        ASSERT_TRUE(acc) << name;
        EXPECT_EQ(acc->text(QAccessible::Name), QString::fromLatin1(caption)) << name;
    }
}

// An item without breaks opens with one already begun: Unit, quantity 0, amount $0.00 and default
// No. The test then makes that break valid, and the close that follows is the step that stores it.
TEST_P(PricingWindowTest, NewItemStartsABreakAndClosesOnceItHasOneDefaultPrice)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    frm_SYS_Setup_Items_FrPricing w;
    open(w, QStringLiteral("W"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Setup Items - Item Pricing"));
    EXPECT_EQ(box(w, "TxtUnit"), QStringLiteral("Unit"));
    EXPECT_EQ(box(w, "TxtQuantity"), QStringLiteral("0"));
    EXPECT_EQ(box(w, "TxtAmountUnit"), QStringLiteral("$0.00"));
    EXPECT_EQ(box(w, "TxtSellingPrice"), QStringLiteral("$0.00"));
    EXPECT_EQ(box(w, "cbPrice"), QStringLiteral("No"));
    // Typing begins in the break's first box, its unit, typed over.
    ASSERT_TRUE(w.focusWidget());
    EXPECT_EQ(w.focusWidget()->objectName(), QStringLiteral("TxtUnit"));
    EXPECT_EQ(UiDriver::child<QLineEdit>(&w, QStringLiteral("TxtUnit"))->selectedText(), QStringLiteral("Unit"));
    EXPECT_FALSE(UiDriver::child<QPushButton>(&w, QStringLiteral("cmdRefreshPricing"))->isEnabled());
    {
        MessageScript script;
        script.expect(QStringLiteral("There is no default price. Only one default price is allow"), QStringLiteral("Error"),
                      Messages::Icon::Critical, Messages::Buttons::Ok);
        // The begun break has neither a default nor a price. The missing default is what gets
        // reported, so the number of defaults is looked at before the price.
        w.cmdBackPricing_Click();
        EXPECT_TRUE(w.isVisible());
    }
    UiDriver::typeInto(&w, QStringLiteral("TxtQuantity"), QStringLiteral("12"), UiDriver::Typing::Replace);
    UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QStringLiteral("2"), UiDriver::Typing::Replace);
    // 12 times 2. The recalculated price is shown as a plain 24, while the price of the untouched
    // break was shown as $0.00.
    EXPECT_EQ(box(w, "TxtSellingPrice"), QStringLiteral("24"));
    UiDriver::selectCombo(&w, QStringLiteral("cbPrice"), QStringLiteral("Yes"));
    w.cmdBackPricing_Click();
    EXPECT_FALSE(w.isVisible());
    // 24 whole is 240000 units; no save button was pressed before this, so the row comes from the
    // close.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [INV BREAK Price] FROM [INV Items Break] WHERE [INV BREAK ID] = 'W'")), 240000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [INV BREAK Default] FROM [INV Items Break] WHERE [INV BREAK ID] = 'W'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT [INV BREAK Description] FROM [INV Items Break] WHERE [INV BREAK ID] = 'W'")),
              QStringLiteral("Widget"));
}

// Takes one item through two refusals to a close that is accepted, changing the stored breaks
// between the attempts.
TEST_P(PricingWindowTest, RefusesTwoDefaultsAndAZeroPrice)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    addBreak(QStringLiteral("W"), QStringLiteral("Each"), 1, 2, 2, true);
    addBreak(QStringLiteral("W"), QStringLiteral("Box"), 10, 2, 20, true);
    frm_SYS_Setup_Items_FrPricing w;
    open(w, QStringLiteral("W"));
    {
        MessageScript script;
        script.expect(QStringLiteral("There is more than one default price. Only one default price is allow."), QStringLiteral("Error"));
        w.cmdBackPricing_Click();
        EXPECT_TRUE(w.isVisible());
        // The position counts from 1, as in ADO, so 1 is the break Each.
        EXPECT_EQ(w.ADOsecondaryRS()->absolutePosition(), 1) << "back on the first break";
    }
    // The changes go straight to the table, past the open window, and the next close already
    // reacts to them: its check reads the stored breaks and not the boxes. With Box no longer a
    // default, Each is the sole one, and its price of 0 becomes the reason to refuse.
    db().exec(QStringLiteral("UPDATE [INV Items Break] SET [INV BREAK Default] = 0 WHERE [INV BREAK Unit] = 'Box'"));
    db().exec(QStringLiteral("UPDATE [INV Items Break] SET [INV BREAK Price] = 0 WHERE [INV BREAK Unit] = 'Each'"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Item Price cannot be zero"), QStringLiteral("Information"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        w.cmdBackPricing_Click();
        EXPECT_TRUE(w.isVisible());
    }
    // 20000 units are $2.00, which leaves one default with a price, so this close goes through.
    db().exec(QStringLiteral("UPDATE [INV Items Break] SET [INV BREAK Price] = 20000 WHERE [INV BREAK Unit] = 'Each'"));
    w.cmdBackPricing_Click();
    EXPECT_FALSE(w.isVisible());
}

TEST_P(PricingWindowTest, LockedBoxesSayHowToChangeAndDeletingAsksFirst)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    addBreak(QStringLiteral("W"), QStringLiteral("Each"), 1, 2, 2, true);
    addBreak(QStringLiteral("W"), QStringLiteral("Box"), 10, 2, 20, false);
    frm_SYS_Setup_Items_FrPricing w;
    open(w, QStringLiteral("W"));
    {
        MessageScript script;
        script.expect(QStringLiteral("To change data, press the Update button."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        // Without Update pressed first the key brings up the message and does not reach the box,
        // which still shows $2.00 afterwards.
        UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QStringLiteral("7"));
    }
    EXPECT_EQ(box(w, "TxtAmountUnit"), QStringLiteral("$2.00"));
    // Update opens the boxes; Cancel closes them and keeps what was typed.
    w.cmdUpdatePricing_Click();
    UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QStringLiteral("3"), UiDriver::Typing::Replace);
    EXPECT_EQ(box(w, "TxtSellingPrice"), QStringLiteral("3"));
    // The same button ends the edit: while a break is being edited its caption is Save, and
    // afterwards it reads Update again.
    w.cmdUpdatePricing_Click();
    EXPECT_EQ(UiDriver::textOf(&w, QStringLiteral("cmdUpdatePricing")), QStringLiteral("&Update"));

    auto* grid = UiDriver::child<QTableView>(&w, QStringLiteral("grdDatagrid1"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Yes"));
    // Moves to the second row, Box. This leaves Each behind and also decides which break the
    // Delete key below acts on.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    // Quantity 1 times the new amount 3 is a price of 3, stored as 30000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [INV BREAK Price] FROM [INV Items Break] WHERE [INV BREAK Unit] = 'Each'")), 30000)
        << "the break left is saved";
    {
        MessageScript script;
        script.expect(QStringLiteral("Attempting to delete the data. \rAre you sure?"), QStringLiteral("Deleting Confirmation"),
                      Messages::Answer::No);
        UiDriver::press(grid, Qt::Key_Delete);
    }
    // Answering No must leave both breaks in the table; the same key answered with Yes then brings
    // the count down to 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items Break]")), 2);
    {
        MessageScript script;
        script.expect(QStringLiteral("Attempting to delete the data. \rAre you sure?"), QStringLiteral("Deleting Confirmation"),
                      Messages::Answer::Yes);
        UiDriver::press(grid, Qt::Key_Delete);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items Break]")), 1);
    // Each is left as the sole default at $3.00, a state the close check accepts, so no message is
    // expected here.
    w.cmdBackPricing_Click();
}

// An amount that is no number, or a fraction of a cent, is refused naming the box and stays as typed:
// it is no longer replaced by 0 behind a message of its own.
TEST_P(PricingWindowTest, LeavingAnAmountThatIsNoNumberWarns)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    frm_SYS_Setup_Items_FrPricing w;
    // Qt gives keyboard focus to widgets of the active window, and the refusals below depend on
    // the box losing that focus, so merely showing the window would not be enough.
    ASSERT_TRUE(UiDriver::showActive(&w));
    open(w, QStringLiteral("W"));
    UiDriver::typeInto(&w, QStringLiteral("TxtQuantity"), QStringLiteral("4"), UiDriver::Typing::Replace);
    for (const char* typed : {"abc", "2.005"}) {
        SCOPED_TRACE(typed);
        // Both refusals start with the same words and the typed text in brackets. They differ in
        // the ending: abc is no number at all, while 2.005 is one but has three decimals.
        const QString why = QString::fromLatin1(typed) == QLatin1String("abc")
                                ? QStringLiteral("is not a valid number.")
                                : QStringLiteral("has more decimals than an amount can hold (two).");
        UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QString::fromLatin1(typed), UiDriver::Typing::Replace);
        EXPECT_TRUE(UiDriver::tabOutRefused(UiDriver::child<QLineEdit>(&w, QStringLiteral("TxtAmountUnit")),
                                            QStringLiteral("The number [%1] in \"Amount Unit\" ").arg(QString::fromLatin1(typed)) + why))
            << "typed " << typed;
        EXPECT_EQ(box(w, "TxtAmountUnit"), QString::fromLatin1(typed));
    }
    // The refused text has to be replaced by an acceptable number before the box can be left. Zero
    // is acceptable as an amount, and 4 times 0 gives a price of 0; it is the close that objects
    // to it.
    UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QStringLiteral("0"), UiDriver::Typing::Replace);
    UiDriver::leave(&w, QStringLiteral("TxtAmountUnit"));
    EXPECT_EQ(box(w, "TxtSellingPrice"), QStringLiteral("0"));
    MessageScript script;
    // One script serves both closes, with the second message added after the first has been shown.
    // The break starts without a default and with price 0, so NoDefault comes first; choosing Yes
    // removes that reason and ZeroPrice takes its place.
    script.expect(QStringLiteral("There is no default price. Only one default price is allow"), QStringLiteral("Error"));
    w.cmdBackPricing_Click();
    UiDriver::selectCombo(&w, QStringLiteral("cbPrice"), QStringLiteral("Yes"));
    script.expect(QStringLiteral("Item Price cannot be zero"), QStringLiteral("Information"));
    w.cmdBackPricing_Click();
    EXPECT_TRUE(w.isVisible());
}

// While a break is entered or edited one button cancels it and the other saves it at once.
TEST_P(PricingWindowTest, OneCancelAndSaveStoresTheBreak)
{
    addItem(QStringLiteral("W"), QStringLiteral("Widget"));
    addBreak(QStringLiteral("W"), QStringLiteral("Each"), 1, 2, 2, true);
    frm_SYS_Setup_Items_FrPricing w;
    open(w, QStringLiteral("W"));
    // The captions and the row count are lambdas so that each use reads the current state; values
    // stored once here would go stale after the first click.
    const auto captions = [&] { return QStringList{box(w, "cmdAddPricing"), box(w, "cmdUpdatePricing")}; };
    const auto breaks = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items Break]")); };
    const QString each = QStringLiteral("SELECT [INV BREAK Price] FROM [INV Items Break] WHERE [INV BREAK Unit] = 'Each'");
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("&Add"), QStringLiteral("&Update")}));

    w.cmdUpdatePricing_Click();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Save")}));
    UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QStringLiteral("3"), UiDriver::Typing::Replace);
    w.cmdUpdatePricing_Click();
    // Read from the table while the window is still open, so the row was stored by Save and not by
    // closing: 1 times 3 is 30000 units.
    EXPECT_EQ(scalar(each), 30000) << "Save stores the break";
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("&Add"), QStringLiteral("&Update")}));

    w.cmdUpdatePricing_Click();
    UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QStringLiteral("9"), UiDriver::Typing::Replace);
    w.cmdAddPricing_Click(); // Cancel
    // Cancel returns to the last saved amount, the 3 stored above and not the original 2, and
    // shows it formatted as $3.00 in place of the typed 9.
    EXPECT_EQ(box(w, "TxtAmountUnit"), QStringLiteral("$3.00"));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("&Add"), QStringLiteral("&Update")}));

    // Adding and editing share the two captions and the two buttons: in either state the Add
    // button cancels and the Update button saves.
    w.cmdAddPricing_Click();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Save")}));
    w.cmdAddPricing_Click(); // Cancel drops the new break
    // With the new break dropped the window shows Each again, and not an empty or half-entered
    // break.
    EXPECT_EQ(box(w, "TxtUnit"), QStringLiteral("Each"));
    w.cmdAddPricing_Click();
    UiDriver::typeInto(&w, QStringLiteral("TxtUnit"), QStringLiteral("Box"), UiDriver::Typing::Replace);
    UiDriver::typeInto(&w, QStringLiteral("TxtQuantity"), QStringLiteral("10"), UiDriver::Typing::Replace);
    UiDriver::typeInto(&w, QStringLiteral("TxtAmountUnit"), QStringLiteral("2"), UiDriver::Typing::Replace);
    w.cmdUpdatePricing_Click(); // Save
    EXPECT_EQ(breaks(), 2);
    // 10 times 2 is 20, stored as 200000. The next line makes sure that saving Box did not write
    // over the price of Each.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [INV BREAK Price] FROM [INV Items Break] WHERE [INV BREAK Unit] = 'Box'")), 200000);
    EXPECT_EQ(scalar(each), 30000);
    // Box was saved without touching cbPrice, which starts at No for a new break, so Each is still
    // the sole default and the window may close.
    w.cmdBackPricing_Click();
    EXPECT_FALSE(w.isVisible());
}

// A TEST_P body runs for the parameters its suite is instantiated with, so each of the two
// fixtures needs its own line here. The ItemPricingRules test is a plain TEST and needs none.
TORVIK_ON_EVERY_BACKEND(ItemPricingTest);
TORVIK_ON_EVERY_BACKEND(PricingWindowTest);

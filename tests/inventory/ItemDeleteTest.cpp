// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting an item: refused, with its reason, while stock, movements, an assembly or a document in hand
// still needs it; the item window says so and keeps the item.
#include "InventoryFixture.h"
#include "inventory/engine/Inventory_Module.h"
#include "inventory/frm_SYS_Setup_Items.h"
#include "platform/ui/Forms.h"

#include <functional>

namespace {

const QString kAreYouSure = QStringLiteral("Are you sure that you want delete current Item?");

// Works at two levels: the engine's delete is called directly for every reason, then the item
// window is driven to see that it passes the reason on.
class ItemDeleteTest : public InventoryTest {
protected:
    // Windows go before the company does, since they hold recordsets on its connection. Closing
    // may only schedule a window's deletion, so the deferred deletes are run before the base class
    // tears down.
    void TearDown() override
    {
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        InventoryTest::TearDown();
    }
    // Changes the stored figure without any movement or document, so stock is the only thing that
    // stands in the way of deletion. It is an UPDATE, so the item must already exist.
    void setOnHand(const QString& id, double qty)
    {
        db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = ? WHERE [INV ITEM Id] = ?"), {qty, id});
    }
    void addContent(const QString& parent, const QString& component)
    {
        db().exec(QStringLiteral("INSERT INTO [INV KIT Items] ([INV KIT Item ID], [INV KIT Sub Item ID], [INV KIT Qty]) VALUES (?, ?, 1)"),
                  {parent, component});
    }
    // The order tables are not among those the fixture makes, so they come from the company's own
    // schema. The header is left unposted, which is the state the refusal speaks of.
    void addOrderLine(const QString& item)
    {
        const qlonglong doc = db().insertReturning(
                                      QStringLiteral("INSERT INTO [AR Order] ([AR ORDER Ext Document #], [AR ORDER Posted YN]) "
                                                     "VALUES ('Q-1', 0) RETURNING [AR ORDER Document #]"))
                                  .toLongLong();
        db().exec(QStringLiteral(
                      "INSERT INTO [AR Order Detail] ([AR ORDERD Document #], [AR ORDERD Item ID], [AR ORDERD Qty]) VALUES (?, ?, 1)"),
                  {doc, item});
    }
    // Gives 1 while the item exists and 0 once it is gone. Pass the ID in the letters it was
    // stored with.
    qlonglong items(const QString& id) { return scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items] WHERE [INV ITEM Id] = ?"), {id}); }
};

// Gives each case an item of its own with a single obstacle, so the reason returned can only come
// from that obstacle and not from one checked earlier.
TEST_P(ItemDeleteTest, IsRefusedWhileSomethingStillNeedsTheItem)
{
    const QDate day(2024, 3, 15);
    // The function receives the ID because it is not known until the loop runs; it then puts the
    // one obstacle in place for that item.
    struct Case {
        const char* name;
        std::function<void(const QString& id)> make;
        QString why;
    };
    const QList<Case> cases = {
        {"stock on hand", [&](const QString& id) { setOnHand(id, 77); }, QStringLiteral("it still has 77 on hand")},
        {"stock below zero", [&](const QString& id) { setOnHand(id, -2.5); }, QStringLiteral("it still has -2.5 on hand")},
        {"a production's consumption",
         [&](const QString& id) { addMovement(QStringLiteral("P1"), QStringLiteral("Production"), day, id, -3, 1.5); },
         QStringLiteral("it has movements in the item history")},
        {"a posted invoice, its ID in other letters",
         [&](const QString& id) { addSaleLine(addSale(QStringLiteral("S1"), QStringLiteral("Invoice"), day), id.toLower(), 1, 2); },
         QStringLiteral("it has movements on posted sales documents")},
        {"a posted receiving",
         [&](const QString& id) { addPurchaseLine(addPurchase(QStringLiteral("R1"), QStringLiteral("Receiving"), day), id, 1, 1, 2); },
         QStringLiteral("it has movements on posted purchase documents")},
        {"a posted adjustment", [&](const QString& id) { addAdjustment(QStringLiteral("A1"), QStringLiteral("Increase"), day, id, 1, 2); },
         QStringLiteral("it has movements on posted inventory adjustments")},
        {"a posted production", [&](const QString& id) { addProduction(QStringLiteral("B1"), day, id, 1, 2); },
         QStringLiteral("it has movements on posted production documents")},
        {"a component of an assembly",
         [&](const QString& id) {
             // The assembly is made inside the case because the refusal names it. KIT has no stock
             // or documents, so it adds no other reason.
             addItem(QStringLiteral("KIT"), QStringLiteral("Kit"), QStringLiteral("Assembly"));
             addContent(QStringLiteral("KIT"), id);
         },
         QStringLiteral("it is a component of the assembly KIT")},
        {"an assembly with components",
         [&](const QString& id) {
             // The tested item is the parent here, and its type is still the default "Sales". The
             // refusal therefore follows from the component rows and not from the item's type.
             addItem(QStringLiteral("PART"), QStringLiteral("Part"));
             addContent(id, QStringLiteral("PART"));
         },
         QStringLiteral("it is an assembly with components")},
        {"an unposted invoice",
         [&](const QString& id) { addSaleLine(addSale(QStringLiteral("S2"), QStringLiteral("Invoice"), day, false), id, 1, 2); },
         QStringLiteral("it is on lines of unposted sales documents")},
        {"a quote", [&](const QString& id) { addOrderLine(id); }, QStringLiteral("it is on lines of unposted quotes or orders")},
        {"a purchase order",
         [&](const QString& id) {
             // Ordered 4 and received 0 on an unposted document: nothing has moved yet, but the
             // open line alone is enough to keep the item.
             addPurchaseLine(addPurchase(QStringLiteral("PO1"), QStringLiteral("Purchase Order"), day, false), id, 4, 0, 2);
         },
         QStringLiteral("it is on lines of unposted purchase documents")},
        {"an unposted adjustment",
         [&](const QString& id) { addAdjustment(QStringLiteral("A2"), QStringLiteral("Decrease"), day, id, 1, 2, false); },
         QStringLiteral("it is on lines of unposted inventory adjustments")},
        {"an unposted production", [&](const QString& id) { addProduction(QStringLiteral("B2"), day, id, 1, 2, false); },
         QStringLiteral("it is on lines of unposted production documents")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ID per case, from ITEM1 on, keeps the obstacles of earlier cases away from later
        // ones. They stay in the company, as nothing is cleared between cases.
        const QString id = QStringLiteral("ITEM%1").arg(++n);
        // The item has to be there before the obstacle, because setOnHand() updates its row and
        // would change nothing without it.
        addItem(id, QStringLiteral("In use"));
        c.make(id);
        // The result is the reason for a refusal, or nothing when the item was deleted.
        const std::optional<QString> refusal = Inventory_Module::DeleteItem(db(), id);
        // Needed before the text is read on the next line; an empty result there would be
        // undefined behaviour.
        ASSERT_TRUE(refusal.has_value());
        // Compared as standard strings so that a failure prints readable text. For the first case
        // the whole sentence is "This item cannot be deleted: it still has 77 on hand."
        EXPECT_EQ(refusal->toStdString(), ("This item cannot be deleted: " + c.why + QLatin1Char('.')).toStdString());
        EXPECT_EQ(items(id), 1);
    }
    // Nothing needs it: it goes, in any letters, and its price breaks stay.
    addItem(QStringLiteral("FREE"), QStringLiteral("Unused"));
    // The price break is there to show that it does not count as something that needs the item,
    // and that deletion leaves it alone.
    addBreak(QStringLiteral("FREE"), QStringLiteral("Each"), 1, 1, 1, true);
    EXPECT_EQ(Inventory_Module::DeleteItem(db(), QStringLiteral("free")), std::nullopt);
    EXPECT_EQ(items(QStringLiteral("FREE")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [INV Items Break] WHERE [INV BREAK ID] = 'FREE'")), 1);
}

// Four items give a deletion from the middle and one from the end, and leave a neighbour to move
// to in both cases.
TEST_P(ItemDeleteTest, TheItemWindowSaysWhyAndKeepsTheItem)
{
    for (const char* id : {"A", "B", "C", "D"}) {
        addItem(QString::fromLatin1(id), QStringLiteral("Item ") + QString::fromLatin1(id));
        addBreak(QString::fromLatin1(id), QStringLiteral("Each"), 1, 1, 1, true);
    }
    // Set before the window opens, so that the window reads 77 with the record.
    setOnHand(QStringLiteral("C"), 77);
    auto* w = Forms::get<frm_SYS_Setup_Items>();
    w->Show();
    // Delete, answering Yes; `refusal` is what the window then says, if anything.
    const auto deleteCurrent = [w](const QString& refusal = {}) {
        // A script for each deletion, so the messages expected of one cannot be used up by
        // another. A refused deletion has two, the question and then the reason; a successful one
        // has only the question.
        MessageScript script;
        script.expect(kAreYouSure, {}, Messages::Answer::Yes);
        if (!refusal.isEmpty())
            script.expect(refusal, QStringLiteral("Delete Error."), Messages::Icon::Critical, Messages::Buttons::Ok);
        w->cmdDelete_Click();
    };
    // From the last item, D, one step back leads to C, the one with stock. The ASSERT makes sure
    // of it, since the deletions below depend on the position.
    w->cmdLast_Click();
    w->cmdPrevious_Click();
    ASSERT_EQ(w->boxText(0), QStringLiteral("C"));
    deleteCurrent(QStringLiteral("This item cannot be deleted: it still has 77 on hand."));
    EXPECT_EQ(items(QStringLiteral("C")), 1);
    // After a refusal the window must stay on the same record with its values unchanged, the 77 on
    // hand among them.
    EXPECT_EQ(w->boxText(0), QStringLiteral("C"));
    EXPECT_EQ(w->boxText(12), QStringLiteral("77"));

    // An item nothing needs goes, and the window moves to the one before it.
    w->cmdPrevious_Click();
    // One step back from C is B, which has only a price break. After it goes, A is shown, and
    // three records are left: A, C and D.
    deleteCurrent();
    EXPECT_EQ(items(QStringLiteral("B")), 0);
    EXPECT_EQ(w->boxText(0), QStringLiteral("A"));
    EXPECT_EQ(w->adoPrimaryRS()->recordCount(), 3);
    // D is the end of the list, so there is no following record to move to; the window goes back
    // to C, which the earlier refusal kept.
    w->cmdLast_Click();
    deleteCurrent();
    EXPECT_EQ(items(QStringLiteral("D")), 0);
    EXPECT_EQ(w->boxText(0), QStringLiteral("C"));
}

TORVIK_ON_EVERY_BACKEND(ItemDeleteTest);

} // namespace

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-up contact and inventory lists: a read-only grid in key order, sorted by a heading click (the
// notes column by the one to its left), Refresh keeping the sort, money shown as money.
#include "SetupFixture.h"

#include "setup/frm_Menu_Contacts.h"
#include "setup/frm_Menu_Inventory.h"

#include <QHeaderView>
#include <QTableView>

namespace {

class PopupListsTest : public SetupFormTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since the checks below already use the database.
        SetupFormTest::SetUp();
        // The customer and item tables belong to their own windows; the lists need only these columns.
        if (!db().relationExists("AR Customer"))
            db().execDdl("CREATE TABLE [AR Customer] ([AR CUST Customer ID] VARCHAR(20) NOT NULL PRIMARY KEY, "
                         "[AR CUST Name] VARCHAR(50), [AR CUST Contact] VARCHAR(50), [AR CUST Phone] VARCHAR(30), "
                         "[AR CUST Phone Ext] VARCHAR(10), [AR CUST Sales YTD] BIGINT DEFAULT 0, [AR CUST Notes] TEXT)");
        if (!db().relationExists("INV Items"))
            db().execDdl("CREATE TABLE [INV Items] ([INV ITEM Id] VARCHAR(20) NOT NULL PRIMARY KEY, "
                         "[INV ITEM Description] VARCHAR(50), [INV ITEM Price] BIGINT DEFAULT 0, "
                         "[INV ITEM Qty On Hand] DOUBLE PRECISION, [INV ITEM Qty On Order] DOUBLE PRECISION, [INV ITEM Notes] TEXT)");
    }
    // The amount is bound as a Money value, not as a bare number, so the conversion for the BIGINT
    // column is left to the database layer.
    void addCustomer(const QString& id, const QString& name, const Money& sales)
    {
        db().exec("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Sales YTD], [AR CUST Notes]) "
                  "VALUES (?, ?, ?, 'a note')",
                  {id, name, QVariant::fromValue(sales)});
    }
    // Every item costs 3 and has the same description. Only the ID and the quantity on order
    // differ, so a sort by quantity cannot be mistaken for one by price.
    void addItem(const QString& id, double onOrder)
    {
        db().exec("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Price], [INV ITEM Qty On Order]) "
                  "VALUES (?, 'part', ?, ?)",
                  {id, QVariant::fromValue(Money::fromWhole(3)), onOrder});
    }
    // The grid's first column, top to bottom.
    static QStringList ids(PopupListForm* f)
    {
        QStringList out;
        QAbstractItemModel* m = f->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
    static void clickHeading(PopupListForm* f, int column)
    {
        QHeaderView* h = f->grid()->horizontalHeader();
        // Emitting the header's signal stands in for a mouse click, with no need to work out where
        // the heading lies on screen.
        emit h->sectionClicked(column);
    }
};

TEST_P(PopupListsTest, ContactsOpenInKeyOrderAndSortByAHeading)
{
    // The three rows give a different order for each column tried: C1, C2, C3 by key, C3, C1, C2
    // by sales and C3, C2, C1 by name.
    addCustomer("C3", "Able", Money::fromWhole(50));
    addCustomer("C1", "Cole", Money::fromWhole(900));
    addCustomer("C2", "Baker", Money::parse("1234.5").value());
    auto* f = open<frm_Menu_Contacts>();
    EXPECT_EQ(f->windowTitle(), "Pop-up Contact List");
    EXPECT_EQ(ids(f), (QStringList{"C1", "C2", "C3"}));
    EXPECT_EQ(status(f), "Record: 1 of 3");
    EXPECT_EQ(f->grid()->model()->headerData(5, Qt::Horizontal).toString(), "Sales YTD");
    EXPECT_EQ(f->grid()->model()->index(1, 5).data().toString(), "$1,234.50");
    EXPECT_EQ(usable(f), (QStringList{"cmdRefresh", "cmdClose", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"}));

    clickHeading(f, 6); // Notes: by the sales to its left
    // The amounts compare as numbers: 50, 900, 1234.50. Compared as the text shown, "$1,234.50"
    // would come first and put C2 on top.
    EXPECT_EQ(ids(f), (QStringList{"C3", "C1", "C2"}));
    EXPECT_EQ(status(f), "Record: 1 of 3");
    clickHeading(f, 1);
    EXPECT_EQ(ids(f), (QStringList{"C3", "C2", "C1"}));
    // "Aaron" comes first by name and "C0" first by key, so it is the other three, still C3, C2,
    // C1, that show the name sort was kept.
    addCustomer("C0", "Aaron", Money());
    click(f, "cmdRefresh");
    EXPECT_EQ(ids(f), (QStringList{"C0", "C3", "C2", "C1"}));
    clickHeading(f, 0);
    EXPECT_EQ(ids(f), (QStringList{"C0", "C1", "C2", "C3"}));
}

TEST_P(PopupListsTest, InventoryNotesSortByTheQuantityOnOrder)
{
    addItem("A", 5);
    addItem("B", 1);
    addItem("C", 3);
    auto* f = open<frm_Menu_Inventory>();
    EXPECT_EQ(f->windowTitle(), "Pop-up Inventory List");
    EXPECT_EQ(f->grid()->model()->index(0, 2).data().toString(), "$3.00");
    // Column 5 is the notes, which are empty here, so the order comes from the quantities on
    // order: 1, 3, 5.
    clickHeading(f, 5);
    EXPECT_EQ(ids(f), (QStringList{"B", "C", "A"}));
}

TEST_P(PopupListsTest, ArrowKeysInTheGridMoveOneRow)
{
    addItem("A", 5);
    addItem("B", 1);
    addItem("C", 3);
    auto* f = open<frm_Menu_Inventory>();
    UiDriver::press(f->grid(), Qt::Key_Down);
    EXPECT_EQ(status(f), "Record: 2 of 3");
    // The label counts from 1 and the grid from 0. Both must move together, whether by key or by
    // button.
    EXPECT_EQ(f->grid()->currentIndex().row(), 1);
    UiDriver::press(f->grid(), Qt::Key_End);
    EXPECT_EQ(status(f), "Record: 3 of 3");
    click(f, "cmdFirst");
    EXPECT_EQ(f->grid()->currentIndex().row(), 0);
}

TEST_P(PopupListsTest, AnEmptyTableGivesAnEmptyGridWithoutAMessage)
{
    // No message is scripted: unlike the editing windows for payment terms or item categories, an
    // empty list opens quietly.
    auto* f = open<frm_Menu_Contacts>();
    EXPECT_EQ(f->grid()->model()->rowCount(), 0);
    click(f, "cmdNext");
    click(f, "cmdRefresh");
    EXPECT_EQ(status(f), "Record: 0 of 0");
}

} // namespace

TORVIK_ON_EVERY_BACKEND(PopupListsTest);

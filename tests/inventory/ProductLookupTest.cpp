// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The product pick list: what each caller's current line receives by the caller's map, typed for a
// recordset grid and as text for any other grid; the production caller sees assemblies only.
#include "InventoryFixture.h"
#include "inventory/InventoryLines.h"
#include "lookups/frm_LookupProduct.h"
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"
#include "support/PickListDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// A document window as the pick list sees it: a form name and a line grid with one current row.
class Caller : public QWidget {
public:
    // The grid and the model are both children of this widget, so Qt frees them with it and tests
    // can put a Caller on the stack.
    Caller(const QString& name, int columns)
    {
        // The object name is how a lookup called with the widget alone can tell which form is
        // asking: the one-argument call in ProductionListsAssembliesOnly still gets the
        // assemblies-only list.
        setObjectName(name);
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("grdDataGrid"));
        model = new QStandardItemModel(1, columns, this);
        grid->setModel(model);
        // Must follow setModel, which gives the view a new selection model and so drops any
        // current index set before it. Row 0 is the line that receives the chosen product.
        grid->setCurrentIndex(model->index(0, 0));
    }
    // Reads the display text of row 0. A cell that was never written, or a column outside the
    // model, gives an invalid QVariant and so an empty string.
    QString cell(int c) const { return model->index(0, c).data().toString(); }
    QTableView* grid;
    QStandardItemModel* model;
};

// Both parts name column 2: the line start alone leaves "0" there, while an adjustment line
// expects the inventory account "1200". The item cells have to win over the line start.
ProductColumnMap adjustmentMap()
{
    return ProductColumnMap(ProductColumnMap::lineStart() + InventoryLines::adjustmentItemCells());
}

ProductColumnMap productionMap()
{
    return ProductColumnMap(ProductColumnMap::lineStart() + InventoryLines::productionItemCells());
}

} // namespace

// Every test starts with the same two items: W-1, a sales item with each price and cost filled in,
// and KIT, an assembly with little more than a last cost.
class ProductLookupTest : public InventoryTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the inserts below need its database and the items
        // table.
        InventoryTest::SetUp();
        // Amounts are stored in ten-thousandths, so 125000 is $12.50 and 12345000 is $1,234.50.
        // All the amounts differ, so a value taken from the wrong field shows up in the expected
        // text. The tax flag is NULL on purpose, to tell "no flag" from "no".
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Type], [INV ITEM Unit], "
                                 "[INV ITEM Standard Cost], [INV ITEM Price], [INV ITEM New Price], [INV ITEM Sales Account], "
                                 "[INV ITEM Inventory Account], [INV ITEM Qty On Hand], [INV ITEM Taxable YN], [INV ITEM Last Cost], "
                                 "[INV ITEM Average Cost]) VALUES ('W-1', 'Widget', 'Sales', 'Each', 125000, 199900, 12345000, '4000', "
                                 "'1200', 7.5, NULL, 40000, 35000)"));
        // With 90000 as its only amount, a $9.00 in a KIT line can come from nothing but the last
        // cost.
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Type], [INV ITEM Taxable YN], "
                                 "[INV ITEM Last Cost]) VALUES ('KIT', 'Kit', 'Assembly', 1, 90000)"));
    }
};

TEST_P(ProductLookupTest, EachCallerGetsItsOwnColumns)
{
    using S = ProductCell::Source;
    // The cells hold only the columns to check, keyed by grid column; a column left out of them is
    // not compared.
    struct Case {
        const char* caller;
        ProductColumnMap map;
        QMap<int, QString> cells;
    } cases[] = {
        {"frm_INV_Adjust", adjustmentMap(), {{0, "W-1"}, {1, "Widget"}, {2, "1200"}, {3, "7.5"}, {4, "0"}, {5, "$3.50"}, {6, "keep"}}},
        // A window's own map: a date, a fixed text, the prices and the sales account where it keeps them.
        {"frm_Other",
         ProductColumnMap(ProductColumnMap::lineStart())
             .add(4, S::Unit)
             .add(5, S::StandardCost)
             .add(6, S::Today)
             .add(7, S::Text, QStringLiteral("N/A"))
             .add(8, S::NewPrice)
             .add(9, S::SalesAccount)
             .add(10, S::Taxable),
         {{3, "keep"},
          {4, "Each"},
          {5, "$12.50"},
          {6, DisplayText::formatDate(QDate::currentDate())},
          {7, "N/A"},
          {8, "$1,234.50"},
          {9, "4000"},
          {10, "N/A"}}},
        {"frm_Unknown", ProductColumnMap(ProductColumnMap::lineStart()), {{0, "W-1"}, {2, "0"}, {3, "keep"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        // Eleven columns, because the widest map writes up to column 10.
        Caller caller(QString::fromLatin1(c.caller), 11);
        // Each cell starts as "keep", so a column the map does not name can be told from one that
        // was written with an empty value.
        for (int i = 0; i < 11; ++i)
            caller.model->setData(caller.model->index(0, i), QStringLiteral("keep"));
        // Registered before the lookup, since the lookup returns the choice itself and the
        // selection must happen while it runs. "W-" is enough to find W-1, as KIT does not start
        // with it.
        PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("W-")); });
        const auto choice = frm_LookupProduct::lookup(&caller, QString::fromLatin1(c.caller), c.map);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->standardCost, Money::fromUnits(125000));
        // The missing flag becomes false in the returned choice, though a text grid shows the same
        // flag as "N/A".
        EXPECT_FALSE(choice->taxable);
        for (auto it = c.cells.cbegin(); it != c.cells.cend(); ++it)
            EXPECT_EQ(caller.cell(it.key()), it.value()) << "column " << it.key();
    }
}

TEST_P(ProductLookupTest, AdjustmentTakesTheLastCostOnlyForAnIncrease)
{
    // W-1 has a last cost of 40000 ($4.00) and an average cost of 35000 ($3.50). Only the exact
    // word "Increase" selects the last cost; the lower-case spelling falls back to the average, so
    // the comparison is case-sensitive.
    for (const auto& [direction, cost] : {std::pair{"Increase", "$4.00"}, {"increase", "$3.50"}, {"Decrease", "$3.50"}}) {
        Caller caller(QStringLiteral("frm_INV_Adjust"), 7);
        auto* combo = new QComboBox(&caller);
        combo->setObjectName(QStringLiteral("cbfields(6)"));
        // The combo has no items, and setCurrentText on a combo that is not editable only selects
        // a matching item. Without this line the direction would stay empty.
        combo->setEditable(true);
        combo->setCurrentText(QString::fromLatin1(direction));
        PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("W-1")); });
        ASSERT_TRUE(frm_LookupProduct::lookup(&caller, caller.objectName(), adjustmentMap()));
        EXPECT_EQ(caller.cell(5), QString::fromLatin1(cost)) << direction;
    }
}

TEST_P(ProductLookupTest, ARecordsetGridReceivesTypedValues)
{
    MessageScript script; // the grid says nothing: a value it refuses fails here instead of waiting
    db().execDdl(
        QStringLiteral("CREATE TABLE [Test Lines] ([Line ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Item] VARCHAR(30), "
                       "[Description] VARCHAR(50), [Qty] DOUBLE PRECISION, [Units] VARCHAR(20), [Item Cost] BIGINT, "
                       "[Unit Price] BIGINT, [Discount] DOUBLE PRECISION, [Tax] SMALLINT, [Item Total] BIGINT, [Account] VARCHAR(20))"));
    // Only the item is set, so the other columns start as NULL and an untouched one can be
    // recognised later.
    db().exec(QStringLiteral("INSERT INTO [Test Lines] ([Item]) VALUES ('old')"));
    Recordset lines(db());
    lines.open(QStringLiteral("Test Lines"));
    QWidget caller;
    caller.setObjectName(QStringLiteral("frm_AR_Sales_Entry"));
    auto* grid = new QTableView(&caller);
    grid->setObjectName(QStringLiteral("grdDataGrid"));
    RecordsetModel model;
    QList<GridColumn> cols;
    // The order of this list fixes the grid columns the map refers to: 4 is Item Cost, 5 is Unit
    // Price, 7 is Tax and 8 is Item Total. Line ID is left out and takes no column number.
    for (const char* f : {"Item", "Description", "Qty", "Units", "Item Cost", "Unit Price", "Discount", "Tax", "Item Total", "Account"}) {
        GridColumn c;
        c.caption = QString::fromLatin1(f);
        c.field = c.caption;
        cols << c;
    }
    model.setColumns(cols);
    model.setRecordset(&lines);
    model.attach(grid);
    grid->setCurrentIndex(model.index(0, 0));

    // A caller may pass a map of its own.
    ProductColumnMap map(ProductColumnMap::lineStart());
    map.add(4, ProductCell::Source::StandardCost).add(7, ProductCell::Source::Taxable).add(8, ProductCell::Source::NewPrice);
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("KIT")); });
    ASSERT_TRUE(frm_LookupProduct::lookup(&caller, QStringLiteral("frm_AR_Sales_Entry"), map));
    // The query below reads the table, not the grid, so the edited row is written back first.
    lines.update();
    QSqlQuery q = db().query(QStringLiteral("SELECT [Item], [Qty], [Item Cost], [Tax], [Item Total], [Unit Price] FROM [Test Lines]"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("KIT"));
    EXPECT_EQ(q.value(1).toDouble(), 0.0);
    EXPECT_EQ(q.value(2).toLongLong(), 0);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toLongLong(), 0);
    EXPECT_TRUE(q.value(5).isNull()) << "a column the map does not name stays";

    // The same line is filled a second time, now with column 5 mapped, so W-1 has to replace what
    // KIT left behind.
    map.add(5, ProductCell::Source::Price);
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("W-1")); });
    ASSERT_TRUE(frm_LookupProduct::lookup(&caller, QStringLiteral("frm_AR_Sales_Entry"), map));
    lines.update();
    q = db().query(QStringLiteral("SELECT [Item Cost], [Unit Price], [Item Total], [Tax] FROM [Test Lines]"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 125000) << "money arrives exact";
    EXPECT_EQ(q.value(1).toLongLong(), 199900);
    EXPECT_EQ(q.value(2).toLongLong(), 12345000);
    // Tax held 1 from KIT, so NULL here shows that a missing flag is written over the old value
    // and not skipped.
    EXPECT_TRUE(q.value(3).isNull()) << "no tax flag stays none";
}

TEST_P(ProductLookupTest, ClosedWithoutAChoiceWritesNothing)
{
    Caller caller(QStringLiteral("frm_AR_Sales_Entry"), 10);
    PickListDriver::whenOpens([](PickList& list) { UiDriver::click(&list, QStringLiteral("CmdClose")); });
    EXPECT_FALSE(frm_LookupProduct::lookup(&caller));
    EXPECT_EQ(caller.cell(0), QString());
}

TEST_P(ProductLookupTest, ProductionListsAssembliesOnly)
{
    Caller caller(QStringLiteral("frm_INV_Production"), 6);
    PickListDriver::whenOpens([](PickList& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Product"));
        // A failed ASSERT leaves only this lambda, not the test around it; it guards the
        // recordCount call on the next line.
        ASSERT_TRUE(list.list());
        EXPECT_EQ(list.list()->recordCount(), 1);
        // W-1 exists but is no assembly, so a find that searched all items would report a match
        // here.
        UiDriver::typeInto(&list, QStringLiteral("txtFieldFind"), QStringLiteral("W"));
        EXPECT_EQ(list.matchCount(), 0) << "the find keeps to assemblies";
        PickListDriver::findAndSelect(list, QStringLiteral("K"));
    });
    ASSERT_TRUE(frm_LookupProduct::lookup(&caller, caller.objectName(), productionMap()));
    EXPECT_EQ(caller.cell(0), QStringLiteral("KIT"));
    EXPECT_EQ(caller.cell(2), QStringLiteral("0"));
    EXPECT_EQ(caller.cell(3), QStringLiteral("$9.00"));
    EXPECT_EQ(caller.cell(4), QStringLiteral("$0.00"));

    // Leaves no assembly at all, so the next lookup opens on an empty list.
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Type] = 'Sales'"));
    MessageScript script;
    // Set up before the lookup, which raises this message when it finds nothing to list.
    script.expect(QStringLiteral("No data to publish type 'Assembly'."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    PickListDriver::whenOpens([](PickList& list) {
        EXPECT_FALSE(UiDriver::child<QPushButton>(&list, QStringLiteral("CmdSelect"))->isEnabled());
        EXPECT_FALSE(UiDriver::child<QLineEdit>(&list, QStringLiteral("txtFieldFind"))->isEnabled());
    });
    EXPECT_FALSE(frm_LookupProduct::lookup(&caller));
}

TEST_P(ProductLookupTest, ListShowsTheTaxFlagInWords)
{
    Caller caller(QStringLiteral("frm_AR_Sales_Entry"), 10);
    PickListDriver::whenOpens([](PickList& list) {
        QTableView* grid = UiDriver::child<QTableView>(&list, QStringLiteral("grdDataGrid"));
        EXPECT_EQ(grid->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("TaxYN"));
        // KIT is expected in row 0 although it was inserted after W-1, so these rows depend on the
        // list's own sort order and not on insertion.
        EXPECT_EQ(grid->model()->index(0, 9).data().toString(), QStringLiteral("Yes")); // KIT
        EXPECT_EQ(grid->model()->index(1, 9).data().toString(), QStringLiteral("N/A")); // W-1
        EXPECT_EQ(grid->model()->index(1, 5).data().toString(), QStringLiteral("$1,234.50"));
    });
    // The result is ignored because the checks run inside the callback while the list is open.
    frm_LookupProduct::lookup(&caller);
}

// GoogleTest runs a TEST_P body only for the parameters a suite is instantiated with, so the tests
// above depend on this line, and their SQL has to work on each backend it supplies.
TORVIK_ON_EVERY_BACKEND(ProductLookupTest);

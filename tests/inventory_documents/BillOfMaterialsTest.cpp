// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InventoryDocumentsFixture.h"

namespace {

using Inventory_Module::KitRow;

// Checks how Inventory_Module turns nested bills of materials into the parts that one build of an
// assembly consumes. A case enters items and their contents, then compares the rows answered by
// FlattenAssembly for "A" with the expected ones. FlattenAssemblies is run on the same data and
// its stored rows, read back from [INV Kit Items 2], must agree with them except for items missing
// from the item list. The contents are entered in [INV KIT Items], a different table, so a change
// there shows in the stored rows after the next run.
class BillOfMaterialsTest : public InventoryDocumentsTest {
protected:
    struct Content {
        const char* parent;
        const char* component;
        double qty;
    };
    // The fields are filled by position in the table of cases, so their order must match the
    // braces there.
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> items; // id, type ("" for none)
        QList<Content> contents;
        QList<KitRow> expected; // of the assembly "A"
    };
};

// Stands in the sub-assembly column for parts that the assembly lists directly.
const QString kMain = QStringLiteral("Main");

TEST_P(BillOfMaterialsTest, FlattensToWhatOneBuildConsumes)
{
    // Quantities multiply on the way down and rows with the same sub-assembly and part are added
    // up: S listed as 1 and 2 with 5 P each gives 5 + 10 = 15. The assembly itself counts as the
    // first level, so in the deep case L5 is on the fifth, with 2 x 2 x 2 x 2 = 16, and L6 is not
    // reached. The same limit ends the cycle: 1 x 2 x 1 x 2 = 4 of A under B. A blank component
    // gives no row.
    const QList<Case> cases = {
        {"a plain part and a sub-assembly's part, multiplied",
         {{"A", "Assembly"}, {"P", "Stock"}, {"S", "Assembly"}, {"Q", "Stock"}},
         {{"A", "P", 3}, {"A", "S", 2}, {"S", "Q", 4}},
         {{"A", kMain, "P", 3}, {"A", "S", "Q", 8}}},
        {"a part listed twice is consumed twice",
         {{"A", "Assembly"}, {"P", "Stock"}},
         {{"A", "P", 1}, {"A", "P", 1}},
         {{"A", kMain, "P", 2}}},
        {"a part listed twice with other quantities",
         {{"A", "Assembly"}, {"P", "Stock"}},
         {{"A", "P", 1}, {"A", "P", 2}},
         {{"A", kMain, "P", 3}}},
        {"a part shared by two sub-assemblies",
         {{"A", "Assembly"}, {"S", "Assembly"}, {"T", "Assembly"}, {"P", "Stock"}},
         {{"A", "S", 2}, {"A", "T", 3}, {"S", "P", 1}, {"T", "P", 1}},
         {{"A", "S", "P", 2}, {"A", "T", "P", 3}}},
        {"a sub-assembly listed twice",
         {{"A", "Assembly"}, {"S", "Assembly"}, {"P", "Stock"}},
         {{"A", "S", 1}, {"A", "S", 2}, {"S", "P", 5}},
         {{"A", "S", "P", 15}}},
        {"six levels deep: the fifth level is taken whole",
         {{"A", "Assembly"}, {"L2", "Assembly"}, {"L3", "Assembly"}, {"L4", "Assembly"}, {"L5", "Assembly"}, {"L6", "Stock"}},
         {{"A", "L2", 2}, {"L2", "L3", 2}, {"L3", "L4", 2}, {"L4", "L5", 2}, {"L5", "L6", 2}},
         {{"A", "L4", "L5", 16}}},
        {"an empty type is a leaf", {{"A", "Assembly"}, {"X", ""}}, {{"A", "X", 1.5}}, {{"A", kMain, "X", 1.5}}},
        {"an item with contents that is not an assembly is taken whole",
         {{"A", "Assembly"}, {"K", "Stock"}, {"P", "Stock"}},
         {{"A", "K", 2}, {"K", "P", 3}},
         {{"A", kMain, "K", 2}}},
        {"an assembly without contents is taken whole", {{"A", "Assembly"}, {"E", "Assembly"}}, {{"A", "E", 4}}, {{"A", kMain, "E", 4}}},
        {"an item that is not in the list is kept for posting to refuse, not stored",
         {{"A", "Assembly"}, {"P", "Stock"}},
         {{"A", "Gone", 1}, {"A", "P", 1}, {"A", "", 1}},
         {{"A", kMain, "Gone", 1, false}, {"A", kMain, "P", 1}}},
        {"a cycle ends at the fifth level", {{"A", "Assembly"}, {"B", "Assembly"}}, {{"A", "B", 1}, {"B", "A", 2}}, {{"A", "B", "A", 4}}},
        {"IDs compare without case and come back as stored",
         {{"A", "Assembly"}, {"Bolt", "Stock"}},
         {{"a", "BOLT", 2}},
         {{"A", kMain, "Bolt", 2}}},
        {"an assembly without contents flattens to nothing", {{"A", "Assembly"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same IDs, so the one before is cleared first. The stored flattening
        // is not cleared here: its old rows have to go when FlattenAssemblies runs.
        db().exec(QStringLiteral("DELETE FROM [INV KIT Items]"));
        db().exec(QStringLiteral("DELETE FROM [INV Items]"));
        // An empty type in the table is entered as NULL.
        for (const auto& [id, type] : c.items)
            addItem(QString::fromLatin1(id), 0, {}, *type ? QVariant(QString::fromLatin1(type)) : QVariant());
        for (const Content& k : c.contents)
            addContent(QString::fromLatin1(k.parent), QString::fromLatin1(k.component), k.qty);
        EXPECT_EQ(Inventory_Module::FlattenAssembly(db(), QStringLiteral("A")), c.expected);

        // The stored flattening holds the same rows for the assembly, of listed items.
        QList<KitRow> listed;
        // FlattenAssembly keeps an unlisted item, marked as such, so that posting can refuse it;
        // the stored rows leave it out, so it is dropped from the expectation too.
        for (const KitRow& r : c.expected)
            if (r.listed)
                listed << r;
        Inventory_Module::FlattenAssemblies(db());
        QList<KitRow> stored;
        // The rows are read in line order because the lists are compared in order. The parent is
        // matched as 'A', so the case that enters it as "a" also shows that it is stored under the
        // item's own spelling.
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [INV KIT Item ID], [INV KIT SubAssem ID], [INV KIT Sub Item ID], [INV KIT Qty] "
                                      "FROM [INV Kit Items 2] WHERE [INV KIT Item ID] = 'A' ORDER BY [INV KIT Line ID]")))
            stored << KitRow{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble()};
        EXPECT_EQ(stored, listed);
    }
}

// Each assembly gives one stored row. After B's contents are deleted a second run must leave A's
// row alone: adding to the old rows would give 3, and replacing just the assemblies that still
// have contents would leave B's row behind, giving 2.
TEST_P(BillOfMaterialsTest, StoredFlatteningIsReplacedWhole)
{
    addItem(QStringLiteral("A"), 0, {}, QStringLiteral("Assembly"));
    addItem(QStringLiteral("B"), 0, {}, QStringLiteral("Assembly"));
    addItem(QStringLiteral("P"));
    addContent(QStringLiteral("A"), QStringLiteral("P"), 1);
    addContent(QStringLiteral("B"), QStringLiteral("P"), 2);
    Inventory_Module::FlattenAssemblies(db());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Kit Items 2]")), 2);
    db().exec(QStringLiteral("DELETE FROM [INV KIT Items] WHERE [INV KIT Item ID] = 'B'"));
    Inventory_Module::FlattenAssemblies(db());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Kit Items 2]")), 1);
}

TORVIK_ON_EVERY_BACKEND(BillOfMaterialsTest);

} // namespace

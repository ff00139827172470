// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An assembly's components: added through the item pick list with quantity 0, changed in the grid,
// removed after a question; a pick list closed without a choice adds nothing.
#include "InventoryFixture.h"
#include "inventory/frm_SYS_Setup_Items_Assemblies.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "support/PickListDriver.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QWindow>

class AssemblyTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        addItem(QStringLiteral("KIT"), QStringLiteral("Kit"), QStringLiteral("Assembly"));
        addItem(QStringLiteral("BOLT"), QStringLiteral("Bolt"));
        addItem(QStringLiteral("NUT"), QStringLiteral("Nut"));
    }
    void TearDown() override
    {
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        InventoryTest::TearDown();
    }
    qlonglong components() { return scalar(QStringLiteral("SELECT COUNT(*) FROM [INV KIT Items] WHERE [INV KIT Item ID] = 'KIT'")); }
};

TEST_P(AssemblyTest, ComponentsAreAddedThroughThePickListAndRemovedAfterAQuestion)
{
    auto* w = Forms::get<frm_SYS_Setup_Items_Assemblies>();
    w->OpenAssemblies(QStringLiteral("KIT"));
    Forms::showForm(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Assembly Contents"));
    EXPECT_EQ(w->adoPrimaryRS()->recordCount(), 0);

    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("BOLT")); });
    w->AddComponent();
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("bolt")); });
    w->AddComponent();
    EXPECT_EQ(components(), 2) << "the same component twice is two rows";
    // Closed without a choice: nothing is added.
    PickListDriver::whenOpens([](PickList& list) { UiDriver::click(&list, QStringLiteral("CmdClose")); });
    w->AddComponent();
    EXPECT_EQ(components(), 2);

    auto* grid = UiDriver::child<QTableView>(w, QStringLiteral("grdDataGrid"));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("BOLT"));
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("KIT"));

    // A changed quantity is written when its row is left.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(0, 2), QStringLiteral("2.5")));
    grid->setCurrentIndex(grid->model()->index(1, 2));
    EXPECT_EQ(text(QStringLiteral("SELECT [INV KIT Qty] FROM [INV KIT Items] ORDER BY [INV KIT Line ID]")), QStringLiteral("2.5"));

    {
        MessageScript script;
        script.expect(QStringLiteral("Attempting to delete the data. \rAre you sure?"), QStringLiteral("Deleting Confirmation"),
                      Messages::Answer::No);
        UiDriver::press(grid, Qt::Key_Delete);
    }
    EXPECT_EQ(components(), 2);
    {
        MessageScript script;
        script.expect(QStringLiteral("Attempting to delete the data. \rAre you sure?"), QStringLiteral("Deleting Confirmation"),
                      Messages::Answer::Yes);
        UiDriver::press(grid, Qt::Key_Delete);
    }
    EXPECT_EQ(components(), 1);

    // Prepared for another assembly, the window shows that one's components.
    w->OpenAssemblies(QStringLiteral("NUT"));
    EXPECT_EQ(w->adoPrimaryRS()->recordCount(), 0);
}

TORVIK_ON_EVERY_BACKEND(AssemblyTest);

// Alt+C closes the window, as the keys of every window's buttons do.
TEST_P(AssemblyTest, AltCClosesTheWindow)
{
    auto* w = Forms::get<frm_SYS_Setup_Items_Assemblies>();
    w->OpenAssemblies(QStringLiteral("KIT"));
    Forms::showForm(w);
    ASSERT_TRUE(UiDriver::showActive(w->window()));
    QPointer<QWidget> shown(w);
    // To the window, as the window system sends a key: the way shortcuts are found.
    QTest::keyClick(w->window()->windowHandle(), Qt::Key_C, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(!shown || !shown->isVisible());
}

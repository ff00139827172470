// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the program's windows stand on the screen: windows of their own belong to the main window and open
// over it, the top-level menus have access keys, read-only boxes look read-only.
#include "FakeForms.h"
#include "FrameFixture.h"
#include "support/UiDriver.h"

#include "companydata/ListPlaces.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/WindowPlacement.h"
#include "support/MenuPaths.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>

// Checks the look and ownership of the program's windows on live widgets: where forms are placed,
// which icon they carry, which access keys the menus offer and which colour read-only boxes take.
// The form tests open fake forms through Forms over the fixture's main window and then inspect
// parent, size and position. The menu tests walk the real menu bar and collect the keys in a set
// to find repeats. Forms opened by a test are closed, and their deferred deletions run, before the
// base fixture is torn down.
class WindowLookTest : public FrameFixture {
protected:
    void TearDown() override
    {
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        FrameFixture::TearDown();
    }
};

TEST_F(WindowLookTest, FormsAreChildWindowsListedInTheWindowMenuWithTheProgramsIcon)
{
    main().setGeometry(100, 80, 1000, 700);
    main().show();
    auto* record = Forms::show<RecordForm>();
    record->pendingEdit = false;
    auto* child = Forms::show<ChildForm>();
    child->pendingEdit = false;
    ASSERT_TRUE(Forms::subWindowOf(record));
    ASSERT_TRUE(Forms::subWindowOf(child));
    // The form itself is a plain child widget; the frame around it is what Forms::subWindowOf()
    // returns.
    EXPECT_FALSE(record->isWindow());

    // The Window menu lists both, the active one checked.
    QMenu* windowMenu = main().findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_TRUE(windowMenu);
    // The menu is never popped up here, so the signal is sent by hand to have the list filled
    // before it is read.
    emit windowMenu->aboutToShow();
    QStringList listed;
    for (QAction* a : windowMenu->actions())
        if (a->text().contains(QLatin1String("frm_Fake")))
            listed << a->text();
    // The form shown last comes first: frm_Fake3 is entry 1, though it was opened after frm_Fake1.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("&1 frm_Fake3"), QStringLiteral("&2 frm_Fake1")}));

    // The program's own icon, not the toolkit's, on the main window and every window it opens.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // QIcon has no comparison operator; equal cache keys mean that both hold the same icon data.
    EXPECT_EQ(main().windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_EQ(Forms::subWindowOf(record)->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(WindowLookTest, AModalWindowOpensOverTheMainWindow)
{
    main().setGeometry(100, 80, 1000, 700);
    main().show();
    auto* form = Forms::getModal<RecordForm>();
    form->pendingEdit = false;
    form->resize(400, 300);
    Forms::showModal(form);
    EXPECT_EQ(form->parentWidget(), &main());
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->size(), QSize(400, 300));
    // The distance is the sum of the horizontal and vertical offsets, so being 2 pixels off each
    // way still passes. This leaves room for rounding when centring.
    EXPECT_LE((form->frameGeometry().center() - main().frameGeometry().center()).manhattanLength(), 4);
}

TEST_F(WindowLookTest, WithoutAMainWindowAWindowStaysOnItsOwn)
{
    QWidget lone;
    WindowPlacement::keepOver(&lone);
    EXPECT_EQ(lone.parentWidget(), nullptr);
}

TEST_F(WindowLookTest, EveryTopLevelMenuHasItsOwnAccessKey)
{
    QSet<QKeySequence> keys;
    for (QAction* a : main().menuBar()->actions()) {
        // mnemonic() turns the ampersand in a caption into its shortcut, so "&File" gives Alt+F. A
        // caption without one gives an empty sequence.
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        EXPECT_FALSE(key.isEmpty()) << a->objectName().toStdString();
        EXPECT_FALSE(keys.contains(key)) << a->objectName().toStdString() << " repeats " << key.toString().toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(QKeySequence::mnemonic(main().menuEntry("mnuFile")->text()), QKeySequence(Qt::ALT | Qt::Key_F));
}

// An empty list names the window where its entries are made by its place in the menus: that place is there.
TEST_F(WindowLookTest, EveryPlaceAnEmptyListNamesIsAMenuEntry)
{
    const QStringList paths = menuItemPaths().values();
    for (const ListPlaces::Place& place : ListPlaces::all())
        EXPECT_TRUE(paths.contains(place.menuPath)) << place.menuPath.toStdString();
}

TEST_F(WindowLookTest, EveryMenuEntryHasAnAccessKeyOfItsOwnWithinItsMenu)
{
    int menus = 0;
    // findChildren() goes down through submenus too. Each menu gets a fresh set, so the same
    // letter may serve in two different menus.
    for (QMenu* menu : main().menuBar()->findChildren<QMenu*>()) {
        ++menus;
        QSet<QKeySequence> keys;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->text().isEmpty())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(key.isEmpty()) << menu->objectName().toStdString() << ": " << a->text().toStdString();
            EXPECT_FALSE(keys.contains(key)) << menu->objectName().toStdString() << ": " << a->text().toStdString() << " repeats";
            keys.insert(key);
        }
    }
    // Guards against passing on nothing: with no menus found, the loop above would check no entry.
    EXPECT_GE(menus, 11);
    // The captions are the system's own: only the ampersand is added.
    EXPECT_EQ(main().menuEntry("mnuCloseAll")->text().remove(QLatin1Char('&')), "Close All");
}

TEST_F(WindowLookTest, ReadOnlyBoxesAreDrawnOnTheWindowColour)
{
    ReadOnlyLook::install();
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* text = new QPlainTextEdit(&window);
    window.show();
    const QColor editable = line->palette().color(QPalette::Base);
    const QColor windowColour = window.palette().color(QPalette::Window);
    // With equal colours, the comparisons below would hold even if no box ever changed.
    ASSERT_NE(editable, windowColour);
    // Going to read-only, back, and again shows that the editable colour is restored and that the
    // change works more than once.
    for (bool readOnly : {true, false, true}) {
        line->setReadOnly(readOnly);
        text->setReadOnly(readOnly);
        EXPECT_EQ(line->palette().color(QPalette::Base), readOnly ? windowColour : editable) << readOnly;
        EXPECT_EQ(text->palette().color(QPalette::Base), readOnly ? windowColour : editable) << readOnly;
    }
    auto* born = new QLineEdit(&window);
    // Set before the box is first shown, so the look must not depend on a change made while it is
    // visible.
    born->setReadOnly(true);
    born->show();
    EXPECT_EQ(born->palette().color(QPalette::Base), windowColour);
}

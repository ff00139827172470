// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement in the settings, in twips (15 per pixel).
#include "FrameFixture.h"
#include "frame/MainPlacement.h"

#include <QGuiApplication>
#include <QScreen>

// Checks how the main window's position and size pass through the settings: a test seeds text in
// twips or lets a window save its own, a new Main_Menu reads it in its constructor, and the result
// is compared in pixels. Closing a window is what writes the values back, so the tests that expect
// a save close the window before reading the strings. Maximizing is a separate matter: it takes
// showPlaced() on a constructed window, and the event queue must run before the window state can
// be checked. The windows of one test share the same QSettings, which is how a second window sees
// what the first one left.
class PlacementTest : public FrameFixture {
protected:
    static void store(const char* left, const char* top, const char* width, const char* height)
    {
        // The values go in as text, so a case can also hold an entry that is no number, such as
        // "7500x".
        QSettings s;
        s.beginGroup("Settings");
        s.setValue("MainLeft", left);
        s.setValue("MainTop", top);
        s.setValue("MainWidth", width);
        s.setValue("MainHeight", height);
    }
    static QStringList stored()
    {
        QSettings s;
        s.beginGroup("Settings");
        return {s.value("MainLeft").toString(), s.value("MainTop").toString(), s.value("MainWidth").toString(),
                s.value("MainHeight").toString()};
    }
    // For a window, x() and y() count the frame while width() and height() do not. That matches
    // what move() and resize() take, so the tests can compare with the numbers they passed there.
    static QRect placed(Main_Menu& m) { return QRect(m.x(), m.y(), m.width(), m.height()); }
};

TEST_F(PlacementTest, ReadsTwipsAndFallsBackPerValue)
{
    struct Case {
        const char* name;
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        QRect expected;
    };
    // Expected rectangles are the twips divided by 15: left 1500 gives 100, top 3000 gives 200,
    // width 9000 gives 600 and height 7500 gives 500. Each bad value falls back alone: with left
    // "abc" the left becomes 67, while the valid top still gives 200.
    const Case cases[] = {
        {"first run: most of the screen", nullptr, nullptr, nullptr, nullptr,
         MainPlacement::firstStart(QGuiApplication::primaryScreen()->availableGeometry())},
        {"stored values", "1500", "3000", "9000", "7500", QRect(100, 200, 600, 500)},
        {"a value that is no number takes its default", "abc", "3000", "", "7500x", QRect(67, 200, 433, 433)},
        {"a number with a fraction is a number", "1500.4", "3000", "9000", "7500", QRect(100, 200, 600, 500)},
        {"no size at all is no window", "1500", "3000", "0", "-150", QRect(100, 200, 433, 433)},
    };
    for (const Case& c : cases) {
        // Without this the entries of the case before would still be there. The first case stores
        // nothing at all, so its window must find empty settings.
        QSettings().clear();
        if (c.left)
            store(c.left, c.top, c.width, c.height);
        Main_Menu m;
        EXPECT_EQ(placed(m), c.expected) << c.name;
    }
}

TEST_F(PlacementTest, TheFirstStartTakesMostOfTheScreenCentred)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect r = MainPlacement::firstStart(screen);
    EXPECT_GE(r.width(), 1400);
    EXPECT_GE(r.height(), 850);
    EXPECT_TRUE(screen.contains(r));
    // QRect::center() rounds down: for 1600 by 1000 it is (799, 499). Equal margins on both sides
    // give the same point.
    EXPECT_EQ(r.center(), screen.center());
    // A screen that does not begin at zero shows that its origin is added: the centre must be
    // (2559, 399), not that of a screen at (0, 0).
    EXPECT_EQ(MainPlacement::firstStart(QRect(1920, 0, 1280, 800)).center(), QRect(1920, 0, 1280, 800).center());
}

// The first start fills the screen, whatever its size; later starts come back as the user left the
// window, maximized or placed.
TEST_F(PlacementTest, TheFirstStartIsMaximizedAndLaterStartsAsTheWindowWasLeft)
{
    QSettings().clear();
    EXPECT_TRUE(MainPlacement::startsMaximized());
    {
        Main_Menu first;
        MainPlacement::showPlaced(first);
        QCoreApplication::processEvents();
        EXPECT_TRUE(first.isMaximized());
        // Made normal, it takes most of the screen.
        first.showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(first.size(), MainPlacement::firstStart(QGuiApplication::primaryScreen()->availableGeometry()).size());
        first.move(100, 120);
        first.resize(640, 480);
        EXPECT_TRUE(first.close());
    }
    // The pixels set above times 15: 100, 120, 640 and 480 become 1500, 1800, 9600 and 7200.
    EXPECT_EQ(stored(), (QStringList{"1500", "1800", "9600", "7200"}));
    EXPECT_FALSE(MainPlacement::startsMaximized());
    Main_Menu second;
    MainPlacement::showPlaced(second);
    QCoreApplication::processEvents();
    EXPECT_FALSE(second.isMaximized());
    EXPECT_EQ(placed(second), QRect(100, 120, 640, 480));
    // A stored placement of an older version has no word on maximizing: a normal window.
    store("1500", "3000", "9000", "7500");
    // store() writes only the four numbers, so the entry on maximizing has to be removed by hand.
    QSettings().remove(QStringLiteral("Settings/MainMaximized"));
    EXPECT_FALSE(MainPlacement::startsMaximized());
}

TEST_F(PlacementTest, ClosingSavesTheNormalPlacement)
{
    main().show();
    main().move(100, 120);
    main().resize(640, 480);
    EXPECT_TRUE(main().close());
    EXPECT_EQ(stored(), (QStringList{"1500", "1800", "9600", "7200"}));

    Main_Menu next;
    EXPECT_EQ(placed(next), QRect(100, 120, 640, 480));
}

TEST_F(PlacementTest, ClosingWhileMinimizedSavesNothing)
{
    store("1500", "1800", "9600", "7200");
    main().show();
    // Had this move been saved, left and top would read 4500, so the unchanged strings below show
    // that nothing was written.
    main().move(300, 300);
    main().setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(main().isMinimized());
    EXPECT_TRUE(main().close());
    EXPECT_EQ(stored(), (QStringList{"1500", "1800", "9600", "7200"}));
}

TEST_F(PlacementTest, ClosingWhileMaximizedKeepsTheNormalPlacementAndStartsMaximizedNextTime)
{
    store("1500", "1800", "9600", "7200");
    main().show();
    main().showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main().isMaximized());
    // Taken before closing, as the window's own account of where it stands when not maximized; the
    // saved strings must be these numbers times 15.
    const QRect normal = main().normalGeometry();
    EXPECT_TRUE(main().close());
    EXPECT_EQ(stored(), (QStringList{QString::number(normal.x() * 15), QString::number(normal.y() * 15),
                                     QString::number(normal.width() * 15), QString::number(normal.height() * 15)}));
    EXPECT_TRUE(MainPlacement::startsMaximized());

    Main_Menu next;
    MainPlacement::showPlaced(next);
    QCoreApplication::processEvents();
    EXPECT_TRUE(next.isMaximized());
    next.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(next.size(), normal.size());
}

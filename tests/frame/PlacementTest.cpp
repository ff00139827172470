// The main window's placement in the settings, in twips (15 per pixel).
#include "FrameFixture.h"
#include "frame/MainPlacement.h"

#include <QGuiApplication>
#include <QScreen>

class PlacementTest : public FrameFixture {
protected:
    static void store(const char* left, const char* top, const char* width, const char* height)
    {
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
    const Case cases[] = {
        {"first run: most of the screen", nullptr, nullptr, nullptr, nullptr,
         MainPlacement::firstStart(QGuiApplication::primaryScreen()->availableGeometry())},
        {"stored values", "1500", "3000", "9000", "7500", QRect(100, 200, 600, 500)},
        {"a value that is no number takes its default", "abc", "3000", "", "7500x", QRect(67, 200, 433, 433)},
        {"a number with a fraction is a number", "1500.4", "3000", "9000", "7500", QRect(100, 200, 600, 500)},
        {"no size at all is no window", "1500", "3000", "0", "-150", QRect(100, 200, 433, 433)},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(r.center(), screen.center());
    EXPECT_EQ(MainPlacement::firstStart(QRect(1920, 0, 1280, 800)).center(), QRect(1920, 0, 1280, 800).center());

    // A laptop's screen is filled: most of it, less a frame and a panel, leaves a document window
    // too little room for its lines.
    EXPECT_FALSE(MainPlacement::firstStartMaximized(screen));
    EXPECT_TRUE(MainPlacement::firstStartMaximized(QRect(0, 27, 1280, 773)));
    EXPECT_TRUE(MainPlacement::firstStartMaximized(QRect(0, 0, 1366, 768)));
    QSettings().clear();
    EXPECT_EQ(MainPlacement::startsMaximized(),
              MainPlacement::firstStartMaximized(QGuiApplication::primaryScreen()->availableGeometry()));
    // Once a placement is stored it is the one used, on any screen.
    store("1500", "3000", "9000", "7500");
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
    main().move(300, 300);
    main().setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(main().isMinimized());
    EXPECT_TRUE(main().close());
    EXPECT_EQ(stored(), (QStringList{"1500", "1800", "9600", "7200"}));
}

TEST_F(PlacementTest, ClosingWhileMaximizedSavesTheMaximizedSizeForANormalWindowNextTime)
{
    main().show();
    main().showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main().isMaximized());
    const QRect maximized = placed(main());
    EXPECT_TRUE(main().close());
    EXPECT_EQ(stored(), (QStringList{QString::number(maximized.x() * 15), QString::number(maximized.y() * 15),
                                     QString::number(maximized.width() * 15), QString::number(maximized.height() * 15)}));

    Main_Menu next;
    EXPECT_FALSE(next.isMaximized());
    EXPECT_EQ(next.size(), maximized.size());
}

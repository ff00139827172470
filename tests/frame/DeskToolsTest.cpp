// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The about box, the screen resolution window, the help commands and the support browser.
#include "FrameFixture.h"
#include "TorvikVersion.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include "frame/FrameGlobals.h"
#include "frame/Main_About.h"
#include "frame/Main_Browser.h"
#include "frame/frmResolutionInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

// Checks the small windows and commands around the main window, mostly by triggering its menu
// entries and tool buttons and then looking for the window as a child of main(). What a window
// should find is prepared first, as a stored setting or as a file under the resource path. Message
// boxes are announced to a MessageScript before the step that raises them. Windows closed by a
// test may still exist until the deferred deletes are processed, so checks that one is gone
// usually come after that.
class DeskToolsTest : public FrameFixture {
protected:
    // Stores the value under the "Settings" group, so "SysInfoPath" ends up as
    // "Settings/SysInfoPath". Callers do this before they build the window under test.
    static void setSetting(const char* key, const QString& value)
    {
        QSettings s;
        s.beginGroup("Settings");
        s.setValue(key, value);
    }
    void writeFile(const QString& path, const QByteArray& content)
    {
        // Opening a file for writing does not create its folders, so they are made first. The file
        // is closed when f goes out of scope, so its content is complete once the helper returns.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(DeskToolsTest, AboutBoxShowsItsTexts)
{
    Main_About about;
    EXPECT_TRUE(about.windowTitle().isEmpty());
    const QMap<QString, QString> texts = {
        {"Label1(1)", "Torvik"},
        {"Label1(4)", QStringLiteral("Version ") + QLatin1String(kTorvikVersion)},
        {"Label1(3)", "Free software under the GNU General Public License, version 3 or later."},
        {"Label1(2)", "It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law."},
        {"Label1(0)", QStringLiteral("Qt %1 SQL data access").arg(QLatin1String(qVersion()))},
        {"Label1(6)", "Company database: SQLite or PostgreSQL (no company open)"},
        {"cmdOK", "OK"},
        {"cmdSysInfo", "&System Info..."},
    };
    // Each text is looked up by its label's object name, which is printed on a mismatch because
    // the loop gives every failure the same line.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        EXPECT_EQ(UiDriver::textOf(&about, it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(about.findChild<QLabel*>("picLogo"));
}

TEST_F(DeskToolsTest, SystemInfoStartsTheProgramOfTheSettingOrSaysItIsUnavailable)
{
    struct Case {
        const char* name;
        // Empty means the key is not stored at all, as opposed to a stored empty string; both must
        // end in the message.
        std::optional<QString> setting;
        bool unavailable;
    };
    // The setting is a program with arguments, not a shell line. The quotes keep "exit 0" together
    // as one argument, while in the last case the program looked for is "true;", semicolon
    // included, which cannot be started.
    const Case cases[] = {
        {"no setting", std::nullopt, true},
        {"an empty setting", QString(), true},
        {"a program that does not start", QStringLiteral("/nonexistent/msinfo --all"), true},
        {"a program with arguments, no shell", QStringLiteral("/bin/sh -c \"exit 0\""), false},
        {"shell syntax is no command", QStringLiteral("true; rm -rf /tmp/x"), true},
    };
    for (const Case& c : cases) {
        // Removes the value of the case before, without which "no setting" would depend on the
        // order of the cases.
        QSettings().clear();
        if (c.setting)
            setSetting("SysInfoPath", *c.setting);
        Main_About about;
        about.show();
        MessageScript script;
        if (c.unavailable)
            script.expect("System Information Is Unavailable At This Time", "", Messages::Icon::None, Messages::Buttons::Ok);
        UiDriver::click(&about, "cmdSysInfo");
        script.verify();
        // Also proves the silent case: a program that starts must bring up no message.
        EXPECT_EQ(script.shown().size(), c.unavailable ? 1 : 0) << c.name;
    }
}

TEST_F(DeskToolsTest, AboutIsModalAndOkClosesIt)
{
    main().show();
    // The trigger below blocks in the modal box's own event loop, so the click has to be queued
    // beforehand; the timer fires once that loop runs.
    QTimer::singleShot(0, [] {
        auto* about = qobject_cast<Main_About*>(QApplication::activeModalWidget());
        ASSERT_TRUE(about);
        UiDriver::click(about, "cmdOK");
    });
    main().menuEntry("mnuHelpAbout")->trigger(); // returns when the box is closed
    // No deferred deletes are processed here, so the box must already be destroyed when the
    // command returns.
    EXPECT_FALSE(main().findChild<Main_About*>());
}

TEST_F(DeskToolsTest, ScreenResolutionTexts)
{
    struct Case {
        int bits;
        int rate;
        const char* colors;
        const char* refresh;
    };
    // Rates 0 and 1 both stand for the hardware's default, and larger ones are the user's choice.
    // A depth without a colour name, such as 15, keeps the two blanks after "pixel" and adds
    // nothing.
    const Case cases[] = {
        {4, 0, "4 bits per pixel  (16 Color)", "0 hz  (Hardware default)"},
        {8, 1, "8 bits per pixel  (256 Color)", "1 hz  (Hardware default)"},
        {16, 60, "16 bits per pixel  (High Color)", "60 hz  (User-selected)"},
        {24, 75, "24 bits per pixel  (True Color)", "75 hz  (User-selected)"},
        {32, 60, "32 bits per pixel  (True Color)", "60 hz  (User-selected)"},
        {15, 60, "15 bits per pixel  ", "60 hz  (User-selected)"},
    };
    frmResolutionInfo info;
    EXPECT_EQ(info.windowTitle(), "Screen Resolution");
    // One window is filled again for each case, so Fill has to replace all four texts and leave
    // nothing of the previous case.
    for (const Case& c : cases) {
        info.Fill(1024, 768, c.bits, c.rate);
        EXPECT_EQ(info.valueText(0), "1024 pixels");
        EXPECT_EQ(info.valueText(1), "768 pixels");
        EXPECT_EQ(info.valueText(2).toStdString(), c.colors);
        EXPECT_EQ(info.valueText(3).toStdString(), c.refresh);
    }
}

TEST_F(DeskToolsTest, ScreenButtonShowsTheRealScreen)
{
    main().toolButton("Screen")->trigger();
    auto* info = main().findChild<frmResolutionInfo*>();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isVisible());
    const QScreen* screen = main().screen();
    // Qt reports the size in logical pixels, and the window shows physical ones: a width of 1280
    // at a ratio of 1.5 reads "1920 pixels".
    EXPECT_EQ(info->valueText(0), QString("%1 pixels").arg(int(screen->size().width() * screen->devicePixelRatio())));
    UiDriver::click(info, "cmdClose");
    // Closing only schedules the deletion, so it is carried out before the window is looked for.
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(main().findChild<frmResolutionInfo*>());
}

// Stands in for the desktop's browser and records the addresses it is given. QDesktopServices
// calls the slot by its name through the meta-object, hence Q_OBJECT and the moc file included at
// the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(DeskToolsTest, HelpOpensTheProgramsHelpFile)
{
    main();
    {
        // The help file has not been written yet, so Contents has to name the full path it looked
        // for.
        MessageScript script;
        script.expect("The help file " + QDir::toNativeSeparators(resourcePath("help/Torvik.htm")) + " was not found.", "");
        main().menuEntry("mnuHelpContents")->trigger();
    }
    EXPECT_EQ(gHelpFile, resourcePath("help/Torvik.htm"));

    writeFile(resourcePath("help/Torvik.htm"), "<html><title>Help</title></html>");
    UrlCatcher catcher;
    // From here on, file addresses opened through QDesktopServices go to the catcher rather than
    // to a desktop program.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    main().menuEntry("mnuHelpSearchForHelpOn")->trigger();
    main().menuEntry("mnuHelpContents")->trigger();
    // F1, wherever the focus is in the main window.
    ASSERT_TRUE(UiDriver::showActive(&main()));
    // With no focused widget the key goes to the main window itself, as a null target cannot take
    // it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main(), Qt::Key_F1);
    // The handler is global to the process. The next test relies on none being registered.
    QDesktopServices::unsetUrlHandler("file");
    // One address for each of the two menu entries and one for F1.
    EXPECT_EQ(catcher.opened,
              (QList<QUrl>{QUrl::fromLocalFile(resourcePath("help/Torvik.htm")), QUrl::fromLocalFile(resourcePath("help/Torvik.htm")),
                           QUrl::fromLocalFile(resourcePath("help/Torvik.htm"))}));
}

// No desktop program takes the help file (none here offscreen): On-Line Support's browser shows it.
TEST_F(DeskToolsTest, HelpWithoutADesktopBrowserShowsInTheProgramsOwn)
{
    main();
    writeFile(resourcePath("help/Torvik.htm"), "<html><title>Help</title></html>");
    MessageScript script; // nothing is said
    main().menuEntry("mnuHelpContents")->trigger();
    auto* browser = main().findChild<Main_Browser*>();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->browser()->url(), QUrl::fromLocalFile(resourcePath("help/Torvik.htm")));
    EXPECT_TRUE(script.shown().isEmpty());
    browser->close();
}

TEST_F(DeskToolsTest, SupportBrowserWithoutAnAddressLoadsNothing)
{
    main().menuEntry("mnuBrowserDocs")->trigger();
    auto* browser = main().findChild<Main_Browser*>();
    ASSERT_TRUE(browser);
    // The main window owns it as a child object, yet it is a top-level window of its own.
    EXPECT_TRUE(browser->isWindow());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->browser()->url().isEmpty());
    EXPECT_EQ(browser->addressBox()->count(), 0);
    EXPECT_FALSE(browser->button("Back")->isEnabled());
    EXPECT_FALSE(browser->button("Forward")->isEnabled());

    // Shown again, it is the same window.
    main().menuEntry("mnuBrowserDocs")->trigger();
    EXPECT_EQ(main().findChildren<Main_Browser*>().size(), 1);
    browser->close();
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(main().findChild<Main_Browser*>());
}

TEST_F(DeskToolsTest, SupportBrowserKeepsEachVisitedAddressOnceNewestFirst)
{
    writeFile(resourcePath("a.html"), "<html><head><title>Page A</title></head><body>a</body></html>");
    writeFile(resourcePath("b.html"), "<html><head><title>Page B</title></head><body>b</body></html>");
    const QString a = QUrl::fromLocalFile(resourcePath("a.html")).toString();
    const QString b = QUrl::fromLocalFile(resourcePath("b.html")).toString();
    // Stored before the browser is built, so that showing it loads page A without any typing.
    setSetting("SupportAddress", a);

    auto browser = std::make_unique<Main_Browser>();
    // Connected before show(), so the end of the first load cannot be missed. Each wait() below
    // needs one further loadFinished; the 30 seconds are a ceiling, not a delay.
    QSignalSpy loaded(browser->browser(), &QWebEngineView::loadFinished);
    auto items = [&] {
        QStringList out;
        for (int i = 0; i < browser->addressBox()->count(); ++i)
            out << browser->addressBox()->itemText(i);
        return out;
    };
    browser->show();
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(browser->windowTitle(), "Page A");
    EXPECT_EQ(items(), QStringList{a});
    EXPECT_FALSE(browser->button("Back")->isEnabled());

    // Typing an address and pressing Enter goes there.
    UiDriver::typeInto(browser->addressBox(), b, UiDriver::Typing::Replace);
    UiDriver::press(browser->addressBox()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(browser->windowTitle(), "Page B");
    EXPECT_EQ(items(), (QStringList{b, a}));
    // The Back action may be enabled a little after loadFinished, so its change is awaited unless
    // it is enabled already. QAction::changed is emitted for other properties too, which is why
    // the state is checked once more below.
    EXPECT_TRUE(browser->button("Back")->isEnabled() || UiDriver::waitForSignal(browser->button("Back"), &QAction::changed));
    EXPECT_TRUE(browser->button("Back")->isEnabled());

    // Back returns to A, which moves to the top instead of being listed twice.
    browser->tbToolBar_ButtonClick("Back");
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(browser->windowTitle(), "Page A");
    EXPECT_EQ(items(), (QStringList{a, b}));

    // Enter as the keyboard sends it, to the address box that has the focus, goes to an address not
    // listed yet too.
    writeFile(resourcePath("c.html"), "<html><head><title>Page C</title></head><body>c</body></html>");
    const QString c = QUrl::fromLocalFile(resourcePath("c.html")).toString();
    // Keyboard focus exists only in an active window, and without it focusWidget() would not
    // return the address box.
    ASSERT_TRUE(UiDriver::showActive(browser.get()));
    UiDriver::typeInto(browser->addressBox(), c, UiDriver::Typing::Replace);
    // The focus is on the combo box, not on its line edit. Enter therefore takes another way in
    // than for page B, where it was sent straight to the line edit.
    ASSERT_EQ(QApplication::focusWidget(), browser->addressBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(browser->windowTitle(), "Page C");
    // B stays listed although going from A to a new page drops it from the browser's forward
    // history: the list keeps visited addresses, not the history.
    EXPECT_EQ(items(), (QStringList{c, a, b}));
}

#include "DeskToolsTest.moc"

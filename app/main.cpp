#include "MenuTable.h"
#include "frame/Main_Access.h"
#include "platform/db/LocalTimeZone.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char* argv[])
{
    LocalTimeZone::settle();
    // The web views refuse to start as root unless their sandbox is off before the first one exists.
    if (geteuid() == 0) {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    }
    // Report pages reach the screen through Qt Quick. Drawn through OpenGL, a page stays black or white
    // on displays whose visuals OpenGL cannot draw into (a 16-bit X server, some remote desktops) until
    // something else repaints it; a report page is still text, which software draws as well everywhere.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Torvik"));
    QApplication::setApplicationName(QStringLiteral("Torvik"));

    MenuTable::Install();
    return Main_Access::Main();
}

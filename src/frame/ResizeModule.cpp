/*
 * Keeps the screen size and the scale factors derived from it in globals. RecordScreen() has to
 * run before ResizeForm(), which otherwise works from the 1024 x 768 starting values.
 */
#include "frame/ResizeModule.h"

#include <QGuiApplication>
#include <QScreen>

float gScreenWidth = 1024;
float gScreenHeight = 768;
float gScaleX = 1;
float gScaleY = 1;
float gFontScale = 2.0f / 1.7f;
float gScaledFontSize = 0;
QString gSmallFontName = QStringLiteral("MS Sans Serif");
QString gLargeFontName = QStringLiteral("MS Sans Serif");

namespace ResizeModule {

void RecordScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        gScreenWidth = float(size.width());
        gScreenHeight = float(size.height());
    }
}

void ResizeForm(QWidget*)
{
    gSmallFontName = QStringLiteral("Ms Serif");
    gLargeFontName = QStringLiteral("Ms Sans Serif");
    // A 1920 x 1080 screen gives 1.875 and 1.40625, hence a font factor of about 1.93.
    gScaleX = gScreenWidth / 1024.0f;
    gScaleY = gScreenHeight / 768.0f;
    gFontScale = (gScaleX + gScaleY) / 1.7f;
}

} // namespace ResizeModule

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ResizeModule.h"

#include "platform/ui/Forms.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <cmath>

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
    // In the pixels the windows are laid out in: on a screen scaled by 1.5, 1920x1080 of the device's
    // are 1280x720 of the program's, and a window sized from the device's would run off the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        gScreenWidth = float(size.width());
        gScreenHeight = float(size.height());
    }
}

void ResizeForm(QWidget*)
{
    gSmallFontName = QStringLiteral("Ms Serif");
    gLargeFontName = QStringLiteral("Ms Sans Serif");
    gScaleX = gScreenWidth / 1024.0f;
    gScaleY = gScreenHeight / 768.0f;
    gFontScale = (gScaleX + gScaleY) / 1.7f;
}

namespace {

int pixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// The window that is sized: the MDI child window around the form, or the form itself.
QWidget* windowOf(QWidget* form)
{
    if (QMdiSubWindow* sub = Forms::subWindowOf(form))
        return sub;
    // A form the frame put in a child window itself: sizing the form alone would leave it a corner of
    // its child window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// The room the document windows can fill: the MDI area's viewport, else the screen's free area.
QSize documentArea(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window))
        if (QMdiArea* area = sub->mdiArea())
            return area->viewport()->size();
    if (const QScreen* screen = window->screen())
        return screen->availableGeometry().size();
    return {1024, 768};
}

QPushButton* sizeButton(QWidget* form)
{
    return form->findChild<QPushButton*>(QStringLiteral("cmdSmallBig"));
}

} // namespace

void ResizeDocumentForm(QWidget* form)
{
    if (!form)
        return;
    QWidget* window = windowOf(form);
    const QWidget* main = Forms::mdiArea() ? Forms::mdiArea()->window() : nullptr;
    if (window->isMinimized() || (main && main->isMinimized()))
        return;
    QPushButton* button = sizeButton(form);
    if (window->isMaximized()) {
        if (button)
            button->hide();
        return;
    }
    if (button)
        button->show();
    static bool laying = false; // the resize below comes back here
    if (laying)
        return;
    laying = true;
    const QSize room = documentArea(window);
    const int smallHeight = pixels(kSmallHeight * gScaleY);
    const int smallWidth = pixels(kSmallLaidOutWidth * gScaleX);
    const int height = window->height() <= smallHeight ? smallHeight : room.height();
    const int width = window->width() < pixels(11680 * gScaleX) ? smallWidth : room.width();
    if (height != window->height() || width != window->width())
        window->resize(width, height);
    laying = false;
}

namespace {

void applyDocumentFormSize(QWidget* form, bool large, bool scaled)
{
    const double sx = scaled ? gScaleX : 1.0;
    const double sy = scaled ? gScaleY : 1.0;
    QWidget* window = windowOf(form);
    window->move(0, 0);
    window->resize(pixels((large ? kLargeWidth : kSmallWidth) * sx), pixels((large ? kLargeHeight : kSmallHeight) * sy));
    ResizeDocumentForm(form);
}

} // namespace

void ToggleDocumentFormSize(QWidget* form, bool scaled)
{
    if (!form)
        return;
    QPushButton* button = sizeButton(form);
    const bool large = !button || button->text() != QLatin1String("<<");
    QWidget* window = windowOf(form);
    if (window->isMaximized() || window->isMinimized())
        window->showNormal();
    if (button)
        button->setText(large ? QStringLiteral("<<") : QStringLiteral(">>"));
    applyDocumentFormSize(form, large, scaled);
}

void ApplyDocumentFormSize(QWidget* form, bool scaled)
{
    if (!form)
        return;
    QWidget* window = windowOf(form);
    if (window->isMaximized() || window->isMinimized())
        return;
    const QPushButton* button = sizeButton(form);
    applyDocumentFormSize(form, !button || button->text() == QLatin1String("<<"), scaled);
}

} // namespace ResizeModule

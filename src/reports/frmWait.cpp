// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/frmWait.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

frmWait::frmWait(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmWait"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* label = new QLabel(QStringLiteral("Formatting the report. Please wait ..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(label, 1);
    // 4,335 x 1,440 twips
    setFixedSize(qMax(289, sizeHint().width()), 96);
}

// The constructor has already fixed the size, so the window can be centred before it is shown. The
// call returns with the window still open, and hiding or closing it is left to the caller.
void frmWait::showNow()
{
    // The window's half size is taken off the screen's centre to get its top left corner: at 289
    // wide on an available width of 1920 starting at 0, x is 959 - 144 = 815.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    // Lets pending window events through before the caller's work holds up the event loop. Clicks
    // and keys stay queued, so they cannot start another action from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

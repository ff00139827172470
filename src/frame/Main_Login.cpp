// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Main_Login.h"

#include "TorvikVersion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

Main_Login::Main_Login(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Main_Login"));
    setFixedSize(420, 240);
    firstTick_ = false;
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The main window is loaded before the splash shows: the splash is seen, not waited on. Two ticks of
    // a second each kept every start two seconds from its main window.
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &Main_Login::Timer1_Timer);
    Timer1->start();
}

void Main_Login::Timer1_Timer()
{
    if (!firstTick_) {
        update();
        firstTick_ = true;
        return;
    }
    Timer1->stop();
    hide(); // ends the modal showing
}

void Main_Login::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x3a, 0x8f, 0xc4));
    p.fillRect(rect(), g);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 26, QFont::Bold);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 40, 0, -110), Qt::AlignCenter, QLatin1String(kTorvikName));
    f.setPointSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 110, 0, -70), Qt::AlignCenter, QStringLiteral("Version ") + QLatin1String(kTorvikVersion));
    f.setPointSize(9);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 0, 0, -16), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Loading..."));
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace ToolbarIcons {

namespace {

// Side of a toolbar picture in pixels. The drawing functions use literal coordinates inside this
// 24 x 24 square, so a new size here would not scale them.
constexpr int kSize = 24;

// A sheet with its top right corner cut off, the two extra lines forming the fold. It leaves its
// own pen and brush set on the painter, so callers choose theirs again before drawing on top.
void page(QPainter& p, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(5, 2);
    path.lineTo(15, 2);
    path.lineTo(20, 7);
    path.lineTo(20, 22);
    path.lineTo(5, 22);
    path.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(15, 2), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(20, 7));
}

void drawNew(QPainter& p)
{
    page(p, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 180, 20));
    QPainterPath star;
    const QPointF c(8, 16);
    // Ten corners, 36 degrees apart, alternate between radius 5.0 and 2.2, which makes a
    // five-pointed star. Corner 0 is at 90 degrees; since y grows downwards the sine is
    // subtracted, putting it at (8, 11), straight above the centre.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 2.2 : 5.0;
        const double a = std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

// Painted back to front: the darker folder and its tab first, then the lighter slanted flap that
// covers their lower part.
void drawOpen(QPainter& p)
{
    p.setPen(QPen(QColor(120, 80, 10), 1.2));
    p.setBrush(QColor(230, 170, 60));
    p.drawRect(QRectF(2, 6, 18, 14));
    p.drawRect(QRectF(2, 4, 7, 3));
    p.setBrush(QColor(250, 205, 100));
    QPolygonF front({QPointF(5, 10), QPointF(23, 10), QPointF(20, 20), QPointF(2, 20)});
    p.drawPolygon(front);
}

void drawChecklist(QPainter& p)
{
    page(p, QColor(250, 250, 235));
    p.setPen(QPen(QColor(30, 140, 40), 1.8));
    // Ticks at heights 9, 13.5 and 18. The loop for the text lines repeats these heights, so a
    // change of spacing belongs in both; they are separate because each needs its own pen.
    for (int i = 0; i < 3; ++i) {
        const double y = 9 + i * 4.5;
        p.drawPolyline(QPolygonF({QPointF(7, y), QPointF(8.5, y + 1.5), QPointF(11, y - 1.5)}));
    }
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(13, 9 + i * 4.5), QPointF(18, 9 + i * 4.5));
}

void drawCalendar(QPainter& p)
{
    p.setPen(QPen(QColor(70, 70, 70), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 4.5, 19, 17));
    // The red header band is painted over the top of the white sheet, and the two binder rings
    // come after it so that they stay visible.
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(2.5, 4.5, 19, 5));
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.drawLine(QPointF(7, 2), QPointF(7, 6));
    p.drawLine(QPointF(17, 2), QPointF(17, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    // Three rows of four days. The last one starts at (17.1, 17.9) and ends at (19.5, 19.9),
    // inside the sheet's edge at 21.5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(QRectF(4.5 + c * 4.2, 11.5 + r * 3.2, 2.4, 2));
}

void drawCalculator(QPainter& p)
{
    p.setPen(QPen(QColor(50, 50, 50), 1.2));
    p.setBrush(QColor(90, 100, 115));
    p.drawRoundedRect(QRectF(4.5, 1.5, 15, 21), 2, 2);
    p.setBrush(QColor(200, 230, 190));
    p.drawRect(QRectF(6.5, 3.5, 11, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Nine keys, 4 apart and 2.8 wide. The last one ends at (17.3, 20.8), within the body, which
    // reaches to 19.5 and 22.5.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(6.5 + c * 4, 10 + r * 4, 2.8, 2.8));
}

void drawContacts(QPainter& p)
{
    p.setPen(QPen(QColor(40, 70, 120), 1.2));
    p.setBrush(QColor(90, 140, 210));
    p.drawEllipse(QRectF(8, 3, 8, 8));
    QPainterPath body;
    body.moveTo(3, 22);
    // The control points at y = 12 pull the shoulders up without being touched: the curve peaks at
    // 14.5, leaving a gap below the head, which ends at 11.
    body.cubicTo(3, 12, 21, 12, 21, 22);
    body.closeSubpath();
    p.drawPath(body);
}

void drawInventory(QPainter& p)
{
    p.setPen(QPen(QColor(110, 70, 30), 1.2));
    p.setBrush(QColor(205, 150, 90));
    p.drawRect(QRectF(2.5, 12.5, 9, 9));
    p.drawRect(QRectF(12.5, 12.5, 9, 9));
    // The third box rests on the other two: its bottom edge, 3.5 + 9 = 12.5, is their top edge.
    p.drawRect(QRectF(7.5, 3.5, 9, 9));
    p.drawLine(QPointF(7, 12.5), QPointF(7, 15));
    p.drawLine(QPointF(17, 12.5), QPointF(17, 15));
    p.drawLine(QPointF(12, 3.5), QPointF(12, 6));
}

void drawStop(QPainter& p)
{
    p.setPen(QPen(QColor(130, 10, 10), 1.2));
    p.setBrush(QColor(215, 40, 40));
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees instead of 0 gives the octagon flat sides at the top, bottom,
        // left and right. The first corner falls at about (21.2, 15.8).
        const double a = std::numbers::pi / 8 + i * std::numbers::pi / 4;
        octagon << QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a));
    }
    p.drawPolygon(octagon);
    p.setPen(QPen(Qt::white, 2.4));
    p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
}

void drawScreen(QPainter& p)
{
    p.setPen(QPen(QColor(50, 50, 50), 1.2));
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(1.5, 3.5, 21, 14), 1.5, 1.5);
    p.setBrush(QColor(110, 170, 230));
    p.drawRect(QRectF(3.5, 5.5, 17, 10));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(9.5, 17.5, 5, 3));
    p.drawRect(QRectF(6.5, 20.5, 11, 1.5));
}

} // namespace

// Keys are compared with case, so "stop" matches and "Stop" does not. For an unknown key nothing
// is drawn, and the icon is a fully transparent picture.
QIcon forKey(const QString& key)
{
    QPixmap pix(kSize, kSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("New"))
        drawNew(p);
    else if (key == QLatin1String("Open"))
        drawOpen(p);
    else if (key == QLatin1String("Checklist"))
        drawChecklist(p);
    else if (key == QLatin1String("Calendar"))
        drawCalendar(p);
    else if (key == QLatin1String("Calculator"))
        drawCalculator(p);
    else if (key == QLatin1String("Contacts"))
        drawContacts(p);
    else if (key == QLatin1String("InventoryList"))
        drawInventory(p);
    else if (key == QLatin1String("stop"))
        drawStop(p);
    else if (key == QLatin1String("Screen"))
        drawScreen(p);
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pix);
}

QIcon programIcon()
{
    // A green ledger with a gold dollar sign, drawn at the sizes window titles and task bars ask for.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        // The shapes below are laid out on a 32 x 32 square. At size 16 the factor is 0.5 and the
        // 1.5 outline becomes 0.75 pixels wide; at 64 it becomes 3.
        p.scale(size / 32.0, size / 32.0);
        p.setPen(QPen(QColor(20, 70, 40), 1.5));
        p.setBrush(QColor(30, 120, 70));
        p.drawRoundedRect(QRectF(4, 2, 24, 28), 3, 3);
        p.setBrush(QColor(240, 235, 215));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(24, 4, 3, 24));
        p.setPen(QPen(QColor(245, 195, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath s;
        s.moveTo(19.5, 10.5);
        s.cubicTo(17, 8, 10, 8.5, 10.5, 12.5);
        s.cubicTo(11, 16, 19.5, 15, 19.5, 19.5);
        s.cubicTo(19.5, 23.5, 12, 24, 9.5, 21.5);
        // The S is an open path; with the cream brush still set, its curves would be filled in.
        p.setBrush(Qt::NoBrush);
        p.drawPath(s);
        p.drawLine(QPointF(14.5, 6), QPointF(14.5, 26));
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

} // namespace ToolbarIcons

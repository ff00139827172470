// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frmResolutionInfo.h"

#include "platform/ui/ResizeModule.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

frmResolutionInfo::frmResolutionInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResolutionInfo"));
    setWindowTitle(QStringLiteral("Screen Resolution"));
    auto* grid = new QGridLayout(this);
    // Caption i labels values_[i], so this order has to match the one in which Fill() writes the
    // texts.
    const char* const captions[] = {"Current Horizontal resolution", "Current vertical resolution", "Colors", "Refresh Frequency"};
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), this);
        caption->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        values_[i] = new QLabel(this);
        values_[i]->setObjectName(QStringLiteral("lblValue(%1)").arg(i));
        values_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        values_[i]->setMinimumWidth(170);
        grid->addWidget(caption, i, 0);
        grid->addWidget(values_[i], i, 1);
    }
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    grid->addWidget(close, 4, 1, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // The parent's screen is taken because this window has not been shown yet. Without a parent
    // the primary screen is used, and without a screen the four values stay blank.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Qt gives the size in device-independent pixels; the ratio turns it into physical ones.
        // For example, 1536 x 864 at 1.25 is shown as 1920 x 1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        // The rate is a fraction in Qt and is rounded to the nearest whole number: 59.94 becomes
        // 60.
        Fill(size.width(), size.height(), screen->depth(), int(std::lround(screen->refreshRate())));
    }
    ResizeModule::ResizeForm(this);
}

// Joins each figure with its remark, so 32 bits read "32 bits per pixel  (True Color)".
void frmResolutionInfo::Fill(int width, int height, int bitsPerPixel, int refreshRate)
{
    values_[0]->setText(QStringLiteral("%1 pixels").arg(width));
    values_[1]->setText(QStringLiteral("%1 pixels").arg(height));
    values_[2]->setText(QStringLiteral("%1 bits per pixel  ").arg(bitsPerPixel) + ColorText(bitsPerPixel));
    values_[3]->setText(QStringLiteral("%1 hz  ").arg(refreshRate) + RefreshText(refreshRate));
}

// A row outside 0 to 3 gives an empty string instead of reading past the array.
QString frmResolutionInfo::valueText(int row) const
{
    return row >= 0 && row < 4 ? values_[row]->text() : QString();
}

// A depth that is not listed, such as 30, gets no remark, and Fill() then shows the bare figure.
QString frmResolutionInfo::ColorText(int bits)
{
    switch (bits) {
    case 4: return QStringLiteral("(16 Color)");
    case 8: return QStringLiteral("(256 Color)");
    case 16: return QStringLiteral("(High Color)");
    case 24:
    case 32: return QStringLiteral("(True Color)");
    default: return {};
    }
}

// 0 and 1 are the values by which Windows reports the hardware's default rate; other rates get the
// second remark.
QString frmResolutionInfo::RefreshText(int rate)
{
    return rate == 0 || rate == 1 ? QStringLiteral("(Hardware default)") : QStringLiteral("(User-selected)");
}

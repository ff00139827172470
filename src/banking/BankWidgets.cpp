// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/BankWidgets.h"

#include "common/SetupControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace BankWidgets {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip)
{
    QPushButton* b = SetupControls::button(parent, name, caption);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // Only a caption of exactly three dots is narrowed; the limit is a maximum, so a layout may
    // still make the button smaller.
    if (caption == QLatin1String("..."))
        b->setMaximumWidth(32);
    return b;
}

StatusBox statusBox(QWidget* parent, const QString& frameName)
{
    StatusBox s;
    s.frame = new QFrame(parent);
    s.frame->setObjectName(frameName);
    s.frame->setFrameShape(QFrame::StyledPanel);
    // The fixed vertical policy keeps the box at its hint's height when the window grows.
    s.frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(s.frame);
    row->setContentsMargins(2, 2, 2, 2);
    // The bar is built into the frame's own layout, and must be built before its status field is
    // used on the next line.
    s.nav = NavigationKeys::Bar::build(s.frame, row, NavigationKeys::Bar::Look::Arrows);
    s.nav.status->setMinimumWidth(160);
    return s;
}

} // namespace BankWidgets

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

// Pushes a wait cursor onto QApplication's override stack only when a widget application exists,
// and active_ makes restore() or the destructor pop it just once.
BusyCursor::BusyCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        active_ = true;
    }
}

BusyCursor::~BusyCursor()
{
    restore();
}

void BusyCursor::restore()
{
    if (active_) {
        QApplication::restoreOverrideCursor();
        active_ = false;
    }
}

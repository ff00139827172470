// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/NavigationKeys.h"

#include <QString>

class QFrame;
class QPushButton;
class QWidget;

// The controls both banking windows make alike.
namespace BankWidgets {

// A push button that is never the default button; a "..." lookup button is kept narrow.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});

// The navigation row in a framed status box of its own.
struct StatusBox {
    QFrame* frame = nullptr;
    NavigationKeys::Bar nav;
};
StatusBox statusBox(QWidget* parent, const QString& frameName);

} // namespace BankWidgets

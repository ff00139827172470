// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every way the program offers to close a child window of the main window: the keys, the window's own
// Close, the close button of its title bar, Window > Close All and Close Active Form, Close Company and
// Exit.
#include "frame/Main_Menu.h"
#include "support/UiDriver.h"

#include <functional>

namespace ClosingWays {

struct Way {
    const char* name;
    std::function<void(Main_Menu&, QWidget* form)> close;
    bool whileAdding; // the way is offered while a new record is added (a Close button may be hidden then)
};

inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    UiDriver::pressFocused(k, mods);
}

inline const Way kWays[] = {
    {"Esc", [](Main_Menu&, QWidget*) { key(Qt::Key_Escape); }, true},
    {"Ctrl+F4", [](Main_Menu&, QWidget*) { key(Qt::Key_F4, Qt::ControlModifier); }, true},
    {"Ctrl+W", [](Main_Menu&, QWidget*) { key(Qt::Key_W, Qt::ControlModifier); }, true},
    {"Close", [](Main_Menu&, QWidget* form) { UiDriver::click(form, QStringLiteral("cmdClose")); }, false},
    {"the title bar's button", [](Main_Menu&, QWidget* form) { UiDriver::clickTitleBarClose(form); }, true},
    {"Window > Close All", [](Main_Menu& m, QWidget*) { m.choose(QStringLiteral("mnuCloseAll")); }, true},
    {"Window > Close Active Form", [](Main_Menu& m, QWidget*) { m.choose(QStringLiteral("mnuCloseActive")); }, true},
    {"File > Close Company", [](Main_Menu& m, QWidget*) { m.choose(QStringLiteral("mnuFileClose")); }, true},
    {"File > Exit", [](Main_Menu& m, QWidget*) { m.choose(QStringLiteral("mnuFileExit")); }, true},
};

} // namespace ClosingWays

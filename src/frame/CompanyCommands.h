// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QWidget;

// File > Open Company, New Company and Close Company. They reach the main window only through
// gFrameHooks; without one (tests) they do their database work and skip the window effects.
class CompanyCommands {
public:
    // Shows "Connect to server"; on Open makes the chosen database the company. True when one was opened.
    static bool OpenCompany(QWidget* parent);
    // After the warning, shows "Select Server" and creates the company it names. True when one was made.
    static bool NewCompany(QWidget* parent);
    // Closes every window, each with a pending edit asking about it first as its own Close does, then
    // the company. A Cancel there stops it: that window and the company stay open.
    static void CloseCompany();

    // The schema script New Company runs (tests point it elsewhere); empty restores new.sql.
    static void setScriptPath(const QString& path);
};

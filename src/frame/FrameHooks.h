// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QWidget;

// What the company commands (open, new, close) need of the main window. The main window implements it;
// tests can give a stand-in, so the commands work without a main window.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // Closes every window the ordinary way: one with unsaved work asks about it once, as its own Close
    // does. False when one stayed open (its user chose Cancel); the windows after it are left open too.
    virtual bool CloseAllForms() = 0;
    // Switches the menus and toolbar buttons that need an open company.
    virtual void EnableCompanyMenus(bool enabled) = 0;
    // Status bar panel 1 (company) and panel 2 (login).
    virtual void SetCompanyStatus(const QString& text) = 0;
    virtual void SetLoginStatus(const QString& text) = 0;
    // The window that dialogs and messages belong to.
    virtual QWidget* FrameWindow() = 0;
};

// The main window's hooks; null until the main window exists.
extern FrameHooks* gFrameHooks;

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/Forms.h"
#include "support/UiDriver.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

// The program's main window as the windows meet it: an MDI area, registered as the forms' area and
// shown as the active window, its registration undone when it goes.
class MainWindowArea {
public:
    explicit MainWindowArea(QSize size = QSize(1280, 800)) : area_(new QMdiArea(&main_))
    {
        main_.setCentralWidget(area_);
        main_.resize(size);
        shown_ = UiDriver::showActive(&main_);
        Forms::setMdiArea(area_);
    }
    ~MainWindowArea() { Forms::setMdiArea(nullptr); }
    MainWindowArea(const MainWindowArea&) = delete;
    MainWindowArea& operator=(const MainWindowArea&) = delete;

    // Opens a child window that takes the keys, as the report viewer gives them to its page; closing it
    // deletes it.
    QWidget* openKeyTaker()
    {
        auto* page = new QLineEdit;
        QMdiSubWindow* sub = area_->addSubWindow(page);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        area_->setActiveSubWindow(sub);
        page->setFocus(Qt::OtherFocusReason);
        return page;
    }

    // Whether the main window became the active window.
    bool shown() const { return shown_; }
    QMainWindow& main() { return main_; }
    QMdiArea* area() { return area_; }

private:
    QMainWindow main_;
    QMdiArea* area_;
    bool shown_ = false;
};

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "frame/FrameHooks.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

// The main window: the MDI parent inside which the data forms open, with the menu tree, the toolbar and
// the four status panels. Constructing it is its load: placement restored, company menus off.
class Main_Menu : public QMainWindow, public FrameHooks {
    Q_OBJECT
public:
    explicit Main_Menu(QWidget* parent = nullptr);
    ~Main_Menu() override;

    // FrameHooks
    bool CloseAllForms() override;
    void EnableCompanyMenus(bool enabled) override { EnableCompanyMenus(enabled, enabled); }
    void SetCompanyStatus(const QString& text) override { setPanelText(1, text); }
    void SetLoginStatus(const QString& text) override { setPanelText(2, text); }
    QWidget* FrameWindow() override { return this; }

    void EnableCompanyMenus(bool enabled, bool closeEnabled);

    // Shows a form as a child window (once: a form already shown is brought back and activated).
    QMdiSubWindow* ShowChild(QWidget* form);
    // The form in the current child window, or null.
    QWidget* ActiveForm() const;
    QMdiArea* mdiArea() const { return mdi_; }

    // Window > Close Active Form: closes the current child window as its own Close does (asking about edits).
    void CloseActiveForm();

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // A menu entry (menu, submenu, item or separator) by name; a toolbar button by key.
    QAction* menuEntry(const QString& name) const;
    QAction* toolButton(const QString& key) const;
    QToolBar* toolBar() const { return toolBar_; }

    // Chooses a menu item or toolbar button as the user would.
    void choose(const QString& name);
    void toolbarClick(const QString& key);

    // Switches every item and button by the dispatch table and the company state.
    void refreshMenuAvailability();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void giveAccessKeys(QMenu* menu);
    void buildToolBar();
    void buildStatusBar();
    void installFrameCommands();
    void fillWindowList();
    void updateClock();
    void layoutPanels();
    // Closes child windows, then the other windows of the program; false at the first refusal.
    bool closeOtherWindows();
    QString dispatchNameOf(const QString& key) const;

    QMdiArea* mdi_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QHash<QString, QAction*> entries_;
    QHash<QString, QAction*> buttons_;
    QStringList itemNames_;
    QStringList installedCommands_;
    QLabel* panels_[4] = {};
    QTimer* clock_ = nullptr;
    bool companyEnabled_ = false;
    bool closeEnabled_ = false;
};

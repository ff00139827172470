// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMainWindow>

class QComboBox;
class QLabel;
class QToolBar;
class QWebEngineView;

// Help > On-Line Support: a small browser on the support page (the setting "Settings/SupportAddress";
// empty: nothing is loaded), with an address box holding the visited addresses, newest first.
class Main_Browser : public QMainWindow {
    Q_OBJECT
public:
    explicit Main_Browser(QWidget* parent = nullptr);

    QString StartingAddress;

    void navigate(const QString& address);
    // A toolbar button by key: "Back", "Forward", "Stop", "Refresh", "Home", "Search".
    void tbToolBar_ButtonClick(const QString& key);
    QAction* button(const QString& key) const;
    QWebEngineView* browser() const { return brwWebBrowser; }
    QComboBox* addressBox() const { return cboAddress; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString locationName() const;
    void commandStateChanged();
    void navigateComplete(bool ok);

    QToolBar* tbToolBar = nullptr;
    QWidget* picAddress = nullptr;
    QLabel* lblAddress = nullptr;
    QComboBox* cboAddress = nullptr;
    QWebEngineView* brwWebBrowser = nullptr;
    bool canGoBack = false;
    bool canGoForward = false;
    bool suppressNavigate = false;
    bool busy_ = false;
    QObject* addressEdit_ = nullptr; // compared only, never used
};

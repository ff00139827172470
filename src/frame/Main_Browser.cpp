// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Main_Browser.h"

#include "platform/ui/ResizeModule.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Builds a fresh QSettings on each call, so a changed value is picked up the next time it is asked
// for. A missing key gives an empty string, and trimming makes a value of blanks count as empty
// too; the callers treat empty as "no address set".
QString setting(const char* key)
{
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    return s.value(QLatin1String(key)).toString().trimmed();
}

} // namespace

// The signals are connected before the first navigate, so the opening load already drives the
// title, the address list and the Back and Forward buttons. A load runs from loadStarted (title
// "Working...") to loadFinished, which ends in navigateComplete.
Main_Browser::Main_Browser(QWidget* parent) : QMainWindow(parent, Qt::Window) // a window of its own, also when the main window owns it
{
    setObjectName(QStringLiteral("Main_Browser"));
    setWindowTitle(QStringLiteral("On-Line Support"));
    resize(760, 560);

    tbToolBar = addToolBar(QString());
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->toggleViewAction()->setVisible(false);
    const struct {
        const char* key;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"Back", QStyle::SP_ArrowBack},        {"Forward", QStyle::SP_ArrowForward}, {"Stop", QStyle::SP_BrowserStop},
        {"Refresh", QStyle::SP_BrowserReload}, {"Home", QStyle::SP_DirHomeIcon},     {"Search", QStyle::SP_FileDialogContentsView},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        // The action becomes a child of the toolbar and takes the key as its object name; button()
        // relies on both to find it again.
        QAction* a = tbToolBar->addAction(style()->standardIcon(b.icon), key);
        a->setObjectName(key);
        // The key is captured by value: the loop variable is gone by the time a button is clicked.
        connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(3, 3, 3, 3);
    picAddress = new QWidget(central);
    picAddress->setObjectName(QStringLiteral("picAddress"));
    auto* addressLayout = new QVBoxLayout(picAddress);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    addressLayout->setSpacing(1);
    lblAddress = new QLabel(QStringLiteral("&Address:"), picAddress);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    cboAddress = new QComboBox(picAddress);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setEditable(true);
    // Typed text is not added to the list by the box itself; navigateComplete enters the address
    // the page really ended on.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    // A combo box has a line edit only once it is editable, so this has to follow setEditable.
    addressEdit_ = cboAddress->lineEdit();
    // The keyboard's Enter goes to the box, which hands it to its line edit past that one's filters.
    cboAddress->installEventFilter(this);
    addressEdit_->installEventFilter(this);
    lblAddress->setBuddy(cboAddress);
    addressLayout->addWidget(lblAddress);
    addressLayout->addWidget(cboAddress);
    layout->addWidget(picAddress);

    brwWebBrowser = new QWebEngineView(central);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    layout->addWidget(brwWebBrowser, 1);
    setCentralWidget(central);

    // Picking an entry from the list goes to it. The flag is up only while navigateComplete
    // rearranges that list.
    connect(cboAddress, &QComboBox::activated, this, [this] {
        if (!suppressNavigate)
            navigate(cboAddress->currentText());
    });
    QWebEnginePage* page = brwWebBrowser->page();
    connect(page->action(QWebEnginePage::Back), &QAction::changed, this, &Main_Browser::commandStateChanged);
    connect(page->action(QWebEnginePage::Forward), &QAction::changed, this, &Main_Browser::commandStateChanged);
    // While busy_ is set, titleChanged leaves the title bar alone, so "Working..." stays until the
    // load finishes or is stopped.
    connect(brwWebBrowser, &QWebEngineView::loadStarted, this, [this] {
        busy_ = true;
        setWindowTitle(QStringLiteral("Working..."));
    });
    connect(brwWebBrowser, &QWebEngineView::loadFinished, this, &Main_Browser::navigateComplete);
    connect(brwWebBrowser, &QWebEngineView::titleChanged, this, [this] {
        if (!busy_)
            setWindowTitle(locationName());
    });

    StartingAddress = setting("SupportAddress");
    // Without a starting address the window opens blank, and Home does nothing, because navigate
    // returns on empty text.
    if (!StartingAddress.isEmpty()) {
        cboAddress->addItem(StartingAddress);
        cboAddress->setEditText(StartingAddress);
        navigate(StartingAddress);
    }
    ResizeModule::ResizeForm(this);
    // There is no history yet, so both buttons start disabled; from here on commandStateChanged
    // copies the state of the page's own actions.
    canGoForward = false;
    canGoBack = false;
    button(QStringLiteral("Back"))->setEnabled(false);
    button(QStringLiteral("Forward"))->setEnabled(canGoForward);
}

// Gives null for a key that no toolbar action carries; the keys compare exactly, case included.
QAction* Main_Browser::button(const QString& key) const
{
    return tbToolBar->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

void Main_Browser::navigate(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return;
    // fromUserInput completes what a user types, adding a scheme where none was given.
    brwWebBrowser->setUrl(QUrl::fromUserInput(text));
}

void Main_Browser::tbToolBar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Back")) {
        if (canGoBack)
            brwWebBrowser->back();
    } else if (key == QLatin1String("Forward")) {
        if (canGoForward)
            brwWebBrowser->forward();
    } else if (key == QLatin1String("Refresh")) {
        brwWebBrowser->reload();
    } else if (key == QLatin1String("Home")) {
        navigate(StartingAddress);
    } else if (key == QLatin1String("Search")) {
        // Read at the click, not kept like StartingAddress, so a changed search address works
        // without reopening the window.
        navigate(setting("SearchAddress"));
    } else if (key == QLatin1String("Stop")) {
        // The title is put back here at once rather than when the page reports the end of its
        // load.
        brwWebBrowser->stop();
        busy_ = false;
        setWindowTitle(locationName());
    }
}

// A page without a title is shown by its address, so the title bar still says where the browser
// is.
QString Main_Browser::locationName() const
{
    const QString title = brwWebBrowser->title();
    return title.isEmpty() ? brwWebBrowser->url().toString() : title;
}

void Main_Browser::commandStateChanged()
{
    QWebEnginePage* page = brwWebBrowser->page();
    canGoBack = page->action(QWebEnginePage::Back)->isEnabled();
    canGoForward = page->action(QWebEnginePage::Forward)->isEnabled();
    button(QStringLiteral("Back"))->setEnabled(canGoBack);
    button(QStringLiteral("Forward"))->setEnabled(canGoForward);
}

// Runs after failed loads as well: the result is ignored, busy_ must be cleared either way, and
// the address is listed if there is one.
void Main_Browser::navigateComplete(bool)
{
    busy_ = false;
    setWindowTitle(locationName());
    const QString url = brwWebBrowser->url().toString();
    if (url.isEmpty())
        return;
    suppressNavigate = true;
    // Taking out the old entry before inserting at the top keeps each address once, newest first:
    // with A, B, C in the list, arriving at B gives B, A, C. Addresses that differ only in case
    // count as different.
    const int found = cboAddress->findText(url, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        cboAddress->removeItem(found);
    cboAddress->insertItem(0, url);
    // Also puts the address into the edit field, replacing what was typed.
    cboAddress->setCurrentIndex(0);
    suppressNavigate = false;
}

// Enter is consumed after navigating, so the combo box does not act on the same key press and
// navigate a second time. Key_Return is the main key, Key_Enter the one on the keypad; other keys
// pass through.
bool Main_Browser::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == addressEdit_ || watched == cboAddress) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            navigate(cboAddress->currentText());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

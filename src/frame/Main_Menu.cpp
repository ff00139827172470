// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Main_Menu.h"

#include "TorvikVersion.h"
#include "frame/FrameCompany.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameWindows.h"
#include "frame/HelpCommands.h"
#include "frame/MainPlacement.h"
#include "frame/Main_About.h"
#include "frame/Main_Browser.h"
#include "frame/MenuTree.h"
#include "frame/Menu_Calculator.h"
#include "frame/ToolbarIcons.h"
#include "frame/frmResolutionInfo.h"
#include "platform/db/ResourceFiles.h"
#include "platform/ui/EscapeCloses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyboardAccess.h"
#include "platform/ui/MenuDispatch.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/TypeAhead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

// Toolbar tips append this in lower case, as in "Show Calendar (not available yet)".
const char* const kNotAvailable = "Not available yet";
const char* const kNeedsCompany = "Open or create a company first (File menu)";

// One toolbar button. The key is its object name and its lookup key in buttons_; needsCompany
// disables it while the company menus are off, whatever the dispatch table says.
struct Button {
    const char* key;
    const char* tooltip;
    bool needsCompany;
    const char* dispatch; // the dispatch entry the button runs
};

// The buttons appear in this order. Some run a menu item's command, as "stop" runs mnuFileClose,
// others a command of their own name, which installFrameCommands supplies.
const Button kButtons[] = {
    {"New", "Create New Working Database", false, "mnuFileNew"},
    {"Open", "Open Working Database", false, "mnuFileOpen"},
    {"Checklist", "Show Checklist", true, "mnuDataSYS_Setup_Checklist"},
    {"Calendar", "Show Calendar", false, "Calendar"},
    {"Calculator", "Show Calculator", false, "Calculator"},
    {"Contacts", "Show Contact", true, "Contacts"},
    {"InventoryList", "Show Inventory List", true, "InventoryList"},
    {"stop", "Stop Connection", true, "mnuFileClose"},
    {"Screen", "Screen Resolution", false, "Screen"},
};

// The menus that need an open company; Month End and Close Company are switched with them.
const char* const kCompanyMenus[] = {"mnuSetup", "mnuSales", "mnuPurchasing", "mnuInventory", "mnuAccounting", "mnuPayroll", "mnuReports"};

// Twips of the status panels, in pixels.
constexpr int kDatePanelWidth = 1440 / MainPlacement::kTwipsPerPixel;
// Taken off the width of each of the two left panels in layoutPanels.
constexpr int kPanelMargin = 150 / MainPlacement::kTwipsPerPixel;

// A menu entry that is disabled is not "hovered" by the menu, so its status tip would never show: the
// menu's pointer moves show it in the main window's status bar.
class DisabledTips : public QObject {
public:
    // The main window is both the owner of this filter and the receiver of the tips it sends.
    DisabledTips(QMainWindow* main) : QObject(main), main_(main) {}

protected:
    // Only watches: it returns false throughout, so the menu still handles its events. The cast
    // holds because buildMenus installs the filter on menus alone.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto* menu = static_cast<QMenu*>(watched);
            QAction* a = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // Moves within the same entry are skipped, so a tip is sent once on entering it and
            // not for each pixel.
            if (a != last_) {
                last_ = a;
                if (a && !a->isEnabled() && !a->statusTip().isEmpty()) {
                    QStatusTipEvent tip(a->statusTip());
                    QCoreApplication::sendEvent(main_, &tip);
                }
            }
        } else if (event->type() == QEvent::Hide) {
            // Forgets the entry when the menu closes; otherwise reopening it on the same entry
            // would show no tip.
            last_ = nullptr;
        }
        return false;
    }

private:
    QMainWindow* main_;
    // Guarded because fillWindowList deletes actions: a dead one becomes null here instead of
    // being taken for a new action at the same address.
    QPointer<QAction> last_;
};

} // namespace

// The order matters. The status bar must exist before the window gets its size, since resizeEvent
// lays out the panels. Commands go into MenuDispatch before EnableCompanyMenus, which asks it
// about each menu item and button. The change listener comes last, when all it refreshes is built;
// from then on a change in the dispatch table updates menus and toolbar.
Main_Menu::Main_Menu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main_Menu"));
    setWindowTitle(QStringLiteral("%1 %2").arg(QLatin1String(kTorvikName), QLatin1String(kTorvikVersion)));
    // Every window and message box of the program carries its icon, not the toolkit's.
    QApplication::setWindowIcon(ToolbarIcons::programIcon());
    setWindowIcon(QApplication::windowIcon());
    gMainForm = this;
    gFrameHooks = this;

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(palette().dark());
    setCentralWidget(mdi_);
    Forms::setMdiArea(mdi_);
    // A child window's access keys go before the menu bar's.
    KeyboardAccess::install();
    EscapeCloses::installForEveryWindow();
    TypeAhead::install();

    buildMenus();
    buildToolBar();
    buildStatusBar();

    const QRect placement = MainPlacement::load();
    move(placement.topLeft());
    resize(placement.size());

    gHelpFile = ResourceFiles::path(QStringLiteral("help/Wendrel.htm"));
    installFrameCommands();
    // Starts as with no company open: the company menus, Month End and Close Company are off.
    EnableCompanyMenus(false, false);
    MenuDispatch::setChangeListener([this] { refreshMenuAvailability(); });
}

// Undoes what the constructor registered outside this object. The listener goes first, as it
// captures this window and must not refresh menus during the teardown. The globals are cleared
// only if they still point here, so a newer main window keeps its own.
Main_Menu::~Main_Menu()
{
    MenuDispatch::setChangeListener({});
    if (Forms::mdiArea() == mdi_)
        Forms::setMdiArea(nullptr);
    // The installed commands capture this window, so they may not outlive it. Only names that
    // install() added are listed; entries the application had set itself stay.
    for (const QString& name : std::as_const(installedCommands_))
        MenuDispatch::remove(name);
    if (gFrameHooks == this)
        gFrameHooks = nullptr;
    if (gMainForm == this)
        gMainForm = nullptr;
}

// Turns the flat node list into menus by remembering the current menu and submenu. A menu node has
// to come before its entries, and a submenu node before its entries of depth 2. Every node's
// action goes into entries_ under its name; only real items go into itemNames_, the list whose
// availability is asked of MenuDispatch.
void Main_Menu::buildMenus()
{
    QMenu* menu = nullptr;
    QMenu* submenu = nullptr;
    for (const MenuTree::Node& n : MenuTree::nodes()) {
        const QString name = QString::fromLatin1(n.name);
        const QString caption = QString::fromLatin1(n.caption);
        // Depth 2 goes into the latest submenu, anything else into the current menu. So the
        // sequence menu, submenu, item of depth 2, item of depth 1 puts the last item back in the
        // menu itself.
        QMenu* owner = n.depth == 2 ? submenu : menu;
        QAction* action = nullptr;
        switch (n.kind) {
        case MenuTree::Node::Menu:
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menu->setToolTipsVisible(true);
            action = menu->menuAction();
            // A new menu starts without a submenu, so its entries cannot land in one of the menu
            // before.
            submenu = nullptr;
            if (name == QLatin1String("mnuWindow"))
                windowMenu_ = menu;
            break;
        case MenuTree::Node::Submenu:
            submenu = owner->addMenu(caption);
            submenu->setObjectName(name);
            submenu->setToolTipsVisible(true);
            action = submenu->menuAction();
            break;
        case MenuTree::Node::Separator: action = owner->addSeparator(); break;
        case MenuTree::Node::Item:
            action = owner->addAction(caption);
            if (*n.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(n.shortcut)));
            if (n.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            // Qt flips a checkable item before it emits triggered, so the commands for the status
            // bar and the toolbar read the new state from isChecked.
            connect(action, &QAction::triggered, this, [this, name] { choose(name); });
            itemNames_ << name;
            break;
        }
        action->setObjectName(name);
        entries_.insert(name, action);
    }
    // The tree must contain mnuWindow, or there is no menu to connect. Its window list is rebuilt
    // each time it is about to open.
    connect(windowMenu_, &QMenu::aboutToShow, this, &Main_Menu::fillWindowList);
    auto* tips = new DisabledTips(this);
    // Runs after the loop because access keys can be shared out only when all entries of a menu
    // are known. The search is recursive, so submenus are included.
    for (QMenu* m : menuBar()->findChildren<QMenu*>()) {
        giveAccessKeys(m);
        m->installEventFilter(tips);
    }
}

void Main_Menu::giveAccessKeys(QMenu* menu)
{
    // Each entry of a menu gets an access key of its own, so a bookkeeper can work the menus from the
    // keyboard: the first letter of a word that no other entry of the menu uses, else any such letter.
    QSet<QChar> used;
    // First collects the keys that captions already bring along with "&", so that none of them is
    // handed out again, even if its entry stands further down.
    for (QAction* a : menu->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        if (!key.isEmpty())
            used.insert(QChar(key[0].key()).toUpper());
    }
    for (QAction* a : menu->actions()) {
        const QString text = a->text();
        if (a->isSeparator() || text.isEmpty() || text.contains(QLatin1Char('&')))
            continue;
        int at = -1;
        // Pass 0 accepts only first letters of words, pass 1 any letter or digit. With S taken,
        // "Sales Order" becomes "Sales &Order"; with S and O taken, pass 1 finds the A and gives
        // "S&ales Order".
        for (int pass = 0; pass < 2 && at < 0; ++pass)
            for (int i = 0; i < text.size(); ++i) {
                const QChar c = text[i].toUpper();
                const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
                // Only ASCII letters and digits qualify, and they are compared in upper case, so
                // "a" and "A" are one key.
                if (c.isLetterOrNumber() && c.unicode() < 128 && (pass == 1 || wordStart) && !used.contains(c)) {
                    at = i;
                    break;
                }
            }
        // With every usable character taken, the entry keeps its caption and simply has no access
        // key.
        if (at < 0)
            continue;
        used.insert(text[at].toUpper());
        a->setText(text.left(at) + QLatin1Char('&') + text.mid(at));
    }
}

void Main_Menu::buildToolBar()
{
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("tbToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // Keeps the toolbar out of the main window's context menu; hiding it is left to
    // mnuViewToolbar, whose check mark would otherwise no longer match.
    toolBar_->toggleViewAction()->setVisible(false);
    toolBar_->setIconSize(QSize(24, 24));
    for (const Button& b : kButtons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a = toolBar_->addAction(ToolbarIcons::forKey(key), key);
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(b.tooltip));
        // The tool button gets the same name as its action, so the widget too can be found by key.
        if (QWidget* w = toolBar_->widgetForAction(a))
            w->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { toolbarClick(key); });
        buttons_.insert(key, a);
    }
}

void Main_Menu::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setSizeGripEnabled(true);
    // Panels are numbered from 1 outside and from 0 in the array. The first two are ordinary
    // widgets, which a status tip covers for a while; the date and time panels are permanent ones
    // at the right and stay visible.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Panels(%1)").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(3);
        panels_[i] = panel;
        if (i < 2)
            bar->addWidget(panel);
        else
            bar->addPermanentWidget(panel);
    }
    panels_[2]->setAlignment(Qt::AlignCenter);
    panels_[3]->setAlignment(Qt::AlignCenter);
    panels_[2]->setFixedWidth(kDatePanelWidth);
    panels_[3]->setFixedWidth(kDatePanelWidth);
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &Main_Menu::updateClock);
    clock_->start();
    // Fills the date and time at once; the timer's first tick comes a second later.
    updateClock();
}

void Main_Menu::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    panels_[2]->setText(now.date().toString(QStringLiteral("MM/dd/yyyy")));
    // The locale is fixed so that the time reads the same on every system: 14:05 is shown as "2:05
    // PM".
    panels_[3]->setText(QLocale(QLocale::English, QLocale::UnitedStates).toString(now.time(), QStringLiteral("h:mm AP")));
}

void Main_Menu::layoutPanels()
{
    // The panels follow the window's width, maximized as well; a minimized window keeps them.
    if (windowState() & Qt::WindowMinimized)
        return;
    panels_[2]->setFixedWidth(kDatePanelWidth);
    panels_[3]->setFixedWidth(kDatePanelWidth);
    // The two left panels share what the date and time panels leave. At 15 twips to a pixel, for
    // instance, those are 96 wide and the margin is 10, so a window of 1000 gives (1000 - 192) / 2
    // - 10 = 394 each. A very narrow window would give a negative width, hence the floor of 0.
    const int each = std::max(0, (width() - 2 * kDatePanelWidth) / 2 - kPanelMargin);
    panels_[0]->setFixedWidth(each);
    panels_[1]->setFixedWidth(each);
}

void Main_Menu::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutPanels();
}

// Panels count from 1 to 4; any other number gives an empty text, and setPanelText ignores it.
QString Main_Menu::panelText(int panel) const
{
    return panel >= 1 && panel <= 4 ? panels_[panel - 1]->text() : QString();
}

void Main_Menu::setPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 4)
        panels_[panel - 1]->setText(text);
}

// Finds menus, submenus and separators as well as items; null for an unknown name.
QAction* Main_Menu::menuEntry(const QString& name) const
{
    return entries_.value(name);
}

QAction* Main_Menu::toolButton(const QString& key) const
{
    return buttons_.value(key);
}

// Maps a button's key to its command: "stop" gives mnuFileClose, while "Stop" gives an empty
// string.
QString Main_Menu::dispatchNameOf(const QString& key) const
{
    for (const Button& b : kButtons)
        if (key == QLatin1String(b.key))
            return QString::fromLatin1(b.dispatch);
    return {};
}

// The command is looked up by name at each click, so an entry replaced in the dispatch table later
// is the one that runs.
void Main_Menu::choose(const QString& name)
{
    MenuDispatch::run(name);
}

void Main_Menu::toolbarClick(const QString& key)
{
    // Keys compare exactly; an unknown key does nothing.
    const QString name = dispatchNameOf(key);
    if (!name.isEmpty())
        MenuDispatch::run(name);
}

// Both flags are kept, so a later refresh caused by the dispatch table still applies the current
// company state. Closing has its own flag because mnuFileClose can differ from the company menus.
void Main_Menu::EnableCompanyMenus(bool enabled, bool closeEnabled)
{
    companyEnabled_ = enabled;
    closeEnabled_ = closeEnabled;
    refreshMenuAvailability();
}

void Main_Menu::refreshMenuAvailability()
{
    // A disabled entry says why in its status tip (and tool tip), so nobody is left guessing.
    for (const char* m : kCompanyMenus) {
        // Each name in kCompanyMenus must be in the menu tree, as the action is used unchecked.
        QAction* a = entries_.value(QString::fromLatin1(m));
        a->setEnabled(companyEnabled_);
        a->setStatusTip(companyEnabled_ ? QString() : QString::fromLatin1(kNeedsCompany));
    }
    for (const QString& name : std::as_const(itemNames_)) {
        QAction* a = entries_.value(name);
        // An empty reason means the item is enabled. What MenuDispatch reports comes first; the
        // company state is looked at only when the command itself is available, and only for the
        // two items that sit outside the company menus' switch.
        QString why = MenuDispatch::unavailableReason(name);
        if (why.isEmpty() && name == QLatin1String("mnuMonthEnd") && !companyEnabled_)
            why = QString::fromLatin1(kNeedsCompany);
        else if (why.isEmpty() && name == QLatin1String("mnuFileClose") && !closeEnabled_)
            why = QStringLiteral("No company is open");
        a->setEnabled(why.isEmpty());
        // An empty tool tip makes Qt fall back to the item's caption, so an enabled item shows no
        // stale reason.
        a->setToolTip(why);
        a->setStatusTip(why);
    }
    for (const Button& b : kButtons) {
        QAction* a = buttons_.value(QString::fromLatin1(b.key));
        const bool available = MenuDispatch::available(QString::fromLatin1(b.dispatch));
        a->setEnabled(available && (!b.needsCompany || companyEnabled_));
        // The tip mentions only a command that is not available. A button that merely waits for a
        // company keeps its normal tip.
        a->setToolTip(available
                          ? QString::fromLatin1(b.tooltip)
                          : QStringLiteral("%1 (%2)").arg(QString::fromLatin1(b.tooltip), QString::fromLatin1(kNotAvailable).toLower()));
    }
}

// Shows a form as a child window and brings it to the front. A form that already has a child
// window is given that one again, so calling this twice makes no second frame. The form must not
// be null.
QMdiSubWindow* Main_Menu::ShowChild(QWidget* form)
{
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (s->widget() == form)
            sub = s;
    if (!sub) {
        sub = mdi_->addSubWindow(form);
        sub->setObjectName(form->objectName());
        sub->setWindowIcon(windowIcon());
    }
    // Both are shown: a form that was hidden by itself would stay hidden inside a visible frame.
    form->show();
    sub->show();
    if (sub->isMinimized())
        sub->showNormal();
    mdi_->setActiveSubWindow(sub);
    return sub;
}

QWidget* Main_Menu::ActiveForm() const
{
    // The current child stays current while a dialog (the calendar, a lookup) has the focus.
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

void Main_Menu::CloseActiveForm()
{
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    // One window closed by the menu is closed as by its own Close: unsaved work is asked about.
    if (sub)
        sub->close();
}

// Closes one window after another and stops at the first that refuses. Those closed before it stay
// closed, so false means "some may be gone, at least one remains". The lists hold guarded pointers
// because closing one window may delete others that are still waiting.
bool Main_Menu::closeOtherWindows()
{
    // Child windows, the active one first.
    QList<QPointer<QMdiSubWindow>> children;
    QMdiSubWindow* current = mdi_->currentSubWindow();
    if (current)
        children << current;
    // Stacking order lists the topmost window last, so walking it backwards closes from the top
    // down.
    const QList<QMdiSubWindow*> stacked = mdi_->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it)
        if (*it != current)
            children << *it;
    for (const QPointer<QMdiSubWindow>& s : std::as_const(children))
        if (s && !s->close())
            return false;

    // Then the forms that stand on their own (record windows), shown or hidden: they work on the company
    // too. Last the other windows of the program (the desk tools).
    QList<QPointer<QWidget>> windows;
    // Asked for only after the child windows are closed, so the list reflects what is left.
    const QList<QWidget*> forms = Forms::openForms();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        windows << *it;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Leaves out this window, hidden windows, modal dialogs and forms already listed; without
        // the last test a form could be asked to close twice.
        if (w == this || !w->isVisible() || w->windowModality() != Qt::NonModal || windows.contains(w))
            continue;
        const Qt::WindowType type = w->windowType();
        // Popups, tool tips and splash screens are top-level widgets too, but they hold no work of
        // their own and are passed over.
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
            continue;
        windows << w;
    }
    for (const QPointer<QWidget>& w : std::as_const(windows))
        if (w && !w->close())
            return false;
    return true;
}

// Serves both mnuCloseAll, where a refusal just leaves the remaining windows open, and closeEvent,
// where it stops the exit.
bool Main_Menu::CloseAllForms()
{
    // Each window closes as by its own Close, so unsaved work is asked about (once) rather than dropped.
    gClosingAllForms = false;
    return closeOtherWindows();
}

void Main_Menu::closeEvent(QCloseEvent* event)
{
    // Every window closes the ordinary way first, so that each handles its unsaved work; one that refuses
    // keeps the program running.
    if (!CloseAllForms()) {
        // Ignoring the event keeps the main window open; nothing has been saved at this point.
        event->ignore();
        return;
    }
    // Maximized, the placement kept is the one the window goes back to when made normal again.
    if (isMaximized() && normalGeometry().isValid())
        MainPlacement::save(normalGeometry(), true);
    else if (!isMinimized())
        MainPlacement::save(QRect(x(), y(), width(), height()));
    event->accept();
    QMainWindow::closeEvent(event);
    // Ends the event loop outright, since a window that was passed over above could keep Qt from
    // seeing the last one close.
    QCoreApplication::quit();
}

// Removes the entries of the previous opening, separator included, and adds one for each child
// window in the order they were created.
void Main_Menu::fillWindowList()
{
    for (QAction* a : std::as_const(windowListActions_)) {
        windowMenu_->removeAction(a);
        // Deleted later, not at once, in case the action is still delivering its own signal.
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListActions_ << windowMenu_->addSeparator();
    int number = 1;
    for (QMdiSubWindow* s : windows) {
        const QString title = s->windowTitle().isEmpty() ? s->widget()->windowTitle() : s->windowTitle();
        // Windows 1 to 9 get their digit as access key: the third is "&3 Title", the twelfth plain
        // "12 Title". The title is filled in last, so a percent sign followed by a digit in it is
        // left as it is.
        QAction* a = windowMenu_->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                                        : QStringLiteral("%1 %2").arg(number).arg(title));
        a->setCheckable(true);
        a->setChecked(s == mdi_->currentSubWindow());
        // The window may be closed before its entry is chosen; the guarded pointer is then null
        // and the click does nothing.
        QPointer<QMdiSubWindow> target = s;
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                mdi_->setActiveSubWindow(target);
        });
        windowListActions_ << a;
        ++number;
    }
}

// Gives MenuDispatch the commands the main window carries out itself. A name that already has an
// entry is left alone, so the application's own table wins, and within this method the earlier
// installation wins over the later ones from FrameCompany and the report items.
void Main_Menu::installFrameCommands()
{
    auto install = [this](const QString& name, const MenuAction& action) {
        if (MenuDispatch::find(name))
            return; // the app's table has its own entry
        MenuDispatch::set(name, action);
        // Remembered so that the destructor removes exactly these.
        installedCommands_ << name;
    };
    using A = MenuAction;
    // Goes through closeEvent like the window's own close button, so unsaved work can still stop
    // the exit.
    install(QStringLiteral("mnuFileExit"), A::frame([this] { close(); }));
    install(QStringLiteral("mnuViewStatusBar"),
            A::frame([this] { statusBar()->setVisible(entries_.value(QStringLiteral("mnuViewStatusBar"))->isChecked()); }));
    install(QStringLiteral("mnuViewToolbar"),
            A::frame([this] { toolBar_->setVisible(entries_.value(QStringLiteral("mnuViewToolbar"))->isChecked()); }));
    install(QStringLiteral("mnuCloseActive"), A::frame([this] { CloseActiveForm(); }));
    install(QStringLiteral("mnuCloseAll"), A::frame([this] { CloseAllForms(); }));
    install(QStringLiteral("mnuWindowCascade"), A::frame([this] { mdi_->cascadeSubWindows(); }));
    install(QStringLiteral("mnuWindowTileHorizontal"), A::frame([this] { FrameWindows::tile(mdi_, Qt::Horizontal); }));
    install(QStringLiteral("mnuWindowTileVertical"), A::frame([this] { FrameWindows::tile(mdi_, Qt::Vertical); }));
    install(QStringLiteral("mnuWindowArrangeIcons"), A::frame([this] { FrameWindows::arrangeIcons(mdi_); }));
    install(QStringLiteral("mnuBrowserDocs"), A::form([] { FrameWindows::showSingle<Main_Browser>(); }));
    install(QStringLiteral("mnuHelpContents"), A::frame([] { HelpCommands::ShowHelp(); }));
    install(QStringLiteral("mnuHelpSearchForHelpOn"), A::frame([] { HelpCommands::ShowHelp(); }));
    install(QStringLiteral("mnuHelpAbout"), A::form([this] {
                Main_About about(this);
                about.exec();
            }));
    // These three names are the dispatch entries of the toolbar buttons Calendar, Calculator and
    // Screen; without them those buttons would be disabled.
    install(QStringLiteral("Calendar"), A::form([] { Menu_Calendar::ShowDesk(); }));
    install(QStringLiteral("Calculator"), A::form([] { FrameWindows::showSingle<Menu_Calculator>(); }));
    install(QStringLiteral("Screen"), A::form([] { FrameWindows::showSingle<frmResolutionInfo>(); }));

    for (const auto& [name, action] : FrameCompany::commands())
        install(name, action);

    // Plain report items: available once the launcher is there and their template is shipped.
    for (const MenuTree::Node& n : MenuTree::nodes())
        if (*n.report)
            install(QString::fromLatin1(n.name), A::report(QString::fromLatin1(n.report)));
}

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the program's windows, to look at them: makes a company with a small sample ledger in a
// folder of its own, opens every window the menus open, one after the other, and writes each as a PNG
// (the main window around it for a child window), then one report page.
//
//   torvik_screens <folder for the PNGs>
//
// Run it through scripts/screens (offscreen, 1280x800 or the size given; the main window fills the
// screen). Every message is answered with No, Cancel or OK, so nothing is saved, posted or deleted; every
// window is closed again before the next one opens.
#include "MenuTable.h"
#include "common/CompanyCreator.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameHooks.h"
#include "frame/Main_Menu.h"
#include "frame/MenuTree.h"
#include "ledger/engine/GL_Entry_Module.h"
#include "ledger/engine/TemplateCharts.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Server.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyboardAccess.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "posting/AccountBalances.h"
#ifdef TORVIK_HAS_REPORTS
#include "reports/frmReportViewer.h"
#include <QWebEngineView>
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

// Shared by the whole run; Qt::endl flushes each line, so the log names the window being worked on
// if the run stops there.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Runs the event loop for the full time given, so that windows get laid out and painted and the
// timers set up in main() can fire. Windows may also vanish meanwhile, which is why callers hold
// them by QPointer across it.
void settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A whole run of other characters becomes a single underscore: "Main Menu: (A)" gives
// "Main_Menu_A_".
QString fileSafe(QString name)
{
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    return name;
}

// Writes the pictures under one running number, so that the files sort in the order they were
// taken. The menu loop, the modal watch and the report handler in main() share one object and with
// it the count.
class Shots {
public:
    explicit Shots(const QString& folder) : folder_(folder) { QDir().mkpath(folder); }

    void save(QWidget* w, const QString& name)
    {
        // The number is padded to three digits, as in "001-Main_Menu.png". It goes up even when
        // the file cannot be written, so a gap in the numbers marks a failed picture.
        const QString file = QDir(folder_).filePath(QStringLiteral("%1-%2.png").arg(++count_, 3, 10, QLatin1Char('0')).arg(fileSafe(name)));
        // grab() paints the widget itself with its children and does not read the screen, so it
        // also works on the offscreen platform.
        if (w->grab().save(file))
            out() << file << " " << w->width() << "x" << w->height() << "  " << w->windowTitle() << Qt::endl;
        else
            out() << "could not write " << file << Qt::endl;
    }

private:
    QString folder_;
    int count_ = 0;
};

// The messages go to the log; the answer is the one that changes nothing.
Messages::Answer quietAnswer(const Messages::Message& m)
{
    out() << "    message: " << m.title << ": " << QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
    return Messages::unchangedAnswer(m.buttons);
}

// Two vendors owed on posted vouchers, and the cash account as a bank, so the payables windows have
// something to show.
void samplePayables(Database& db, const QString& cash, int year)
{
    // The account is empty when the chart has no cash account; the payables are then left out
    // altogether.
    if (cash.isEmpty())
        return;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [BANK Accounts] WHERE [BANK ACCT ID] = ?"), {cash}).isValid())
        db.exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Next Check No]) VALUES (?, "
                               "'Operating account', 1001)"),
                {cash});
    // The due date is the 10th of the month after `month`, in the same year, so `month` may be 11
    // at most.
    struct Voucher {
        const char* vendor;
        const char* name;
        const char* number;
        double amount;
        int month;
    };
    const Voucher vouchers[] = {{"NORTHWIND", "Northwind Office Supply", "NW-4471", 418.50, 4},
                                {"NORTHWIND", "Northwind Office Supply", "NW-4502", 96.00, 5},
                                {"HARBOR", "Harbor Freight Lines", "HF-2231", 1260.00, 5}};
    for (const Voucher& v : vouchers) {
        const QString id = QString::fromLatin1(v.vendor);
        // Looked up first because a vendor can own several vouchers: the second NORTHWIND row
        // finds the vendor made by the first.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM [AP Vendor] WHERE [AP VEN ID] = ?"), {id}).isValid())
            db.exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES (?, ?)"),
                    {id, QString::fromLatin1(v.name)});
        const QVariant amount = QVariant::fromValue(Money::fromDouble(v.amount));
        // The amount is bound twice, as total and as balance due, with 0 paid, so the row adds up
        // and counts as owed in full. NW-4471 becomes document V-NW-4471, dated 10 April, due 10
        // May, with 418.50 open.
        db.exec(QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No], [AP PO Vendor ID], "
                               "[AP PO Vendor Invoice No], [AP PO Date], [AP PO Due Date], [AP PO Total Amount], [AP PO Amount Paid], "
                               "[AP PO Balance Due], [AP PO Posted YN]) VALUES ('Voucher', ?, ?, ?, ?, ?, ?, 0, ?, 1)"),
                {QStringLiteral("V-%1").arg(QString::fromLatin1(v.number)), id, QString::fromLatin1(v.number), QDate(year, v.month, 10),
                 QDate(year, v.month + 1, 10), amount, amount});
    }
}

// Fills a new company in an order that matters: the chart first, because the entries look their
// accounts up in it, then the fiscal year and its periods, then the entries and last the payables,
// which reuse the cash account.
void sampleLedger(Database& db)
{
    // value() gives an empty string when there is no second business type, where at() would not be
    // allowed.
    const QString type = TemplateCharts::BusinessTypes().value(1);
    const QStringList industries = TemplateCharts::Industries(db, type);
    if (!industries.isEmpty())
        TemplateCharts::Load(db, industries.first(), type);

    const int year = QDate::currentDate().year();
    // Finance charges on, so that Month End's first step opens its window.
    QStringList sets{QStringLiteral("[SYS COM Fiscal Start Date] = ?"), QStringLiteral("[SYS COM Fiscal End Date] = ?"),
                     QStringLiteral("[SYS COM Finance Charges YN] = 1")};
    // The values are bound by position, so each "?" added to `sets` needs its value added here in
    // the same order. The parts with a fixed 0 or 1 take none.
    QVariantList values{QDate(year, 1, 1), QDate(year, 12, 31)};
    for (int n = 1; n <= 13; ++n) {
        sets << QStringLiteral("[SYS COM P%1 Date] = ?").arg(n) << QStringLiteral("[SYS COM P%1 Closed] = 0").arg(n);
        // Periods 1 to 12 start on the first of their month, so period 2 gets 1 February; period
        // 13 gets a null that still has the date type. That makes 15 values for 15 placeholders.
        values << (n <= 12 ? QVariant(QDate(year, n, 1)) : QVariant(QMetaType::fromType<QDate>()));
    }
    // The UPDATE below would change nothing in an empty table. It has no WHERE, so it reaches
    // whatever row is there.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Company]")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('SAMPLE')"));
    db.exec(QStringLiteral("UPDATE [SYS Company] SET ") + sets.join(QStringLiteral(", ")), values);

    // MIN settles on one account however many match. Without a match it yields NULL, which turns
    // into an empty string that the code below tests for.
    auto account = [&db](const QString& like) {
        return db
            .scalar(QStringLiteral("SELECT MIN([GL COA Account No]) FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] LIKE ?"), {like})
            .toString();
    };
    const QString cash = account(QStringLiteral("%Cash%"));
    const QString expense = account(QStringLiteral("%Expense%"));
    const QString income = account(QStringLiteral("%Income%"));
    // One amount serves both sides, so an entry made from this always balances.
    struct Entry {
        const char* description;
        QString debit;
        QString credit;
        double amount;
        int month;
    };
    const Entry entries[] = {
        {"Owner's opening deposit", cash, income, 12500.00, 1},
        {"Office supplies for the front desk", expense, cash, 245.80, 2},
        {"Consulting fees received", cash, income, 3180.25, 3},
    };
    for (const Entry& e : entries) {
        // A chart without one of the account types loses just the entries that need it.
        if (e.debit.isEmpty() || e.credit.isEmpty())
            continue;
        const QDate date(year, e.month, 15);
        // The database gives the number, and RETURNING brings it back for the detail rows and the
        // posting.
        const int number = db.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], "
                                                             "[GL TRANS Date], [GL TRANS Reference], [GL TRANS Description]) "
                                                             "VALUES (?, 'System', ?, '-Created by ', ?) RETURNING [GL TRANS Number]"),
                                              {QStringLiteral("GL sample"), date, QString::fromLatin1(e.description)})
                               .toInt();
        // Two rows per entry, the debit first. The supplies entry gives expense 245.80 debit and 0
        // credit, then cash 0 debit and 245.80 credit.
        for (const auto& [acct, debit] : {std::pair{e.debit, true}, std::pair{e.credit, false}})
            db.exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                   "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount]) VALUES (?, ?, ?, ?)"),
                    {number, acct, QVariant::fromValue(debit ? Money::fromDouble(e.amount) : Money()),
                     QVariant::fromValue(debit ? Money() : Money::fromDouble(e.amount))});
        // The entries of January and February are posted; the one of March stays unposted.
        if (e.month < 3)
            GL_Entry_Module::PostEntry(db, number, date, QStringLiteral("GL %1").arg(number));
    }
    samplePayables(db, cash, year);
}

// Items that would leave the program, change the company or only arrange windows: not pictured.
bool skipped(const QString& name)
{
    static const QSet<QString> frame{QStringLiteral("mnuFileNew"),
                                     QStringLiteral("mnuFileOpen"),
                                     QStringLiteral("mnuFileClose"),
                                     QStringLiteral("mnuFileExit"),
                                     QStringLiteral("mnuCloseActive"),
                                     QStringLiteral("mnuCloseAll"),
                                     QStringLiteral("mnuWindowCascade"),
                                     QStringLiteral("mnuWindowTileHorizontal"),
                                     QStringLiteral("mnuWindowTileVertical"),
                                     QStringLiteral("mnuWindowArrangeIcons"),
                                     QStringLiteral("mnuViewStatusBar"),
                                     QStringLiteral("mnuViewToolbar")};
    return frame.contains(name) || name.startsWith(QLatin1String("mnuBrowser"));
}

// Windows that no menu item opens but a button of a menu's window does: the button is pressed once the
// window is pictured, and what it opens is pictured too.
QStringList followUps(const QString& item)
{
    // Keyed by menu item, with the object names of the buttons in the order they are pressed. An
    // item not listed here gives an empty list, so nothing is pressed for it.
    static const QHash<QString, QStringList> buttons{
        {QStringLiteral("mnuMonthEnd"), {QStringLiteral("Command1"), QStringLiteral("Command2")}},
        {QStringLiteral("mnuInventoryInventoryItems"), {QStringLiteral("cmdSetup")}},
    };
    return buttons.value(item);
}

// Buttons of one window that share an access key: the key reaches only one of them.
void reportClashes(QWidget* window, const QString& shot)
{
    // A child window is only the frame around the form, so the search starts at the form inside
    // it.
    QWidget* scope = qobject_cast<QMdiSubWindow*>(window) ? static_cast<QMdiSubWindow*>(window)->widget() : window;
    QHash<QKeySequence, QStringList> owners;
    // Buttons are gathered under their key, so a key with two or more owners becomes one line that
    // names them all.
    for (QAbstractButton* b : KeyboardAccess::accessButtons(scope))
        owners[KeyboardAccess::accessKeyOf(b)] << b->objectName() + QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            out() << "  access key clash in " << shot << ": " << it.key().toString() << " " << it.value().join(QStringLiteral(", "))
                  << Qt::endl;
}

// A snapshot of what is visible now, child windows first, then top-level ones other than the main
// window, menus and tool tips. Callers take one before an action and compare it with one taken
// after, to find what the action opened. The entries are QPointers, as a window may be deleted
// while the list is held.
QList<QPointer<QWidget>> openWindows(Main_Menu& main)
{
    QList<QPointer<QWidget>> list;
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        if (s->isVisible())
            list << s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible() && w->isWindow() && !w->inherits("QMenu") && !w->inherits("QTipLabel"))
            list << w;
    return list;
}

} // namespace

// Answers 1 when a DbError stops the sample company from being made. A picture that cannot be
// written is only logged and leaves the exit code at 0.
int main(int argc, char* argv[])
{
    AccountBalances::giveTotalsFillToUpgrade();
    // The platform is chosen when the application object is made, so this has to come before it. A
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0) {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    }
    // Has to be set before the application object exists; the web engine needs the shared
    // contexts.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Torvik"));
    QApplication::setApplicationName(QStringLiteral("TorvikScreens"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");

    // A company store and settings of its own, gone afterwards.
    QTemporaryDir scratch;
    // The temporary folder is declared before the main window, so it is removed after the window
    // is destroyed.
    qputenv("TORVIK_STORE_DIR", scratch.filePath(QStringLiteral("companies")).toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    Messages::setHandler(quietAnswer);
    ReadOnlyLook::install();
    MenuTable::Install();

    Shots shots(folder);
    Main_Menu main;
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    settle();

    try {
        const Server server = Server::login(Server::kLocal, {}, {});
        CompanyCreator(ResourceFiles::path(QStringLiteral("new.sql"))).create(server, QStringLiteral("sample"));
        sampleLedger(CompanyDb::db());
    } catch (const DbError& e) {
        out() << "the sample company could not be made: " << e.text() << Qt::endl;
        return 1;
    }
    gCompanyText = QStringLiteral("Company database sample on (local) server");
    main.SetCompanyStatus(gCompanyText);
    main.SetLoginStatus(QStringLiteral("Logged as sa"));
    // Disabled items are passed over in the loop below, so the company's menus have to be enabled
    // first. The company was made directly and not through the menus, hence the frame's state is
    // set by hand here.
    main.EnableCompanyMenus(true);
    settle();
    shots.save(&main, QStringLiteral("Main_Menu"));

    // A modal window (a pick list, a prompt, a file dialog) is pictured and closed as soon as it shows.
    QString current;
    // True while a report is chosen: its prompt is accepted so that the report goes on to open.
    // Other dialogs are rejected.
    bool acceptPrompts = false;
    // The watch ticks every 60 ms but a window stays up at least 120 ms, so without this set it
    // would be pictured more than once.
    QSet<QWidget*> seenModal;
    QTimer modalWatch;
    modalWatch.setInterval(60);
    // A modal window can hold up choose() or click() until it is closed, and code after the call
    // cannot reach it. The timer still fires inside the dialog's own event loop, so closing it
    // from here lets the call return.
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || seenModal.contains(m))
            return;
        seenModal.insert(m);
        // The delay gives the window time to paint. With the window as context, the call is
        // dropped if the window is gone by then.
        QTimer::singleShot(120, m, [&, m] {
            shots.save(m, current + QLatin1Char('-')
                              + (m->objectName().isEmpty() ? QString::fromLatin1(m->metaObject()->className()) : m->objectName()));
            reportClashes(m, current + QLatin1Char('-') + m->objectName());
            if (auto* d = qobject_cast<QDialog*>(m))
                acceptPrompts ? d->accept() : d->reject();
            else
                m->close();
        });
    });
    modalWatch.start();

    // Stays false when the build has no reports or the page never finished loading; the end of the
    // run then says so.
    bool reportPictured = false;
#ifdef TORVIK_HAS_REPORTS
    QObject::connect(&ReportViewers::instance(), &ReportViewers::viewerOpened, [&](frmReportViewer* viewer) {
        QPointer<frmReportViewer> v(viewer);
        QObject::connect(viewer->WebBrowser1, &QWebEngineView::loadFinished, viewer, [&, v](bool) {
            // A finished load does not mean a painted page, hence the further 1.5 seconds. They
            // have to fit, along with the load itself, into the 4 seconds the menu loop waits
            // after choosing a report, while `current` still names it.
            QTimer::singleShot(1500, v, [&, v] {
                if (!v)
                    return;
                shots.save(&main, current + QStringLiteral("-report"));
                reportPictured = true;
                v->close();
            });
        });
    });
#endif

    QString topMenu;
    // The nodes are read in order, with `topMenu` holding the latest Menu node passed, so an item
    // is taken to belong to the menu before it.
    for (const MenuTree::Node& n : MenuTree::nodes()) {
        const QString name = QString::fromLatin1(n.name);
        if (n.kind == MenuTree::Node::Menu)
            topMenu = name;
        if (n.kind != MenuTree::Node::Item || skipped(name))
            continue;
        QAction* item = main.menuEntry(name);
        if (!item || !item->isEnabled())
            continue;
        // One report page is enough: every report shows in the same viewer.
        const bool report = *n.report || topMenu == QLatin1String("mnuReports");
        if (report && name != QLatin1String("mnuBalanceSheet"))
            continue;
        // Set before choose(), because the modal watch and the report handler may read both while
        // that call is still running.
        current = name;
        acceptPrompts = report;
        out() << name << " (" << QString::fromLatin1(n.caption) << ")" << Qt::endl;
        const QList<QPointer<QWidget>> before = openWindows(main);
        main.choose(name);
        settle(report ? 4000 : 300);
        // Pictures the windows that are visible now but not in `old`, and answers them so that the
        // follow-up buttons can be looked for inside them.
        auto pictureNew = [&](const QList<QPointer<QWidget>>& old, const QString& shot) {
            QList<QPointer<QWidget>> opened;
            for (const QPointer<QWidget>& w : openWindows(main)) {
                if (!w || old.contains(w))
                    continue;
                opened << w;
                reportClashes(w, shot);
                // The buttons of a window that is adding a record change: their keys too.
                QWidget* scope = qobject_cast<QMdiSubWindow*>(w.data()) ? static_cast<QMdiSubWindow*>(w.data())->widget() : w.data();
                // The click comes before the picture, so a window with a usable cmdAdd is shown as
                // it looks while adding. Its keys have been checked once before that and are
                // checked again after.
                if (auto* add = scope ? scope->findChild<QPushButton*>(QStringLiteral("cmdAdd")) : nullptr;
                    add && add->isVisible() && add->isEnabled()) {
                    add->click();
                    settle(50);
                    reportClashes(w, shot + QStringLiteral(" (adding)"));
                }
                // A child window is brought to the front and pictured inside the main window. A
                // window of its own is pictured alone, with its object name added to the file
                // name.
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w.data())) {
                    main.mdiArea()->setActiveSubWindow(sub);
                    settle(50);
                    shots.save(&main, shot);
                } else {
                    shots.save(w, shot + QLatin1Char('-') + w->objectName());
                }
            }
            return opened;
        };
        const QList<QPointer<QWidget>> opened = pictureNew(before, name);
        for (const QString& button : followUps(name)) {
            QPushButton* b = nullptr;
            // The first of the opened windows that has a button of this name supplies it.
            for (const QPointer<QWidget>& w : opened)
                if (w && !b)
                    b = w->findChild<QPushButton*>(button);
            if (!b || !b->isEnabled())
                continue;
            out() << "  " << button << Qt::endl;
            // A fresh snapshot, so that only what this button opens is pictured and not the window
            // it sits in.
            const QList<QPointer<QWidget>> shown = openWindows(main);
            // Modal windows take their name from this too: one opened by Command1 of Month End
            // starts with "mnuMonthEnd-Command1-".
            current = name + QLatin1Char('-') + button;
            b->click();
            settle(300);
            pictureNew(shown, current);
        }
        Forms::closeAll();
        // Closes what Forms::closeAll() left open, but not windows that were there before this
        // item.
        for (const QPointer<QWidget>& w : openWindows(main))
            if (w && !before.contains(w))
                w->close();
        // Lets the closing finish, so that the next item's snapshot does not hold windows on their
        // way out.
        settle(50);
    }
    if (!reportPictured)
        out() << "no report page was pictured" << Qt::endl;
    modalWatch.stop();
    // The windows go before the database they show.
    Forms::closeAll();
    CompanyDb::close();
    return 0;
}

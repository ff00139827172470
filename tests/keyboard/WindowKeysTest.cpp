// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows inside the main window, worked from the keyboard alone, as a bookkeeper who
// does not reach for the mouse meets them: access keys, leaving grids, the focus where typing goes.
#include "MenuTable.h"

#include "common/DocumentForm.h"
#include "common/RecordForm.h"
#include "frame/Main_Menu.h"
#include "frame/MenuTree.h"
#include "ledger/engine/TemplateCharts.h"
#include "ledger/frm_GL_Account_Balances.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyboardAccess.h"
#include "platform/ui/MenuDispatch.h"
#include "platform/ui/ResizeModule.h"
#include "platform/ui/SaveOnClose.h"
#include "support/AccessKeys.h"
#include "support/CompanyRows.h"
#include "support/EmployeeTyping.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/ScreenFit.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using AccessKeys::clashesIn;
using AccessKeys::keylessIn;
using UiDriver::child;
using UiDriver::focusName;

namespace {

// Answers every message with the choice that changes nothing.
Messages::Answer unchanged(const Messages::Message& m)
{
    if (qEnvironmentVariableIsSet("KEYS_DEBUG"))
        fprintf(stderr, "MSG %s | %s\n", qPrintable(m.title), qPrintable(m.text));
    switch (m.buttons) {
    case Messages::Buttons::Ok: return Messages::Answer::Ok;
    case Messages::Buttons::YesNo: return Messages::Answer::No;
    case Messages::Buttons::AbortRetryIgnore: return Messages::Answer::Abort;
    default: return Messages::Answer::Cancel;
    }
}

// The control that has the focus; a combo box or spin box for its own line edit.
QWidget* focusedControl()
{
    QWidget* w = QApplication::focusWidget();
    if (w && w->parentWidget() && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

bool isCommandButton(const QWidget* w)
{
    auto* b = qobject_cast<const QPushButton*>(w);
    return b && !b->isCheckable() && !KeyboardAccess::isLookupButton(b);
}

QWidget* groupOf(QWidget* w, QWidget* form)
{
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<QGroupBox*>(p))
            return p;
    return form;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Where Tab goes in `form` from its focus, once round: the stops from the first after the command
// buttons to the last command button. Tab leaves a grid as Ctrl+Tab does.
QList<QWidget*> tabChain(QWidget* form)
{
    QList<QWidget*> chain;
    if (!QApplication::focusWidget() || !form->isAncestorOf(QApplication::focusWidget()))
        form->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 400 && QApplication::focusWidget(); ++i) {
        QWidget* w = focusedControl();
        if (!w || !form->isAncestorOf(w) || chain.contains(w))
            break;
        // Where the window put the focus counts when Tab could come there.
        if (i > 0 || (w->focusPolicy() & Qt::TabFocus))
            chain << w;
        const bool inGrid = qobject_cast<QAbstractItemView*>(w)
                            || (w->parentWidget() && qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, inGrid ? Qt::ControlModifier : Qt::NoModifier);
    }
    for (int i = 0; i < chain.size(); ++i)
        if (isCommandButton(chain[(i + chain.size() - 1) % chain.size()]) && !isCommandButton(chain[i])) {
            std::rotate(chain.begin(), chain.begin() + i, chain.end());
            break;
        }
    return chain;
}

// What is wrong with Tab in `form` against its layout, one line each.
QStringList tabFaults(QWidget* form)
{
    QStringList faults;
    const QList<QWidget*> chain = tabChain(form);
    QStringList names;
    for (QWidget* w : chain)
        names << nameOf(w);
    auto rect = [form](const QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    int lastBox = -1;
    int firstCommand = -1;
    for (int i = 0; i < chain.size(); ++i) {
        QWidget* w = chain[i];
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly())
            faults << QStringLiteral("read-only %1 is a stop").arg(nameOf(w));
        if (isCommandButton(w)) {
            if (firstCommand < 0)
                firstCommand = i;
        } else if (!qobject_cast<QAbstractButton*>(w) || !KeyboardAccess::isLookupButton(static_cast<QAbstractButton*>(w))) {
            lastBox = i;
        }
        // Tab from a box that takes typing goes on to the next box (F4 opens its list).
        if (QAbstractButton* lookup = qobject_cast<QLineEdit*>(w) ? KeyboardAccess::lookupButtonOf(w) : nullptr;
            lookup && chain.contains(lookup))
            faults << QStringLiteral("%1 is a stop after %2").arg(nameOf(lookup), nameOf(w));
    }
    if (firstCommand >= 0 && firstCommand < lastBox)
        faults << QStringLiteral("%1 comes before %2").arg(names[firstCommand], names[lastBox]);
    // Within a group Tab never goes back up in a column nor back left in a row.
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (qobject_cast<QPushButton*>(w))
            continue;
        if (previous && groupOf(previous, form) == groupOf(w, form)) {
            const QRect a = rect(previous);
            const QRect b = rect(w);
            if ((b.right() < a.left() && b.top() < a.bottom()) || (b.bottom() < a.top() && b.left() < a.right()))
                faults << QStringLiteral("%1 goes back to %2 (%3,%4 to %5,%6)")
                              .arg(nameOf(previous), nameOf(w))
                              .arg(a.x())
                              .arg(a.y())
                              .arg(b.x())
                              .arg(b.y());
        }
        previous = w;
    }
    // Every box that takes typing is a stop.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        auto* e = qobject_cast<QLineEdit*>(w);
        const bool box = (e && !e->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget())
                          && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                         || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w);
        if (box && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !chain.contains(w))
            faults << QStringLiteral("%1 is no stop").arg(nameOf(w));
    }
    if (qEnvironmentVariableIsSet("KEYS_DEBUG"))
        fprintf(stderr, "CHAIN %s: %s\n", qPrintable(form->objectName()), qPrintable(names.join(QLatin1Char(' '))));
    if (!faults.isEmpty())
        faults << QStringLiteral("chain: ") + names.join(QLatin1Char(' '))
               << QStringLiteral("focus: ") + (QApplication::focusWidget() ? nameOf(QApplication::focusWidget()) : QString());
    return faults;
}

// Where Tab takes the figures of a box array (txtFields(n) and the like) against the rows they stand
// in: within a group the next box is never above the one left nor left of it on its row.
QStringList arrayRowFaults(QWidget* form)
{
    static const QRegularExpression indexed(QStringLiteral("^\\w+\\(\\d+\\)$"));
    QList<QWidget*> boxes;
    for (QWidget* w : tabChain(form))
        if (indexed.match(w->objectName()).hasMatch() && !qobject_cast<QAbstractButton*>(w))
            boxes << w;
    auto rect = [form](const QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    QStringList faults;
    for (int i = 1; i < boxes.size(); ++i) {
        QWidget* previous = boxes[i - 1];
        QWidget* w = boxes[i];
        if (groupOf(previous, form) != groupOf(w, form))
            continue;
        const QRect a = rect(previous);
        const QRect b = rect(w);
        if ((b.right() < a.left() && b.top() < a.bottom()) || (b.bottom() < a.top() && b.left() < a.right()))
            faults << QStringLiteral("%1 goes back to %2").arg(nameOf(previous), nameOf(w));
    }
    return faults;
}

// The setup, list and payment windows whose Tab chain is checked.
const char* const kTabbedWindows[] = {"mnuDataSYS_Setup_Sales",
                                      "mnuDataSYS_Setup_Purchases",
                                      "mnuDataAR_Customer",
                                      "mnuInventoryItems",
                                      "mnuDataSYS_Setup_Company",
                                      "mnuDataSYS_Setup_Inventory",
                                      "mnuDataSYS_Setup_GL",
                                      "mnuDataSYS_Setup_Banks",
                                      "mnuDataSYS_Setup_Periods",
                                      "mnuDataSYS_Setup_Checklist",
                                      "mnuDataChartOfAccounts",
                                      "mnuDataAP_Vendor",
                                      "mnuDataLIST_Customer_Types",
                                      "mnuDataLIST_Shipping_Methods",
                                      "mnuDataLIST_Payment_Methods",
                                      "mnuDataLIST_Payment_Terms",
                                      "mnuDatafrmLISTCreditCards",
                                      "mnuDataLIST_Vendor_Types",
                                      "mnuDataLIST_Employee_Types",
                                      "mnuDataLIST_Item_Catagories",
                                      "mnuSetupItemTypes",
                                      "mnuDataLIST_Project_Types",
                                      "mnuProjects",
                                      "mnuTaxAuthorities",
                                      "mnuTaxGroup",
                                      "mnuEmployeeSetup",
                                      "mnuPayrollPayEmployees",
                                      "mnuPayrollViodChecks",
                                      "mnuPayrollPayrollSetup",
                                      "mnuPayrollYearEnd",
                                      "mnuPayrollTaxTableMaintenance",
                                      "mnuMonthEnd",
                                      "mnuSalesCashReceipts",
                                      "mnuSalesBatchPosting",
                                      "mnuPurchasingCashPayments",
                                      "mnuPurchasingPayManyVendors",
                                      "mnuPurchasingBatchPosting",
                                      "mnuAccountingBankTransactions",
                                      "mnuAccountingBankReconsiliation"};

// Windows that no menu item opens but a window of the menu does, by an access key of its own: visited
// by every walk as the menu's windows are. Month End's steps are buttons reading ">" that their labels
// give the keys of.
struct OpenedFrom {
    const char* menuName;
    Qt::Key key; // with Alt
};
const OpenedFrom kOpenedFromWindows[] = {{"mnuMonthEnd", Qt::Key_P}};

// Two rows of the table a record or document window shows, so that a move between them is seen: a
// document with a line of its own, a record by its key. A table that refuses so bare a row is left as it is.
void addTwoRowsFor(Database& db, QWidget* form)
{
    auto tryExec = [&db](const QString& sql, const QVariantList& values) {
        try {
            return db.insertReturning(sql, values);
        } catch (const DbError&) {
            return QVariant();
        }
    };
    if (auto* doc = qobject_cast<DocumentForm*>(form)) {
        const DocumentConfig& c = doc->config();
        QStringList columns;
        QVariantList values;
        if (!c.typeField.isEmpty())
            columns << c.typeField, values << c.typeValue;
        if (!c.tables.lockField.isEmpty())
            columns << c.tables.lockField, values << 0;
        // A document bears its date: a window fills a missing one in, which a move would store.
        for (const DocumentConfig::Field& f : c.fields)
            if (f.kind == DocumentConfig::Kind::Date && !f.field.isEmpty() && !f.readOnly && !columns.contains(f.field))
                columns << f.field, values << QDate::currentDate();
        for (int n = 1; n <= 2; ++n) {
            QStringList cols = columns;
            QVariantList vals = values;
            if (!c.extNumberField.isEmpty())
                cols << c.extNumberField, vals << QStringLiteral("NAV %1").arg(n);
            QStringList marks(cols.size(), QStringLiteral("?"));
            const QVariant key = tryExec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3) RETURNING [%4]")
                                             .arg(c.tables.header, cols.join(QStringLiteral("], [")), marks.join(QStringLiteral(", ")),
                                                  c.tables.key),
                                         vals);
            if (key.isValid() && !c.tables.lines.isEmpty())
                tryExec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?) RETURNING [%2]").arg(c.tables.lines, c.tables.lineParent),
                        {key});
        }
        return;
    }
    if (auto* record = qobject_cast<RecordForm*>(form)) {
        const RecordForm::Config& c = record->config();
        const QString table = c.updateTable.isEmpty() ? c.source : c.updateTable;
        if (c.boxes.isEmpty() || c.variant == RecordForm::Variant::SingleRecord || table.contains(QLatin1Char('(')))
            return;
        for (const char* key : {"NAVA", "NAVB"})
            tryExec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?) RETURNING [%2]").arg(table, c.boxes.first().field),
                    {QString::fromLatin1(key)});
    }
}

// How many records the window's status counts, "Record: 1 of 12"; 0 without one.
int recordsCounted(QWidget* form)
{
    auto* status = form->findChild<QLabel*>(QStringLiteral("lblStatus"));
    static const QRegularExpression counted(QStringLiteral("^Record: \\d+ of (\\d+)$"));
    const QRegularExpressionMatch m = status && status->isVisible() ? counted.match(status->text()) : QRegularExpressionMatch();
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The places of a window where something is typed: its first shown text box that takes typing, and its
// lines' grid (with no cell open, and with its first cell open).
QList<QWidget*> typingPlaces(QWidget* form)
{
    QList<QWidget*> places;
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->focusPolicy() != Qt::NoFocus
            && !qobject_cast<QAbstractItemView*>(e->parentWidget() ? e->parentWidget()->parentWidget() : nullptr)
            && !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())) {
            places << e;
            break;
        }
    // The lines of a document; a grid of a record window's own records moves between them as a list does.
    for (QTableView* t : qobject_cast<DocumentForm*>(form) ? form->findChildren<QTableView*>() : QList<QTableView*>())
        if (t->isVisible() && t->isEnabled() && t->editTriggers() != QAbstractItemView::NoEditTriggers && t->model()
            && t->model()->rowCount() > 0) {
            places << t;
            break;
        }
    return places;
}

// The program's own message boxes, while it lives, each answered by a key once it is up and has the
// keys, as a typist answers them: `answer` to a question, Return to a notice of one button. The
// scripted answers come back however the test ends.
class AnswerByKeys {
public:
    explicit AnswerByKeys(Qt::Key answer) : scripted_(Messages::setHandler({}))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == answered_ || QApplication::activeWindow() != box || !QApplication::focusWidget())
                return;
            answered_ = box;
            asked << box->text();
            QTest::keyClick(QApplication::focusWidget(), box->buttons().size() > 1 ? answer : Qt::Key_Return);
        });
        timer_.start();
    }
    ~AnswerByKeys() { Messages::setHandler(scripted_); }
    AnswerByKeys(const AnswerByKeys&) = delete;
    AnswerByKeys& operator=(const AnswerByKeys&) = delete;

    QStringList asked; // the texts of the boxes answered

private:
    Messages::Handler scripted_;
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};
} // namespace

class WindowKeysTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        CompanyRows::addAccount(db(), "1010", "Checking", "Cash", "Debit");
        CompanyRows::addAccount(db(), "1200", "Receivables", "Accounts Receivable", "Debit");
        CompanyRows::addAccount(db(), "4000", "Sales", "Income", "Credit");
        CompanyRows::setMonthlyPeriods(db(), QDate::currentDate().year());
        MenuTable::Install();
        main_ = std::make_unique<Main_Menu>();
        main_->setGeometry(20, 20, 1280, 900);
        main_->EnableCompanyMenus(true, true);
        ASSERT_TRUE(UiDriver::showActive(main_.get()));
        // What a window says as it opens (empty lists) is not the point here; a test that is about a
        // message scripts it.
        previous_ = Messages::setHandler(unchanged);
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        Messages::setHandler(unchanged);
        main_->CloseAllForms();
        main_.reset();
        Messages::setHandler(previous_);
        for (const MenuTree::Node& n : MenuTree::nodes())
            if (n.kind == MenuTree::Node::Item)
                MenuDispatch::remove(QString::fromLatin1(n.name));
        UiDriver::processDeferredDeletes();
        CompanyTest::TearDown();
    }

    // Chooses a menu item; the form of the child window it made active.
    QWidget* choose(const char* item)
    {
        main_->choose(QString::fromLatin1(item));
        QApplication::processEvents();
        QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // A window that asks for something modal as it opens is answered with Cancel while `modal` runs.
    static void cancelModals(QTimer& modal)
    {
        modal.setInterval(20);
        QObject::connect(&modal, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        modal.start();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { UiDriver::pressFocused(k, mods); }
    // One unposted ledger entry, so that GL Entry opens on it rather than adding.
    void addEntry()
    {
        const int number = db().insertReturning(
                                   QStringLiteral(
                                       "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                       "[GL TRANS Reference], [GL TRANS Description]) VALUES ('GL 1', 'System', ?, 'ann', 'Rent') "
                                       "RETURNING [GL TRANS Number]"),
                                   {QDate::currentDate()})
                               .toInt();
        db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                 "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount]) VALUES (?, '1010', 0, 0)"),
                  {number});
    }
    // Tabs on from the focus until a control of that name has it; false after `most` presses.
    static bool tabTo(const QString& name, int most = 40)
    {
        for (int i = 0; i < most && focusName() != name; ++i)
            key(Qt::Key_Tab);
        return focusName() == name;
    }

    // Opens each window of the menus in turn (not the reports, the file commands or the browser) and
    // hands every window it shows to `visit`; answers how many were visited. Questions are cancelled.
    int forEveryMenuWindow(const std::function<void(const QString& menuName, QWidget* form)>& visit)
    {
        QTimer modal;
        cancelModals(modal);
        const QSet<QString> notWindows{"mnuFileNew", "mnuFileOpen", "mnuFileClose", "mnuFileExit", "mnuCloseActive", "mnuCloseAll"};
        QString topMenu;
        int visited = 0;
        for (const MenuTree::Node& n : MenuTree::nodes()) {
            const QString name = QString::fromLatin1(n.name);
            if (n.kind == MenuTree::Node::Menu)
                topMenu = name;
            if (n.kind != MenuTree::Node::Item || *n.report || topMenu == QLatin1String("mnuReports") || notWindows.contains(name)
                || !MenuDispatch::available(name) || name.startsWith(QLatin1String("mnuBrowser")))
                continue;
            // A window of its own (the help) may have taken the activation from the main window.
            if (!main_->isActiveWindow())
                UiDriver::showActive(main_.get());
            main_->choose(name);
            QApplication::processEvents();
            visited += visitShown(name, {}, visit);
            // The windows this one opens by its access keys, each opened afresh from it.
            for (const OpenedFrom& opened : kOpenedFromWindows) {
                if (name != QLatin1String(opened.menuName))
                    continue;
                main_->CloseAllForms();
                UiDriver::processDeferredDeletes();
                if (!main_->isActiveWindow())
                    UiDriver::showActive(main_.get());
                main_->choose(name);
                QApplication::processEvents();
                const QList<QMdiSubWindow*> before = main_->mdiArea()->subWindowList();
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main_.get(), opened.key, Qt::AltModifier);
                QApplication::processEvents();
                const QString by = name + QStringLiteral(" Alt+") + QChar(opened.key);
                const int shown = visitShown(by, before, visit);
                EXPECT_GE(shown, 1) << by.toStdString() << " opened nothing";
                visited += shown;
            }
            main_->CloseAllForms();
            UiDriver::processDeferredDeletes();
        }
        return visited;
    }
    // Hands `visit` each shown child window that is not one of `before`; answers how many.
    int visitShown(const QString& name, const QList<QMdiSubWindow*>& before,
                   const std::function<void(const QString& menuName, QWidget* form)>& visit)
    {
        int visited = 0;
        for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList()) {
            QWidget* form = sub->widget();
            if (!form || !sub->isVisible() || before.contains(sub))
                continue;
            ++visited;
            visit(name, form);
        }
        return visited;
    }

    // What outOfReach finds in each window the menu opens, as "item: names (its least size)" a line;
    // empty when every window is whole.
    std::string outOfReachInEveryMenuWindow()
    {
        // Each window as it opens on this screen: none left open from before, one that stays open (it
        // refuses to close) judged once.
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
        QList<QPointer<QWidget>> judged;
        QStringList out;
        forEveryMenuWindow([&](const QString& name, QWidget* form) {
            if (judged.contains(form))
                return;
            judged << form;
            if (const std::string names = outOfReach(main_->mdiArea(), form); !names.empty())
                out << name + QStringLiteral(": ") + QString::fromStdString(names)
                           + QStringLiteral(" (its least size %1x%2)")
                                 .arg(form->minimumSizeHint().width())
                                 .arg(form->minimumSizeHint().height());
        });
        out.removeDuplicates();
        return out.join(QLatin1Char('\n')).toStdString();
    }

    QTemporaryDir settings_;
    std::unique_ptr<Main_Menu> main_;
    Messages::Handler previous_;
};

TEST_P(WindowKeysTest, EveryWindowGivesEachShownCommandButtonAnAccessKeyOfItsOwn)
{
    const int windows = forEveryMenuWindow([this](const QString& name, QWidget* form) {
        EXPECT_EQ(clashesIn(form).join(QStringLiteral("; ")).toStdString(), "") << name.toStdString();
        EXPECT_EQ(keylessIn(form), "") << name.toStdString();
        // Adding a record shows other buttons.
        auto* add = form->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
        if (add && add->isVisible() && add->isEnabled()) {
            add->click();
            QApplication::processEvents();
            EXPECT_EQ(clashesIn(form).join(QStringLiteral("; ")).toStdString(), "") << name.toStdString() << " while adding";
            EXPECT_EQ(keylessIn(form), "") << name.toStdString() << " while adding";
        }
    });
    EXPECT_GE(windows, 40);
}

// Home, End, Up, Down, Page Up and Page Down typed in a box or a line cell of every record and document
// window act on that box or cell: the record shown stays, and nothing is stored. Only from a place where
// nothing is typed do they move between records.
TEST_P(WindowKeysTest, NavigationKeysInABoxOrALineCellKeepTheRecordShown)
{
    forEveryMenuWindow([this](const QString&, QWidget* form) { addTwoRowsFor(db(), form); });
    const QStringList tables{"GL Transaction",     "GL Transaction Detail", "AR Sales",  "AR Sales Detail", "AP Purchase",
                             "AP Purchase Detail", "AR Customer",           "AP Vendor", "INV Items",       "GL Chart Of Accounts"};
    const QStringList stored = CompanyRows::tableRows(db(), tables);
    const Qt::Key keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    QStringList moved;
    QSet<QString> windows;
    int presses = 0;
    forEveryMenuWindow([&](const QString& name, QWidget* form) {
        // A question the window asked as it opened may have left the main window inactive.
        if (!main_->isActiveWindow()) {
            ASSERT_TRUE(UiDriver::showActive(main_.get()));
        }
        if (recordsCounted(form) < 2)
            return;
        auto* first = form->findChild<QPushButton*>(QStringLiteral("cmdFirst"));
        auto* last = form->findChild<QPushButton*>(QStringLiteral("cmdLast"));
        if (!first || !last || !first->isEnabled())
            return;
        windows << name;
        for (const Qt::Key k : keys) {
            // From the end the key would move away from, were it a move.
            const bool backwards = k == Qt::Key_Home || k == Qt::Key_Up || k == Qt::Key_PageUp;
            (backwards ? last : first)->click();
            QApplication::processEvents();
            // Typing places are looked for again: a move may show another document's lines.
            for (QWidget* place : typingPlaces(form)) {
                for (const bool cellOpen : {false, true}) {
                    auto* grid = qobject_cast<QTableView*>(place);
                    if (cellOpen && !grid)
                        continue;
                    place->setFocus(Qt::OtherFocusReason);
                    if (grid) {
                        grid->setCurrentIndex(grid->model()->index(0, grid->horizontalHeader()->logicalIndex(0)));
                        if (cellOpen)
                            grid->edit(grid->currentIndex());
                    }
                    QApplication::processEvents();
                    const QString before = form->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
                    const QString where = nameOf(focusedControl() ? focusedControl() : place);
                    if (!form->isAncestorOf(QApplication::focusWidget()))
                        continue;
                    ++presses;
                    key(k);
                    QApplication::processEvents();
                    const QString after = form->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
                    if (after != before)
                        moved << QStringLiteral("%1 %2 %3: %4 -> %5").arg(name, where, QKeySequence(k).toString(), before, after);
                    // Esc drops the open cell's edit, and only there.
                    if (grid && cellOpen && QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() == grid->viewport())
                        key(Qt::Key_Escape);
                }
            }
        }
    });
    EXPECT_EQ(moved.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(CompanyRows::tableRows(db(), tables).join(QLatin1Char('\n')).toStdString(), stored.join(QLatin1Char('\n')).toStdString());
    EXPECT_GE(windows.size(), 20) << QStringList(windows.begin(), windows.end()).join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(presses, 200);
}

TEST_P(WindowKeysTest, TabGoesThroughEachWindowAsItsControlsStand)
{
    QTimer modal;
    cancelModals(modal);
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C1', 'Alpha')"));
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description]) VALUES ('WIDGET', 'Widget')"));
    for (const char* item : kTabbedWindows) {
        QWidget* form = choose(item);
        ASSERT_TRUE(form) << item;
        EXPECT_EQ(tabFaults(form).join(QLatin1Char('\n')).toStdString(), "") << item;
        // Adding makes the key box writable: a stop again, in its place.
        auto* add = form->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
        if (add && add->isVisible() && add->isEnabled() && add->text() == QLatin1String("&Add")) {
            add->click();
            QApplication::processEvents();
            EXPECT_EQ(tabFaults(form).join(QLatin1Char('\n')).toStdString(), "") << item << " while adding";
        }
        main_->CloseAllForms();
        UiDriver::processDeferredDeletes();
    }
}

// Every window the menu opens, and the account balances the chart opens: Tab takes a box array's
// boxes row by row as they stand, never in their numbers where those differ.
TEST_P(WindowKeysTest, TabTakesEveryWindowsBoxArraysInTheirRows)
{
    const int walked = forEveryMenuWindow([](const QString& name, QWidget* form) {
        EXPECT_EQ(arrayRowFaults(form).join(QLatin1Char('\n')).toStdString(), "") << name.toStdString();
    });
    EXPECT_GE(walked, 40);
}

// On a window of its own: one the walk above leaves closing could take the focus from it.
TEST_P(WindowKeysTest, TabTakesTheAccountBalancesInTheirRows)
{
    auto* balances = new frm_GL_Account_Balances;
    balances->OpenAccount(QStringLiteral("1010"));
    ASSERT_TRUE(UiDriver::showActive(balances));
    balances->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("BUD"), 0))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(arrayRowFaults(balances).join(QLatin1Char('\n')).toStdString(), "");
    balances->cmdClose_Click();
    UiDriver::processDeferredDeletes();
}

TEST_P(WindowKeysTest, GLEntrysAccessKeysGoBeforeTheMenusOfTheSameLetters)
{
    addEntry();
    QWidget* entry = choose("mnuAccountingGLEntry");
    ASSERT_TRUE(entry);
    auto* add = child<QPushButton>(entry, "cmdAdd");
    child<QPushButton>(entry, "cmdRefresh")->setFocus();
    {
        MessageScript none;
        key(Qt::Key_A, Qt::AltModifier);
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(add->text(), "&Save");
    // Cancel while adding; Refresh (the Reports menu's R) once browsing again.
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(add->text(), "&Add");
    key(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(focusName(), "cmdRefresh");
    // A letter the window has no button for opens its menu.
    key(Qt::Key_Y, Qt::AltModifier);
    ASSERT_TRUE(QApplication::activePopupWidget());
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), "mnuPayroll");
}

// A message box that closes on a desktop may leave the focus on nothing, or on the child window's frame:
// the active window's Save still goes before the Setup menu.
TEST_P(WindowKeysTest, TheActiveWindowsAccessKeysGoBeforeTheMenusWhereverTheFocusIs)
{
    addEntry();
    const struct {
        const char* focus;
        std::function<void(QMdiSubWindow*)> put;
    } cases[] = {
        {"nothing", [](QMdiSubWindow*) { QApplication::focusWidget()->clearFocus(); }},
        {"the child window's frame", [](QMdiSubWindow* sub) { sub->setFocus(); }},
        {"the main window's work area", [this](QMdiSubWindow*) { main_->mdiArea()->setFocus(); }},
    };
    for (const auto& c : cases) {
        QWidget* entry = choose("mnuAccountingGLEntry");
        ASSERT_TRUE(entry) << c.focus;
        auto* add = child<QPushButton>(entry, "cmdAdd");
        add->click();
        ASSERT_EQ(add->text(), "&Save") << c.focus;
        QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
        c.put(sub);
        ASSERT_EQ(main_->mdiArea()->activeSubWindow(), sub) << c.focus;
        QSignalSpy saved(add, &QPushButton::clicked);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main_.get(), Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.focus;
        EXPECT_EQ(saved.count(), 1) << c.focus;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        main_->CloseAllForms();
        UiDriver::processDeferredDeletes();
    }
}

TEST_P(WindowKeysTest, SetupItemsAltAPressesAddNotTheAccountingMenu)
{
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description]) VALUES ('BOLT', 'Bolt')"));
    QWidget* items = choose("mnuInventoryItems");
    ASSERT_TRUE(items);
    auto* add = child<QPushButton>(items, "cmdAdd");
    ASSERT_EQ(add->text(), "&Add");
    child<QLineEdit>(items, "txtFields(1)")->setFocus();
    key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(add->text(), "&Cancel");
    // Cancel and Close while adding: each its own key.
    EXPECT_EQ(clashesIn(items), QStringList());
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(add->text(), "&Add");
    EXPECT_TRUE(items->isVisible());
}

TEST_P(WindowKeysTest, AfterLoadCoaTheChartHasTheFocusAndEscClosesIt)
{
    db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
    QWidget* chart = choose("mnuAccountingChartOfAccounts");
    ASSERT_TRUE(chart);
    child<QWidget>(chart, "grdDataGrid")->setFocus();
    key(Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(child<QWidget>(chart, "frCOA")->isVisible());
    auto* list = child<QListWidget>(chart, "lstBussType");
    list->setFocus();
    list->setCurrentItem(list->findItems(QStringLiteral("Retail"), Qt::MatchExactly).value(0));
    {
        MessageScript script;
        script.expect(TemplateCharts::kConfirm, TemplateCharts::kTitle, Messages::Icon::Question, Messages::Buttons::YesNo,
                      Messages::Answer::Yes);
        key(Qt::Key_O, Qt::AltModifier);
    }
    EXPECT_FALSE(child<QWidget>(chart, "frCOA")->isVisible());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(chart->isAncestorOf(QApplication::focusWidget())) << focusName().toStdString();
    QPointer<QWidget> alive(chart);
    key(Qt::Key_Escape);
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_P(WindowKeysTest, CtrlTabLeavesTheGridsThatHeldTheFocus)
{
    addEntry();
    struct Case {
        const char* item;
        const char* reached; // a button after the grid that Tab gets to once out of it
    };
    const Case cases[] = {
        {"mnuSalesBatchPosting", "cmdClose"},
        {"mnuAccountingGLEntry", "cmdUpdate"},
        {"mnuSalesCashReceipts", "cmdClose"},
        {"mnuPayrollEmploeesSetup", "cmdClose(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* form = choose(c.item);
        ASSERT_TRUE(form);
        auto* grid = child<QTableView>(form, QStringLiteral("grdDataGrid"));
        ASSERT_TRUE(grid);
        grid->setFocus();
        if (grid->model() && grid->model()->rowCount() > 0)
            grid->setCurrentIndex(grid->model()->index(0, 0));
        ASSERT_EQ(focusName(), "grdDataGrid");
        key(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_NE(focusName(), "grdDataGrid");
        EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(tabTo(QString::fromLatin1(c.reached))) << focusName().toStdString();
        // And back into the grid, then out before it.
        grid->setFocus();
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_NE(focusName(), "grdDataGrid");
        EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
        main_->CloseAllForms();
        UiDriver::processDeferredDeletes();
    }
}

TEST_P(WindowKeysTest, TheInvoiceOpensInTheCustomerIdWhoseF4ListFindsWhatIsTyped)
{
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('BOLT', 'Bolt Ltd')"));
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('ACME', 'Acme Inc')"));
    QWidget* invoice = choose("mnuSalesSalesEntry");
    ASSERT_TRUE(invoice);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(invoice->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(focusName(), "txtFieldsCust(0)");

    QString typedInto;
    PickListDriver::whenOpens([&typedInto](PickList& list) {
        QWidget* typing = list.focusWidget();
        ASSERT_TRUE(typing);
        typedInto = typing->objectName();
        QTest::keyClicks(typing, "AC");
        QTest::keyClick(typing, Qt::Key_Return);
    });
    key(Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    EXPECT_EQ(typedInto, "txtFieldFind");
    EXPECT_EQ(UiDriver::textOf(invoice, "txtFieldsCust(0)"), "ACME");
    EXPECT_NE(focusName(), "txtFieldsCust(0)");
    EXPECT_NE(focusName(), "cmdLookupAdd");
    EXPECT_TRUE(invoice->isAncestorOf(QApplication::focusWidget()));
}

// A list opened by F4 from a box starts at what was typed there, and Enter picks the row found: the
// receiving's Vendor ID as the account boxes.
TEST_P(WindowKeysTest, F4OpensTheVendorListAtWhatWasTypedAndEnterPicksIt)
{
    db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES ('INK', 'Ink Works LLC')"));
    db().exec(QStringLiteral(
        "INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name], [AP VEN Address 1]) VALUES ('PAPCO', 'Paper Co', '1 Mill Rd')"));
    QWidget* receiving = choose("mnuPurchasingReceiving");
    ASSERT_TRUE(receiving);
    auto* vendor = child<QLineEdit>(receiving, QStringLiteral("txtFieldsVendor(0)"));
    ASSERT_TRUE(vendor && vendor->isEnabled() && !vendor->isReadOnly());
    vendor->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), vendor);
    QTest::keyClicks(vendor, "PAP");
    QString found;
    PickListDriver::whenOpens([&found](PickList& list) {
        found = UiDriver::textOf(&list, QStringLiteral("txtFieldFind"));
        QTest::keyClick(list.focusWidget(), Qt::Key_Return);
    });
    key(Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(found, "PAP");
    EXPECT_EQ(UiDriver::textOf(receiving, "txtFieldsVendor(0)"), "PAPCO");
    EXPECT_EQ(UiDriver::textOf(receiving, "txtFieldsVendor(1)"), "Paper Co");
}

TEST_P(WindowKeysTest, F4OpensTheAccountListOfTheSetupWindowsBoxes)
{
    const std::pair<const char*, const char*> cases[] = {{"mnuDataSYS_Setup_GL", "txtfields(1)"},
                                                         {"mnuDataSYS_Setup_Sales", "txtFields(1)"},
                                                         {"mnuDataSYS_Setup_Purchases", "txtFields(1)"}};
    for (const auto& [item, box] : cases) {
        SCOPED_TRACE(item);
        QWidget* form = choose(item);
        ASSERT_TRUE(form);
        auto* account = child<QLineEdit>(form, QString::fromLatin1(box));
        ASSERT_TRUE(account);
        account->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), account);
        const QString shown = PickListDriver::listShownBy([] { key(Qt::Key_F4); });
        EXPECT_FALSE(shown.isEmpty());
        main_->CloseAllForms();
        UiDriver::processDeferredDeletes();
    }
}

TEST_P(WindowKeysTest, AWindowComeBackToHasTheFocusWhereItWas)
{
    addEntry();
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('ACME', 'Acme Inc')"));
    // A ledger entry and a record window (which shows what is stored when it is come back to).
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description]) VALUES ('BOLT', 'Bolt')"));
    const std::pair<const char*, const char*> cases[] = {{"mnuAccountingGLEntry", "txtFields(2)"},
                                                         {"mnuDataAR_Customer", "txtFields(2)"},
                                                         {"mnuInventoryItems", "txtFields(1)"}};
    for (const auto& [item, box] : cases) {
        SCOPED_TRACE(item);
        QWidget* form = choose(item);
        ASSERT_TRUE(form);
        auto* typing = child<QLineEdit>(form, QString::fromLatin1(box));
        ASSERT_TRUE(typing);
        typing->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), typing);
        QWidget* chart = choose("mnuAccountingChartOfAccounts");
        ASSERT_TRUE(chart);
        ASSERT_NE(chart, form);
        // Closed by its Close button, which takes the focus first.
        key(Qt::Key_C, Qt::AltModifier);
        // The window comes back once the closed one has gone (a moment later on a slow machine).
        (void)QTest::qWaitFor(
            [&] { return main_->mdiArea()->activeSubWindow() == Forms::subWindowOf(form) && QApplication::focusWidget() == typing; });
        EXPECT_FALSE(Forms::subWindowOf(chart) && Forms::subWindowOf(chart)->isVisible());
        EXPECT_EQ(main_->mdiArea()->activeSubWindow(), Forms::subWindowOf(form));
        EXPECT_EQ(QApplication::focusWidget(), typing) << focusName().toStdString();
    }
}

TEST_P(WindowKeysTest, TabReadsTheVendorsOwnBoxesThenTheRemitBoxesThenTheRest)
{
    // No vendor yet: the window opens adding one.
    QWidget* vendors = choose("mnuDataAP_Vendor");
    ASSERT_TRUE(vendors);
    ASSERT_FALSE(child<QLineEdit>(vendors, "txtFields(0)")->isReadOnly());
    child<QLineEdit>(vendors, "txtFields(0)")->setFocus();
    QStringList chain;
    for (QWidget* w : tabChain(vendors))
        if (!isCommandButton(w))
            chain << nameOf(w);
    // A list's refresh button is no stop (F5 presses it), as a box's lookup button is none (F4).
    const QStringList expected{"txtFields(0)",  "txtFields(2)",  "txtFields(3)",  "txtFields(4)",  "txtFields(5)",   "txtFields(6)",
                               "txtFields(7)",  "txtFields(8)",  "txtFields(9)",  "txtFields(10)", "txtFields(111)", "txtFields(12)",
                               "txtFields(18)", "txtFields(19)", "txtFields(20)", "txtFields(21)", "txtFields(22)",  "txtFields(23)",
                               "txtFields(24)", "txtFields(25)", "txtFields(26)", "txtFields(27)", "txtFields(28)",  "txtFields(1)",
                               "cbfields(1)",   "cbfields(2)",   "txtFields(29)", "txtFields(14)", "txtFields(13)",  "txtFields(17)",
                               "chkFields(16)", "txtFields(31)"};
    EXPECT_EQ(chain.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    // The ID, Tab, the name: in the name's box.
    auto* id = child<QLineEdit>(vendors, "txtFields(0)");
    id->setFocus();
    QTest::keyClicks(id, "LUMEN");
    key(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "Lumen Supply");
    EXPECT_EQ(UiDriver::textOf(vendors, "txtFields(2)"), "Lumen Supply");
    EXPECT_EQ(UiDriver::textOf(vendors, "txtFields(1)"), "");
}

TEST_P(WindowKeysTest, TabLeavesTheBankTransactionsNotesWhoseAltKeysTypeNothing)
{
    QWidget* bank = choose("mnuAccountingBankTransactions");
    ASSERT_TRUE(bank);
    // No transaction yet: the window opens adding one.
    auto* notes = child<QPlainTextEdit>(bank, "txtFields(14)");
    ASSERT_TRUE(notes);
    ASSERT_FALSE(notes->isReadOnly());
    notes->setFocus();
    notes->clear();
    QTest::keyClicks(notes, "Rent");
    key(Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(notes, "May");
    key(Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(notes, "paid");
    // A letter no button and no menu has.
    key(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(notes->toPlainText(), "Rent\tMay\npaid");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Tab goes on to the next control.
    key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), notes);
    EXPECT_TRUE(bank->isAncestorOf(QApplication::focusWidget())) << focusName().toStdString();
    EXPECT_FALSE(notes->toPlainText().contains(QStringLiteral("paid\t")));
    // A letter of a button presses it: Cancel, and the window with nothing in it closes.
    notes->setFocus();
    QPointer<QWidget> alive(bank);
    key(Qt::Key_N, Qt::AltModifier);
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_P(WindowKeysTest, TheSetupWindowsOpenInTheirFirstStop)
{
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description]) VALUES ('WIDGET', 'Widget')"));
    // The lists at the top, before Update, Refresh and Close; the item's boxes.
    const std::pair<const char*, const char*> cases[] = {{"mnuDataSYS_Setup_Sales", "cbfields(1)"},
                                                         {"mnuDataSYS_Setup_Purchases", "cbfields(1)"},
                                                         {"mnuInventoryItems", "txtFields(1)"}};
    for (const auto& [item, first] : cases) {
        SCOPED_TRACE(item);
        QWidget* form = choose(item);
        ASSERT_TRUE(form);
        QWidget* opened = focusedControl();
        EXPECT_EQ((opened ? nameOf(opened) : QStringLiteral("(none)")).toStdString(), first);
        main_->CloseAllForms();
        UiDriver::processDeferredDeletes();
    }
}

TEST_P(WindowKeysTest, TheButtonsOfTheWindowsHaveAccessKeys)
{
    QTimer modal;
    cancelModals(modal);
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C1', 'Alpha')"));
    struct Case {
        const char* item;
        QStringList buttons;
    };
    const Case cases[] = {
        {"mnuDataAR_Customer", {"ShipToBut", "TranBut", "FinBut", "cmdBegInvoices", "cmdBegReceipts"}},
        {"mnuDataAP_Vendor", {"TranBut", "FinBut", "cmdBegInvoices", "cmdBegReceipts"}},
        {"mnuEmployeeSetup", {"cmdAdd", "cmdCreatePyrll", "cmdBeginning"}},
        {"mnuPayrollPayEmployees",
         {"cmdSelect", "CmdClear", "cmdCreatePayroll", "cmdPrintChecks", "cmdManualChecks", "cmdPyrlItems", "cmdCommissions", "cmdPreview",
          "Close"}},
        {"mnuDataSYS_Setup_Periods", {"cmdAutoSetup"}},
        {"mnuSalesCashReceipts", {"cmdClose"}},
        {"mnuPurchasingCashPayments", {"cmdClose"}},
        // Shown or not, the commands of a document never take the key of one shown later.
        {"mnuSalesQuoteEntry", {"cmdCreateOrder", "cmdCalculation", "cmdAddNewCust"}},
        {"mnuSalesOrderEntry", {"cmdCreateInvoice", "cmdCalculation", "cmdAddNewCust"}},
        {"mnuPurchasingPurchases", {"cmdConvert", "cmdClose", "cmdCalculation", "cmdAddNewVend"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QWidget* form = choose(c.item);
        ASSERT_TRUE(form);
        QHash<QKeySequence, QString> taken;
        for (const QString& name : c.buttons) {
            auto* b = child<QAbstractButton>(form, name);
            ASSERT_TRUE(b) << name.toStdString();
            const QKeySequence access = KeyboardAccess::accessKeyOf(b);
            EXPECT_FALSE(access.isEmpty()) << name.toStdString() << " \"" << b->text().toStdString() << "\"";
            // Shown or not yet, two of them never share a key (Alt+C would only move between them).
            if (!access.isEmpty()) {
                EXPECT_FALSE(taken.contains(access)) << name.toStdString() << " and " << taken.value(access).toStdString();
            }
            taken.insert(access, name);
        }
        EXPECT_EQ(clashesIn(form), QStringList());
        main_->CloseAllForms();
        UiDriver::processDeferredDeletes();
    }
}

// Every way of closing over unsaved work meets the window's own closing handling, once: Employees
// Setup asks "Save changes?" (Cancel keeps the window, its typing and the program), and so does a
// deposit slip being entered, by Close All as well.
TEST_P(WindowKeysTest, EveryWayOfClosingAsksTheWindowsOwnQuestionOnce)
{
    struct Way {
        const char* name;
        std::function<void(Main_Menu&)> close;
    };
    const Way ways[] = {
        {"Window > Close All", [](Main_Menu& m) { m.choose(QStringLiteral("mnuCloseAll")); }},
        {"Window > Close Active Form", [](Main_Menu& m) { m.choose(QStringLiteral("mnuCloseActive")); }},
        {"File > Exit", [](Main_Menu& m) { m.choose(QStringLiteral("mnuFileExit")); }},
        {"Esc", [](Main_Menu&) { key(Qt::Key_Escape); }},
        {"Ctrl+F4", [](Main_Menu&) { key(Qt::Key_F4, Qt::ControlModifier); }},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget* employees = choose("mnuPayrollEmploeesSetup");
        ASSERT_TRUE(employees);
        const QString id = QStringLiteral("K%1").arg(++n);
        ASSERT_TRUE(EmployeeTyping::createTyped(employees, id));
        UiDriver::setText(employees, QStringLiteral("txtFields(0)"), QStringLiteral("Kim Typed"));
        child<QWidget>(employees, QStringLiteral("grdDataGrid"))->setFocus();
        const QPointer<QWidget> alive(employees);
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                          Messages::Answer::Cancel);
            way.close(*main_);
        }
        UiDriver::processDeferredDeletes();
        ASSERT_TRUE(alive && alive->isVisible());
        EXPECT_TRUE(main_->isVisible());
        EXPECT_EQ(UiDriver::textOf(employees, QStringLiteral("txtFields(0)")), QStringLiteral("Kim Typed"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [EMP Employees] WHERE [EMP ID] = ?"), {id}).toInt(), 0);
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
    }

    // A deposit slip being entered is asked about by Close All as by any other way: Yes saves it
    // through its Save.
    CompanyRows::addAccount(db(), "1300", "Undeposited", "Other Current Asset", "Debit");
    QWidget* bank = choose("mnuAccountingBankTransactions");
    ASSERT_TRUE(bank);
    if (UiDriver::textOf(bank, QStringLiteral("cmdAdd")) == QLatin1String("&Add"))
        UiDriver::click(bank, QStringLiteral("cmdAdd"));
    UiDriver::click(child<QWidget>(bank, QStringLiteral("optSelect(3)")));
    UiDriver::setText(bank, QStringLiteral("txtFields(5)"), QStringLiteral("Slip of the day"));
    UiDriver::setText(bank, QStringLiteral("txtFields(4)"), QStringLiteral("1010"));
    UiDriver::setText(bank, QStringLiteral("txtFields(12)"), QStringLiteral("1300"));
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Yes);
        main_->choose(QStringLiteral("mnuCloseAll"));
    }
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(db().scalar(
                      QStringLiteral("SELECT [BANK TRANS Type] FROM [BANK Transaction] WHERE [BANK TRANS Reference] = 'Slip of the day'"))
                  .toString(),
              QStringLiteral("Deposit Slip"));
}

// Esc and Ctrl+F4 close Tax Group and Pay Employees from their grids too (no cell open); Esc in a cell
// being edited cancels only the edit.
TEST_P(WindowKeysTest, EscAndCtrlF4CloseAWindowFromItsGrid)
{
    struct Case {
        const char* item;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"mnuTaxGroup", Qt::Key_Escape, Qt::NoModifier},
                          {"mnuTaxGroup", Qt::Key_F4, Qt::ControlModifier},
                          {"mnuPayrollPayEmployees", Qt::Key_Escape, Qt::NoModifier},
                          {"mnuPayrollPayEmployees", Qt::Key_F4, Qt::ControlModifier},
                          {"mnuPayrollPayEmployees", Qt::Key_W, Qt::ControlModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + QKeySequence(c.key | c.modifiers).toString().toStdString());
        QWidget* form = choose(c.item);
        ASSERT_TRUE(form);
        auto* grid = child<QTableView>(form, QStringLiteral("grdDataGrid"));
        grid->setFocus();
        ASSERT_EQ(focusName(), "grdDataGrid");
        const QPointer<QWidget> alive(form);
        {
            MessageScript none;
            key(c.key, c.modifiers);
        }
        UiDriver::processDeferredDeletes();
        EXPECT_FALSE(alive && alive->isVisible());
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
    }
}

// Every window with a grid closes from it by Esc and by Ctrl+F4 as it does from its boxes.
TEST_P(WindowKeysTest, EveryWindowClosesFromItsGridByEscAndCtrlF4)
{
    QStringList open;
    int grids = 0;
    for (const QKeyCombination closing : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_F4)}) {
        forEveryMenuWindow([&](const QString& name, QWidget* form) {
            QTableView* grid = nullptr;
            for (QTableView* t : form->findChildren<QTableView*>())
                if (!grid && t->isVisible() && t->isEnabled() && t->focusPolicy() != Qt::NoFocus)
                    grid = t;
            if (!grid)
                return;
            grid->setFocus();
            // A document being added keeps the focus out of its lines until its header is saved.
            if (QApplication::focusWidget() != grid)
                return;
            ++grids;
            const QPointer<QWidget> alive(form);
            key(closing.key(), closing.keyboardModifiers());
            UiDriver::processDeferredDeletes();
            if (alive && alive->isVisible())
                open << name + QLatin1Char(' ') + QKeySequence(closing).toString() + QLatin1Char(' ') + nameOf(grid);
        });
    }
    EXPECT_EQ(open.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(grids, 20);
}

// Every window opens with each of its controls within reach (or within a scroll area of its own) on a
// 1280x800 screen and on a 1920x1080 one at scale 1.5 (1280x720 of the program's own pixels, less the
// window manager's and the main window's bars).
TEST_P(WindowKeysTest, EveryWindowFitsOrScrollsOnALaptopAndAHighDensityScreen)
{
    const std::pair<const char*, QSize> rooms[] = {{"1280x800", kLaptopRoom}, {"1920x1080 x1.5", kHighDensityRoom}};
    for (const auto& [screen, room] : rooms) {
        SCOPED_TRACE(screen);
        // The main window sized so that its work area is the room.
        for (int i = 0; i < 3 && main_->mdiArea()->viewport()->size() != room; ++i) {
            main_->resize(main_->size() + room - main_->mdiArea()->viewport()->size());
            QApplication::processEvents();
        }
        ASSERT_EQ(main_->mdiArea()->viewport()->size(), room);
        EXPECT_EQ(outOfReachInEveryMenuWindow(), "");
    }
}

// The same on the screen itself: 1920x1080 scaled by 1.5 (test_keyboard:high_density gives the program
// that screen), the main window on its free area less a window manager's title bar and a desktop panel,
// with its own bars as they lay out at that scale and the windows sized from the screen as at start.
TEST_P(WindowKeysTest, EveryWindowIsWholeOnAScreenScaledByOneAndAHalf)
{
    QScreen* screen = main_->screen();
    if (screen->devicePixelRatio() != 1.5)
        GTEST_SKIP() << "for the screen scaled by 1.5 only";
    ASSERT_EQ(screen->size(), QSize(1280, 720));
    const float width = gScreenWidth, height = gScreenHeight;
    ResizeModule::RecordScreen();
    constexpr int kTitleBar = 32;
    constexpr int kPanel = 48;
    main_->setGeometry(screen->availableGeometry().adjusted(0, kTitleBar, 0, -kPanel));
    QApplication::processEvents();
    EXPECT_EQ(outOfReachInEveryMenuWindow(), "");
    gScreenWidth = width;
    gScreenHeight = height;
}

TEST_P(WindowKeysTest, F5InAListPressesItsRefreshButton)
{
    QWidget* invoice = choose("mnuSalesSalesEntry");
    ASSERT_TRUE(invoice);
    auto* list = child<QComboBox>(invoice, "cbPurchase(2)");
    auto* refresh = child<QAbstractButton>(invoice, "cmdUpdatedua(2)");
    ASSERT_TRUE(list && refresh);
    list->setFocus();
    QSignalSpy pressed(refresh, &QAbstractButton::clicked);
    key(Qt::Key_F5);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(invoice->isAncestorOf(QApplication::focusWidget()));
}

// A typist's keys go where typing begins: the window opens there and Add goes there, a default the
// box holds is selected (typed over), and Tab from a box goes on to the next box.
TEST_P(WindowKeysTest, TypingBeginsInTheBoxesNotOnTheirButtons)
{
    db().exec(QStringLiteral("INSERT INTO [LIST Payment Terms] ([LIST PAY Description]) VALUES ('Net 30')"));
    QWidget* terms = choose("mnuDataLIST_Payment_Terms");
    ASSERT_TRUE(terms);
    EXPECT_EQ(focusName(), "txtFields(0)");
    QTest::keyClicks(QApplication::focusWidget(), "2/10 Net 30");
    EXPECT_EQ(UiDriver::textOf(terms, "txtFields(0)"), "2/10 Net 30");
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, {}, Messages::Answer::No);
        key(Qt::Key_A, Qt::AltModifier);
    }
    EXPECT_EQ(focusName(), "txtFields(0)");
    QTest::keyClicks(QApplication::focusWidget(), "Net 15");
    EXPECT_EQ(UiDriver::textOf(terms, "txtFields(0)"), "Net 15");
    main_->CloseAllForms();
    UiDriver::processDeferredDeletes();

    addEntry();
    QWidget* entry = choose("mnuAccountingGLEntry");
    ASSERT_TRUE(entry);
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(focusName(), "txtFields(0)");
    QTest::keyClicks(QApplication::focusWidget(), "12/26/2026");
    EXPECT_EQ(UiDriver::textOf(entry, "txtFields(0)"), "12/26/2026");
    main_->CloseAllForms();
    UiDriver::processDeferredDeletes();

    // Cash Payments: the vendor, Tab, the check number: in Check No (the vendor's list button passed).
    QWidget* payments = choose("mnuPurchasingCashPayments");
    ASSERT_TRUE(payments);
    child<QLineEdit>(payments, "txtFields(0)")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "PAPERCO");
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "txtFields(5)");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "txtFields(0)");
}

// Cash Receipts opens in Customer ID, which only its list fills: a letter typed there opens the list
// with the letter in its search box, rather than going nowhere; the ID typed on and Tab choose it.
TEST_P(WindowKeysTest, ALetterTypedIntoABoxOnlyItsListFillsOpensTheList)
{
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('ACME', 'Acme Inc')"));
    QWidget* receipts = choose("mnuSalesCashReceipts");
    ASSERT_TRUE(receipts);
    ASSERT_EQ(focusName(), "txtFields(0)");
    ASSERT_TRUE(child<QLineEdit>(receipts, "txtFields(0)")->isReadOnly());
    QString searched;
    PickListDriver::whenOpens([&searched](PickList& list) {
        QApplication::processEvents();
        auto* find = list.findChild<QLineEdit*>(QStringLiteral("txtFieldFind"));
        ASSERT_TRUE(find);
        searched = find->text();
        QTest::keyClicks(QApplication::focusWidget(), "CME");
        // Tab after the ID typed takes the customer found, and typing goes on in the next box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    });
    QTest::keyClicks(QApplication::focusWidget(), "A");
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
    EXPECT_EQ(searched, "A");
    EXPECT_EQ(UiDriver::textOf(receipts, "txtFields(0)"), "ACME");
    EXPECT_EQ(focusName(), "txtFields(5)");
}

// The same key does the same thing in every window the menu opens, from wherever the window puts the
// focus as it opens: Esc, Ctrl+F4 and Ctrl+W close it (untouched, without a question), and an Alt and
// letter that is no access key of the window nor of the menus types nothing into a box.
TEST_P(WindowKeysTest, TheSameKeyDoesTheSameInEveryWindow)
{
    const QString menuLetters = QStringLiteral("FSLPIAYRTWH");
    for (const QKeyCombination closing : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_F4),
                                          QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(closing).toString().toStdString());
        QStringList open;
        QStringList typed;
        const int windows = forEveryMenuWindow([&](const QString& name, QWidget* form) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !form->isAncestorOf(focus))
                return;
            if (auto* box = qobject_cast<QLineEdit*>(focus); box && !box->isReadOnly() && closing.key() == Qt::Key_Escape) {
                QSet<QChar> used;
                for (QAbstractButton* b : KeyboardAccess::accessButtons(KeyboardAccess::accessScope(box)))
                    if (const QKeySequence k = KeyboardAccess::accessKeyOf(b); !k.isEmpty())
                        used.insert(QChar(k[0].key()).toUpper());
                for (QLabel* l : form->findChildren<QLabel*>())
                    if (const QKeySequence k = QKeySequence::mnemonic(l->text()); !k.isEmpty())
                        used.insert(QChar(k[0].key()).toUpper());
                for (const QChar c : QStringLiteral("QJKXZUVGBDEMNO"))
                    if (!used.contains(c) && !menuLetters.contains(c)) {
                        const QString before = box->text();
                        key(Qt::Key(c.unicode()), Qt::AltModifier);
                        if (QApplication::focusWidget() == box && box->text() != before)
                            typed << name + QStringLiteral(" Alt+") + c + QStringLiteral(" typed into ") + nameOf(box);
                        if (QWidget* popup = QApplication::activePopupWidget())
                            popup->close();
                        break;
                    }
            }
            if (QApplication::focusWidget() != focus)
                focus->setFocus();
            const QPointer<QWidget> alive(form);
            // A window that asks as it closes (a box it needs left empty) asks once, and closes on Yes.
            QStringList asked;
            const Messages::Handler before = Messages::setHandler([&asked](const Messages::Message& m) {
                asked << m.text;
                return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::unchangedAnswer(m.buttons);
            });
            key(closing.key(), closing.keyboardModifiers());
            Messages::setHandler(before);
            UiDriver::processDeferredDeletes();
            if (alive && alive->isVisible())
                open << name + QLatin1Char(' ') + nameOf(focus) + QLatin1Char(' ') + asked.join(QLatin1Char('|'));
            if (asked.size() > 1)
                open << name + QStringLiteral(" asked ") + asked.join(QLatin1Char('|'));
        });
        EXPECT_EQ(open.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(typed.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_GE(windows, 40);
    }
}

// Every window the menu opens, typed into in its first box that takes typing (before a record of it
// is stored, or over the one shown), meets Esc and Ctrl+F4 with its closing question, once: Cancel keeps
// the window and the typing, No closes it, losing nothing else. Only windows that hold no record (a
// run, a choice of what to print or to work on) close without a word.
TEST_P(WindowKeysTest, EveryWindowTypedIntoAsksOnceAtEscAndCtrlF4)
{
    for (const QKeyCombination closing : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_F4)}) {
        SCOPED_TRACE(QKeySequence(closing).toString().toStdString());
        QStringList faults;
        QStringList silent;
        int asking = 0;
        forEveryMenuWindow([&](const QString& name, QWidget* form) {
            // A window of its own (the help) may have taken the activation from the main window.
            if (!main_->isActiveWindow())
                UiDriver::showActive(main_.get());
            // The first empty box that takes typing.
            QLineEdit* box = nullptr;
            for (QLineEdit* e : form->findChildren<QLineEdit*>())
                if (!box && e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->text().isEmpty() && e->focusPolicy() != Qt::NoFocus
                    && !qobject_cast<QAbstractItemView*>(e->parentWidget() ? e->parentWidget()->parentWidget() : nullptr)
                    && !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    box = e;
            if (!box)
                return;
            box->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != box)
                return;
            // A letter and a digit: a box that takes only one of them keeps that one.
            QTest::keyClicks(box, QStringLiteral("A7"));
            const QString typed = box->text();
            if (typed.isEmpty())
                return;
            const QString boxName = nameOf(box);
            const QPointer<QWidget> alive(form);
            const QPointer<QLineEdit> typedBox(box);
            // Cancel first, then No; a window's own closing question ("close anyway?") is answered Yes.
            for (const Messages::Answer answer : {Messages::Answer::Cancel, Messages::Answer::No}) {
                QStringList asked;
                const Messages::Handler before = Messages::setHandler([&asked, answer](const Messages::Message& m) {
                    asked << m.text;
                    if (m.text == SaveOnClose::kQuestion)
                        return answer;
                    return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::unchangedAnswer(m.buttons);
                });
                if (alive && typedBox && QApplication::focusWidget() != typedBox)
                    typedBox->setFocus(Qt::OtherFocusReason);
                key(closing.key(), closing.keyboardModifiers());
                Messages::setHandler(before);
                UiDriver::processDeferredDeletes();
                const bool open = alive && alive->isVisible();
                const QString where = name + QLatin1Char(' ') + boxName;
                if (asked.size() > 1)
                    faults << where + QStringLiteral(" asked ") + asked.join(QLatin1Char('|'));
                if (asked.isEmpty()) {
                    if (!open)
                        silent << where;
                    if (open)
                        faults << where + QStringLiteral(" stayed without a question");
                    return;
                }
                if (asked.first() != SaveOnClose::kQuestion) {
                    // The window's own question, answered Yes: it closes.
                    if (open)
                        faults << where + QStringLiteral(" stayed after Yes to ") + asked.first();
                    return;
                }
                if (answer == Messages::Answer::Cancel) {
                    ++asking;
                    if (!open)
                        faults << where + QStringLiteral(" closed on Cancel");
                    else if (!typedBox || typedBox->text() != typed)
                        faults << where + QStringLiteral(" lost the typing on Cancel");
                } else if (open) {
                    faults << where + QStringLiteral(" stayed on No");
                }
                if (!open)
                    return;
            }
        });
        EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(silent.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_GE(asking, 20);
    }
}

// Bank Transaction's kinds are one choice: Right on Withdrawal ticks Deposit (the window follows, as on
// a click) and Tab goes past the other kinds to the box after them; Shift+Tab comes back to the choice.
TEST_P(WindowKeysTest, ARadioChoiceIsOneStopWhoseArrowsTick)
{
    QWidget* bank = choose("mnuAccountingBankTransactions");
    ASSERT_TRUE(bank);
    auto* withdrawal = child<QRadioButton>(bank, "optSelect(0)");
    auto* deposit = child<QRadioButton>(bank, "optSelect(1)");
    ASSERT_TRUE(withdrawal && deposit);
    withdrawal->click();
    withdrawal->setFocus();
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), deposit);
    EXPECT_TRUE(deposit->isChecked());
    EXPECT_FALSE(withdrawal->isChecked());
    key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), withdrawal);
    EXPECT_TRUE(withdrawal->isChecked());
    key(Qt::Key_Tab);
    EXPECT_FALSE(qobject_cast<QRadioButton*>(QApplication::focusWidget())) << focusName().toStdString();
    EXPECT_TRUE(bank->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Backtab);
    auto* back = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    EXPECT_TRUE(back && back->objectName().startsWith(QLatin1String("optSelect("))) << focusName().toStdString();
}

// Esc over what a window would lose asks once, the program's own boxes answered by their keys as a
// typist answers them; the answer that keeps the window asks nothing more (the key still on its way up
// the window's controls once the question is gone, and the focus given back, ask nothing): Setup
// Purchasing over a box it needs left empty, as it opens and after Update's refusal ("Close the window
// anyway?", N), and a record being added with a box typed into ("Save changes?", C).
TEST_P(WindowKeysTest, EscOverAnEmptyBoxAsksOnceAndNoKeepsTheWindow)
{
    struct Case {
        const char* name;
        const char* item;
        std::function<void(QWidget* form)> before;
        QString question;
        Qt::Key answer; // to the question; a refusal is answered by Return
    };
    const Case cases[] = {
        {"Setup Purchasing as it opens", "mnuDataSYS_Setup_Purchases", [](QWidget*) {}, QStringLiteral("Close the window anyway?"),
         Qt::Key_N},
        {"Setup Purchasing after Update's refusal", "mnuDataSYS_Setup_Purchases", [](QWidget*) { key(Qt::Key_U, Qt::AltModifier); },
         QStringLiteral("Close the window anyway?"), Qt::Key_N},
        {"Payment Terms typed into", "mnuDataLIST_Payment_Terms",
         [](QWidget* form) {
             child<QLineEdit>(form, "txtFields(0)")->setFocus();
             QTest::keyClicks(QApplication::focusWidget(), "Net 30");
         },
         SaveOnClose::kQuestion, Qt::Key_C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* form = choose(c.item);
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
        AnswerByKeys answers(c.answer);
        QStringList& asked = answers.asked;
        c.before(form);
        QTest::qWait(100);
        asked.clear();
        ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget())) << focusName().toStdString();
        QWidget* focus = QApplication::focusWidget();
        const QString typed = qobject_cast<QLineEdit*>(focus) ? static_cast<QLineEdit*>(focus)->text() : QString();
        key(Qt::Key_Escape);
        QTest::qWait(300);
        ASSERT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(asked[0].contains(c.question)) << asked[0].toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), focus) << focusName().toStdString();
        if (auto* box = qobject_cast<QLineEdit*>(focus)) {
            EXPECT_EQ(box->text(), typed);
        }
        Forms::closeAll();
        UiDriver::processDeferredDeletes();
    }
}

// The vendor window's ID box, which only its list fills: the letter typed opens the list and is the
// first of what it searches; Enter, and Select, show the vendor found.
TEST_P(WindowKeysTest, TheVendorListKeepsTheLetterThatOpenedItAndPicksByEnterAndSelect)
{
    db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES ('ACME', 'Acme Supply')"));
    db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES ('BOLT', 'Bolt Ltd')"));
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "Select");
        QWidget* vendors = choose("mnuDataAP_Vendor");
        ASSERT_TRUE(vendors);
        auto* id = child<QLineEdit>(vendors, "txtFields(0)");
        ASSERT_TRUE(id);
        auto* last = child<QPushButton>(vendors, "cmdLast");
        ASSERT_TRUE(last);
        last->click();
        ASSERT_EQ(id->text(), "BOLT");
        id->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), id);
        ASSERT_TRUE(id->isReadOnly());
        QString searched;
        PickListDriver::whenOpens([&searched, byEnter](PickList& list) {
            QApplication::processEvents();
            auto* find = list.findChild<QLineEdit*>(QStringLiteral("txtFieldFind"));
            ASSERT_TRUE(find);
            QTest::keyClicks(QApplication::focusWidget(), "CME");
            searched = find->text();
            if (byEnter)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                UiDriver::click(&list, QStringLiteral("CmdSelect"));
        });
        QTest::keyClicks(id, "A");
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
        EXPECT_EQ(searched, "ACME");
        EXPECT_EQ(UiDriver::textOf(vendors, "txtFields(0)"), "ACME");
        main_->CloseAllForms();
        UiDriver::processDeferredDeletes();
    }
}

// Setup Employee: an ID that is no employee's, left by Tab, asks whether to create one; after No the
// ID is back in its box, selected, with the focus, so that the next ID typed replaces it.
TEST_P(WindowKeysTest, AfterNoAtTheNewEmployeeQuestionTheIdIsBackSelected)
{
    QWidget* form = choose("mnuEmployeeSetup");
    ASSERT_TRUE(form);
    auto* id = child<QLineEdit>(form, "txtFields(1)");
    ASSERT_TRUE(id);
    id->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), id);
    QTest::keyClicks(id, "NEW1");
    AnswerByKeys answers(Qt::Key_N);
    key(Qt::Key_Tab);
    QTest::qWait(300);
    ASSERT_EQ(answers.asked, QStringList{QStringLiteral("There is no such employee ID. Would you like create a new Employee")});
    EXPECT_EQ(focusName(), "txtFields(1)");
    EXPECT_EQ(id->text(), "NEW1");
    EXPECT_EQ(id->selectedText(), "NEW1");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [EMP Employees]")).toInt(), 0);
}

// A list picked from (a combo box) takes a typed letter or digit in every window the menu opens, as the
// toolkit's lists select by typing: the item it begins is chosen (an editable list shows it typed), and
// the focus stays in the list.
TEST_P(WindowKeysTest, EveryListPickedFromTakesATypedLetterOrDigit)
{
    for (const char* sql : {"INSERT INTO [LIST Payment Terms] ([LIST PAY Description]) VALUES ('Net 30')",
                            "INSERT INTO [LIST Payment Terms] ([LIST PAY Description]) VALUES ('2/10 Net 30')",
                            "INSERT INTO [LIST Customer Types] ([Customer Type]) VALUES ('Online')",
                            "INSERT INTO [LIST Customer Types] ([Customer Type]) VALUES ('Retail')",
                            "INSERT INTO [LIST Shipping Methods] ([LIST SHIP Method]) VALUES ('UPS')",
                            "INSERT INTO [LIST Shipping Methods] ([LIST SHIP Method]) VALUES ('Freight')"})
        db().exec(QString::fromLatin1(sql));
    QStringList dropped;
    int lists = 0;
    QList<QPointer<QWidget>> seen; // a window kept open by what was chosen in it is seen once
    forEveryMenuWindow([&](const QString& name, QWidget* form) {
        if (seen.contains(QPointer<QWidget>(form)))
            return;
        seen << form;
        for (QComboBox* list : form->findChildren<QComboBox*>()) {
            if (!list->isVisible() || !list->isEnabled() || !(list->focusPolicy() & Qt::TabFocus) || list->count() < 2)
                continue;
            // An item whose first character no other item begins with, other than the one shown.
            int wanted = -1;
            for (int i = 0; i < list->count() && wanted < 0; ++i) {
                const QString text = list->itemText(i);
                if (i == list->currentIndex() || text.isEmpty() || !text.at(0).isLetterOrNumber())
                    continue;
                bool alone = true;
                for (int j = 0; j < list->count(); ++j)
                    if (j != i && list->itemText(j).startsWith(text.at(0), Qt::CaseInsensitive))
                        alone = false;
                if (alone)
                    wanted = i;
            }
            if (wanted < 0)
                continue;
            list->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != list && !(list->lineEdit() && QApplication::focusWidget() == list->lineEdit()))
                continue;
            ++lists;
            const QString item = list->itemText(wanted);
            if (list->isEditable())
                list->lineEdit()->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), item.left(1));
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            const bool taken = list->isEditable() ? list->currentText().startsWith(item.at(0), Qt::CaseInsensitive)
                                                  : list->currentText() == item;
            const bool stayed = QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget());
            if (!taken || !stayed)
                dropped << QStringLiteral("%1 %2: \"%3\" typed, shows \"%4\", focus %5")
                               .arg(name, nameOf(list), item.left(1), list->currentText(), focusName());
        }
    });
    EXPECT_EQ(dropped.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(lists, 5);
}

// Every list opened from a box of a window the menu opens (F4, or a letter in a box only its list fills)
// starts at what was typed in the box, gives each of its shown command buttons (Select, Close) an
// access key of its own, and closes by Esc, the window still there.
TEST_P(WindowKeysTest, EveryListOpenedFromABoxStartsAtWhatWasTypedAndHasItsAccessKeys)
{
    QStringList faults;
    int lists = 0;
    forEveryMenuWindow([&](const QString& name, QWidget* form) {
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            QAbstractButton* button = box->isVisible() && box->isEnabled() ? KeyboardAccess::lookupButtonOf(box) : nullptr;
            if (!button || !button->isEnabled() || qobject_cast<QComboBox*>(box->parentWidget()))
                continue;
            box->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != box)
                continue;
            const QString where = name + QLatin1Char(' ') + nameOf(box);
            bool opened = false;
            QTimer::singleShot(0, [&] {
                for (int i = 0; i < 100 && !qobject_cast<QDialog*>(QApplication::activeModalWidget()); ++i)
                    QTest::qWait(10);
                auto* list = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!list || qobject_cast<QMessageBox*>(list))
                    return;
                opened = true;
                ++lists;
                QApplication::processEvents();
                if (auto* find = list->findChild<QLineEdit*>(QStringLiteral("txtFieldFind"));
                    find && !find->text().startsWith(QLatin1Char('A')))
                    faults << where + QStringLiteral(": the list's search holds \"%1\"").arg(find->text());
                if (const std::string keyless = keylessIn(list); !keyless.empty())
                    faults << where + QStringLiteral(": no access key for ") + QString::fromStdString(keyless);
                if (const QStringList clashes = clashesIn(list); !clashes.isEmpty())
                    faults << where + QStringLiteral(": ") + clashes.join(QStringLiteral("; "));
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Escape);
                if (list->isVisible()) {
                    faults << where + QStringLiteral(": Esc left the list open");
                    list->reject();
                }
            });
            const QPointer<QWidget> alive(form);
            if (box->isReadOnly()) {
                QTest::keyClick(box, Qt::Key_A, Qt::ShiftModifier);
            } else {
                box->clear();
                QTest::keyClicks(box, QStringLiteral("A"));
                QTest::keyClick(box, Qt::Key_F4);
            }
            QApplication::processEvents();
            if (!alive)
                return;
            if (!opened)
                faults << where + QStringLiteral(": no list came");
        }
    });
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GE(lists, 20);
}

TORVIK_ON_EVERY_BACKEND(WindowKeysTest);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordForm.h"
#include "ledger/LedgerFixture.h"
#include "ledger/engine/TemplateCharts.h"
#include "ledger/frm_GL_Account_Balances.h"
#include "ledger/frm_GL_Account_History.h"
#include "ledger/frm_SYS_Setup_Chart_Of_Accounts.h"
#include "ledger/frm_SYS_Setup_GL.h"
#include "ledger/frm_SYS_Setup_Periods.h"
#include "platform/db/FaultSeam.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Menu_Calendar.h"
#include "platform/ui/SaveOnClose.h"
#include "posting/GLPosting.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace UiDriver;
using Messages::Answer;
using Messages::Buttons;
using Messages::Icon;

namespace {

// Closes a window the test made, whatever state the test left it in.
template <class F> struct Window {
    // The wrapper owns the form. A member is destroyed after the destructor's body has run, so the
    // form is closed first and deleted second, and a test that returns early from a failed ASSERT
    // still goes through both steps.
    std::unique_ptr<F> form = std::make_unique<F>();
    Window()
    {
        // Must be off before the form can be closed. With delete-on-close left on, Qt would delete
        // the widget after a close and the unique_ptr would then delete it a second time. It also
        // lets a test close the form and go on asking it things, such as isVisible().
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
    }
    ~Window()
    {
        // Several tests close the form themselves to look at what closing does, and such a form is
        // not closed again here. Closing is real work for these windows: it can ask about an
        // unsaved edit and it records a checklist item, so it must not run twice.
        if (form->isVisible())
            form->close();
    }
    F* operator->() { return form.get(); }
    F* get() { return form.get(); }
};

// Fixture for the chart, balances, history, periods and ledger settings windows. The tests lean on
// the chart the base fixture sets up: seven accounts, with 100000 the lowest number and 600000 the
// highest. Adding an account there changes the literal 7 in several tests and the neighbours that
// the delete and cancel tests expect.
class ChartForms : public LedgerTest {
protected:
    // Makes the row with this account number the current one, which also changes what a window
    // bound to the recordset shows. It returns void because ASSERT_TRUE needs that, and a failed
    // ASSERT leaves only this helper: the calling test runs on, with the failure recorded.
    static void moveTo(Recordset& rs, const QString& account)
    {
        ASSERT_TRUE(
            rs.find([&](Recordset& r,
                        int row) { return r.valueAt(row, r.fieldIndex(QStringLiteral("GL COA Account No"))).toString() == account; },
                    false));
    }
    // Reads the account numbers from the table and not from a window's recordset, so a test can
    // tell what is stored from what is merely shown.
    QStringList chartNumbers()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] ORDER BY [GL COA Account No]")))
            out << r.value(0).toString();
        return out;
    }
    // Reads one column of the company row, fresh from the database on each call. The name is
    // pasted between the brackets as it stands, so the caller passes the bare column name. The
    // query has no WHERE and counts on the table holding a single row.
    QVariant company(const QString& column) { return db().scalar(QStringLiteral("SELECT [%1] FROM [SYS Company]").arg(column)); }
};

// Follows the chooser from start to end: an empty chart, a Load refused because no industry is
// chosen, then a confirmed load for another business type than the preset one. The order matters,
// since the refusal can only be seen before an industry is selected.
TEST_P(ChartForms, AnEmptyChartIsFilledFromATemplateThroughTheChooser)
{
    // The chart has to be empty before the window is built, because the window reads it while
    // opening and sets its buttons by what it finds.
    db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
    // A bank account that is already in use, with its next check number at 501. The load writes
    // bank accounts too, and the checks at the end show that this row keeps its 501 and is not
    // reset by the template.
    db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Next Check No]) VALUES ('111000', 501)"));
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    // With no current account there is nothing for these buttons to act on, and even Add is off
    // until a chart exists. cmdCOA is left out of the list because it is the way forward from
    // here.
    for (const char* name : {"cmdAdd", "cmdUpdate", "cmdDelete", "cmdRefresh", "BalBut", "HistBut", "cmdNext"})
        EXPECT_FALSE(child<QPushButton>(w.get(), QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(child<QLineEdit>(w.get(), QStringLiteral("txtCOA(0)"))->isReadOnly());

    ASSERT_TRUE(click(w.get(), QStringLiteral("cmdCOA")));
    EXPECT_TRUE(child<QWidget>(w.get(), QStringLiteral("frCOA"))->isVisible());
    EXPECT_TRUE(child<QRadioButton>(w.get(), QStringLiteral("optBussType(1)"))->isChecked());
    EXPECT_EQ(textOf(w.get(), QStringLiteral("lblBussType")), QStringLiteral("S Corp"));
    auto* list = child<QListWidget>(w.get(), QStringLiteral("lstBussType"));
    // Asserted and not just expected, because the steps below take first() of the same search,
    // which must not be called on an empty list.
    ASSERT_FALSE(list->findItems(QStringLiteral("Retail"), Qt::MatchExactly).isEmpty());

    {
        // Nothing is selected in the list yet, so Load gives a notice instead of its question.
        // Each script sits in a block of its own, so that it covers one click and is gone before
        // the next one is made.
        MessageScript script;
        script.expect(TemplateCharts::kSelectIndustry, TemplateCharts::kTitle, Icon::Information, Buttons::Ok);
        click(w.get(), QStringLiteral("cmdLoadCOA"));
    }
    child<QRadioButton>(w.get(), QStringLiteral("optBussType(0)"))->click();
    // The item is looked up again after the business type was clicked. An item pointer found
    // earlier would only be good if the click had left the list's items in place.
    list->setCurrentItem(list->findItems(QStringLiteral("Retail"), Qt::MatchExactly).first());
    {
        MessageScript script;
        script.expect(TemplateCharts::kConfirm, TemplateCharts::kTitle, Icon::Question, Buttons::YesNo, Answer::Yes);
        click(w.get(), QStringLiteral("cmdLoadCOA"));
    }
    EXPECT_FALSE(child<QWidget>(w.get(), QStringLiteral("frCOA"))->isVisible());
    EXPECT_TRUE(child<QPushButton>(w.get(), QStringLiteral("cmdAdd"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w.get(), QStringLiteral("BalBut"))->isEnabled());
    // The recordset and the table must agree: the window has to read the chart again after the
    // load, or it would still hold the empty set it opened with.
    EXPECT_EQ(w->adoPrimaryRS()->recordCount(), count(QStringLiteral("GL Chart Of Accounts")));
    EXPECT_EQ(textOf(w.get(), QStringLiteral("txtCOA(0)")), QStringLiteral("100000"));
    EXPECT_TRUE(chartNumbers().contains(QStringLiteral("601000"))); // a C Corp's income tax
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '111000'")).toInt(),
              501);
    EXPECT_EQ(count(QStringLiteral("BANK Accounts")), 4);
}

// The industry and the business type may be chosen in either order: choosing the type keeps the industry
// chosen a moment before, and the load takes that industry's chart for that type.
TEST_P(ChartForms, ChoosingTheBusinessTypeKeepsTheIndustryChosen)
{
    db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    ASSERT_TRUE(click(w.get(), QStringLiteral("cmdCOA")));
    auto* list = child<QListWidget>(w.get(), QStringLiteral("lstBussType"));
    const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Manufacturing"), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    // The industry is set first and the type clicked second, the reverse of the order used in the
    // test above.
    list->setCurrentItem(found.first());
    child<QRadioButton>(w.get(), QStringLiteral("optBussType(2)"))->click();
    EXPECT_EQ(textOf(w.get(), QStringLiteral("lblBussType")), QStringLiteral("Partnership"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Manufacturing"));
    // In a Qt list the current item and the selected item are separate states. An item could be
    // current again without being highlighted, so both are checked.
    EXPECT_TRUE(list->currentItem()->isSelected());
    {
        MessageScript script;
        script.expect(TemplateCharts::kConfirm, TemplateCharts::kTitle, Icon::Question, Buttons::YesNo, Answer::Yes);
        click(w.get(), QStringLiteral("cmdLoadCOA"));
    }
    // The expected size comes from the template table, where industry and type are joined into one
    // key, here "Manufacturing - Partnership". The check that it is above zero keeps two empty
    // counts from passing as equal.
    const QVariant rows = db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Industry Chart Of Accounts] WHERE [GL COA Industry] = ?"),
                                      {QStringLiteral("Manufacturing - Partnership")});
    EXPECT_GT(rows.toLongLong(), 0);
    EXPECT_EQ(count(QStringLiteral("GL Chart Of Accounts")), rows.toLongLong());
}

// A load cut midway (on a server, the connection itself gone) takes nothing away: the list goes on
// showing the chart, which is stored whole, and the chart's own boxes show its first account.
TEST_P(ChartForms, ALoadCutMidwayLeavesTheStoredChartShown)
{
    // Taken before the window exists, as the measure for everything after the failure. The chart
    // must not be empty, or a load that wiped it could not be told from one that left it alone.
    const QStringList before = chartNumbers();
    ASSERT_FALSE(before.isEmpty());
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    const QString first = textOf(w.get(), QStringLiteral("txtCOA(0)"));
    ASSERT_TRUE(click(w.get(), QStringLiteral("cmdCOA")));
    auto* list = child<QListWidget>(w.get(), QStringLiteral("lstBussType"));
    child<QRadioButton>(w.get(), QStringLiteral("optBussType(0)"))->click();
    list->setCurrentItem(list->findItems(QStringLiteral("Retail"), Qt::MatchExactly).first());

    // Only a server has a connection that can be cut from outside. On the other backends the same
    // moment is played by an exception thrown from the hook.
    const bool server = GetParam() == Backend::PostgreSQL;
    // Opened ahead of the load, because it does two jobs once the company connection is gone: it
    // ends that connection's server process, and it reads the table afterwards.
    std::unique_ptr<Database> other = server ? company_->openSecondConnection() : nullptr;
    // The process id has to be asked for on the company connection itself, since pg_backend_pid()
    // names the process that serves the session asking.
    const QVariant pid = server ? db().scalar(QStringLiteral("SELECT pg_backend_pid()")) : QVariant();
    const QString lost = QStringLiteral("The server stopped.");
    // The hook does nothing for any write number but 3, so the load is interrupted partway and not
    // at its start. It captures locals of this test by reference, which is why it must be disarmed
    // before the test ends.
    FaultSeam::arm(TemplateCharts::kFaultPoint, [&](Database& company, int writeNo) {
        if (writeNo != 3)
            return;
        if (!other)
            throw DbError(DbError::Kind::Other, lost);
        // The server's end of the company connection goes: the load's next statement fails as it would.
        other->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        // Ending the server process is not noticed on this side until the connection is used. This
        // statement uses it at once, so the error comes up inside the load, at a known place.
        company.scalar(QStringLiteral("SELECT 1"));
    });
    // Yes to the question; then the failure is told, once.
    QStringList shown;
    // setHandler gives back the handler that was in place, which is what recorder holds, and it is
    // put back after the click. A handler is used here and not a script because on the server only
    // the beginning of the failure text can be compared. It answers Yes to a Yes/No question and
    // Ok to anything else.
    const Messages::Handler recorder = Messages::setHandler([&](const Messages::Message& m) {
        shown << m.text;
        return m.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    });
    click(w.get(), QStringLiteral("cmdLoadCOA"));
    Messages::setHandler(recorder);
    FaultSeam::disarm();
    // Exactly two messages: the question and one report of the failure. It stops the test here
    // because first() and last() below need entries in the list, and the joined texts show what
    // came instead.
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.first(), TemplateCharts::kConfirm);
    if (server)
        EXPECT_TRUE(shown.last().startsWith(QStringLiteral("The connection to the server"))) << shown.last().toStdString();
    else
        EXPECT_EQ(shown.last(), lost);
    // Asserted because the next lines look through the pointer: after a failed load the window
    // must still have a recordset to show.
    ASSERT_NE(w->adoPrimaryRS(), nullptr);
    EXPECT_EQ(w->adoPrimaryRS()->recordCount(), before.size());
    EXPECT_EQ(textOf(w.get(), QStringLiteral("txtCOA(0)")), first);
    EXPECT_TRUE(child<QPushButton>(w.get(), QStringLiteral("cmdAdd"))->isEnabled());
    // Read where the connection still works.
    Database& reader = other ? *other : db();
    EXPECT_EQ(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Chart Of Accounts]")).toInt(), before.size());
}

// The refusal comes when the chooser is opened, before any industry or type can be picked.
TEST_P(ChartForms, TheChooserIsRefusedWhileAnAccountCarriesAmounts)
{
    // Only one period's amount is set, and the account's balance column is left alone. An amount
    // of -100 in a single period is enough to keep the chart from being replaced.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA CY Period 2 Amt] = -100 WHERE [GL COA Account No] = '600000'"));
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    MessageScript script;
    script.expect(QStringLiteral("One or more accounts have current balances and can not be deleted."),
                  QStringLiteral("Load Chart Of Accounts"), Icon::Critical, Buttons::Ok);
    click(w.get(), QStringLiteral("cmdCOA"));
    script.verify();
    EXPECT_FALSE(child<QWidget>(w.get(), QStringLiteral("frCOA"))->isVisible());
}

// Walks one added account through a refused save and an accepted one. Add and Save are the same
// button: the first click on cmdAdd starts a new record and changes the caption, the next one
// stores it.
TEST_P(ChartForms, ADuplicateNumberIsRefusedAndCanBeCorrected)
{
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    // Asserted, because without the new record the typing below would change the account that is
    // already shown.
    ASSERT_TRUE(click(w.get(), QStringLiteral("cmdAdd")));
    EXPECT_EQ(textOf(w.get(), QStringLiteral("cmdAdd")), QStringLiteral("&Save"));
    typeInto(w.get(), QStringLiteral("txtCOA(0)"), QStringLiteral("12x0000")); // the letter is swallowed
    EXPECT_EQ(textOf(w.get(), QStringLiteral("txtCOA(0)")), QStringLiteral("120000"));
    typeInto(w.get(), QStringLiteral("txtCOA(1)"), QStringLiteral("Second receivable"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Account with that No already exists, enter different No!"), QStringLiteral("Information!"));
        click(w.get(), QStringLiteral("cmdAdd"));
    }
    // The window stays in Adding with what was typed, ready for another number.
    EXPECT_TRUE(w->isAdding());
    EXPECT_EQ(textOf(w.get(), QStringLiteral("lblStatus")), QStringLiteral("Add record"));
    EXPECT_EQ(textOf(w.get(), QStringLiteral("cmdAdd")), QStringLiteral("&Save"));
    EXPECT_TRUE(child<QPushButton>(w.get(), QStringLiteral("cmdCancel"))->isVisible());
    EXPECT_EQ(textOf(w.get(), QStringLiteral("txtCOA(0)")), QStringLiteral("120000"));
    EXPECT_EQ(textOf(w.get(), QStringLiteral("txtCOA(1)")), QStringLiteral("Second receivable"));
    // Still the seven accounts the fixture starts with, so the refused number left no row behind.
    EXPECT_EQ(count(QStringLiteral("GL Chart Of Accounts")), 7);

    // Replace is needed because the box still holds 120000. Plain typing adds to what is there, as
    // the renumbering test shows, where 600000 and a typed 1 make 6000001.
    typeInto(w.get(), QStringLiteral("txtCOA(0)"), QStringLiteral("125000"), Typing::Replace);
    {
        MessageScript script; // nothing to say
        click(w.get(), QStringLiteral("cmdAdd"));
    }
    EXPECT_FALSE(w->isAdding());
    EXPECT_TRUE(chartNumbers().contains(QStringLiteral("125000")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [GL COA Account Name] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '125000'"))
                  .toString(),
              QStringLiteral("Second receivable"));
}

// The first click starts the new record and the second tries to save it with the number box
// untouched. Table and recordset are both counted, so a blank row left behind only in the window
// would show up too.
TEST_P(ChartForms, SaveWithoutANumberAddsNothing)
{
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    click(w.get(), QStringLiteral("cmdAdd"));
    MessageScript script;
    script.expect(QStringLiteral("Account No cannot contain a Null value"), QString(), Icon::Warning, Buttons::Ok);
    click(w.get(), QStringLiteral("cmdAdd"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("GL Chart Of Accounts")), 7);
    EXPECT_EQ(w->adoPrimaryRS()->recordCount(), 7);
}

// Cancel is tried once with nothing typed and once with a number typed, and both must lead back to
// the same account without a row being added.
TEST_P(ChartForms, CancelAfterAddReturnsToTheAccountShownBefore)
{
    for (const char* typed : {"", "131000"}) {
        SCOPED_TRACE(typed);
        Window<frm_SYS_Setup_Chart_Of_Accounts> w;
        moveTo(*w->adoPrimaryRS(), QStringLiteral("210000"));
        const int position = w->adoPrimaryRS()->absolutePosition();
        // The starting place must not be the first record. Otherwise a Cancel that simply jumps to
        // the first account would look the same as one that returns to where the user was.
        ASSERT_GT(position, 1);
        click(w.get(), QStringLiteral("cmdAdd"));
        typeInto(w.get(), QStringLiteral("txtCOA(0)"), QString::fromLatin1(typed));
        {
            // The script expects nothing: dropping a new record by Cancel asks no question, even
            // with 131000 already typed.
            MessageScript none;
            click(w.get(), QStringLiteral("cmdCancel"));
        }
        EXPECT_FALSE(w->isAdding());
        EXPECT_EQ(textOf(w.get(), QStringLiteral("txtCOA(0)")), QStringLiteral("210000"));
        EXPECT_EQ(textOf(w.get(), QStringLiteral("lblStatus")), QStringLiteral("Record: %1 of 7").arg(position));
        EXPECT_EQ(count(QStringLiteral("GL Chart Of Accounts")), 7);
    }
}

// Opened inside the main window the chart has room for every column of its grid: a child window takes
// the size its widget hints, and the chart's hint holds all five columns without a scroll bar.
TEST_P(ChartForms, AsAChildWindowTheChartShowsEveryColumn)
{
    QMdiArea area;
    area.resize(1280, 700);
    area.show();
    // A plain pointer and not the Window wrapper, because addSubWindow takes the widget over and
    // the sub window becomes its parent. A unique_ptr would be a second owner.
    auto* chart = new frm_SYS_Setup_Chart_Of_Accounts;
    QMdiSubWindow* sub = area.addSubWindow(chart);
    sub->show();
    // Showing and laying out windows goes partly through posted events, so sizes and scroll bars
    // are only read after the event loop has had its turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* grid = child<QTableView>(chart, QStringLiteral("grdDataGrid"));
    EXPECT_GE(chart->width(), 800);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_GE(chart->height(), 500); // a page of accounts
    sub->close();
}

// A click on an industry in the chooser of a chart window that is not the active one activates the window
// and chooses the industry: Load then asks about replacing the chart rather than for an industry.
TEST_P(ChartForms, TheFirstClickIntoAnInactiveChartWindowChoosesTheIndustry)
{
    db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
    QMdiArea area;
    area.resize(1600, 900);
    area.show();
    auto* chart = new frm_SYS_Setup_Chart_Of_Accounts;
    QMdiSubWindow* chartSub = area.addSubWindow(chart);
    chartSub->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(click(chart, QStringLiteral("cmdCOA")));
    // A second window that can hold the focus. It is made active after the chooser was opened, so
    // that the chart is the inactive window when the click comes.
    auto* other = new QLineEdit;
    QMdiSubWindow* otherSub = area.addSubWindow(other);
    otherSub->move(900, 0);
    otherSub->show();
    area.setActiveSubWindow(otherSub);
    other->setFocus();
    QCoreApplication::processEvents();
    // The starting point has to be certain: if the chart were still active, the check for its
    // activation further down would pass without the click having done anything.
    ASSERT_EQ(area.activeSubWindow(), otherSub);

    auto* list = child<QListWidget>(chart, QStringLiteral("lstBussType"));
    // value(0) gives a null pointer when the search finds nothing, which the next line turns into
    // a clean test failure.
    QListWidgetItem* retail = list->findItems(QStringLiteral("Retail"), Qt::MatchExactly).value(0);
    ASSERT_NE(retail, nullptr);
    // The click goes to the viewport because an item view takes its mouse events there, and
    // visualItemRect() is given in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(retail).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), chartSub);
    EXPECT_TRUE(retail->isSelected());
    {
        MessageScript script;
        // The question itself is the proof. With no industry chosen, Load would have shown its
        // notice instead, as in the first test. The answer No leaves the chart as it is.
        script.expect(TemplateCharts::kConfirm, TemplateCharts::kTitle, Icon::Question, Buttons::YesNo, Answer::No);
        QTest::mouseClick(child<QPushButton>(chart, QStringLiteral("cmdLoadCOA")), Qt::LeftButton);
    }
    chartSub->close();
    otherSub->close();
}

// Tab goes through the boxes as they stand; the grid's columns fit their content and the last text
// column takes the room that is left, also when the window grows.
TEST_P(ChartForms, TabFollowsTheScreenAndTheColumnsFitTheirContent)
{
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    QStringList order;
    QWidget* box = child<QLineEdit>(w.get(), QStringLiteral("txtCOA(0)"));
    // Follows the focus chain directly, without sending Tab keys, so the window needs no real
    // focus. Widgets that take no focus are passed over, as Tab would do, and the names of the
    // first five stops are kept.
    for (int i = 0; i < 5 && box; ++i) {
        order << box->objectName();
        box = box->nextInFocusChain();
        while (box && box->focusPolicy() == Qt::NoFocus)
            box = box->nextInFocusChain();
    }
    // The boxes are numbered differently from how they stand: number 3 comes before number 2.
    // Ordering them by index would break this.
    EXPECT_EQ(order.mid(0, 4), (QStringList{"txtCOA(0)", "txtCOA(1)", "txtCOA(3)", "txtCOA(2)"}));
    // The fifth stop may be the combo box itself or a widget without an object name, so either is
    // accepted.
    EXPECT_TRUE(order.value(4) == QLatin1String("cbCOA(1)") || order.value(4).isEmpty()) << order.value(4).toStdString();

    auto* grid = child<QTableView>(w.get(), QStringLiteral("grdDataGrid"));
    // The narrow width comes first, so that the second pass shows the columns after the window has
    // grown.
    for (int width : {820, 1400}) {
        w->resize(width, 520);
        QCoreApplication::processEvents();
        QHeaderView* h = grid->horizontalHeader();
        int total = 0;
        for (int c = 0; c < h->count(); ++c) {
            // A column wanting more than 420 pixels may stop there: one that asks for 600 passes
            // with 420, while one that asks for 150 must get all of it. The cast is needed because
            // QTableView declares sizeHintForColumn protected and its base class has it public;
            // the call still reaches the table's own version.
            total += h->sectionSize(c);
            // Nothing is cut: every column is at least as wide as its content wants.
            EXPECT_GE(h->sectionSize(c), std::min(static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c), 420))
                << width << " column " << c;
        }
        // Together the columns fill the visible width, with one pixel allowed for rounding. At
        // 1400 this holds only if some column takes up the extra room.
        EXPECT_GE(total, grid->viewport()->width() - 1) << width;
    }
    EXPECT_EQ(GridColumns::stretchColumn(grid), 4); // the balance type: the balance is a number
}

// Goes through the answers Delete can give: refused for an account with amounts, carried out for a
// free one, and refused again while an edit is pending.
TEST_P(ChartForms, TheBalanceIsShownOnlyAndDeleteIsGuarded)
{
    GLPosting p;
    p.debit(QStringLiteral("600000"), usd(1234.5));
    p.credit(QStringLiteral("410000"), usd(1234.5));
    // Posted before the window opens, so that the balances it reads already contain the entry. An
    // unposted entry would leave 410000 free to be deleted and turn the test around, hence the
    // ASSERT.
    ASSERT_TRUE(p.post(db(), addHeader(), QDate(2024, 3, 15)));
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    auto* balance = child<QLineEdit>(w.get(), QStringLiteral("txtCOA(2)"));
    EXPECT_TRUE(balance->isReadOnly());
    moveTo(*w->adoPrimaryRS(), QStringLiteral("410000"));
    // A credit is held as a negative amount, and the chart window writes negatives in parentheses,
    // so a credit of 1234.5 reads ($1,234.50).
    EXPECT_EQ(balance->text(), QStringLiteral("($1,234.50)"));
    {
        MessageScript script;
        script.expect(QStringLiteral("The account carries amounts and can not be deleted."), QStringLiteral("Delete Error."),
                      Icon::Critical, Buttons::Ok);
        click(w.get(), QStringLiteral("cmdDelete"));
    }
    EXPECT_TRUE(chartNumbers().contains(QStringLiteral("410000")));

    // A free account goes, and the next one becomes current.
    moveTo(*w->adoPrimaryRS(), QStringLiteral("210000"));
    {
        MessageScript script;
        click(w.get(), QStringLiteral("cmdDelete"));
    }
    EXPECT_FALSE(chartNumbers().contains(QStringLiteral("210000")));
    // 400000 is the account that follows 210000 in number order, so the recordset stays on a real
    // row after the delete.
    EXPECT_EQ(w->adoPrimaryRS()->text(QStringLiteral("GL COA Account No")), QStringLiteral("400000"));

    // A pending change must be saved or dropped first.
    typeInto(w.get(), QStringLiteral("txtCOA(1)"), QStringLiteral(" (old)"));
    // The text typed just above is still unsaved on 400000. Delete has to stop at that before it
    // considers whether the account may go.
    MessageScript script;
    script.expect(QStringLiteral("Must update or refresh record before deleting."), QStringLiteral("Delete Error."), Icon::Critical,
                  Buttons::Ok);
    click(w.get(), QStringLiteral("cmdDelete"));
}

// The two balances are set against the number order: 600000, the highest number, gets -500 and
// 100000, the lowest, gets 500. Sorted by balance the ends change places, so the result cannot be
// mistaken for the usual order.
TEST_P(ChartForms, AHeadingSortsTheChartAndRefreshKeepsTheOrder)
{
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = 500 WHERE [GL COA Account No] = '100000'"));
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = -500 WHERE [GL COA Account No] = '600000'"));
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    // Column 3 is the balance. The handler is called directly, which spares the test from finding
    // the heading's position on the screen.
    w->grdDataGrid_HeadClick(3);
    w->adoPrimaryRS()->moveFirst();
    EXPECT_EQ(w->adoPrimaryRS()->text(QStringLiteral("GL COA Account No")), QStringLiteral("600000"));
    // Refresh reads the rows again, so the sort has to be applied anew. Both the remembered column
    // and the actual first and last rows are checked.
    w->cmdRefresh_Click();
    EXPECT_EQ(w->sortColumn(), 3);
    EXPECT_EQ(w->adoPrimaryRS()->text(QStringLiteral("GL COA Account No")), QStringLiteral("600000"));
    w->adoPrimaryRS()->moveLast();
    EXPECT_EQ(w->adoPrimaryRS()->text(QStringLiteral("GL COA Account No")), QStringLiteral("100000"));
}

// The balances window has no separate save step in this path: a typed budget is written when the
// record is left through the navigation bar, even though the account is the only record and there
// is nowhere to go.
TEST_P(ChartForms, ABudgetIsStoredByAMove)
{
    auto* f = new frm_GL_Account_Balances;
    // The test deletes the form itself at the end, so closing must not do it. The account is
    // opened before the form is shown.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->OpenAccount(QStringLiteral("600000"));
    f->show();
    EXPECT_EQ(textOf(f, QStringLiteral("lblStatus")), QStringLiteral("Record: 1 of 1"));
    // The boxes for CY and PY are closed to typing; the BUD boxes are the ones that take an entry.
    EXPECT_FALSE(f->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("CY"), 3))->isEnabled());
    EXPECT_FALSE(f->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("PY"), 3))->isEnabled());
    QLineEdit* budget3 = f->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("BUD"), 3));
    // Ties the index worked out by boxIndex to the widget's object name: BUD with period 3 is box
    // 37. If the numbering shifts, the test stops here and does not type into another box.
    ASSERT_EQ(budget3->objectName(), QStringLiteral("txtFields(37)"));
    typeInto(budget3, QStringLiteral("250"), Typing::Replace);
    // Down in the box stays in it; the move is the bar's.
    press(budget3, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : budget3, budget3);
    EXPECT_EQ(budget3->text(), QStringLiteral("250"));
    click(f, QStringLiteral("cmdNext"));
    EXPECT_EQ(amount(QStringLiteral("600000"), -1), Money());
    EXPECT_EQ(Money::fromVariant(db().scalar(
                  QStringLiteral("SELECT [GL COA BUD Period 3 Amt] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '600000'"))),
              usd(250));
    // The move has already stored the 250, so closing has nothing left to ask and the script
    // expects no message.
    MessageScript none;
    f->cmdClose_Click();
    EXPECT_FALSE(f->isVisible());
    delete f;
}

// Uses real Tab keys, unlike the chart's test, which only reads the focus chain. That is why the
// window must be shown and active first.
TEST_P(ChartForms, TabGoesDownTheBudgetsRowByRow)
{
    auto* f = new frm_GL_Account_Balances;
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->OpenAccount(QStringLiteral("600000"));
    ASSERT_TRUE(showActive(f));
    QLineEdit* first = f->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("BUD"), 0));
    first->setFocus(Qt::TabFocusReason);
    // Index 0 is the beginning balance and 1 to 13 are the periods, so each Tab must move the
    // index up by exactly one.
    for (int period = 1; period <= 13; ++period) {
        pressFocused(Qt::Key_Tab);
        EXPECT_EQ(focusName(), f->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("BUD"), period))->objectName())
            << "period " << period;
    }
    // Twelve Tabs from the beginning balance and a figure typed: it is Period 12's.
    first->setFocus(Qt::TabFocusReason);
    // Counted from index 0, twelve Tabs end on index 12, the box of Period 12. One stop too many
    // or too few would store the 150 in a neighbouring period, which the query below would reveal.
    for (int i = 0; i < 12; ++i)
        pressFocused(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
    click(f, QStringLiteral("cmdNext"));
    EXPECT_EQ(Money::fromVariant(db().scalar(
                  QStringLiteral("SELECT [GL COA BUD Period 12 Amt] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '600000'"))),
              usd(150));
    f->cmdClose_Click();
    delete f;
}

// Close and Esc must lead to the same question. The cases cover Yes by both ways, No by Close and
// Cancel by Esc, and look each time at the window and at the stored value.
TEST_P(ChartForms, ABudgetTypedAndClosedOverIsAskedAbout)
{
    // For each case: which way the window is closed, what is answered, and the two results
    // expected. A stored budget reads 999 and an unstored one zero.
    struct Case {
        const char* name;
        bool byEsc;
        Answer answer;
        bool stored;
        bool staysOpen;
    };
    const Case cases[] = {{"Close, Yes", false, Answer::Yes, true, false},
                          {"Esc, Yes", true, Answer::Yes, true, false},
                          {"Close, No", false, Answer::No, false, false},
                          {"Esc, Cancel", true, Answer::Cancel, false, true}};
    for (const Case& c : cases) {
        // Puts the budget back to zero for each case. The Yes cases store 999, which would
        // otherwise still be there when "Close, No" checks that nothing was saved.
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA BUD Period 3 Amt] = 0 WHERE [GL COA Account No] = '600000'"));
        auto* f = new frm_GL_Account_Balances;
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->OpenAccount(QStringLiteral("600000"));
        ASSERT_TRUE(showActive(f));
        QLineEdit* budget3 = f->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("BUD"), 3));
        typeInto(budget3, QStringLiteral("999"), Typing::Replace);
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, {}, Icon::Question, Buttons::YesNoCancel, c.answer);
            if (c.byEsc)
                press(budget3, Qt::Key_Escape);
            else
                f->cmdClose_Click();
        }
        EXPECT_EQ(f->isVisible(), c.staysOpen) << c.name;
        EXPECT_EQ(Money::fromVariant(db().scalar(
                      QStringLiteral("SELECT [GL COA BUD Period 3 Amt] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '600000'"))),
                  c.stored ? usd(999) : Money())
            << c.name;
        // After Cancel the typed 999 must still be in the box. The window is then closed with No,
        // so that it is gone before it is deleted.
        if (c.staysOpen) {
            EXPECT_EQ(budget3->text(), QStringLiteral("999")) << c.name;
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, {}, Icon::Question, Buttons::YesNoCancel, Answer::No);
            f->cmdClose_Click();
        }
        delete f;
    }
}

// Two postings give account 600000 three lines: two equal ones from the first and one from the
// second. The history must list the equal lines separately and sort by the values behind its
// texts.
TEST_P(ChartForms, HistoryListsEqualLinesAndSortsByOneColumn)
{
    // Condensing is turned off so that the two equal debits stay two lines. The credit of 2469 is
    // their sum, 2 x 1234.50, because the entry has to balance.
    GLPosting p(GLPosting::Condense::None);
    p.debit(QStringLiteral("600000"), usd(1234.5));
    p.debit(QStringLiteral("600000"), usd(1234.5));
    p.credit(QStringLiteral("110000"), usd(2469));
    ASSERT_TRUE(p.post(db(), addHeader(QStringLiteral("INV 7"), QDate(2024, 3, 5)), QDate(2024, 3, 5)));
    GLPosting q;
    q.debit(QStringLiteral("600000"), usd(10));
    q.credit(QStringLiteral("110000"), usd(10));
    // Posted second but dated January 9, before the March 5 of the first entry, so sorting by date
    // has to move it to the top.
    ASSERT_TRUE(q.post(db(), addHeader(QStringLiteral("INV 8"), QDate(2024, 1, 9)), QDate(2024, 1, 9)));

    auto* f = new frm_GL_Account_History;
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->OpenAccount(QStringLiteral("600000"));
    QTableWidget* grid = f->grdDataGrid();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("$1,234.50"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("3/5/2024"));
    f->sortBy(4);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("INV 8"));
    // Sorted as text, $1,234.50 would come before $10.00, since a comma ranks below a zero.
    // Finding $10.00 first shows that the amounts are compared as numbers.
    f->sortBy(5);
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("$10.00"));
    EXPECT_EQ(grid->item(2, 5)->text(), QStringLiteral("$1,234.50"));
    // Next on the last line must stay there: the status still reads 3 of 3.
    f->cmdLast_Click();
    f->cmdNext_Click();
    EXPECT_EQ(textOf(f, QStringLiteral("lblStatus")), QStringLiteral("Record: 3 of 3"));
    delete f;
}

// The stored layout is deliberately uneven, with the second quarter starting on April 15. If
// opening the window laid the quarters out again, that date would become April 1.
TEST_P(ChartForms, OpeningThePeriodsShowsTheStoredDatesAndChangesNothing)
{
    // Quarters with a start moved by hand: opening must not lay them out again.
    setPeriods({QDate(2024, 1, 1), QDate(2024, 4, 15), QDate(2024, 7, 1), QDate(2024, 10, 1)}, QDate(2024, 12, 31), {1});
    // The spelling Quartely is the value the program stores and looks for; the AutoSetup test
    // reads the same word back. Another spelling here would not select the quarterly button.
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Dist Type] = 'Quartely'"));
    const QStringList before = balanceSnapshot();
    {
        Window<frm_SYS_Setup_Periods> w;
        // The start date of a period is in the box numbered 29 plus the period, so Period 2 is box
        // 31. The closing dates and the check boxes count from 0, so index 0 is Period 1, which
        // ends on April 14, the day before Period 2 begins.
        EXPECT_EQ(w->txtPeriods(31)->text(), QStringLiteral("04/15/2024"));
        EXPECT_EQ(w->txtPeriodsClosed(0)->text(), QStringLiteral("04/14/2024"));
        EXPECT_TRUE(child<QRadioButton>(w.get(), QStringLiteral("optPeriodSelector(0)"))->isChecked());
        EXPECT_TRUE(w->ChkPeriods(0)->isChecked());
        EXPECT_FALSE(w->hasChanges());
    }
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P2 Date"))), QDate(2024, 4, 15));
    // The ledger's balances are compared as well, since opening the window must not recalculate
    // anything either.
    EXPECT_EQ(balanceSnapshot(), before);
}

// Shows that Update writes changed columns and not the whole row it read when it opened. The
// fiscal year changed by someone else is the witness.
TEST_P(ChartForms, AutoSetupAndUpdateSaveOnlyTheChangedPeriods)
{
    setPeriods({QDate(2024, 1, 1)}, QDate(2024, 12, 31), {1});
    // Must be opened before the fiscal year is changed below, so that the window holds an outdated
    // copy of it.
    Window<frm_SYS_Setup_Periods> w;
    // Another workstation renames the fiscal year meanwhile: it is no column this window changes.
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Year] = '2099'"));
    child<QRadioButton>(w.get(), QStringLiteral("optPeriodSelector(0)"))->click();
    click(w.get(), QStringLiteral("cmdAutoSetup"));
    // Quarters of 2024: the fourth starts on October 1, shown in box 33, and ends with the fiscal
    // year on December 31.
    EXPECT_EQ(w->txtPeriods(33)->text(), QStringLiteral("10/01/2024"));
    EXPECT_EQ(w->txtPeriodsClosed(3)->text(), QStringLiteral("12/31/2024"));
    EXPECT_TRUE(w->ChkPeriods(0)->isChecked()); // the closed flags stay on their periods
    click(w.get(), QStringLiteral("cmdUpdate"));
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P4 Date"))), QDate(2024, 10, 1));
    EXPECT_EQ(company(QStringLiteral("SYS COM Fiscal Dist Type")).toString(), QStringLiteral("Quartely"));
    // If Update wrote every column back, the year the window had read at opening would replace
    // 2099 here.
    EXPECT_EQ(company(QStringLiteral("SYS COM Fiscal Year")).toString(), QStringLiteral("2099"));
    EXPECT_TRUE(DbValue::toFlag(company(QStringLiteral("SYS COM P1 Closed"))));
}

// A window opened before another workstation closed a period: its saves never write the stale "open"
// back, and after its own Update it shows the close.
TEST_P(ChartForms, APeriodsWindowNeverReopensAPeriodClosedElsewhere)
{
    // The window reads the row while Period 11 is still open; check box 10 belongs to Period 11.
    // The close then comes through a second connection, which the window knows nothing about.
    Window<frm_SYS_Setup_Periods> w;
    EXPECT_FALSE(w->ChkPeriods(10)->isChecked());
    auto other = company_->openSecondConnection();
    closePeriod(*other, 11);
    // The next fiscal year is laid out and saved, then saved again.
    setText(w.get(), QStringLiteral("txtPeriods(26)"), QStringLiteral("01/01/2025"));
    setText(w.get(), QStringLiteral("txtPeriods(27)"), QStringLiteral("12/31/2025"));
    child<QRadioButton>(w.get(), QStringLiteral("optPeriodSelector(1)"))->click();
    click(w.get(), QStringLiteral("cmdAutoSetup"));
    click(w.get(), QStringLiteral("cmdUpdate"));
    // AutoSetup has moved all the dates to 2025 and the window still had Period 11 as open, yet
    // the stored close survives, because the window itself had not changed that flag.
    EXPECT_TRUE(DbValue::toFlag(company(QStringLiteral("SYS COM P11 Closed"))));
    EXPECT_TRUE(w->ChkPeriods(10)->isChecked()) << "the window shows the row as stored after its Update";
    EXPECT_EQ(w->txtPeriods(40)->text(), QStringLiteral("11/01/2025"));
    setText(w.get(), QStringLiteral("txtPeriods(5)"), QStringLiteral("2025"));
    click(w.get(), QStringLiteral("cmdUpdate"));
    EXPECT_TRUE(DbValue::toFlag(company(QStringLiteral("SYS COM P11 Closed"))));
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P11 Date"))), QDate(2025, 11, 1));
    EXPECT_EQ(company(QStringLiteral("SYS COM Fiscal Year")).toString(), QStringLiteral("2025"));
}

// A save of a column another workstation changed since the window read it is refused with the record
// windows' question: No keeps what was typed, unsaved; Yes reads the row again.
TEST_P(ChartForms, APeriodsSaveOverAnotherWorkstationsChangeIsAConflict)
{
    // The window has to read the row before the other connection writes, or there would be no
    // conflict. Both then change the start of Period 2: the 15th is stored first and the 10th is
    // typed afterwards.
    Window<frm_SYS_Setup_Periods> w;
    auto other = company_->openSecondConnection();
    other->exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM P2 Date] = ?"), {QDate(2024, 2, 15)});
    setText(w.get(), QStringLiteral("txtPeriods(31)"), QStringLiteral("02/10/2024"));
    // The message has two parts set apart by a blank line, put together from the program's own
    // constants, so a change of wording there does not break the test.
    const QString question = Recordset::kUpdateConflict + QStringLiteral("\n\n") + RecordForm::kChangedElsewhere;
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Warning"), Icon::Warning, Buttons::YesNo, Answer::No);
        click(w.get(), QStringLiteral("cmdUpdate"));
        script.verify();
    }
    // After No the other workstation's date is still stored and the typed one still in the box, so
    // the same Update can be tried again just below.
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P2 Date"))), QDate(2024, 2, 15));
    EXPECT_EQ(w->txtPeriods(31)->text(), QStringLiteral("02/10/2024"));
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Warning"), Icon::Warning, Buttons::YesNo, Answer::Yes);
        click(w.get(), QStringLiteral("cmdUpdate"));
        script.verify();
    }
    // After Yes the row is read again: the box shows the 15th, the typed 10th is gone, and nothing
    // counts as changed any more.
    EXPECT_EQ(w->txtPeriods(31)->text(), QStringLiteral("02/15/2024"));
    EXPECT_FALSE(w->hasChanges());
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P2 Date"))), QDate(2024, 2, 15));
}

// Coming back to the window shows what another workstation changed, and keeps what was typed here.
TEST_P(ChartForms, APeriodsWindowComingBackShowsOtherChangesAndKeepsTypedWork)
{
    // Sets up both kinds of change on the same row. Here the start of Period 3 is typed and Period
    // 2 is ticked closed; elsewhere Period 11 is closed, the year renamed and the start of Period
    // 3 moved to March 2.
    Window<frm_SYS_Setup_Periods> w;
    setText(w.get(), QStringLiteral("txtPeriods(32)"), QStringLiteral("03/05/2024"));
    w->ChkPeriods(1)->setChecked(true);
    auto other = company_->openSecondConnection();
    closePeriod(*other, 11);
    other->exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Year] = '2099', [SYS COM P3 Date] = ?"), {QDate(2024, 3, 2)});
    // Called by name through Qt's meta-object system. A renamed method would still compile here,
    // so the ASSERT is what reports it.
    ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "showStored"));
    // The merge goes column by column: what was not touched here takes the stored value, and what
    // was edited here stays.
    EXPECT_TRUE(w->ChkPeriods(10)->isChecked());
    EXPECT_EQ(w->txtPeriods(5)->text(), QStringLiteral("2099"));
    EXPECT_EQ(w->txtPeriods(32)->text(), QStringLiteral("03/05/2024")) << "typed work stays";
    EXPECT_TRUE(w->ChkPeriods(1)->isChecked());
    // The typed start date was changed elsewhere too: saving it is a conflict, the close stays.
    MessageScript script;
    script.expect(Recordset::kUpdateConflict + QStringLiteral("\n\n") + RecordForm::kChangedElsewhere, QStringLiteral("Warning"),
                  Icon::Warning, Buttons::YesNo, Answer::No);
    click(w.get(), QStringLiteral("cmdUpdate"));
    script.verify();
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P3 Date"))), QDate(2024, 3, 2));
    // Without the conflicting date the rest is saved, and the close is kept.
    setText(w.get(), QStringLiteral("txtPeriods(32)"), QStringLiteral("03/01/2024"));
    click(w.get(), QStringLiteral("cmdUpdate"));
    EXPECT_TRUE(DbValue::toFlag(company(QStringLiteral("SYS COM P2 Closed"))));
    EXPECT_TRUE(DbValue::toFlag(company(QStringLiteral("SYS COM P11 Closed"))));
    EXPECT_EQ(company(QStringLiteral("SYS COM Fiscal Year")).toString(), QStringLiteral("2099"));
}

// For equal periods the count has to lie within what the window can hold. Zero, a text that is no
// number, and 14, one more than the 13 period boxes, are each replaced by 12, and the layout is
// then made with it.
TEST_P(ChartForms, EqualPeriodsWithABadCountAreSetToTwelve)
{
    Window<frm_SYS_Setup_Periods> w;
    setText(w.get(), QStringLiteral("txtPeriods(26)"), QStringLiteral("01/01/2024"));
    setText(w.get(), QStringLiteral("txtPeriods(27)"), QStringLiteral("12/31/2024"));
    child<QRadioButton>(w.get(), QStringLiteral("optPeriodSelector(2)"))->click();
    for (const char* count : {"0", "abc", "14"}) {
        SCOPED_TRACE(count);
        setText(w.get(), QStringLiteral("cbPeriodSelector"), QString::fromLatin1(count));
        MessageScript script;
        script.expect(QStringLiteral("You forgot to select a period but now it's set to 12"), QStringLiteral("Error Selection"),
                      Icon::Information, Buttons::Ok);
        click(w.get(), QStringLiteral("cmdAutoSetup"));
        script.verify();
        EXPECT_EQ(textOf(w.get(), QStringLiteral("cbPeriodSelector")), QStringLiteral("12"));
        // 2024 has 366 days, and 366 / 12 in whole days is 30. Period 2 therefore starts 30 days
        // after January 1, on January 31, and Period 12 starts 11 x 30 = 330 days after it, on
        // November 26. Box 42, for Period 13, stays empty.
        EXPECT_EQ(w->txtPeriods(31)->text(), QStringLiteral("01/31/2024"));
        EXPECT_EQ(w->txtPeriods(41)->text(), QStringLiteral("11/26/2024"));
        EXPECT_EQ(w->txtPeriods(42)->text(), QString());
    }
}

// A fiscal day or a period start that cannot be is refused by its box as every date box refuses it, and
// AutoSetup says so of a first day typed that cannot be instead of asking for one.
TEST_P(ChartForms, ThePeriodsDateBoxesRefuseDatesThatCannotBe)
{
    Window<frm_SYS_Setup_Periods> w;
    // The boxes check their date when the focus leaves them, so the window must be active for Tab
    // to do its work.
    ASSERT_TRUE(UiDriver::showActive(w.get()));
    // Pairs each box with the caption that its refusal quotes. The two typed dates fail for
    // different reasons: there is no month 13, and February has no 30th.
    const struct {
        int box;
        const char* caption;
    } boxes[] = {{26, "First Day Of Fiscal Year"}, {27, "Last Day Of Fiscal Year"}, {31, "Period 2 Date"}};
    for (const auto& b : boxes)
        for (const QString& typed : {QStringLiteral("13/01/2026"), QStringLiteral("02/30/2026")}) {
            SCOPED_TRACE((QString::fromLatin1(b.caption) + QLatin1Char(' ') + typed).toStdString());
            QLineEdit* box = w->txtPeriods(b.box);
            const QString before = box->text();
            UiDriver::typeInto(box, typed, UiDriver::Typing::Replace);
            EXPECT_TRUE(UiDriver::tabOutRefused(
                box, QStringLiteral("The date [%1] in \"%2\" is not a valid date.").arg(typed, QString::fromLatin1(b.caption))));
            // Puts the earlier date back, so that the next round starts from a box with its former
            // content and not from a refused one.
            box->setText(before);
        }
    // Set directly and not typed, so the box has no chance to refuse it and AutoSetup itself meets
    // the impossible date.
    w->txtPeriods(26)->setText(QStringLiteral("02/30/2026"));
    {
        MessageScript script;
        script.expect(QStringLiteral("The date [02/30/2026] in \"First Day Of Fiscal Year\" is not a valid date."), QStringLiteral("Error"),
                      Icon::Critical, Buttons::Ok);
        click(w.get(), QStringLiteral("cmdAutoSetup"));
    }
    EXPECT_EQ(w->txtPeriods(26)->text(), QStringLiteral("02/30/2026"));
    // An empty box is a different case from a wrong date and has its own message, which asks for a
    // first day.
    w->txtPeriods(26)->clear();
    {
        MessageScript script;
        script.expect(QStringLiteral("Please enter first day of fiscal year!"), QStringLiteral("Error"));
        click(w.get(), QStringLiteral("cmdAutoSetup"));
    }
}

// One bad date stops the whole save. Period 6 is ticked closed in the same edit, and neither that
// tick nor the text may be lost from the window or stored in part.
TEST_P(ChartForms, AFailedPeriodSaveIsReportedAndTheEditKept)
{
    Window<frm_SYS_Setup_Periods> w;
    setText(w.get(), QStringLiteral("txtPeriods(32)"), QStringLiteral("13/45/2024"));
    w->ChkPeriods(5)->setChecked(true);
    MessageScript script;
    script.expect(QStringLiteral("Not saved: Period 3 Date must be a date (MM/dd/yyyy)."), QStringLiteral("Error"), Icon::Critical,
                  Buttons::Ok);
    click(w.get(), QStringLiteral("cmdUpdate"));
    script.verify();
    EXPECT_EQ(w->txtPeriods(32)->text(), QStringLiteral("13/45/2024"));
    EXPECT_TRUE(w->ChkPeriods(5)->isChecked());
    // Check box 5 belongs to Period 6. Its flag was a valid change, but it must not be stored
    // while the date beside it is refused.
    EXPECT_FALSE(DbValue::toFlag(company(QStringLiteral("SYS COM P6 Closed"))));
}

// Covers the ways out of an edit in the ledger settings: Update stores it, closing with No drops
// it, closing with Yes stores it.
TEST_P(ChartForms, LedgerSettingsAreSavedByUpdateOnly)
{
    // Replaces the account list with a function that returns 600000 at once, so the button opens
    // no window. The function is static and would stay in force for later tests, so it is taken
    // out again on the last line.
    frm_SYS_Setup_GL::setAccountLookup([](QWidget*) { return std::optional<QString>(QStringLiteral("600000")); });
    {
        Window<frm_SYS_Setup_GL> w;
        typeInto(w->txtfields(2), QStringLiteral("2"), Typing::Replace);
        click(w.get(), QStringLiteral("btGLNumber"));
        EXPECT_EQ(w->txtfields(1)->text(), QStringLiteral("600000"));
        click(w.get(), QStringLiteral("cmdUpdate"));
        EXPECT_EQ(company(QStringLiteral("SYS COM GL Post By Date")).toInt(), 2);
        EXPECT_EQ(company(QStringLiteral("SYS COM GL Number")).toString(), QStringLiteral("600000"));
        // Closing over an edit asks: No drops it.
        typeInto(w->txtfields(4), QStringLiteral("Form B"), Typing::Replace);
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Icon::Question, Buttons::YesNoCancel, Answer::No);
        w->close();
    }
    // Read after the window is gone: the "Form B" dropped with No has not reached the database.
    EXPECT_TRUE(company(QStringLiteral("SYS COM PO Form")).toString().isEmpty());
    {
        // Yes saves it as Update does.
        Window<frm_SYS_Setup_GL> w;
        typeInto(w->txtfields(4), QStringLiteral("Form C"), Typing::Replace);
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Icon::Question, Buttons::YesNoCancel, Answer::Yes);
        w->close();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(company(QStringLiteral("SYS COM PO Form")).toString(), QStringLiteral("Form C"));
    // An empty function takes the replacement out. The pick list test below sets none of its own
    // and needs the button to open the real list.
    frm_SYS_Setup_GL::setAccountLookup({});
}

// A new company posts to the ledger: its settings row, however it is first written, has "Post to GL" ticked.
TEST_P(ChartForms, ANewCompanyPostsToTheLedger)
{
    // The company row is made anew with nothing but a fiscal year. The test gives no value for the
    // posting flag, so the 1 found at the end is not of its own making.
    db().exec(QStringLiteral("DELETE FROM [SYS Company]"));
    db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM Fiscal Year]) VALUES ('2026')"));
    Window<frm_SYS_Setup_GL> w;
    EXPECT_TRUE(child<QCheckBox>(w.get(), QStringLiteral("chkFields(0)"))->isChecked());
    EXPECT_EQ(company(QStringLiteral("SYS COM Post to GL")).toInt(), 1);
}

// Runs the GL Number button with its real pick list, where the settings test above puts a fixed
// answer in its place.
TEST_P(ChartForms, TheGLNumberListShowsTheAccountNumbersUnderTheirCaption)
{
    Window<frm_SYS_Setup_GL> w;
    // Registered before the click, because the list is handled while the click is still under way.
    // An ASSERT in here leaves only this function, not the test.
    PickListDriver::whenOpens([](PickList& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Lookup - GL Numbers"));
        QAbstractItemModel* m = child<QTableView>(&list, QStringLiteral("grdDataGrid"))->model();
        ASSERT_EQ(m->columnCount(), 1);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Account No"));
        PickListDriver::findAndSelect(list, QStringLiteral("410000"));
    });
    click(w.get(), QStringLiteral("btGLNumber"));
    // The closed list is deleted by a later event, so those deletions are carried out before the
    // test goes on.
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(w->txtfields(1)->text(), QStringLiteral("410000"));
}

TEST_P(ChartForms, EachLedgerSettingIsNamedByItsCaption)
{
    // A screen reader (or anything that finds a box by its label) knows each box by the caption beside it.
    Window<frm_SYS_Setup_GL> w;
    // The captions are compared in full, with their colons; the last one has none on the screen
    // either.
    const std::pair<const char*, const char*> boxes[] = {{"chkFields(0)", "Post to GL:"},        {"txtfields(2)", "GL Post By Date:"},
                                                         {"txtfields(5)", "Fiscal Year:"},       {"txtfields(6)", "Fiscal Start Date:"},
                                                         {"txtfields(7)", "Fiscal End Date:"},   {"txtfields(8)", "Fiscal Dist Type:"},
                                                         {"txtfields(1)", "GL Number:"},         {"txtfields(3)", "Ledger Color:"},
                                                         {"txtfields(4)", "Purchase Order Form"}};
    for (const auto& [name, caption] : boxes) {
        // Asks Qt's accessibility layer what a screen reader would be told. A widget without an
        // interface gives null, hence the ASSERT before its name is read.
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(child<QWidget>(w.get(), QString::fromLatin1(name)));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->text(QAccessible::Name), QString::fromLatin1(caption)) << name;
    }
}

// Covers the two sides of coming back to the settings window: with nothing typed it takes over
// what is stored, and with an edit pending it is left as it is.
TEST_P(ChartForms, LedgerSettingsComeBackToShowTheFiscalYearSetElsewhere)
{
    Window<frm_SYS_Setup_GL> w;
    const QString before = w->txtfields(5)->text();
    // The periods window (or another workstation) stores the fiscal year meanwhile.
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Year] = '2031'"));
    w->showStored();
    EXPECT_EQ(w->txtfields(5)->text(), QStringLiteral("2031"));
    // Something typed here and not yet saved is left alone.
    typeInto(w->txtfields(2), QStringLiteral("2"), Typing::Replace);
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Fiscal Year] = '2032'"));
    // With one box edited, the whole window keeps its contents: the fiscal year stays at 2031
    // although 2032 is stored. The periods window is different and takes over the columns that
    // were not edited.
    w->showStored();
    EXPECT_EQ(w->txtfields(2)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtfields(5)->text(), QStringLiteral("2031"));
    // Makes sure that the year shown at first was not 2031 already, since the first check would
    // then have proved nothing.
    EXPECT_NE(before, QStringLiteral("2031"));
}

// Follows one new account from Add to the stored row, and checks that the keys for moving through
// the records do nothing while it is being entered.
TEST_P(ChartForms, AnAddedAccountIsSavedAndTheKeysRestWhileAdding)
{
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    // Starting on the last account makes an unwanted jump to the first one visible.
    w->adoPrimaryRS()->moveLast();
    click(w.get(), QStringLiteral("cmdAdd"));
    EXPECT_TRUE(w->isAdding());
    EXPECT_FALSE(child<QPushButton>(w.get(), QStringLiteral("cmdDelete"))->isVisible());
    EXPECT_TRUE(child<QPushButton>(w.get(), QStringLiteral("cmdCancel"))->isVisible());
    EXPECT_FALSE(child<QPushButton>(w.get(), QStringLiteral("BalBut"))->isEnabled());
    typeInto(w.get(), QStringLiteral("txtCOA(0)"), QStringLiteral("130000"));
    press(w.get(), QStringLiteral("txtCOA(0)"), Qt::Key_Up, Qt::ControlModifier); // no move while adding
    typeInto(w.get(), QStringLiteral("txtCOA(1)"), QStringLiteral("Notes Receivable"));
    typeInto(w.get(), QStringLiteral("txtCOA(3)"), QStringLiteral("Other Current Assets"));
    {
        MessageScript script;
        click(w.get(), QStringLiteral("cmdAdd"));
    }
    EXPECT_FALSE(w->isAdding());
    EXPECT_EQ(textOf(w.get(), QStringLiteral("cmdAdd")), QStringLiteral("&Add"));
    EXPECT_EQ(w->adoPrimaryRS()->text(QStringLiteral("GL COA Account No")), QStringLiteral("130000"));
    EXPECT_EQ(textOf(w.get(), QStringLiteral("txtCOA(2)")), QStringLiteral("$0.00"));
    const QSqlRecord row = db().recordOf(
        QStringLiteral("SELECT [GL COA Account Name], [GL COA Asset Type], [GL COA Balance Type], "
                       "[GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '130000'"));
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("Notes Receivable"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("Other Current Assets"));
    // The test never chose a balance type or an amount, so Debit and 0 are what a new account gets
    // by itself.
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("Debit"));
    EXPECT_EQ(row.value(3).toLongLong(), 0);

    // Ctrl+Up goes to the first account again once the row is saved, from a place where nothing is
    // typed; in a box it is the box's.
    press(w.get(), QStringLiteral("txtCOA(1)"), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w->adoPrimaryRS()->text(QStringLiteral("GL COA Account No")), QStringLiteral("130000"));
    // The same key works from a button, where no text is being typed. It goes to 100000, the first
    // account.
    press(w.get(), QStringLiteral("cmdAdd"), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w->adoPrimaryRS()->text(QStringLiteral("GL COA Account No")), QStringLiteral("100000"));
}

// Ledger lines refer to their account by its number, so a changed number would leave them pointing
// to an account that does not exist.
TEST_P(ChartForms, RenumberingAnAccountThatCarriesLinesIsRefused)
{
    const int e = addHeader();
    // One line with only the entry's number and the account is enough: it is the line's existence,
    // not an amount, that blocks the change.
    db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account]) VALUES (?, '600000')"), {e});
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    moveTo(*w->adoPrimaryRS(), QStringLiteral("600000"));
    // Added after the six digits in the box, which makes 6000001, the number that must not turn up
    // in the chart.
    typeInto(w.get(), QStringLiteral("txtCOA(0)"), QStringLiteral("1"));
    MessageScript script;
    script.expect(QStringLiteral("The account has ledger entries and its number can not be changed."), QStringLiteral("Information!"));
    click(w.get(), QStringLiteral("cmdUpdate"));
    script.verify();
    EXPECT_TRUE(chartNumbers().contains(QStringLiteral("600000")));
    EXPECT_FALSE(chartNumbers().contains(QStringLiteral("6000001")));
}

// Closing the chart over a typed account asks; Yes saves it as Save (a new account) or Update (an edited
// one) does, and a new account without a number is refused there and the window stays.
TEST_P(ChartForms, YesToTheChartsClosingQuestionSavesAsItsOwnButtons)
{
    // Each case says whether a new account is started, which number it gets, and which refusal
    // follows the Yes. An empty refusal means that the save succeeds and the window closes.
    const struct {
        const char* name;
        bool adding;
        const char* number;
        const char* refusal; // empty: saved, the window closes
    } cases[] = {
        {"a new account", true, "135000", ""},
        {"an edited account", false, "", ""},
        {"a new account without a number", true, "", "Account No cannot contain a Null value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name differs from case to case, so that the count by name at the end finds this
        // case's row and not one saved earlier in the loop.
        const QString name = QStringLiteral("Typed %1").arg(QString::fromLatin1(c.name));
        Window<frm_SYS_Setup_Chart_Of_Accounts> w;
        if (c.adding) {
            click(w.get(), QStringLiteral("cmdAdd"));
            typeInto(w.get(), QStringLiteral("txtCOA(0)"), QString::fromLatin1(c.number));
        }
        typeInto(w.get(), QStringLiteral("txtCOA(1)"), name, Typing::Replace);
        {
            MessageScript script;
            script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Icon::Question, Buttons::YesNoCancel, Answer::Yes);
            // Expected after the closing question, because the refusal comes from the save that
            // the Yes has started.
            if (*c.refusal)
                script.expect(QString::fromLatin1(c.refusal), QString(), Icon::Warning, Buttons::Ok);
            w->close();
        }
        // Everything hangs on the refusal: with one the window is still open and no row bears the
        // name, without one it is closed and exactly one row does.
        EXPECT_EQ(w->isVisible(), *c.refusal != 0);
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Chart Of Accounts] WHERE [GL COA Account Name] = ?"), {name}).toInt(),
            *c.refusal ? 0 : 1);
    }
}

TEST_P(ChartForms, ClosingTheChartRecordsTheChecklistItem)
{
    // With the table emptied, the flag read below can only come from this window, which also has
    // to manage without an existing row.
    db().exec(QStringLiteral("DELETE FROM [SYS Setup]"));
    {
        // Opened and closed by the wrapper alone. The inner block ends its life, and so closes it,
        // before the flag is read.
        Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    }
    EXPECT_TRUE(DbValue::toFlag(db().scalar(QStringLiteral("SELECT [Chart Of Accounts] FROM [SYS Setup]"))));
}

// Both windows are opened from the chart's buttons and must show the account that is current
// there, not the first one.
TEST_P(ChartForms, BalancesAndHistoryOpenModallyOnTheCurrentAccount)
{
    GLPosting p;
    // Negative amounts on both sides keep the entry balanced, and give the balances window a
    // negative figure to show.
    p.debit(QStringLiteral("600000"), usd(-1234.5));
    p.credit(QStringLiteral("110000"), usd(-1234.5));
    ASSERT_TRUE(p.post(db(), addHeader(), QDate(2024, 3, 15)));
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    moveTo(*w->adoPrimaryRS(), QStringLiteral("600000"));

    QString shown;
    // Set up before the click, because the click does not return while the modal window is open.
    // The timer fires inside that window's event loop, reads the boxes and closes it. If another
    // window came up, shown would stay empty and the check would fail.
    QTimer::singleShot(0, [&] {
        if (auto* f = qobject_cast<frm_GL_Account_Balances*>(QApplication::activeModalWidget())) {
            shown = f->txtFields(0)->text() + QLatin1Char(' ')
                    + f->txtFields(frm_GL_Account_Balances::boxIndex(QStringLiteral("CY"), 3))->text();
            f->cmdClose_Click();
        }
    });
    click(w.get(), QStringLiteral("BalBut"));
    processDeferredDeletes();
    // The balances window writes a negative amount with a minus sign, where the chart window uses
    // parentheses.
    EXPECT_EQ(shown, QStringLiteral("600000 -$1,234.50"));

    // Starts at -1 so that a history window that never opened can be told from one that opened
    // without lines.
    int lines = -1;
    QTimer::singleShot(0, [&] {
        if (auto* f = qobject_cast<frm_GL_Account_History*>(QApplication::activeModalWidget())) {
            lines = f->grdDataGrid()->rowCount();
            press(f->grdDataGrid(), Qt::Key_Escape);
        }
    });
    click(w.get(), QStringLiteral("HistBut"));
    processDeferredDeletes();
    EXPECT_EQ(lines, 1);
}

// The handlers are called directly, because on an empty chart both buttons are disabled and a
// click would not get through. The messages are expected in the order of the two calls.
TEST_P(ChartForms, BalancesAndHistoryWithoutAnAccountSaySo)
{
    db().exec(QStringLiteral("DELETE FROM [GL Chart Of Accounts]"));
    Window<frm_SYS_Setup_Chart_Of_Accounts> w;
    MessageScript script;
    script.expect(QStringLiteral("Invalid Account Number!"), QStringLiteral("Invalid Account Number"), Icon::Critical, Buttons::Ok);
    script.expect(QStringLiteral("Please select a valid Account Number"), QStringLiteral("Error: Invalid Account Number"), Icon::Critical,
                  Buttons::Ok);
    w->BalBut_Click();
    w->HistBut_Click();
}

// Closing the periods over an edit asks: Cancel keeps it, No drops it, Yes saves it as Update does (a
// box holding no date is refused and the window stays). Closing records the checklist item.
TEST_P(ChartForms, ClosingThePeriodsOverAnEditAsks)
{
    db().exec(QStringLiteral("DELETE FROM [SYS Setup]"));
    // The same question comes up four times in this test with different answers, so its text, icon
    // and buttons are written down once.
    const auto question = [](MessageScript& script, Answer answer) {
        script.expect(SaveOnClose::kQuestion, Messages::programTitle(), Icon::Question, Buttons::YesNoCancel, answer);
    };
    {
        Window<frm_SYS_Setup_Periods> w;
        setText(w.get(), QStringLiteral("txtPeriods(30)"), QStringLiteral("02/01/2024"));
        {
            MessageScript script;
            question(script, Answer::Cancel);
            w->close();
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->txtPeriods(30)->text(), QStringLiteral("02/01/2024"));
        MessageScript script;
        question(script, Answer::No);
        // The second attempt, after Cancel had kept the edit. No lets the window go, and the query
        // below finds Period 1 still starting on January 1.
        w->close();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P1 Date"))), QDate(2024, 1, 1));
    EXPECT_TRUE(DbValue::toFlag(db().scalar(QStringLiteral("SELECT [Accounting Preferences] FROM [SYS Setup]"))));
    {
        Window<frm_SYS_Setup_Periods> w;
        setText(w.get(), QStringLiteral("txtPeriods(30)"), QStringLiteral("02/31/2024"));
        {
            MessageScript script;
            // February 31 does not exist, so the save started by the Yes is refused and the window
            // stays open. Once the date is corrected to February 1, the same answer saves and
            // closes.
            question(script, Answer::Yes);
            script.expect(QStringLiteral("Not saved: Period 1 Date must be a date (MM/dd/yyyy)."), QStringLiteral("Error"));
            w->close();
        }
        EXPECT_TRUE(w->isVisible());
        setText(w.get(), QStringLiteral("txtPeriods(30)"), QStringLiteral("02/01/2024"));
        MessageScript script;
        question(script, Answer::Yes);
        w->close();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM P1 Date"))), QDate(2024, 2, 1));
}

// Picking a date from the calendar saves at once, with no click on Update. The fiscal year follows
// from the chosen first day: July 1, 2025 gives 2025.
TEST_P(ChartForms, APickedFirstDaySavesTheRowWithItsFiscalYear)
{
    Window<frm_SYS_Setup_Periods> w;
    ASSERT_TRUE(showActive(w.get()));
    w->ChkPeriods(2)->setChecked(true); // a pending change goes with the pick
    // Queued before the click, so that it runs once the calendar has been opened for the first-day
    // box. The date is selected first and the click handler called second, since the handler
    // passes on the selection it finds.
    QTimer::singleShot(0, [] {
        Menu_Calendar* cal = Menu_Calendar::instance();
        cal->calendar()->setSelectedDate(QDate(2025, 7, 1));
        cal->Calendar1_Click();
    });
    click(w.get(), QStringLiteral("cmdDate(0)"));
    processDeferredDeletes();
    EXPECT_EQ(w->txtPeriods(26)->text(), QStringLiteral("07/01/2025"));
    EXPECT_EQ(DbValue::toDate(company(QStringLiteral("SYS COM Fiscal Start Date"))), QDate(2025, 7, 1));
    EXPECT_EQ(company(QStringLiteral("SYS COM Fiscal Year")).toString(), QStringLiteral("2025"));
    // Check box 2 is Period 3. Its tick was pending when the date was picked and was stored in the
    // same save.
    EXPECT_TRUE(DbValue::toFlag(company(QStringLiteral("SYS COM P3 Closed"))));
}

} // namespace

// A TEST_P only describes a test; it runs once the suite is instantiated with parameters. This
// line does that for the backends, and the test of the interrupted load asks GetParam() which one
// it is on.
TORVIK_ON_EVERY_BACKEND(ChartForms);

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An employee's beginning balances by quarter: the register row with the quarter's totals, an item row
// per item with a balance, the year-to-date additions, all in one unit; and the window over them.
#include "PayrollFixture.h"

#include "payroll/engine/BeginningBalances.h"
#include "payroll/frm_Pyrl_BeginningBalances.h"
#include "platform/db/DbError.h"
#include "posting/LedgerMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QWheelEvent>

using namespace BeginningBalances;

// These tests drive the posting of beginning balances against a real database, first through the
// engine functions and then through the window that calls them. The usual path is FillUnposted,
// which lists an employee's unposted items in a work table, then amounts written into that table,
// then Post, which takes the quarter's totals as an argument and answers with a PostResult. What
// was written is read back by SQL from the register, its detail rows and the employee's
// year-to-date columns. The work table is filled on the same connection that posts, so tests with
// two workstations fill it once on each.
class BeginningBalancesTest : public PayrollTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because adding the employee needs its company database.
        PayrollTest::SetUp();
        addEmployee(QStringLiteral("E1"), QStringLiteral("Ann Berg"));
        // QuarterOf returns an optional. The first list entry is a valid quarter, so it can be
        // dereferenced here without a test.
        q1 = *QuarterOf(QuarterEntries()[0], 2026);
    }
    // Does what typing an amount into the item grid would do, in cents: 12000 is 120.00. It writes
    // through db() only, so a second connection needs its own UPDATE, and an item that is not
    // listed changes no row and raises no error. FillUnposted has to run before it.
    void setAmount(const QString& item, qlonglong cents)
    {
        db().exec(QStringLiteral("UPDATE %1 SET [TotalAmount] = ? WHERE [ItemID] = ?").arg(db().dialect().quoteIdentifier(WorkTable())),
                  {QVariant::fromValue(Money::fromCents(cents)), item});
    }
    // Sorted by item, so that the result can be compared with a literal list.
    QStringList unposted()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [ItemID] FROM %1 ORDER BY [ItemID]").arg(db().dialect().quoteIdentifier(WorkTable()))))
            out << r.value(0).toString();
        return out;
    }
    // PostedRowsSql returns the statement and hands back the values to bind through `params`,
    // which starts empty. This helper does not sort, so the expected lists rely on the order that
    // statement gives.
    QStringList posted(const Quarter& q)
    {
        QVariantList params;
        QStringList out;
        for (const QSqlRecord& r : db().rows(PostedRowsSql(QStringLiteral("E1"), q, params), params))
            out << r.value(QStringLiteral("PyrlItemID")).toString();
        return out;
    }
    // The column name goes straight into the SQL text, so it must be one of the employee table's
    // own columns. Only E1 is read.
    Money ytd(const char* column)
    {
        return moneyOf(QStringLiteral("SELECT [%1] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'").arg(QLatin1String(column)));
    }
    // 1 January to 31 March 2026, the quarter most of the tests post.
    Quarter q1;
};

TEST_P(BeginningBalancesTest, QuartersAreTheCalendarQuartersOfTheYear)
{
    const auto q4 = QuarterOf(QuarterEntries()[3], 2026);
    EXPECT_EQ(QuarterEntries()[3], QStringLiteral("4  -  Oct1/ Dec 31 "));
    EXPECT_EQ(q1.first, QDate(2026, 1, 1));
    EXPECT_EQ(q1.last, QDate(2026, 3, 31));
    EXPECT_EQ(q4->first, QDate(2026, 10, 1));
    EXPECT_EQ(q4->last, QDate(2026, 12, 31));
    // Text that names no quarter gives an empty optional and not some default quarter, so a caller
    // has to test the result before using its dates.
    EXPECT_FALSE(QuarterOf(QString(), 2026));
    EXPECT_FALSE(QuarterOf(QStringLiteral("5"), 2026));
}

TEST_P(BeginningBalancesTest, AFirstPostWritesTheQuarterAndLaterPostsOnlyItsItems)
{
    FillUnposted(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
    // The six items of the fixture's catalogue: 401k, AEIC, EntExp, LocalTax, StateTax and Tips.
    // Later counts start from this number.
    EXPECT_EQ(unposted().size(), 6);
    setAmount(QStringLiteral("Tips"), 12000);
    setAmount(QStringLiteral("401k"), 5000);
    setAmount(QStringLiteral("AEIC"), -300); // skipped
    Totals t;
    t.gross = Money::fromWhole(9000);
    t.fica = Money::fromCents(68850);
    t.fit = Money::fromWhole(1200);
    t.regHours = 480;
    // The last argument is left out, which says that the quarter was shown as unposted. That is
    // the case in which Post writes the register row and adds the totals.
    EXPECT_EQ(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t), PostResult::Posted);

    const QSqlRecord reg = db().rows(QStringLiteral("SELECT * FROM [Pyrl - Register]")).first();
    // The check type and the number 9999 together mark the row as a beginning balance, and its
    // date is the first day of the quarter.
    EXPECT_EQ(reg.value(QStringLiteral("CHECKTYPE")).toString(), QStringLiteral("Beginning Balance"));
    EXPECT_EQ(reg.value(QStringLiteral("CHECKNUMBER")).toInt(), 9999);
    EXPECT_EQ(reg.value(QStringLiteral("PRINTED")).toInt(), 1);
    EXPECT_EQ(DbValue::toDate(reg.value(QStringLiteral("DATE"))), QDate(2026, 1, 1));
    EXPECT_EQ(reg.value(QStringLiteral("NAME")).toString(), QStringLiteral("Ann Berg"));
    // Of the six items only the two with a positive amount are posted. The three left at zero and
    // the negative AEIC get no detail row and stay listed, as the second fill shows.
    EXPECT_EQ(posted(q1), (QStringList{"401k", "Tips"}));
    EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(9000));
    EXPECT_EQ(ytd("YTDFICA"), Money::fromCents(68850));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT [YTDREGHOURS] FROM [Pyrl - Employee Data]")).toDouble(), 480);

    // The quarter is posted now: only the items still listed, no second register row, no second addition.
    FillUnposted(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
    EXPECT_EQ(unposted(), (QStringList{"AEIC", "EntExp", "LocalTax", "StateTax"}));
    EXPECT_TRUE(PostedRegisterId(db(), QStringLiteral("E1"), q1));
    // The final `true` says the quarter was shown as posted, so the totals in `t` are not looked
    // at, although they still hold 9000. With no item amount entered either, nothing is left to
    // write.
    EXPECT_EQ(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t, true), PostResult::NothingToPost);
    setAmount(QStringLiteral("StateTax"), 4000);
    EXPECT_EQ(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t, true), PostResult::Posted);
    // The late StateTax joins the register row that is already there. Had the totals been added
    // again, YTDGROSS would be 18000 and not 9000.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 1);
    EXPECT_EQ(posted(q1), (QStringList{"401k", "StateTax", "Tips"}));
    EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(9000));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail] WHERE [EMP ID] = 'E1' AND [ApplyItem] = 1")), 3);
}

// A beginning balance is found by its check type as well as its number.
TEST_P(BeginningBalancesTest, OnlyBeginningBalanceRowsCountAsPosted)
{
    // An ordinary check with the same number, dated inside the first quarter, so that only its
    // type can tell it from a beginning balance.
    db().exec(QStringLiteral("INSERT INTO [Pyrl - Register] ([EMP ID], [CHECKNUMBER], [CHECKTYPE], [CHECKDATE], [PRINTED]) "
                             "VALUES ('E1', 9999, 'Computer', ?, 1)"),
              {QDate(2026, 2, 1)});
    EXPECT_FALSE(PostedRegisterId(db(), QStringLiteral("E1"), q1));
    FillUnposted(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
    EXPECT_EQ(unposted().size(), 6);
}

// Totals without any item: an employee without payroll items has a beginning balance all the same.
TEST_P(BeginningBalancesTest, TotalsPostWithoutItems)
{
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Payroll Items]"));
    FillUnposted(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
    EXPECT_EQ(UnpostedCount(db()), 0);
    Totals none;
    // Totals that are all zero and an empty item list are no reason to write a register row. The
    // next post differs only in its gross of 100, and that alone is enough.
    EXPECT_EQ(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, none), PostResult::NothingToPost);
    Totals t;
    t.gross = Money::fromWhole(100);
    EXPECT_EQ(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t), PostResult::Posted);
    EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(100));
}

TEST_P(BeginningBalancesTest, APostThatFailsLeavesNothing)
{
    // Without this row the year-to-date additions have nowhere to go, so the post cannot be
    // completed.
    db().exec(QStringLiteral("DELETE FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'"));
    FillUnposted(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
    setAmount(QStringLiteral("Tips"), 100);
    Totals t;
    t.gross = Money::fromWhole(100);
    // The failure comes out as an exception and not as a PostResult. The two counts below then
    // show that neither the register row nor the Tips detail row outlives it.
    EXPECT_THROW(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail]")), 0);
}

TEST_P(BeginningBalancesTest, TheWindowPostsAQuarterAndThenShowsItPosted)
{
    auto* form = Forms::get<frm_Pyrl_BeginningBalances>();
    form->OpenBeg(QStringLiteral("E1"), QStringLiteral("Ann Berg"));
    form->show();
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtEmployee")), QStringLiteral("Ann Berg"));
    {
        MessageScript script;
        // The window opens with no quarter chosen, and Post must ask for one before it does
        // anything else.
        script.expect(QStringLiteral("Enter a quarter before post transactions."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdPost"));
    }
    // The second quarter, which is why the posting day at the end of this test is 1 April 2026.
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cboPeriod"), QuarterEntries()[1]));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdPost")), QStringLiteral("&Post"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(0)")), QStringLiteral("0.00"));
    ASSERT_EQ(form->itemList()->recordCount(), 6);

    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("abc"));
    {
        MessageScript script;
        // The message quotes the text typed and names the field by its label. The whole post stops
        // there, so the register is still empty afterwards.
        script.expect(QStringLiteral("The number [abc] in \"Gross\" is not a valid number."), QStringLiteral("Error"),
                      Messages::Icon::Critical, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);

    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("2500"));
    UiDriver::setText(form, QStringLiteral("txtFields(5)"), QStringLiteral("160.5"));
    form->itemList()->moveFirst();
    // Moves the grid's current row to Tips, since setValue below names only a column. The loop
    // depends on Tips being listed, which the count of six above stands for.
    while (form->itemList()->text(QStringLiteral("ItemID")) != QLatin1String("Tips"))
        form->itemList()->moveNext();
    form->itemList()->setValue(QStringLiteral("TotalAmount"), QVariant::fromValue(Money::fromWhole(75)));
    UiDriver::click(form, QStringLiteral("cmdPost"));
    // After the post the window reloads what was stored. The button offers an update, the gross
    // comes back formatted and locked, and Tips has moved from the unposted list, now 6 - 1 = 5
    // rows, to the posted one.
    EXPECT_TRUE(form->quarterPosted());
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdPost")), QStringLiteral("&Update"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(0)")), QStringLiteral("$2,500.00"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(5)")), QStringLiteral("160.5")) << "the hours as stored, not rounded";
    EXPECT_TRUE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtFields(0)"))->isReadOnly());
    EXPECT_EQ(form->itemList()->recordCount(), 5);
    EXPECT_EQ(form->postedRows()->text(QStringLiteral("PyrlItemID")), QStringLiteral("Tips"));
    EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(2500));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFieldsdb(7)")), QStringLiteral("04/01/2026"));
}

// The quarter list as the user meets it: each entry stays where the list first showed it, whichever
// quarter was chosen before, so a click there chooses that quarter; the window names the quarter and the
// day it will be posted on before the post; a wheel turned over the closed list chooses nothing.
TEST_P(BeginningBalancesTest, TheQuarterPostedIsTheOneClickedInTheList)
{
    auto* form = Forms::get<frm_Pyrl_BeginningBalances>();
    form->OpenBeg(QStringLiteral("E1"), QStringLiteral("Ann Berg"));
    // The test sends real mouse clicks to the list that drops down, so the window has to be shown
    // and active first.
    ASSERT_TRUE(UiDriver::showActive(form));
    auto* combo = UiDriver::child<QComboBox>(form, QStringLiteral("cboPeriod"));
    ASSERT_NE(combo, nullptr);
    // Opens the list by a click on the box, as a user would, and gives null when no list appeared,
    // so that the caller can assert on it.
    const auto openList = [combo]() -> QAbstractItemView* {
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* list = combo->view();
        return list->isVisible() ? list : nullptr;
    };

    // Where the first opening shows the four entries, on the screen.
    QAbstractItemView* list = openList();
    ASSERT_NE(list, nullptr);
    // Screen positions, kept from the first opening. Later clicks go to these same points, so a
    // list that shifted or scrolled to suit the current entry would put another quarter under the
    // mouse and fail the test.
    QList<QPoint> at;
    for (int i = 0; i < 4; ++i)
        at << list->viewport()->mapToGlobal(list->visualRect(list->model()->index(i, 0)).center());
    EXPECT_GE(list->window()->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y() - 1) << "the list drops below its box";
    // A picture is saved only when the variable names a directory. No check depends on it.
    if (qEnvironmentVariableIsSet("TORVIK_BEGBAL_PNG_DIR"))
        list->window()->grab().save(qEnvironmentVariable("TORVIK_BEGBAL_PNG_DIR") + QStringLiteral("/quarter-list.png"));
    // Closed again, so that the first click in the loop opens the list and does not close it.
    combo->hidePopup();

    // The order 3, 2, 4, 1 moves both up and down the list, so each click after the first is made
    // with a different quarter already chosen. Each quarter has its own gross, so an amount posted
    // under the wrong one would show.
    const struct {
        int entry;
        const char* gross;
        QDate first;
        const char* frame;
    } choices[] = {
        {2, "300", QDate(2026, 7, 1), "Quarter 3: 07/01/2026 to 09/30/2026"},
        {1, "200", QDate(2026, 4, 1), "Quarter 2: 04/01/2026 to 06/30/2026"},
        {3, "400", QDate(2026, 10, 1), "Quarter 4: 10/01/2026 to 12/31/2026"},
        {0, "100", QDate(2026, 1, 1), "Quarter 1: 01/01/2026 to 03/31/2026"},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.entry);
        list = openList();
        ASSERT_NE(list, nullptr);
        // The kept screen point is turned into a point of the list as it lies now. Using the
        // entry's current rectangle instead would hit the right row wherever the list had moved,
        // and the test would prove nothing.
        const QPoint p = list->viewport()->mapFromGlobal(at[c.entry]);
        QTest::mouseMove(list->viewport(), p);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        ASSERT_FALSE(list->isVisible());
        EXPECT_EQ(combo->currentText(), QuarterEntries()[c.entry]);
        // Before the post: the quarter and the day its register row is dated.
        EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFieldsdb(7)")), c.first.toString(QStringLiteral("MM/dd/yyyy")));
        auto* frame = UiDriver::child<QGroupBox>(form, QStringLiteral("fraTotals"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), QString::fromLatin1(c.frame));

        // A wheel over the closed list leaves the quarter as clicked.
        const QPointF centre(combo->width() / 2.0, combo->height() / 2.0);
        // An angle of -120 is one notch down, which by default moves a closed QComboBox to its
        // next entry. Sent directly to the box, it must leave the chosen quarter alone.
        QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(combo, &wheel);
        EXPECT_EQ(combo->currentText(), QuarterEntries()[c.entry]);

        UiDriver::setText(form, QStringLiteral("txtFields(0)"), QString::fromLatin1(c.gross));
        UiDriver::click(form, QStringLiteral("cmdPost"));
        EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdPost")), QStringLiteral("&Update"));
        // The row is looked up by the first day of the quarter clicked, so the gross has to be
        // found under that quarter and not merely somewhere in the register.
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [GROSS] FROM [Pyrl - Register] WHERE [CHECKDATE] = ?"), {c.first}), $(c.gross));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 4);
    // 300 + 200 + 400 + 100: the four quarters add up in the employee's one year-to-date total.
    EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(1000));
    if (qEnvironmentVariableIsSet("TORVIK_BEGBAL_PNG_DIR"))
        form->grab().save(qEnvironmentVariable("TORVIK_BEGBAL_PNG_DIR") + QStringLiteral("/beginning-balances.png"));
}

// A quarter whose lists cannot be read is not chosen: the lists shown still belong to the quarter before,
// and a post then would write them under the new one.
TEST_P(BeginningBalancesTest, AQuarterThatCannotBeShownIsNotPosted)
{
    auto* form = Forms::get<frm_Pyrl_BeginningBalances>();
    form->OpenBeg(QStringLiteral("E1"), QStringLiteral("Ann Berg"));
    form->show();
    // The second quarter is chosen while its lists can still be read, and a gross is typed for it.
    // This is the state that must not end up under the third quarter.
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cboPeriod"), QuarterEntries()[1]));
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("2500"));
    // With the item catalogue renamed away, the next fill fails on both backends.
    db().exec(QStringLiteral("ALTER TABLE [Pyrl - Payroll Items] RENAME TO [Pyrl - Items Gone]"));
    QString error;
    // The wording of the error depends on the backend, so the same fill is run here directly to
    // learn the text the window should show.
    try {
        FillUnposted(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), *QuarterOf(QuarterEntries()[2], 2026));
    } catch (const DbError& e) {
        error = e.text();
    }
    ASSERT_FALSE(error.isEmpty());
    {
        MessageScript script;
        script.expect(error, {}, Messages::Icon::None, Messages::Buttons::Ok);
        // The selection itself goes through. The window then takes it back, which is why the index
        // below is -1 and neither the second nor the third quarter is left chosen.
        ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cboPeriod"), QuarterEntries()[2]));
    }
    EXPECT_EQ(UiDriver::child<QComboBox>(form, QStringLiteral("cboPeriod"))->currentIndex(), -1);
    EXPECT_EQ(UiDriver::child<QGroupBox>(form, QStringLiteral("fraTotals"))->title(), QStringLiteral("Quarter: none chosen"));
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFieldsdb(7)")), QString());
    {
        MessageScript script;
        script.expect(QStringLiteral("Enter a quarter before post transactions."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        // With no quarter chosen, Post asks for one, and the 2500 typed before is not written
        // anywhere.
        UiDriver::click(form, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
}

// Two workstations posting the same quarter at once: the second waits for the first and finds the
// quarter posted, so its totals count once and it writes nothing.
TEST_P(BeginningBalancesTest, TwoWorkstationsPostingOneQuarterPostItOnce)
{
    // The race needs two connections working at the same time against a server, so the test runs
    // on PostgreSQL only.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    Totals t;
    t.gross = Money::fromWhole(6000);
    t.regHours = 480;
    const QString second = raceWithOpenWork(
        [&](Database& d) {
            FillUnposted(d, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
            EXPECT_EQ(Post(d, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t), PostResult::Posted);
        },
        [&](Database& d) {
            FillUnposted(d, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
            // Every result except PostedElsewhere is reported as "posted here", so the comparison
            // below fails for any other outcome too.
            return Post(d, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t) == PostResult::PostedElsewhere
                       ? QStringLiteral("posted elsewhere")
                       : QStringLiteral("posted here");
        });
    EXPECT_EQ(second, QStringLiteral("posted elsewhere"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 1);
    // Counted twice, the gross would be 12000 and the hours 960.
    EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(6000));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT [YTDREGHOURS] FROM [Pyrl - Employee Data]")).toDouble(), 480);
}

// What another workstation posted after this one showed the quarter is not posted over: the quarter
// posted there while shown unposted here (its totals would count twice), or an item posted there that
// is still listed here with an amount (it would count twice). Nothing is written.
TEST_P(BeginningBalancesTest, APostOverWhatAnotherWorkstationPostedMeanwhileWritesNothing)
{
    auto other = company_->openSecondConnection();
    Totals t;
    t.gross = Money::fromWhole(6000);
    struct Case {
        const char* name;
        // Passed as the last argument of Post on both connections: whether the quarter was already
        // posted when its lists were filled.
        bool shownPosted;
        std::function<void()> before; // here, before the other workstation posts
    };
    const Case cases[] = {
        {"the quarter, shown unposted", false, [] {}},
        {"an item, shown unposted in the posted quarter", true,
         [&] {
             // Posts the quarter with totals and no item amounts. The fill that follows here then
             // shows a posted quarter with Tips still open.
             FillUnposted(*other, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
             ASSERT_EQ(Post(*other, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t), PostResult::Posted);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // This fill must come before the other workstation's post. It is the outdated view that
        // the post below is made from.
        FillUnposted(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
        setAmount(QStringLiteral("Tips"), 12000);
        // The other workstation posts Tips (and, first, the quarter).
        FillUnposted(*other, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
        // setAmount works on db() alone, so the other connection's work table is changed directly.
        other->exec(QStringLiteral("UPDATE %1 SET [TotalAmount] = 5000 WHERE [ItemID] = 'Tips'")
                        .arg(other->dialect().quoteIdentifier(WorkTable())));
        ASSERT_EQ(Post(*other, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t, c.shownPosted), PostResult::Posted);
        // Taken after the other workstation's post and compared after ours, so a change to any row
        // of these three tables shows, not only to the ones counted below.
        const QStringList before = CompanyRows::tableRows(db(), {"Pyrl - Register", "Pyrl - Register Detail", "Pyrl - Employee Data"});
        EXPECT_EQ(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t, c.shownPosted), PostResult::PostedElsewhere);
        EXPECT_EQ(CompanyRows::tableRows(db(), {"Pyrl - Register", "Pyrl - Register Detail", "Pyrl - Employee Data"}), before);
        // 6000 in both cases. In the first it comes from the post just above. In the second it
        // comes from `before`, because a post into a quarter shown as posted adds no totals.
        EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(6000));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register Detail] WHERE [PyrlItemID] = 'Tips'")), 1);
        // Clears what this case posted, so that the next one starts from an unposted quarter. The
        // totals hold only a gross, so YTDGROSS is the only sum to set back.
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Register Detail]"));
        db().exec(QStringLiteral("DELETE FROM [Pyrl - Register]"));
        db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = 0"));
    }
}

// The window that showed the quarter unposted, after another workstation posted it: Post says so and
// shows the quarter as posted, with the other workstation's totals.
TEST_P(BeginningBalancesTest, TheWindowShowsAQuarterPostedElsewhereMeanwhileAsPosted)
{
    auto* form = Forms::get<frm_Pyrl_BeginningBalances>();
    form->OpenBeg(QStringLiteral("E1"), QStringLiteral("Ann Berg"));
    form->show();
    // The window now shows the first quarter as unposted, and it is not told of the post made next
    // on the other connection.
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cboPeriod"), QuarterEntries()[0]));
    ASSERT_EQ(UiDriver::textOf(form, QStringLiteral("cmdPost")), QStringLiteral("&Post"));
    auto other = company_->openSecondConnection();
    Totals t;
    t.gross = Money::fromWhole(6000);
    FillUnposted(*other, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1);
    ASSERT_EQ(Post(*other, QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t), PostResult::Posted);

    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("2500"));
    {
        MessageScript script;
        script.expect(PostedElsewhereText(), {}, Messages::Icon::Information, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdPost"));
    }
    EXPECT_TRUE(form->quarterPosted());
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdPost")), QStringLiteral("&Update"));
    // The stored 6,000.00 replaces the 2500 typed here. Had both counted, the year-to-date gross
    // would be 8500.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(0)")), QStringLiteral("$6,000.00"));
    EXPECT_TRUE(UiDriver::child<QLineEdit>(form, QStringLiteral("txtFields(0)"))->isReadOnly());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 1);
    EXPECT_EQ(ytd("YTDGROSS"), Money::fromWhole(6000));
}

// Totals that would take a year-to-date total past the largest amount are refused in words on both
// backends, with nothing written.
TEST_P(BeginningBalancesTest, ATotalBeyondTheBooksIsRefusedWithNothingWritten)
{
    // Leaves room for 100 more, so a gross of 6000 cannot be added.
    const Money nearMax = Money::max() - Money::fromWhole(100);
    db().exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ?, [YTDFIT] = 7"), {QVariant::fromValue(nearMax)});
    Totals t;
    t.gross = Money::fromWhole(6000);
    // 7 + 10 would fit by itself. YTDFIT still being 7 at the end shows that one total out of
    // range stops the others as well.
    t.fit = Money::fromWhole(10);
    // The refusal is a result of its own and not an exception, so the window can put it into
    // words.
    EXPECT_EQ(Post(db(), QStringLiteral("E1"), QStringLiteral("Ann Berg"), q1, t), PostResult::TooLarge);

    auto* form = Forms::get<frm_Pyrl_BeginningBalances>();
    form->OpenBeg(QStringLiteral("E1"), QStringLiteral("Ann Berg"));
    form->show();
    ASSERT_TRUE(UiDriver::selectCombo(form, QStringLiteral("cboPeriod"), QuarterEntries()[0]));
    UiDriver::setText(form, QStringLiteral("txtFields(0)"), QStringLiteral("6000"));
    {
        MessageScript script;
        script.expect(LedgerMessages::kAmountOutOfRange, QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
        UiDriver::click(form, QStringLiteral("cmdPost"));
    }
    // The text stays as typed, without the money format of a posted total, so the user can correct
    // it and try again.
    EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("txtFields(0)")), QStringLiteral("6000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register]")), 0);
    EXPECT_EQ(ytd("YTDGROSS"), nearMax);
    EXPECT_EQ(count(QStringLiteral("SELECT [YTDFIT] FROM [Pyrl - Employee Data]")), 7);
}

// Runs each TEST_P above once per backend. GetParam() tells a test which one it is on.
TORVIK_ON_EVERY_BACKEND(BeginningBalancesTest);

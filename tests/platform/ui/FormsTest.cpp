// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Forms.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/WindowPlacement.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int made = 0;

class frm_Test_Plain : public QWidget {
public:
    frm_Test_Plain() { ++made; }
};

class frm_Test_Refusing : public QWidget {
public:
    bool mayClose = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (mayClose)
            e->accept();
        else
            e->ignore();
    }
};

class frm_Test_Other : public QWidget {};

class frm_Test_Dialog : public QDialog {};

class frm_Test_Modal : public QWidget {};

class frm_Test_Third : public QWidget {};

// Laid out for a larger screen: its boxes can close up, its list can be shorter.
class frm_Test_Tall : public QWidget {
public:
    QSize sizeHint() const override { return {900, 760}; }
    QSize minimumSizeHint() const override { return {300, 200}; }
};

// A window of a fixed size: too tall for the area whatever is done.
class frm_Test_Rigid : public QWidget {
public:
    frm_Test_Rigid() { setFixedSize(500, 760); }
};

class frm_Test_Showing : public QWidget {
    Q_OBJECT
public:
    int shown = 0;
public slots:
    void showStored() { ++shown; }
};

} // namespace

// Outside the anonymous namespace: the tests that derive from it have external linkage.
class FormsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (auto* r = Forms::find<frm_Test_Refusing>())
            r->mayClose = true;
        Forms::closeAll();
        Forms::setMdiArea(nullptr);
        UiDriver::processDeferredDeletes();
    }
};

TEST_F(FormsTest, OneInstancePerFormUntilItCloses)
{
    EXPECT_EQ(Forms::find<frm_Test_Plain>(), nullptr);
    const int before = made;
    frm_Test_Plain* form = Forms::get<frm_Test_Plain>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Forms::get<frm_Test_Plain>(), form);
    EXPECT_EQ(Forms::find<frm_Test_Plain>(), form);
    EXPECT_EQ(made, before + 1);
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));

    QPointer<QWidget> watch(form);
    Forms::showForm(form);
    EXPECT_TRUE(form->close());
    // Forgotten at once, destroyed by the event loop; the next use makes a new one.
    EXPECT_EQ(Forms::find<frm_Test_Plain>(), nullptr);
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(watch.isNull());
    Forms::get<frm_Test_Plain>();
    EXPECT_EQ(made, before + 2);
}

TEST_F(FormsTest, AFormThatRefusesToCloseStays)
{
    auto* form = Forms::get<frm_Test_Refusing>();
    Forms::get<frm_Test_Plain>();
    EXPECT_FALSE(form->close());
    EXPECT_EQ(Forms::find<frm_Test_Refusing>(), form);

    EXPECT_FALSE(Forms::closeAll());
    EXPECT_EQ(Forms::find<frm_Test_Plain>(), nullptr);
    EXPECT_EQ(Forms::openForms(), QList<QWidget*>{form});

    form->mayClose = true;
    EXPECT_TRUE(Forms::closeAll());
    EXPECT_TRUE(Forms::openForms().isEmpty());
}

TEST_F(FormsTest, EveryFormIsAChildWindowButDialogsAndModalForms)
{
    QMdiArea area;
    Forms::setMdiArea(&area);
    auto* form = Forms::show<frm_Test_Plain>();
    QMdiSubWindow* sub = Forms::subWindowOf(form);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget(), form);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(form->isVisibleTo(&area));

    // Dialogs (pick lists, questions) and forms shown modally over their caller stand on their own.
    auto* dialog = Forms::get<frm_Test_Dialog>();
    EXPECT_EQ(Forms::subWindowOf(dialog), nullptr);
    EXPECT_TRUE(dialog->isWindow());
    auto* modal = Forms::getModal<frm_Test_Modal>();
    EXPECT_EQ(Forms::subWindowOf(modal), nullptr);
    EXPECT_TRUE(modal->isWindow());
    EXPECT_EQ(Forms::getModal<frm_Test_Modal>(), modal);

    // Closing the child window closes the form in it.
    QPointer<QMdiSubWindow> watch(sub);
    EXPECT_TRUE(sub->close());
    EXPECT_EQ(Forms::find<frm_Test_Plain>(), nullptr);
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());

    // And a form that closes itself takes its child window along.
    form = Forms::show<frm_Test_Plain>();
    watch = Forms::subWindowOf(form);
    form->close();
    UiDriver::processDeferredDeletes();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(FormsTest, AFormsOwnShowAndHideTakeItsChildWindowAlong)
{
    // Code written for windows of their own shows and hides the form itself.
    QMdiArea area;
    area.show();
    Forms::setMdiArea(&area);
    auto* form = Forms::get<frm_Test_Plain>();
    QMdiSubWindow* sub = Forms::subWindowOf(form);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isVisible());
    form->show();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(area.activeSubWindow(), sub);
    form->hide();
    EXPECT_FALSE(sub->isVisible());
    Forms::showForm(form);
    EXPECT_TRUE(form->isVisible());
}

// A child window opens inside the part of the main window that shows child windows, also on a smaller
// screen than its layout was made for: its lowest buttons do not run under the status bar.
TEST_F(FormsTest, AChildWindowOpensWithinTheArea)
{
    QMdiArea area;
    area.resize(1000, 560);
    area.show();
    Forms::setMdiArea(&area);
    auto* tall = Forms::get<frm_Test_Tall>();
    Forms::showForm(tall);
    QMdiSubWindow* sub = Forms::subWindowOf(tall);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry())) << sub->geometry().height();
    EXPECT_EQ(sub->height(), area.viewport()->height());
    EXPECT_GE(sub->width(), 900); // the width it needs fits: kept

    // One that fits is left at the size and place the area gave it.
    auto* plain = Forms::get<frm_Test_Plain>();
    plain->resize(300, 200);
    Forms::showForm(plain);
    QMdiSubWindow* small = Forms::subWindowOf(plain);
    const QRect placed = small->geometry();
    QCoreApplication::processEvents();
    EXPECT_EQ(small->geometry(), placed);

    // One that cannot be made smaller is not cut off: it keeps its size at the top, where the area's
    // scroll bars reach the rest of it.
    auto* rigid = Forms::get<frm_Test_Rigid>();
    Forms::showForm(rigid);
    QMdiSubWindow* whole = Forms::subWindowOf(rigid);
    whole->move(40, 120);
    QCoreApplication::processEvents();
    EXPECT_GE(whole->contentsRect().height(), rigid->height());
    EXPECT_EQ(whole->y(), 0);
}

TEST_F(FormsTest, AModalFormGivesTheFocusBackToItsCaller)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    area.activateWindow();
    Forms::setMdiArea(&area);
    auto* caller = Forms::show<frm_Test_Plain>();
    auto* box = new QLineEdit(caller);
    box->show();
    box->setFocus();
    Forms::show<frm_Test_Other>();
    ASSERT_NE(area.activeSubWindow(), Forms::subWindowOf(caller));

    auto* modal = Forms::getModal<frm_Test_Modal>();
    Forms::showModal(modal, box);
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(modal->isVisible());
    modal->close();
    UiDriver::processDeferredDeletes();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), Forms::subWindowOf(caller));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(FormsTest, AFormComeBackToShowsWhatIsStored)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    Forms::setMdiArea(&area);
    auto* first = Forms::show<frm_Test_Showing>();
    Forms::show<frm_Test_Plain>();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->shown, 0); // opening it is no coming back
    Forms::showForm(first);
    QCoreApplication::processEvents();
    EXPECT_EQ(first->shown, 1);
}

TEST(BusyCursorTest, ShowsTheBusyPointerWhileItLives)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            BusyCursor inner;
            inner.restore();
            inner.restore();
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        busy.restore();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        BusyCursor busy;
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

#include "FormsTest.moc"

TEST_F(FormsTest, AFormOpenedWhileAMessageBoxGoesStaysInFront)
{
    // A message box answered while a form opens: the focus is handed back to the box that had it, the
    // new form is shown, and only then does the window system make the main window active again, giving
    // the focus to the box its window last had.
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 700);
    ASSERT_TRUE(UiDriver::showActive(&main));
    Forms::setMdiArea(area);
    auto* document = Forms::show<frm_Test_Plain>();
    Forms::subWindowOf(document)->showMaximized();
    auto* record = Forms::get<frm_Test_Other>();
    auto* box = new QLineEdit(record);
    Forms::showForm(record);
    Forms::subWindowOf(record)->showNormal();
    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(area->activeSubWindow(), Forms::subWindowOf(record));

    QWidget message; // stands for the message box while it is up
    message.setWindowTitle(QStringLiteral("Information"));
    ASSERT_TRUE(UiDriver::showActive(&message));
    auto* opened = Forms::get<frm_Test_Modal>();
    auto* first = new QLineEdit(opened);
    message.hide();
    WindowPlacement::FocusReturn::giveBack(box);
    Forms::showForm(opened);
    ASSERT_FALSE(main.isActiveWindow());
    box->setFocus(); // what the main window will give the focus to
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.isActiveWindow(); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(area->activeSubWindow(), Forms::subWindowOf(opened));
    EXPECT_EQ(QApplication::focusWidget(), first);

    // Coming back to a form after a question answered over it gives it its box back, the same way.
    ASSERT_TRUE(UiDriver::showActive(&message));
    message.hide();
    WindowPlacement::FocusReturn::giveBack(box);
    first->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.isActiveWindow(); }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(area->activeSubWindow(), Forms::subWindowOf(record));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

namespace {

// The child window the area ends up with once the events of a close have run.
QMdiSubWindow* activeAfterClose(QMdiArea& area)
{
    UiDriver::processDeferredDeletes();
    QCoreApplication::processEvents();
    return area.activeSubWindow();
}

} // namespace

TEST_F(FormsTest, AClosedWindowHandsTheFocusBackToTheWindowThatOpenedIt)
{
    QMdiArea area;
    area.resize(900, 700);
    ASSERT_TRUE(UiDriver::showActive(&area));
    Forms::setMdiArea(&area);
    auto* order = Forms::show<frm_Test_Plain>();
    auto* checklist = Forms::show<frm_Test_Other>();
    Forms::showForm(order);
    auto* record = Forms::show<frm_Test_Modal>();
    // The user clicks to the checklist and back: the record window was still opened from the order.
    area.setActiveSubWindow(Forms::subWindowOf(checklist));
    area.setActiveSubWindow(Forms::subWindowOf(record));
    record->close();
    EXPECT_EQ(activeAfterClose(area), Forms::subWindowOf(order));

    // Brought forward again from the checklist, it goes back to the checklist.
    record = Forms::show<frm_Test_Modal>();
    area.setActiveSubWindow(Forms::subWindowOf(checklist));
    Forms::showForm(record);
    area.setActiveSubWindow(Forms::subWindowOf(order));
    area.setActiveSubWindow(Forms::subWindowOf(record));
    record->close();
    EXPECT_EQ(activeAfterClose(area), Forms::subWindowOf(checklist));

    // A window that is no form (a report viewer) opened from a form gives the focus back to it too.
    auto* viewer = area.addSubWindow(new QWidget);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    ASSERT_EQ(area.activeSubWindow(), viewer);
    area.setActiveSubWindow(Forms::subWindowOf(order));
    area.setActiveSubWindow(viewer);
    viewer->close();
    EXPECT_EQ(activeAfterClose(area), Forms::subWindowOf(checklist));

    // When the opener has closed meanwhile, the window that opened the opener takes the focus.
    Forms::showForm(order);
    auto* third = Forms::show<frm_Test_Third>();
    auto* fourth = Forms::show<frm_Test_Modal>();
    area.setActiveSubWindow(Forms::subWindowOf(checklist));
    area.setActiveSubWindow(Forms::subWindowOf(fourth));
    third->close();
    EXPECT_EQ(activeAfterClose(area), Forms::subWindowOf(fourth));
    fourth->close();
    EXPECT_EQ(activeAfterClose(area), Forms::subWindowOf(order));
}

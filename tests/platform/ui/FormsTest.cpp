#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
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

class frm_Test_Other : public QWidget {
};

class frm_Test_Dialog : public QDialog {
};

class frm_Test_Modal : public QWidget {
};

class frm_Test_Showing : public QWidget {
    Q_OBJECT
public:
    int shown = 0;
public slots:
    void showStored() { ++shown; }
};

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

} // namespace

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

// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keys every window shares, worked from the keyboard alone inside the main window: a window's access
// keys before the menu bar's, leaving a grid, Esc in a cell, F4 on a box with a lookup button, Tab past a
// list's refresh button and out of a choice of radio buttons.
#include "FrameFixture.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include "platform/ui/Forms.h"
#include "platform/ui/KeyboardAccess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using UiDriver::focusName;

// A data window: a box with a lookup button, a grid of 2 x 3 cells, boxes after it and a button bar
// whose access keys A and P are the Accounting and Purchasing menus' too. Esc closes it, asking first.
class KeysForm : public QWidget {
public:
    KeysForm()
    {
        setObjectName(QStringLiteral("frm_Keys"));
        setWindowTitle(objectName());
        auto* grid = new QGridLayout(this);
        account = box("txtAccount", 0, 0);
        lookup = new QPushButton(QStringLiteral("..."), this);
        lookup->setObjectName(QStringLiteral("cmdLookup"));
        lookup->setFixedWidth(24);
        grid->addWidget(lookup, 0, 1);
        QObject::connect(lookup, &QPushButton::clicked, this, [this] {
            ++lookups;
            if (!pickAnswer.isEmpty())
                account->setText(pickAnswer);
        });
        name = box("txtName", 1, 0);
        model.setRowCount(2);
        model.setColumnCount(3);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1-%2").arg(r).arg(c)));
        lines = new QTableView(this);
        lines->setObjectName(QStringLiteral("grdLines"));
        lines->setModel(&model);
        grid->addWidget(lines, 2, 0, 1, 2);
        memo = box("txtMemo", 3, 0);
        add = button("cmdAdd", "&Add", 4, 0, &adds);
        post = button("cmdPost", "&Post", 4, 1, &posts);
        for (auto* l : findChildren<QLineEdit*>())
            l->setMinimumWidth(200);
    }

    QLineEdit* box(const char* name, int row, int column)
    {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        static_cast<QGridLayout*>(layout())->addWidget(b, row, column);
        return b;
    }
    QPushButton* button(const char* name, const char* caption, int row, int column, int* count)
    {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        static_cast<QGridLayout*>(layout())->addWidget(b, row, column);
        QObject::connect(b, &QPushButton::clicked, this, [count] { ++*count; });
        return b;
    }

    QLineEdit* account = nullptr;
    QPushButton* lookup = nullptr;
    QLineEdit* name = nullptr;
    QTableView* lines = nullptr;
    QLineEdit* memo = nullptr;
    QPushButton* add = nullptr;
    QPushButton* post = nullptr;
    QStandardItemModel model;
    QString pickAnswer;
    int adds = 0, posts = 0, lookups = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (Messages::show(QStringLiteral("Close the window?"), QStringLiteral("Confirmation"), Messages::Icon::Question,
                           Messages::Buttons::YesNo)
            != Messages::Answer::Yes)
            e->ignore();
    }
};

// Another child window, with two boxes.
class OtherKeysForm : public QWidget {
public:
    OtherKeysForm()
    {
        setObjectName(QStringLiteral("frm_OtherKeys"));
        auto* grid = new QGridLayout(this);
        for (const char* name : {"txtFirst", "txtOther"}) {
            auto* b = new QLineEdit(this);
            b->setObjectName(QString::fromLatin1(name));
            grid->addWidget(b);
        }
    }
};

// Two lists, each with its refresh button "R" after it, then a choice of two radio buttons, the last
// stops of the window.
class ListsForm : public QWidget {
public:
    ListsForm()
    {
        setObjectName(QStringLiteral("frm_Lists"));
        auto* grid = new QGridLayout(this);
        for (int i = 0; i < 2; ++i) {
            auto* list = new QComboBox(this);
            list->setObjectName(QStringLiteral("cbList%1").arg(i));
            list->addItems({QStringLiteral("Net 30"), QStringLiteral("Net 60")});
            grid->addWidget(list, i, 0);
            auto* refresh = new QPushButton(QStringLiteral("R"), this);
            refresh->setObjectName(QStringLiteral("btRefresh%1").arg(i));
            refresh->setFixedWidth(24);
            grid->addWidget(refresh, i, 1);
        }
        for (int i = 0; i < 2; ++i) {
            auto* option = new QRadioButton(i == 0 ? QStringLiteral("Invoice Date") : QStringLiteral("Due Date"), this);
            option->setObjectName(QStringLiteral("optAge%1").arg(i));
            grid->addWidget(option, 2, i);
        }
    }
};

class KeyboardAccessTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        main().setGeometry(50, 50, 1100, 800);
        main().EnableCompanyMenus(true, true);
        ASSERT_TRUE(UiDriver::showActive(&main()));
        form = Forms::show<KeysForm>();
        Forms::subWindowOf(form)->resize(700, 600);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (Forms::find<KeysForm>()) {
            MessageScript closing;
            closing.expect("Close the window?", "Confirmation", Messages::Answer::Yes);
            Forms::closeAll();
        }
        UiDriver::processDeferredDeletes();
        FrameFixture::TearDown();
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { UiDriver::pressFocused(k, mods); }
    void focusCell(int row, int column)
    {
        form->lines->setFocus(Qt::TabFocusReason);
        form->lines->setCurrentIndex(form->model.index(row, column));
    }

    KeysForm* form = nullptr;
};

TEST_F(KeyboardAccessTest, AltLetterPressesTheWindowsButtonBeforeTheMenuBarsMenu)
{
    form->name->setFocus();
    key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(form->adds, 1);
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(form->posts, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A letter the window has no button for opens the menu of the menu bar that has it.
    key(Qt::Key_I, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->objectName(), "mnuInventory");
    popup->close();

    // From a grid as well.
    form->lines->setFocus();
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(form->posts, 2);

    // A hidden or disabled button has no access key: the menu's works then.
    form->add->setEnabled(false);
    key(Qt::Key_A, Qt::AltModifier);
    popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->objectName(), "mnuAccounting");
    EXPECT_EQ(form->adds, 1);
}

TEST_F(KeyboardAccessTest, CtrlTabLeavesTheGridBothWays)
{
    focusCell(1, 1);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focusName(), "txtMemo");
    // The MDI area did not switch child windows meanwhile.
    EXPECT_EQ(Forms::mdiArea()->activeSubWindow(), Forms::subWindowOf(form));

    focusCell(0, 1);
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "txtName");

    // From a cell being edited: what was typed stays in the cell.
    focusCell(0, 0);
    key(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focusName(), "txtMemo");
    EXPECT_EQ(form->model.item(0, 0)->text(), "x");
}

TEST_F(KeyboardAccessTest, TabWalksTheCellsAndLeavesPastTheLastOne)
{
    focusCell(0, 2);
    key(Qt::Key_Tab);
    EXPECT_EQ(form->lines->currentIndex(), form->model.index(1, 0));
    EXPECT_EQ(focusName(), "grdLines");
    focusCell(1, 2);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "txtMemo");
    // And back: Shift+Tab into the grid, then out before its first cell.
    focusCell(0, 0);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "txtName");
}

TEST_F(KeyboardAccessTest, EscInACellCancelsItsEditAndLeavesTheWindowOpen)
{
    focusCell(1, 0);
    key(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "zz");
    {
        MessageScript none;
        key(Qt::Key_Escape);
    }
    EXPECT_EQ(form->model.item(1, 0)->text(), "1-0");
    EXPECT_EQ(focusName(), "grdLines");
    ASSERT_TRUE(Forms::find<KeysForm>());

    // Esc on the grid itself is the window's: it asks before it closes.
    MessageScript closing;
    closing.expect("Close the window?", "Confirmation", Messages::Answer::No);
    key(Qt::Key_Escape);
    closing.verify();
    EXPECT_TRUE(Forms::find<KeysForm>());
}

TEST_F(KeyboardAccessTest, F4OpensTheBoxsLookupAndTheChoiceMovesOnToTheNextBox)
{
    EXPECT_EQ(KeyboardAccess::lookupButtonOf(form->account), form->lookup);
    EXPECT_EQ(KeyboardAccess::lookupButtonOf(form->name), nullptr);

    // No choice: the focus stays in the box.
    form->account->setFocus();
    key(Qt::Key_F4);
    EXPECT_EQ(form->lookups, 1);
    EXPECT_EQ(focusName(), "txtAccount");

    form->pickAnswer = QStringLiteral("1000");
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form->lookups, 2);
    EXPECT_EQ(form->account->text(), "1000");
    EXPECT_EQ(focusName(), "txtName");

    // A box without a lookup button takes F4 as any other key.
    key(Qt::Key_F4);
    EXPECT_EQ(form->lookups, 2);
}

TEST_F(KeyboardAccessTest, AWindowBroughtBackAfterAnotherClosedHasTheFocusWhereItWas)
{
    form->memo->setFocus();
    auto* other = Forms::show<OtherKeysForm>();
    QApplication::processEvents();
    ASSERT_EQ(Forms::mdiArea()->activeSubWindow(), Forms::subWindowOf(other));
    other->findChild<QLineEdit*>("txtOther")->setFocus();
    other->close();
    QTest::qWait(20);
    EXPECT_EQ(Forms::mdiArea()->activeSubWindow(), Forms::subWindowOf(form));
    EXPECT_EQ(focusName(), "txtMemo");
}

TEST_F(KeyboardAccessTest, TabGoesFromAListPastItsRefreshButtonAndStaysInTheWindowFromAChoice)
{
    auto* lists = Forms::show<ListsForm>();
    // A window made after it: its boxes follow the choice in the main window's chain of Tab.
    Forms::show<OtherKeysForm>();
    Forms::mdiArea()->setActiveSubWindow(Forms::subWindowOf(lists));
    QApplication::processEvents();

    lists->findChild<QComboBox*>("cbList0")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "cbList1");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "cbList0");

    // Out of the choice, Tab goes on within the choice's window: round to its first list, not into
    // the other window.
    lists->findChild<QRadioButton*>("optAge1")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "cbList0");
    EXPECT_EQ(Forms::mdiArea()->activeSubWindow(), Forms::subWindowOf(lists));
}

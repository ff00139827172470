// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A list box takes what is typed into it as the entry the text names, as a pick, when it is left.
#include "platform/ui/ListBox.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QStringList kEntries = {QStringLiteral("S100 : Rita Moss"), QStringLiteral("S200 : Sam Ng"), QStringLiteral("T1 : Metro"),
                              QStringLiteral("Sales"), QStringLiteral("Service")};

// A window with a list box and a box after it, shown and active, so the keys go where the keyboard
// sends them: to the widget that has the focus.
class ListWindow {
public:
    ListWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        list = new QComboBox(&window);
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->addItems(kEntries);
        list->setCurrentIndex(-1);
        list->setEditText(QString());
        ListBox::watch(list);
        next = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(next);
        EXPECT_TRUE(UiDriver::showActive(&window));
    }

    // Types into the list by keys, replacing its text, and tabs out of it.
    void typeAndLeave(const QString& typed)
    {
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    QWidget window;
    QComboBox* list = nullptr;
    QLineEdit* next = nullptr;
};

} // namespace

TEST(ListBoxTest, ATextNamesTheEntryItIsItsCodeOrTheOnlyEntryItBegins)
{
    QComboBox box;
    box.addItems(kEntries);
    const struct {
        const char* text;
        int entry;
    } cases[] = {
        {"S100 : Rita Moss", 0}, // the entry
        {"s100 : rita moss", 0}, // but for case, as the completion shows it
        {"S200", 1},             // its code
        {" s200 ", 1},           // its code, blanks around
        {"T", 2},                // the only entry it begins
        {"Sa", 3},
        {"serv", 4},
        {"S", -1},         // the beginning of several
        {"Rita Moss", -1}, // a name is no code
        {"Nobody", -1},
        {"", -1},
        {"  ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListBox::entryNamed(&box, QString::fromLatin1(c.text)), c.entry) << c.text;
}

TEST(ListBoxTest, TypedTextIsTakenWhenTheBoxIsLeftAsTheEntryItNamesPicked)
{
    const struct {
        const char* typed;
        const char* shown; // what the box shows once left
        int picked;        // the entry picked; -1: none
    } cases[] = {
        {"S200", "S200 : Sam Ng", 1},    // the code typed
        {"s1", "S100 : Rita Moss", 0},   // the completion taken
        {"t1 : metro", "T1 : Metro", 2}, // the entry in other letters
        {"ser", "Service", 4},           // the one entry it begins
        {"Nobody", "Nobody", -1},        // no entry: left to the window's check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ListWindow w;
        QSignalSpy picks(w.list, &QComboBox::activated);
        w.typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), w.next) << "the Tab went on";
        EXPECT_EQ(w.list->currentText(), QString::fromLatin1(c.shown));
        if (c.picked < 0) {
            EXPECT_EQ(picks.count(), 0);
            continue;
        }
        ASSERT_EQ(picks.count(), 1);
        EXPECT_EQ(picks.at(0).at(0).toInt(), c.picked);
        EXPECT_EQ(w.list->currentIndex(), c.picked);
    }
}

TEST(ListBoxTest, ReturnTakesTheTypedEntryAsTheBoxShowsIt)
{
    ListWindow w;
    w.list->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.list->currentText(), QStringLiteral("S200 : Sam Ng"));
    EXPECT_EQ(w.list->currentIndex(), 1);
}

TEST(ListBoxTest, TextTheProgramShowsIsNoPickNorIsALeftBoxPickedTwice)
{
    ListWindow w;
    QSignalSpy picks(w.list, &QComboBox::activated);
    // Typed and left: picked once, not once more by the box's own end of editing.
    w.list->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("S2"));
    w.next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(picks.count(), 1) << "left: the typed entry picked";
    // Then the program shows an entry as a window shows a document's (its index with its text), and the
    // box is passed through.
    w.list->setCurrentIndex(2);
    w.list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(picks.count(), 1) << "an entry the program showed is not picked when the box is passed through";
    EXPECT_TRUE(ListBox::takeTyped(w.list)) << "its text is an entry";
    EXPECT_EQ(picks.count(), 1);
}
